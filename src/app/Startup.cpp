#include "app/Startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "widgets/GData.h"
#include "app/MainWindow.h"
#include "store/DataFolder.h"
#include "store/RegularFile.h"
#include "widgets/UIMessageBox.h"

namespace ardel {

QString configFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makeDataFolder(dir);
    return dir + QStringLiteral("/config.ini");
}

void registerFonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/OpenSans-Regular.ttf"));
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Cabin-SemiBold.otf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return;
    QFont font(families.first(), 15);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
}

namespace {

// How a settings file that is no regular file was dealt with.
enum class SettingsAside { None, Moved, NotMoved };

struct SettingsPath
{
    bool usable = false;
    SettingsAside aside = SettingsAside::None;
    QString path;
    QString movedTo;
};

// Looks at the entry with lstat() and stat() only: nothing is opened.
SettingsPath examineSettingsFile()
{
    SettingsPath result;
    result.path = configFilePath();
    const QByteArray native = QFile::encodeName(result.path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        // Nothing there: QSettings makes the file. A folder that cannot
        // be looked into is no place for it either.
        result.usable = errno == ENOENT;
        return result;
    }
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        result.usable = true;
        return result;
    }
    // The entry itself is renamed: a link goes, never what it names.
    for (int n = 1; n < 10; ++n) {
        QString aside = result.path + QStringLiteral(".old");
        if (n > 1)
            aside += QString::number(n);
        const QByteArray to = QFile::encodeName(aside);
        struct stat taken;
        if (::lstat(to.constData(), &taken) == 0)
            continue;
        if (::rename(native.constData(), to.constData()) == 0) {
            result.usable = true;
            result.aside = SettingsAside::Moved;
            result.movedTo = aside;
            return result;
        }
        break;
    }
    result.aside = SettingsAside::NotMoved;
    return result;
}

QString settingsMessage(const SettingsPath& p)
{
    GData& g = GData::GDataInst();
    switch (p.aside) {
    case SettingsAside::Moved:
        return g.GetLan(1293).arg(shownPath(p.movedTo));
    case SettingsAside::NotMoved:
        return g.GetLan(1294).arg(shownPath(p.path));
    case SettingsAside::None:
        break;
    }
    return QString();
}

} // namespace

int chooseLanguage(const QString& systemLocaleName, QString* message)
{
    const SettingsPath p = examineSettingsFile();
    GData& g = GData::GDataInst();
    int lcid = 0;
    if (p.usable) {
        QSettings settings(p.path, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        lcid = settings.value(QStringLiteral("config/LCID")).toInt();
    }
    if (lcid == 0) {
        lcid = systemLocaleName == QLatin1String("zh_CN") ? 2052 : 1033;
        if (p.usable) {
            QSettings settings(p.path, QSettings::IniFormat);
            settings.setIniCodec("UTF-8");
            settings.setValue(QStringLiteral("config/LCID"), QString::number(lcid));
            settings.sync();
        }
    }
    g.SetLanguageLCID(lcid);
    if (message)
        *message = settingsMessage(p);
    return lcid;
}

QString storeLanguage(int lcid)
{
    const SettingsPath p = examineSettingsFile();
    if (p.usable) {
        QSettings settings(p.path, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("config/LCID"), QString::number(lcid));
        settings.sync();
    }
    return settingsMessage(p);
}

void centreOnPrimaryScreen(QWidget& window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - window.width()) / 2,
                area.y() + (area.height() - window.height()) / 2);
}

namespace {

// What a lock file says of its holder. QLockFile writes the holder's
// process id, application name and host name, one per line.
struct LockContents
{
    bool namesHolder = false;
    QString host;
};

LockContents readLockContents(const QString& path)
{
    LockContents contents;
    QFile file;
    if (!openRegularFile(path, file))
        return contents;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    contents.namesHolder = ok && pid > 0;
    contents.host = QString::fromLocal8Bit(lines.value(2).trimmed());
    return contents;
}

// Whether a live holder keeps the lock file open under its lock (QLockFile
// takes one as soon as it has created the file, before writing to it).
bool heldByALiveHolder(const QString& path)
{
    QFile file;
    if (!openRegularFile(path, file))
        return false;
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Moves a lock that names no holder out of the way.
void replaceStaleLock(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        // Emptied directories go; one holding anything is moved aside.
        if (!QDir().rmdir(path))
            QFile::rename(path, path + QStringLiteral(".stale-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        return;
    }
    if (!info.exists() || info.isSymLink() || heldByALiveHolder(path))
        return;
    if (!readLockContents(path).namesHolder)
        QFile::remove(path);
}

// The write end of the pipe through which the handler of the closing
// signals reaches the GUI thread; -1 while no one listens.
volatile std::sig_atomic_t g_closeSignalFd = -1;

void onCloseSignal(int)
{
    const int saved = errno;
    const int fd = g_closeSignalFd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a request: this one may go.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

CloseSignals::CloseSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(m_fds[0], bytes, sizeof bytes) > 0) {
        }
        if (m_onSignal)
            m_onSignal();
    });
    g_closeSignalFd = m_fds[1];
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        // A signal the program was started with ignored (under nohup, say)
        // stays ignored: whoever started it asked for that.
        if (::sigaction(kCloseSignals[i], nullptr, &m_previous[i]) == 0 && m_previous[i].sa_handler == SIG_IGN)
            continue;
        ::sigaction(kCloseSignals[i], &action, &m_previous[i]);
    }
}

CloseSignals::~CloseSignals()
{
    if (m_fds[0] < 0)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kCloseSignals[i], &m_previous[i], nullptr);
    g_closeSignalFd = -1;
    m_notifier.reset();
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

QString dataLockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ardel-keyboard.lock");
}

QString dataLockHostElsewhere()
{
    const QString path = dataLockPath();
    if (!QFileInfo(path).isFile())
        return QString();
    const LockContents contents = readLockContents(path);
    if (!contents.namesHolder || contents.host.isEmpty()
        || contents.host == QSysInfo::machineHostName())
        return QString();
    return contents.host;
}

std::unique_ptr<QLockFile> lockDataDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makeDataFolder(dir);
    replaceStaleLock(dataLockPath());
    auto lock = std::make_unique<QLockFile>(dataLockPath());
    // Never stale by age: only when the copy holding it has ended.
    lock->setStaleLockTime(0);
    // A directory where no lock file can be made is no sign of another
    // copy: the program runs, and the settings file's own check speaks.
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError)
        return nullptr;
    return lock;
}

int runProgram(QApplication& app, const std::function<void(MainWindow&)>& beforeExec)
{
    // SIGTERM, SIGINT and SIGHUP close the window as its close button
    // does: what runs on the GUI thread (a keyboard's command sequence)
    // ends first, an upload in progress runs to its end, and the lock is
    // released on the way out. One that comes while a start-up message is
    // open, before the window exists (also one the window shows while it
    // is being made), closes the message, and every one that opens after
    // it, as unanswered: the program ends there, or the window closes as
    // soon as it is there.
    QPointer<MainWindow> target;
    bool closeAsked = false;
    QTimer closeMessages;
    closeMessages.setInterval(0);
    QObject::connect(&closeMessages, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    CloseSignals closeSignals([&] {
        closeAsked = true;
        if (target) {
            target->close();
            return;
        }
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
        closeMessages.start();
    });

    registerFonts();
    QString settingsProblem;
    chooseLanguage(QLocale::system().name(), &settingsProblem);
    if (!settingsProblem.isEmpty()) {
        UIMessageBox box;
        box.setMsgInfo(settingsProblem, QStringLiteral("Ardel Keyboard"), 1);
        box.exec();
    }
    if (closeAsked)
        return 0;

    std::unique_ptr<QLockFile> lock = lockDataDirectory();
    const QString otherHost = lock ? QString() : dataLockHostElsewhere();
    if (!lock && !otherHost.isEmpty()) {
        // A copy on another host cannot be looked for from here: the user
        // may remove its lock when none runs there.
        UIMessageBox box;
        box.setMsgInfo(GData::GDataInst().GetLan(1274).arg(otherHost, shownPath(dataLockPath())),
                       QStringLiteral("Ardel Keyboard"), 2);
        if (box.exec() == 1 && !closeAsked && QFile::remove(dataLockPath()))
            lock = lockDataDirectory();
        if (!lock || closeAsked)
            return 0;
    }
    if (!lock) {
        UIMessageBox box;
        box.setMsgInfo(GData::GDataInst().GetLan(1235).arg(
                           shownPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
                       QStringLiteral("Ardel Keyboard"), 1);
        box.exec();
        return 0;
    }
    if (closeAsked)
        return 0;

    // No translation ships under these names; the texts come from the
    // language tables. A translator that does not load is skipped.
    auto translator = std::make_unique<QTranslator>();
    bool installed = false;
    for (const QString& language : QLocale::system().uiLanguages()) {
        if (translator->load(QStringLiteral(":/i18n/DeviceDriver_") + QLocale(language).name())) {
            app.installTranslator(translator.get());
            installed = true;
            break;
        }
    }

    int result = 0;
    {
        MainWindow window;
        target = &window;
        closeMessages.stop();
        if (closeAsked)
            QTimer::singleShot(0, &window, &QWidget::close);
        centreOnPrimaryScreen(window);
        window.show();
        if (beforeExec)
            beforeExec(window);
        result = app.exec();
    }
    if (installed)
        app.removeTranslator(translator.get());
    return result;
}

} // namespace ardel
