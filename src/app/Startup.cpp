#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <memory>

#include "widgets/GData.h"
#include "app/MainWindow.h"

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

int runProgram(QApplication& app, const std::function<void(MainWindow&)>& beforeExec)
{
    registerFonts();
    chooseLanguage(QLocale::system().name());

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
