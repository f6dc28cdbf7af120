/*
 * Paints a vertical list of 50-pixel rows with two-state icons, moved up by the offset of a child
 * scroll bar. The scroll bar's signal only asks for a repaint; paintEvent then reads the offset
 * and writes each row's rectangle into its item, the field the item list is bound to. Rows are
 * addressed by position in the setters, while a press reports the item's type.
 */
#include "views/key/KeyTypeList.h"

#include <QPainter>
#include <QWheelEvent>

#include "widgets/VerticalScroll.h"

KeyTypeList::KeyTypeList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
    initComponent();
}

KeyTypeList::~KeyTypeList()
{
    clearItems();
}

void KeyTypeList::placeScrollBar()
{
    ardel::itemlist::placeScrollBar(m_scroll, this);
}

void KeyTypeList::initComponent()
{
    m_scroll = new VerticalScroll(this);
    placeScrollBar();
    // The slot ignores the position it receives, because paintEvent asks the scroll bar for the
    // offset itself.
    connect(m_scroll, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void KeyTypeList::clearItems()
{
    m_list.clear();
}

// Returns the new row's position, which is what setItemText and setItemShow take; it need not
// equal the type.
int KeyTypeList::addItem(QString text, QString iconPath, int type)
{
    auto* item = new TYPE_ITEM;
    item->text = text;
    item->type = type;
    item->visible = true;
    const QPixmap icon(iconPath);
    // A width of 1 would make half 0, and copying an empty rectangle yields the whole pixmap.
    // Without a usable icon both pixmaps stay null and the row shows its text alone.
    if (!icon.isNull() && icon.width() >= 2) {
        // The left half is the normal state, the right half the highlighted one. An odd width
        // loses its last column: 61 gives two halves of 30.
        const int half = icon.width() / 2;
        item->normal_icon = icon.copy(0, 0, half, icon.height());
        item->highlight_icon = icon.copy(half, 0, half, icon.height());
    }
    m_list.append(item);
    if (m_scroll)
        ardel::itemlist::fitScrollBar(m_scroll, qint64(m_list.count()) * m_row_height, height());
    return m_list.count() - 1;
}

void KeyTypeList::setSelectKeyType(int index)
{
    m_list.setSelected(index);
    update();
}

void KeyTypeList::setItemText(int index, QString text)
{
    TYPE_ITEM* item = m_list.at(index);
    if (!item)
        return;
    item->text = text;
    update();
}

void KeyTypeList::setItemShow(int index, bool show)
{
    TYPE_ITEM* item = m_list.at(index);
    if (!item)
        return;
    item->visible = show;
    update();
}

void KeyTypeList::slot_scroll_changepos(int)
{
    update();
}

void KeyTypeList::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int, const TYPE_ITEM& item) { emit signal_keytype_leftbuttondown(item.type); });
}

void KeyTypeList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void KeyTypeList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void KeyTypeList::wheelEvent(QWheelEvent* event)
{
    if (m_scroll)
        ardel::itemlist::wheelScroll(m_scroll, event);
}

void KeyTypeList::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyTypeList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void KeyTypeList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int offset =
        m_scroll ? int(ardel::itemlist::scrollOffset(m_scroll, qint64(m_row_height) * m_list.count(), height())) : 0;

    int top = -offset;
    for (int i = 0; i < m_list.count(); ++i) {
        TYPE_ITEM* item = m_list.at(i);
        if (!item->visible) {
            // Clearing the rectangle keeps a hidden row from holding on to the place of its last
            // visible paint. Since top is not advanced, the rows below close the gap.
            item->row = QRect();
            continue;
        }
        // With an offset of 30 the first visible row covers y -30 to 19.
        item->row = QRect(QPoint(0, top), QPoint(width() - 1, top + 49));
        const bool highlighted = m_list.highlighted(i);
        const QPixmap& icon = highlighted ? item->highlight_icon : item->normal_icon;
        // Centres the icon in the row: one 20 pixels high starts 15 pixels below the row's top.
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
