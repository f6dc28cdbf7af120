/*
 * Paints a scrolling column of event rows and keeps the scroll bar in step with them. The rows,
 * the hover and the selection live in m_list, to which mouse input and row edits are passed; items
 * and selectIndex are references into it. Adding or removing a row refits the bar before the
 * repaint, and the paint reads the scroll offset and writes each row's rectangle back into the
 * row.
 */
#include "views/macro/RecordList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/VerticalScroll.h"

namespace {

constexpr int kRowHeight = 30;

} // namespace

RecordList::RecordList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
    initComponent();
}

RecordList::~RecordList() = default;

void RecordList::initComponent()
{
    scrollBar = new VerticalScroll(this);
    placeScrollBar();
    scrollBar->hide();
    scrollBar->SetScrollMaxRange(0);
    // SIGNAL and SLOT are matched as text at run time: a renamed slot still compiles, but
    // scrolling would no longer repaint the rows.
    connect(scrollBar, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void RecordList::placeScrollBar()
{
    ardel::itemlist::placeScrollBar(scrollBar, this);
}

void RecordList::updateScrollBar(bool toEnd)
{
    // Multiplied in 64 bits so that a long list cannot overflow. In a list 450 pixels high, 15
    // rows fill the height exactly.
    ardel::itemlist::fitScrollBar(scrollBar, qint64(kRowHeight) * items.size(), height());
    if (toEnd)
        scrollBar->SetScrollFinalPos();
}

void RecordList::setPixmap(QString down, QString up, QString delay)
{
    downPixmap = QPixmap(down);
    upPixmap = QPixmap(up);
    delayPixmap = QPixmap(delay);
}

int RecordList::addItem(QString text, int icon, int data)
{
    return insertItem(-1, text, icon, data);
}

int RecordList::insertItem(int index, QString text, int icon, int data)
{
    // -1 passes as the mark for appending. With no rows even 0 is refused, so only -1 gets the
    // first row in.
    if (index < -1 || index >= items.size())
        return 0;
    auto* item = new RECORD_ITEM;
    item->text = text;
    item->icon = icon;
    item->data = data;
    m_list.insert(index == -1 ? items.size() : index, item);
    updateScrollBar(true);
    update();
    return items.size() - 1;
}

void RecordList::deleteItem(int index)
{
    if (!m_list.remove(index))
        return;
    // Unlike an insertion, a deletion does not jump to the end.
    updateScrollBar(false);
    update();
}

void RecordList::swapItem(int a, int b)
{
    // The row count stays the same, so the bar needs no refit.
    if (m_list.swap(a, b))
        update();
}

void RecordList::setCurSel(int index)
{
    m_list.select(index);
}

int RecordList::getCurSel()
{
    return selectIndex;
}

int RecordList::getItemData(int index)
{
    const RECORD_ITEM* item = m_list.at(index);
    return item ? item->data : -1;
}

void RecordList::clearList()
{
    m_list.clear();
    scrollBar->hide();
    scrollBar->SetScrollMaxRange(0);
}

void RecordList::slot_scroll_changepos(int)
{
    // The position argument is not needed, because paintEvent asks the bar for the offset itself.
    update();
}

void RecordList::mousePressEvent(QMouseEvent* event)
{
    // The rows report nothing: the Macro tab reads the selection.
    m_list.press(event, [](int, const RECORD_ITEM&) {});
}

void RecordList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void RecordList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void RecordList::wheelEvent(QWheelEvent* event)
{
    ardel::itemlist::wheelScroll(scrollBar, event);
}

void RecordList::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void RecordList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void RecordList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int w = width();
    const qint64 offset = ardel::itemlist::scrollOffset(scrollBar, qint64(kRowHeight) * items.size(), height());
    if (!scrollBar->isHidden())
        w -= ardel::itemlist::kScrollBarRoom;
    // Rows scrolled out at the top get negative positions: with an offset of 45, row 0 starts at
    // -45 and row 2 at 15.
    qint64 y = -offset;
    for (int i = 0; i < items.size(); ++i) {
        RECORD_ITEM* item = items[i];
        const int top = int(y);
        // Both corner points belong to the rectangle, hence the -1: a top of 60 covers 60 to 89.
        item->rect = QRect(QPoint(0, top), QPoint(w - 1, top + kRowHeight - 1));
        if (m_list.highlighted(i))
            painter.fillRect(item->rect, QColor(253, 223, 173));
        switch (item->icon) {
        case 0:
            painter.drawPixmap(5, top + 5, downPixmap);
            break;
        case 1:
            painter.drawPixmap(5, top + 5, upPixmap);
            break;
        case 2:
            painter.drawPixmap(5, top + 5, delayPixmap);
            break;
        default:
            break;
        }
        if (!item->text.isEmpty())
            painter.drawText(QRect(QPoint(30, top), QPoint(w - 6, top + kRowHeight - 1)),
                             Qt::AlignLeft | Qt::AlignVCenter, item->text);
        y += kRowHeight;
    }
}

void RecordList::resizeEvent(QResizeEvent*)
{
    // The constructor shows the list before the bar exists.
    if (scrollBar)
        placeScrollBar();
}
