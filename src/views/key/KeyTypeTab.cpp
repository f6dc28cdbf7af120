/*
 * Paints a horizontal strip of text tabs, each as wide as its item says, and hands mouse events to
 * an item list. Painting lays the tabs out from left to right and stores each rectangle in the
 * field the item list is bound to, so a changed strip gets its new places at the next paint.
 * Selection and press reports both use the tab's position.
 */
#include "views/key/KeyTypeTab.h"

#include <QPainter>

KeyTypeTab::KeyTypeTab(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
}

KeyTypeTab::~KeyTypeTab()
{
    clearItems();
}

void KeyTypeTab::clearItems()
{
    m_list.clear();
}

void KeyTypeTab::addItem(QString text, int width)
{
    auto* item = new TAB_ITEM;
    item->text = text;
    item->width = width;
    m_list.append(item);
}

void KeyTypeTab::setSelectKeyType(int index)
{
    m_list.setSelected(index);
    update();
}

void KeyTypeTab::setItemText(int index, QString text)
{
    if (TAB_ITEM* item = m_list.at(index))
        item->text = text;
}

void KeyTypeTab::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int index, const TAB_ITEM&) { emit signal_keytype_tab_leftbuttondown(index); });
}

void KeyTypeTab::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void KeyTypeTab::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void KeyTypeTab::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyTypeTab::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyTypeTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    for (int i = 0; i < m_list.count(); ++i) {
        TAB_ITEM* item = m_list.at(i);
        // The right edge is inclusive: widths 80 and 60 give x 0 to 79 and 80 to 139. The
        // rectangle is set before the text test, so a tab without text still takes its place.
        item->tab = QRect(QPoint(x, 0), QPoint(x + item->width - 1, height() - 1));
        if (!item->text.isEmpty()) {
            const bool highlighted = m_list.highlighted(i);
            painter.setPen(highlighted ? QColor(Qt::white) : QColor(115, 115, 115));
            painter.drawText(item->tab, Qt::AlignLeft | Qt::AlignVCenter, item->text);
        }
        x += item->width;
    }
}
