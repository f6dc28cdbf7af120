/*
 * Turns the constant layout tables into calls on a keyboard picture or key tester, and into
 * default key rows for the store. Loading a picture puts in the base keys; the template options
 * then rework them according to the stored option bits. The drawing routines hold no state between
 * calls, so the target must already contain the base keys when options are applied.
 */
#include "layouts/LayoutRoutines.h"

#include "layouts/LayoutTarget.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"

namespace ardel::layouts {

void loadKeys(LayoutTarget& target, const ModelLayout& model)
{
    // Clearing comes first because the picture refuses a code it already holds, so leftover keys
    // would keep their old place and text.
    target.clearAllKeys();
    if (model.setsBox)
        target.setWidthAndHeight(model.boxWidth, model.boxHeight);
    for (const KeyDef& key : model.keys)
        target.addKeyItem(key.nameText(), key.legendText(), key.code, key.rect(), QString());
}

int readLayoutOptions()
{
    // The read's result is ignored, so this initial 0 is what a failure returns; in
    // applyTemplateOptions it selects the three "off" branches.
    int value = 0;
    DeviceDB::getDBInst()->readConfigNumber(kStoreProfile, ConfigKey::KeyboardLayout, value);
    return value;
}

// Steps run strictly in table order, which also fixes where added keys land in the key order.
// Repeating a branch is harmless: adding a present key or removing an absent one changes nothing.
void runSteps(LayoutTarget& target, Table<OptionStep> steps)
{
    for (const OptionStep& step : steps) {
        switch (step.kind) {
        case StepKind::IsoEnterSwitch:
            target.setIsoEnterSwitch(step.on);
            break;
        case StepKind::SplitBackspaceSwitch:
            target.setSplitBackspaceSwitch(step.on);
            break;
        case StepKind::SplitLeftShiftSwitch:
            target.setSplitLeftShiftSwitch(step.on);
            break;
        case StepKind::IsoFlag:
            target.setISOLayout(step.on);
            break;
        case StepKind::RemoveKey:
            target.removeKeyItem(step.code);
            break;
        case StepKind::AddKey:
            // A step has a single text, used as both name and legend.
            target.addKeyItem(step.textValue(), step.textValue(), step.code, step.rect(), QString());
            break;
        case StepKind::RelayKey:
            target.setKeyLayout(step.code, step.textValue(), step.textValue(), step.rect(), QString());
            break;
        }
    }
}

void applyTemplateOptions(LayoutTarget& target, const TemplateOptions& options, int value)
{
    // One branch of each pair runs even when its bit is clear, because the "off" branch undoes
    // what the "on" branch did. A value of 0x6 runs isoEnterOn, backspaceSplit and leftShiftFull.
    runSteps(target, (value & kIsoEnterBit) ? options.isoEnterOn : options.isoEnterOff);
    runSteps(target, (value & kSplitBackspaceBit) ? options.backspaceSplit : options.backspaceFull);
    runSteps(target, (value & kSplitLeftShiftBit) ? options.leftShiftSplit : options.leftShiftFull);
    target.repaintKeyboard();
}

void applyTemplateOptions(LayoutTarget& target, const TemplateOptions& options)
{
    applyTemplateOptions(target, options, readLayoutOptions());
}

namespace {

// Builds one row of the single-function kind: the function goes into macrovalue and the other two
// macro values stay 0.
KeyboardKey defaultRow(int key, int layer, int function, const char* desc)
{
    KeyboardKey row;
    row.key_id = 0;
    row.profile = kStoreProfile;
    row.keyvalue = key;
    row.fnlayer = layer;
    row.layoutkeyvalue = 0;
    row.layoutkeydesc = QStringLiteral("");
    row.macrotype = MacroType::Function;
    row.macrovalue = function;
    row.macro2value = 0;
    row.macro3value = 0;
    row.macrodesc = QString::fromUtf8(desc);
    return row;
}

} // namespace

QVector<KeyboardKey> defaultAssignments(const ModelLayout& model)
{
    QVector<KeyboardKey> rows;
    rows.reserve(model.layer0.size() + model.layer1.size());
    // The code is passed twice, as key and as function, so each layer 0 key acts as itself.
    for (const SelfDefault& d : model.layer0)
        rows.append(defaultRow(d.code, 0, d.code, d.desc));
    for (const FnDefault& d : model.layer1)
        rows.append(defaultRow(d.key, 1, d.function, d.desc));
    return rows;
}

void writeDefaultAssignments(const ModelLayout& model)
{
    // One transaction: a store that refuses a row keeps the rows it had.
    DeviceDB* db = DeviceDB::getDBInst();
    db->runTransaction([&]() {
        // Returning false here abandons the transaction.
        if (!db->ResetProfile(kStoreProfile))
            return false;
        // The count is taken after the reset, so it sees only what the reset left: one remaining
        // row still lets the defaults in, two do not. Returning true then keeps the reset without
        // inserting anything.
        if (db->QueryKeyMacroCount() > 1)
            return true;
        return db->InsertKeyData(defaultAssignments(model));
    });
}

void loadKeyTestLayout(KeyTestTarget& target)
{
    // The tester does not check for duplicates, so without this a second load would add every key
    // again.
    target.clearAllTestKeys();
    target.setTestWidthAndHeight(kKeyTestBoardWidth, kKeyTestBoardHeight);
    for (const TestKeyDef& key : keyTestBoard())
        target.addTestKeyItem(key.labelText(), key.code, key.rect(), QString());
}

} // namespace ardel::layouts
