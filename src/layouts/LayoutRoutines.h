#pragma once

#include <QString>
#include <QVector>

#include "layouts/LayoutData.h"
#include "store/StoreRecords.h"

// The routines that every model's layout members are made of. They run on
// the GUI thread; store failures inside them are silent.

namespace ardel::layouts {

class LayoutTarget;
class KeyTestTarget;

// Load member: clears the picture, sets the model's layout box (when the
// model has one) and adds the model's keys in table order. No repaint.
void loadKeys(LayoutTarget& target, const ModelLayout& model);

// "keyboard_layout" of the store's profile (kStoreProfile); a missing row or a
// failed read gives 0.
int readLayoutOptions();

// Makes the calls of one option branch, in order.
void runSteps(LayoutTarget& target, Table<OptionStep> steps);

// Special member of a template model for the option value `value`: the
// ISO Enter branch, the split-Backspace branch, the split-left-Shift branch,
// then a repaint. Bits other than 0x2, 0x4 and 0x8 are not looked at.
void applyTemplateOptions(LayoutTarget& target, const TemplateOptions& options, int value);
// The same with the value read from the store.
void applyTemplateOptions(LayoutTarget& target, const TemplateOptions& options);

// The model's factory default rows, layer 0 then layer 1, in table order.
QVector<KeyboardKey> defaultAssignments(const ModelLayout& model);

// Init member: deletes profile 1's key rows; then, unless more than one key
// row is left in the store (over all profiles), stores the model's default
// rows with one vector insert. All in one transaction: when a row cannot be
// stored, the profile keeps the rows it had.
void writeDefaultAssignments(const ModelLayout& model);

// The key-test board (the same for every model).
constexpr int kKeyTestBoardWidth = 900;
constexpr int kKeyTestBoardHeight = 288;
Table<TestKeyDef> keyTestBoard();

// Fills the key tester: clears it, sets the board size and adds the
// board's keys in table order. No repaint.
void loadKeyTestLayout(KeyTestTarget& target);

} // namespace ardel::layouts
