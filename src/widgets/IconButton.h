#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>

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
    QList<QPixmap> m_bkgFrames;
    int m_bkgCount = 0;
    QList<QPixmap> m_iconFrames;
    int m_iconCount = 0;
    QRect m_iconRect;
    QList<QColor> m_colors;
    int m_state = 0;
    QString m_caption;
};
