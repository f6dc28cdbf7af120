/*
 * Drives the key-mapping view with simulated mouse presses and task codes, then compares what the
 * view shows, what rows the device store holds and which tasks the view emits. A test builds its
 * own KeyView, usually loads one or more model types into it, and then follows the user's path:
 * choose a layer, press a key in the picture, pick a function, read the stored row back. The store
 * and GData are shared singletons, so init() resets the data home and the language before each
 * run. Order matters: a pick has an effect only while a pressed key is pending, and the signal spy
 * is cleared after set-up so that it records just the step under test.
 */
#include "TestMain.h"

#include <QLabel>
#include <QSet>

#include "KeyTabFixture.h"
#include "app/Startup.h"
#include "device/ProtocolData.h"
#include "layouts/ModelLayouts.h"
#include "views/key/KeyLayerList.h"
#include "views/key/KeyTypeList.h"
#include "widgets/MButton.h"

using namespace keytest;

namespace {

// The same numbers serve as a key's place (keyvalue) and as a function (macrovalue), because the
// default layer 0 maps a key to itself. Assigning kKeyB to kKeyA therefore changes the row, while
// assigning kKeyA would leave its function as it was.
constexpr int kKeyA = 4;
constexpr int kKeyB = 5;

// Every key row of profile 1, as (layer, key) -> (function, caption).
QMap<QPair<int, int>, QPair<int, QString>> storeSnapshot()
{
    // A QMap compares by content, so two snapshots are equal whatever order the rows were read in.
    // The macro type is not part of the value, so a change of type alone would not show.
    QMap<QPair<int, int>, QPair<int, QString>> out;
    for (int layer = 0; layer < 4; ++layer) {
        QVector<KeyboardKey*> rows;
        DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, rows);
        for (const KeyboardKey* row : qAsConst(rows))
            out.insert({ layer, row->keyvalue }, { row->macrovalue, row->macrodesc });
        // The query hands over heap rows that belong to the caller. Function and caption are
        // copied into the map first, so the rows can go before the next layer is read.
        qDeleteAll(rows);
    }
    return out;
}

// Selects a layer the way a user does, through the layer list. The cells are 20 pixels apart with
// the first aimed at x = 70, so layer 3 is pressed at x = 130, still inside the list's width of
// 139.
void pressLayer(ViewTabKey& view, int layer)
{
    KeyLayerList* layers = view.keyLayerList();
    render(layers);
    press(layers, QPoint(70 + 20 * layer, 10));
    release(layers, QPoint(70 + 20 * layer, 10));
}

// Takes the zero-based row of the navigation, not the page number: a page is its row plus one, so
// row 3 opens page 4.
void pressPage(ViewTabKey& view, int row)
{
    KeyTypeList* nav = view.keyTypeList();
    render(nav);
    // The rectangle is read after the render and copied, so the press and the release land on the
    // same point.
    const QRect r = nav->itemAt(row)->row;
    press(nav, r.center());
    release(nav, r.center());
}

// A point of the layout box that no key covers (a gap between keys).
QPoint gapPoint(KeyboardCtrl* picture)
{
    // Scans the box row by row from its top left corner. Key rectangles are relative to the box,
    // so the origin is added to turn a hit into a point of the widget that can be pressed.
    const QSize box = picture->layoutBox();
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            bool covered = false;
            // The loop ends when getKeyInfo() returns null for the index past the last key.
            for (int i = 0; const KEY_INFO* key = picture->getKeyInfo(i); ++i)
                covered = covered || key->rect.contains(x, y);
            if (!covered)
                return picture->origin() + QPoint(x, y);
        }
    }
    // Reached only if keys cover the whole box. The caller checks for x >= 0 before it presses the
    // point.
    return QPoint(-1, -1);
}

} // namespace

// Task codes met here: the view emits 103 and 104 for the device buttons, 107 after a stored
// assignment and 108 during a load. In the other direction execute_task() takes 101 to redraw the
// legends, 110 to refresh the texts after a language change and 111 to show the defaults. A slot
// ending in _data supplies the rows for the test of the same name.
class TestViewTabKey : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void screenAfterInit();
    void loadWithoutKeyboardsGivesTheArdel65();
    void loadArdel80();
    void readBackRunsAfterTheLayoutIsBuilt();
    void lightRowFollowsTheModel();
    void pictureLayoutData_data();
    void pictureLayoutData();
    void assignments_data();
    void assignments();
    void guardsStoreAndSendNothing_data();
    void guardsStoreAndSendNothing();
    void loadingAnotherKeyboardDropsThePendingKey();
    void refusedStoreWriteLeavesNoLegend();
    void macLegends();
    void layerSelection();
    void showingTheDefaultsLeavesTheStore();
    void lightingCategoryByModel_data();
    void lightingCategoryByModel();
    void categoryTabs();
    void pagesOfTheNavigation();
    void languageReset();
    void deviceButtons();
    void modelNamesFitTheirBox_data();
    void modelNamesFitTheirBox();
};

void TestViewTabKey::init()
{
    // Qt Test calls init() before each test function and again before each data row, so
    // assignments stored by one row are not found by the next.
    ardel::test::freshDataHome();
    // Captions such as KEYMAP or Next Device are compared as literal English text, so the language
    // has to be set before a view is built.
    GData::GDataInst().SetLanguageLCID(1033);
}

void TestViewTabKey::screenAfterInit()
{
    // No load() here: this is the state straight after construction, with an empty picture and no
    // task emitted, yet with pages, tabs and a device name already in place.
    KeyView kv;
    ViewTabKey& v = *kv.view;
    QCOMPARE(v.keyboard()->geometry(), QRect(215, 50, 942, 345));
    QCOMPARE(v.keyboard()->keyboardMode(), 1);
    QCOMPARE(v.keyboard()->keyCount(), 0);
    QCOMPARE(v.keyTypeList()->geometry(), QRect(0, 0, 180, 663));
    QCOMPARE(v.keyLayerList()->geometry(), QRect(220, 15, 139, 20));
    QCOMPARE(v.keyTypeTab()->geometry(), QRect(220, 435, 500, 20));
    QCOMPARE(v.keyFunc()->geometry(), QRect(220, 465, 973, 194));
    QCOMPARE(v.keyValueList()->geometry(), QRect(220, 465, 973, 194));
    QCOMPARE(v.preDeviceButton()->geometry(), QRect(1136, 0, 29, 25));
    QCOMPARE(v.nextDeviceButton()->geometry(), QRect(1165, 0, 29, 25));
    QCOMPARE(v.preDeviceButton()->toolTip(), QString("Pre Device"));
    QCOMPARE(v.nextDeviceButton()->toolTip(), QString("Next Device"));

    // The KEYMAP page: tab strip with BASIC selected and the filled picker.
    QCOMPARE(v.currentPage(), 1);
    QVERIFY(!v.keyTypeTab()->isHidden());
    QVERIFY(!v.keyFunc()->isHidden());
    QVERIFY(v.keyValueList()->isHidden());
    QCOMPARE(v.keyTypeTab()->selectedIndex(), 0);
    QCOMPARE(v.keyFunc()->itemCount(), 128);
    QCOMPARE(v.keyValueList()->itemCount(), 0);

    const QStringList rows = { "KEYMAP", "LAYOUTS", "DOCUMENTS", "KEYTEST", "LIGHT" };
    QCOMPARE(v.keyTypeList()->itemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(v.keyTypeList()->itemAt(i)->text, rows[i]);
        // The type of a navigation row is the number of the page it opens, so it starts at 1 while
        // the row index starts at 0.
        QCOMPARE(v.keyTypeList()->itemAt(i)->type, i + 1);
    }
    QCOMPARE(v.keyTypeList()->selectedIndex(), 0);
    const QStringList tabs = { "BASIC", "MEDIA", "LAYERS", "SPECIAL", "LIGHTING", "MACRO" };
    // The widths add up to 467, which fits in the tab strip's 500 pixels.
    const int widths[] = { 72, 72, 77, 82, 92, 72 };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(v.keyTypeTab()->itemAt(i)->text, tabs[i]);
        QCOMPARE(v.keyTypeTab()->itemAt(i)->width, widths[i]);
    }
    QCOMPARE(v.keyLayerList()->text(), QString("LAYER"));
    QCOMPARE(v.keyLayerList()->itemCount(), 4);
    QCOMPARE(v.keyLayerList()->selectedIndex(), 0);
    QCOMPARE(v.deviceName(), QString("Ardel65"));
    QCOMPARE(kv.spy->count(), 0);
}

void TestViewTabKey::loadWithoutKeyboardsGivesTheArdel65()
{
    KeyView kv;
    // An empty keyboard list falls back to the Ardel65 and still builds a full picture and asks
    // for one read-back (108). The LIGHT row stays hidden for this model.
    kv.load({});
    QCOMPARE(kv.view->modelType(), ModelType::Ardel65);
    QCOMPARE(kv.view->deviceName(), QString("Ardel65"));
    QCOMPARE(kv.view->keyboard()->keyCount(), ardel::layouts::ardel65Layout().keys.size());
    QVERIFY(!kv.view->keyTypeList()->itemAt(4)->visible);
    QCOMPARE(tasks(*kv.spy), QList<int>{ 108 });
}

void TestViewTabKey::loadArdel80()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    QCOMPARE(v.modelType(), ModelType::Ardel80);
    QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel80);
    QCOMPARE(v.deviceName(), QString("Ardel80"));
    QCOMPARE(v.keyboard()->keyCount(), 87);
    QCOMPARE(v.keyboard()->layoutBox(), QSize(911, 320));
    QVERIFY(v.keyTypeList()->itemAt(1)->visible);
    QVERIFY(v.keyTypeList()->itemAt(4)->visible);
    QCOMPARE(v.currentPage(), 1);
    QVERIFY(!v.keyFunc()->isHidden());
    // The factory defaults: 90 rows on layer 0, 9 on layer 1.
    QCOMPARE(storedRowCount(0), 90);
    QCOMPARE(storedRowCount(1), 9);
    QCOMPARE(storedRowCount(2), 0);
    // Layer 0 maps each key to itself, and the legends show it.
    const KeyboardKey a = storedRow(kKeyA, 0);
    QCOMPARE(a.macrovalue, kKeyA);
    QCOMPARE(v.legends().value(kKeyA), QString("A"));
    QCOMPARE(pictureKey(v.keyboard(), kKeyA)->show_value, kKeyA);
}

void TestViewTabKey::readBackRunsAfterTheLayoutIsBuilt()
{
    KeyView kv;
    // Stays at -1 if the task is never emitted, which makes the comparisons below fail instead of
    // passing on a plausible count.
    int keysAt108 = -1;
    int rowsAt108 = -1;
    // Stands in for the main window's read-back: it changes key A's row.
    QObject::connect(kv.view.get(), &ViewTabKey::signal_keyview_task, [&](int task) {
        if (task != 108)
            return;
        keysAt108 = kv.view->keyboard()->keyCount();
        rowsAt108 = storedRowCount(0);
        KeyboardKey row;
        row.profile = 1;
        row.keyvalue = kKeyA;
        row.fnlayer = 0;
        row.macrotype = 2;
        row.macrovalue = 0xB9;
        row.macrodesc = ProtocolData::getInst()->GetKeyName(0xB9);
        DeviceDB::getDBInst()->InsertKeyData(row);
    });
    kv.load({ ModelType::Ardel100 });
    QCOMPARE(keysAt108, 99);
    QCOMPARE(rowsAt108, 104);
    // The legend shows the row written during the task, which proves that the legends are drawn
    // after 108 has returned. Drawn earlier, key A would still read A.
    QCOMPARE(kv.view->legends().value(kKeyA), ProtocolData::getInst()->GetKeyName(0xB9));
    QCOMPARE(tasks(*kv.spy), QList<int>{ 108 });
}

void TestViewTabKey::lightRowFollowsTheModel()
{
    KeyView kv;
    kv.load({ ModelType::Ardel100 });
    QVERIFY(kv.view->keyTypeList()->itemAt(4)->visible);
    pressPage(*kv.view, 4);
    QCOMPARE(kv.view->currentPage(), 5);
    // The same view is loaded a second time while it stands on page 5. The new model hides the
    // LIGHT row, so the view must leave that page and return to page 1, or it would show a page
    // that has no visible row.
    kv.load({ ModelType::Ardel75N });
    QVERIFY(!kv.view->keyTypeList()->itemAt(4)->visible);
    QVERIFY(kv.view->keyTypeList()->itemAt(1)->visible);
    QCOMPARE(kv.view->currentPage(), 1);
    QCOMPARE(kv.view->keyTypeList()->selectedIndex(), 0);
    QVERIFY(!kv.view->keyFunc()->isHidden());
}

void TestViewTabKey::pictureLayoutData_data()
{
    QTest::addColumn<int>("model");
    // The value stored as keyboard_layout, used as bits: 0x2 for the ISO Enter, 0x4 for the split
    // Backspace, 0x8 for the split left Shift. 0x10 changes nothing in the picture, and -1 makes
    // the test store text that is no number.
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("keys");
    for (int model : { ModelType::Ardel80, ModelType::Ardel100 }) {
        const int base = model == ModelType::Ardel80 ? 87 : 99;
        const char* name = model == ModelType::Ardel80 ? "Ardel80" : "Ardel100";
        QTest::addRow("%s ANSI", name) << model << 0 << base;
        // The count stays the same because key 50 comes in for key 49.
        QTest::addRow("%s ISO Enter", name) << model << 0x2 << base;
        QTest::addRow("%s split Backspace", name) << model << 0x4 << base + 1;
        QTest::addRow("%s split left Shift", name) << model << 0x8 << base + 1;
        // 0xE is 0x2, 0x4 and 0x8 together. Each split adds one key and the ISO Enter none, so the
        // Ardel80 goes from 87 to 89 and the Ardel100 from 99 to 101.
        QTest::addRow("%s all three", name) << model << 0xE << base + 2;
        QTest::addRow("%s right Shift bit only", name) << model << 0x10 << base;
        QTest::addRow("%s not a number", name) << model << -1 << base;
    }
}

void TestViewTabKey::pictureLayoutData()
{
    QFETCH(int, model);
    QFETCH(int, options);
    QFETCH(int, keys);

    // The full ANSI places of the keys the options split.
    KeyView ansi;
    ansi.load({ model });
    const QRect fullBackspace = pictureKey(ansi.view->keyboard(), 42)->rect;
    const QRect fullShift = pictureKey(ansi.view->keyboard(), 161)->rect;
    const QRect ansiEnter = pictureKey(ansi.view->keyboard(), 40)->rect;
    const QRect ansiBackslash = pictureKey(ansi.view->keyboard(), 49)->rect;

    // Drops the data stored by the reference view, so that the second view starts from a home that
    // holds nothing but the option written below.
    ardel::test::freshDataHome();
    KeyView kv;
    // A database with the option value stored before the keyboard is loaded.
    const SupportedModel* m = supportedModelByType(model);
    // Both views share the one store object, so it is closed before it is opened again in the new
    // data home.
    DeviceDB::getDBInst()->closeDB();
    QVERIFY(DeviceDB::getDBInst()->initDB(QString::fromUtf8(m->database)));
    QVERIFY(DeviceDB::getDBInst()->updateConfigData(1, "keyboard_layout",
                                                    options < 0 ? QString("abc") : QString::number(options)));
    kv.load({ model });
    KeyboardCtrl* picture = kv.view->keyboard();
    const QRect box(QPoint(0, 0), picture->layoutBox());
    // The test for options > 0 is needed because -1 has all bits set: without it the row that is
    // not a number would be expected to be ISO. The splits below use the same guard.
    const bool iso = options > 0 && (options & 0x2);

    QCOMPARE(picture->keyCount(), keys);
    QCOMPARE(picture->isISOLayout(), iso);
    QSet<int> seen;
    for (int i = 0; const KEY_INFO* key = picture->getKeyInfo(i); ++i) {
        const QString what = QString("key %1").arg(key->key_value);
        // pictureKey() looks a key up by its code, so a code that occurs twice would make the
        // checks below ambiguous.
        QVERIFY2(!seen.contains(key->key_value), qPrintable(what));
        seen.insert(key->key_value);
        QVERIFY2(box.contains(key->rect), qPrintable(what));
        QVERIFY2(ProtocolData::getInst()->GetCustomKeyIndex(key->key_value) >= 1, qPrintable(what));
        // Compares with the earlier keys only, which covers each pair once.
        for (int j = 0; j < i; ++j) {
            const KEY_INFO* other = picture->getKeyInfo(j);
            // Only the ISO Enter and the key in its notch share pixels.
            const bool notch = QSet<int>{ key->key_value, other->key_value } == QSet<int>{ 40, 50 };
            if (!notch)
                QVERIFY2(!key->rect.intersects(other->rect),
                         qPrintable(what + QString(" overlaps key %1").arg(other->key_value)));
        }
    }

    const KEY_INFO* enter = pictureKey(picture, 40);
    if (iso) {
        // In the ISO picture key 50 replaces key 49, so exactly one of the two may be present.
        QVERIFY(!pictureKey(picture, 49));
        const KEY_INFO* nuhs = pictureKey(picture, 50);
        QVERIFY(nuhs);
        QCOMPARE(nuhs->name, QString("NUHS"));
        // Two rows high, from the row of the backslash key down.
        QCOMPARE(enter->rect.top(), ansiBackslash.top());
        // (The re-laid ANSI Enter closes the 1-pixel gap to the row below.)
        QVERIFY(enter->rect.bottom() >= ansiEnter.bottom() - 1 && enter->rect.bottom() <= ansiEnter.bottom());
        QCOMPARE(enter->rect.right(), ansiEnter.right());
        // Key 50 sits in the notch left of the Enter's lower row, with a
        // strip of 9 to 11 pixels inside the Enter's bounding box.
        QCOMPARE(nuhs->rect.top(), ansiEnter.top());
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. With key 50 ending
        // at x = 109 and the Enter starting at x = 100, the strip is 10 pixels wide.
        const int strip = nuhs->rect.right() - enter->rect.left() + 1;
        QVERIFY2(strip >= 9 && strip <= 11, qPrintable(QString::number(strip)));
    } else {
        QCOMPARE(enter->rect, ansiEnter);
        QVERIFY(pictureKey(picture, 49));
        QVERIFY(!pictureKey(picture, 50));
    }

    const KEY_INFO* backspace = pictureKey(picture, 42);
    const KEY_INFO* split137 = pictureKey(picture, 137);
    // The two halves must fill the place of the full key: 137 takes the left end, 42 keeps the
    // right end, and they may not touch the same pixel column.
    if (options > 0 && (options & 0x4)) {
        QVERIFY(split137);
        QCOMPARE(split137->rect.left(), fullBackspace.left());
        QCOMPARE(backspace->rect.right(), fullBackspace.right());
        QVERIFY(split137->rect.right() < backspace->rect.left());
    } else {
        QVERIFY(!split137);
        QCOMPARE(backspace->rect, fullBackspace);
    }

    const KEY_INFO* shift = pictureKey(picture, 161);
    const KEY_INFO* nubs = pictureKey(picture, 100);
    // The mirror image of the Backspace case: the Shift keeps its left end and the new key 100
    // takes the right end.
    if (options > 0 && (options & 0x8)) {
        QVERIFY(nubs);
        QCOMPARE(shift->rect.left(), fullShift.left());
        QCOMPARE(nubs->rect.right(), fullShift.right());
        QVERIFY(shift->rect.right() < nubs->rect.left());
    } else {
        QVERIFY(!nubs);
        QCOMPARE(shift->rect, fullShift);
    }

    // Keys added by the options come after the model's own keys.
    const QList<int> codes = pictureCodes(picture);
    // With the ISO Enter the model's own keys are one fewer, since 49 is gone, so the first added
    // key may stand at index base - 1, which is 86 for the Ardel80. Without it the first added key
    // stands at index base, which passes too.
    const int base = model == ModelType::Ardel80 ? 87 : 99;
    for (int added : { 50, 137, 100 }) {
        if (codes.contains(added))
            QVERIFY(codes.indexOf(added) >= base - 1);
    }
}

void TestViewTabKey::assignments_data()
{
    QTest::addColumn<int>("layer");
    // The other values count along the tab strip: 1 MEDIA, 2 LAYERS, 3 SPECIAL, 4 LIGHTING, 5
    // MACRO.
    QTest::addColumn<int>("tab");  // 0 the BASIC picker
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("caption");
    const ProtocolData* pd = ProtocolData::getInst();
    QTest::newRow("layer 0, BASIC B") << 0 << 0 << kKeyB << pd->GetKeyName(kKeyB);
    QTest::newRow("layer 1, MEDIA Vol+") << 1 << 1 << 0xB9 << pd->GetKeyName(0xB9);
    QTest::newRow("layer 2, MACRO M3") << 2 << 5 << 0x77 << pd->GetKeyName(0x77);
    QTest::newRow("layer 3, LAYERS TG(1)") << 3 << 2 << 0xEB << pd->GetKeyName(0xEB);
    QTest::newRow("layer 2, SPECIAL Reset") << 2 << 3 << 0xF8 << QString("Res");
    QTest::newRow("layer 1, LIGHTING Colour") << 1 << 4 << 0x9F << QString("Clr");
    // The one function in this table above 0xFF. Cut down to a single byte it would turn into 0,
    // so the row also checks that the whole value reaches the store.
    QTest::newRow("layer 0, BASIC no function") << 0 << 0 << 0x100 << pd->GetKeyName(0x100);
    // The filler is stored without a caption.
    QTest::newRow("layer 0, BASIC filler") << 0 << 0 << 0x03 << QString();
    // The picker's "Insert" cell stores the vocabulary's caption.
    QTest::newRow("layer 3, BASIC Insert") << 3 << 0 << 0x49 << QString("Ins");
    // A cell in the picker's scrolled part.
    QTest::newRow("layer 1, BASIC tilde symbol") << 1 << 0 << 0xD0 << pd->GetKeyName(0xD0);
}

void TestViewTabKey::assignments()
{
    QFETCH(int, layer);
    QFETCH(int, tab);
    QFETCH(int, function);
    QFETCH(QString, caption);
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    pressLayer(v, layer);
    QCOMPARE(v.currentLayer(), layer);
    QCOMPARE(GData::GDataInst().m_key_layer, layer);
    // The load has already emitted 108. Clearing here, after the layer press, lets the test demand
    // that the assignment emits 107 once and nothing else.
    kv.spy->clear();

    QVERIFY(pressKey(v, kKeyA));
    QCOMPARE(v.currentKey(), kKeyA);
    // selectedIndex() is a position in the picture, not a key code, so the code is first
    // translated to its position.
    QCOMPARE(v.keyboard()->selectedIndex(), pictureCodes(v.keyboard()).indexOf(kKeyA));
    if (tab == 0)
        QVERIFY(pickBasic(v, function));
    else
        QVERIFY(pickFromTab(v, tab, function));

    const KeyboardKey row = storedRow(kKeyA, layer);
    // An id above 0 tells that a stored row was found. On the Ardel80 layer 2 starts without rows,
    // so there the assignment has to create one.
    QVERIFY(row.key_id > 0);
    QCOMPARE(row.profile, 1);
    QCOMPARE(row.fnlayer, layer);
    QCOMPARE(row.macrotype, 2);
    QCOMPARE(row.macrovalue, function);
    QCOMPARE(row.macrodesc, caption);
    QCOMPARE(tasks(*kv.spy), QList<int>{ 107 });
    // The legend is redrawn and the selection cleared.
    const KEY_INFO* key = pictureKey(v.keyboard(), kKeyA);
    QCOMPARE(key->desc, caption);
    QCOMPARE(key->show_value, function);
    QCOMPARE(v.keyboard()->selectedIndex(), -1);
    QCOMPARE(v.currentKey(), -1);
    // The same legend after a redraw of the layer.
    v.execute_task(101);
    QCOMPARE(pictureKey(v.keyboard(), kKeyA)->desc, caption);
}

void TestViewTabKey::guardsStoreAndSendNothing_data()
{
    // The text selects the branches in the test below. A new guard needs its set-up added there,
    // or it runs like "no key".
    QTest::addColumn<QString>("guard");
    QTest::newRow("pick before any key press") << "no key";
    QTest::newRow("second pick after an assignment") << "second pick";
    QTest::newRow("right button on the picker") << "right picker";
    QTest::newRow("right button on the list") << "right list";
    QTest::newRow("press in a gap of the picture") << "gap";
    QTest::newRow("press outside the layout box") << "outside";
}

void TestViewTabKey::guardsStoreAndSendNothing()
{
    QFETCH(QString, guard);
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    // The first pick succeeds and clears the pending key, so the second has no target. Without
    // that, one key press could lead to several assignments.
    if (guard == "second pick") {
        QVERIFY(pressKey(v, kKeyA));
        QVERIFY(pickBasic(v, kKeyB));
    }
    // A key is pending in these two cases, so the mouse button is the only reason left for the
    // pick to be ignored.
    if (guard == "right picker" || guard == "right list")
        QVERIFY(pressKey(v, kKeyA));
    if (guard == "gap" || guard == "outside") {
        const QPoint at = guard == "gap" ? gapPoint(v.keyboard()) : QPoint(2, 2);
        QVERIFY(at.x() >= 0);
        press(v.keyboard(), at);
        release(v.keyboard(), at);
        // The press on no key must leave nothing selected, so the left-button pick that follows
        // finds no target.
        QCOMPARE(v.keyboard()->selectedIndex(), -1);
    }
    // Taken after the set-up, so the successful first assignment of "second pick" belongs to the
    // expected content.
    const auto before = storeSnapshot();
    kv.spy->clear();

    // 0x06 differs from both functions key A can have at this point, its default and kKeyB, so an
    // unwanted write would change the snapshot. The pick helpers still have to return true: the
    // cell is found and pressed, and the view is what ignores it.
    if (guard == "right picker")
        QVERIFY(pickBasic(v, 0x06, Qt::RightButton));
    else if (guard == "right list")
        QVERIFY(pickFromTab(v, 1, 0xB9, Qt::RightButton));
    else
        QVERIFY(pickBasic(v, 0x06));

    QCOMPARE(storeSnapshot(), before);
    QCOMPARE(kv.count(107), 0);
}

void TestViewTabKey::loadingAnotherKeyboardDropsThePendingKey()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80, ModelType::Ardel100 });
    QVERIFY(pressKey(*kv.view, kKeyA));
    QVERIFY(kv.view->keyboard()->selectedIndex() >= 0);
    // The second argument is the index of the keyboard to show, here the Ardel100 with its 99
    // keys. Key A also exists there, so a pending press that survived the change would assign to
    // the wrong keyboard.
    kv.load({ ModelType::Ardel80, ModelType::Ardel100 }, 1);
    QCOMPARE(kv.view->keyboard()->keyCount(), 99);
    QCOMPARE(kv.view->keyboard()->selectedIndex(), -1);
    QCOMPARE(kv.view->keyboard()->hoverIndex(), -1);
    // Read after the second load, so both snapshots describe the store of the keyboard now shown.
    const auto before = storeSnapshot();
    kv.spy->clear();
    QVERIFY(pickBasic(*kv.view, kKeyB));
    QCOMPARE(storeSnapshot(), before);
    QCOMPARE(kv.count(107), 0);
}

void TestViewTabKey::refusedStoreWriteLeavesNoLegend()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    QVERIFY(pressKey(*kv.view, kKeyA));
    kv.spy->clear();
    // Closed between the key press and the pick, so the view has a valid target and it is the
    // write itself that fails.
    DeviceDB::getDBInst()->closeDB();
    // Has to exist before the pick, because the message is raised during it and its text is
    // collected here.
    ardel::test::MessageAnswerer answer;
    QVERIFY(pickBasic(*kv.view, kKeyB));
    // Not reported (no layer write from a store that refused it), but told
    // once, with the file; the legends show what the store holds: nothing.
    QCOMPARE(answer.texts, QStringList{ storeRefusedMessage("ardel80") });
    QVERIFY(tasks(*kv.spy).isEmpty());
    const KEY_INFO* key = pictureKey(kv.view->keyboard(), kKeyA);
    QVERIFY(key->desc.isEmpty());
    QCOMPARE(key->show_value, kKeyA);  // its own face, as for a key without a row
    // The pending key is cleared after a failed write as well, so the next pick does not go to it
    // unasked.
    QCOMPARE(kv.view->currentKey(), -1);
}

void TestViewTabKey::macLegends()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    // Layer 0 maps each modifier to itself. The flag is set from construction.
    QVERIFY(v.macLayout());
    QCOMPARE(v.legends().value(0xA2), QString("Cmd_L"));
    QCOMPARE(v.legends().value(0xA3), QString("Opt_L"));
    // Not all modifiers are renamed: this one shows its stored caption with the Mac flag set too.
    QCOMPARE(v.legends().value(0xA5), storedRow(0xA5, 0).macrodesc);

    v.setMacLayout(false);
    // Nothing changes until the legends are redrawn.
    QCOMPARE(v.legends().value(0xA2), QString("Cmd_L"));
    v.execute_task(101);
    QCOMPARE(v.legends().value(0xA2), storedRow(0xA2, 0).macrodesc);
    QCOMPARE(v.legends().value(0xA3), storedRow(0xA3, 0).macrodesc);
    // Makes sure the stored caption and the Mac one differ. If they were equal, the comparisons
    // above would pass without the flag having any effect.
    QVERIFY(v.legends().value(0xA2) != QString("Cmd_L"));

    // An assignment shows the same legend as the next redraw.
    v.setMacLayout(true);
    QVERIFY(pressKey(v, kKeyA));
    QVERIFY(pickBasic(v, 0xA2));
    // The store keeps the vocabulary's caption and the Mac name is applied only for display.
    // Function 0xA2 is therefore stored as Opt_L but shown as Cmd_L, and a later change of the
    // flag needs no rewrite of rows.
    QCOMPARE(storedRow(kKeyA, 0).macrodesc, QString("Opt_L"));
    QCOMPARE(v.legends().value(kKeyA), QString("Cmd_L"));
    v.execute_task(101);
    QCOMPARE(v.legends().value(kKeyA), QString("Cmd_L"));
}

void TestViewTabKey::layerSelection()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    // Remembered so that the end of the test can check that coming back to layer 0 restores the
    // same number of legends.
    const int layer0 = v.legends().size();
    pressLayer(v, 1);
    QCOMPARE(v.keyLayerList()->selectedIndex(), 1);
    // Layer 1 holds only the Fn functions.
    QCOMPARE(v.legends().size(), storedRowCount(1));
    QVERIFY(v.legends().size() < layer0);
    pressLayer(v, 3);
    QVERIFY(v.legends().isEmpty());
    // Every key shows the null-key mark: no tip, no image.
    for (int i = 0; const KEY_INFO* key = v.keyboard()->getKeyInfo(i); ++i) {
        QVERIFY(key->desc.isEmpty());
        QVERIFY(key->pixmap_normal.isNull());
    }
    // Rows of another macro type are not drawn.
    KeyboardKey other;
    other.profile = 1;
    other.keyvalue = kKeyA;
    other.fnlayer = 3;
    other.macrotype = 1;
    other.macrovalue = kKeyB;
    other.macrodesc = "B";
    // InsertKeyData() returns a value above 0 on success. Without this check a refused insert
    // would leave the layer empty and the next comparison would prove nothing.
    QVERIFY(DeviceDB::getDBInst()->InsertKeyData(other) > 0);
    v.execute_task(101);
    QVERIFY(v.legends().isEmpty());
    pressLayer(v, 0);
    QCOMPARE(v.legends().size(), layer0);
}

void TestViewTabKey::showingTheDefaultsLeavesTheStore()
{
    // After a reset the store made, the view goes back to the first page
    // and layer and shows what the store holds; it writes nothing itself.
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    pressLayer(v, 2);
    QVERIFY(pressKey(v, kKeyA));
    QVERIFY(pickFromTab(v, 1, 0xB9));
    QCOMPARE(storedRowCount(2), 1);
    QVERIFY(!v.keyValueList()->isHidden());

    // The earlier press on layer 2 also changed this shared number, so it is set back to 0 before
    // the view is told to show the defaults.
    GData::GDataInst().m_key_layer = 0;
    v.execute_task(111);
    QCOMPARE(v.currentLayer(), 0);
    QCOMPARE(v.keyLayerList()->selectedIndex(), 0);
    QCOMPARE(v.keyTypeTab()->selectedIndex(), 0);
    QVERIFY(!v.keyFunc()->isHidden());
    QVERIFY(v.keyValueList()->isHidden());
    // The row assigned on layer 2 is still there: task 111 changes what is displayed and leaves
    // the stored rows alone.
    QCOMPARE(storedRowCount(2), 1);
    // 105 (the view's own rewrite of the defaults) is no task any more.
    v.execute_task(105);
    QCOMPARE(storedRowCount(2), 1);
}

void TestViewTabKey::lightingCategoryByModel_data()
{
    QTest::addColumn<int>("model");
    // The size of the LIGHTING category depends on the model but not on the LIGHT page: the
    // Ardel75N has no visible LIGHT row and still offers 12 cells.
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("last");
    QTest::newRow("Ardel65") << ModelType::Ardel65 << 9 << "Speed+";
    QTest::newRow("Ardel80") << ModelType::Ardel80 << 9 << "Speed+";
    QTest::newRow("Ardel100") << ModelType::Ardel100 << 12 << "LCD Toggle";
    QTest::newRow("Ardel75N") << ModelType::Ardel75N << 12 << "LCD Toggle";
    QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << 14 << "UI Pre";
}

void TestViewTabKey::lightingCategoryByModel()
{
    QFETCH(int, model);
    QFETCH(int, cells);
    QFETCH(QString, last);
    KeyView kv;
    kv.load({ model });
    pressTab(*kv.view, 4);
    KeyValueList* list = kv.view->keyValueList();
    QCOMPARE(list->itemCount(), cells);
    // The last label is checked besides the count, so a list of the right length built for another
    // model does not pass.
    QCOMPARE(list->itemAt(cells - 1)->label, last);
    QCOMPARE(list->selectedIndex(), -1);
}

void TestViewTabKey::categoryTabs()
{
    KeyView kv;
    kv.load({ ModelType::Ardel65V2 });
    ViewTabKey& v = *kv.view;
    KeyValueList* list = v.keyValueList();

    // The same function in two categories stores the same code and caption.
    QVERIFY(pressKey(v, kKeyA));
    QVERIFY(pickFromTab(v, 3, 0xFD));
    QVERIFY(pressKey(v, kKeyB));
    QVERIFY(pickFromTab(v, 4, 0xFD));
    // 0xFD is offered under both SPECIAL and LIGHTING. Going through two keys gives two rows that
    // can be compared with each other.
    QCOMPARE(storedRow(kKeyA, 0).macrovalue, 0xFD);
    QCOMPARE(storedRow(kKeyB, 0).macrovalue, 0xFD);
    QCOMPARE(storedRow(kKeyA, 0).macrodesc, storedRow(kKeyB, 0).macrodesc);

    // Pressing SPECIAL again rebuilds the same cells, none selected.
    pickFromTab(v, 3, 0xF8);
    // No key is pending at this point, so the pick just marks a cell. That gives the second press
    // on SPECIAL a selection to clear.
    QCOMPARE(list->selectedIndex(), 21);
    pressTab(v, 3);
    QCOMPARE(list->itemCount(), 35);
    QCOMPARE(list->selectedIndex(), -1);

    pressTab(v, 5);
    QCOMPARE(list->itemCount(), 16);
    // Macro codes start at 0x74 for the first cell, which agrees with M3 being 0x77 in the
    // assignment table: 0x74 + 3.
    QCOMPARE(list->itemAt(0)->value, 0x74);
    QCOMPARE(list->itemAt(15)->label, QString("M15"));

    // BASIC after MEDIA shows the picker and keeps the list's rows.
    pressTab(v, 1);
    QCOMPARE(list->itemCount(), 10);
    pressTab(v, 0);
    QVERIFY(!v.keyFunc()->isHidden());
    QVERIFY(list->isHidden());
    QCOMPARE(list->itemCount(), 10);
}

void TestViewTabKey::pagesOfTheNavigation()
{
    KeyView kv;
    kv.load({ ModelType::Ardel80 });
    ViewTabKey& v = *kv.view;
    // Leaves the BASIC tab first, so that the return to page 1 can show that the tab strip and the
    // picker are reset and not merely unhidden.
    pressTab(v, 1);
    pressPage(v, 3);
    QCOMPARE(v.currentPage(), 4);
    QVERIFY(v.keyboard()->isHidden());
    QVERIFY(v.keyLayerList()->isHidden());
    QVERIFY(v.keyTypeTab()->isHidden());
    QVERIFY(v.keyFunc()->isHidden());
    QVERIFY(v.keyValueList()->isHidden());

    pressPage(v, 0);
    QCOMPARE(v.currentPage(), 1);
    QVERIFY(!v.keyboard()->isHidden());
    QVERIFY(!v.keyLayerList()->isHidden());
    QVERIFY(!v.keyFunc()->isHidden());
    QVERIFY(v.keyValueList()->isHidden());
    QCOMPARE(v.keyTypeTab()->selectedIndex(), 0);
}

void TestViewTabKey::languageReset()
{
    KeyView kv;
    ViewTabKey& v = *kv.view;
    GData& g = GData::GDataInst();
    g.SetLanguageLCID(2052);
    // Changing the language in GData does not by itself refresh the view in this test; task 110 is
    // run after each change to fetch the texts again.
    v.execute_task(110);
    QCOMPARE(v.keyTypeList()->itemAt(0)->text, g.GetLan(910));
    QCOMPARE(v.keyTypeTab()->itemAt(5)->text, g.GetLan(926));
    QCOMPARE(v.preDeviceButton()->toolTip(), g.GetLan(914));
    // Confirms that the two languages really differ here. Otherwise the comparisons with GetLan()
    // could pass on texts that never changed.
    QVERIFY(v.keyTypeList()->itemAt(0)->text != QString("KEYMAP"));
    g.SetLanguageLCID(1033);
    v.execute_task(110);
    QCOMPARE(v.keyTypeList()->itemAt(0)->text, QString("KEYMAP"));
    // After task 110 this row reads Light, while a newly built view has LIGHT. QCOMPARE is
    // case-sensitive, so the two tests expect different texts.
    QCOMPARE(v.keyTypeList()->itemAt(4)->text, QString("Light"));
    QCOMPARE(v.keyTypeTab()->itemAt(2)->text, QString("LAYERS"));
    QCOMPARE(v.nextDeviceButton()->toolTip(), QString("Next Device"));
    // Fixed texts stay.
    QCOMPARE(v.keyLayerList()->text(), QString("LAYER"));
}

void TestViewTabKey::deviceButtons()
{
    KeyView kv;
    kv.view->preDeviceButton()->click();
    kv.view->nextDeviceButton()->click();
    // The view only announces the wish to change device, 103 for the previous and 104 for the
    // next. It loads nothing itself, so the model type at the end is still 0.
    QCOMPARE(tasks(*kv.spy), (QList<int>{ 103, 104 }));
    // Unknown task codes are ignored.
    kv.view->execute_task(999);
    kv.view->execute_task(106);
    QCOMPARE(kv.view->modelType(), 0);
}

void TestViewTabKey::modelNamesFitTheirBox_data()
{
    QTest::addColumn<int>("lcid");
    QTest::addColumn<int>("type");
    for (int lcid : { 1033, 2052 }) {
        for (std::size_t i = 0; i < supportedModelCount(); ++i) {
            const SupportedModel& m = supportedModels()[i];
            // The language is part of the row's name because each model occurs once per language
            // and the names should stay distinct.
            QTest::addRow("%d %s", lcid, m.name) << lcid << m.type;
        }
    }
}

void TestViewTabKey::modelNamesFitTheirBox()
{
    // In the program's own font: the whole name inside the box, clear of
    // its rounded ends, also after a language switch.
    QFETCH(int, lcid);
    QFETCH(int, type);
    // registerFonts() is followed by measurements in the application font, so the font from before
    // is kept and put back at the end for the tests that run later.
    const QFont appFont = QApplication::font();
    ardel::registerFonts();
    GData& g = GData::GDataInst();
    const int before = g.m_lcid;
    g.SetLanguageLCID(lcid);
    {
        KeyView kv;
        // A long name first: a shorter one must not keep its size.
        kv.load({ ModelType::Ardel65V2, type }, 0);
        kv.load({ ModelType::Ardel65V2, type }, 1);
        kv.view->execute_task(110);
        QLabel* label = kv.view->deviceNameLabel();
        const QString name = QString::fromUtf8(supportedModelByType(type)->name);
        QCOMPARE(label->text(), name);
        QCOMPARE(label->geometry(), QRect(kv.view->width() - 130, 0, 61, 24));
        const QFontMetrics metrics(label->font());
        // Keeps 4 pixels free at either end: of the 61 pixels of the label 53 are left for the
        // name.
        const int room = label->width() - 2 * 4;
        // Both widths are needed, since the advance is the space the text takes up in a line while
        // the bounding rectangle follows the drawn glyphs, and either may be the larger one.
        QVERIFY2(metrics.horizontalAdvance(name) <= room && metrics.boundingRect(name).width() <= room,
                 qPrintable(QStringLiteral("%1 px in %2").arg(metrics.horizontalAdvance(name)).arg(room)));
        QVERIFY(metrics.height() <= label->height());
        // Not smaller than it has to be.
        QFont larger = label->font();
        // Half a point more must either exceed the application font's size, which is the upper
        // limit, or make the name too wide. A name that was shrunk further than needed fails both
        // conditions.
        larger.setPointSizeF(larger.pointSizeF() + 0.5);
        QVERIFY(larger.pointSizeF() > QApplication::font().pointSizeF()
                || QFontMetrics(larger).horizontalAdvance(name) > room);
    }
    // A language id of 0 counts as not set and is replaced by 1033.
    g.SetLanguageLCID(before ? before : 1033);
    QApplication::setFont(appFont);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// in this same file, or the link would lack the meta-object code.
ARDEL_TEST_MAIN(TestViewTabKey)
#include "tst_view_tab_key.moc"
