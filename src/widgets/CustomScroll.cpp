/*
 * Keeps the range and position of a scroll model and works out the thumb's length. Both setters
 * end in the virtual SetRange(), so a subclass that overrides it can lay its thumb out on each
 * change. Here SetRange() and paintEvent() do nothing.
 */
#include "widgets/CustomScroll.h"

#include <climits>
#include <cmath>

CustomScroll::CustomScroll(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    show();
}

bool CustomScroll::SetScrollMaxRange(int range)
{
    m_range = range;
    SetRange();
    return true;
}

bool CustomScroll::SetScrollCurrentPos(int pos)
{
    m_pos = pos;
    SetRange();
    return true;
}

int CustomScroll::thumbLength() const
{
    const int h = height();
    // Without a range the whole content fits: the thumb spans the bar.
    double length = h;
    if (m_range > 0)
        length = std::trunc(double(h) * (double(m_page) / double(m_range)));
    // With height and page 600, a range of 2400 gives 150; a range of 6000 gives 60, raised to
    // 100.
    if (length < 100.0)
        length = 100.0;
    if (length > double(INT_MAX))
        length = double(INT_MAX);
    return int(length);
}

bool CustomScroll::SetScrollFinalPos()
{
    if (m_range <= 0)
        return false;
    const int h = height();
    const double t = std::trunc(double(h) * double(m_page) / double(m_range));
    if (t == double(h) || thumbLength() == h)
        return false;
    m_pos = m_range;
    SetRange();
    return true;
}

int CustomScroll::MoveRange(int)
{
    return 0;
}

void CustomScroll::SetRange()
{
}

void CustomScroll::paintEvent(QPaintEvent*)
{
}
