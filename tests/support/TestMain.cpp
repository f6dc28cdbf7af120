/*
 * Points the process at temporary XDG directories and makes faulty signal connections fatal.
 * prepareEnvironment() has to come before the QApplication, which picks its platform when it is
 * built; freshDataHome() can move the data directory again later. The directories are owned by one
 * static list.
 */
#include "TestMain.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ardel::test {

namespace {

// Destroying the list at a normal exit removes the directories; abort() skips that and leaves them
// on disk.
std::vector<std::unique_ptr<QTemporaryDir>>& tempDirs()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

QString makeTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ardel-test-XXXXXX"));
    if (!dir->isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        std::abort();
    }
    // Taken before the move, which leaves dir null.
    QString path = dir->path();
    tempDirs().push_back(std::move(dir));
    return path;
}

QString g_dataHome;
QtMessageHandler g_previousHandler = nullptr;

void strictHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
    else
        std::fprintf(stderr, "%s\n", qPrintable(msg));
    if (type == QtWarningMsg && msg.contains(QLatin1String("QObject::connect"))) {
        std::fprintf(stderr, "FAIL: signal/slot connection warning: %s\n", qPrintable(msg));
        std::abort();
    }
}

} // namespace

void prepareEnvironment()
{
    g_dataHome = makeTempDir();
    qputenv("XDG_DATA_HOME", g_dataHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", makeTempDir().toUtf8());
    qputenv("XDG_CACHE_HOME", makeTempDir().toUtf8());
    qputenv("XDG_RUNTIME_DIR", makeTempDir().toUtf8());
    // A platform already named in the environment wins over offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(strictHandler);
}

QString dataHome()
{
    return g_dataHome;
}

QString freshDataHome()
{
    // g_dataHome is not updated, so dataHome() still returns the first directory after this.
    QString path = makeTempDir();
    qputenv("XDG_DATA_HOME", path.toUtf8());
    return path;
}

QString appDataDir()
{
    // Looked up on every call, so the result follows the XDG_DATA_HOME that freshDataHome() sets.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace ardel::test
