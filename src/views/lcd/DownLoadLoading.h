#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class ProcessCtrl;

// The progress dialog of a screen-animation upload: frameless, always on
// top, not modal. The main window shows it and deletes it.
class DownLoadLoading : public QDialog
{
    Q_OBJECT
public:
    explicit DownLoadLoading(QWidget* parent = nullptr);
    ~DownLoadLoading() override;

    // "Loading: <percent>%" and the bar at percent.
    void setProcess(int percent);

    QString percentageText() const;
    int barValue() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_background = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_percentage = nullptr;
    ProcessCtrl* m_bar = nullptr;
    int m_drag_height = 200;
    QPoint m_drag_offset;
    bool m_dragging = false;
};
