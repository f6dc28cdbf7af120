#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "widgets/SpriteFrames.h"

// Helpers of the owner-drawn lists (the Key tab's, the Macro tab's and the
// LCD tab's). Each list keeps heap items with the rectangle of their last
// paint, a hover index and a selected index; hover tracking and clicks use
// the rectangles of the last paint.
namespace ardel::itemlist {

// The event position rounded to whole pixels.
inline QPoint eventPoint(const QMouseEvent* event)
{
    return ardel::roundedPoint(event->localPos());
}

// Hover tracking: a hovered item keeps the hover while the point stays in
// its rectangle; otherwise the first item whose rectangle holds the point
// takes it (-1 for none). Returns the new hover index.
template <typename Item, typename RectOf>
int trackHover(const QVector<Item*>& items, int hover, const QPoint& point, RectOf rectOf)
{
    if (hover >= 0 && hover < items.size() && rectOf(items[hover]).contains(point))
        return hover;
    for (int i = 0; i < items.size(); ++i) {
        if (rectOf(items[i]).contains(point))
            return i;
    }
    return -1;
}

// What every list widget does on construction: the pointing-hand cursor,
// shown, mouse tracking on.
inline void setUpListWidget(QWidget* widget)
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->show();
    widget->setMouseTracking(true);
}

// The items of one list widget and the pointer handling they share. Item
// is the widget's record type and Rect its member that holds the rectangle
// of the last paint. The items are owned here; the widget repaints through
// the owner pointer.
template <typename Item, QRect Item::*Rect>
class ItemList
{
public:
    ItemList(QWidget* owner, int selected)
        : m_owner(owner), m_select_index(selected)
    {
    }
    ~ItemList() { qDeleteAll(m_items); }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    const QVector<Item*>& items() const { return m_items; }
    int count() const { return m_items.size(); }
    bool valid(int index) const { return index >= 0 && index < m_items.size(); }
    Item* at(int index) const { return valid(index) ? m_items[index] : nullptr; }
    int hover() const { return m_hover_index; }
    int selected() const { return m_select_index; }
    // Is the item at index hovered or selected?
    bool highlighted(int index) const { return index == m_hover_index || index == m_select_index; }

    void append(Item* item) { m_items.append(item); }
    void setSelected(int index) { m_select_index = index; }

    // No hover, no selection, every item deleted; repaints.
    void clear()
    {
        m_hover_index = -1;
        m_select_index = -1;
        qDeleteAll(m_items);
        m_items.clear();
        m_owner->update();
    }

    // A left press on the hovered item selects it and hands it to report
    // (which emits the widget's signal); the widget repaints when the
    // selection after report differs from the one before. Other buttons
    // and presses outside every item do nothing.
    template <typename Report>
    void press(const QMouseEvent* event, Report report)
    {
        if (event->button() != Qt::LeftButton || !valid(m_hover_index))
            return;
        const int previous = m_select_index;
        m_select_index = m_hover_index;
        report(m_hover_index, *m_items[m_hover_index]);
        if (m_select_index != previous)
            m_owner->update();
    }

    // A left release repaints.
    void release(const QMouseEvent* event)
    {
        if (event->button() == Qt::LeftButton)
            m_owner->update();
    }

    // Hover tracking on a pointer move; repaints when the hover changed.
    void move(const QMouseEvent* event)
    {
        const int previous = m_hover_index;
        m_hover_index = trackHover(m_items, m_hover_index, eventPoint(event),
                                   [](const Item* item) { return item->*Rect; });
        if (m_hover_index != previous)
            m_owner->update();
    }

    // Entering or leaving the widget: no hover; repaints.
    void dropHover()
    {
        m_hover_index = -1;
        m_owner->update();
    }

private:
    QWidget* m_owner;
    QVector<Item*> m_items;
    int m_hover_index = -1;
    int m_select_index;
};

} // namespace ardel::itemlist
