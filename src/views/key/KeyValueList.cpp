/*
 * Paints a grid of 50-pixel cells that wraps at the widget's width, and hands mouse events to an
 * item list. Painting stores each cell's rectangle in the field the item list is bound to. Callers
 * select and read back by function value, which is translated to and from a list position here.
 */
#include "views/key/KeyValueList.h"

#include <QPainter>

KeyValueList::KeyValueList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
}

KeyValueList::~KeyValueList()
{
    clearItems();
}

void KeyValueList::clearItems()
{
    m_list.clear();
}

void KeyValueList::addKeyInfo(int value, QString label, QString iconPath)
{
    auto* item = new VALUE_ITEM;
    item->value = value;
    item->label = label;
    if (!iconPath.isEmpty())
        item->icon = QPixmap(iconPath);
    m_list.append(item);
}

// The first item with the value wins; a value not in the list leaves the selection as it was.
void KeyValueList::setSelectKeyValue(int value)
{
    for (int i = 0; i < m_list.count(); ++i) {
        if (m_list.at(i)->value == value) {
            m_list.setSelected(i);
            break;
        }
    }
    update();
}

// With nothing selected the label comes back empty and the result is 0, so the label can help tell
// this from an item whose value is 0.
int KeyValueList::getSelectKeyValue(QString& label)
{
    label.clear();
    const VALUE_ITEM* item = m_list.at(m_list.selected());
    if (!item)
        return 0;
    label = item->label;
    return item->value;
}

void KeyValueList::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int, const VALUE_ITEM& item) { emit signal_keyvalue_leftbuttondown(item.value); });
}

void KeyValueList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void KeyValueList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void KeyValueList::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyValueList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyValueList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    int x = 0;
    int y = 0;
    for (int i = 0; i < m_list.count(); ++i) {
        VALUE_ITEM* item = m_list.at(i);
        item->cell = QRect(QPoint(x, y), QPoint(x + 49, y + 49));
        // Only the hovered cell is highlighted; the selected one looks like the rest.
        const bool hovered = i == m_list.hover();
        painter.fillRect(item->cell, hovered ? QColor(255, 217, 171) : QColor(52, 52, 52));
        if (!item->label.isEmpty()) {
            painter.setPen(hovered ? QColor(5, 5, 5) : QColor(Qt::white));
            painter.drawText(item->cell, Qt::AlignCenter | Qt::TextWordWrap, item->label);
        }
        x += 60;
        // Cells advance by 60, leaving gaps of 10. At width 300 cells start at 0, 60, 120, 180 and
        // 240; the next x, 300, exceeds 240 and starts a new row.
        if (x > width() - 60) {
            x = 0;
            y += 60;
        }
    }
}
