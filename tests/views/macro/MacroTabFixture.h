#pragma once

// The Macro tab under test: the view built at its place in the main window
// over a fresh, seeded profile store, a replaceable recording clock, key
// events as the X server delivers them (XKB keycodes as native scan codes),
// and the rows and stored events read back.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QVector>

#include <memory>

#include "../../app/AppTestUtil.h"
#include "DeviceFixture.h"
#include "StateFixture.h"
#include "TestMain.h"
#include "device/ProtocolData.h"
#include "store/DeviceDB.h"
#include "views/macro/MacroList.h"
#include "views/macro/RecordList.h"
#include "views/macro/ViewTabMacro.h"
#include "widgets/GData.h"

namespace macrotest {

using apptest::ModalAnswerer;

// XKB keycodes (evdev + 8) of a few keys, and their key codes.
constexpr int kScanA = 38;
constexpr int kScanB = 56;
constexpr int kScanTab = 23;
constexpr int kScanLeftShift = 50;
constexpr int kCodeA = 4;
constexpr int kCodeB = 5;
constexpr int kCodeTab = 43;
constexpr int kCodeLeftShift = 0xA1;

enum Type { Delay = 1, Down = 2, Up = 3, MouseDown = 4, MouseUp = 5 };

// One event as the tests write it: type and value (and, for checks, the text).
struct Ev
{
    int type = 0;
    int value = 0;
    bool operator==(const Ev& o) const { return type == o.type && value == o.value; }
};

inline QString describe(const QVector<Ev>& events)
{
    QStringList out;
    for (const Ev& e : events)
        out << QStringLiteral("%1:%2").arg(e.type).arg(e.value);
    return out.join(QLatin1Char(' '));
}

inline RecordInfo record(int type, int value, int index = 0, const QString& desc = QString())
{
    RecordInfo r;
    r.type = type;
    r.value = value;
    r.record_index = index;
    r.desc = desc.isNull() ? QString::number(value) : desc;
    return r;
}

// Stores events as a macro's events (replacing what it had).
inline void storeEvents(int macroId, const QVector<Ev>& events)
{
    QVector<RecordInfo> records;
    for (const Ev& e : events)
        records.append(record(e.type, e.value, records.size()));
    QVERIFY(DeviceDB::getDBInst()->ReplaceMacroRecords(macroId, records));
}

// n events alternating key down/up and delays, which the image packs
// without automatic delays.
inline QVector<Ev> densePattern(int n)
{
    QVector<Ev> out;
    for (int i = 0; i < n; ++i) {
        if (i % 2)
            out.append({Delay, 10});
        else
            out.append({(i / 2) % 2 ? Up : Down, kCodeA});
    }
    return out;
}

// n "No Delay" events: key taps, down and up in turn.
inline QVector<Ev> taps(int n)
{
    QVector<Ev> out;
    for (int i = 0; i < n; ++i)
        out.append({i % 2 ? Up : Down, kCodeA});
    return out;
}

inline QVector<Ev> storedEvents(int macroId)
{
    QVector<RecordInfo*> records;
    DeviceDB::getDBInst()->QueryMacroRecordData(macroId, records);
    QVector<Ev> out;
    for (const RecordInfo* r : records)
        out.append({r->type, r->value});
    qDeleteAll(records);
    return out;
}

inline MacroInfo storedMacro(int macroId)
{
    MacroInfo info;
    DeviceDB::getDBInst()->QueryMacroData(macroId, info);
    return info;
}

// A key event with a native scan code, as the xcb platform delivers it.
inline void sendKey(QWidget* w, QEvent::Type type, int scan, Qt::Key key = Qt::Key_unknown,
                    bool autoRepeat = false, const QString& text = QString())
{
    QKeyEvent event(type, key, Qt::NoModifier, quint32(scan), 0, 0, text, autoRepeat);
    QApplication::sendEvent(w, &event);
}

inline void tap(QWidget* w, int scan, Qt::Key key = Qt::Key_unknown)
{
    sendKey(w, QEvent::KeyPress, scan, key);
    sendKey(w, QEvent::KeyRelease, scan, key);
}

// The recording clock, moved by hand.
struct ManualClock
{
    qint64 now = 1000;
    ardel::test::HookGuard<ViewTabMacro::RecordClock> guard{&ViewTabMacro::setRecordClock,
                                                           [this]() { return now; }};
};

// The view as the main window builds it, over a clean global state and a
// fresh Ardel100 store.
struct MacroView : ardel::test::StateFixture
{
    std::unique_ptr<ViewTabMacro> view;
    std::unique_ptr<QSignalSpy> spy;

    explicit MacroView(bool load = true)
        : StateFixture(DataHome::Keep)
    {
        if (!ardel::test::freshStore(QStringLiteral("ardel100")))
            qFatal("no store");
        view = std::make_unique<ViewTabMacro>();
        view->setGeometry(58, 55, 1198, 664);
        view->init_ui();
        spy = std::make_unique<QSignalSpy>(view.get(), SIGNAL(signal_macroview_task(int)));
        if (load)
            view->execute_task(200);
    }

    RecordList* list() const { return view->recordList(); }

    // The events of the rows, in row order.
    QVector<Ev> rows() const
    {
        QVector<Ev> out;
        for (int i = 0; i < list()->count(); ++i) {
            const int index = list()->getItemData(i);
            const RecordInfo& e = view->events().at(index);
            out.append({e.type, e.value});
        }
        return out;
    }

    QStringList rowTexts() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->itemAt(i)->text;
        return out;
    }

    QVector<int> rowIcons() const
    {
        QVector<int> out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->itemAt(i)->icon;
        return out;
    }

    int emitted(int task) const
    {
        int n = 0;
        for (const QList<QVariant>& args : *spy)
            n += args.at(0).toInt() == task;
        return n;
    }

    // Selects a macro as a press on its row does.
    void pickMacro(int row)
    {
        view->macroList()->SetSelectItem(row);
        view->slot_macrolist_leftbuttondown(view->macroList()->GetSelectMacroID());
    }

    // Catches a key into the event field as a user does: a click into the
    // field (Keyboard checked), then the key, whose release reaches the view.
    void catchKey(int scan)
    {
        view->keyboardRadio()->setChecked(true);
        view->show();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTest::mouseClick(view->eventField(), Qt::LeftButton);
        QVERIFY(view->eventField()->hasFocus());
        sendKey(view->eventField(), QEvent::KeyPress, scan);
        sendKey(view->eventField(), QEvent::KeyRelease, scan);
    }

    // Loads stored events into the editor as the rows of macro M0.
    void loadRows(const QVector<Ev>& events)
    {
        storeEvents(1, events);
        pickMacro(0);
    }
};

// The events the tests build most.
inline const Ev kDA{Down, kCodeA}, kUA{Up, kCodeA}, kDB{Down, kCodeB}, kUB{Up, kCodeB};

inline QString text(int number)
{
    return GData::GDataInst().GetLan(number);
}

// The texts of the message boxes the answerer saw, in order.
inline QStringList messages(const ModalAnswerer& answer)
{
    QStringList out;
    for (const apptest::SeenDialog& d : answer.seen)
        out << d.text;
    return out;
}

} // namespace macrotest
