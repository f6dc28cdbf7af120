// The LCD tab view and its list: loading a screen model, import (copy,
// record, stale ids, refused and failed imports), delete (built-in rows,
// confinement to the model's folder), the language switch, the upload
// buttons and the time-sync dialog with the stored formats.

#include <QFileInfo>
#include <QMovie>
#include <QRadioButton>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../app/AppTestUtil.h"
#include "../../device/ScreenTestUtil.h"
#include "ServedPipe.h"
#include "TestMain.h"
#include "store/DataFolder.h"
#include "store/DeviceDB.h"
#include "views/lcd/LedGifList.h"
#include "views/lcd/ViewTabLCD.h"
#include "views/lcd/ViewTabLCDTimeSync.h"
#include "widgets/GIFPlayCtrl.h"
#include "widgets/VerticalScroll.h"

#include <QLabel>
#include "widgets/MButton.h"

using namespace lcdtest;

namespace {

// A fresh store of the model and the LCD tab loaded for it.
struct LcdView
{
    // Order matters: the store is opened and the model type and language are set in the shared
    // GData before the view exists, so that init_ui and the load that follows work on the chosen
    // model and not on what an earlier test left behind.
    explicit LcdView(int type, const QString& database)
    {
        // The tests count on an empty store: the first import gets id 1, so its copy is expected
        // as 1.gif and its row right after the two built-in ones.
        ardel::test::freshStore(database);
        GData& g = GData::GDataInst();
        g.m_device_type = type;
        // 1033 is the Windows locale id of US English. The tests compare messages and row names as
        // literal English text, and GData is shared by the whole process, so the language is set
        // again for each view.
        g.SetLanguageLCID(1033);
        view = std::make_unique<ViewTabLCD>();
        view->setGeometry(58, 55, 1198, 664);
        view->init_ui();
        // Task 600 loads the model and fills the list from the store. Tests that write rows
        // straight into the store run it again to make them appear.
        view->execute_task(600);
    }
    // The file chooser is a static of ViewTabLCD and outlives this view, so it is cleared here;
    // otherwise the next view's import would still return this test's path.
    ~LcdView() { ViewTabLCD::setFileChooser({}); }

    // Replaces the file dialog for the next imports. The path is captured by value, so a temporary
    // may be passed in, and an empty path stands for a cancelled dialog.
    void chooseOnImport(const QString& path)
    {
        ViewTabLCD::setFileChooser([path](QWidget*) { return path; });
    }

    // Counts the rows in the store itself, not in the list, so a test can tell the two apart. The
    // records arrive as raw pointers owned by the caller and are freed before the count is
    // returned.
    int storedImports()
    {
        QVector<LEDData*> records;
        const int n = DeviceDB::getDBInst()->GetALLLEDData(1, records);
        qDeleteAll(records);
        return n;
    }

    QString config(const char* key)
    {
        // Starts empty, so a key for which nothing is read compares as an empty string and not as
        // "0".
        QString v;
        DeviceDB::getDBInst()->readConfigData(1, QString::fromLatin1(key), v);
        return v;
    }

    std::unique_ptr<ViewTabLCD> view;
};

// Delivers a mouse move straight to the widget, in the widget's own coordinates. sendEvent returns
// after the handler has run, so the hover state can be checked on the next line without an event
// loop.
void moveTo(QWidget* w, const QPoint& p)
{
    QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Sends a press with no release, because the list acts on the press. The button is passed twice:
// as the one that changed and as the one now held down.
void press(QWidget* w, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, p, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// What a folder holds, hidden entries and special files too.
QStringList entries(const QString& folder)
{
    // Without QDir::System a named pipe or a dangling link would be left out, and without
    // QDir::Hidden a leftover whose name starts with a dot. Sorting by name lets two listings be
    // compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The file at `path` grown (or cut) to `size` bytes; what is added is a
// hole, so large sizes cost no disk. Returns the path.
QString grownTo(const QString& path, qint64 size)
{
    // ReadWrite does not truncate, so the bytes already in the file stay: a GIF that is grown
    // keeps its valid beginning and gets zeros after it.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.resize(size))
        qWarning("could not resize %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as an empty array, so a check against "keep me" fails when
// the file has gone.
QByteArray contents(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// GIFs without a picture: a 12-byte header only, a header followed by an
// image that does not decode, and a 0 x 0 logical screen.
QByteArray unusableGif(const QString& what)
{
    // Starts from a valid GIF of two 8 x 8 frames, so that each variant is spoilt in one respect
    // and is still recognised as a GIF by its first bytes.
    const QByteArray gif = encodeGif(solidFrames(2, 8, 8));
    // A GIF opens with a 6-byte signature and a 7-byte logical screen descriptor, 13 bytes in all;
    // 12 bytes stop one short of that.
    if (what == QLatin1String("header"))
        return gif.left(12);
    // Keeps the full 13 bytes and puts 64 bytes of 0x2C, the mark that opens an image in a GIF,
    // where the real data was. There is an image to look for but none that decodes.
    if (what == QLatin1String("broken"))
        return gif.left(13) + QByteArray(64, char(0x2C));
    // Taken for "empty" and for whatever other name is passed. The frames stay intact here; the
    // logical screen alone says that there is nothing to show.
    return withLogicalScreen(gif, 0, 0);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a partner named
// ..._data once for each row of that table. All tests share one temporary folder that lives as
// long as this object, so a file name used twice means the same file; tests that need files side
// by side give them different names.
class TestLcdView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString dir() const { return m_dir.path(); }

    // At 40 x 30 the picture fits the screen of every model tested here, the smallest being 106 x
    // 106. The frame count serves as a fingerprint: GetFrameSize then tells which file the view
    // has loaded.
    QString gif(const QString& name, int frames = 3)
    {
        return writeGif(dir(), name, solidFrames(frames, 40, 30));
    }

private slots:
    void listRows()
    {
        LedGifList list;
        list.hide();
        list.setGeometry(0, 0, 160, 500);
        // addItem returns the index of the new row. The third argument is the store id, and 0 is
        // what the built-in animations carry.
        QCOMPARE(list.addItem(QStringLiteral("a"), QStringLiteral("/a.gif"), 0), 0);
        QCOMPARE(list.addItem(QStringLiteral("b"), QStringLiteral("/b.gif"), 0), 1);
        QCOMPARE(list.addItem(QStringLiteral("c"), QStringLiteral("/c.gif"), 7), 2);
        QCOMPARE(list.GetItemGIFLedID(2), qint64(7));
        // An index outside the list is answered, not asserted: -1 for the id and an empty string
        // for the path. The -1 differs from the 0 of a built-in row.
        QCOMPARE(list.GetItemGIFLedID(5), qint64(-1));
        QCOMPARE(list.GetItemGIFFilePath(-1), QString());
        // A selection past the end is ignored; the list stays without a selection and does not
        // clamp to its last row.
        list.SetSelectItem(9);
        QCOMPARE(list.selectIndex, -1);

        QSignalSpy pressed(&list, SIGNAL(signal_ledgiflist_leftbuttondown(QString)));
        // Rows exist only where painted, and a press needs a hover first.
        moveTo(&list, QPoint(20, 75));
        QCOMPARE(list.hoverIndex, -1);
        // Painting is what gives the rows their rectangles, and grab() paints even a hidden
        // widget. Rows are 30 pixels high, so y = 75 lies in row 2, which covers 60 to 89. The
        // press that follows still does nothing, because the last move came before the rows
        // existed.
        list.grab();
        press(&list, QPoint(20, 75));
        QCOMPARE(pressed.count(), 0);
        moveTo(&list, QPoint(20, 75));
        QCOMPARE(list.hoverIndex, 2);
        press(&list, QPoint(20, 75));
        // Pressing the row that is already selected emits the signal again: it reports presses,
        // not changes of the selection.
        press(&list, QPoint(20, 75));
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(pressed.last().first().toString(), QStringLiteral("/c.gif"));
        QCOMPARE(list.selectIndex, 2);
        press(&list, QPoint(20, 75), Qt::RightButton);
        QCOMPARE(pressed.count(), 2);

        // Deleting the hovered last row: the selection stays the caller's,
        // the hover names no row any more, and a press does nothing.
        list.deleteItem(2);
        QCOMPARE(list.items.size(), 2);
        // The index now points one past the end of two rows. Whoever deletes a row has to choose
        // the next selection; the tab goes back to row 0, as deleteRemovesRecordAndCopy checks.
        QCOMPARE(list.selectIndex, 2);
        QCOMPARE(list.hoverIndex, -1);
        press(&list, QPoint(20, 75));
        QCOMPARE(pressed.count(), 2);
        list.clearList();
        QCOMPARE(list.selectIndex, -1);
        QVERIFY(list.items.isEmpty());
    }

    void controlCharactersShowAsSpaces_data()
    {
        // The first column is the name as it stands in the file system, the second the text its
        // row has to show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Cat.gif" << "Cat.gif";
        QTest::newRow("newline") << "two\nlines.gif" << "two lines.gif";
        // One space for each character, with no merging: six newlines give six spaces, and CR LF
        // in the next row gives two.
        QTest::newRow("many newlines") << "a\n\n\n\n\n\nb.gif" << "a      b.gif";
        QTest::newRow("CR LF") << "dos\r\nname.gif" << "dos  name.gif";
        QTest::newRow("tab and vertical tab") << "\ttab\v.gif" << " tab .gif";
        // Only the escape character itself is replaced. The "[31m" after it is ordinary text and
        // stays visible.
        QTest::newRow("escape sequence") << "\x1b[31mred.gif" << " [31mred.gif";
        QTest::newRow("DEL") << "del\x7f.gif" << "del .gif";
        QTest::newRow("C1 next line") << QString::fromUtf8("c1\u0085next.gif") << "c1 next.gif";
        // These two are separators and not control characters in Unicode, but they break a line
        // just as a newline does.
        QTest::newRow("line and paragraph separators")
            << QString::fromUtf8("ls\u2028ps\u2029.gif") << "ls ps .gif";
        // The emoji takes two UTF-16 units in a QString, so a filter that works unit by unit must
        // leave both halves alone.
        QTest::newRow("Chinese and an emoji stay")
            << QString::fromUtf8("动画\n\U0001F600.gif") << QString::fromUtf8("动画 \U0001F600.gif");
    }

    void controlCharactersShowAsSpaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The same name is checked three ways: the text function alone, then a real import, then
        // the painted row. The replacement is for display only; the store and the list item keep
        // the raw name.
        QCOMPARE(LedGifList::shownName(name), shown);

        // Imported through the tab: the store and the row keep the name.
        {
            // The block ends the view, and with it the file chooser, before the bare lists below
            // are painted.
            LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
            const QString source = gif(name);
            v.chooseOnImport(source);
            QTest::mouseClick(v.view->importButton(), Qt::LeftButton);
            QVector<LEDData*> records;
            QCOMPARE(DeviceDB::getDBInst()->GetALLLEDData(1, records), 1);
            QCOMPARE(records[0]->name, name);
            qDeleteAll(records);
            // Rows 0 and 1 are the built-in animations, so the first import is row 2. Many tests
            // here rely on that index.
            QCOMPARE(v.view->gifList()->items[2]->name, name);
            QFile::remove(source);
        }

        // Painted, the row looks as if it held the name with spaces: one
        // line inside the row (the painter cuts what leaves the row, so
        // the lines of a name would show as cut pieces of it).
        auto painted = [](const QString& text) {
            // A new list for each picture, so that two pictures can differ only through the name
            // in the middle row. The neighbours are there to show text that runs into them.
            LedGifList list;
            list.setGeometry(0, 0, 160, 90);
            list.addItem(QStringLiteral("above"), QStringLiteral("/above.gif"), 0);
            list.addItem(text, QStringLiteral("/named.gif"), 1);
            list.addItem(QStringLiteral("below"), QStringLiteral("/below.gif"), 2);
            list.show();
            return list.grab().toImage();
        };
        const QImage image = painted(name);
        QCOMPARE(image, painted(shown));
        // Guards the comparison above, which would also hold if no text were painted at all.
        QVERIFY(image != painted(QString()));
    }

    // However many marks a name stacks on its letters, its row's text is
    // drawn inside the row: the rows above and below look as they would
    // beside a row without a name.
    void aRowsTextStaysInsideItsRow_data()
    {
        QTest::addColumn<QString>("name");
        // U+0301 is an accent drawn above its letter and U+0316 one drawn below; 120 of them on
        // one letter reach far beyond a 30-pixel row unless the painting is clipped.
        QTest::newRow("marks above") << QStringLiteral("a") + QString(120, QChar(0x0301)) + QStringLiteral(".gif");
        QTest::newRow("marks below") << QStringLiteral("a") + QString(120, QChar(0x0316)) + QStringLiteral(".gif");
        QString both;
        // Eight letters with 40 marks above and 40 below each, 8 x 81 = 648 characters, so the
        // overflow goes both ways across the width of the row.
        for (int i = 0; i < 8; ++i)
            both += QLatin1Char('x') + QString(40, QChar(0x030D)) + QString(40, QChar(0x0329));
        QTest::newRow("marks above and below on every letter") << both;
    }

    void aRowsTextStaysInsideItsRow()
    {
        QFETCH(QString, name);
        auto painted = [](const QString& text, int selected) {
            LedGifList list;
            list.setGeometry(0, 0, 160, 150);
            // Five rows of 30 pixels fill the 150 exactly. Only row 2 gets a name, so a pixel that
            // differs in another row must come from that name.
            for (int i = 0; i < 5; ++i)
                list.addItem(i == 2 ? text : QString(), QStringLiteral("/%1.gif").arg(i), i);
            list.SetSelectItem(selected);
            list.show();
            return list.grab().toImage();
        };
        // No selection, the neighbour above selected, and the named row itself selected: a
        // selected row may be painted differently, and the text has to stay inside in each case.
        for (int selected : { -1, 1, 2 }) {
            const QImage image = painted(name, selected);
            const QImage empty = painted(QString(), selected);
            // Rows 0 and 1 above, 3 and 4 below the named row 2.
            QCOMPARE(image.copy(0, 0, 160, 60), empty.copy(0, 0, 160, 60));
            QCOMPARE(image.copy(0, 90, 160, 60), empty.copy(0, 90, 160, 60));
            // Makes sure that the name was drawn at all; clipping everything away would satisfy
            // the two checks above.
            QVERIFY(image.copy(0, 60, 160, 30) != empty.copy(0, 60, 160, 30));
        }
    }

    void everyStoredAnimationCanBeChosen_data()
    {
        // The list holds two more rows than imports: 14 give 16 rows, or 480 pixels, which still
        // fit, while 15 give 17 rows, or 510 pixels, and need the scroll bar.
        QTest::addColumn<int>("imports");
        QTest::addColumn<QString>("how");     // how the user reaches the last row
        QTest::newRow("16 rows fit, no bar") << 14 << "none";
        QTest::newRow("17 rows, wheel") << 15 << "wheel";
        QTest::newRow("29 rows, wheel") << 27 << "wheel";
        QTest::newRow("29 rows, drag the thumb") << 27 << "drag";
        QTest::newRow("29 rows, click below the thumb") << 27 << "page";
    }

    void everyStoredAnimationCanBeChosen()
    {
        QFETCH(int, imports);
        QFETCH(QString, how);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        QStringList files;
        // The rows go into the store directly, without the import. Frame counts run 1, 2, 3, 4 and
        // start over, so the last file can be told from its neighbour: with 27 imports the last
        // index is 26 and the count 1 + 26 % 4 = 3.
        for (int i = 0; i < imports; ++i) {
            files << gif(QStringLiteral("row%1.gif").arg(i), 1 + i % 4);
            const qint64 id = db->addLEDData(1, QStringLiteral("row%1.gif").arg(i));
            // A row is stored in two steps: addLEDData returns the new id, and the path is then
            // set under that id.
            db->modifyFirstFrameName(id, files.last());
        }
        v.view->execute_task(600);
        v.view->show();
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items.size(), imports + 2);
        VerticalScroll* bar = list->scroll();
        // isVisible is true only if the parents are visible too, which is why the view is shown
        // before this check.
        QCOMPARE(bar->isVisible(), how != QLatin1String("none"));
        list->grab();

        // Each event is one notch of 120 towards the user. A hundred are far more than 29 rows
        // need, so this also checks that turning on at the end does not run past it.
        for (int step = 0; step < 100 && how == QLatin1String("wheel"); ++step) {
            QWheelEvent wheel(QPointF(20, 480), list->mapToGlobal(QPoint(20, 480)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
        if (how == QLatin1String("drag")) {
            // At position 0 the thumb is at the top of the bar, so y = 20 takes hold of it. The
            // move to y = 1000 goes beyond the bar, and the position has to stop at its maximum.
            const QPoint thumb(4, 20);
            press(bar, thumb);
            // A move has no button of its own; the held button is given in the second argument.
            // Without it the bar would see plain hovering and no drag.
            QMouseEvent drag(QEvent::MouseMove, QPoint(4, 1000), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &drag);
            QMouseEvent up(QEvent::MouseButtonRelease, QPoint(4, 1000), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &up);
        }
        // Pressing the track below the thumb scrolls on by a page. Ten presses are more than the
        // longest list needs; once the thumb is at the bottom, further presses must not move it
        // away.
        for (int step = 0; step < 10 && how == QLatin1String("page"); ++step)
            press(bar, QPoint(4, bar->height() - 2));
        if (how != QLatin1String("none"))
            QCOMPARE(bar->m_pos, bar->m_range);
        // Paints again, so that the rectangles read below belong to the scrolled position and not
        // to the one before.
        list->grab();

        // The last row lies at the bottom of the list and takes a press.
        const int last = list->items.size() - 1;
        const QRect r = list->items[last]->rect;
        // Both edges are checked, so the last row must be wholly inside the list; a row showing
        // only its upper part would fail.
        QVERIFY2(r.bottom() <= list->height() - 1 && r.top() >= 0,
                 qPrintable(QStringLiteral("last row at %1..%2").arg(r.top()).arg(r.bottom())));
        moveTo(list, r.center());
        press(list, r.center());
        QCOMPARE(list->selectIndex, last);
        // The path and the frame count must both be those of the last file. An offset error of one
        // row while scrolled would bring up a neighbour with another count.
        QCOMPARE(v.view->gifPath(), files.last());
        QCOMPARE(v.view->GetFrameSize(), 1 + (imports - 1) % 4);

        // And Delete removes that one.
        QTest::mouseClick(v.view->deleteButton(), Qt::LeftButton);
        QCOMPARE(v.storedImports(), imports - 1);
        QCOMPARE(list->items.size(), imports + 1);
        // With 27 imports the deleted row is row26.gif, and row25.gif must now be the last one.
        QCOMPARE(list->items.last()->name, QStringLiteral("row%1.gif").arg(imports - 2));
    }

    void aWheelTurnPressesTheRowNowUnderTheMouse()
    {
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        for (int i = 0; i < 27; ++i)
            db->modifyFirstFrameName(db->addLEDData(1, QStringLiteral("row%1.gif").arg(i)),
                                     gif(QStringLiteral("w%1.gif").arg(i), 1));
        v.view->execute_task(600);
        v.view->show();
        LedGifList* list = v.view->gifList();
        list->grab();
        // y = 45 lies in row 1, which covers 30 to 59 while nothing is scrolled.
        moveTo(list, QPoint(20, 45));
        QCOMPARE(list->hoverIndex, 1);
        // Three steps of 10 pixels of thumb move the rows by more than one.
        for (int step = 0; step < 3; ++step) {
            // The wheel turns at the same point, and no mouse move is sent before the press. The
            // list has to work out for itself which row has come under the mouse; a remembered
            // hover would select row 1.
            QWheelEvent wheel(QPointF(20, 45), list->mapToGlobal(QPoint(20, 45)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
        QVERIFY(list->scroll()->m_pos > 0);
        press(list, QPoint(20, 45));
        QVERIFY(list->selectIndex > 1);
        // Also checks that the selected row is the one lying at that point after scrolling, not
        // merely some later row.
        QVERIFY(list->items[list->selectIndex]->rect.contains(20, 45));
    }

    void anImportScrollsToItsRow()
    {
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        // 20 stored rows and 2 built-in ones take the indexes 0 to 21, already more than fits, so
        // the new import becomes row 22 below the visible part.
        for (int i = 0; i < 20; ++i)
            db->modifyFirstFrameName(db->addLEDData(1, QStringLiteral("row%1.gif").arg(i)),
                                     gif(QStringLiteral("i%1.gif").arg(i), 1));
        v.view->execute_task(600);
        v.view->show();
        v.chooseOnImport(gif(QStringLiteral("new.gif")));
        QTest::mouseClick(v.view->importButton(), Qt::LeftButton);
        LedGifList* list = v.view->gifList();
        list->grab();
        QCOMPARE(list->selectIndex, 22);
        // The list scrolls just far enough: the new row's last pixel line is the last line of the
        // list.
        QCOMPARE(list->items[22]->rect.bottom(), list->height() - 1);
    }

    void loadsTheScreenModel_data()
    {
        // The key names the model's folder among the built-in animations, and the screen is the
        // size in pixels that GetLCDInfo must report.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("Ardel100") << ModelType::Ardel100 << "ardel100" << "ardel100" << QSize(135, 240);
        QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << "ardel65v2" << "ardel65v2" << QSize(124, 124);
        QTest::newRow("Ardel75N") << ModelType::Ardel75N << "ardel75n" << "ardel75n" << QSize(106, 106);
    }

    void loadsTheScreenModel()
    {
        QFETCH(int, type);
        QFETCH(QString, database);
        QFETCH(QString, key);
        QFETCH(QSize, screen);
        LcdView v(type, database);
        int frames = 0, header = 0, w = 0, h = 0;
        // All four values come back through references. The frame limit and the header size are
        // the same for the three models; the screen size differs.
        v.view->GetLCDInfo(frames, header, w, h);
        QCOMPARE(QSize(w, h), screen);
        QCOMPARE(frames, 128);
        QCOMPARE(header, 256);
        QCOMPARE(v.view->modelKey(), key);
        // The leading ":/" is Qt's resource system, so the built-in animations are part of the
        // program and are not files in the data folder.
        const QString builtIn = QStringLiteral(":/theme/theme1/led/%1/").arg(key);
        QCOMPARE(v.view->gifPath(), builtIn + QStringLiteral("0.gif"));
        QCOMPARE(v.view->GetFrameSize(), 36);
        // A running timer shows that the preview is playing right after the load, with no press
        // needed.
        QVERIFY(v.view->preview()->m_timer->isActive());
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items.size(), 2);
        QCOMPARE(list->items[0]->name, QStringLiteral("Default GIF1"));
        QCOMPARE(list->items[1]->name, QStringLiteral("Default GIF2"));
        QCOMPARE(list->GetItemGIFFilePath(1), builtIn + QStringLiteral("1.gif"));
        QCOMPARE(list->GetItemGIFLedID(0), qint64(0));
        // After the first load the built-in animation plays although no row is selected. A load
        // after an import selects row 0 instead, as importCopiesRecordsAndSelects shows.
        QCOMPARE(list->selectIndex, -1);
        QCOMPARE(v.view->uploadButton(0)->text(), QStringLiteral("Update to Paceburst"));
        QCOMPARE(v.view->uploadButton(0)->toolTip(),
                 QStringLiteral("only compatible with ardel100 v1.25/ardel75n v1.17/ardel65v2 v1.09\nplease only "
                                "proceed if you have manually updated the firmware to these versions above."));
    }

    void thePreviewShowsTheNewFileAtOnce()
    {
        // After a tick of the previous file, a new file that fits shows its
        // own first frame, not the old file's last one.
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        // Lets the built-in animation put a picture on the label first; otherwise a stale picture
        // could not show up in the checks below.
        v.view->preview()->nextFrame();
        const QString red = writeGif(dir(), QStringLiteral("red.gif"), solidFrames(2, 40, 30, [](int) { return QColor(255, 0, 0); }), 2000);
        v.view->PlayGIF(red);
        const QPixmap shown = v.view->preview()->m_label->pixmap(Qt::ReturnByValue);
        // The picture keeps its own 40 x 30 and is not stretched to the screen.
        QCOMPARE(shown.size(), QSize(40, 30));
        QCOMPARE(shown.toImage().pixelColor(5, 5), QColor(255, 0, 0));
    }

    void thePreviewShowsDisposedAreasBlack()
    {
        // An opaque first frame, then the left half disposed to the
        // background: the preview shows black there, as the screen does.
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        v.view->PlayGIF(QStringLiteral(LCD_ORACLE_DIR "/disposal/opaque-d2-106.gif"));
        GIFPlayCtrl* preview = v.view->preview();
        // Frames count from 0, so this stops at the third one. Should the file end or fail
        // earlier, the QVERIFY ends the test instead of looping for ever.
        while (preview->m_movie->currentFrameNumber() != 2)
            QVERIFY(preview->m_movie->jumpToNextFrame());
        preview->nextFrame();
        // The label's geometry is relative to the preview, so it is shifted by the preview's
        // position to fit the view that is grabbed below.
        const QRect label = preview->m_label->geometry().translated(preview->pos());
        QCOMPARE(label.size(), QSize(106, 106));
        // Grabs the view and not the label's pixmap: a disposed area could be transparent in the
        // pixmap, and only the composed picture shows what the user sees there.
        const QImage shown = v.view->grab(label).toImage();
        // x = 10 is in the disposed left half. x = 95 is in the right half, which must keep its
        // red at the top and its blue at the bottom.
        QCOMPARE(shown.pixelColor(10, 10), QColor(0, 0, 0));
        QCOMPARE(shown.pixelColor(95, 10), QColor(255, 0, 0));
        QCOMPARE(shown.pixelColor(95, 95), QColor(0, 0, 255));
    }

    void importCopiesRecordsAndSelects()
    {
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        // The upper-case suffix is deliberate: the copy is named after the row's id but keeps the
        // suffix as written, so this becomes 1.GIF. Five frames set it apart from the helper's
        // usual three.
        const QString source = gif(QStringLiteral("Cat.GIF"), 5);
        v.chooseOnImport(source);
        v.view->slot_click_import_gif();

        const QString copy = v.view->importFolder() + QStringLiteral("/1.GIF");
        QCOMPARE(contents(copy), contents(source));
        QVector<LEDData*> records;
        QCOMPARE(DeviceDB::getDBInst()->GetALLLEDData(1, records), 1);
        // The row keeps the name the user knows, while the path leads to the numbered copy.
        QCOMPARE(records[0]->name, QStringLiteral("Cat.GIF"));
        QCOMPARE(records[0]->first_file, copy);
        qDeleteAll(records);
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items.size(), 3);
        QCOMPARE(list->selectIndex, 2);
        QCOMPARE(list->GetItemGIFLedID(2), qint64(1));
        QCOMPARE(list->GetItemGIFFilePath(2), copy);
        // The source, not the copy, is what plays and uploads now.
        QCOMPARE(v.view->gifPath(), source);
        QCOMPARE(v.view->GetFrameSize(), 5);

        // Loaded again: three rows, the first selected.
        v.view->execute_task(600);
        QCOMPARE(list->items.size(), 3);
        QCOMPARE(list->items[2]->name, QStringLiteral("Cat.GIF"));
        QCOMPARE(list->selectIndex, 0);
    }

    void importReplacesAStaleCopy()
    {
        // After a factory restore the ids start again at 1 while the old
        // copies stay: the new import must not play the old file.
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        QDir().mkpath(v.view->importFolder());
        // Stands for a copy left from an earlier store. The new row gets id 1 and thus the same
        // path, so the import must overwrite it and not stop because a file exists.
        writeBytes(v.view->importFolder() + QStringLiteral("/1.gif"), QByteArray("stale"));
        const QString source = gif(QStringLiteral("new.gif"));
        v.chooseOnImport(source);
        v.view->slot_click_import_gif();
        QCOMPARE(contents(v.view->importFolder() + QStringLiteral("/1.gif")), contents(source));
        QCOMPARE(v.storedImports(), 1);
    }

    void importReplacesWhatLiesAtTheCopysPath_data()
    {
        // The copy's path is easy to guess: ids start at 1 again after a
        // factory restore.
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("imported");
        QTest::newRow("link to a file outside") << "link" << true;
        QTest::newRow("dangling link") << "dangling" << true;
        QTest::newRow("named pipe") << "fifo" << true;
        QTest::newRow("empty directory") << "emptydir" << true;
        // A directory with something in it is not cleared away for the import: the import fails
        // and the file inside survives.
        QTest::newRow("directory with a file") << "fulldir" << false;
    }

    void importReplacesWhatLiesAtTheCopysPath()
    {
        QFETCH(QString, planted);
        QFETCH(bool, imported);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        const QString folder = v.view->importFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/1.gif");
        // Lies outside the import folder. If the copy were written through the link, these bytes
        // would be replaced.
        const QString victim = writeBytes(dir() + QStringLiteral("/victim-%1").arg(planted), QByteArray("keep me"));
        // The target of the dangling link. Writing through that link would create this file, so
        // its absence is checked later.
        const QString nowhere = dir() + QStringLiteral("/created-%1").arg(planted);
        if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, copy));
        else if (planted == QLatin1String("dangling"))
            QVERIFY(QFile::link(nowhere, copy));
        // The pipe's read end is held open from here on: a write through the
        // pipe then shows as bytes in it instead of hanging the test.
        struct Reader
        {
            // -1 means that no pipe was opened. The destructor closes the pipe even when a failed
            // check leaves the test early.
            int fd = -1;
            ~Reader()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } reader;
        if (planted == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0);
            // With O_NONBLOCK the read end opens at once; without it the open would wait for a
            // writer that is not there.
            reader.fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader.fd >= 0);
        } else if (planted != QLatin1String("link") && planted != QLatin1String("dangling")) {
            // Used for both directory cases; the full one gets its file just below.
            QVERIFY(QDir().mkpath(copy));
        }
        if (planted == QLatin1String("fulldir"))
            writeBytes(copy + QStringLiteral("/inside"), QByteArray("keep me"));

        const QString source = gif(QStringLiteral("planted-%1.gif").arg(planted));
        v.chooseOnImport(source);
        // Has to exist before the click: a message box runs modally inside the click, and somebody
        // must answer it or the test would never get control back. What it answered is kept in
        // seen.
        apptest::ModalAnswerer answer;
        QTest::mouseClick(v.view->importButton(), Qt::LeftButton);

        if (reader.fd >= 0) {
            char buffer[4096];
            // Zero bytes means that the pipe is empty and has no writer. Bytes written into it
            // would give a positive count, and a writer still holding it open would give -1.
            QCOMPARE(::read(reader.fd, buffer, sizeof buffer), ssize_t(0));
        }
        QCOMPARE(contents(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists(nowhere));
        // The temporary files of an import start with a dot, hence QDir::Hidden. None may be left,
        // whether the import worked or not.
        QVERIFY(QDir(folder).entryList({ QStringLiteral(".import-*") }, QDir::Files | QDir::Hidden).isEmpty());
        if (!imported) {
            QCOMPARE(answer.seen.size(), 1);
            QCOMPARE(answer.seen[0].text, QStringLiteral("The GIF could not be copied into the program's data folder."));
            QCOMPARE(v.storedImports(), 0);
            QCOMPARE(contents(copy + QStringLiteral("/inside")), QByteArray("keep me"));
            return;
        }
        QCOMPARE(answer.seen.size(), 0);
        struct stat st;
        // lstat looks at the entry itself, whereas stat would follow a link and report its target
        // as a regular file. So this proves that the link, pipe or directory was replaced and not
        // written through.
        QCOMPARE(::lstat(QFile::encodeName(copy).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(contents(copy), contents(source));
        QCOMPARE(v.storedImports(), 1);
        QCOMPARE(v.view->gifList()->GetItemGIFFilePath(2), copy);
    }

    // The store refuses the new row, the path of its copy, or a delete (a
    // full disk): the user is told with the file, the store keeps no row
    // without its picture and the folder no copy without its row, and the
    // list shows what the store holds.
    void importsTheStoreRefuses_data()
    {
        QTest::addColumn<QString>("trigger");
        // Here the row cannot be created at all. In the next case the row is created and the copy
        // exists, and then storing the path fails, so both have to be taken back.
        QTest::newRow("the row") << "BEFORE INSERT";
        QTest::newRow("the path of its copy") << "BEFORE UPDATE";
    }

    void importsTheStoreRefuses()
    {
        QFETCH(QString, trigger);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        // A trigger that raises ABORT makes exactly one kind of statement fail, which imitates a
        // full disk without needing one. QSqlQuery without arguments uses the default database
        // connection.
        QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TRIGGER refuse %1 ON t_ledlayer_data "
                                                "BEGIN SELECT RAISE(ABORT, 'full'); END").arg(trigger)));
        const QString before = v.view->gifPath();
        v.chooseOnImport(gif(QStringLiteral("ok.gif")));
        apptest::ModalAnswerer answer;
        v.view->slot_click_import_gif();
        QCOMPARE(answer.seen.size(), 1);
        // Text 1300 takes the database's path. It goes through shownPath here as well, so that
        // both sides are formatted alike.
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1300).arg(ardel::shownPath(
                                          ardel::test::appDataDir() + QStringLiteral("/ardel100.db"))));
        QVERIFY(QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse")));
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(QDir(v.view->importFolder()).entryList(QDir::Files), QStringList());
        QCOMPARE(v.view->gifList()->items.size(), 2);
        // A failed import must not switch the preview either: the animation from before keeps
        // playing.
        QCOMPARE(v.view->gifPath(), before);
    }

    void aDeleteTheStoreRefusesKeepsTheAnimation()
    {
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        v.chooseOnImport(gif(QStringLiteral("ok.gif")));
        v.view->slot_click_import_gif();
        QCOMPARE(v.storedImports(), 1);
        const QString copy = v.view->gifList()->GetItemGIFFilePath(2);
        QCOMPARE(v.view->gifList()->selectIndex, 2);
        // Created after the import, so that a complete row with its copy exists before the store
        // begins to refuse.
        QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON t_ledlayer_data "
                                                "BEGIN SELECT RAISE(ABORT, 'full'); END")));
        apptest::ModalAnswerer answer;
        QTest::mouseClick(v.view->deleteButton(), Qt::LeftButton);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1300).arg(ardel::shownPath(
                                          ardel::test::appDataDir() + QStringLiteral("/ardel100.db"))));
        QCOMPARE(v.storedImports(), 1);
        QCOMPARE(v.view->gifList()->items.size(), 3);
        // The copy must survive a refused delete. That fixes the order: the file may go only once
        // the store has given up its row.
        QVERIFY(QFileInfo(copy).isFile());
    }

    void refusedAndFailedImports_data()
    {
        // The message is compared in full, since each kind of failure has its own text and a wrong
        // one would mislead the user.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("too large") << "large" << "This file cannot be imported: it is not a GIF, or it is larger than 4096 x 4096 pixels.";
        QTest::newRow("not a GIF") << "png" << "This file cannot be imported: it is not a GIF, or it is larger than 4096 x 4096 pixels.";
        QTest::newRow("copy fails") << "copy" << "The GIF could not be copied into the program's data folder.";
        const QString unusable = QStringLiteral("This file cannot be imported: it is not a usable GIF, no picture in it can be read.");
        QTest::newRow("a GIF header only") << "header" << unusable;
        QTest::newRow("a frame that does not decode") << "broken" << unusable;
        QTest::newRow("an empty logical screen") << "empty" << unusable;
        QTest::newRow("a file above the size limit")
            << "big" << QStringLiteral("This file cannot be imported: it is larger than %1\u00A0MiB.").arg(ardel::lcd::kMaxGifMiB);
    }

    void refusedAndFailedImports()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        QString source = gif(QStringLiteral("ok.gif"));
        // Each case but one builds its own source. For "copy" the good GIF stays and a plain file
        // is put where the import folder belongs, so the folder cannot be created. The "png" case
        // is called .gif but starts with PNG bytes, so the contents must decide. "header",
        // "broken" and "empty" go to unusableGif under their own names.
        if (what == QLatin1String("large"))
            source = writeBytes(dir() + QStringLiteral("/large.gif"), withLogicalScreen(contents(source), 16000, 16000));
        else if (what == QLatin1String("png"))
            source = writeBytes(dir() + QStringLiteral("/png.gif"), QByteArray("\x89PNG\r\n\x1a\n0000000000"));
        else if (what == QLatin1String("big"))
            source = grownTo(writeBytes(dir() + QStringLiteral("/big.gif"), contents(source)), ardel::lcd::kMaxGifBytes + 1);
        else if (what != QLatin1String("copy"))
            source = writeBytes(dir() + QStringLiteral("/%1.gif").arg(what), unusableGif(what));
        else
            writeBytes(v.view->importFolder(), QByteArray("a file where the folder belongs"));
        const QString before = v.view->gifPath();
        v.chooseOnImport(source);
        apptest::ModalAnswerer answer;
        v.view->slot_click_import_gif();
        // One message for each refusal, and it must be the only one: a second box would be counted
        // here too.
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, message);
        QCOMPARE(answer.seen[0].title, QStringLiteral("Import GIF"));
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(v.view->gifList()->items.size(), 2);
        QCOMPARE(v.view->gifPath(), before);
        // Nothing was copied, not even in part.
        QVERIFY(entries(v.view->importFolder()).isEmpty() || what == QLatin1String("copy"));
    }

    // A stored animation whose file has grown past the size limit since
    // its import: its row, pressed, shows nothing of it and says why; a
    // file at the limit still plays.
    void aStoredFileGrownPastTheLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("plays");
        // The limit itself is still allowed: kMaxGifBytes bytes play and one more byte does not.
        QTest::newRow("at the limit") << ardel::lcd::kMaxGifBytes << true;
        QTest::newRow("a byte above it") << ardel::lcd::kMaxGifBytes + 1 << false;
    }

    void aStoredFileGrownPastTheLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, plays);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        v.view->show();
        v.chooseOnImport(gif(QStringLiteral("grows.gif")));
        QTest::mouseClick(v.view->importButton(), Qt::LeftButton);
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items.size(), 3);
        const QString copy = list->GetItemGIFFilePath(2);
        // Grows the stored copy and not the source. What is added are zeros behind the end of the
        // GIF, so at the limit the file still has its three frames.
        grownTo(copy, size);
        // Another row first, so that the press is a new selection.
        list->grab();
        const QPoint first = list->items[0]->rect.center();
        const QPoint third = list->items[2]->rect.center();
        moveTo(list, first);
        press(list, first);
        QVERIFY(v.view->GetFrameSize() > 0);

        // Set up after the press on the first row, so that it records just what the press on the
        // grown file brings up.
        apptest::ModalAnswerer answer;
        moveTo(list, third);
        press(list, third);
        // The path follows the pressed row even if its file is refused; the frame count below is
        // what tells that there is nothing to play or upload.
        QCOMPARE(v.view->gifPath(), copy);
        if (plays) {
            QCOMPARE(answer.seen.size(), 0);
            QCOMPARE(v.view->GetFrameSize(), 3);
            QVERIFY(v.view->preview()->m_movie->isValid());
            return;
        }
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text,
                 QStringLiteral("This animation's file has grown larger than %1\u00A0MiB: it is not shown or uploaded.")
                     .arg(ardel::lcd::kMaxGifMiB));
        QCOMPARE(v.view->GetFrameSize(), 0);
        // The movie must have let go of the previous file, or the old animation would go on
        // playing under the new selection.
        QVERIFY(v.view->preview()->m_movie->fileName().isEmpty());
        QCOMPARE(v.view->uploadSnapshot().frameCount, 0);
    }

    void noRegularFileIsImportedOrPlayed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a named pipe") << "link-pipe";
        QTest::newRow("directory") << "dir";
        QTest::newRow("device node") << "device";
    }

    void noRegularFileIsImportedOrPlayed()
    {
        // A tab that opened the pipe the waiting way would hold the window
        // for good. This pipe is served a whole GIF, so that such a tab
        // imports and plays it instead of hanging the test.
        QFETCH(QString, kind);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        const QString folder = v.view->importFolder();
        QVERIFY(QDir().mkpath(folder));
        // In the model's own folder, where a stored row may name it.
        ardel::test::ServedPipe pipe(folder + QStringLiteral("/pipe.gif"), encodeGif(solidFrames(3, 40, 30)));
        QVERIFY(pipe.made());
        QString path = pipe.path();
        if (kind == QLatin1String("link-pipe")) {
            path = folder + QStringLiteral("/link.gif");
            QVERIFY(QFile::link(pipe.path(), path));
        } else if (kind == QLatin1String("dir")) {
            path = folder + QStringLiteral("/dir.gif");
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("device")) {
            // The device node is the one case whose path lies outside the model's folder.
            path = QStringLiteral("/dev/null");
        }
        // Taken after everything is planted, so the later comparisons show that neither the import
        // nor the selection added or removed an entry.
        const QStringList planted = entries(folder);

        // Import GIF refuses it with its message and stores nothing.
        const QString before = v.view->gifPath();
        v.chooseOnImport(path);
        {
            // The block limits the answerer to the import. A dialog opened by the steps after it
            // would find nobody to answer it.
            apptest::ModalAnswerer answer;
            QTest::mouseClick(v.view->importButton(), Qt::LeftButton);
            QCOMPARE(answer.seen.size(), 1);
            QCOMPARE(answer.seen[0].text,
                     QStringLiteral("This file cannot be imported: it is not a regular file, or it cannot be opened."));
            QCOMPARE(answer.seen[0].title, QStringLiteral("Import GIF"));
        }
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(v.view->gifList()->items.size(), 2);
        QCOMPARE(v.view->gifPath(), before);
        QCOMPARE(entries(folder), planted);

        // A stored row naming it: choosing the row previews nothing, counts
        // no frame and renders nothing for an upload.
        DeviceDB* db = DeviceDB::getDBInst();
        // Puts the path into the store directly, since the import has just refused it.
        db->modifyFirstFrameName(db->addLEDData(1, QStringLiteral("planted.gif")), path);
        v.view->execute_task(600);
        v.view->show();
        GIFPlayCtrl* preview = v.view->preview();
        LedGifList* list = v.view->gifList();
        list->grab();
        const QPoint row = list->items[2]->rect.center();
        moveTo(list, row);
        press(list, row);
        QCOMPARE(v.view->gifPath(), path);
        QCOMPARE(v.view->GetFrameSize(), 0);
        // The built-in animation was on show before the press, so an empty label means that it was
        // taken away and not merely left unpainted.
        QVERIFY(preview->m_label->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!preview->m_timer->isActive());
        // A frame in RGB565 takes 2 bytes a pixel, 135 x 240 x 2 = 64800. Three full frames need
        // 194400 bytes and fit into this 1 MiB, so the -1 below does not come from too little room
        // for the pipe's GIF.
        std::vector<unsigned char> image(1 << 20, 0xFF);
        QCOMPARE(ViewTabLCD::GetImageRGB565Data(v.view->uploadSnapshot(), 128, image.data(), image.size()), -1);
        // A row that cannot be played is kept; choosing it does not remove it from the store.
        QCOMPARE(v.storedImports(), 1);
        QCOMPARE(entries(folder), planted);

        // And the window goes on: the built-in animation plays again.
        const QPoint first = list->items[0]->rect.center();
        moveTo(list, first);
        press(list, first);
        QVERIFY(v.view->GetFrameSize() > 0);
        QVERIFY(!preview->m_label->pixmap(Qt::ReturnByValue).isNull());
    }

    void aStoredFileWithoutPicturesPreviewsNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a GIF header only") << "header";
        QTest::newRow("a frame that does not decode") << "broken";
        QTest::newRow("an empty logical screen") << "empty";
    }

    void aStoredFileWithoutPicturesPreviewsNothing()
    {
        // Imported before such files were refused: choosing the row shows
        // nothing, not the animation that was previewed before.
        QFETCH(QString, what);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        // Stored directly under its path, since an import would refuse these bytes.
        const QString file = writeBytes(dir() + QStringLiteral("/stored-%1.gif").arg(what), unusableGif(what));
        db->modifyFirstFrameName(db->addLEDData(1, QStringLiteral("empty.gif")), file);
        v.view->execute_task(600);
        v.view->show();
        GIFPlayCtrl* preview = v.view->preview();
        // Confirms that a picture is on show before the row is pressed; without it the null pixmap
        // below would prove nothing.
        QVERIFY(!preview->m_label->pixmap(Qt::ReturnByValue).isNull());
        LedGifList* list = v.view->gifList();
        list->grab();
        const QPoint row = list->items[2]->rect.center();
        moveTo(list, row);
        press(list, row);
        QCOMPARE(v.view->gifPath(), file);
        QCOMPARE(v.view->GetFrameSize(), 0);
        QVERIFY(preview->m_label->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!preview->m_timer->isActive());
    }

    void cancelledImportChangesNothing()
    {
        LcdView v(ModelType::Ardel65V2, QStringLiteral("ardel65v2"));
        // No answerer is set up here, because cancelling must not bring up a message.
        v.chooseOnImport(QString());
        v.view->slot_click_import_gif();
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(v.view->gifList()->items.size(), 2);
    }

    void builtInRowsCannotBeDeleted_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("row 0") << 0;
        QTest::newRow("row 1") << 1;
        // With nothing selected, Delete is refused with the same message as for a built-in row.
        QTest::newRow("no row") << -1;
    }

    void builtInRowsCannotBeDeleted()
    {
        QFETCH(int, row);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        v.chooseOnImport(gif(QStringLiteral("keep.gif")));
        v.view->slot_click_import_gif();
        v.view->execute_task(600);
        LedGifList* list = v.view->gifList();
        // Sets the field directly, so that -1 can be put in as well and no row is pressed. The
        // load just before had selected row 0.
        list->selectIndex = row;
        apptest::ModalAnswerer answer;
        v.view->slot_click_delete_gif();
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, QStringLiteral("Default animation does not support deletion."));
        // The title is the name of the first built-in row in all three cases, whichever row was
        // selected.
        QCOMPARE(answer.seen[0].title, QStringLiteral("Default GIF1"));
        QCOMPARE(list->items.size(), 3);
        QCOMPARE(v.storedImports(), 1);
    }

    void deleteRemovesRecordAndCopy()
    {
        LcdView v(ModelType::Ardel75N, QStringLiteral("ardel75n"));
        v.chooseOnImport(gif(QStringLiteral("a.gif")));
        v.view->slot_click_import_gif();
        v.chooseOnImport(gif(QStringLiteral("b.gif")));
        v.view->slot_click_import_gif();
        const QString copy = v.view->importFolder() + QStringLiteral("/2.gif");
        QVERIFY(QFileInfo::exists(copy));
        // An import selects its own row, so Delete takes b.gif, the second one, with id 2 and the
        // copy 2.gif.
        v.view->slot_click_delete_gif();
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(v.view->importFolder() + QStringLiteral("/1.gif")));
        QCOMPARE(v.storedImports(), 1);
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items.size(), 3);
        // After a delete the tab returns to the first built-in row and plays it, so the preview no
        // longer uses the deleted file.
        QCOMPARE(list->selectIndex, 0);
        QCOMPARE(v.view->gifPath(), QStringLiteral(":/theme/theme1/led/ardel75n/0.gif"));
        // A copy that has gone already does not stop the deletion.
        QFile::remove(v.view->importFolder() + QStringLiteral("/1.gif"));
        // Row 2 is a.gif, the import that is left. Its file was removed just above, yet the row
        // must still go from the store and the list.
        list->SetSelectItem(2);
        v.view->slot_click_delete_gif();
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(list->items.size(), 2);
    }

    void deleteStaysInsideTheModelsFolder_data()
    {
        // Each case stores a path whose file must not be deleted, though the row that names it may
        // be.
        QTest::addColumn<QString>("how");
        QTest::newRow("path outside") << "outside";
        QTest::newRow("dot-dot out of the folder") << "dotdot";
        QTest::newRow("symbolic link inside") << "link";
        QTest::newRow("another model's folder") << "other";
    }

    void deleteStaysInsideTheModelsFolder()
    {
        QFETCH(QString, how);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        const QString folder = v.view->importFolder();
        QDir().mkpath(folder);
        QString victim = writeBytes(dir() + QStringLiteral("/victim-%1.gif").arg(how), QByteArray("keep me"));
        QString stored = victim;
        if (how == QLatin1String("dotdot")) {
            // As text this path begins with the model's folder, so comparing prefixes would accept
            // it; it has to be resolved before it is judged.
            victim = writeBytes(folder + QStringLiteral("/../victim.gif"), QByteArray("keep me"));
            stored = folder + QStringLiteral("/../victim.gif");
        } else if (how == QLatin1String("link")) {
            // The entry lies in the folder, but its target does not. The target's contents must
            // survive the delete.
            stored = folder + QStringLiteral("/9.gif");
            QVERIFY(QFile::link(victim, stored));
        } else if (how == QLatin1String("other")) {
            // The models' folders lie side by side, so this is a copy that belongs to another
            // model's store.
            QDir().mkpath(folder + QStringLiteral("/../ardel75n"));
            victim = writeBytes(folder + QStringLiteral("/../ardel75n/1.gif"), QByteArray("keep me"));
            stored = victim;
        }
        DeviceDB* db = DeviceDB::getDBInst();
        const int id = db->addLEDData(1, QStringLiteral("x.gif"));
        db->modifyFirstFrameName(id, stored);
        v.view->execute_task(600);
        v.view->gifList()->SetSelectItem(2);
        v.view->slot_click_delete_gif();
        // The row goes even though its file is left alone; otherwise the user could never get rid
        // of such an entry.
        QCOMPARE(v.storedImports(), 0);
        QCOMPARE(v.view->gifList()->items.size(), 2);
        QCOMPARE(contents(victim), QByteArray("keep me"));
    }

    void languageSwitch()
    {
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        v.chooseOnImport(gif(QStringLiteral("Mine.gif")));
        v.view->slot_click_import_gif();
        // 2052 is the Windows locale id of Simplified Chinese.
        GData::GDataInst().SetLanguageLCID(2052);
        // Task 601 renews the texts of the view that is already loaded. The imported row must
        // still be there afterwards under its own name.
        v.view->execute_task(601);
        LedGifList* list = v.view->gifList();
        QCOMPARE(list->items[0]->name, GData::GDataInst().GetLan(870));
        // The line above would also hold if GetLan went on returning English; the literal proves
        // that the text really changed.
        QCOMPARE(list->items[0]->name, QStringLiteral("默认GIF1"));
        QCOMPARE(list->items[2]->name, QStringLiteral("Mine.gif"));
        QCOMPARE(v.view->importButton()->text(), GData::GDataInst().GetLan(881));
        QCOMPARE(v.view->uploadButton(3)->toolTip(), GData::GDataInst().GetLan(885));
        // Puts the shared language back, since GData outlives this view.
        GData::GDataInst().SetLanguageLCID(1033);
    }

    void uploadButtonsSetTheSlot_data()
    {
        QTest::addColumn<int>("slot");
        // One row for each of the four upload buttons, 0 to 3, each named after its slot.
        for (int s = 0; s < 4; ++s)
            QTest::addRow("slot %d", s) << s;
    }

    void uploadButtonsSetTheSlot()
    {
        QFETCH(int, slot);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        // The slot is 1 before the first click, so the rows for 0, 2 and 3 are those that show the
        // click changing it.
        QCOMPARE(v.view->targetSlot(), 1);
        QSignalSpy tasks(v.view.get(), SIGNAL(signal_lcdview_task(int)));
        QTest::mouseClick(v.view->uploadButton(slot), Qt::LeftButton);
        QCOMPARE(tasks.count(), 1);
        // A click does not upload here; it asks for task 603 once, through the signal, and whoever
        // is connected does the work.
        QCOMPARE(tasks.first().first().toInt(), 603);
        QCOMPARE(v.view->targetSlot(), slot);
        // The snapshot carries the slot and the frame count together, so the chosen slot must
        // already be in it after the click.
        QCOMPARE(v.view->uploadSnapshot().targetSlot, slot);
        QCOMPARE(v.view->uploadSnapshot().frameCount, 36);
    }

    void timeSyncStoresTheFormats_data()
    {
        // Each value is a pair. data_mode 0 is Month/Day and 1 is Day/Month; time_mode 0 is 24
        // Hours and 1 is 12 Hours. So "1,0" opens as "Day/Month,24 Hours".
        QTest::addColumn<QString>("stored");     // data_mode, time_mode before
        QTest::addColumn<QString>("click");      // radios clicked, then Apply; "esc": Escape
        QTest::addColumn<QString>("checkedAtOpen");
        QTest::addColumn<QString>("after");
        QTest::newRow("defaults, apply") << "0,0" << "" << "Month/Day,24 Hours" << "0,0";
        QTest::newRow("day/month and 12 hours") << "0,0" << "Day/Month,12 Hours" << "Month/Day,24 Hours" << "1,1";
        QTest::newRow("opens with the stored formats") << "1,1" << "24 Hours" << "Day/Month,12 Hours" << "1,0";
        // Escape does not cancel the sync: the formats are stored as they stand and the task is
        // sent, as the count of one below requires.
        QTest::newRow("escape stores them unchanged") << "1,0" << "esc" << "Day/Month,24 Hours" << "1,0";
        // The row for data_mode is deleted first. The dialog then opens on Month/Day, and the key
        // must be back in the store afterwards with 0.
        QTest::newRow("missing row reads 0") << "missing,1" << "" << "Month/Day,12 Hours" << "0,1";
    }

    void timeSyncStoresTheFormats()
    {
        QFETCH(QString, stored);
        QFETCH(QString, click);
        QFETCH(QString, checkedAtOpen);
        QFETCH(QString, after);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        const QStringList modes = stored.split(QLatin1Char(','));
        if (modes[0] == QLatin1String("missing"))
            QVERIFY(QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("DELETE FROM t_configdata WHERE key = 'data_mode'")));
        else
            db->updateConfigData(1, QStringLiteral("data_mode"), modes[0]);
        db->updateConfigData(1, QStringLiteral("time_mode"), modes[1]);

        QStringList seenChecked;
        apptest::ModalAnswerer answer;
        // The callback runs while slot_click_timesync is still waiting in the modal dialog. It can
        // use the test's locals by reference because they outlive that call.
        answer.onOpen = [&](QDialog* d) {
            auto* dialog = qobject_cast<ViewTabLCDTimeSync*>(d);
            QVERIFY(dialog);
            // The date pair comes before the time pair, which fixes the order of the names in
            // checkedAtOpen. The states are read before anything is clicked.
            for (QRadioButton* r : { dialog->monthDayRadio(), dialog->dayMonthRadio(), dialog->hours24Radio(),
                                     dialog->hours12Radio() }) {
                if (r->isChecked())
                    seenChecked << r->text();
            }
            if (click == QLatin1String("esc")) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // SkipEmptyParts makes an empty column mean no click; otherwise one empty name would
            // be searched for among the radios.
            for (const QString& name : click.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                for (QRadioButton* r : dialog->findChildren<QRadioButton*>()) {
                    // The click goes to (8, 15), near the left edge. A radio button reacts on its
                    // circle and label only, and the default point, the centre of the widget, may
                    // lie beyond them.
                    if (r->text() == name)
                        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, 15));
                }
            }
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        };
        QSignalSpy tasks(v.view.get(), SIGNAL(signal_lcdview_task(int)));
        v.view->slot_click_timesync();
        QCOMPARE(seenChecked.join(QLatin1Char(',')), checkedAtOpen);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].title, QString());
        QCOMPARE(v.config("data_mode") + QLatin1Char(',') + v.config("time_mode"), after);
        // One request for task 602, sent after the formats are stored, whether the dialog was
        // ended by Apply or by Escape.
        QCOMPARE(tasks.count(), 1);
        QCOMPARE(tasks.first().first().toInt(), 602);
    }

    // Formats the store refuses, at the first or the second of the two:
    // neither is kept, nothing is sent, and the user is told with the file.
    void timeSyncTheStoreRefuses_data()
    {
        QTest::addColumn<QString>("refusedKey");
        QTest::newRow("date format") << "data_mode";
        QTest::newRow("time format") << "time_mode";
    }

    void timeSyncTheStoreRefuses()
    {
        QFETCH(QString, refusedKey);
        LcdView v(ModelType::Ardel100, QStringLiteral("ardel100"));
        DeviceDB* db = DeviceDB::getDBInst();
        // Both formats start at 0 before the trigger exists, so "0,0" at the end means that
        // neither of the clicked values was kept.
        db->updateConfigData(1, QStringLiteral("data_mode"), QStringLiteral("0"));
        db->updateConfigData(1, QStringLiteral("time_mode"), QStringLiteral("0"));
        // The condition on new.key refuses one of the two writes and lets the other through. When
        // the second is refused, the first may have succeeded already and has to be undone.
        QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata "
                                                "WHEN new.key = '%1' BEGIN SELECT RAISE(ABORT, 'full'); END")
                                     .arg(refusedKey)));
        apptest::ModalAnswerer answer;
        // Called for each dialog that opens, so the message box that follows comes here too. The
        // cast fails for it, and it is left to the answerer.
        answer.onOpen = [&](QDialog* d) {
            auto* dialog = qobject_cast<ViewTabLCDTimeSync*>(d);
            if (!dialog)
                return;
            QTest::mouseClick(dialog->dayMonthRadio(), Qt::LeftButton, {}, QPoint(8, 15));
            QTest::mouseClick(dialog->hours12Radio(), Qt::LeftButton, {}, QPoint(8, 15));
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        };
        QSignalSpy tasks(v.view.get(), SIGNAL(signal_lcdview_task(int)));
        v.view->slot_click_timesync();
        QVERIFY(QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse")));
        // The first entry is the time-sync dialog and the second the message about the refused
        // write.
        QCOMPARE(answer.seen.size(), 2);
        QCOMPARE(answer.seen[1].text, GData::GDataInst().GetLan(1300).arg(ardel::shownPath(
                                          ardel::test::appDataDir() + QStringLiteral("/ardel100.db"))));
        QCOMPARE(v.config("data_mode") + QLatin1Char(',') + v.config("time_mode"), QStringLiteral("0,0"));
        // Nothing may be sent to the device, or it would show formats that the store does not
        // hold.
        QCOMPARE(tasks.count(), 0);
    }
};

// Supplies main() for this test class. The class is declared in a .cpp file, so the .moc file
// included after it has to bring in the code that Q_OBJECT needs.
ARDEL_TEST_MAIN(TestLcdView)
#include "tst_lcd_view.moc"
