/*
 * Paints a background and a percentage fill, both cut from one image: its top half is the fill,
 * its bottom half the background.
 */
#include "widgets/ProcessCtrl.h"

#include <QPainter>

#include <climits>

#include "widgets/SpriteFrames.h"

ProcessCtrl::ProcessCtrl(QWidget* parent)
    : QWidget(parent)
{
    show();
}

void ProcessCtrl::setPixmap(QString path)
{
    ardel::splitBarImage(QPixmap(path), &m_fill, &m_background);
}

void ProcessCtrl::setProcess(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

int ProcessCtrl::getProcess()
{
    return m_percent;
}

void ProcessCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    painter.drawPixmap(QRect(0, 3, w, m_background.height()), m_background);
    if (m_percent > 0) {
        // Computed in 64 bits so that a large percentage cannot overflow. At 200 pixels wide, 5
        // percent gives 10; the whole fill image is squeezed into that width, not cropped.
        const qint64 fillWidth = qMin<qint64>(qint64(w) * m_percent / 100, INT_MAX);
        if (fillWidth > 0)
            painter.drawPixmap(QRect(0, 0, int(fillWidth), m_fill.height()), m_fill);
    }
}
