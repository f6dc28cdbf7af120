#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

#include "widgets/IconCaptionLook.h"

// Button with a background sprite, an icon sprite and a caption to the right
// of the icon. Both sprites hold one frame per state (normal, hover,
// pressed); missing frames are not drawn.
class IconButton : public QPushButton
{
    Q_OBJECT
public:
    IconButton(QWidget* parent, QString caption);

    // Cut the image into count equal frames side by side (count < 1 only
    // stores the count). A repeated call replaces the earlier frames.
    void setBkgPixmap(QString path, int count);
    void setIconPixmap(QString path, int count, QRect iconRect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ardel::IconCaptionLook m_look;
};
