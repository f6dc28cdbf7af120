#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// Function button with a normal and an active image and a caption near its
// bottom edge. It shows the active image while checked, hovered or pressed.
class FuncButton : public QPushButton
{
    Q_OBJECT
public:
    // ---- part of the interface, not called by the program
    // The whole class: the program makes none.
    FuncButton(QWidget* parent, QString caption);

    void setPixmap(QString normal, QString active);
    void setCheck(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_active;
    int m_state = 0;
    bool m_checked = false;
    QString m_caption;
};
