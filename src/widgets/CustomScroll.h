#pragma once

#include <QRect>
#include <QWidget>

// Scroll model of the owner-drawn lists: a position 0..m_range that the
// thumb's travel maps onto. The owner passes its content height as the
// range and reads m_range and m_pos back when it paints.
class CustomScroll : public QWidget
{
    Q_OBJECT
public:
    explicit CustomScroll(QWidget* parent = nullptr);

    bool SetScrollMaxRange(int range);
    // Scrolls to the end without emitting; false when there is nothing to
    // scroll.
    bool SetScrollFinalPos();

    // Moves the thumb by dy pixels; returns the distance applied.
    virtual int MoveRange(int dy);
    // Lays the thumb out from the page, the range and the position.
    virtual void SetRange();

    // ---- part of the interface, not called by the program
    // Sets the position without emitting.
    bool SetScrollCurrentPos(int pos);

    int m_range = 1000;
    int m_pos = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

    // Thumb length for the current height: at least 100 pixels.
    int thumbLength() const;

    bool m_needScroll = false;
    int m_page = 0;
    QRect m_thumb;
    int m_mouseState = 0;
};
