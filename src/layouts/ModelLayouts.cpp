/*
 * Maps a model type number to a layout descriptor and forwards the load, special and init calls
 * through the function pointers stored in it. Nothing is remembered between calls, so the three
 * work on the same model only when given the same type.
 */
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {

const ModelLayout& layoutForModelType(int type)
{
    switch (type) {
    case kArdel100Type:
        return ardel100Layout();
    case kArdel65Type:
        return ardel65Layout();
    case kArdel60Type:
        return ardel60Layout();
    case kArdel65V2Type:
        return ardel65V2Layout();
    case kArdel9Type:
        return ardel9Layout();
    case kArdel75Type:
        return ardel75Layout();
    case kArdel75NType:
        return ardel75NLayout();
    case kArdel80Type:
        return ardel80Layout();
    default:
        return ardel65Layout();
    }
}

QVector<const ModelLayout*> allModelLayouts()
{
    // Holds addresses, not copies, so each accessor must return an object that outlives the
    // vector.
    return {&ardel100Layout(), &ardel65Layout(), &ardel60Layout(), &ardel65V2Layout(),
            &ardel9Layout(),   &ardel75Layout(), &ardel75NLayout(), &ardel80Layout()};
}

void loadLayout(int type, LayoutTarget& target) { layoutForModelType(type).load(target); }
void specialLayout(int type, LayoutTarget& target) { layoutForModelType(type).special(target); }
void initLayout(int type) { layoutForModelType(type).init(); }

} // namespace ardel::layouts
