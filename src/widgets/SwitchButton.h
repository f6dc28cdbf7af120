#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// On/off switch drawn from two four-frame sprites. A left press flips the
// switch at once; clicked() follows on a release over the button, so a slot
// connected to it already reads the new position in m_checked.
class SwitchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    void setPixmap(QString onPath, QString offPath);
    // Sets the position and repaints; emits nothing.
    void setCheck(bool on);

    // The switch position, true = on.
    bool m_checked = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_onFrames[4];
    QPixmap m_offFrames[4];
    int m_state = 0;
};
