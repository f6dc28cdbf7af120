#include "views/key/KeyTypeTab.h"

#include <QPainter>

#include "views/key/KeyListPattern.h"

KeyTypeTab::KeyTypeTab(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
}

KeyTypeTab::~KeyTypeTab()
{
    clearItems();
}

void KeyTypeTab::clearItems()
{
    m_hover_index = -1;
    m_select_index = -1;
    qDeleteAll(m_items);
    m_items.clear();
    update();
}

void KeyTypeTab::addItem(QString text, int width)
{
    auto* item = new TAB_ITEM;
    item->text = text;
    item->width = width;
    m_items.append(item);
}

void KeyTypeTab::setSelectKeyType(int index)
{
    m_select_index = index;
    update();
}

void KeyTypeTab::setItemText(int index, QString text)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index]->text = text;
}

const TAB_ITEM* KeyTypeTab::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void KeyTypeTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_hover_index < 0 || m_hover_index >= m_items.size())
        return;
    const int previous = m_select_index;
    m_select_index = m_hover_index;
    emit signal_keytype_tab_leftbuttondown(m_select_index);
    if (m_select_index != previous)
        update();
}

void KeyTypeTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    update();
}

void KeyTypeTab::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = m_hover_index;
    m_hover_index = ardel::keylist::trackHover(m_items, m_hover_index, ardel::keylist::eventPoint(event),
                                               [](const TAB_ITEM* item) { return item->tab; });
    if (m_hover_index != previous)
        update();
}

void KeyTypeTab::enterEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyTypeTab::leaveEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyTypeTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        TAB_ITEM* item = m_items[i];
        item->tab = QRect(QPoint(x, 0), QPoint(x + item->width - 1, height() - 1));
        if (!item->text.isEmpty()) {
            const bool highlighted = i == m_hover_index || i == m_select_index;
            painter.setPen(highlighted ? QColor(Qt::white) : QColor(115, 115, 115));
            painter.drawText(item->tab, Qt::AlignLeft | Qt::AlignVCenter, item->text);
        }
        x += item->width;
    }
}
