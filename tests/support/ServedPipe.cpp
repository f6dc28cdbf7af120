#include "ServedPipe.h"

#include <QFile>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardel::test {

ServedPipe::ServedPipe(const QString& path, const QByteArray& bytes)
    : m_path(path)
    , m_native(QFile::encodeName(path))
    , m_bytes(bytes)
{
    m_made = ::mkfifo(m_native.constData(), 0600) == 0;
    if (!m_made)
        return;
    // The pipe itself, also once the program has removed or replaced it:
    // every later open goes through this descriptor, never by the name,
    // which may by then stand for a file the program put there.
    m_pipe = ::open(m_native.constData(), O_PATH | O_CLOEXEC);
    if (m_pipe < 0) {
        ::unlink(m_native.constData());
        m_made = false;
        return;
    }
    // A reader that only looked and closed again leaves a writer without
    // one: its write fails rather than ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    m_writer = std::thread([this]() {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_pipe);
        while (!m_stop) {
            // Waits until some reader opens the pipe.
            const int fd = ::open(self.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            // Written without blocking: a reader that keeps the pipe open
            // without reading lets it fill up, and the writer must still
            // see the end of the test.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            qint64 done = 0;
            while (!m_stop && done < m_bytes.size()) {
                const ssize_t n = ::write(fd, m_bytes.constData() + done, size_t(m_bytes.size() - done));
                if (n > 0) {
                    done += n;
                } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    pollfd room { fd, POLLOUT, 0 };
                    ::poll(&room, 1, 50);
                } else {
                    break;
                }
            }
            ::close(fd);
        }
    });
}

ServedPipe::~ServedPipe()
{
    if (!m_made)
        return;
    m_stop = true;
    // A reader of our own releases a writer that waits in open(); it stays
    // open until the writer is gone, so a new open() cannot wait either.
    // It is opened through the pipe's own descriptor: the name may by now
    // stand for something else, or for nothing.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_pipe);
    const int fd = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_writer.join();
    if (fd >= 0)
        ::close(fd);
    // Removed only when the name still stands for this very pipe.
    struct stat own;
    struct stat st;
    if (::fstat(m_pipe, &own) == 0 && ::lstat(m_native.constData(), &st) == 0 && S_ISFIFO(st.st_mode)
        && st.st_dev == own.st_dev && st.st_ino == own.st_ino)
        ::unlink(m_native.constData());
    ::close(m_pipe);
}

} // namespace ardel::test
