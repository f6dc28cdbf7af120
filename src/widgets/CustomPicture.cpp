/*
 * Loads a picture together with a show mode, then draws it by that mode on each paint. The
 * nine-patch modes draw through a helper that this widget owns, builds in setPixmap and frees in
 * the destructor.
 */
#include "widgets/CustomPicture.h"

#include <QPainter>

#include "widgets/NinePatchPainter.h"

CustomPicture::CustomPicture(QWidget* parent)
    : QWidget(parent)
{
    show();
}

CustomPicture::~CustomPicture()
{
    delete m_painter;
    m_painter = nullptr;
}

void CustomPicture::setPixmap(QString path, enumShowMode mode)
{
    m_picture = QPixmap(path);
    m_mode = mode;
    if (mode == SHOW_NINEPATCH || mode == SHOW_NINEPATCH2) {
        // The helper is built from one picture, so a new picture needs a new helper; deleting the
        // initial null pointer is harmless.
        delete m_painter;
        m_painter = new NinePatchPainter(m_picture, 10, 10, 10, 10, true, true);
    }
}

void CustomPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    switch (m_mode) {
    case SHOW_NORMAL:
        painter.drawPixmap(0, 0, m_picture);
        break;
    case SHOW_TILE:
        // A picture that did not load has no tiles.
        if (pw < 1 || ph < 1)
            break;
        for (int i = 0; i <= w / pw; ++i) {
            for (int j = 0; j <= h / ph; ++j) {
                // The last column and row are cut to what is left. With w 25 and pw 10 the widths
                // are 10, 10 and 5; with w 20 the third is 0 and is skipped.
                const int tileWidth = qMin(pw, w - pw * i);
                const int tileHeight = qMin(ph, h - ph * j);
                if (tileWidth <= 0 || tileHeight <= 0)
                    continue;
                painter.drawPixmap(pw * i, ph * j, m_picture, 0, 0, tileWidth, tileHeight);
            }
        }
        break;
    case SHOW_STRETCH:
        painter.drawPixmap(QRect(0, 0, w, h), m_picture);
        break;
    case SHOW_NINEPATCH:
    case SHOW_NINEPATCH2:
        if (m_painter)
            m_painter->paint(&painter, rect(), 10, 10, 10, 10);
        break;
    default:
        break;
    }
}
