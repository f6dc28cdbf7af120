#include "views/key/KeyLayerList.h"

#include <QPainter>

#include "views/key/KeyListPattern.h"

KeyLayerList::KeyLayerList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
}

KeyLayerList::~KeyLayerList()
{
    clearItems();
}

void KeyLayerList::clearItems()
{
    m_hover_index = -1;
    m_select_index = -1;
    qDeleteAll(m_items);
    m_items.clear();
    update();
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
    item->cell = QRect();
    m_items.append(item);
}

void KeyLayerList::SetSelectKeyLayerID(int id)
{
    // The cells carry the ids 0..3 of their positions.
    m_select_index = id;
    update();
}

int KeyLayerList::GetSelectKeyLayerID()
{
    if (m_select_index < 0 || m_select_index >= m_items.size())
        return 0;
    return m_items[m_select_index]->id;
}

const LAYER_ITEM* KeyLayerList::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void KeyLayerList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_hover_index < 0 || m_hover_index >= m_items.size())
        return;
    const int previous = m_select_index;
    m_select_index = m_hover_index;
    const int id = m_items[m_hover_index]->id;
    emit signal_keylayer_leftbuttondown(id);
    if (m_select_index != previous)
        update();
}

void KeyLayerList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    update();
}

void KeyLayerList::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = m_hover_index;
    m_hover_index = ardel::keylist::trackHover(m_items, m_hover_index, ardel::keylist::eventPoint(event),
                                               [](const LAYER_ITEM* item) { return item->cell; });
    if (m_hover_index != previous)
        update();
}

void KeyLayerList::enterEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyLayerList::leaveEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyLayerList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int bottom = height() - 1;
    if (!m_text.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(QPoint(0, 0), QPoint(59, bottom)), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    for (int k = 0; k < m_items.size(); ++k) {
        LAYER_ITEM* item = m_items[k];
        item->cell = QRect(QPoint(60 + 20 * k, 0), QPoint(79 + 20 * k, bottom));
        const bool highlighted = k == m_hover_index || k == m_select_index;
        if (highlighted)
            painter.fillRect(item->cell, Qt::white);
        painter.setPen(highlighted ? QColor(5, 5, 5) : QColor(Qt::white));
        if (!item->text.isEmpty())
            painter.drawText(item->cell, Qt::AlignCenter, item->text);
    }
}
