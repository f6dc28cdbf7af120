// The Key tab's LAYOUTS, DOCUMENTS, KEYTEST and LIGHT pages inside the main
// window, against a virtual keyboard: what the store holds afterwards and
// what the keyboard receives (or that nothing is sent).

#include "TestMain.h"
#include "device/SupportedModels.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include "DeviceFixture.h"
#include "KeyTabFixture.h"
#include "StateFixture.h"
#include "VirtualClock.h"
#include "VirtualKeyboard.h"
#include "app/MainWindow.h"
#include "device/DeviceSequences.h"
#include "device/HidPlug.h"
#include "views/key/KeyTypeList.h"
#include "views/key/KeyboardTestCtrl.h"
#include "widgets/CirclePalette.h"
#include "widgets/ColorButton.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/MEdit.h"
#include "widgets/SliderCtrl.h"
#include "widgets/SwitchButton.h"

using namespace keytest;
using ardel::test::VirtualKeyboard;
using ardel::test::VLogEntry;
using ardel::test::VOp;

namespace {

// The stored option value is a decimal string of summed bits: 2 for ISO Enter, 4 for the split
// Backspace, 8 for the split left Shift. "14" therefore means all three are on and "0" means none.
const QString kLayoutKey = QStringLiteral("keyboard_layout");

// Stands by while the thread that made it opens files. When it finds that
// thread waiting in open() on one of `names` (the kernel says which call a
// thread is in and with which path), it writes `bytes` into the pipe, which
// lets the open return, and records that it had to. Without a thread to
// watch (no /proc) it says so, and never acts.
class OpenWatchdog
{
public:
    OpenWatchdog(const QString& fifo, QStringList names, QByteArray bytes)
        : m_fifo(QFile::encodeName(fifo))
        , m_bytes(std::move(bytes))
        , m_syscall("/proc/self/task/" + QByteArray::number(qint64(::syscall(SYS_gettid))) + "/syscall")
    {
        for (const QString& name : names)
            m_names.append(QFile::encodeName(name));
        m_canWatch = QFile(QString::fromLatin1(m_syscall)).open(QIODevice::ReadOnly);
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            m_stop[0] = m_stop[1] = -1;
        if (m_canWatch && m_stop[0] >= 0)
            m_thread = std::thread([this] { watch(); });
    }

    ~OpenWatchdog()
    {
        if (m_thread.joinable()) {
            (void)!::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (int fd : m_stop)
            if (fd >= 0)
                ::close(fd);
    }

    bool canWatch() const { return m_canWatch; }
    bool hadToAct() const { return m_acted; }

private:
    // The path the watched thread is opening while it waits in open();
    // empty when it is doing anything else.
    QByteArray pathBeingOpened() const
    {
        QFile file(QString::fromLatin1(m_syscall));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
        bool ok = false;
        const long call = fields.value(0).toLong(&ok);
        int pathArg = -1;
        if (ok && call == SYS_openat)
            pathArg = 2;
#ifdef SYS_open
        if (ok && call == SYS_open)
            pathArg = 1;
#endif
        if (pathArg < 0)
            return QByteArray();
        const quint64 address = fields.value(pathArg).toULongLong(&ok, 16);
        if (!ok || address == 0)
            return QByteArray();
        // Read through the process's memory file: the call may have
        // returned and its path gone by now, which only makes the read fail.
        const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        if (mem < 0)
            return QByteArray();
        char path[4096] = {};
        const ssize_t n = ::pread(mem, path, sizeof path - 1, off_t(address));
        ::close(mem);
        return n > 0 ? QByteArray(path) : QByteArray();
    }

    void watch()
    {
        for (;;) {
            pollfd stop { m_stop[0], POLLIN, 0 };
            if (::poll(&stop, 1, 1) > 0)
                return;
            if (!m_names.contains(pathBeingOpened()))
                continue;
            // Succeeds only while a reader has the pipe: the waiting open.
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            m_acted = true;
            (void)!::write(fd, m_bytes.constData(), size_t(m_bytes.size()));
            ::close(fd);
        }
    }

    QByteArray m_fifo;
    QList<QByteArray> m_names;
    QByteArray m_bytes;
    QByteArray m_syscall;
    bool m_canWatch = false;
    int m_stop[2] = { -1, -1 };
    std::atomic<bool> m_acted { false };
    std::thread m_thread;
};

// The main window over one freshly plugged virtual keyboard, with the
// layout file's messages collected instead of shown.
class Window : public ardel::test::StateFixture
{
public:
    // The order matters. The keyboard is plugged in and polled before the main window exists, so
    // the window starts with it present. The tasks of that start are drained by settle(), and only
    // then is the log cleared and the spy attached. What sends() and the spy count afterwards was
    // caused by the test itself.
    explicit Window(int model)
    {
        ids = ardel::test::resetDevices({ model });
        ardel::hotplug::pollNow();
        window = std::make_unique<MainWindow>();
        settle();
        ViewTabKey::setMessageSink([this](QWidget*, const QString& text, const QString&) { messages << text; });
        VirtualKeyboard::instance().clearLog();
        spy = std::make_unique<QSignalSpy>(window->viewKey(), SIGNAL(signal_keyview_task(int)));
    }

    // The spy goes before the window whose view it watches. Both are reset by hand because
    // messages is declared last and would otherwise be destroyed first, while the window is still
    // alive and the sink still appends to that list.
    ~Window()
    {
        spy.reset();
        window.reset();
    }

    ViewTabKey& view() { return *window->viewKey(); }

    // Shows the window and waits until it is the active one (its edits and
    // the key tester take keys only then).
    bool showActive()
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // The short wait lets the event loop run, so a task that is about to be queued gets into the
    // list before it is looked at. Then the list must run empty within 10 seconds, otherwise the
    // result is false. Tests that expect no traffic call this first, since a send that is merely
    // late would otherwise go unnoticed.
    bool settle()
    {
        QTest::qWait(20);
        return QTest::qWaitFor([this]() { return window->taskList().isEmpty(); }, 10000);
    }

    // Rows by what the tests find behind them: 0 key assignment, 1 layout options, 2 load and
    // save, 3 the key tester, 4 lighting. The list is rendered before the row's rectangle is read,
    // so the click position comes from a list that has been painted, even when the window was
    // never shown.
    void page(int row)
    {
        KeyTypeList* nav = view().keyTypeList();
        render(nav);
        const QRect r = nav->itemAt(row)->row;
        press(nav, r.center());
        release(nav, r.center());
    }

    // Everything the program sent to the keyboard since the log was cleared.
    int sends() const
    {
        // Feature reports and plain writes both count. Whatever the program merely reads from the
        // keyboard is logged under other operations and does not.
        int n = 0;
        for (const VLogEntry& e : VirtualKeyboard::instance().log())
            n += (e.op == VOp::SendFeature || e.op == VOp::Write) ? 1 : 0;
        return n;
    }

    // Returns a copy made under the keyboard's lock, so a test can compare it at leisure without
    // holding up whoever talks to the keyboard. The copy is a snapshot: call settle() first, or it
    // may show a transfer half done.
    ardel::test::VFirmware firmware()
    {
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        return *VirtualKeyboard::instance().firmware(ids[0]);
    }

    // Declared ahead of the window, so it is in place before the window is built and outlives it.
    ardel::test::VirtualClock clock;
    QVector<int> ids;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QSignalSpy> spy;
    // Texts the layout file code would have shown to the user, in order. An empty list means the
    // load or save raised no complaint.
    QStringList messages;
};

// Every key row, option value and macro event of the store, as text.
QString storeSnapshot()
{
    DeviceDB* db = DeviceDB::getDBInst();
    QStringList out;
    QString value;
    db->readConfigData(1, kLayoutKey, value);
    out << QStringLiteral("value=") + value;
    QVector<KeyboardKey*> rows;
    // The loops run wider than a layout file may reach: layers 0 to 3 and macros 1 to 16 are
    // valid, but layers 4 and 5 and macros -1, 0, 17 and 18 are read too. A row wrongly stored for
    // macro 17 changes the snapshot instead of staying hidden.
    for (int layer = 0; layer < 6; ++layer) {
        db->QueryKeyDataInfo(1, layer, rows);
        // The row's key_id is left out on purpose of the comparison: rows that were deleted and
        // written again with the same content give the same text.
        for (const KeyboardKey* k : qAsConst(rows))
            out << QStringLiteral("key %1 %2 %3 %4 %5 %6 %7")
                       .arg(k->keyvalue)
                       .arg(k->fnlayer)
                       .arg(k->layoutkeyvalue)
                       .arg(k->layoutkeydesc)
                       .arg(k->macrotype)
                       .arg(k->macrovalue)
                       .arg(k->macrodesc);
    }
    qDeleteAll(rows);
    QVector<RecordInfo*> events;
    for (int id = -1; id <= 18; ++id) {
        db->QueryMacroRecordData(id, events);
        for (const RecordInfo* e : qAsConst(events))
            out << QStringLiteral("event %1 %2 %3 %4 %5").arg(e->macro_id).arg(e->record_index).arg(e->type).arg(e->value).arg(e->desc);
    }
    qDeleteAll(events);
    return out.join(QLatin1Char('\n'));
}

// The bytes a layer should have on the keyboard, made from the store with the program's own image
// builder and cut to the 192 bytes compared. A match proves that the keyboard holds what the store
// holds; it says nothing about whether the builder's encoding is right.
QByteArray storedImage(int layer)
{
    QVector<KeyboardKey*> rows;
    DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, rows);
    const QByteArray image = DeviceSequences::buildLayerImage(rows);
    qDeleteAll(rows);
    return image.left(192);
}

// The macro image the keyboard should hold, built from the store. The fits and chunks fields of
// the result tell whether it may be sent and how many 64-byte chunks it takes.
DeviceSequences::MacroImage storedMacroImage()
{
    DeviceDB* db = DeviceDB::getDBInst();
    QVector<MacroInfo*> macros;
    db->QueryAllMacroData(macros);
    QVector<QVector<RecordInfo>> events;
    QVector<RecordInfo*> records;
    for (const MacroInfo* m : qAsConst(macros)) {
        db->QueryMacroRecordData(m->macro_id, records);
        // The events are copied by value because the records vector is filled again for the next
        // macro. A macro without events still appends its empty list, so the position of each
        // later macro in the image stays right.
        QVector<RecordInfo> list;
        for (const RecordInfo* r : qAsConst(records))
            list.append(*r);
        events.append(list);
    }
    qDeleteAll(records);
    qDeleteAll(macros);
    return DeviceSequences::buildMacroImage(events);
}

// Writes straight to the store, so neither the view nor the keyboard hears of it. Indexes start at
// 0 on each call; use it on a macro that has no events yet. The default type 2 is a key event and
// type 1 a delay.
void addEvents(int macro, int count, int type = 2)
{
    for (int i = 0; i < count; ++i) {
        RecordInfo e;
        e.macro_id = macro;
        e.record_index = i;
        e.type = type;
        e.value = 4;
        e.desc = QStringLiteral("A");
        DeviceDB::getDBInst()->InsertMacroRecord(e);
    }
}

// ---- building layout files

QString item(const QString& key, const QString& layer, const QString& function, const QString& desc = QString())
{
    // The text overload exists so that a test can write values no int could carry, such as "A" or
    // a missing number. Nothing is escaped here: a description with XML characters would go into
    // the file as it is.
    return QStringLiteral("<item key_value=\"%1\" fnlayer=\"%2\" layoutkeyvalue=\"%3\" layoutkeydesc=\"%4\"/>\n")
        .arg(key, layer, function, desc);
}

QString item(int key, int layer, int function, const QString& desc = QString())
{
    return item(QString::number(key), QString::number(layer), QString::number(function), desc);
}

QString evt(const QString& type, const QString& value, const QString& desc = QStringLiteral("x"))
{
    // As with item(), the text form lets a test write a number too large for an int, for example
    // 4294967296.
    return QStringLiteral("<item desc=\"%1\" type=\"%2\" value=\"%3\"/>\n").arg(desc, type, value);
}

QString evt(int type, int value, const QString& desc = QStringLiteral("x"))
{
    return evt(QString::number(type), QString::number(value), desc);
}

QString macro(const QString& id, const QString& items)
{
    return QStringLiteral("<macro macroid=\"%1\">\n%2</macro>\n").arg(id, items);
}

QString macro(int id, const QString& items)
{
    return macro(QString::number(id), items);
}

// `count` events; with delays between the key events when `delays`.
QString events(int count, bool delays)
{
    // With delays, even positions are key events and odd ones delays of 10. An odd count therefore
    // starts and ends with a key event: 643 gives 322 key events and 321 delays. Without delays
    // all of them are key events, which take more room in the macro image.
    QString out;
    for (int i = 0; i < count; ++i)
        out += delays && (i % 2) ? evt(1, 10) : evt(2, 4);
    return out;
}

// The macros follow the keyitems element directly, and value is the sum of option bits. It is text
// like the other fields, so the defaults give a file with no macros and no options set.
QByteArray layoutFile(const QString& keyitems, const QString& macros = QString(), const QString& value = "0")
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout value=\"%1\">\n<keyitems>\n%2"
                          "</keyitems>\n%3</layout>\n")
        .arg(value, keyitems, macros)
        .toUtf8();
}

// An existing file of that name is replaced. The QFile closes at the end of the function, so the
// bytes are on disk before the caller hands the returned path to a load.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = fixtureDir() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

void clickButton(QWidget* button)
{
    click(button, button->rect().center());
}

// The LIGHT page with Random Color off: the colour edits and the wheel show.
void showColourControls(Window& w)
{
    // Random Color is on in a fresh window, so this one click switches it off; on a window where
    // it is already off the click would do the opposite. The click also stores the change and
    // sends a lighting report, which tests that count reports must settle and clear first.
    w.page(4);
    clickButton(w.view().colorfulSwitch());
}

void loadFile(Window& w, const QString& path)
{
    // The hook stands in for the file dialog and answers load requests only. An empty string means
    // the user cancelled, so a save started by mistake does nothing. The path is captured by value
    // because the hook stays installed after this function returns.
    ViewTabKey::setFileChooser([path](QWidget*, bool save) { return save ? QString() : path; });
    w.page(2);
    clickButton(w.view().loadLayoutButton());
}

void saveFile(Window& w, const QString& path)
{
    // The mirror of loadFile(): the path is given for a save and a load counts as cancelled. The
    // hook skips the dialog altogether, so no suffix is added and no replace question is asked;
    // saveThroughDialog() covers those.
    ViewTabKey::setFileChooser([path](QWidget*, bool save) { return save ? path : QString(); });
    w.page(2);
    clickButton(w.view().saveLayoutButton());
}

// What the save dialog did while a user typed a name into it and pressed
// Enter: the replace question it asked, if any, and whether it was left
// open after the answer (and then cancelled).
struct SaveDialogRun
{
    // Text of each replace question in the order asked. Empty means the dialog accepted the name
    // without asking.
    QStringList questions;
    bool cancelled = false;
    // Stays false if the name field was never found. Tests check it first, since an untouched
    // dialog would also report no questions.
    bool typed = false;
};

// Save through the program's own save dialog (the chooser hook cleared):
// types `typed` into its name field and presses Enter; a replace question
// gets `answer`; a dialog still open afterwards is cancelled with Escape.
SaveDialogRun saveThroughDialog(Window& w, const QString& typed, QMessageBox::StandardButton answer)
{
    SaveDialogRun run;
    ViewTabKey::setFileChooser({});
    w.page(2);
    // This test answers the file dialog and its question itself.
    const ardel::test::DialogsExpected expected;
    // The click on the save button does not return until the dialog is closed, because the dialog
    // runs its own event loop inside it. So the user's part has to come from a timer, which that
    // inner loop keeps firing.
    QTimer user;
    int ticks = 0;
    QObject::connect(&user, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        // At 10 ms a tick this gives up after about five seconds. From then on each tick rejects
        // the dialog on top, which ends the nested loops, so the test fails on its checks instead
        // of hanging.
        if (++ticks > 500 && modal) {  // a dialog that never took the input
            qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        // While the replace question is open it is the active modal widget, above the file dialog
        // that asked it. After Yes the file dialog closes too; after No it becomes the active one
        // again and the next tick finds it.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            run.questions << box->text();
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // This is the object name Qt gives the name field in its own widget-based file dialog.
            // If the field is not there yet, the tick does nothing and the next one tries again.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return;
            if (!run.typed) {
                run.typed = true;
                QTest::keyClicks(edit, typed);
                // From a timer of its own: the replace question runs a
                // nested loop inside the key press, and this timer does
                // not fire again while its own call is running.
                QTimer::singleShot(0, edit, [edit]() { QTest::keyClick(edit, Qt::Key_Return); });
            } else {
                // The name has been typed and the zero timer with Enter is due before the next
                // tick. A dialog that is still open now was therefore not closed by Enter, as
                // happens after a No, and it is closed with Escape.
                run.cancelled = true;
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        }
    });
    // Must be started before the click, which blocks until the dialog is gone.
    user.start(10);
    clickButton(w.view().saveLayoutButton());
    user.stop();
    return run;
}

// A file that is missing or cannot be opened gives an empty array, just like an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Some assignments and events a refused file must leave alone.
void prepareStore()
{
    // The values matter to the tests that follow. Macro 2 gets two events, which count against the
    // limit of 643 for files that do not mention macro 2. The option value 4 differs from the 0
    // most files carry, so a load that ignores the file's value is noticed. All of it bypasses the
    // view, whose picture keeps showing the old options.
    DeviceDB* db = DeviceDB::getDBInst();
    KeyboardKey key;
    key.profile = 1;
    key.keyvalue = 4;
    key.fnlayer = 1;
    key.macrotype = 2;
    key.macrovalue = 0x77;
    key.macrodesc = QStringLiteral("M3");
    db->InsertKeyData(key);
    addEvents(2, 2);
    db->updateConfigData(1, kLayoutKey, QStringLiteral("4"));
}

// ---- the "window system" for the focus test

// Delivers a key as a platform key event reaches the application: the
// shortcut override first, then the event, to the widget with the focus.
void systemKey(QEvent::Type type, int key, quint32 scan, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    // Asked anew for each event, as a window system would: if a key press moves the focus, the
    // matching release already goes to the new widget.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // A failure here returns from this helper only. The test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY(target);
    if (type == QEvent::KeyPress) {
        // Only a press is preceded by the override. A widget that accepts it claims the key for
        // itself before any shortcut can take it.
        QKeyEvent over(QEvent::ShortcutOverride, key, modifiers, scan, 0, 0, text);
        QApplication::sendEvent(target, &over);
    }
    // Sent straight to the widget, so the usual handling in QWidget applies, including the focus
    // change on Tab when the widget does not consume the key. That is the behaviour the focus test
    // needs to provoke.
    QKeyEvent event(type, key, modifiers, scan, 0, 0, text);
    QApplication::sendEvent(target, &event);
}

// The modifiers apply to the press only and the release goes out with none. This fits the Alt tap,
// where the modifier is gone once the key is up.
void systemTap(int key, quint32 scan, Qt::KeyboardModifiers down = Qt::NoModifier, const QString& text = {})
{
    systemKey(QEvent::KeyPress, key, scan, down, text);
    systemKey(QEvent::KeyRelease, key, scan, Qt::NoModifier, text);
}

} // namespace

class TestKeyTabPages : public QObject
{
    Q_OBJECT

private slots:
    void acceptedFilesReachTheKeyboard_data();
    void acceptedFilesReachTheKeyboard();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void storeFailureKeepsEverything();
    void saveThenLoadGivesBackTheStore();
    void savedDocument();
    void failedSaveKeepsTheOldFile();
    void cancelledDialogsDoNothing();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void saveAddsTheSuffixLoadLooksFor_data();
    void saveAddsTheSuffixLoadLooksFor();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();

    void layoutOptions_data();
    void layoutOptions();
    void missingOptionRowSnapsTheSwitchBack();
    void aLayoutOptionTheStoreRefusesIsTold();
    void keyAnOptionHidesIsNoLongerSelected_data();
    void keyAnOptionHidesIsNoLongerSelected();

    void lighting_data();
    void lighting();
    void lightingPanelControls();
    void typedColourValues_data();
    void typedColourValues();
    void colourSentOncePerChange_data();
    void colourSentOncePerChange();
    void refusedLightingWritesSendNothing();
    void lightingModesAreSeededAllOrNone();

    void focusStaysWithTheTester();
};

// ---------------------------------------------------------------------------
// Layout file

void TestKeyTabPages::acceptedFilesReachTheKeyboard_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("keys");    // "key layer function desc"; function 0: no row
    QTest::addColumn<QStringList>("events");  // "macro index type value desc" of the macros named
    QTest::addColumn<QString>("value");

    // The items cover the corners of the format: a function of 256, the highest accepted, an empty
    // description, one with a line break, and function 0, which must leave no row behind. Macros 1
    // and 16 are the lowest and highest ids.
    QTest::newRow("rows on four layers and two macros")
        << layoutFile(item(4, 0, 5, "B") + item(5, 1, 0x77, "M3") + item(6, 2, 0xE6, "MO(1)")
                          + item(7, 3, 256, "") + item(8, 0, 0, "") + item(47, 1, 48, "}\n]"),
                      macro(1, evt(2, 4, "A") + evt(1, 50, "50 ms") + evt(3, 4, "A"))
                          + macro(16, evt(4, 1, "Left") + evt(5, 1, "Left")),
                      "14")
        << QStringList{ "4 0 5 B", "5 1 119 M3", "6 2 230 MO(1)", "7 3 256 ", "8 0 0 ", "47 1 48 }\n]" }
        << QStringList{ "1 0 2 4 A", "1 1 1 50 50 ms", "1 2 3 4 A", "16 0 4 1 Left", "16 1 5 1 Left" }
        << "14";
    // The indexes expected are 0 and 1: only item elements are numbered, so the comment and the
    // stray text between them leave no gap.
    QTest::newRow("comments and text inside a macro are no events")
        << layoutFile(QString(), macro(2, "<!-- pressed -->\n" + evt(2, 5, "B") + "stray text\n" + evt(3, 5, "B")))
        << QStringList{} << QStringList{ "2 0 2 5 B", "2 1 3 5 B" } << "0";
    // The empty macro 2 is needed here. prepareStore() left two events in it, and they would bring
    // the total to 645; naming the macro without events clears them, so exactly 643 remain.
    QTest::newRow("643 events, the most the keyboard takes")
        << layoutFile(QString(), macro(2, QString()) + macro(3, events(643, true))) << QStringList{}
        << QStringList{} << "0";
    // Files written elsewhere may carry items that name no key: each
    // stores nothing, the rest of the file is applied.
    QTest::newRow("items with key_value 0 or without it")
        << layoutFile(item(0, 0, 5, "B") + item(4, 1, 6, "C") + "<item fnlayer=\"2\" layoutkeyvalue=\"7\"/>\n"
                          + item(5, 2, 8, "E"),
                      macro(3, evt(2, 4, "A")))
        << QStringList{ "4 1 6 C", "5 2 8 E", "0 0 0 ", "0 2 0 " } << QStringList{ "3 0 2 4 A" } << "0";
    QTest::newRow("a macro without events clears it")
        << layoutFile(item(9, 0, 10, "G"), macro(2, QString())) << QStringList{ "9 0 10 G" } << QStringList{}
        << "0";
}

void TestKeyTabPages::acceptedFilesReachTheKeyboard()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, events);
    QFETCH(QString, value);
    // The window comes first and the store is filled behind its back, so the view has not seen the
    // prepared rows when the load begins.
    Window w(ModelType::Ardel80);
    prepareStore();
    loadFile(w, writeFile("accepted.xml", file));
    QCOMPARE(w.messages, QStringList());
    // A load queues a single task, 106, however many keys and macros the file holds. That one task
    // brings both the macro image and the layers to the keyboard, as checked further down.
    QCOMPARE(tasks(*w.spy), QList<int>{ 106 });

    for (const QString& k : keys) {
        const QStringList f = k.split(QLatin1Char(' '));
        const KeyboardKey row = storedRow(f[0].toInt(), f[1].toInt());
        const int function = f[2].toInt();
        // Everything from the fourth field to the end, so a description may hold spaces. "7 3 256
        // " ends in a space and gives an empty description.
        const QString desc = k.section(QLatin1Char(' '), 3);
        if (function == 0) {
            // storedRow() reports a missing row as one with key_id 0.
            QCOMPARE(row.key_id, 0);
            continue;
        }
        QCOMPARE(row.macrotype, 2);
        QCOMPARE(row.macrovalue, function);
        QCOMPARE(row.layoutkeyvalue, function);
        QCOMPARE(row.macrodesc, desc);
        QCOMPARE(row.layoutkeydesc, desc);
    }
    // The expected events are grouped by macro so that each macro's stored list can be compared as
    // a whole. An extra or missing event then fails too, not just a wrong one.
    QMap<int, QStringList> byMacro;
    for (const QString& e : events)
        byMacro[e.section(QLatin1Char(' '), 0, 0).toInt()] << e;
    for (auto it = byMacro.cbegin(); it != byMacro.cend(); ++it) {
        QVector<RecordInfo*> stored;
        DeviceDB::getDBInst()->QueryMacroRecordData(it.key(), stored);
        QStringList got;
        for (const RecordInfo* e : qAsConst(stored))
            got << QStringLiteral("%1 %2 %3 %4 %5").arg(e->macro_id).arg(e->record_index).arg(e->type).arg(e->value).arg(e->desc);
        // Freed before the comparison, because a failing QCOMPARE leaves the function at once.
        qDeleteAll(stored);
        QCOMPARE(got, it.value());
    }
    if (file.contains("events, the most"))
        QCOMPARE(DeviceDB::getDBInst()->GetMacroCount(), 643);
    QString stored;
    DeviceDB::getDBInst()->readConfigData(1, kLayoutKey, stored);
    QCOMPARE(stored, value);
    // The picture follows the options at once (14: ISO Enter, both splits).
    QCOMPARE(w.view().keyboard()->keyCount(), value == "14" ? 89 : 87);

    // The keyboard receives the macro image and the four layers.
    QVERIFY(w.settle());
    const ardel::test::VFirmware fw = w.firmware();
    // Layers 0 to 3 are the ones a file can assign. All four are compared, including those the
    // file does not mention.
    for (int layer = 0; layer < 4; ++layer)
        QCOMPARE(fw.layers[layer], storedImage(layer));
    const DeviceSequences::MacroImage image = storedMacroImage();
    QVERIFY(image.fits);
    QCOMPARE(fw.macroChunksExpected, image.chunks);
    // Only the chunks that make up the image are compared, 64 bytes each. With 3 chunks that is
    // the first 192 bytes; what the keyboard's macro memory holds beyond them does not matter.
    QCOMPARE(fw.macroImage.left(image.chunks * 64), image.bytes.left(image.chunks * 64));
}

void TestKeyTabPages::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // Number of the language text shown: 1240 for a file too large, 1241 for one that cannot be
    // parsed, 1242 for a value out of range, 1243 for too many events or too large an image. Other
    // tests use 1244 for a file that cannot be read, 1245 for a store that refuses and 1246 for a
    // failed save.
    QTest::addColumn<int>("message");
    // A valid assignment that comes before the bad part in most of the files. A loader that stored
    // while still reading would leave key 4 on layer 0 behind, and the snapshot would show it.
    const QString fine = item(4, 0, 5, "B");

    QByteArray big = layoutFile(fine);
    // The padding is an XML comment ahead of the root element, so the file stays well formed. Its
    // size alone is the reason for refusing it, and the message must be 1240 and not 1241.
    big.insert(big.indexOf("<layout"), "<!--" + QByteArray(1024 * 1024, 'x') + "-->\n");
    QTest::newRow("over 1 MiB") << big << 1240;
    QTest::newRow("malformed") << QByteArray("<layout value=\"0\"><keyitems></layout>") << 1241;
    QTest::newRow("not XML") << QByteArray("key_value=4") << 1241;
    QTest::newRow("empty file") << QByteArray() << 1241;
    // 30000 levels (210 KB) overflow the stack of Qt's DOM parser.
    QTest::newRow("nested 30000 deep") << (QByteArray("<layout>") + QByteArray("<a>").repeated(30000)
                                           + QByteArray("</a>").repeated(30000) + "</layout>")
                                       << 1241;
    QTest::newRow("macroid 0") << layoutFile(fine, macro(0, evt(2, 4))) << 1242;
    QTest::newRow("macroid 17") << layoutFile(fine, macro(17, evt(2, 4))) << 1242;
    QTest::newRow("macroid missing") << layoutFile(fine, "<macro>" + evt(2, 4) + "</macro>") << 1242;
    QTest::newRow("macroid not a number") << layoutFile(fine, macro("one", evt(2, 4))) << 1242;
    // One past the last key value; keys go up to 255.
    QTest::newRow("key_value 256") << layoutFile(fine + item(256, 0, 5)) << 1242;
    QTest::newRow("key_value not a number") << layoutFile(fine + item("A", "0", "5")) << 1242;
    QTest::newRow("fnlayer 4") << layoutFile(fine + item(4, 4, 5)) << 1242;
    QTest::newRow("fnlayer -1") << layoutFile(fine + item("4", "-1", "5")) << 1242;
    // 256 is accepted in the other data table, so this is the first function refused.
    QTest::newRow("layoutkeyvalue 257") << layoutFile(fine + item(4, 0, 257)) << 1242;
    QTest::newRow("event type 0") << layoutFile(fine, macro(1, evt(0, 4))) << 1242;
    QTest::newRow("event type 6") << layoutFile(fine, macro(1, evt(6, 4))) << 1242;
    QTest::newRow("event value 65536") << layoutFile(fine, macro(1, evt(1, 65536))) << 1242;
    // Cut down to 32 bits this would be 0 and look like a fine value. The range has to be checked
    // on the number as written, before it is narrowed.
    QTest::newRow("event value 2^32") << layoutFile(fine, macro(1, evt("1", "4294967296"))) << 1242;
    // Two good macros come first, so the whole file has to be checked before anything of it is
    // stored.
    QTest::newRow("a bad macro after good ones")
        << layoutFile(fine, macro(1, evt(2, 4)) + macro(3, evt(3, 4)) + macro(18, evt(2, 4))) << 1242;
    QTest::newRow("700 events") << layoutFile(fine, macro(1, events(700, true))) << 1243;
    // 642 would pass on its own. The file does not mention macro 2, whose two prepared events
    // stay, and 642 + 2 = 644 is one more than the keyboard takes.
    QTest::newRow("with the stored events over 643")
        << layoutFile(fine, macro(1, events(642, true))) << 1243;
    // 600 is below the limit of 643, but these are key events without delays and their image is
    // too large. The count and the size are separate limits, and both must be checked.
    QTest::newRow("an image that does not fit") << layoutFile(fine, macro(1, events(600, false))) << 1243;
}

void TestKeyTabPages::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, message);
    Window w(ModelType::Ardel80);
    prepareStore();
    const QString before = storeSnapshot();
    // The picture still shows the options from before prepareStore(), which wrote to the store
    // only. A refused load must not refresh it either.
    const int keys = w.view().keyboard()->keyCount();

    loadFile(w, writeFile("refused.xml", file));
    QCOMPARE(w.messages, QStringList{ GData::GDataInst().GetLan(message) });
    // Should the language file lack this text, the message and the expected value would both be
    // empty and the comparison above would still hold. This line makes that case fail.
    QVERIFY(!w.messages.first().isEmpty());
    QCOMPARE(storeSnapshot(), before);
    QCOMPARE(w.view().keyboard()->keyCount(), keys);
    QCOMPARE(w.spy->count(), 0);
    // Gives a task queued by mistake the time to reach the keyboard before the sends are counted.
    QVERIFY(w.settle());
    QCOMPARE(w.sends(), 0);
}

void TestKeyTabPages::storeFailureKeepsEverything()
{
    // The store takes the option value and the key rows but refuses the
    // last macro event: nothing of the file stays, nothing is sent.
    Window w(ModelType::Ardel80);
    prepareStore();
    const QString before = storeSnapshot();
    QSqlQuery q;
    // ABORT in SQLite undoes the refused statement only, not the ones before it. The rows written
    // earlier disappear only if the load wraps everything in one transaction and rolls it back.
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = 99 "
                   "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // 99 is an ordinary event value, so the file passes every check and fails in the store alone.
    // It is the very last event, after the option value, the key rows and the new events of macro
    // 2 have been taken.
    loadFile(w, writeFile("stored.xml", layoutFile(item(4, 0, 5, "B") + item(9, 2, 10, "G"),
                                                   macro(2, evt(2, 4)) + macro(5, evt(2, 4) + evt(3, 99)), "14")));
    QCOMPARE(w.messages, QStringList{ GData::GDataInst().GetLan(1245) });
    QCOMPARE(storeSnapshot(), before);
    QCOMPARE(w.spy->count(), 0);
    QVERIFY(w.settle());
    QCOMPARE(w.sends(), 0);
}

void TestKeyTabPages::saveThenLoadGivesBackTheStore()
{
    Window w(ModelType::Ardel100);
    DeviceDB* db = DeviceDB::getDBInst();
    // Assignments on every layer, one with a two-line legend and one with
    // characters XML escapes, and events in three macros.
    const QVector<std::tuple<int, int, int, QString>> rows = {
        { 4, 0, 5, "B" }, { 5, 1, 0x77, "M3" }, { 6, 0, 48, "}\n]" }, { 7, 3, 0x100, "<&\"'>" }, { 8, 3, 9, "F" },
    };
    for (const auto& [keyvalue, layer, function, desc] : rows) {
        KeyboardKey key;
        key.profile = 1;
        key.keyvalue = keyvalue;
        key.fnlayer = layer;
        key.macrotype = 2;
        key.macrovalue = function;
        key.macrodesc = desc;
        QVERIFY(db->InsertKeyData(key) > 0);
    }
    // Key events, a single delay and events of type 4, spread over macros 1, 7 and 16, so that
    // gaps between macros and the highest id are covered.
    addEvents(1, 3);
    addEvents(7, 1, 1);
    addEvents(16, 2, 4);
    db->updateConfigData(1, kLayoutKey, QStringLiteral("14"));
    // A load stores layoutkeyvalue and layoutkeydesc as copies of the function.
    QVector<KeyboardKey*> all;
    // Without this step the snapshots could not match: rows whose layoutkeyvalue or layoutkeydesc
    // differ from the function come back from the file with the copies. Only layers 0 to 3 are
    // adjusted, the ones a file can assign.
    for (int layer = 0; layer < 4; ++layer) {
        db->QueryKeyDataInfo(1, layer, all);
        for (KeyboardKey* k : qAsConst(all)) {
            k->layoutkeyvalue = k->macrovalue;
            k->layoutkeydesc = k->macrodesc;
            db->InsertKeyData(*k);
        }
    }
    qDeleteAll(all);
    // Must be taken after the adjustment above and before the save, since this is the state the
    // file has to bring back.
    const QString saved = storeSnapshot();

    const QString path = fixtureDir() + "/roundtrip.xml";
    // A file left over from an earlier run would satisfy the exists check below even if the save
    // wrote nothing.
    QFile::remove(path);
    saveFile(w, path);
    QCOMPARE(w.messages, QStringList());
    QVERIFY(QFile::exists(path));
    QCOMPARE(w.sends(), 0);
    QCOMPARE(w.spy->count(), 0);

    // Another state, then the file back.
    db->ResetProfile(1);
    // Covers the ids a file can name, so that events found after the load can only have come from
    // the file.
    for (int id = 1; id <= 16; ++id)
        db->DeleteMacAllRecord(id);
    db->updateConfigData(1, kLayoutKey, QStringLiteral("0"));
    // Macro 2 is empty in the saved state. The file lists it without events, and the load must
    // clear these four; a load that only adds events would leave them and break the snapshot
    // comparison.
    addEvents(2, 4);
    w.view().execute_task(101);
    loadFile(w, path);
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(storeSnapshot(), saved);
    QCOMPARE(w.view().legends().value(6), QString("}\n]"));
    // ISO Enter leaves the count of the Ardel100 at 99, and each of the two splits adds one key.
    QCOMPARE(w.view().keyboard()->keyCount(), 99 + 2);
    QVERIFY(w.view().isoEnterSwitch()->m_checked);
    // One task in total: it belongs to the load, as the save was checked to queue none.
    QCOMPARE(tasks(*w.spy), QList<int>{ 106 });
}

void TestKeyTabPages::savedDocument()
{
    Window w(ModelType::Ardel80);
    addEvents(3, 1);
    const QString path = fixtureDir() + "/document.xml";
    saveFile(w, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Pins the exact start of the file, including the four-space indent and the line breaks, so a
    // change in how the document is written shows up here.
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout value=\"0\">\n    <keyitems>\n        <item "));
    QVERIFY(!text.contains("DOCTYPE"));
    // The macros are written out even when empty, since a load clears a macro only when the file
    // names it. Here macro 3 has the only event added by the test.
    QCOMPARE(text.count("<macro "), 16);
    QVERIFY(text.contains("<macro macroid=\"1\"/>"));
    QVERIFY(text.contains("    <macro macroid=\"3\">\n        <item "));
    // Every default row of the Ardel80, layers 0 and 1.
    QCOMPARE(text.count("fnlayer=\"0\""), storedRowCount(0));
    QCOMPARE(text.count("fnlayer=\"1\""), storedRowCount(1));
}

void TestKeyTabPages::failedSaveKeepsTheOldFile()
{
    Window w(ModelType::Ardel80);
    const QString path = fixtureDir() + "/kept.xml";
    const QByteArray old = "<layout value=\"2\"><keyitems/></layout>\n";
    writeFile("kept.xml", old);

    // The file system takes no more than 200 bytes of the new file.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays, so the process is allowed to raise the
    // soft one back afterwards.
    struct rlimit small = saved;
    small.rlim_cur = 200;
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write simply fails with an error, which is what the save has to handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    saveFile(w, path);
    // The limit and the signal handler are put back before the first check. A failing check leaves
    // the function, and later tests would otherwise run with files limited to 200 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(w.messages, QStringList{ GData::GDataInst().GetLan(1246) });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old content must be complete, so the save may not truncate the existing file before the
    // new one is fully written.
    QCOMPARE(file.readAll(), old);

    // Without the limit the same save works.
    w.messages.clear();
    saveFile(w, path);
    QCOMPARE(w.messages, QStringList());
    // The file is closed and opened again by name. If the save puts a new file in place of the old
    // one, the handle opened earlier would still read the old file.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Also confirms that the document is far larger than the 200 bytes allowed before, so the
    // first save really did run into the limit.
    QVERIFY(file.size() > 1000);
}

void TestKeyTabPages::cancelledDialogsDoNothing()
{
    Window w(ModelType::Ardel80);
    const QString before = storeSnapshot();
    // An empty path from the chooser is how a cancelled dialog looks to the program.
    loadFile(w, QString());
    saveFile(w, QString());
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(storeSnapshot(), before);
    // A file that cannot be opened is said so.
    loadFile(w, fixtureDir() + "/no-such-file.xml");
    QCOMPARE(w.messages, QStringList{ GData::GDataInst().GetLan(1244) });
    QCOMPARE(w.spy->count(), 0);
    QVERIFY(w.settle());
    QCOMPARE(w.sends(), 0);
}

void TestKeyTabPages::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to a named pipe") << "link-fifo";
    QTest::newRow("character device") << "device";
    QTest::newRow("directory") << "dir";
    // The only row that must load. What counts is the thing a link points to, so a link as such is
    // no reason to refuse.
    QTest::newRow("link to a layout file") << "link-file";
}

void TestKeyTabPages::onlyRegularFilesAreRead()
{
    // A pipe would hold the program in open() until something writes to
    // it; a watchdog that finds it waiting there writes a layout file into
    // the pipe, so the test ends, and the test fails because it had to.
    QFETCH(QString, kind);
    Window w(ModelType::Ardel80);
    prepareStore();
    const QString before = storeSnapshot();
    const QByteArray file = layoutFile(item(4, 0, 5, "B"));
    const QString dir = fixtureDir();
    const QString fifo = dir + "/pipe.xml";
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString path;
    if (kind == "fifo") {
        path = fifo;
    } else if (kind == "link-fifo" || kind == "link-file") {
        path = dir + "/link.xml";
        QFile::remove(path);
        QVERIFY(QFile::link(kind == "link-fifo" ? fifo : writeFile("target.xml", file), path));
    } else if (kind == "device") {
        path = "/dev/zero";
    } else {
        path = dir + "/folder.xml";
        QVERIFY(QDir().mkpath(path));
    }
    {
        OpenWatchdog watchdog(fifo, { fifo, path }, file);
        if (!watchdog.canWatch())
            QSKIP("no /proc to see a thread waiting in open()");
        loadFile(w, path);
        QVERIFY2(!watchdog.hadToAct(), "the load waited in open() for a writer");
    }
    if (kind == "link-file") {
        // A link to a regular file is followed and read.
        QCOMPARE(w.messages, QStringList());
        QCOMPARE(storedRow(4, 0).macrovalue, 5);
        return;
    }
    QCOMPARE(w.messages, QStringList{ GData::GDataInst().GetLan(1244) });
    QCOMPARE(storeSnapshot(), before);
    QCOMPARE(w.spy->count(), 0);
}

void TestKeyTabPages::saveAddsTheSuffixLoadLooksFor_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "mine" << "mine.xml";
    QTest::newRow(".xml") << "mine.xml" << "mine.xml";
    QTest::newRow("another suffix is kept") << "mine.layout" << "mine.layout";
}

void TestKeyTabPages::saveAddsTheSuffixLoadLooksFor()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Window w(ModelType::Ardel80);
    // Each row has a directory of its own, emptied first. A file left there by an earlier run
    // would bring up the replace question and change the course of the dialog.
    const QString dir = fixtureDir() + "/suffix-" + chosen;
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    // The answer should never be used, since the directory is empty. If a question did come, No
    // would keep the dialog open and the run would be reported as cancelled.
    const SaveDialogRun run = saveThroughDialog(w, dir + "/" + chosen, QMessageBox::No);
    QVERIFY(run.typed);
    QCOMPARE(run.questions, QStringList());
    QVERIFY(!run.cancelled);
    QCOMPARE(w.messages, QStringList());
    // The directory must hold exactly this one file, which also rules out a temporary file left
    // behind or a second copy without the suffix.
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{ written });
    if (written.endsWith(".xml")) {
        // What the open dialog's filter lists, and it loads.
        QCOMPARE(QDir(dir).entryList({ "*.xml" }, QDir::Files), QStringList{ written });
        loadFile(w, dir + "/" + written);
        QCOMPARE(w.messages, QStringList());
        QCOMPARE(tasks(*w.spy), QList<int>{ 106 });
    }
}

void TestKeyTabPages::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    QTest::newRow("no suffix, NO keeps the file") << "mine" << false;
    QTest::newRow("no suffix, YES replaces it") << "mine" << true;
    QTest::newRow(".xml, NO keeps the file") << "mine.xml" << false;
}

void TestKeyTabPages::saveAsksBeforeReplacing()
{
    // The second save of a name is asked about, also when the dialog
    // added the suffix to it, and NO keeps the first file byte for byte.
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    Window w(ModelType::Ardel80);
    const QString dir = fixtureDir() + "/replace";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    // Both "mine" and "mine.xml" end up as this file, so both must lead to the question when it
    // exists.
    const QString written = dir + "/mine.xml";

    const SaveDialogRun first = saveThroughDialog(w, dir + "/" + typed, QMessageBox::No);
    QVERIFY(first.typed);
    QCOMPARE(first.questions, QStringList());
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{ "mine.xml" });
    const QByteArray kept = fileBytes(written);
    // The option value of a fresh store. prepareStore() changes it to 4 below, which makes the two
    // saves easy to tell apart.
    QVERIFY(kept.contains("value=\"0\""));

    // Another layout in the store, saved under the same name.
    prepareStore();
    const SaveDialogRun second =
        saveThroughDialog(w, dir + "/" + typed, replace ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(second.questions.size(), 1);
    QVERIFY2(second.questions.first().contains("mine.xml"), qPrintable(second.questions.first()));
    // After No the file dialog comes back for another name and the helper leaves it with Escape.
    // After Yes it closes by itself.
    QCOMPARE(second.cancelled, !replace);
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{ "mine.xml" });
    if (replace) {
        QVERIFY(fileBytes(written) != kept);
        QVERIFY(fileBytes(written).contains("value=\"4\""));
    } else {
        QCOMPARE(fileBytes(written), kept);
    }
}

// ---------------------------------------------------------------------------
// Layout options

void TestKeyTabPages::layoutOptions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("iso");  // keys ISO Enter adds (the Ardel65 drops Cmd_R with it)
    QTest::newRow("Ardel65") << ModelType::Ardel65 << 67 << -1;
    QTest::newRow("Ardel75") << ModelType::Ardel75 << 83 << 0;
    QTest::newRow("Ardel80") << ModelType::Ardel80 << 87 << 0;
    QTest::newRow("Ardel100") << ModelType::Ardel100 << 99 << 0;
    QTest::newRow("Ardel75N") << ModelType::Ardel75N << 83 << 0;
    QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << 65 << 0;
}

void TestKeyTabPages::layoutOptions()
{
    QFETCH(int, model);
    QFETCH(int, keys);
    QFETCH(int, iso);
    Window w(model);
    ViewTabKey& v = w.view();
    w.page(1);
    QVERIFY(!v.isoEnterSwitch()->isHidden());
    QVERIFY(!v.splitBackspaceSwitch()->isHidden());
    QVERIFY(!v.splitLeftShiftSwitch()->isHidden());
    QVERIFY(v.splitRightShiftSwitch()->isHidden());
    QVERIFY(v.splitRightShiftLabel()->isHidden());
    QCOMPARE(v.keyboard()->keyCount(), keys);

    struct Step
    {
        SwitchButton* button;
        const char* stored;
        int keys;
        bool iso;
    };
    // Each step toggles one bit and the stored value is the running sum: 0, 2, 6, 14, then 14 - 2
    // = 12 and 12 - 4 = 8. On the Ardel65, with 67 keys and iso -1, the picture goes through 66,
    // 67, 68, 69 and 68 keys. Switching ISO Enter off in the middle shows that the other bits are
    // left alone.
    const Step steps[] = {
        { v.isoEnterSwitch(), "2", keys + iso, true },
        { v.splitBackspaceSwitch(), "6", keys + iso + 1, true },
        { v.splitLeftShiftSwitch(), "14", keys + iso + 2, true },
        { v.isoEnterSwitch(), "12", keys + 2, false },
        { v.splitBackspaceSwitch(), "8", keys + 1, false },
    };
    for (const Step& step : steps) {
        clickButton(step.button);
        QString stored;
        DeviceDB::getDBInst()->readConfigData(1, kLayoutKey, stored);
        QCOMPARE(stored, QString(step.stored));
        QCOMPARE(v.keyboard()->keyCount(), step.keys);
        QCOMPARE(v.keyboard()->isISOLayout(), step.iso);
        QCOMPARE(v.isoEnterSwitch()->m_checked, step.iso);
    }
    // The last step leaves 8, the split left Shift alone. Key 100 is on the picture, 137 is not,
    // and 49 is there because ISO Enter is off.
    QVERIFY(pictureKey(v.keyboard(), 100));
    QVERIFY(!pictureKey(v.keyboard(), 137));
    QVERIFY(pictureKey(v.keyboard(), 49));
    // The options change the store and the picture only; the keyboard is not told about them.
    QCOMPARE(w.spy->count(), 0);
    QVERIFY(w.settle());
    QCOMPARE(w.sends(), 0);
}

void TestKeyTabPages::missingOptionRowSnapsTheSwitchBack()
{
    Window w(ModelType::Ardel80);
    QSqlQuery q;
    // With the row gone there is nothing to update, so the click cannot be stored. Switch and
    // picture must both stay with what the store says.
    QVERIFY(q.exec("DELETE FROM t_configdata WHERE key = 'keyboard_layout'"));
    w.page(1);
    clickButton(w.view().isoEnterSwitch());
    QVERIFY(!w.view().isoEnterSwitch()->m_checked);
    QCOMPARE(w.view().keyboard()->keyCount(), 87);
    QVERIFY(!w.view().keyboard()->isISOLayout());
    // Bits no switch owns survive a click.
    QVERIFY(q.exec("INSERT INTO t_configdata (profile, key, value) VALUES (1, 'keyboard_layout', '1030')"));
    // 1030 is 1024 + 4 + 2, and 1024 belongs to none of the switches. The click adds 8 and gives
    // 1038. The row was written behind the view's back, so the new value has to be worked out from
    // the stored one and not from the state of the switches.
    clickButton(w.view().splitLeftShiftSwitch());
    QString stored;
    DeviceDB::getDBInst()->readConfigData(1, kLayoutKey, stored);
    QCOMPARE(stored, QString("1038"));
}

void TestKeyTabPages::aLayoutOptionTheStoreRefusesIsTold()
{
    // A switch the store refuses snaps back to what is stored, the picture
    // keeps its keys, and the user is told with the file.
    Window w(ModelType::Ardel80);
    w.page(1);
    QString before;
    DeviceDB::getDBInst()->readConfigData(1, kLayoutKey, before);
    ardel::test::MessageAnswerer answer;
    QSqlQuery q;
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN NEW.key = 'keyboard_layout' "
                   "BEGIN SELECT RAISE(ABORT, 'full'); END"));
    clickButton(w.view().isoEnterSwitch());
    QVERIFY(q.exec("DROP TRIGGER refuse"));
    QCOMPARE(answer.texts, QStringList{ storeRefusedMessage("ardel80") });
    QVERIFY(!w.view().isoEnterSwitch()->m_checked);
    QCOMPARE(w.view().keyboard()->keyCount(), 87);
    QVERIFY(!w.view().keyboard()->isISOLayout());
    QString after;
    DeviceDB::getDBInst()->readConfigData(1, kLayoutKey, after);
    QCOMPARE(after, before);
    QCOMPARE(w.spy->count(), 0);
}

void TestKeyTabPages::keyAnOptionHidesIsNoLongerSelected_data()
{
    // ISO Enter on the Ardel100 swaps key 49 for NUHS (50). A key the
    // switch leaves on the picture stays selected.
    QTest::addColumn<bool>("isoFirst");
    QTest::addColumn<int>("selected");  // 0: the picture's last key before the switch
    QTest::addColumn<bool>("hidden");
    // ISO Enter is switched on first, which brings key 50 onto the picture so that it can be
    // selected; the second click takes it away again.
    QTest::newRow("NUHS, ISO Enter switched off") << true << 50 << true;
    QTest::newRow("a key that stays, ISO Enter on") << false << 0 << false;
}

void TestKeyTabPages::keyAnOptionHidesIsNoLongerSelected()
{
    QFETCH(bool, isoFirst);
    QFETCH(int, selected);
    QFETCH(bool, hidden);
    Window w(ModelType::Ardel100);
    ViewTabKey& v = w.view();
    KeyboardCtrl* picture = v.keyboard();
    if (isoFirst) {
        w.page(1);
        clickButton(v.isoEnterSwitch());
        QVERIFY(v.isoEnterSwitch()->m_checked);
    }
    w.page(0);
    // The key is looked up on the picture instead of being named here, so the row needs no
    // knowledge of the model's key order.
    if (selected == 0)
        selected = picture->getKeyInfo(picture->keyCount() - 1)->key_value;
    // Key 49 would itself be taken away by ISO Enter, and the row is about a key that stays.
    QVERIFY(selected != 49);
    QVERIFY(pressKey(v, selected));
    QCOMPARE(picture->getKeyInfo(picture->selectedIndex())->key_value, selected);

    w.page(1);
    clickButton(v.isoEnterSwitch());
    // The switch is clicked once in this step, so it ends up opposite to how the key was selected.
    QCOMPARE(v.isoEnterSwitch()->m_checked, !isoFirst);
    QCOMPARE(pictureKey(picture, selected) == nullptr, hidden);
    // -1 stands for no selected key. Without this reset the next pick would assign a function to a
    // key the user can no longer see.
    QCOMPARE(v.currentKey(), hidden ? -1 : selected);

    QVERIFY(w.settle());
    // The spy needs no clearing, because option clicks queue no task.
    VirtualKeyboard::instance().clearLog();
    const QString before = storeSnapshot();
    w.page(0);
    QVERIFY(pickFromTab(v, 1, 0xB9));  // MEDIA -> Vol+
    if (hidden) {
        QCOMPARE(storeSnapshot(), before);
        QVERIFY(w.window->taskList().isEmpty());
        QCOMPARE(w.spy->count(), 0);
        QVERIFY(w.settle());
        QCOMPARE(w.sends(), 0);
    } else {
        QCOMPARE(storedRow(selected, 0).macrovalue, 0xB9);
        // Assigning one key queues task 107, where loading a file queues 106.
        QCOMPARE(tasks(*w.spy), QList<int>{ 107 });
        QVERIFY(w.settle());
        QCOMPARE(w.firmware().layers[0].mid(0, 192), storedImage(0));
    }
}

// ---------------------------------------------------------------------------
// Lighting

void TestKeyTabPages::lighting_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVector<int>>("report");  // mode, R, G, B, colourful, brightness, speed
    // Stored as alpha, red, green, blue. The seed 0xFF is blue 255 with alpha 0, while a colour
    // the user picks is stored with alpha 255: 0, 137, 253 becomes 0xFF0089FD.
    QTest::addColumn<uint>("color");           // stored color_value
    // The number after "effect" is the position in the combo, not the mode. Position 2 is mode 3,
    // position 3 is mode 4 and position 5 is mode 0.
    QTest::newRow("effect Cycle") << "effect 2" << QVector<int>{ 3, 0, 0, 255, 1, 5, 3 } << 0xFFu;
    QTest::newRow("effect Off (report id 0)") << "effect 5" << QVector<int>{ 0, 0, 0, 255, 1, 5, 3 } << 0xFFu;
    // 120 is one notch of the wheel and moves the slider by one: brightness 5 becomes 4, and in
    // the next row speed 3 becomes 4.
    QTest::newRow("brightness down") << "brightness -120" << QVector<int>{ 1, 0, 0, 255, 1, 4, 3 } << 0xFFu;
    QTest::newRow("speed up") << "speed 120" << QVector<int>{ 1, 0, 0, 255, 1, 5, 4 } << 0xFFu;
    QTest::newRow("Random Color off") << "colorful" << QVector<int>{ 1, 0, 0, 255, 0, 5, 3 } << 0xFFu;
    QTest::newRow("swatch 5") << "swatch 5" << QVector<int>{ 1, 0, 137, 253, 0, 5, 3 } << 0xFF0089FDu;
    QTest::newRow("swatch 7") << "swatch 7" << QVector<int>{ 1, 51, 153, 51, 0, 5, 3 } << 0xFF339933u;
    // Only green is typed. Red 0 and blue 255 come from the stored colour, which gives 0x00C8FF,
    // as 200 is 0xC8.
    QTest::newRow("typed green 200") << "green 200" << QVector<int>{ 1, 0, 200, 255, 0, 5, 3 } << 0xFF00C8FFu;
    // Another mode opens the palette on its own stored colour.
    QTest::newRow("effect Bright, its colour") << "bright" << QVector<int>{ 4, 0x12, 0x34, 0x56, 0, 5, 3 }
                                              << 0xFF123456u;
}

void TestKeyTabPages::lighting()
{
    QFETCH(QString, action);
    QFETCH(QVector<int>, report);
    QFETCH(uint, color);
    Window w(ModelType::Ardel80);
    ViewTabKey& v = w.view();
    w.page(4);
    QCOMPARE(v.lightEffectCombo()->count(), 6);
    QCOMPARE(v.lightEffectCombo()->currentText(), QString("Wave"));
    // Dropped after the page was opened, so the command check at the end sees only what the action
    // sent.
    VirtualKeyboard::instance().clearLog();

    const QStringList a = action.split(QLatin1Char(' '));
    // Number of 109 tasks the action queues. Swatches and typed colours need Random Color off
    // first, and that click already sends a report of its own, so they count two.
    int expected109 = 1;
    if (a[0] == "effect") {
        v.lightEffectCombo()->setCurrentIndex(a[1].toInt());
    } else if (a[0] == "brightness") {
        wheel(v.brightnessSlider(), a[1].toInt());
    } else if (a[0] == "speed") {
        wheel(v.speedSlider(), a[1].toInt());
    } else if (a[0] == "colorful") {
        clickButton(v.colorfulSwitch());
    } else if (a[0] == "swatch") {
        clickButton(v.colorfulSwitch());
        QVERIFY(!v.swatch(5)->isHidden());
        clickButton(v.swatch(a[1].toInt()));
        expected109 = 2;
        QCOMPARE(v.redEdit()->text(), QString::number(report[1]));
        QCOMPARE(v.greenEdit()->text(), QString::number(report[2]));
        QCOMPARE(v.blueEdit()->text(), QString::number(report[3]));
    } else if (a[0] == "bright") {
        LightInfo bright;
        // The row of mode 4 is changed directly in the store while mode 1 is still the current
        // one, so nothing is queued for it. Choosing position 3 afterwards is the only 109.
        QVERIFY(DeviceDB::getDBInst()->GetLightModeData(1, 4, bright));
        bright.colorful = 0;
        bright.color_value = 0xFF123456u;
        QVERIFY(DeviceDB::getDBInst()->ModifyLightModeData(1, 4, bright));
        v.lightEffectCombo()->setCurrentIndex(3);
    } else if (a[0] == "green") {
        clickButton(v.colorfulSwitch());
        v.greenEdit()->setFocus();
        v.greenEdit()->selectAll();
        QTest::keyClicks(v.greenEdit(), a[1]);
        QTest::keyClick(v.greenEdit(), Qt::Key_Return);
        expected109 = 2;
    }
    QCOMPARE(w.spy->count(), expected109);
    QVERIFY(w.settle());

    const int mode = report[0];
    LightInfo info;
    QVERIFY(DeviceDB::getDBInst()->GetLightModeData(1, mode, info));
    QCOMPARE(info.color_value, quint32(color));
    // The mode in the report must also be the one the store has selected, otherwise the next start
    // would show another effect.
    QCOMPARE(DeviceDB::getDBInst()->GetCurSelLightMode(1), mode);

    const ardel::test::VFirmware fw = w.firmware();
    // Mode 0 goes out with report id 0: the report's own first byte.
    QCOMPARE(fw.lighting.reportId, mode);
    QByteArray r = fw.lighting.bytes;
    if (fw.lighting.reportId == 0)
        r.prepend('\0');
    // Checked before the bytes below are read, the last of which is at index 15.
    QVERIFY(r.size() >= 16);
    QCOMPARE(int(quint8(r[0])), mode);
    QCOMPARE(int(quint8(r[1])), report[1]);
    QCOMPARE(int(quint8(r[2])), report[2]);
    QCOMPARE(int(quint8(r[3])), report[3]);
    QCOMPARE(int(quint8(r[8])), report[4]);
    QCOMPARE(int(quint8(r[9])), report[5]);
    QCOMPARE(int(quint8(r[10])), report[6]);
    QCOMPARE(int(quint8(r[14])), 0xAA);
    QCOMPARE(int(quint8(r[15])), 0x55);
    // The colour controls show the colour the keyboard holds: the edits,
    // the wheel's colour and its disc.
    if (!v.colourWheel()->isHidden()) {
        const QColor held { int(quint8(r[1])), int(quint8(r[2])), int(quint8(r[3])) };
        QCOMPARE(QColor(v.redEdit()->text().toInt(), v.greenEdit()->text().toInt(), v.blueEdit()->text().toInt()),
                 held);
        QCOMPARE(v.colourWheel()->GetSelectColor(), held);
        // The accessor and the painted disc are checked separately, since the wheel could hold the
        // right colour and still show an old one.
        QCOMPARE(pixel(v.colourWheel(), QPoint(95, 95)), held);
    }
    // Each 109 sends one lighting group: 0x18, 0x13, the report, 0x02.
    QVector<QPair<int, int>> expected;
    for (int i = 0; i < expected109; ++i)
        expected << qMakePair(0x18, 0) << qMakePair(0x13, 0) << qMakePair(0x02, 0);
    const QVector<QPair<int, int>> sent = ardel::test::sentCommands();
    QCOMPARE(sent.size(), expected.size());
    // Only the command byte is compared. The second number of each pair is a filler here.
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(sent[i].first, expected[i].first);
}

void TestKeyTabPages::lightingPanelControls()
{
    Window w(ModelType::Ardel100);
    ViewTabKey& v = w.view();
    for (QWidget* widget : v.lightWidgets())
        QVERIFY(widget->isHidden());
    // Pins the size of the list, because the loops over it would pass just as well if controls
    // were missing from it.
    QCOMPARE(v.lightWidgets().size(), 23);
    w.page(4);
    // Wave with Random Color on: the switch, not the colour controls.
    QVERIFY(!v.brightnessSlider()->isHidden());
    QVERIFY(!v.speedSlider()->isHidden());
    QVERIFY(!v.colorfulSwitch()->isHidden());
    QVERIFY(v.colorfulSwitch()->m_checked);
    QVERIFY(v.colourWheel()->isHidden());
    QVERIFY(v.swatch(1)->isHidden());
    // Cycle: brightness and speed only; Bright: brightness and the switch.
    v.lightEffectCombo()->setCurrentIndex(2);
    QVERIFY(!v.speedSlider()->isHidden());
    QVERIFY(v.colorfulSwitch()->isHidden());
    v.lightEffectCombo()->setCurrentIndex(3);
    QVERIFY(!v.brightnessSlider()->isHidden());
    QVERIFY(v.speedSlider()->isHidden());
    QVERIFY(!v.colorfulSwitch()->isHidden());
    // Position 5 is Off, mode 0. Only the combo and its label may stay, so that another effect can
    // still be chosen.
    v.lightEffectCombo()->setCurrentIndex(5);
    for (QWidget* widget : v.lightWidgets()) {
        if (widget != v.lightEffectCombo() && widget != v.lightEffectLabel())
            QVERIFY(widget->isHidden());
    }
    QCOMPARE(DeviceDB::getDBInst()->GetCurSelLightMode(1), 0);

    // A language switch refills the combo with the stored mode current and
    // sends nothing.
    w.spy->clear();
    // Windows language ids: 2052 is Simplified Chinese and 1033 is US English. Setting the id
    // alone does not touch the view; task 110 makes it take its texts again.
    GData::GDataInst().SetLanguageLCID(2052);
    v.execute_task(110);
    QCOMPARE(v.lightEffectCombo()->currentText(), GData::GDataInst().GetLan(987));
    QCOMPARE(v.keyTypeList()->itemAt(4)->text, GData::GDataInst().GetLan(980));
    QCOMPARE(v.saveLayoutButton()->toolTip(), QString("Save"));
    QCOMPARE(v.saveLayoutButton()->text(), GData::GDataInst().GetLan(932));
    GData::GDataInst().SetLanguageLCID(1033);
    v.execute_task(110);
    QCOMPARE(v.keyTypeList()->itemAt(4)->text, QString("Light"));
    QCOMPARE(w.spy->count(), 0);
    // Filling the combo twice must not have added or dropped a mode in the store.
    QCOMPARE(DeviceDB::getDBInst()->GetLightModeCount(1), 6);
}

// The R/G/B edits as typed into: each step clicks into an edit, selects its
// text, types (nothing: the edit is emptied) and leaves it with a click into
// the next edit. Only 0..255 can be typed, and a left edit shows the value
// the keyboard gets.
void TestKeyTabPages::typedColourValues_data()
{
    QTest::addColumn<QStringList>("steps");   // edit letter, then what is typed
    QTest::addColumn<QStringList>("shown");   // R, G, B afterwards
    QTest::addColumn<QVector<int>>("rgb");    // stored and sent
    // The edit refuses the digit that would take the value above 255. After "30" another 0 would
    // make 300, so 30 stays.
    QTest::newRow("B 300 stops at 30") << QStringList{ "B300" } << QStringList{ "0", "0", "30" }
                                       << QVector<int>{ 0, 0, 30 };
    QTest::newRow("G 256 stops at 25") << QStringList{ "G256" } << QStringList{ "0", "25", "255" }
                                       << QVector<int>{ 0, 25, 255 };
    QTest::newRow("R 255") << QStringList{ "R255" } << QStringList{ "255", "0", "255" } << QVector<int>{ 255, 0, 255 };
    QTest::newRow("letters are not typed") << QStringList{ "G1x2" } << QStringList{ "0", "12", "255" }
                                           << QVector<int>{ 0, 12, 255 };
    // The first step sends 200 and the second leaves the edit empty. An empty edit counts as 0 and
    // must show it once it is left.
    QTest::newRow("emptied G shows 0") << QStringList{ "G200", "G" } << QStringList{ "0", "0", "255" }
                                       << QVector<int>{ 0, 0, 255 };
    // The later steps must keep the parts entered before them, including the blue that was stopped
    // at 30.
    QTest::newRow("R and G after B 300") << QStringList{ "B300", "R50", "G255" } << QStringList{ "50", "255", "30" }
                                         << QVector<int>{ 50, 255, 30 };
}

void TestKeyTabPages::typedColourValues()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QVector<int>, rgb);
    Window w(ModelType::Ardel80);
    // The edits get the focus from a click only in an active window, and the value of an edit is
    // taken when it loses the focus.
    QVERIFY(w.showActive());
    ViewTabKey& v = w.view();
    showColourControls(w);
    MEdit* edits[] = { v.redEdit(), v.greenEdit(), v.blueEdit() };
    auto editOf = [&](QChar letter) { return edits[QStringLiteral("RGB").indexOf(letter)]; };
    for (const QString& step : steps) {
        MEdit* edit = editOf(step.at(0));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        // The old text is removed first. Digits appended to 255 would be refused by the edit and
        // the step would have no effect.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, step.mid(1));
    }
    // Leave the last edit for another one.
    QTest::mouseClick(editOf(steps.last().at(0)) == v.redEdit() ? v.greenEdit() : v.redEdit(), Qt::LeftButton);
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    QCOMPARE((QStringList{ v.redEdit()->text(), v.greenEdit()->text(), v.blueEdit()->text() }), shown);
    QVERIFY(w.settle());

    LightInfo info;
    QVERIFY(DeviceDB::getDBInst()->GetLightModeData(1, 1, info));
    // A colour the mode had already is not stored again (its alpha byte may
    // still be the seed's 0).
    QCOMPARE(QColor::fromRgb(QRgb(info.color_value)), QColor(rgb[0], rgb[1], rgb[2]));
    const QByteArray r = w.firmware().lighting.bytes;
    QVERIFY(r.size() >= 4);
    QCOMPARE((QVector<int>{ quint8(r[1]), quint8(r[2]), quint8(r[3]) }), rgb);
}

// A colour goes out once per change: an edit confirmed with Enter finishes
// again when it is left, and an edit left untouched changes nothing. Each
// step clicks into an edit (selecting its text), types, or presses Enter.
void TestKeyTabPages::colourSentOncePerChange_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("reports");        // lighting reports sent
    QTest::addColumn<QVector<int>>("rgb");   // shown, stored and held
    // Enter sends the colour, and the click into R finishes the same edit a second time. The
    // second finish finds no change and sends nothing.
    QTest::newRow("Enter, then left") << QStringList{ "G", "200", "Enter", "R" } << 1 << QVector<int>{ 0, 200, 255 };
    QTest::newRow("Enter twice") << QStringList{ "G", "200", "Enter", "Enter", "B" } << 1
                                 << QVector<int>{ 0, 200, 255 };
    QTest::newRow("left untouched") << QStringList{ "G", "R", "B", "G" } << 0 << QVector<int>{ 0, 0, 255 };
    // Leaving G sends the first report and Enter in R the second. The final click into B leaves R
    // without a change, so there is no third.
    QTest::newRow("two edits, each left") << QStringList{ "G", "200", "R", "7", "Enter", "B" } << 2
                                          << QVector<int>{ 7, 200, 255 };
}

void TestKeyTabPages::colourSentOncePerChange()
{
    QFETCH(QStringList, steps);
    QFETCH(int, reports);
    QFETCH(QVector<int>, rgb);
    Window w(ModelType::Ardel80);
    QVERIFY(w.showActive());
    ViewTabKey& v = w.view();
    showColourControls(w);
    // Switching Random Color off has sent a report already. It has to be through before the log is
    // cleared, or it would be counted below.
    QVERIFY(w.settle());
    VirtualKeyboard::instance().clearLog();
    MEdit* edits[] = { v.redEdit(), v.greenEdit(), v.blueEdit() };
    MEdit* current = nullptr;
    for (const QString& step : steps) {
        // A step is an edit only if it is one of the three letters. "7" is a single character too,
        // but is not found in "RGB" and so is typed.
        const int edit = QStringLiteral("RGB").indexOf(step);
        if (step.size() == 1 && edit >= 0) {
            current = edits[edit];
            QTest::mouseClick(current, Qt::LeftButton);
            QVERIFY(current->hasFocus());
            // Selects the text but does not delete it. Typing replaces it, while an edit that is
            // clicked and left keeps its value.
            QTest::keyClick(current, Qt::Key_A, Qt::ControlModifier);
        } else if (step == "Enter") {
            QTest::keyClick(current, Qt::Key_Return);
        } else {
            QTest::keyClicks(current, step);
        }
    }
    QVERIFY(w.settle());

    // Each lighting group carries one 0x13 command with the report, so counting those counts the
    // reports.
    int sent = 0;
    for (const auto& c : ardel::test::sentCommands())
        sent += c.first == 0x13 ? 1 : 0;
    QCOMPARE(sent, reports);
    QCOMPARE((QVector<int>{ v.redEdit()->text().toInt(), v.greenEdit()->text().toInt(), v.blueEdit()->text().toInt() }),
             rgb);
    const QColor colour(rgb[0], rgb[1], rgb[2]);
    QCOMPARE(v.colourWheel()->GetSelectColor(), colour);
    LightInfo info;
    QVERIFY(DeviceDB::getDBInst()->GetLightModeData(1, 1, info));
    QCOMPARE(QColor::fromRgb(QRgb(info.color_value)), colour);
    const QByteArray r = w.firmware().lighting.bytes;
    QVERIFY(r.size() >= 4);
    QCOMPARE((QVector<int>{ quint8(r[1]), quint8(r[2]), quint8(r[3]) }), rgb);
}

void TestKeyTabPages::refusedLightingWritesSendNothing()
{
    Window w(ModelType::Ardel80);
    ViewTabKey& v = w.view();
    showColourControls(w);
    QVERIFY(w.settle());
    VirtualKeyboard::instance().clearLog();
    w.spy->clear();
    // A store that refuses the write: no 109, the control shows the stored
    // value again, and each refused write is told once, with the file.
    const QString told = storeRefusedMessage("ardel80");
    ardel::test::MessageAnswerer answer;
    QSqlQuery q;
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_light_data BEGIN SELECT RAISE(ABORT, 'no'); END"));
    wheel(v.brightnessSlider(), -120);
    QCOMPARE(v.brightnessSlider()->getProcess(), 5);
    QCOMPARE(answer.texts, QStringList{ told });
    clickButton(v.colorfulSwitch());
    QVERIFY(!v.colorfulSwitch()->m_checked);
    QVERIFY(!v.colourWheel()->isHidden());
    clickButton(v.swatch(3));
    QCOMPARE(w.spy->count(), 0);
    QCOMPARE(answer.texts, QStringList({ told, told, told }));
    QVERIFY(q.exec("DROP TRIGGER refuse"));

    // The effect choice needs the store too. A store that clears the old
    // selection but refuses the new one keeps the old: the profile always
    // has its selected mode, and the combo stays on it.
    QVERIFY(q.exec("CREATE TRIGGER refuse_select BEFORE UPDATE OF status ON t_light_data WHEN NEW.status = 1 "
                   "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    v.lightEffectCombo()->setCurrentIndex(2);
    QCOMPARE(v.lightEffectCombo()->currentText(), QString("Wave"));
    QCOMPARE(DeviceDB::getDBInst()->GetCurSelLightMode(1), 1);
    QCOMPARE(w.spy->count(), 0);
    QCOMPARE(answer.texts.size(), 4);
    QVERIFY(q.exec("DROP TRIGGER refuse_select"));

    // A mode without a row stores nothing and sends nothing: nothing was
    // refused, so nothing is told.
    QVERIFY(q.exec("DELETE FROM t_light_data WHERE mode = 1"));
    wheel(v.speedSlider(), 120);
    QCOMPARE(w.spy->count(), 0);
    QCOMPARE(answer.texts.size(), 4);
    QVERIFY(w.settle());
    QCOMPARE(w.sends(), 0);
}

void TestKeyTabPages::lightingModesAreSeededAllOrNone()
{
    // A profile without lighting modes gets its six: a store that refuses
    // the fourth keeps none of them, and the user is told once.
    Window w(ModelType::Ardel80);
    ViewTabKey& v = w.view();
    QSqlQuery q;
    QVERIFY(q.exec("DELETE FROM t_light_data"));
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON t_light_data WHEN NEW.mode = 4 "
                   "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    {
        ardel::test::MessageAnswerer answer;
        v.LoadLightModeData();
        QCOMPARE(answer.texts, QStringList{ storeRefusedMessage("ardel80") });
    }
    QCOMPARE(DeviceDB::getDBInst()->GetLightModeCount(1), 0);
    QCOMPARE(v.lightEffectCombo()->count(), 0);
    QVERIFY(q.exec("DROP TRIGGER refuse"));

    // Taken the next time, all six, the first one selected.
    v.LoadLightModeData();
    QCOMPARE(DeviceDB::getDBInst()->GetLightModeCount(1), 6);
    QCOMPARE(DeviceDB::getDBInst()->GetCurSelLightMode(1), 1);
    QCOMPARE(v.lightEffectCombo()->count(), 6);
}

// ---------------------------------------------------------------------------
// Focus

void TestKeyTabPages::focusStaysWithTheTester()
{
    Window w(ModelType::Ardel80);
    QVERIFY(w.showActive());
    w.page(3);
    KeyboardTestCtrl* board = w.view().keyTest();
    QVERIFY(board->isVisible());
    // Opening the page has to give the focus to the Key tab itself; the key events below follow
    // the focus.
    QCOMPARE(QApplication::focusWidget(), &w.view());

    // Tab three times and Space would reach the close button if Tab moved
    // the focus.
    for (int i = 0; i < 3; ++i)
        systemTap(Qt::Key_Tab, 15 + 8);
    // The scan codes are Linux input codes plus 8, which is how X11 numbers them: 15 is Tab, 57
    // Space, 56 the left Alt and 30 the letter A. If Tab had moved the focus to a button, this
    // Space would press it.
    systemTap(Qt::Key_Space, 57 + 8, Qt::NoModifier, " ");
    QVERIFY(w.window->isVisible());
    QCOMPARE(QApplication::focusWidget(), &w.view());
    // Alt alone must not hand the focus to a menu bar.
    systemTap(Qt::Key_Alt, 56 + 8, Qt::AltModifier);
    // Sent after Alt to show that the next key still arrives at the tester and not at a menu.
    systemTap(Qt::Key_A, 30 + 8, Qt::NoModifier, "a");
    QVERIFY(w.window->isVisible());
    QCOMPARE(QApplication::focusWidget(), &w.view());
    // The tester's own codes for the four keys tapped above, in the same order: Tab, Space, Alt
    // and A. The focus alone would not prove that the keys were taken, so each must be marked as
    // tested.
    for (int code : { 43, 44, 162, 4 })
        QVERIFY2(board->itemByCode(code)->tested, qPrintable(QString::number(code)));
}

ARDEL_TEST_MAIN(TestKeyTabPages)
#include "tst_key_tab_pages.moc"
