// Device sequences cut short by an unplug: every sequence is cut after each
// of its transfers in turn, then its keyboard is plugged back in. Whatever
// the cut, nothing crashes, no message claims a success, a change that did
// not reach the keyboard is told, and once the keyboard is back, store and
// keyboard agree on everything the program keeps: the key map, the macro
// memory, the lighting of every mode, the settings and the clock format.

#include "AppTestUtil.h"

#include <QImage>
#include <QSqlQuery>

#include "GifWriter.h"
#include "app/Startup.h"
#include "app/ThreadTask.h"
#include "app/ViewTabConfig.h"
#include "views/key/ViewTabKey.h"
#include "views/lcd/ViewTabLCD.h"

using namespace apptest;

namespace {

// A one-frame animation of the Ardel100's screen size: an upload of a few
// pages.
QString smallAnimation()
{
    const QString path = ardel::test::appDataDir() + QStringLiteral("/one-frame.gif");
    QImage frame(135, 240, QImage::Format_ARGB32);
    frame.fill(QColor(200, 40, 90));
    ardel::gif::write(path, ardel::gif::framesWithDelay({frame}, 100));
    return path;
}

int transfers(int device)
{
    std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
    return VirtualKeyboard::instance().firmware(device)->transfers;
}

void vanishAfter(int device, int k)
{
    std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
    VirtualKeyboard::instance().firmware(device)->vanishAfter = k;
}

// One keyboard, its window (the test takes the dispatcher's steps), and an
// assignment of its own on layer 1 in store and keyboard.
struct CutFixture
{
    explicit CutFixture(int cutAfter = 0) : shell({ModelType::Ardel100}, false)
    {
        id = shell.ids.first();
        if (cutAfter > 0)
            vanishAfter(id, cutAfter);
        shell.createWindow();
        w = shell.window.get();
        w->ticker()->stopThread();
    }

    void ownAssignment(int value = 0x05)
    {
        ViewTabKey* key = w->viewKey();
        key->slot_keylayer_leftbuttondown(1);
        KeyboardKey k;
        k.macrotype = 2;
        k.macrovalue = value;
        key->slot_keyboard_mousePressKey(0x04);
        key->addKeyMacro(k);
        shell.drain();
        key->slot_keylayer_leftbuttondown(0);
    }

    ShellFixture shell;
    MainWindow* w = nullptr;
    int id = 0;
};

} // namespace

class TestAppInterrupted : public QObject
{
    Q_OBJECT

    // Makes the store differ from the keyboard where the sequence changes
    // it (by a value that differs from run to run), then runs the sequence
    // to its end.
    static void runSequence(const QString& sequence, CutFixture& f, int run)
    {
        const int value = 0x06 + run % 16;
        MainWindow& w = *f.w;
        ViewTabKey* key = w.viewKey();
        if (sequence == QLatin1String("layer write")) {
            key->slot_keylayer_leftbuttondown(2);
            KeyboardKey k;
            k.macrotype = 2;
            k.macrovalue = value;
            key->slot_keyboard_mousePressKey(0x05);
            key->addKeyMacro(k);
        } else if (sequence == QLatin1String("layout import")) {
            KeyboardKey k;
            k.profile = 1;
            k.keyvalue = 0x06;
            k.fnlayer = 3;
            k.macrotype = 2;
            k.macrovalue = value;
            QVERIFY(DeviceDB::getDBInst()->InsertKeyData(k) > 0);
            w.slot_keyview_task(106);
        } else if (sequence == QLatin1String("reset")) {
            w.viewConfig()->slot_click_resetkb();
        } else if (sequence == QLatin1String("restore")) {
            w.viewConfig()->slot_click_restore_factory();
        } else if (sequence == QLatin1String("macro write")) {
            // One more key press in the first macro.
            storeKeyPressInFirstMacro(value, 2 * run);
            w.slot_macroview_task(201);
        } else if (sequence == QLatin1String("lighting")) {
            // Another mode, and another colour, each time.
            DeviceDB* db = DeviceDB::getDBInst();
            const int mode = 1 + run % 4;
            LightInfo info;
            QVERIFY(db->GetLightModeData(1, mode, info));
            info.color_value = qRgb(value, 0x20, 0x40 + run);
            QVERIFY(db->ModifyLightModeData(1, mode, info));
            QVERIFY(db->SetCurSelLightMode(1, mode));
            w.slot_keyview_task(109);
        } else if (sequence == QLatin1String("settings")) {
            DeviceDB* db = DeviceDB::getDBInst();
            QVERIFY(db->storeConfigData(1, QStringLiteral("sleep_time"), QString::number(run % 5)));
            QVERIFY(db->storeConfigData(1, QStringLiteral("key_respondtime"), QString::number(1 + run % 3)));
            w.slot_configview_task(504);
        } else if (sequence == QLatin1String("clock sync")) {
            DeviceDB* db = DeviceDB::getDBInst();
            QVERIFY(db->storeConfigData(1, QStringLiteral("time_mode"), QString::number(run % 2)));
            QVERIFY(db->storeConfigData(1, QStringLiteral("data_mode"), QString::number((run / 2) % 2)));
            w.slot_lcdview_task(602);
        } else if (sequence == QLatin1String("upload")) {
            w.viewLcd()->PlayGIF(smallAnimation());
            w.slot_lcdview_task(603);
            QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 20000);
        }
        f.shell.drain();
    }

private slots:
    // A write cut short, then the program closed and started again before
    // the keyboard is back: the new window sends from the store what did
    // not reach the keyboard (the macro memory, the lighting of its mode).
    // A store that refuses to note it tells so, with its file.
    void whatDidNotReachTheKeyboardSurvivesARestart_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<int>("resent");
        QTest::newRow("macro write") << "macro write" << false << 0x15;
        QTest::newRow("lighting") << "lighting" << false << 0x13;
        QTest::newRow("macro write, the note refused") << "macro write" << true << 0;
    }

    void whatDidNotReachTheKeyboardSurvivesARestart()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, storeRefuses);
        QFETCH(int, resent);
        CutFixture f;
        f.ownAssignment();
        ModalAnswerer answer({1});
        // Sent whole once, so that the keyboard holds an image of its own.
        runSequence(sequence, f, 0);
        QVERIFY(answer.seen.isEmpty());
        if (storeRefuses) {
            QSqlQuery q;
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t_unsent (unsent_id INTEGER PRIMARY KEY, parts INTEGER, "
                                          "light_modes INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse_unsent BEFORE INSERT ON t_unsent "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        vanishAfter(f.id, 2);
        runSequence(sequence, f, 1);
        QCOMPARE(answer.seen.size(), 1);
        QString path;
        DeviceDB::getDBInst()->fileProblem(&path);
        QCOMPARE(answer.seen[0].text, storeRefuses ? GData::GDataInst().GetLan(962).arg(ardel::shownPath(path))
                                                   : GData::GDataInst().GetLan(956));
        ardel::hotplug::pollNow();
        f.shell.drain();
        QVERIFY(!f.w->hasDevice());

        // Closed, the keyboard plugged back in, started again.
        f.shell.window.reset();
        VirtualKeyboard::instance().replug(f.id);
        ardel::hotplug::pollNow();
        VirtualKeyboard::instance().clearLog();
        f.shell.createWindow();
        f.w = f.shell.window.get();
        f.w->ticker()->stopThread();
        f.shell.drain();
        QVERIFY(f.w->hasDevice());
        QCOMPARE(answer.seen.size(), 1);
        QVector<int> commands;
        for (const auto& c : ardel::test::sentCommands(f.id))
            commands.append(c.first);
        if (storeRefuses) {
            // Not noted: only the read-back.
            QVERIFY(!commands.contains(0x15));
            return;
        }
        QVERIFY(commands.contains(resent));
        const QStringList differences = keyboardDifferences(f.id);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char(' '))));
        QCOMPARE(f.w->unsent().entry(ModelType::Ardel100), UnsentLedger::Entry());
    }

    void aCutSequenceLeavesStoreAndKeyboardAgreeing_data()
    {
        // tests/app/CMakeLists.txt runs these rows as three tests: a new row
        // goes there too.
        QTest::addColumn<QString>("sequence");
        for (const char* sequence : {"read-back", "layer write", "layout import", "reset", "restore", "macro write",
                                     "lighting", "settings", "clock sync", "upload"})
            QTest::newRow(sequence) << QString::fromLatin1(sequence);
    }

    void aCutSequenceLeavesStoreAndKeyboardAgreeing()
    {
        QFETCH(QString, sequence);
        const bool readBack = sequence == QLatin1String("read-back");
        const QStringList successes = {GData::GDataInst().GetLan(950), GData::GDataInst().GetLan(951)};

        // After a cut: its removal, then the same keyboard plugged back in.
        auto plugBackAndCheck = [&](CutFixture& f, const ModalAnswerer& answer, const QByteArray& where) {
            MainWindow& w = *f.w;
            QVERIFY2(!VirtualKeyboard::instance().isPlugged(f.id), where);
            ardel::hotplug::pollNow();
            f.shell.drain();
            QVERIFY2(!w.hasDevice(), where);
            VirtualKeyboard::instance().replug(f.id);
            ardel::hotplug::pollNow();
            f.shell.drain();
            QVERIFY2(w.hasDevice(), where);
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
            for (const SeenDialog& seen : answer.seen)
                QVERIFY2(!successes.contains(seen.text), where + ": " + seen.text.toUtf8());
            QCOMPARE(f.shell.readBackFailures, 0);
            const QStringList differences = keyboardDifferences(f.id);
            QVERIFY2(differences.isEmpty(), where + ": " + differences.join(QLatin1Char(' ')).toUtf8());
        };
        // A write cut short is told once; a reset or restore says it failed.
        const QString notSent = GData::GDataInst().GetLan(956);
        auto toldOnce = [&](const ModalAnswerer& answer, const QByteArray& where) {
            if (readBack || sequence == QLatin1String("upload") || sequence == QLatin1String("reset")
                || sequence == QLatin1String("restore"))
                return;
            int told = 0;
            for (const SeenDialog& seen : answer.seen)
                told += seen.text == notSent ? 1 : 0;
            QVERIFY2(told == 1, where + ": told " + QByteArray::number(told) + " times");
        };

        if (readBack) {
            // The read-back of a starting window: counted once, then cut.
            int count = 0;
            {
                CutFixture f;
                count = transfers(f.id);
                QVERIFY(keyMapDifferences(f.id).isEmpty());
            }
            QVERIFY2(count > 1, qPrintable(QString::number(count)));
            for (int k = 1; k < count; ++k) {
                CutFixture f(k);
                ModalAnswerer answer({1});
                plugBackAndCheck(f, answer, "read-back cut after transfer " + QByteArray::number(k));
                if (QTest::currentTestFailed())
                    return;
            }
            return;
        }

        // One window throughout: the sequence once whole, to count its
        // transfers, then cut after each of them in turn, the keyboard
        // plugged back in after every cut.
        CutFixture f;
        f.ownAssignment();
        ModalAnswerer answer({1});
        const int before = transfers(f.id);
        runSequence(sequence, f, 0);
        const int count = transfers(f.id) - before;
        if (sequence == QLatin1String("reset") || sequence == QLatin1String("restore")) {
            QCOMPARE(answer.seen.size(), 2);
            QVERIFY(successes.contains(answer.seen[1].text));
        }
        QVERIFY(answer.seen.size() <= 2);
        QVERIFY(!answer.seen.isEmpty() || !QStringList({"reset", "restore"}).contains(sequence));
        for (const SeenDialog& seen : answer.seen)
            QVERIFY2(seen.text != notSent, qPrintable(sequence));
        const QStringList whole = keyboardDifferences(f.id);
        QVERIFY2(whole.isEmpty(), qPrintable(whole.join(QLatin1Char(' '))));
        QVERIFY2(count > 1, qPrintable(QString::number(count)));

        for (int k = 1; k < count; ++k) {
            // A reset or restore writes over a keyboard that no longer holds
            // the defaults.
            if (sequence == QLatin1String("reset") || sequence == QLatin1String("restore"))
                f.ownAssignment(0x06 + k % 16);
            answer.seen.clear();
            vanishAfter(f.id, k);
            runSequence(sequence, f, k);
            const QByteArray where = sequence.toUtf8() + " cut after transfer " + QByteArray::number(k);
            toldOnce(answer, where);
            plugBackAndCheck(f, answer, where);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

ARDEL_TEST_MAIN(TestAppInterrupted)
#include "tst_app_interrupted.moc"
