#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

#include "widgets/SpriteFrames.h"
#include "widgets/VerticalScroll.h"

// Helpers of the owner-drawn lists (the Key tab's, the Macro tab's and the
// LCD tab's). Each list keeps heap items with the rectangle of their last
// paint, a hover index and a selected index; hover tracking and clicks use
// the rectangles of the last paint. A list whose rows may be taller than
// the list scrolls them with a thin bar along its right edge.
namespace ardel::itemlist {

// The row width a visible scroll bar takes from the rows.
constexpr int kScrollBarRoom = 10;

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

// The scroll bar's place: an 8-pixel strip along the list's right edge.
inline void placeScrollBar(QWidget* bar, const QWidget* list)
{
    bar->setGeometry(list->width() - 8, 0, 8, list->height());
}

// Shows the bar exactly when the content is taller than the list and
// makes the content's height its range.
inline void fitScrollBar(CustomScroll* bar, qint64 content, int height)
{
    bar->setVisible(content > height);
    bar->SetScrollMaxRange(int(content));
}

// How far the bar has scrolled the content up: (content - height) x
// position / range while the bar shows and has a range, else 0.
inline qint64 scrollOffset(const CustomScroll* bar, qint64 content, int height)
{
    if (bar->isHidden() || bar->m_range <= 0)
        return 0;
    return (content - height) * bar->m_pos / bar->m_range;
}

// The wheel moves the bar by 10 pixels, up for a positive delta. Returns
// whether the bar moved.
inline bool wheelScroll(VerticalScroll* bar, const QWheelEvent* event)
{
    return bar->ScrollRow(event->angleDelta().y() > 0 ? -10 : 10);
}

// The items of one list widget, their hover and selection, and the pointer
// handling they share. Item is the widget's record type and Rect its member
// that holds the rectangle of the last paint. The items are owned here; the
// widget repaints through the owner pointer.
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

    // The state itself, for a widget that shows it as fields of its own.
    QVector<Item*>& itemsField() { return m_items; }
    int& hoverField() { return m_hover_index; }
    int& selectedField() { return m_select_index; }

    void append(Item* item) { m_items.append(item); }
    // Puts the item before the one at index (the end for the count).
    void insert(int index, Item* item) { m_items.insert(index, item); }
    void setSelected(int index) { m_select_index = index; }

    // The item operations below repaint nothing and leave both indexes
    // where they are, so an index may come to name another item or none.

    // Deletes the item at index; false outside the items.
    bool remove(int index)
    {
        if (!valid(index))
            return false;
        delete m_items.takeAt(index);
        return true;
    }

    // Swaps two items; false unless both are items and they differ.
    bool swap(int a, int b)
    {
        if (!valid(a) || !valid(b) || a == b)
            return false;
        std::swap(m_items[a], m_items[b]);
        return true;
    }

    // Every item deleted.
    void deleteItems()
    {
        qDeleteAll(m_items);
        m_items.clear();
    }

    // No hover, no selection, every item deleted; repaints.
    void clear()
    {
        m_hover_index = -1;
        m_select_index = -1;
        deleteItems();
        m_owner->update();
    }

    // The owner's selection of an item: an index outside the items, or
    // the selected one, changes nothing; otherwise selects it and repaints.
    void select(int index)
    {
        if (!valid(index) || index == m_select_index)
            return;
        m_select_index = index;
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

    // The items have moved under a pointer that has not (a scroll): the
    // first item under the point takes the hover; repaints when it changed.
    void hoverAt(const QPoint& point)
    {
        const int previous = m_hover_index;
        m_hover_index = trackHover(m_items, -1, point, [](const Item* item) { return item->*Rect; });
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
