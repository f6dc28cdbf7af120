#include "views/key/KeyTypeList.h"

#include <QPainter>
#include <QWheelEvent>

#include "views/key/KeyListPattern.h"
#include "widgets/VerticalScroll.h"

KeyTypeList::KeyTypeList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
    initComponent();
}

KeyTypeList::~KeyTypeList()
{
    clearItems();
}

void KeyTypeList::placeScrollBar()
{
    m_scroll->setGeometry(width() - 8, 0, 8, height());
}

void KeyTypeList::initComponent()
{
    m_scroll = new VerticalScroll(this);
    placeScrollBar();
    connect(m_scroll, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void KeyTypeList::clearItems()
{
    m_hover_index = -1;
    m_select_index = -1;
    qDeleteAll(m_items);
    m_items.clear();
    update();
}

int KeyTypeList::addItem(QString text, QString iconPath, int type)
{
    auto* item = new TYPE_ITEM;
    item->text = text;
    item->type = type;
    item->visible = true;
    const QPixmap icon(iconPath);
    if (!icon.isNull() && icon.width() >= 2) {
        const int half = icon.width() / 2;
        item->normal_icon = icon.copy(0, 0, half, icon.height());
        item->highlight_icon = icon.copy(half, 0, half, icon.height());
    }
    m_items.append(item);
    if (m_scroll) {
        const int content = m_items.size() * m_row_height;
        m_scroll->setVisible(content > height());
        m_scroll->SetScrollMaxRange(content);
    }
    return m_items.size() - 1;
}

void KeyTypeList::setSelectKeyType(int index)
{
    m_select_index = index;
    update();
}

void KeyTypeList::setItemText(int index, QString text)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index]->text = text;
    update();
}

void KeyTypeList::setItemShow(int index, bool show)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index]->visible = show;
    update();
}

const TYPE_ITEM* KeyTypeList::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void KeyTypeList::slot_scroll_changepos(int)
{
    update();
}

void KeyTypeList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_hover_index < 0 || m_hover_index >= m_items.size())
        return;
    const int previous = m_select_index;
    m_select_index = m_hover_index;
    const int type = m_items[m_hover_index]->type;
    emit signal_keytype_leftbuttondown(type);
    if (m_select_index != previous)
        update();
}

void KeyTypeList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    update();
}

void KeyTypeList::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = m_hover_index;
    m_hover_index = ardel::keylist::trackHover(m_items, m_hover_index, ardel::keylist::eventPoint(event),
                                               [](const TYPE_ITEM* item) { return item->row; });
    if (m_hover_index != previous)
        update();
}

void KeyTypeList::wheelEvent(QWheelEvent* event)
{
    if (!m_scroll)
        return;
    m_scroll->ScrollRow(event->angleDelta().y() > 0 ? -10 : 10);
}

void KeyTypeList::enterEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyTypeList::leaveEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyTypeList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int offset = 0;
    if (m_scroll && !m_scroll->isHidden() && m_scroll->m_range > 0)
        offset = int(qint64(m_row_height * m_items.size() - height()) * m_scroll->m_pos / m_scroll->m_range);

    int top = -offset;
    for (int i = 0; i < m_items.size(); ++i) {
        TYPE_ITEM* item = m_items[i];
        if (!item->visible) {
            item->row = QRect();
            continue;
        }
        item->row = QRect(QPoint(0, top), QPoint(width() - 1, top + 49));
        const bool highlighted = i == m_hover_index || i == m_select_index;
        const QPixmap& icon = highlighted ? item->highlight_icon : item->normal_icon;
        if (!icon.isNull())
            painter.drawPixmap(15, top + (50 - icon.height()) / 2, icon);
        if (!item->text.isEmpty()) {
            painter.setPen(highlighted ? QColor(Qt::white) : QColor(70, 70, 70));
            painter.drawText(QRect(QPoint(55, top), QPoint(164, top + 49)), Qt::AlignLeft | Qt::AlignVCenter,
                             item->text);
        }
        top += 50;
    }
}

void KeyTypeList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scroll)
        placeScrollBar();
}
