#pragma once

// The Key tab under test: the view built at its place in the main window,
// the keyboards of the supported-model table as GData lists them, and the
// clicks a user makes on the picture and in the function catalogue.

#include <QSignalSpy>
#include <QVector>

#include <memory>

#include "KeyTestUtil.h"
#include "MessageAnswerer.h"
#include "StateFixture.h"
#include "TestMain.h"
#include "widgets/GData.h"
#include "device/SupportedModels.h"
#include "store/DataFolder.h"
#include "store/DeviceDB.h"
#include "views/key/KeyFuncControl.h"
#include "views/key/KeyTypeTab.h"
#include "views/key/KeyValueList.h"
#include "views/key/KeyboardCtrl.h"
#include "views/key/ViewTabKey.h"
#include "widgets/VerticalScroll.h"

namespace keytest {

inline DeviceInfo deviceRow(int type)
{
    DeviceInfo row;
    if (const SupportedModel* m = supportedModelByType(type)) {
        row.name = QString::fromUtf8(m->name);
        row.type = m->type;
        row.vid = m->vid;
        row.pid = m->pid;
        row.product = QString::fromUtf8(m->product);
    }
    return row;
}

// Sets the connected keyboards as the main window lists them.
inline void setConnected(const QVector<int>& types, int index = 0)
{
    GData& g = GData::GDataInst();
    g.m_devices.clear();
    for (int type : types)
        g.m_devices.append(deviceRow(type));
    g.m_device_index = index;
    g.m_key_layer = 0;
}

// What the user is told when the store file of model database `name`
// refuses a write.
inline QString storeRefusedMessage(const QString& name)
{
    return GData::GDataInst().GetLan(1300).arg(
        ardel::shownPath(ardel::test::appDataDir() + QLatin1Char('/') + name + QStringLiteral(".db")));
}

// The task codes the view emitted.
inline QList<int> tasks(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toInt();
    return out;
}

// The assignment of a key on a layer of profile 1; key_id 0 when there is none.
inline KeyboardKey storedRow(int keyvalue, int layer)
{
    KeyboardKey key;
    DeviceDB::getDBInst()->QueryKeyDataInfo(1, keyvalue, layer, key);
    return key;
}

inline int storedRowCount(int layer)
{
    QVector<KeyboardKey*> rows;
    const int n = DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, rows);
    qDeleteAll(rows);
    return n;
}

// The key with a code on the picture, or nullptr.
inline const KEY_INFO* pictureKey(KeyboardCtrl* picture, int code)
{
    for (int i = 0; const KEY_INFO* key = picture->getKeyInfo(i); ++i) {
        if (key->key_value == code)
            return key;
    }
    return nullptr;
}

inline QList<int> pictureCodes(KeyboardCtrl* picture)
{
    QList<int> out;
    for (int i = 0; const KEY_INFO* key = picture->getKeyInfo(i); ++i)
        out << key->key_value;
    return out;
}

// Presses a key of the picture (moving the mouse onto it first); false when
// the picture has no such key.
inline bool pressKey(ViewTabKey& view, int code, Qt::MouseButton button = Qt::LeftButton)
{
    KeyboardCtrl* picture = view.keyboard();
    const KEY_INFO* key = pictureKey(picture, code);
    if (!key)
        return false;
    // Inside the key, clear of any key drawn over its corner.
    const QPoint at = picture->origin() + key->rect.topLeft() + QPoint(4, 4);
    press(picture, at, button);
    release(picture, at, button);
    return true;
}

// Press and release on the BASIC cell of a function, scrolled into view.
inline bool pickBasic(ViewTabKey& view, int code, Qt::MouseButton button = Qt::LeftButton)
{
    KeyFuncControl* picker = view.keyFunc();
    for (int i = 0; i < picker->itemCount(); ++i) {
        const FUNC_ITEM* item = picker->itemAt(i);
        if (item->code != code)
            continue;
        const bool low = item->cell.bottom() >= picker->height();
        picker->scrollBar()->SetScrollCurrentPos(low ? picker->scrollBar()->m_range : 0);
        render(picker);
        const QPoint at = item->cell.topLeft() + QPoint(3, 3 - picker->scrollOffset());
        press(picker, at, button);
        release(picker, at, button);
        return true;
    }
    return false;
}

// Presses a catalogue tab.
inline void pressTab(ViewTabKey& view, int index)
{
    KeyTypeTab* tabs = view.keyTypeTab();
    render(tabs);
    press(tabs, tabs->itemAt(index)->tab.topLeft() + QPoint(5, 5));
    release(tabs, tabs->itemAt(index)->tab.topLeft() + QPoint(5, 5));
}

// Presses the cell of a function in the list of catalogue tab `tab`.
inline bool pickFromTab(ViewTabKey& view, int tab, int code, Qt::MouseButton button = Qt::LeftButton)
{
    pressTab(view, tab);
    KeyValueList* list = view.keyValueList();
    render(list);
    for (int i = 0; i < list->itemCount(); ++i) {
        if (list->itemAt(i)->value != code)
            continue;
        const QPoint at = list->itemAt(i)->cell.center();
        press(list, at, button);
        release(list, at, button);
        return true;
    }
    return false;
}

// The view as the main window builds it, over a clean global state (the
// store and the data home are the test's).
struct KeyView : ardel::test::StateFixture
{
    std::unique_ptr<ViewTabKey> view;
    std::unique_ptr<QSignalSpy> spy;

    KeyView()
        : StateFixture(DataHome::Keep)
    {
        view = std::make_unique<ViewTabKey>();
        view->setGeometry(58, 55, 1198, 664);
        view->init_ui();
        spy = std::make_unique<QSignalSpy>(view.get(), SIGNAL(signal_keyview_task(int)));
    }

    // A device load of the first of `types` (a fresh data home).
    void load(const QVector<int>& types, int index = 0)
    {
        setConnected(types, index);
        view->execute_task(102);
    }

    int count(int task) const { return tasks(*spy).count(task); }
};

} // namespace keytest
