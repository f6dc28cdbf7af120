#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace ardel {

// What IconButton and ProfileButton share: a background sprite, an icon
// sprite and a caption, each drawn for the button's state (0 normal,
// 1 hover, 2 pressed). Missing frames are not drawn.
struct IconCaptionLook
{
    QList<QPixmap> bkgFrames;
    int bkgCount = 0;
    QList<QPixmap> iconFrames;
    int iconCount = 0;
    QRect iconRect;
    QList<QColor> colors{QColor(55, 55, 55), QColor(255, 255, 255), QColor(255, 255, 255), QColor(50, 50, 50)};
    int state = 0;
    QString caption;

    // Cut the image into count equal frames side by side (count < 1 only
    // stores the count). A repeated call replaces the earlier frames.
    void setBkgPixmap(const QString& path, int count);
    void setIconPixmap(const QString& path, int count, const QRect& rect);

    // Background centred in size, icon at iconRect, caption in captionRect.
    void paint(QPainter& painter, const QSize& size, const QRect& captionRect, int captionAlign) const;
};

} // namespace ardel
