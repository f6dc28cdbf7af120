/*
 * Cuts sprites into frames and paints the background, icon and caption, in that order, for the
 * current state. The setters only load; the owning widget sets the state and asks for repaints.
 */
#include "widgets/IconCaptionLook.h"

#include <QPainter>

#include "widgets/SpriteFrames.h"

namespace ardel {

namespace {

void cutInto(QList<QPixmap>& list, const QString& path, int count)
{
    list.clear();
    const QVector<QPixmap> frames = cutFrames(QPixmap(path), count);
    for (const QPixmap& frame : frames)
        list.append(frame);
}

const QPixmap* frameAt(const QList<QPixmap>& list, int index)
{
    // Covers a sprite that was never loaded or has fewer frames than there are states; paint()
    // then skips that layer.
    if (index < 0 || index >= list.size() || list.at(index).isNull())
        return nullptr;
    return &list.at(index);
}

} // namespace

void IconCaptionLook::setBkgPixmap(const QString& path, int count)
{
    bkgCount = count;
    // Frames from an earlier call stay in place.
    if (count < 1)
        return;
    cutInto(bkgFrames, path, count);
}

void IconCaptionLook::setIconPixmap(const QString& path, int count, const QRect& rect)
{
    iconCount = count;
    iconRect = rect;
    if (count < 1)
        return;
    cutInto(iconFrames, path, count);
}

void IconCaptionLook::paint(QPainter& painter, const QSize& size, const QRect& captionRect, int captionAlign) const
{
    if (const QPixmap* bkg = frameAt(bkgFrames, state))
        painter.drawPixmap((size.width() - bkg->width()) / 2, (size.height() - bkg->height()) / 2, *bkg);
    // An icon with a single frame shows it in each state, while a single-frame background shows
    // only in state 0.
    if (const QPixmap* icon = frameAt(iconFrames, iconCount != 1 ? state : 0))
        painter.drawPixmap(iconRect.topLeft(), *icon);

    if (!caption.isEmpty()) {
        painter.setFont(QFont(QStringLiteral("Arial"), 12));
        painter.setPen(colors.value(state));
        painter.drawText(captionRect, captionAlign, caption);
    }
}

} // namespace ardel
