#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>

// Like IconButton, but the caption is centred on the whole button and can be
// replaced.
class ProfileButton : public QPushButton
{
    Q_OBJECT
public:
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
    QList<QPixmap> m_bkgFrames;
    int m_bkgCount = 0;
    QList<QPixmap> m_iconFrames;
    int m_iconCount = 0;
    QRect m_iconRect;
    QList<QColor> m_colors;
    int m_state = 0;
    QString m_caption;
};
