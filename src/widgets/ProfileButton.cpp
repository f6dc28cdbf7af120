#include "widgets/ProfileButton.h"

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

ProfileButton::ProfileButton(QWidget* parent, QString caption)
    : QPushButton(parent)
    , m_colors({ QColor(55, 55, 55), QColor(255, 255, 255), QColor(255, 255, 255), QColor(50, 50, 50) })
    , m_caption(caption)
{
    setCursor(Qt::PointingHandCursor);
    m_bkgFrames.clear();
    m_iconFrames.clear();
    show();
}

void ProfileButton::setBkgPixmap(QString path, int count)
{
    m_bkgCount = count;
    if (count < 1)
        return;
    cutInto(m_bkgFrames, path, count);
}

void ProfileButton::setIconPixmap(QString path, int count, QRect iconRect)
{
    m_iconCount = count;
    m_iconRect = iconRect;
    if (count < 1)
        return;
    cutInto(m_iconFrames, path, count);
}

void ProfileButton::SetTitle(QString title)
{
    m_caption = title;
    update();
}

void ProfileButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void ProfileButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void ProfileButton::enterEvent(QEvent* event)
{
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void ProfileButton::leaveEvent(QEvent* event)
{
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void ProfileButton::paintEvent(QPaintEvent*)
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
        painter.drawText(rect(), Qt::AlignCenter, m_caption);
    }
}
