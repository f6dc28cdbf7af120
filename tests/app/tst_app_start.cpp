// Start-up, language and the window frame.

#include "AppTestUtil.h"
#include "ServedPipe.h"
#include "store/DeviceDB.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFileInfo>

#include <QTimer>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>

#include "app/Startup.h"
#include "app/ViewConnect.h"
#include "app/ViewTabConfig.h"
#include "views/key/ViewTabKey.h"
#include "views/macro/ViewTabMacro.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/tabButton.h"

using namespace apptest;

namespace {

// Takes a text straight from the language resource, past GData, so that what a test expects does
// not depend on the code it checks. An id other than 2052 reads the English table, and a number
// the table lacks gives an empty string.
QString table(int lcid, int id)
{
    QSettings s(lcid == 2052 ? QStringLiteral(":/language/2052.ini") : QStringLiteral(":/language/1033.ini"),
                QSettings::IniFormat);
    // QSettings reads INI files as Latin-1 unless told otherwise, which would garble the Chinese
    // texts.
    s.setIniCodec("UTF-8");
    return s.value(QStringLiteral("LAN/%1").arg(id)).toString();
}

// Returns the id as text, so that a missing file or key (an empty string) can be told from a
// stored "0".
QString storedLcid()
{
    QSettings s(ardel::test::appDataDir() + QStringLiteral("/config.ini"), QSettings::IniFormat);
    return s.value(QStringLiteral("config/LCID")).toString();
}

// The value reaches the file when s is destroyed at the closing brace, so a chooseLanguage()
// called next finds it there.
void storeLcid(const QString& value)
{
    QDir().mkpath(ardel::test::appDataDir());
    QSettings s(ardel::test::appDataDir() + QStringLiteral("/config.ini"), QSettings::IniFormat);
    s.setValue(QStringLiteral("config/LCID"), value);
}

// Delivers the event to w synchronously and past the window system, so its effect can be checked
// on the next line. The global position is worked out from where w stands at that moment.
void pressAt(QWidget* w, QEvent::Type type, Qt::MouseButton button, const QPoint& local)
{
    // The last button argument is the set still held after the event: a press includes its own
    // button, a release no longer does.
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Checks start-up, the language choice and the window frame by running the real functions against
// a data folder of the test's own and a virtual keyboard. Each slot is a test, and a slot ending
// in _data supplies the rows that the slot of the same name fetches. GData, DeviceDB,
// VirtualKeyboard and XDG_DATA_HOME are shared by the whole process, so the tests that touch files
// begin with a ShellFixture or freshDataHome(). Those that need a file or language in place before
// start-up create the fixture without a window, then plant the file and call createWindow() or
// runProgram().
class TestAppStart : public QObject
{
    Q_OBJECT
private slots:
    void aSecondCopyOnTheSameDataDirectory()
    {
        // The first copy holds the data directory; a second one is told and
        // ends before it opens a settings file or a keyboard.
        ShellFixture f({1}, false);
        // Has to stay alive through the second start: destroying a QLockFile releases its lock.
        const std::unique_ptr<QLockFile> first = ardel::lockDataDirectory();
        QVERIFY(first && first->isLocked());
        // A null pointer is how a refused lock is reported. QLockFile refuses a second object
        // within one process too, so no second process is needed here.
        QVERIFY(!ardel::lockDataDirectory());

        // Must exist before runProgram() is called, since the message box it answers would
        // otherwise wait for a user.
        ModalAnswerer answer;
        VirtualKeyboard::instance().clearLog();
        QCOMPARE(ardel::runProgram(*qApp), 0);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].title, QStringLiteral("Ardel Keyboard"));
        QVERIFY(answer.seen[0].text.startsWith(QStringLiteral("Ardel Keyboard is already running")));
        QVERIFY(answer.seen[0].text.contains(ardel::shownPath(ardel::test::appDataDir())));
        QVERIFY(QDir(ardel::test::appDataDir()).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
        QVERIFY(VirtualKeyboard::instance().openedPaths().isEmpty());

        // Once the first copy has ended, the next one takes the lock.
        first->unlock();
        const std::unique_ptr<QLockFile> next = ardel::lockDataDirectory();
        QVERIFY(next && next->isLocked());
    }

    // A lock file that names no holder is what a crash, a full disk or a
    // power cut leaves: it is replaced, never taken as a running copy.
    void aLockThatNamesNoHolderIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("contents");   // "<dir>": a directory in its place; "<pipe>": a named pipe
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbled") << QByteArray("\x01\xfe garbage\n\n");
        // A QLockFile holds the process id, the program name and the host, one to a line. Here the
        // first line is empty, so there is a name and a host but no process to look for.
        QTest::newRow("no process id") << QByteArray("\nardel\nhost\n");
        // The number parses, but on POSIX kill(0, 0) addresses the caller's own process group and
        // succeeds, so a check by kill() alone would take this for a running process.
        QTest::newRow("process id 0") << QByteArray("0\nardel\n\n");
        QTest::newRow("directory") << QByteArray("<dir>");
        QTest::newRow("directory holding a file") << QByteArray("<dir>file");
        // Served a lock naming this very process, so that a start that
        // read the pipe, waiting in open(), takes it for a live copy's lock
        // instead of hanging the test.
        QTest::newRow("named pipe") << QByteArray("<pipe>");
    }

    void aLockThatNamesNoHolderIsReplaced()
    {
        QFETCH(QByteArray, contents);
        ardel::test::freshDataHome();
        QDir().mkpath(ardel::test::appDataDir());
        const QString path = ardel::dataLockPath();
        std::unique_ptr<ardel::test::ServedPipe> pipe;
        if (contents == "<pipe>") {
            // The three lines a running copy would have written, with this test's own process id,
            // so the process they name is alive.
            const QByteArray live = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
            pipe = std::make_unique<ardel::test::ServedPipe>(path, live);
            QVERIFY(pipe->made());
        } else if (contents.startsWith("<dir>")) {
            QVERIFY(QDir().mkpath(path));
            // An empty directory can simply be removed; one that holds a file cannot. That row
            // therefore expects the directory to be renamed, with the file still inside.
            if (contents.endsWith("file")) {
                QFile inside(path + QStringLiteral("/kept"));
                QVERIFY(inside.open(QIODevice::WriteOnly));
            }
        } else {
            // Goes out of scope at the end of this block, which writes its buffer to disk before
            // lockDataDirectory() looks at the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const std::unique_ptr<QLockFile> lock = ardel::lockDataDirectory();
        QVERIFY(lock && lock->isLocked());
        // Whatever stood at the path, a directory or a pipe included, a regular file must have
        // taken its place.
        QVERIFY(QFileInfo(path).isFile());
        if (contents == "<dir>file") {
            const QStringList aside = QDir(ardel::test::appDataDir())
                                          .entryList({QStringLiteral("ardel-keyboard.lock.stale-*")}, QDir::Dirs);
            QCOMPARE(aside.size(), 1);
            QVERIFY(QFileInfo::exists(ardel::test::appDataDir() + QLatin1Char('/') + aside[0] + QStringLiteral("/kept")));
        }
    }

    // A lock written on another host cannot be checked from here: the user
    // is told the host and the lock file, and may remove it.
    void aLockOfAnotherHost_data()
    {
        // The choice handed to ModalAnswerer: 0 keeps the lock and ends the start, 1 removes it
        // and lets the window open.
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << 0;
        QTest::newRow("removed") << 1;
    }

    void aLockOfAnotherHost()
    {
        QFETCH(int, answer);
        ShellFixture f({}, false);
        QDir().mkpath(ardel::test::appDataDir());
        const QString path = ardel::dataLockPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The third line names a host other than this one, so process id 4242 says nothing
            // here, whether or not a process of that number happens to run.
            file.write("4242\nardel-keyboard\nlab-machine-7\n");
        }
        QVERIFY(!ardel::lockDataDirectory());
        // Tells a lock held elsewhere from a copy running on this machine; lockDataDirectory()
        // returns null for both.
        QCOMPARE(ardel::dataLockHostElsewhere(), QStringLiteral("lab-machine-7"));

        ModalAnswerer answers({answer});
        bool opened = false;
        // The callback ends the program once the window is there. The zero timer puts quit()
        // inside the event loop, because a quit() made before the loop runs has no effect.
        QCOMPARE(ardel::runProgram(*qApp, [&opened](MainWindow&) {
                     opened = true;
                     QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                 }),
                 0);
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("lab-machine-7")));
        QVERIFY(answers.seen[0].text.contains(ardel::shownPath(path)));
        // runProgram() returns 0 for both answers, so only this flag shows whether the start went
        // on.
        QCOMPARE(opened, answer == 1);
        if (answer == 0) {
            QVERIFY(QFileInfo::exists(path));
            QVERIFY(QDir(ardel::test::appDataDir()).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
        }
    }

    // The data folder holds recorded keystrokes: made by the program, it is
    // its owner's alone; one that exists keeps its mode.
    void theDataFolderIsMadeForItsOwner_data()
    {
        QTest::addColumn<int>("maker");   // 0 settings file, 1 lock, 2 store, 3 existing folder
        QTest::addColumn<int>("mode");
        QTest::newRow("by the settings file") << 0 << 0700;
        QTest::newRow("by the lock") << 1 << 0700;
        QTest::newRow("by the store") << 2 << 0700;
        QTest::newRow("existing folder") << 3 << 0755;
    }

    void theDataFolderIsMadeForItsOwner()
    {
        QFETCH(int, maker);
        QFETCH(int, mode);
        ardel::test::freshDataHome();
        const QString dir = ardel::test::appDataDir();
        // The folder must be absent at first, or its mode would say nothing about the function
        // under test.
        QVERIFY(!QFileInfo::exists(dir));
        if (maker == 3) {
            QVERIFY(QDir().mkpath(dir));
            // mkpath() leaves the mode to the umask, for example 0750 under a umask of 027, so
            // chmod() is needed to get exactly 0755.
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        }
        // Called for its side effect of making the folder, so the path it returns is dropped. With
        // maker 3 the same call shows that it does not narrow a folder it finds.
        if (maker == 0 || maker == 3)
            ardel::configFilePath();
        // The returned lock is released at the end of the statement; what counts is the folder it
        // leaves behind.
        if (maker == 1)
            QVERIFY(ardel::lockDataDirectory());
        if (maker == 2)
            QVERIFY(DeviceDB::getDBInst()->initDB(QStringLiteral("ardel65")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        // The mask drops the file type and the sticky and set-id bits. A failure prints in
        // decimal: 0700 shows as 448 and 0755 as 493.
        QCOMPARE(int(st.st_mode & 0777), mode);
        // The store is a process-wide singleton, so a database left open here would still be open
        // in the next test.
        DeviceDB::getDBInst()->closeDB();
    }

    void startWithoutKeyboard()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        QCOMPARE(GData::GDataInst().m_device_type, 0);
        QVERIFY(!w.hasDevice());
        // isHidden() is used because the window is not shown yet: isVisible() would be false for
        // every child, while isHidden() is true only for those hidden themselves.
        QVERIFY(!w.viewConnect()->isHidden());
        QCOMPARE(w.viewConnect()->titleText(), QString::fromUtf8("No device found！"));
        QCOMPARE(w.viewConnect()->secondLineText(),
                 QStringLiteral("Your Ardel keyboard must be in wired mode to connect."));
        QCOMPARE(w.viewConnect()->thirdLineText(),
                 QStringLiteral("Please use Fn + Tab till ESC flashes to switch it to wired mode."));
        QVERIFY(w.keyTabButton()->isHidden());
        QVERIFY(w.configTabButton()->isHidden());
        QVERIFY(w.viewKey()->isHidden());
        // With no keyboard present, no 0x10 command may have been sent.
        QVERIFY(commandParams(0x10).isEmpty());
        // Start-up shows the window itself, once, after the device sequence.
        QVERIFY(!w.isVisible());
        QVERIFY(w.tickerRunning());
    }

    void frame()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Ardel Keyboard"));
        QCOMPARE(w.size(), QSize(1256, 720));
        // Minimum and maximum equal the size, which keeps the window from being resized.
        QCOMPARE(w.minimumSize(), QSize(1256, 720));
        QCOMPARE(w.maximumSize(), QSize(1256, 720));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.closeButton()->toolTip(), QStringLiteral("Close Window"));
        QCOMPARE(w.keyTabButton()->toolTip(), QStringLiteral("Configuration File"));
        QCOMPARE(w.lcdTabButton()->toolTip(), QStringLiteral("Picture playback mode"));
        QCOMPARE(w.configTabButton()->toolTip(), QStringLiteral("Import Lighting Mode"));
        // The page ends flush with the right edge (58 + 1198 = 1256) and one pixel above the
        // bottom (55 + 664 = 719 of 720).
        QCOMPARE(w.viewKey()->geometry(), QRect(58, 55, 1198, 664));
        QCOMPARE(w.viewConnect()->geometry(), QRect(0, 40, 1256, 680));
        w.show();
        // Checked after show(), to see that showing the window does not bring the button up with
        // it.
        QVERIFY(w.minimiseButton()->isHidden());
    }

    void firstStartChoosesByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("lcid");
        QTest::newRow("zh_CN") << "zh_CN" << 2052;
        QTest::newRow("zh_TW") << "zh_TW" << 1033;
        QTest::newRow("en_US") << "en_US" << 1033;
        QTest::newRow("zh_cn is not zh_CN") << "zh_cn" << 1033;
    }

    void firstStartChoosesByLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, lcid);
        ardel::test::freshDataHome();
        // Starts from the language that is not expected, so a chooseLanguage() that changed
        // nothing would fail. The zh_CN row, which expects 2052, starts from 1033.
        GData::GDataInst().SetLanguageLCID(lcid == 2052 ? 1033 : 2052);
        QCOMPARE(ardel::chooseLanguage(locale), lcid);
        QCOMPARE(GData::GDataInst().m_lcid, lcid);
        QCOMPARE(GData::GDataInst().GetLan(1201), table(lcid, 1201));
        // Two missing texts would compare equal in the line above; this rules that out.
        QVERIFY(!GData::GDataInst().GetLan(1201).isEmpty());
        QCOMPARE(storedLcid(), QString::number(lcid));
    }

    void storedIdWins_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("2052 on an English system") << "2052" << 2052 << "2052";
        // The unknown id is returned and stays in the file, although the texts shown are the
        // English ones. The two rows below it differ: there the id found from the locale replaces
        // the stored value.
        QTest::newRow("unknown 1031 shows English and stays") << "1031" << 1031 << "1031";
        QTest::newRow("0 asks the locale") << "0" << 1033 << "1033";
        QTest::newRow("not a number asks the locale") << "abc" << 1033 << "1033";
    }

    void storedIdWins()
    {
        QFETCH(QString, stored);
        QFETCH(int, lcid);
        QFETCH(QString, afterwards);
        ardel::test::freshDataHome();
        storeLcid(stored);
        // Begins in Chinese, so the rows that expect English texts see a real change.
        GData::GDataInst().SetLanguageLCID(2052);
        QCOMPARE(ardel::chooseLanguage(QStringLiteral("en_US")), lcid);
        // Only 2052 has a table besides English, so a returned 1031 is compared with the texts of
        // 1033.
        QCOMPARE(GData::GDataInst().GetLan(1201), table(lcid == 2052 ? 2052 : 1033, 1201));
        QCOMPARE(storedLcid(), afterwards);
    }

    void unknownIdShowsEnglishInTheComboBox()
    {
        ShellFixture f({}, false);
        // The id is stored and chosen before createWindow(), because the test is about what a
        // newly built combo box and connection page show for it.
        storeLcid(QStringLiteral("1031"));
        ardel::chooseLanguage(QStringLiteral("en_US"));
        f.createWindow();
        QCOMPARE(f.window->viewConfig()->languageBox()->currentText(), QStringLiteral("English"));
        QCOMPARE(f.window->viewConnect()->titleText(), QString::fromUtf8("No device found！"));
    }

    void missingDataDirectoryIsCreatedWithItsParents()
    {
        const QString home = ardel::test::freshDataHome() + QStringLiteral("/not/yet/there");
        // appDataDir() follows this variable, so chooseLanguage() and storedLcid() below both work
        // under the new home.
        qputenv("XDG_DATA_HOME", home.toUtf8());
        QVERIFY(!QDir(home).exists());
        ardel::chooseLanguage(QStringLiteral("en_US"));
        QVERIFY(QFile::exists(home + QStringLiteral("/ArdelKeyboard/config.ini")));
        QCOMPARE(storedLcid(), QStringLiteral("1033"));
    }

    void switchRewritesConfigAndEveryText()
    {
        ShellFixture f({8});
        MainWindow& w = *f.window;
        ViewTabConfig* config = w.viewConfig();
        QCOMPARE(config->languageBox()->currentIndex(), 1);

        // The index change signal is handled before this call returns, so the file and the texts
        // can be compared straight away.
        config->languageBox()->setCurrentIndex(0);  // "Chinese(简体中文)"

        QCOMPARE(GData::GDataInst().m_lcid, 2052);
        QCOMPARE(storedLcid(), QStringLiteral("2052"));
        QCOMPARE(w.closeButton()->toolTip(), table(2052, 2));
        QCOMPARE(w.minimiseButton()->toolTip(), table(2052, 3));
        QCOMPARE(w.keyTabButton()->toolTip(), table(2052, 20));
        QCOMPARE(w.macroTabButton()->toolTip(), table(2052, 21));
        QCOMPARE(w.lcdTabButton()->toolTip(), table(2052, 905));
        QCOMPARE(w.configTabButton()->toolTip(), table(2052, 23));
        QCOMPARE(w.viewConnect()->titleText(), table(2052, 1201));
        QCOMPARE(w.viewConnect()->thirdLineText(), table(2052, 1203));
        QCOMPARE(config->resetButton()->text(), table(2052, 410));
        QCOMPARE(config->restoreButton()->toolTip(), table(2052, 411));
        QCOMPARE(config->sleepTimeLabel()->text(), table(2052, 741));
        QCOMPARE(config->keyDelayLabel()->text(), table(2052, 740));
        QCOMPARE(config->sleepTimeBox()->itemText(3), table(2052, 746));
        // Each entry shows its number and a unit and carries the same number as data: index 0 has
        // "1" plus text 749, and data 1.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(config->keyDelayBox()->itemText(i), QString::number(i + 1) + table(2052, 749));
            QCOMPARE(config->keyDelayBox()->itemData(i).toInt(), i + 1);
        }
        // The language names are literals.
        QCOMPARE(config->languageBox()->itemText(0), QString::fromUtf8("Chinese(简体中文)"));
        QCOMPARE(config->languageBox()->itemText(1), QStringLiteral("English"));
        // If both tables held the same text, the comparison of the close button's tool tip above
        // would prove nothing.
        QVERIFY(table(2052, 2) != table(1033, 2));

        // Back to English, and the next start opens in English.
        config->languageBox()->setCurrentIndex(1);
        QCOMPARE(storedLcid(), QStringLiteral("1033"));
        QCOMPARE(w.keyTabButton()->toolTip(), QStringLiteral("Configuration File"));
        // The stored 1033 wins over a Chinese locale.
        QCOMPARE(ardel::chooseLanguage(QStringLiteral("zh_CN")), 1033);
    }

    // What stands at the settings file's path is looked at before anything
    // opens it. A regular file, also behind a link, is read and written (the
    // link stays). Anything else is never opened nor written through: it is
    // renamed aside and a fresh file takes its place, or, where no name is
    // free for it, the file is not used at all; the user is told either way.
    void aSettingsFileThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        // The non-zero values are also the numbers of the texts the user is shown, which the test
        // looks up with GetLan().
        QTest::addColumn<int>("told");   // 0 nothing, 1293 moved aside, 1294 left and not used
        QTest::newRow("link to a settings file") << "link-file" << 0;
        QTest::newRow("named pipe") << "pipe" << 1293;
        QTest::newRow("link to a named pipe") << "link-pipe" << 1293;
        QTest::newRow("link to a device node") << "link-device" << 1293;
        QTest::newRow("directory") << "dir" << 1293;
        QTest::newRow("dangling link") << "dangling" << 1293;
        QTest::newRow("named pipe, no name free beside it") << "pipe-crowded" << 1294;
    }

    void aSettingsFileThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, told);
        ardel::test::freshDataHome();
        const QString dir = ardel::test::appDataDir();
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/config.ini");
        // Settings naming Chinese: a start that read the pipe (waiting in
        // open() for it) would show Chinese.
        const QByteArray chinese("[config]\nLCID=2052\n");
        std::unique_ptr<ardel::test::ServedPipe> pipe;
        if (kind.contains(QLatin1String("pipe"))) {
            // In the link-pipe row the pipe stands beside the settings file and a link at path
            // leads to it; in the other pipe rows it stands at path itself.
            pipe = std::make_unique<ardel::test::ServedPipe>(kind == QLatin1String("link-pipe") ? dir + "/pipe" : path, chinese);
            QVERIFY(pipe->made());
        }
        if (kind == QLatin1String("link-pipe")) {
            QVERIFY(QFile::link(dir + "/pipe", path));
        } else if (kind == QLatin1String("link-device")) {
            // A node of the test's own where it may make one (as root): a
            // start that wrote through the link would replace that node,
            // never the system's /dev/null.
            QString node = QStringLiteral("/dev/null");
            // Device number 1, 3 is the null device on Linux. Without the right to make nodes the
            // call fails, and the link leads to /dev/null instead.
            if (::mknod(QFile::encodeName(dir + "/node").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                node = dir + QStringLiteral("/node");
            QVERIFY(QFile::link(node, path));
        } else if (kind == QLatin1String("dir")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(dir + "/gone.ini", path));
        } else if (kind == QLatin1String("link-file")) {
            QFile target(dir + "/mine.ini");
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write(chinese);
            target.close();
            QVERIFY(QFile::link(target.fileName(), path));
        } else if (kind == QLatin1String("pipe-crowded")) {
            // Takes nine names: n = 1 gives config.ini.old, and n = 2 to 9 give config.ini.old2 to
            // config.ini.old9. With all of them in use there is nowhere to move the pipe.
            for (int n = 1; n < 10; ++n) {
                QFile taken(path + QStringLiteral(".old") + (n > 1 ? QString::number(n) : QString()));
                QVERIFY(taken.open(QIODevice::WriteOnly));
            }
        }
        struct stat planted {};
        // lstat() describes a link itself rather than its target. The inode kept here later shows
        // whether the very same entry was renamed or left in place.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &planted), 0);

        QString message;
        GData& g = GData::GDataInst();
        // Only the link to a regular file is read, which gives its 2052. In the other rows the
        // locale decides, which gives 1033.
        QCOMPARE(ardel::chooseLanguage(QStringLiteral("en_US"), &message), told == 0 ? 2052 : 1033);
        const QString old = path + QStringLiteral(".old");
        struct stat now {};
        switch (told) {
        case 0:
            QCOMPARE(message, QString());
            // An empty result means the id was stored. The link must survive the write, and
            // storedLcid() then reads the new id through it.
            QCOMPARE(ardel::storeLanguage(1033), QString());
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(storedLcid(), QStringLiteral("1033"));
            break;
        case 1293:
            QCOMPARE(message, g.GetLan(1293).arg(ardel::shownPath(old)));
            // The entry itself went aside, as it was; a fresh file is there.
            QCOMPARE(::lstat(QFile::encodeName(old).constData(), &now), 0);
            // For the link rows the type is that of the link, so this also shows that the link was
            // moved and not what it leads to.
            QCOMPARE(now.st_mode & S_IFMT, planted.st_mode & S_IFMT);
            QCOMPARE(now.st_ino, planted.st_ino);
            // isFile() follows links, so a link to a regular file would pass without the second
            // condition.
            QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
            QCOMPARE(storedLcid(), QStringLiteral("1033"));
            // The fresh file is an ordinary one, so this store has nothing to report.
            QCOMPARE(ardel::storeLanguage(2052), QString());
            QCOMPARE(storedLcid(), QStringLiteral("2052"));
            break;
        default:
            QCOMPARE(message, g.GetLan(1294).arg(ardel::shownPath(path)));
            // Nothing was moved, so the obstacle is met again and the same message comes back. It
            // names path itself, as there is no new name to give.
            QCOMPARE(ardel::storeLanguage(2052), message);
            // Left where it is and never written.
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &now), 0);
            QVERIFY(S_ISFIFO(now.st_mode));
            QCOMPARE(now.st_ino, planted.st_ino);
            break;
        }
    }

    // The start tells of it before anything else, in the language chosen,
    // and goes on; so does a language switch once the window is there.
    void theUserIsToldOfASettingsFileMovedAside()
    {
        ShellFixture f({}, false);
        const QString path = ardel::test::appDataDir() + QStringLiteral("/config.ini");
        QVERIFY(QDir().mkpath(ardel::test::appDataDir()));
        auto pipe = std::make_unique<ardel::test::ServedPipe>(path, QByteArray("[config]\nLCID=2052\n"));
        QVERIFY(pipe->made());
        {
            // This answerer ends with its block, so the messages of the start and those of the
            // later switch are counted apart.
            ModalAnswerer answers;
            bool opened = false;
            QCOMPARE(ardel::runProgram(*qApp, [&opened](MainWindow&) {
                         opened = true;
                         QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                     }),
                     0);
            QVERIFY(opened);
            QCOMPARE(answers.seen.size(), 1);
            // The text is English although the pipe offers 2052, so the pipe's contents were not
            // used to choose the language.
            QCOMPARE(answers.seen[0].text, table(1033, 1293).arg(ardel::shownPath(path + QStringLiteral(".old"))));
        }
        QCOMPARE(storedLcid(), QStringLiteral("1033"));

        f.createWindow();
        // Sets the scene again for the switch: the old pipe is closed, and both the moved entry
        // and the fresh file are removed. That frees path for a new pipe and the .old name that
        // the second message is expected to give.
        pipe.reset();
        QVERIFY(QFile::remove(path + QStringLiteral(".old")));
        QVERIFY(QFile::remove(path));
        pipe = std::make_unique<ardel::test::ServedPipe>(path, QByteArray("[config]\nLCID=1033\n"));
        QVERIFY(pipe->made());
        ModalAnswerer answers;
        f.window->viewConfig()->languageBox()->setCurrentIndex(0);

        // The message may arrive only once the event loop runs, so this waits for it rather than
        // checking once.
        QTRY_COMPARE(answers.seen.size(), 1);
        // By the time the user is told, the new language is in force, so the text is the Chinese
        // one.
        QCOMPARE(answers.seen[0].text, table(2052, 1293).arg(ardel::shownPath(path + QStringLiteral(".old"))));
        QCOMPARE(answers.seen[0].title, table(2052, 1230));
        QCOMPARE(storedLcid(), QStringLiteral("2052"));
    }

    void shellTextsExistInBothTables()
    {
        // Every text number the shell, the Config tab, the connection page
        // and the progress dialog ask for.
        const int numbers[] = {2,   3,   20,  21,  23,  80,  81,  82,  83,  400, 410, 411, 740, 741,
                               743, 744, 745, 746, 749, 861, 905, 950, 951, 952, 953, 1201, 1202, 1203,
                               1208, 1209};
        // table() returns an empty string for an absent number, and QVERIFY2 prints the number
        // that failed.
        for (int n : numbers) {
            QVERIFY2(!table(1033, n).isEmpty(), qPrintable(QString::number(n)));
            QVERIFY2(!table(2052, n).isEmpty(), qPrintable(QString::number(n)));
        }
    }

    void windowIsCentredOnTheAvailableArea()
    {
        ShellFixture f;
        ardel::centreOnPrimaryScreen(*f.window);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Half the space left over goes before the window. An area of 1920 by 1040 at the origin
        // gives (1920 - 1256) / 2 = 332 and (1040 - 720) / 2 = 160. The area's own origin is added
        // because a panel at the left or top shifts it.
        QCOMPARE(f.window->pos(), QPoint(area.x() + (area.width() - 1256) / 2,
                                         area.y() + (area.height() - 720) / 2));
    }

    void tabSwitching()
    {
        ShellFixture f({8});
        MainWindow& w = *f.window;
        w.show();
        QApplication::setActiveWindow(&w);
        // Qt reports a focus widget only while one of its windows is active, and the last check of
        // this test relies on that.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The tabs are numbered 1 for Key, 2 for Macro, 4 for Config and 5 for LCD, as the checks
        // below show.
        QCOMPARE(w.currentTab(), 1);
        w.slot_click_tabbtn_key();  // the current tab: nothing changes
        QCOMPARE(w.currentTab(), 1);
        QVERIFY(w.viewKey()->isVisible());

        w.slot_click_tabbtn_config();
        QCOMPARE(w.currentTab(), 4);
        QVERIFY(w.viewConfig()->isVisible());
        QVERIFY(!w.viewKey()->isVisible());

        w.slot_click_tabbtn_lcd();
        QCOMPARE(w.currentTab(), 5);
        QVERIFY(w.viewLcd()->isVisible());
        QVERIFY(!w.viewConfig()->isVisible());

        w.slot_click_tabbtn_macro();
        QCOMPARE(w.currentTab(), 2);
        QVERIFY(w.viewMacro()->isVisible());
        QVERIFY(!w.viewLcd()->isVisible());

        w.slot_click_tabbtn_key();
        QCOMPARE(w.currentTab(), 1);
        QVERIFY(w.viewKey()->isVisible());
        QVERIFY(!w.viewMacro()->isVisible());
        // Focus can follow the tab change with a delay, so this check retries.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.viewKey()));
    }

    void dragging_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left at y 89") << 89 << int(Qt::LeftButton) << true;
        // Rows 89 and 90 fix the edge of the strip. Here the press lands at 90 and the move goes
        // to 85, inside the strip, and the window must still stay: the place of the press decides.
        QTest::newRow("left at y 90") << 90 << int(Qt::LeftButton) << false;
        QTest::newRow("right at y 10") << 10 << int(Qt::RightButton) << false;
    }

    void dragging()
    {
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(bool, moves);
        ShellFixture f;
        MainWindow& w = *f.window;
        w.move(100, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Read after the window is exposed, since a window manager may place it elsewhere than
        // asked.
        const QPoint before = w.pos();
        const auto b = static_cast<Qt::MouseButton>(button);
        pressAt(&w, QEvent::MouseButtonPress, b, QPoint(300, y));
        // The move point lies 40 pixels right and 5 up, still inside the strip.
        QMouseEvent move(QEvent::MouseMove, QPointF(340, y - 5), QPointF(w.mapToGlobal(QPoint(340, y - 5))),
                         Qt::NoButton, b, Qt::NoModifier);
        // A move event names no button as its cause; the held one is found in buttons(), which is
        // where the handler can see that the drag goes on.
        QApplication::sendEvent(&w, &move);
        pressAt(&w, QEvent::MouseButtonRelease, b, QPoint(340, y - 5));
        QCOMPARE(w.pos() != before, moves);
        // The pointer went from (300, y) to (340, y - 5), and the window must follow by exactly
        // that difference.
        if (moves)
            QCOMPARE(w.pos(), before + QPoint(40, -5));
    }

    void closingWaitsOnlyForTheTicker()
    {
        ShellFixture f;
        // The ticker has to be running here, or the close below would have nothing to wait for.
        QVERIFY(f.window->tickerRunning());
        // A resting ticker rests until woken: a close that did not wake it
        // would never end, and the test would hang here.
        f.window.reset();
        QVERIFY(!f.window);
        // The hot-plug callback went with the window: a later notice reaches
        // nothing (a dangling context would be caught by the sanitizer).
        f.plug(ModelType::Ardel100);
        // Polls at once, so that the notice of the new keyboard is handled while this test still
        // runs.
        ardel::hotplug::pollNow();
    }
};

ARDEL_TEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
