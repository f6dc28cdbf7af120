#pragma once

#include <QVector>

#include "layouts/LayoutData.h"
#include "store/ModelTypes.h"

// The layout members of every model the Key tab knows, and the model table
// that picks them by model type. Each ViewTabKey layout member is a
// one-line call of the function of the same name here:
//   ViewTabKey::LoadArdel100Layout()        -> loadArdel100Layout(*this)
//   ViewTabKey::LoadArdel100SpecialLayout() -> loadArdel100SpecialLayout(*this)
//   ViewTabKey::InitArdel100Layout()        -> initArdel100Layout()
//   ViewTabKey::LoadKeyTestLayout()         -> loadKeyTestLayout(*this)  (LayoutRoutines.h)
// or the Key tab calls the members of the current model type through
// layoutForModelType(type).

namespace ardel::layouts {

class LayoutTarget;

// Ardel100 (model type 8)
void loadArdel100Layout(LayoutTarget& target);
void loadArdel100SpecialLayout(LayoutTarget& target);
void initArdel100Layout();
const ModelLayout& ardel100Layout();

// Ardel65 (model type 1 and every type without members of its own)
void loadArdel65Layout(LayoutTarget& target);
void loadArdel65SpecialLayout(LayoutTarget& target);
void initArdel65Layout();
const ModelLayout& ardel65Layout();

// Ardel60 (model type 2)
void loadArdel60Layout(LayoutTarget& target);
void loadArdel60SpecialLayout(LayoutTarget& target);
void initArdel60Layout();
const ModelLayout& ardel60Layout();

// Ardel65V2 (model type 11)
void loadArdel65V2Layout(LayoutTarget& target);
void loadArdel65V2SpecialLayout(LayoutTarget& target);
void initArdel65V2Layout();
const ModelLayout& ardel65V2Layout();

// Ardel9 pad (model type 6)
void loadArdel9Layout(LayoutTarget& target);
void loadArdel9SpecialLayout(LayoutTarget& target);
void initArdel9Layout();
const ModelLayout& ardel9Layout();

// Ardel75 (model type 3)
void loadArdel75Layout(LayoutTarget& target);
void loadArdel75SpecialLayout(LayoutTarget& target);
void initArdel75Layout();
const ModelLayout& ardel75Layout();

// Ardel75N (model type 10)
void loadArdel75NLayout(LayoutTarget& target);
void loadArdel75NSpecialLayout(LayoutTarget& target);
void initArdel75NLayout();
const ModelLayout& ardel75NLayout();

// Ardel80 (model type 5)
void loadArdel80Layout(LayoutTarget& target);
void loadArdel80SpecialLayout(LayoutTarget& target);
void initArdel80Layout();
const ModelLayout& ardel80Layout();

// The model table: the members of model type `type`; every type without
// members of its own (0, 4, 7, 9, 12 and above, negative ones) gets the
// Ardel65's.
const ModelLayout& layoutForModelType(int type);

// The eight models, in the order of the model table.
QVector<const ModelLayout*> allModelLayouts();

// The members of the current model type, for the Key tab's call sequences.
void loadLayout(int type, LayoutTarget& target);     // Load member
void specialLayout(int type, LayoutTarget& target);  // Special member
void initLayout(int type);                           // Init member

} // namespace ardel::layouts
