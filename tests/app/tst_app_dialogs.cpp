// A dialog's result acts on the keyboard it was opened for: the selection
// never moves under an open dialog (an arrival finishes after it closes);
// when the dialog's keyboard went before it closed, its result changes
// nothing and the user is told so once. Every dialog of the views (Sync
// Time, the layout's Load and Save, Import GIF) against every way its
// keyboard can be taken from it.

#include "AppTestUtil.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "GifWriter.h"
#include "app/ThreadTask.h"
#include "views/key/LayoutFile.h"
#include "views/key/ViewTabKey.h"
#include "views/lcd/ViewTabLCD.h"
#include "views/lcd/ViewTabLCDTimeSync.h"
#include "widgets/MButton.h"

using namespace apptest;

namespace {

// Every row of every table in a model's store file without its row id (a
// read-back stores rows anew), sorted, read over a connection of its own
// (none: no file).
QStringList storeDump(int type)
{
    QStringList rows;
    const QString file = ardel::test::appDataDir() + QLatin1Char('/')
                         + QString::fromUtf8(supportedModelByType(type)->database) + QStringLiteral(".db");
    if (!QFileInfo::exists(file))
        return rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery tables(db);
            tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't_%' "
                                       "ORDER BY name"));
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            for (const QString& name : names) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
                while (q.next()) {
                    QStringList values;
                    for (int i = 1; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows << name + QLatin1Char(' ') + values.join(QLatin1Char(','));
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    rows.sort();
    return rows;
}

QStringList importedFiles()
{
    QStringList out;
    QDir dir(ardel::test::appDataDir());
    for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(dir.filePath(folder)).entryList(QDir::Files))
            out << folder + QLatin1Char('/') + file;
    return out;
}

QString oneFrameGif()
{
    const QString path = ardel::test::dataHome() + QStringLiteral("/one-frame.gif");
    QImage frame(135, 240, QImage::Format_ARGB32);
    frame.fill(QColor(20, 140, 90));
    ardel::gif::write(path, ardel::gif::framesWithDelay({frame}, 100));
    return path;
}

} // namespace

class TestAppDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ViewTabKey::setFileChooser({});
        ViewTabLCD::setFileChooser({});
    }

    void aDialogsResultActsOnItsKeyboard_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("meanwhile");
        for (const char* dialog : {"sync time", "load", "save", "import gif"})
            for (const char* meanwhile : {"another arrives", "unplugged, another left", "unplugged, none left"})
                QTest::addRow("%s, %s", dialog, meanwhile) << QString::fromLatin1(dialog)
                                                           << QString::fromLatin1(meanwhile);
    }

    void aDialogsResultActsOnItsKeyboard()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, meanwhile);
        const bool arrives = meanwhile == QLatin1String("another arrives");
        const bool otherLeft = meanwhile == QLatin1String("unplugged, another left");
        // The Ardel80 (no screen) comes before the Ardel100 in the model
        // table: it is selected when it arrives.
        ShellFixture f(otherLeft ? QVector<int>{ModelType::Ardel80, ModelType::Ardel100}
                                 : QVector<int>{ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        GData& g = GData::GDataInst();
        if (otherLeft) {
            w.switchNextDevice();
            f.drain();
        }
        QCOMPARE(g.m_device_type, ModelType::Ardel100);
        const int own = f.ids.last();
        int other = otherLeft ? f.ids.first() : 0;
        DeviceDB* db = DeviceDB::getDBInst();

        // A layout file whose layer 1 differs from the store's; an
        // assignment of the store's own, which a saved file carries.
        const QString layout = ardel::test::dataHome() + QStringLiteral("/layout.xml");
        {
            KeyboardKey k;
            k.profile = 1;
            k.keyvalue = 0x04;
            k.fnlayer = 1;
            k.macrotype = 2;
            k.macrovalue = 0x07;
            k.macrodesc = QStringLiteral("custom");
            QVERIFY(db->InsertKeyData(k) > 0);
            QCOMPARE(ardel::keytab::saveLayoutFile(layout, 1), ardel::keytab::LayoutFileStatus::Ok);
            k.macrovalue = 0x05;
            QVERIFY(db->InsertKeyData(k) > 0);
            w.viewKey()->slot_keylayer_leftbuttondown(1);
            w.slot_keyview_task(107);
            f.drain();
            w.viewKey()->slot_keylayer_leftbuttondown(0);
            QVERIFY(keyMapDifferences(own).isEmpty());
        }
        const QString saved = ardel::test::dataHome() + QStringLiteral("/saved.xml");
        QFile::remove(saved);
        const QString expectedSave = ardel::test::dataHome() + QStringLiteral("/expected.xml");
        QCOMPARE(ardel::keytab::saveLayoutFile(expectedSave, 1), ardel::keytab::LayoutFileStatus::Ok);
        const QString gif = oneFrameGif();
        const QStringList ownStore = storeDump(ModelType::Ardel100);
        const QStringList otherStore = storeDump(ModelType::Ardel80);
        const QStringList filesBefore = importedFiles();
        QVector<LEDData*> animations;
        const int animationsBefore = db->GetALLLEDData(1, animations);
        qDeleteAll(animations);
        animations.clear();

        // What happens while the dialog is open: the dispatcher takes its
        // steps meanwhile, as under any dialog.
        auto duringTheDialog = [&]() {
            if (arrives) {
                other = f.plug(ModelType::Ardel80);
                w.run();
                QVERIFY(w.arrivalWaiting());
                // The arrival's wait ends; it does not finish under the dialog.
                for (int i = 0; i < 100; ++i) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    w.run();
                }
                QVERIFY(w.arrivalWaiting());
                QCOMPARE(g.m_device_type, ModelType::Ardel100);
            } else {
                f.unplug(own);
                w.run();
                QVERIFY(!w.hasDevice() || g.m_device_type != ModelType::Ardel100);
            }
            VirtualKeyboard::instance().clearLog();
        };

        // The real dialogs: the clock dialog answered with 12 hours and
        // Apply, a file dialog with the file chosen.
        const QString chosen = dialog == QLatin1String("import gif") ? gif
                               : dialog == QLatin1String("save")   ? saved
                                                                   : layout;
        ModalAnswerer answer({1});
        answer.onOpen = [&](QDialog* d) {
            if (auto* sync = qobject_cast<ViewTabLCDTimeSync*>(d)) {
                duringTheDialog();
                QTest::mouseClick(sync->hours12Radio(), Qt::LeftButton, {}, QPoint(8, 15));
                QTest::mouseClick(sync->applyButton(), Qt::LeftButton);
            } else if (auto* files = qobject_cast<QFileDialog*>(d)) {
                duringTheDialog();
                // The file's path typed into its name field, then Enter
                // (from a timer of its own, as a user's key comes).
                auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                edit->setText(chosen);
                QTimer::singleShot(0, edit, [edit]() { QTest::keyClick(edit, Qt::Key_Return); });
            }
        };
        // A dialog closes itself before the answerer would close it.
        answer.holdPolls = 20;
        if (dialog == QLatin1String("sync time"))
            w.viewLcd()->slot_click_timesync();
        else if (dialog == QLatin1String("import gif"))
            w.viewLcd()->slot_click_import_gif();
        else if (dialog == QLatin1String("save"))
            w.viewKey()->slot_click_savelayout();
        else
            w.viewKey()->slot_click_loadlayout();
        QVERIFY(!answer.seen.isEmpty());
        f.drain();
        if (QTest::currentTestFailed())
            return;

        // The other keyboard got at most its own read-back, and nothing of
        // the result went into its store.
        for (const int command : other ? commandsTo(other) : QVector<int>())
            QVERIFY2(command == 0x10 || command == 0x02, qPrintable(QString::number(command)));
        if (!otherStore.isEmpty() || !arrives)
            QCOMPARE(storeDump(ModelType::Ardel80), otherStore);
        else
            QVERIFY(!storeDump(ModelType::Ardel80).join('\n').contains(QLatin1String("time_mode,1")));

        const QString gone = g.GetLan(960);
        for (const SeenDialog& seen : answer.seen) {
            if (seen.text == gone)
                QCOMPARE(seen.title, g.GetLan(963));
        }
        if (arrives) {
            // The result went to the Ardel100.
            for (const SeenDialog& seen : answer.seen)
                QVERIFY(seen.text != gone);
            QCOMPARE(w.connectedDevices().size(), 2);
            QCOMPARE(g.m_device_type, ModelType::Ardel80);
            w.switchNextDevice();
            f.drain();
            QCOMPARE(g.m_device_type, ModelType::Ardel100);
            if (dialog == QLatin1String("sync time")) {
                int timeMode = 0;
                QVERIFY(db->readConfigNumber(1, QStringLiteral("time_mode"), timeMode));
                QCOMPARE(timeMode, 1);
                std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
                QCOMPARE(VirtualKeyboard::instance().firmware(own)->screenSettings.bytes.at(9), char(1));
            } else if (dialog == QLatin1String("load")) {
                QCOMPARE(db->GetKetMacroValue(1, 0x04, 1), 0x07);
            } else if (dialog == QLatin1String("save")) {
                QFile a(saved), b(expectedSave);
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QCOMPARE(a.readAll(), b.readAll());
            } else {
                QStringList added = importedFiles();
                for (const QString& file : filesBefore)
                    added.removeOne(file);
                QCOMPARE(added.size(), 1);
                QVERIFY2(added[0].startsWith(QLatin1String("ardel100/")), qPrintable(added[0]));
                QCOMPARE(db->GetALLLEDData(1, animations), animationsBefore + 1);
                qDeleteAll(animations);
            }
            const QStringList differences = keyboardDifferences(own);
            QVERIFY2(differences.isEmpty(), qPrintable(differences.join(' ')));
            return;
        }

        // Its keyboard went: nothing changed anywhere, told once.
        int told = 0;
        for (const SeenDialog& seen : answer.seen)
            told += seen.text == gone ? 1 : 0;
        QCOMPARE(told, 1);
        QCOMPARE(storeDump(ModelType::Ardel100), ownStore);
        QCOMPARE(importedFiles(), filesBefore);
        QVERIFY(!QFileInfo::exists(saved));
        // Plugged back in: nothing was sent to it, and it holds what its
        // store holds.
        f.replug(own);
        f.drain();
        if (g.m_device_type != ModelType::Ardel100) {
            w.switchNextDevice();
            f.drain();
        }
        QCOMPARE(g.m_device_type, ModelType::Ardel100);
        QCOMPARE(commandsBesidesReadBack(own), QVector<int>());
        QCOMPARE(db->GetKetMacroValue(1, 0x04, 1), 0x05);
        const QStringList differences = keyboardDifferences(own);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(' ')));
    }
};

ARDEL_TEST_MAIN(TestAppDialogs)
#include "tst_app_dialogs.moc"
