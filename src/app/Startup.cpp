#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <memory>

#include "widgets/GData.h"
#include "app/MainWindow.h"
#include "widgets/UIMessageBox.h"

namespace ardel {

QString configFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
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

int chooseLanguage(const QString& systemLocaleName)
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const int stored = settings.value(QStringLiteral("config/LCID")).toInt();
    GData& g = GData::GDataInst();
    if (stored != 0) {
        g.SetLanguageLCID(stored);
        return stored;
    }
    const int lcid = systemLocaleName == QLatin1String("zh_CN") ? 2052 : 1033;
    g.SetLanguageLCID(lcid);
    settings.setValue(QStringLiteral("config/LCID"), QString::number(lcid));
    settings.sync();
    return lcid;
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

QString shownPath(const QString& path)
{
    const QString home = QDir::homePath();
    QString shown = path;
    if (!home.isEmpty() && home != QLatin1String("/")
        && (shown == home || shown.startsWith(home + QLatin1Char('/'))))
        shown = QLatin1Char('~') + shown.mid(home.size());
    return QDir::toNativeSeparators(shown);
}

std::unique_ptr<QLockFile> lockDataDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    auto lock = std::make_unique<QLockFile>(dir + QStringLiteral("/ardel-keyboard.lock"));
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
    registerFonts();
    chooseLanguage(QLocale::system().name());

    const std::unique_ptr<QLockFile> lock = lockDataDirectory();
    if (!lock) {
        UIMessageBox box;
        box.setMsgInfo(GData::GDataInst().GetLan(1235).arg(
                           shownPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
                       QStringLiteral("Ardel Keyboard"), 1);
        box.exec();
        return 0;
    }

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
