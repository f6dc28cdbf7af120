/*
 * Paints a caption and a row of cells after it, and hands mouse events to an item list. Each paint
 * writes the cells' rectangles into the items, and the item list is bound to that same field, so
 * positions come from painting and not from adding. Selection goes by list position, whereas a
 * press reports the id stored in the item.
 */
#include "views/key/KeyLayerList.h"

#include <QPainter>

KeyLayerList::KeyLayerList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
}

KeyLayerList::~KeyLayerList()
{
    clearItems();
}

void KeyLayerList::clearItems()
{
    m_list.clear();
}

void KeyLayerList::setText(QString text)
{
    m_text = text;
}

void KeyLayerList::addKeyLayer(QString text, int id)
{
    auto* item = new LAYER_ITEM;
    item->text = text;
    item->id = id;
    // A null rectangle contains no point; the next paint replaces it.
    item->cell = QRect();
    m_list.append(item);
}

void KeyLayerList::SetSelectKeyLayerID(int id)
{
    // The cells carry the ids 0..3 of their positions.
    m_list.setSelected(id);
    update();
}

int KeyLayerList::GetSelectKeyLayerID()
{
    // With no selected item the result is 0, the same as for a cell whose id is 0.
    const LAYER_ITEM* item = m_list.at(m_list.selected());
    return item ? item->id : 0;
}

void KeyLayerList::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int, const LAYER_ITEM& item) { emit signal_keylayer_leftbuttondown(item.id); });
}

void KeyLayerList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void KeyLayerList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void KeyLayerList::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyLayerList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyLayerList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int bottom = height() - 1;
    if (!m_text.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(QPoint(0, 0), QPoint(59, bottom)), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    for (int k = 0; k < m_list.count(); ++k) {
        LAYER_ITEM* item = m_list.at(k);
        // Both corners are inclusive, so a cell is 20 pixels wide: k = 2 covers x 100 to 119.
        item->cell = QRect(QPoint(60 + 20 * k, 0), QPoint(79 + 20 * k, bottom));
        const bool highlighted = m_list.highlighted(k);
        if (highlighted)
            painter.fillRect(item->cell, Qt::white);
        painter.setPen(highlighted ? QColor(5, 5, 5) : QColor(Qt::white));
        if (!item->text.isEmpty())
            painter.drawText(item->cell, Qt::AlignCenter, item->text);
    }
}
