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
    const QString parent = QFileInfo(QDir::cleanPath(dir)).path();
    if (!QDir().mkpath(parent))
        return false;
    // Made with its mode at once, never readable by others for a moment.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(dir).isDir();
}

} // namespace ardel
