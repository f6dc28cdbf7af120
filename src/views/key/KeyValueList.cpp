#include "views/key/KeyValueList.h"

#include <QPainter>

#include "views/key/KeyListPattern.h"

KeyValueList::KeyValueList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
}

KeyValueList::~KeyValueList()
{
    clearItems();
}

void KeyValueList::clearItems()
{
    m_hover_index = -1;
    m_select_index = -1;
    qDeleteAll(m_items);
    m_items.clear();
    update();
}

void KeyValueList::addKeyInfo(int value, QString label, QString iconPath)
{
    auto* item = new VALUE_ITEM;
    item->value = value;
    item->label = label;
    if (!iconPath.isEmpty())
        item->icon = QPixmap(iconPath);
    m_items.append(item);
}

void KeyValueList::setSelectKeyValue(int value)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->value == value) {
            m_select_index = i;
            break;
        }
    }
    update();
}

int KeyValueList::getSelectKeyValue(QString& label)
{
    label.clear();
    if (m_select_index < 0 || m_select_index >= m_items.size())
        return 0;
    label = m_items[m_select_index]->label;
    return m_items[m_select_index]->value;
}

const VALUE_ITEM* KeyValueList::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void KeyValueList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_hover_index < 0 || m_hover_index >= m_items.size())
        return;
    const int previous = m_select_index;
    m_select_index = m_hover_index;
    const int value = m_items[m_hover_index]->value;
    emit signal_keyvalue_leftbuttondown(value);
    if (m_select_index != previous)
        update();
}

void KeyValueList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    update();
}

void KeyValueList::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = m_hover_index;
    m_hover_index = ardel::keylist::trackHover(m_items, m_hover_index, ardel::keylist::eventPoint(event),
                                               [](const VALUE_ITEM* item) { return item->cell; });
    if (m_hover_index != previous)
        update();
}

void KeyValueList::enterEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyValueList::leaveEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyValueList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    int x = 0;
    int y = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        VALUE_ITEM* item = m_items[i];
        item->cell = QRect(QPoint(x, y), QPoint(x + 49, y + 49));
        const bool hovered = i == m_hover_index;
        painter.fillRect(item->cell, hovered ? QColor(255, 217, 171) : QColor(52, 52, 52));
        if (!item->label.isEmpty()) {
            painter.setPen(hovered ? QColor(5, 5, 5) : QColor(Qt::white));
            painter.drawText(item->cell, Qt::AlignCenter | Qt::TextWordWrap, item->label);
        }
        x += 60;
        if (x > width() - 60) {
            x = 0;
            y += 60;
        }
    }
}
