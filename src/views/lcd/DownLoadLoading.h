#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class ProcessCtrl;

// The progress dialog of a screen-animation upload: frameless, always on
// top, not modal. The main window shows it and deletes it; the user cannot
// close it (Esc or the window system) while the upload runs, since the
// window stays disabled until the upload's end.
class DownLoadLoading : public QDialog
{
    Q_OBJECT
public:
    explicit DownLoadLoading(QWidget* parent = nullptr);
    ~DownLoadLoading() override;

    // "Loading: <percent>%" and the bar at percent.
    void setProcess(int percent);

    // A line below the bar, e.g. that the program ends after the upload.
    void setNote(const QString& text);

    QString percentageText() const;
    int barValue() const;
    QString noteText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_background = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_percentage = nullptr;
    ProcessCtrl* m_bar = nullptr;
    QLabel* m_note = nullptr;
    int m_drag_height = 200;
    QPoint m_drag_offset;
    bool m_dragging = false;
};
