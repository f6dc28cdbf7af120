/*
 * Creates the data folder with an owner-only mode and shortens paths for display; the two
 * functions share no state.
 */
#include "store/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace ardel {

bool makeDataFolder(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    if (QFileInfo(dir).isDir())
        return true;
    // cleanPath drops a trailing slash, so "/a/b/" yields the parent "/a"; otherwise mkpath would
    // make the folder itself, with the default mode.
    const QString parent = QFileInfo(QDir::cleanPath(dir)).path();
    if (!QDir().mkpath(parent))
        return false;
    // Made with its mode at once, never readable by others for a moment.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST also covers a plain file at that path, hence this last look.
    return QFileInfo(dir).isDir();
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

} // namespace ardel
