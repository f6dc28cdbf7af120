// The upload and the clock sync at the virtual keyboard: the command
// frames, the clock report, the page count, the progress values and the
// image reassembled from the pages; the frames actually rendered deciding
// the count; a failing page and an unplug during the upload; a close of the
// window during an upload; the list after a factory restore.

#include <QSignalSpy>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "../../app/AppTestUtil.h"
#include "../../device/ScreenTestUtil.h"
#include "ServedPipe.h"
#include "store/DeviceDB.h"
#include "views/lcd/DownLoadLoading.h"
#include "views/lcd/LedGifList.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/MButton.h"
#include "widgets/tabButton.h"

using namespace lcdtest;
using apptest::ShellFixture;
using ardel::lcd::ImageGeometry;
using ardel::test::VFault;
using ardel::test::VInterface;
using ardel::test::VirtualKeyboard;
using ardel::test::VLogEntry;
using ardel::test::VOp;
using ardel::test::VTransfer;

namespace {

// Monday, 10 March 2025, 14:05:09.
const QDateTime kMonday(QDate(2025, 3, 10), QTime(14, 5, 9));

// Each recorded emission holds the signal's argument list; its first argument is the percentage.
// Repeated values are kept, so the result can be compared with the exact sequence of emissions.
QVector<int> progressValues(const QSignalSpy& spy)
{
    QVector<int> out;
    for (const auto& args : spy)
        out.append(args.first().toInt());
    return out;
}

// The reports sent on the configuration interface as the keyboard saw
// them: command frames as "cmd:XX" (with byte 2 and bytes 8..9 for 0x72),
// data reports as "report:MM" with their first byte.
QStringList configTraffic(int device)
{
    // Reads whatever the log holds since the last clearLog(), so a test clears it right before the
    // action it wants to check. Reads of feature reports are left out, as are the screen interface
    // and other devices.
    QStringList out;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        if (e.device != device || e.iface != VInterface::Config || e.op != VOp::SendFeature)
            continue;
        const QByteArray b = e.bytes;
        // The page count is little-endian: 2026 is 0x07EA and arrives as EA in byte 8 and 07 in
        // byte 9. The casts to uint8_t are needed because a plain char may be signed, and EA would
        // then turn the whole number negative.
        if (e.command() == 0x72)
            out << QStringLiteral("cmd:72 slot %1 pages %2").arg(uint8_t(b[2])).arg(uint8_t(b[8]) | uint8_t(b[9]) << 8);
        else if (e.command() >= 0)
            out << QStringLiteral("cmd:%1").arg(e.command(), 2, 16, QLatin1Char('0'));
        else
            out << QStringLiteral("report:%1").arg(uint8_t(b[0]), 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Counts attempts, not successes: a write that the fault hook lets fail is in the log too, which
// is why the failing-page test expects 6 when the sixth one fails.
int screenWrites(int device)
{
    return ardel::test::logOf(VOp::Write, VInterface::Screen, device).size();
}

} // namespace

// Qt Test runs the private slots, and each test builds its own ShellFixture. What outlives a test
// is the temporary directory, the static hooks of MainWindow and ViewTabLCD, and the
// VirtualKeyboard singleton with its log. New tests therefore need file names of their own in the
// directory and a clearLog() before the traffic they examine.
class TestLcdUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString dir() const { return m_dir.path(); }

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one.
    // The clock and the file chooser are static, so without the reset a fixed date or a chosen
    // file would reach the next test.
    void cleanup()
    {
        MainWindow::setScreenClock({});
        ViewTabLCD::setFileChooser({});
    }

    // The page counts are written out, not computed with the code under test. For Ardel100 they
    // fit 135 x 240 pixels at two bytes each plus 256 bytes in front: one frame gives 65,056
    // bytes, which is 15.9 pages of 4096 and so 16; 56 frames give 3,629,056 bytes, which is
    // exactly 886 pages.
    void uploadSequence_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frames");   // 0: the built-in 0.gif
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("pages");
        QTest::newRow("Ardel100, 1 frame, slot 2") << ModelType::Ardel100 << 1 << 2 << 16;
        QTest::newRow("Ardel75N, 3 frames, slot 0") << ModelType::Ardel75N << 3 << 0 << 17;
        QTest::newRow("Ardel65V2, built-in, slot 1") << ModelType::Ardel65V2 << 0 << 1 << 271;
        QTest::newRow("Ardel100, 128 frames, slot 3") << ModelType::Ardel100 << 128 << 3 << 2026;
        // Images that end exactly on a page boundary: no page more.
        QTest::newRow("Ardel100, 56 frames end on a page") << ModelType::Ardel100 << 56 << 1 << 886;
        QTest::newRow("Ardel65V2, 120 frames end on a page") << ModelType::Ardel65V2 << 120 << 2 << 901;
    }

    // Runs a whole upload through the button and checks it from three sides: the state of the
    // window, the traffic on the configuration interface, and what the virtual firmware has stored
    // at the end.
    void uploadSequence()
    {
        QFETCH(int, type);
        QFETCH(int, frames);
        QFETCH(int, slot);
        QFETCH(int, pages);
        MainWindow::setScreenClock([] { return kMonday; });
        ShellFixture f({ type });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        ViewTabLCD* lcd = w.viewLcd();
        const ImageGeometry g = screenOf(type);
        // The path of the animation selected at the start; with 0 frames it stays and the built-in
        // file is uploaded.
        QString path = lcd->gifPath();
        if (frames > 0) {
            // Black first pixels: every page after the first starts with 0.
            QVector<QImage> images = solidFrames(frames, g.width, g.height);
            for (QImage& img : images)
                img.setPixelColor(0, 0, Qt::black);
            path = writeGif(dir(), QStringLiteral("up%1-%2.gif").arg(type).arg(frames), images, 80, true);
            lcd->PlayGIF(path);
        }
        // The built-in animation used by the 0 row has 36 frames; the 271 pages of that row depend
        // on this number.
        const int n = frames > 0 ? frames : 36;
        QCOMPARE(lcd->GetFrameSize(), n);
        VirtualKeyboard::instance().clearLog();

        // Connected before the click, so that the first value, 0, is not missed.
        QSignalSpy progress(&w, SIGNAL(signal_lcddata_task(int)));
        QTest::mouseClick(lcd->uploadButton(slot), Qt::LeftButton);
        // Checked with no event loop in between: the click itself must mark the upload as running
        // and open the dialog. The wait below relies on it, as it would otherwise be satisfied
        // before anything had started.
        QVERIFY(w.uploadInProgress());
        QVERIFY(w.loadingDialog());
        // The wait keeps the event loop running, which the progress and the end of the upload
        // need. The limit is long because the largest row sends 2026 pages.
        QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 20000);
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        QVERIFY(lcd->isEnabled());

        // The clock group with mode 0x5A and the slot, then the upload group.
        QCOMPARE(configTraffic(id), QStringList({ "cmd:18", "cmd:28", "report:5a", "cmd:02", "cmd:18",
                                                  QStringLiteral("cmd:72 slot %1 pages %2").arg(slot).arg(pages),
                                                  "cmd:02" }));
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        // The virtual firmware is also used from the upload's side, so its fields are read under
        // the keyboard's lock. The mutex is recursive, so calls on the keyboard that take it again
        // from this thread do not block.
        std::lock_guard<std::recursive_mutex> lock(vk.lock());
        const ardel::test::VFirmware* fw = vk.firmware(id);
        // For slot 2 this is 5a 02 5a 19 03 0a 0e 05 09 00 01: after mode, slot and a fixed 5a
        // come the year less 2000 (0x19 is 25), month 3, day 10, 14:05:09, a zero and the weekday,
        // with Monday as 1.
        QCOMPARE(fw->clock.bytes.left(11), QByteArray::fromHex("5a" + QByteArray::number(slot, 16).rightJustified(2, '0')
                                                              + "5a19030a0e05090001"));
        QCOMPARE(fw->screenSlot, slot);
        QCOMPARE(fw->screenPagesExpected, pages);
        QCOMPARE(fw->screenPages.size(), pages);

        // Progress before each page, then 100.
        QVector<int> expected;
        // Integer division rounds down: with 16 pages the values run 0, 6, 12, 18 up to 93. With
        // more than 100 pages the same value comes several times in a row, and each repetition is
        // expected as well.
        for (int i = 0; i < pages; ++i)
            expected.append(i * 100 / pages);
        expected.append(100);
        QCOMPARE(progressValues(progress), expected);

        // The pages make the image: count, delays, frames, 0xFF fill; a
        // page starting with 0 goes with 1 there.
        QByteArray want;
        // The expected image comes from rendering the same file again. Its first byte is then set
        // to the frame count, and the buffer is cut to whole pages so that it can be compared with
        // the joined pages, fill included.
        QCOMPARE(render(path, g, n, &want), n);
        want[0] = char(n);
        want = want.left(pages * 4096);
        QByteArray got;
        for (const QByteArray& page : fw->screenPages)
            got.append(page);
        int firstZero = 0;
        for (int i = 0; i < pages; ++i) {
            // Where the image has a 0 at the start of a page, the keyboard must have received a 1.
            // After that check the 0 is put back, so that one comparison of the whole image covers
            // all the other bytes. Page 0 is not affected, as it starts with the frame count.
            if (want.at(i * 4096) == 0) {
                QCOMPARE(uint8_t(got[i * 4096]), uint8_t(1));
                got[i * 4096] = 0;
                ++firstZero;
            }
        }
        QCOMPARE(got, want);
        // Makes sure the replaced byte really occurred in the generated images; otherwise the loop
        // above could pass without having checked anything. Nothing is demanded of the built-in
        // file here.
        if (frames > 0)
            QVERIFY(firstZero > 0);
        // Byte 1 is the first delay, sent as half the value given to writeGif(): 80 becomes 40.
        QCOMPARE(uint8_t(got[1]), uint8_t(frames > 0 ? 40 : 30));
    }

    void theCountFollowsTheFramesRendered()
    {
        // The file loses frames between the preview and the upload: the
        // image announces and sends what was rendered, no blank frames.
        ShellFixture f({ ModelType::Ardel75N });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        const QString path = writeGif(dir(), QStringLiteral("shrinks.gif"), solidFrames(10, 106, 106));
        w.viewLcd()->PlayGIF(path);
        QCOMPARE(w.viewLcd()->GetFrameSize(), 10);
        // Same name, fewer frames: the view still holds its preview of 10 frames while the file on
        // disk now has 4.
        writeGif(dir(), QStringLiteral("shrinks.gif"), solidFrames(4, 106, 106));
        VirtualKeyboard::instance().clearLog();
        w.slot_lcdview_task(603);
        QTRY_VERIFY(!w.uploadInProgress());
        const int pages = ardel::lcd::pageCount(screenOf(ModelType::Ardel75N), 4);
        // Four frames of 106 x 106 pixels at two bytes, plus 256 bytes, make 90,144 bytes, just
        // over 22 pages, hence 23. A count taken from the preview's ten frames would be 55.
        QCOMPARE(pages, 23);
        // Exactly one announcement: the count has to be right the first time, not corrected by a
        // second 0x72.
        QCOMPARE(ardel::test::sentCommands(id).count(qMakePair(0x72, 1)), 1);
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        const ardel::test::VFirmware* fw = VirtualKeyboard::instance().firmware(id);
        QCOMPARE(fw->screenPagesExpected, pages);
        QCOMPARE(fw->screenPages.size(), pages);
        QCOMPARE(uint8_t(fw->screenPages[0][0]), uint8_t(4));
    }

    void aFailingPageEndsTheUpload_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("page write fails") << "error";
        QTest::newRow("keyboard unplugged") << "unplug";
    }

    // Both rows strike at the sixth screen write, when five pages have gone through. One makes
    // that write return an error, the other makes the keyboard disappear. The user must see the
    // same message and get the same usable window back in both cases.
    void aFailingPageEndsTheUpload()
    {
        QFETCH(QString, fault);
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        {
            std::lock_guard<std::recursive_mutex> lock(vk.lock());
            auto* fw = vk.firmware(id);
            // The counter is shared because a std::function may be copied, and every copy has to
            // go on with the same count. It also lets the lambda count without being mutable.
            auto writes = std::make_shared<int>(0);
            if (fault == QLatin1String("error")) {
                fw->faultHook = [writes](const VTransfer& t) {
                    // The order of the conditions matters: the counter goes up only for writes to
                    // the screen interface, so the command frames sent before the pages do not
                    // shift the failing one.
                    if (t.iface == VInterface::Screen && t.op == VOp::Write && ++*writes == 6)
                        return VFault::error();
                    return VFault::none();
                };
            } else {
                fw->faultHook = [writes, fw](const VTransfer& t) {
                    if (t.iface == VInterface::Screen && t.op == VOp::Write && ++*writes == 6)
                        fw->vanishAfter = 1;
                    return VFault::none();
                };
            }
        }
        vk.clearLog();
        // Set up before the upload starts, so that it is ready to answer the message box and
        // record its text and title; an unanswered modal box would hold up the test.
        apptest::ModalAnswerer answer;
        QSignalSpy progress(&w, SIGNAL(signal_lcddata_task(int)));
        w.slot_lcdview_task(603);
        QTRY_VERIFY(!w.uploadInProgress());
        QTRY_COMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, QStringLiteral("The animation upload failed. Check the USB cable and try again."));
        QCOMPARE(answer.seen[0].title, QStringLiteral("Animation Upload"));
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        // 100 stands for a finished upload, so a failed one must close its dialog without ever
        // reporting it.
        QVERIFY(!progressValues(progress).contains(100));
        // No page after the failed one; the group is still closed.
        QCOMPARE(screenWrites(id), 6);
        if (fault == QLatin1String("error")) {
            // Byte 1 of a command frame is the command, and 0x02 ends a group. The unplugged row
            // is left out because its keyboard is no longer there to take the frame.
            const auto sends = ardel::test::logOf(VOp::SendFeature, VInterface::Config, id);
            QCOMPARE(uint8_t(sends.last().bytes[1]), uint8_t(0x02));
        }

        if (fault == QLatin1String("unplug")) {
            // The removal was waiting for the upload; now it runs.
            ardel::hotplug::pollNow();
            QTRY_VERIFY(!w.hasDevice());
        }
    }

    // A file that gives nothing to send: the clock group goes, no upload
    // group and no page, the progress closes and the user is told why.
    void aFileWithoutAnAnimationIsTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("gone since the preview") << "remove";
        QTest::newRow("a named pipe in its place") << "pipe";
        QTest::newRow("a directory in its place") << "dir";
        QTest::newRow("no picture in it by now") << "header";
        QTest::newRow("gone before the preview") << "unpreviewed";
        QTest::newRow("grown past the size limit") << "grown";
    }

    // Each row previews a good file of three frames, except the one that removes it first, and
    // then changes what lies at the path. The upload must notice this when it reads the file and
    // must not rely on the preview.
    void aFileWithoutAnAnimationIsTold()
    {
        QFETCH(QString, change);
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        const QString path = dir() + QStringLiteral("/goes-%1.gif").arg(change);
        const QByteArray gif = encodeGif(solidFrames(3, 40, 30));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif);
        file.close();
        if (change == QLatin1String("unpreviewed"))
            QVERIFY(QFile::remove(path));
        w.viewLcd()->PlayGIF(path);
        std::unique_ptr<ardel::test::ServedPipe> pipe;
        if (change != QLatin1String("unpreviewed")) {
            QCOMPARE(w.viewLcd()->GetFrameSize(), 3);
            if (change == QLatin1String("grown")) {
                // ReadWrite keeps the content, whereas WriteOnly would truncate the file. The GIF
                // at the front stays intact, so the size, one byte over the limit, is the only
                // reason to refuse it.
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.resize(ardel::lcd::kMaxGifBytes + 1));
                file.close();
            } else {
                // Clears the path for the pipe, the directory or the cut file; for the "remove"
                // row this is already the whole change.
                QVERIFY(QFile::remove(path));
            }
        }
        if (change == QLatin1String("pipe")) {
            // The pipe is given the complete GIF, so the content is no reason to refuse it; what
            // counts is that the path is no regular file. The pointer is declared outside the
            // branch to keep the pipe alive during the upload.
            pipe = std::make_unique<ardel::test::ServedPipe>(path, gif);
            QVERIFY(pipe->made());
        } else if (change == QLatin1String("dir")) {
            QVERIFY(QDir().mkpath(path));
        } else if (change == QLatin1String("header")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A GIF starts with a 6-byte signature and a 7-byte screen descriptor. Twelve bytes
            // keep the signature recognisable but end one byte before the descriptor does, so
            // there is no frame to read.
            file.write(gif.left(12));
            file.close();
        }
        VirtualKeyboard::instance().clearLog();

        apptest::ModalAnswerer answer;
        QSignalSpy progress(&w, SIGNAL(signal_lcddata_task(int)));
        QTest::mouseClick(w.viewLcd()->uploadButton(2), Qt::LeftButton);
        QTRY_VERIFY(!w.uploadInProgress());
        QTRY_COMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1292));
        QCOMPARE(answer.seen[0].title, GData::GDataInst().GetLan(861));
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        // A single 100 and no page values before it: here the value just closes the progress
        // dialog.
        QCOMPARE(progressValues(progress), QVector<int>{ 100 });
        QCOMPARE(configTraffic(id), QStringList({ "cmd:18", "cmd:28", "report:5a", "cmd:02" }));
        QCOMPARE(screenWrites(id), 0);
        if (change == QLatin1String("dir"))
            QDir(path).removeRecursively();
        else if (change == QLatin1String("grown"))
            QFile::remove(path);
    }

    // The expected head starts with mode 02, where an upload sends 5a, and slot 1, as no upload
    // came before. The second row covers the low ends: year 2000 is sent as 00, midnight as three
    // zeros, and Sunday as 7, not 0.
    void clockSyncWithFormats_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("dataMode");
        QTest::addColumn<QString>("timeMode");
        QTest::addColumn<QByteArray>("clockHead");
        QTest::newRow("Monday 2025, day/month") << kMonday << "1" << "0" << QByteArray("02015a19030a0e05090001");
        QTest::newRow("Sunday 2000, 12 hours") << QDateTime(QDate(2000, 1, 2), QTime(0, 0, 0)) << "0" << "1"
                                               << QByteArray("02015a00010200000000" "07");
    }

    void clockSyncWithFormats()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, dataMode);
        QFETCH(QString, timeMode);
        QFETCH(QByteArray, clockHead);
        MainWindow::setScreenClock([now] { return now; });
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        DeviceDB* db = DeviceDB::getDBInst();
        // The settings are changed after the window exists, so the values found in the report
        // below show that the task reads the store when it runs.
        db->updateConfigData(1, QStringLiteral("data_mode"), dataMode);
        db->updateConfigData(1, QStringLiteral("time_mode"), timeMode);
        db->updateConfigData(1, QStringLiteral("sleep_time"), QStringLiteral("3"));
        db->updateConfigData(1, QStringLiteral("key_respondtime"), QStringLiteral("4"));
        VirtualKeyboard::instance().clearLog();
        // Forgets the sleeps recorded while the fixture started, so that the pauses at the end
        // belong to this task alone.
        f.clock.reset();
        w.slot_lcdview_task(602);
        // The slot merely queues the task; nothing is sent until drain() runs it.
        QCOMPARE(w.taskList(), QList<int>({ 15 }));
        f.drain();

        QCOMPARE(configTraffic(id), QStringList({ "cmd:18", "cmd:28", "report:02", "cmd:02", "cmd:18", "cmd:17",
                                                  "report:01", "cmd:02" }));
        QCOMPARE(apptest::commandParams(0x17, id), QVector<int>({ 0 }));
        // sentFrames() holds the command frames without the data reports, so its indexes differ
        // from the list above: 0x17 is entry 5 there but entry 4 here.
        QCOMPARE(ardel::test::sentFrames(id)[1], ardel::test::commandFrame(0x28, 0, 1));
        QCOMPARE(ardel::test::sentFrames(id)[4], ardel::test::commandFrame(0x17, 0, 1));
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        const auto* fw = VirtualKeyboard::instance().firmware(id);
        const QByteArray clock = fw->clock.bytes;
        QCOMPARE(clock.size(), 64);
        QCOMPARE(clock.left(11).toHex(), clockHead);
        // The 11 bytes of the head, 51 zeros and the two closing bytes aa 55 add up to the 64
        // bytes of the report.
        QCOMPARE(clock.mid(11, 51), QByteArray(51, '\0'));
        QCOMPARE(clock.mid(62).toHex(), QByteArray("aa55"));
        const QByteArray settings = fw->settings.bytes;
        QCOMPARE(uint8_t(settings[0]), uint8_t(1));
        QCOMPARE(uint8_t(settings[6]), uint8_t(3));
        QCOMPARE(uint8_t(settings[8]), uint8_t(4));
        // Bytes 9 and 10 hold the time mode first and the date mode second. Each row gives the two
        // different values, so swapping them would be noticed.
        QCOMPARE(uint8_t(settings[9]), uint8_t(timeMode.toInt()));
        QCOMPARE(uint8_t(settings[10]), uint8_t(dataMode.toInt()));
        QCOMPARE(settings.mid(62).toHex(), QByteArray("aa55"));
        // The sequence's own pauses (the transfers add short ones of theirs).
        QVector<unsigned long> pauses;
        for (unsigned long ms : f.clock.sleeps()) {
            if (ms >= 30)
                pauses.append(ms);
        }
        QCOMPARE(pauses, QVector<unsigned long>({ 30, 30, 30, 30, 30 }));
    }

    // The slot is remembered even though this upload finds no file and sends no page. Slot 0 is
    // used because a sync without an earlier upload sends 1, so the 0 can only come from the
    // button.
    void theLastUploadsSlotGoesIntoTheClockSync()
    {
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        w.viewLcd()->PlayGIF(QStringLiteral("/missing.gif"));
        apptest::ModalAnswerer answer;
        QTest::mouseClick(w.viewLcd()->uploadButton(0), Qt::LeftButton);
        QTRY_VERIFY(!w.uploadInProgress());
        QTRY_COMPARE(answer.seen.size(), 1);
        w.slot_lcdview_task(602);
        f.drain();
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        QCOMPARE(uint8_t(VirtualKeyboard::instance().firmware(f.ids.first())->clock.bytes[1]), uint8_t(0));
    }

    // A close during an upload is refused at first and carried out later. The window has to be
    // really on screen, otherwise the check that it is still visible would say nothing.
    void aCloseWaitsForTheUpload()
    {
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        VirtualKeyboard::instance().clearLog();
        w.slot_lcdview_task(603);
        w.close();
        QVERIFY(w.isVisible());
        // The user is told why the window stays.
        QVERIFY(w.loadingDialog());
        QCOMPARE(w.loadingDialog()->noteText(), QStringLiteral("The program will close when the animation upload has finished."));
        QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 20000);
        QTRY_VERIFY(!w.isVisible());
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        const auto* fw = VirtualKeyboard::instance().firmware(id);
        // All announced pages have arrived, so the close was put off to the end of the upload and
        // did not cut it short.
        QCOMPARE(fw->screenPages.size(), fw->screenPagesExpected);
        QCOMPARE(ardel::test::sentCommands(id).last().first, 0x02);
    }

    void theProgressDialogStaysWhileTheUploadRuns_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("closed by the window system") << "close";
    }

    void theProgressDialogStaysWhileTheUploadRuns()
    {
        QFETCH(QString, how);
        ShellFixture f({ ModelType::Ardel75N });
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.viewLcd()->PlayGIF(writeGif(dir(), QStringLiteral("held.gif"), solidFrames(8, 106, 106), 100, true));
        // The fifth page waits until the dialog has been dismissed.
        std::atomic<bool> reached { false };
        // Atomic because the hook runs on the upload's thread while the test's thread waits for
        // one flag and sets the other.
        std::atomic<bool> release { false };
        {
            std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
            auto writes = std::make_shared<int>(0);
            VirtualKeyboard::instance().firmware(id)->faultHook = [&, writes](const VTransfer& t) {
                // Holding one page stops the upload at a known point, so the dialog can be
                // dismissed without racing against the end. The hook then returns no fault, and
                // the page goes through normally.
                if (t.iface == VInterface::Screen && t.op == VOp::Write && ++*writes == 5) {
                    reached = true;
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return VFault::none();
            };
        }
        // A failed check must not leave the upload held.
        const std::unique_ptr<void, std::function<void(void*)>> releaseAtEnd(&release, [&](void*) { release = true; });
        QTest::mouseClick(w.viewLcd()->uploadButton(1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 20000);
        DownLoadLoading* dialog = w.loadingDialog();
        QVERIFY(dialog && dialog->isVisible());
        if (how == QLatin1String("esc")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // As the window system's close (Alt+F4) arrives: at the
            // dialog's native window, which hands the widget a spontaneous
            // close.
            QVERIFY(dialog->windowHandle());
            QCloseEvent close;
            QApplication::sendEvent(dialog->windowHandle(), &close);
        }
        // Gives a hide or deletion that was merely queued the chance to happen before the dialog
        // is checked.
        QCoreApplication::processEvents();
        QVERIFY(dialog->isVisible());
        // It must still be the same dialog, not a new one opened in place of a dismissed one.
        QCOMPARE(w.loadingDialog(), dialog);
        // Read while the page is still held, so any later change of the text comes from pages sent
        // after the attempt to dismiss the dialog.
        const QString before = dialog->percentageText();
        release = true;
        // The progress goes on in the dialog until the end closes it.
        QTRY_VERIFY(!w.loadingDialog() || w.loadingDialog()->percentageText() != before);
        QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 20000);
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        QVERIFY(w.viewLcd()->isEnabled());
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        const auto* fw = VirtualKeyboard::instance().firmware(id);
        QCOMPARE(fw->screenPages.size(), fw->screenPagesExpected);
    }

    // Destroying the window must end the upload early but in order: the remaining pages are
    // dropped, while the closing 0x02 still goes out so that the group does not stay open on the
    // keyboard.
    void theWindowGoingStopsThePagesButClosesTheGroup()
    {
        ShellFixture f({ ModelType::Ardel100 });
        const int id = f.ids.first();
        // 128 frames make 2026 pages, so that at the tenth page nearly all the work is still ahead
        // and a stop can be told clearly from a completed upload.
        const QString path = writeGif(dir(), QStringLiteral("long.gif"), solidFrames(128, 135, 240), 100, true);
        f.window->viewLcd()->PlayGIF(path);
        // The tenth page waits until the window has begun to go.
        std::atomic<bool> reached { false };
        std::atomic<bool> release { false };
        {
            std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
            auto writes = std::make_shared<int>(0);
            VirtualKeyboard::instance().firmware(id)->faultHook = [&, writes](const VTransfer& t) {
                if (t.iface == VInterface::Screen && t.op == VOp::Write && ++*writes == 10) {
                    reached = true;
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return VFault::none();
            };
        }
        VirtualKeyboard::instance().clearLog();
        f.window->slot_lcdview_task(603);
        QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 20000);
        // A second thread has to release the page, because the test's own thread is inside the
        // window's destructor by then. The 200 ms let the destruction begin before the upload goes
        // on.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release = true;
        });
        f.window.reset();
        // Joined before anything is checked: a std::thread destroyed while still joinable ends the
        // program, and a failed check returns from the function at once.
        releaser.join();
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        const auto* fw = VirtualKeyboard::instance().firmware(id);
        QCOMPARE(fw->screenPagesExpected, 2026);
        // The firmware was told to expect 2026 pages but holds fewer, which shows that the upload
        // was cut off and not waited out.
        QVERIFY(fw->screenPages.size() < 2026);
        QCOMPARE(ardel::test::sentCommands(id).last().first, 0x02);
    }

    void aFactoryRestoreReloadsTheList()
    {
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        const QString source = writeGif(dir(), QStringLiteral("mine.gif"), solidFrames(2, 20, 20));
        // Takes the place of the file dialog, which would otherwise wait for a user. The path is
        // captured by value, and cleanup() removes the hook again.
        ViewTabLCD::setFileChooser([source](QWidget*) { return source; });
        w.viewLcd()->slot_click_import_gif();
        // Two built-in entries plus the imported one; after the restore the list must be back to
        // two.
        QCOMPARE(w.viewLcd()->gifList()->items.size(), 3);
        apptest::ModalAnswerer answer;
        w.slot_configview_task(502);
        // The store changes when the task runs.
        QCOMPARE(w.viewLcd()->gifList()->items.size(), 3);
        f.drain();
        QCOMPARE(w.viewLcd()->gifList()->items.size(), 2);
        // The selection also goes back to the first built-in animation, so the view is not left
        // pointing at the imported file.
        QCOMPARE(w.viewLcd()->gifPath(), QStringLiteral(":/theme/theme1/led/ardel100/0.gif"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here,
// after the full declaration.
ARDEL_TEST_MAIN(TestLcdUpload)
#include "tst_lcd_upload.moc"
