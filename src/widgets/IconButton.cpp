#include "widgets/IconButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

namespace {

void cutInto(QList<QPixmap>& list, const QString& path, int count)
{
    list.clear();
    const QVector<QPixmap> frames = ardel::cutFrames(QPixmap(path), count);
    for (const QPixmap& frame : frames)
        list.append(frame);
}

const QPixmap* frameAt(const QList<QPixmap>& list, int index)
{
    if (index < 0 || index >= list.size() || list.at(index).isNull())
        return nullptr;
    return &list.at(index);
}

} // namespace

IconButton::IconButton(QWidget* parent, QString caption)
    : QPushButton(parent)
    , m_colors({ QColor(55, 55, 55), QColor(255, 255, 255), QColor(255, 255, 255), QColor(50, 50, 50) })
    , m_caption(caption)
{
    setCursor(Qt::PointingHandCursor);
    m_bkgFrames.clear();
    m_iconFrames.clear();
    show();
}

void IconButton::setBkgPixmap(QString path, int count)
{
    m_bkgCount = count;
    if (count < 1)
        return;
    cutInto(m_bkgFrames, path, count);
}

void IconButton::setIconPixmap(QString path, int count, QRect iconRect)
{
    m_iconCount = count;
    m_iconRect = iconRect;
    if (count < 1)
        return;
    cutInto(m_iconFrames, path, count);
}
void IconButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void IconButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void IconButton::enterEvent(QEvent* event)
{
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (const QPixmap* bkg = frameAt(m_bkgFrames, m_state))
        painter.drawPixmap((w - bkg->width()) / 2, (h - bkg->height()) / 2, *bkg);
    if (const QPixmap* icon = frameAt(m_iconFrames, m_iconCount != 1 ? m_state : 0))
        painter.drawPixmap(m_iconRect.topLeft(), *icon);

    if (!m_caption.isEmpty()) {
        painter.setFont(QFont(QStringLiteral("Arial"), 12));
        painter.setPen(m_colors.value(m_state));
        painter.drawText(QRect(QPoint(m_iconRect.right() + 10, 0), QPoint(w - 1, h - 1)),
                         Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    }
}
