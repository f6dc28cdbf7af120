#include "views/lcd/ViewTabLCD.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "device/ScreenImage.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"
#include "store/RegularFile.h"
#include "store/StoreVocabulary.h"
#include "views/lcd/LedGifList.h"
#include "views/lcd/ViewTabLCDTimeSync.h"
#include "widgets/CustomArea.h"
#include "widgets/GData.h"
#include "widgets/GIFPlayCtrl.h"
#include "widgets/MButton.h"
#include "widgets/StoreMessage.h"
#include "widgets/TaskCodes.h"
#include "widgets/UIMessageBox.h"

namespace {

// Holds the one chooser shared by every tab. Being a function static, it is built at the first
// call, so no order of static initialisation matters.
ViewTabLCD::FileChooser& fileChooser()
{
    static ViewTabLCD::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget* parent)
{
    // An empty std::function tests false, which selects the standard dialog. That dialog gives an
    // empty string when it is cancelled.
    if (fileChooser())
        return fileChooser()(parent);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open GIF File"), QString(),
                                        QStringLiteral("GIF(*.gif)"));
}

MButton* makeButton(QWidget* parent, const QRect& geometry)
{
    auto* button = new MButton(parent);
    button->setGeometry(geometry);
    button->setPixmap(QStringLiteral(":/theme/theme1/img_button3.png"), 16);
    button->setColor(QColor(255, 255, 255), QColor(0x05, 0x05, 0x05), QColor(0x05, 0x05, 0x05));
    button->setCursor(Qt::PointingHandCursor);
    // A child added to a parent that is already visible stays hidden until it is shown, so the
    // button is shown here and init_ui() may run at either time.
    button->show();
    return button;
}

// The tool tip repeats the caption, so both must change together when the language does. Send
// button 0 has a tool tip of its own and does not go through here.
void setCaption(MButton* button, const QString& text)
{
    button->setText(text);
    button->setToolTip(text);
}

// Copies a file through a temporary one in the target's folder that then
// takes the target's name, only when the whole copy was written. The
// rename replaces whatever entry has that name itself: an older copy (ids
// start again at 1 after a factory restore), but also a symbolic link or a
// pipe planted there, which are never written through; an empty directory
// is removed first. A directory that holds something makes the copy fail.
bool copyReplacing(const QString& source, const QString& target)
{
    QFile in;
    if (!ardel::openRegularFile(source, in))
        return false;
    const QFileInfo targetInfo(target);
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.import-XXXXXX"));
    if (!out.open())
        return false;
    char chunk[64 * 1024];
    qint64 copied = 0;
    for (;;) {
        const qint64 n = in.read(chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // A file that has grown past the limit since its check is not
        // copied on: the copy would stall the window.
        copied += n;
        if (copied > ardel::lcd::kMaxGifBytes)
            return false;
        if (out.write(chunk, n) != n)
            return false;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    const QByteArray from = QFile::encodeName(out.fileName());
    const QByteArray to = QFile::encodeName(targetInfo.absoluteFilePath());
    if (::rename(from.constData(), to.constData()) != 0) {
        struct stat st;
        if (::lstat(to.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ::rmdir(to.constData()) != 0
            || ::rename(from.constData(), to.constData()) != 0)
            return false;
    }
    // The temporary name is gone; nothing is to be removed under it.
    out.setAutoRemove(false);
    return true;
}

} // namespace

// Creates no child widgets: their pointers stay null until init_ui(), which is why several methods
// test m_list or m_preview first. A child widget fills itself with its palette colour only when
// auto-fill is on.
ViewTabLCD::ViewTabLCD(QWidget* parent)
    : QWidget(parent)
{
    setPalette(QPalette(QColor(0x1e, 0x1e, 0x1e)));
    setAutoFillBackground(true);
}

ViewTabLCD::~ViewTabLCD()
{
    uninit_ui();
    // The movie was made without a parent, so Qt does not delete it with the tab. The child
    // widgets are deleted by the QWidget destructor.
    delete m_movie;
}

// Applies to all tabs, from the next import on.
void ViewTabLCD::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Places everything from the tab's size at this moment and sets up no layout, so the tab needs its
// final size before the call. A width of 1000, for example, gives a preview 660 pixels wide. A
// second call would create a second set of widgets.
void ViewTabLCD::init_ui()
{
    GData& g = GData::GDataInst();
    const int wv = width();
    const int hv = height();

    m_separator_h = new CustomArea(this);
    m_separator_h->setGeometry(0, 40, 180, 2);
    m_separator_h->setAreaColor(QColor(52, 52, 52));
    m_separator_h->show();
    m_separator_v = new CustomArea(this);
    m_separator_v->setGeometry(180, 0, 2, hv);
    m_separator_v->setAreaColor(QColor(52, 52, 52));
    m_separator_v->show();

    m_title = new QLabel(this);
    m_title->setGeometry(10, 5, 120, 30);
    m_title->setText(g.GetLan(790));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStyleSheet(QStringLiteral("color:#ffffff;"));
    m_title->show();

    m_list = new LedGifList(this);
    m_list->setGeometry(10, 55, 160, 500);

    m_btn_import = makeButton(this, QRect(10, hv - 90, 160, 30));
    setCaption(m_btn_import, g.GetLan(881));
    m_btn_delete = makeButton(this, QRect(10, hv - 54, 160, 30));
    setCaption(m_btn_delete, g.GetLan(880));

    m_preview_background = new QLabel(this);
    m_preview_background->setGeometry(260, 35, wv - 340, 400);
    m_preview_background->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
    m_preview_background->setAlignment(Qt::AlignCenter);
    m_preview_background->show();
    // Created after the background label with the same rectangle, so it is stacked above it.
    m_preview = new GIFPlayCtrl(this);
    m_preview->setGeometry(260, 35, wv - 340, 400);

    m_btn_timesync = makeButton(this, QRect(575, 450, 230, 30));
    setCaption(m_btn_timesync, g.GetLan(882));
    // The index is the slot number that the matching slot_click_sendkb method passes on. The
    // buttons lie at y = 485, 520, 555 and 590.
    for (int slot = 0; slot < 4; ++slot)
        m_btn_send[slot] = makeButton(this, QRect(575, 485 + 35 * slot, 230, 30));
    m_btn_send[0]->setText(g.GetLan(886));
    m_btn_send[0]->setToolTip(g.GetLan(1221) + QLatin1Char('\n') + g.GetLan(1222));
    setCaption(m_btn_send[1], g.GetLan(883));
    setCaption(m_btn_send[2], g.GetLan(884));
    setCaption(m_btn_send[3], g.GetLan(885));

    // These connections are matched by their text at run time. Renaming a slot without changing
    // its text here still compiles, but the button then does nothing.
    connect(m_list, SIGNAL(signal_ledgiflist_leftbuttondown(QString)), this,
            SLOT(slot_ledgiflist_leftbuttondown(QString)));
    connect(m_btn_delete, SIGNAL(clicked()), this, SLOT(slot_click_delete_gif()));
    connect(m_btn_import, SIGNAL(clicked()), this, SLOT(slot_click_import_gif()));
    connect(m_btn_timesync, SIGNAL(clicked()), this, SLOT(slot_click_timesync()));
    connect(m_btn_send[0], SIGNAL(clicked()), this, SLOT(slot_click_sendkb0()));
    connect(m_btn_send[1], SIGNAL(clicked()), this, SLOT(slot_click_sendkb1()));
    connect(m_btn_send[2], SIGNAL(clicked()), this, SLOT(slot_click_sendkb2()));
    connect(m_btn_send[3], SIGNAL(clicked()), this, SLOT(slot_click_sendkb3()));

    // Gives the preview a picture before any model is loaded. The load-model task replaces this
    // path; until then the list has no rows and m_model_key is empty, which makes an import fail.
    m_gif_path = QStringLiteral(":/theme/theme1/led/ardel100/0.gif");
    PlayGIF(m_gif_path);
}

void ViewTabLCD::uninit_ui()
{
}

void ViewTabLCD::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::LcdLoadModel: {
        // Sent only for a model with a screen; any other keeps what it had.
        const ScreenGeometry* screen = modelScreen(GData::GDataInst().m_device_type);
        if (!screen)
            break;
        m_max_frames = screen->maxFrames;
        m_header_size = screen->headerSize;
        m_screen_width = screen->width;
        m_screen_height = screen->height;
        m_model_key = QString::fromUtf8(screen->folder);
        const QString builtIn = QStringLiteral(":/theme/theme1/led/%1/").arg(m_model_key);
        m_gif_path = builtIn + QStringLiteral("0.gif");
        PlayGIF(m_gif_path);
        // The screen values and the key above are taken over even when init_ui() has not run; only
        // the rows need the list.
        if (m_list) {
            GData& g = GData::GDataInst();
            // Emptied first, so that loading a model again does not double the rows. The two
            // built-in rows must come first: resetLanguage() renames rows 0 and 1, and deleting
            // refuses them.
            m_list->clearList();
            m_list->addItem(g.GetLan(870), builtIn + QStringLiteral("0.gif"), 0);
            m_list->addItem(g.GetLan(871), builtIn + QStringLiteral("1.gif"), 0);
            loadLEDData();
        }
        break;
    }
    case TaskCode::LcdLanguage:
        resetLanguage();
        break;
    default:
        break;
    }
}

// Appends the stored imports behind the rows already present. It uses m_list untested, so
// init_ui() must have run.
void ViewTabLCD::loadLEDData()
{
    QVector<LEDData*> records;
    DeviceDB::getDBInst()->GetALLLEDData(kStoreProfile, records);
    for (const LEDData* r : records)
        m_list->addItem(r->name, r->first_file, r->led_id);
    if (!records.isEmpty())
        m_list->SetSelectItem(0);
    // The records belong to this method. The rows were given the name, path and id, so the records
    // can go.
    qDeleteAll(records);
}

// Sets the texts of init_ui() and of the two built-in rows again, so a caption added there must be
// added here too. Imported rows keep their file names.
void ViewTabLCD::resetLanguage()
{
    if (!m_list)
        return;
    GData& g = GData::GDataInst();
    m_title->setText(g.GetLan(790));
    m_list->setItemText(0, g.GetLan(870));
    m_list->setItemText(1, g.GetLan(871));
    setCaption(m_btn_delete, g.GetLan(880));
    setCaption(m_btn_import, g.GetLan(881));
    setCaption(m_btn_timesync, g.GetLan(882));
    m_btn_send[0]->setText(g.GetLan(886));
    m_btn_send[0]->setToolTip(g.GetLan(1221) + QLatin1Char('\n') + g.GetLan(1222));
    setCaption(m_btn_send[1], g.GetLan(883));
    setCaption(m_btn_send[2], g.GetLan(884));
    setCaption(m_btn_send[3], g.GetLan(885));
}

// Makes a file the current one. The preview plays it with its own movie, while m_movie serves to
// count the frames. The path is kept even when the file is refused; the frame count is then 0. It
// works without the preview too.
void ViewTabLCD::PlayGIF(QString path)
{
    delete m_movie;
    m_movie = nullptr;
    m_gif_path = path;
    if (m_preview) {
        // Both are stopped before the check, so the old animation does not run on when the new
        // file is refused.
        m_preview->m_movie->stop();
        m_preview->m_timer->stop();
    }
    // A file the size guard refuses is neither previewed nor counted: its
    // logical screen alone would take gigabytes to decode. Nor is one
    // without a picture: the preview would keep the previous file's frame.
    if (ardel::lcd::checkGifPictures(path) != ardel::lcd::GifCheck::Ok) {
        m_frame_count = 0;
        if (m_preview) {
            m_preview->m_movie->setFileName(QString());
            m_preview->m_label->clear();
        }
        return;
    }
    if (m_preview)
        m_preview->playFile(path);
    // Opened as a regular file without waiting, like every file a user or
    // the store names; the movie owns it.
    m_movie = new QMovie;
    // setDevice() does not take ownership; the movie as parent does, so deleting m_movie also
    // closes and frees the file.
    auto* file = new QFile(m_movie);
    if (ardel::openRegularFile(path, *file))
        m_movie->setDevice(file);
    // Limits the count to what the screen takes: with a limit of 128, a GIF of 200 frames counts
    // as 128 and one of 40 as 40.
    m_frame_count = std::min(m_movie->frameCount(), m_max_frames);
}

void ViewTabLCD::GetLCDInfo(int& maxFrames, int& headerSize, int& width, int& height) const
{
    maxFrames = m_max_frames;
    headerSize = m_header_size;
    width = m_screen_width;
    height = m_screen_height;
}

bool ViewTabLCD::GetDataTimeMode(int& dataMode, int& timeMode)
{
    DeviceDB* db = DeviceDB::getDBInst();
    dataMode = 0;
    timeMode = 0;
    // Each value is read in a statement of its own, so a failure of the first does not skip the
    // second.
    const bool dataRead = db->readConfigNumber(kStoreProfile, ConfigKey::DataMode, dataMode);
    const bool timeRead = db->readConfigNumber(kStoreProfile, ConfigKey::TimeMode, timeMode);
    return dataRead && timeRead;
}

int ViewTabLCD::GetImageRGB565Data(const LcdUploadSnapshot& s, int frameLimit, unsigned char* buf,
                                   size_t bufSize)
{
    return ardel::lcd::renderSnapshot(s, frameLimit, buf, bufSize);
}

// Copies the values, so a later click on another row or slot does not change an upload that
// already has its snapshot.
LcdUploadSnapshot ViewTabLCD::uploadSnapshot() const
{
    LcdUploadSnapshot s;
    s.gifPath = m_gif_path;
    s.maxFrames = m_max_frames;
    s.headerSize = m_header_size;
    s.screenWidth = m_screen_width;
    s.screenHeight = m_screen_height;
    s.frameCount = m_frame_count;
    s.targetSlot = m_target_slot;
    return s;
}

// With no model loaded the key is empty and the result is the parent folder with a trailing slash.
// Import and removal therefore test the key themselves.
QString ViewTabLCD::importFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + m_model_key;
}

void ViewTabLCD::slot_ledgiflist_leftbuttondown(QString file_path)
{
    PlayGIF(file_path);
    // A stored file that has grown past the limit since its import is
    // neither previewed nor uploaded: the user is told why.
    if (m_frame_count == 0 && ardel::lcd::checkGifFile(file_path) == ardel::lcd::GifCheck::FileTooLarge) {
        GData& g = GData::GDataInst();
        showMessage(g.GetLan(1295).arg(ardel::lcd::kMaxGifMiB), g.GetLan(790));
    }
}

// Blocks until the box is closed.
void ViewTabLCD::showMessage(const QString& text, const QString& title)
{
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(text, title, 1);
    box->exec();
    delete box;
}

void ViewTabLCD::slot_click_import_gif()
{
    GData& g = GData::GDataInst();
    QString source;
    {
        // The copy and its row go to the keyboard the chooser was opened
        // for, or nowhere.
        const GData::DialogOpen open;
        source = chooseFile(this);
        if (source.isEmpty() || !open.keyboardStillThereOrTell(this))
            return;
    }
    switch (ardel::lcd::checkGifPictures(source)) {
    case ardel::lcd::GifCheck::Ok:
        break;
    case ardel::lcd::GifCheck::Unusable:
        showMessage(g.GetLan(1281), g.GetLan(881));
        return;
    case ardel::lcd::GifCheck::NotAFile:
        showMessage(g.GetLan(1290), g.GetLan(881));
        return;
    case ardel::lcd::GifCheck::FileTooLarge:
        showMessage(g.GetLan(1291).arg(ardel::lcd::kMaxGifMiB), g.GetLan(881));
        return;
    default:
        showMessage(g.GetLan(1261), g.GetLan(881));
        return;
    }
    const QFileInfo info(source);
    DeviceDB* db = DeviceDB::getDBInst();
    // The row and the path of its copy are stored together or not at all:
    // a row without its picture would stay in the list as an empty entry.
    // After a factory restore the ids start again at 1, so an older copy of
    // the same name may lie there: it is replaced.
    const QString folder = importFolder();
    qint64 id = 0;
    QString copy;
    bool copied = false;
    const bool stored = db->runTransaction([&]() {
        id = db->addLEDData(kStoreProfile, info.fileName());
        if (id <= 0)
            return false;
        copy = folder + QLatin1Char('/') + QString::number(id) + QLatin1Char('.') + info.suffix();
        copied = !m_model_key.isEmpty() && QDir().mkpath(folder) && copyReplacing(source, copy);
        return copied && db->modifyFirstFrameName(id, copy);
    });
    if (!stored) {
        if (copied)
            removeImportedCopy(copy);
        if (id > 0 && !copied)
            showMessage(g.GetLan(1262), g.GetLan(881));
        else
            ardel::tellStoreRefused(this);
        return;
    }
    const int row = m_list->addItem(info.fileName(), copy, id);
    m_list->SetSelectItem(row);
    m_list->scrollToEnd();
    PlayGIF(source);
}

bool ViewTabLCD::removeImportedCopy(const QString& path) const
{
    // Only a regular file inside this model's own folder: a stored path is
    // outside input and may name anything.
    const QFileInfo file(path);
    // exists() and isFile() follow a link, so links are refused by a test of their own.
    if (path.isEmpty() || m_model_key.isEmpty() || !file.exists() || file.isSymLink() || !file.isFile())
        return false;
    const QString folder = QFileInfo(importFolder()).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath() resolves links and "..", and is empty for what does not exist. The added
    // slash keeps a sibling out: with the folder "/a/m1", the path "/a/m10/7.gif" does not match.
    if (folder.isEmpty() || canonical.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')))
        return false;
    // The copy must lie directly in the folder; one in a subfolder is refused.
    if (QFileInfo(canonical).absolutePath() != folder)
        return false;
    return QFile::remove(canonical);
}

void ViewTabLCD::slot_click_delete_gif()
{
    GData& g = GData::GDataInst();
    const int row = m_list->selectIndex;
    if (row <= 1 || row >= m_list->items.size()) {
        showMessage(g.GetLan(791), g.GetLan(870));
        return;
    }
    if (!DeviceDB::getDBInst()->deleteLEDData(m_list->GetItemGIFLedID(row))) {
        // The animation stays in the list and its copy on disk.
        ardel::tellStoreRefused(this);
        return;
    }
    removeImportedCopy(m_list->GetItemGIFFilePath(row));
    m_list->deleteItem(row);
    m_list->SetSelectItem(0);
    PlayGIF(m_list->GetItemGIFFilePath(0));
}

void ViewTabLCD::slot_click_timesync()
{
    int dataMode = 0;
    int timeMode = 0;
    {
        // The formats are of the keyboard the dialog was opened for: they
        // are stored and sent only while it is still the selected one.
        const GData::DialogOpen open;
        GetDataTimeMode(dataMode, timeMode);
        ViewTabLCDTimeSync dialog(this);
        dialog.init_ui(dataMode, timeMode);
        dialog.exec();
        dataMode = dialog.dataMode;
        timeMode = dialog.timeMode;
        if (!open.keyboardStillThereOrTell(this))
            return;
    }
    // Both formats are stored or neither; formats the store refused are
    // not sent (the keyboard keeps showing what the store still holds).
    DeviceDB* db = DeviceDB::getDBInst();
    const bool stored = db->runTransaction([&]() {
        return db->updateConfigData(kStoreProfile, ConfigKey::DataMode, QString::number(dataMode))
               && db->updateConfigData(kStoreProfile, ConfigKey::TimeMode, QString::number(timeMode));
    });
    if (!stored) {
        ardel::tellStoreRefused(this);
        return;
    }
    emit signal_lcdview_task(TaskCode::LcdTimeSync);
}

void ViewTabLCD::sendToSlot(int slot)
{
    // Set before the signal, because a directly connected receiver runs inside the emit and may
    // take its snapshot there.
    m_target_slot = slot;
    emit signal_lcdview_task(TaskCode::LcdUpload);
}

void ViewTabLCD::slot_click_sendkb0() { sendToSlot(0); }
void ViewTabLCD::slot_click_sendkb1() { sendToSlot(1); }
void ViewTabLCD::slot_click_sendkb2() { sendToSlot(2); }
void ViewTabLCD::slot_click_sendkb3() { sendToSlot(3); }
