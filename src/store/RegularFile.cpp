/*
 * Opens a path read-only by checking the descriptor it has just opened and then handing that same
 * descriptor to the QFile.
 */
#include "store/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardel {

bool openRegularFile(const QString& path, QFile& file)
{
    if (file.isOpen())
        file.close();
    if (path.isEmpty())
        return false;
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Reads of a regular file never wait for data; the flag only mattered
    // for the open itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Only records the name for fileName(); the open below uses the descriptor.
    file.setFileName(path);
    // The QFile takes over the descriptor only when this succeeds, so a failure has to close it
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace ardel
