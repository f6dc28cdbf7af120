#pragma once

#include "widgets/CustomScroll.h"

// The thin vertical scroll bar of the owner-drawn lists: drag the thumb,
// click beside it to page, or scroll rows with ScrollRow.
class VerticalScroll : public CustomScroll
{
    Q_OBJECT
public:
    explicit VerticalScroll(QWidget* parent = nullptr);

    int MoveRange(int dy) override;
    void SetRange() override;
    // Moves the thumb by dy pixels; returns whether it moved.
    bool ScrollRow(int dy);

signals:
    void signal_scroll_changepos(int pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int m_lastY = -1;
};
