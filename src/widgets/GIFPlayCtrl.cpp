#include "widgets/GIFPlayCtrl.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QTimer>

#include "device/ScreenImage.h"
#include "store/RegularFile.h"

namespace {

// Frames without a delay of their own are shown this long, as browsers do.
const int kDefaultFrameDelayMs = 100;

// The movie's current frame as it should look: areas a frame leaves
// transparent show the black box behind the preview, as on the screen.
QPixmap currentFrame(const QMovie* movie)
{
    return QPixmap::fromImage(ardel::lcd::withGifAlpha(movie->currentImage()));
}

} // namespace

GIFPlayCtrl::GIFPlayCtrl(QWidget* parent)
    : QWidget(parent)
{
    m_label = new QLabel(this);
    m_movie = new QMovie(this);
    m_file = new QFile(this);
    m_timer = new QTimer(this);
    m_label->setMovie(m_movie);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(nextFrame()));
    m_frameSize = QSize(-1, -1);
    show();
}

int GIFPlayCtrl::frameDelay() const
{
    const int delay = m_movie->nextFrameDelay();
    return delay > 0 ? delay : kDefaultFrameDelayMs;
}

void GIFPlayCtrl::playFile(QString path)
{
    const int w = width();
    const int h = height();
    // The movie lets go of the old file before it is closed; a path that
    // is no regular file leaves it without one. It reads the open file
    // by its descriptor's name: the movie opens its file again for each
    // loop (over a device it would play once), and that name always
    // opens the regular file checked here.
    m_movie->stop();
    m_movie->setFileName(QString());
    if (ardel::openRegularFile(path, *m_file)) {
        const int fd = m_file->handle();
        m_movie->setFileName(fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : path);
    }
    m_movie->start();

    const QPixmap frame = currentFrame(m_movie);
    m_frameSize = frame.size();

    auto placeLabel = [&](const QSize& size) {
        const int x = int(float(w - size.width()) * 0.5f);
        const int y = int(float(h - size.height()) * 0.5f);
        m_label->setGeometry(x, y, size.width(), size.height());
    };

    if (w >= m_frameSize.width() && h >= m_frameSize.height()) {
        placeLabel(m_frameSize);
        // The label would keep the previous file's last frame until the
        // first tick.
        m_label->setPixmap(frame);
    } else {
        m_frameSize = m_frameSize.scaled(w, h, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        placeLabel(m_frameSize);
        m_label->setPixmap(frame.scaled(m_frameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // A file that did not load has no frames to pace.
    if (frame.isNull() || !m_movie->isValid()) {
        m_timer->stop();
        return;
    }
    m_timer->start(frameDelay());
}

void GIFPlayCtrl::nextFrame()
{
    const QPixmap frame = currentFrame(m_movie);
    m_label->setPixmap(frame.scaled(m_frameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_timer->start(frameDelay());
}
