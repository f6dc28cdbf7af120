#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// A tab button of the main window: a four-frame sprite centred in the
// button; the current tab shows its pressed frame.
class tabButton : public QPushButton
{
    Q_OBJECT
public:
    explicit tabButton(QWidget* parent = nullptr);

    void setPixmap(QString path);
    // Marks this tab as the current one (or not) and repaints; emits nothing.
    void setTabCheck(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_frames[4];
    int m_state = 0;
    bool m_checked = false;
};
