#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

#include "widgets/IconCaptionLook.h"

// Like IconButton, but the caption is centred on the whole button and can be
// replaced.
class ProfileButton : public QPushButton
{
    Q_OBJECT
public:
    // ---- part of the interface, not called by the program
    // The whole class: the program makes none.
    ProfileButton(QWidget* parent, QString caption);

    // Cut the image into count equal frames side by side (count < 1 only
    // stores the count). A repeated call replaces the earlier frames.
    void setBkgPixmap(QString path, int count);
    void setIconPixmap(QString path, int count, QRect iconRect);

    void SetTitle(QString title);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ardel::IconCaptionLook m_look;
};
