#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace ardel::test {

// A named pipe made at `path` whose writer hands `bytes` to every reader
// that opens it and then closes its end. A program that opens the pipe as
// a file, waiting in open() for a writer, so gets a whole file and an end
// instead of hanging the test: the fault shows as a file that was read.
// Made with the object and removed with it (unless the program removed it
// or put something else in its place); the writer runs on its own thread.
// The writer only ever opens the pipe it made (through the descriptor it
// holds), so a file the program puts at that path later is never written.
class ServedPipe
{
public:
    ServedPipe(const QString& path, const QByteArray& bytes);
    ~ServedPipe();
    ServedPipe(const ServedPipe&) = delete;
    ServedPipe& operator=(const ServedPipe&) = delete;

    // Whether the pipe was made.
    bool made() const { return m_made; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_native;
    QByteArray m_bytes;
    bool m_made = false;
    int m_pipe = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_writer;
};

} // namespace ardel::test
