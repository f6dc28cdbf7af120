#include "views/macro/RecordList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/SpriteFrames.h"
#include "widgets/VerticalScroll.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kBarWidth = 8;
constexpr int kBarRoom = 10;     // row width given up to the visible bar
constexpr int kWheelStep = 10;

} // namespace

RecordList::RecordList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
    initComponent();
}

RecordList::~RecordList()
{
    qDeleteAll(items);
}

void RecordList::initComponent()
{
    scrollBar = new VerticalScroll(this);
    placeScrollBar();
    scrollBar->hide();
    scrollBar->SetScrollMaxRange(0);
    connect(scrollBar, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void RecordList::placeScrollBar()
{
    scrollBar->setGeometry(QRect(QPoint(width() - kBarWidth, 0), QPoint(width() - 1, height() - 1)));
}

void RecordList::updateScrollBar(bool toEnd)
{
    const qint64 content = qint64(kRowHeight) * items.size();
    scrollBar->setVisible(content > height());
    scrollBar->SetScrollMaxRange(int(content));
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
    auto* item = new RECORD_ITEM;
    item->text = text;
    item->icon = icon;
    item->data = data;
    items.append(item);
    updateScrollBar(true);
    update();
    return items.size() - 1;
}

int RecordList::insertItem(int index, QString text, int icon, int data)
{
    if (index < -1 || index >= items.size())
        return 0;
    auto* item = new RECORD_ITEM;
    item->text = text;
    item->icon = icon;
    item->data = data;
    if (items.isEmpty() || index == -1)
        items.append(item);
    else
        items.insert(index, item);
    updateScrollBar(true);
    update();
    return items.size() - 1;
}

void RecordList::deleteItem(int index)
{
    if (!isRow(index))
        return;
    delete items.takeAt(index);
    updateScrollBar(false);
    update();
}

void RecordList::swapItem(int a, int b)
{
    if (!isRow(a) || !isRow(b) || a == b)
        return;
    std::swap(items[a], items[b]);
    update();
}

void RecordList::setCurSel(int index)
{
    if (!isRow(index) || index == selectIndex)
        return;
    selectIndex = index;
    update();
}

int RecordList::getCurSel()
{
    return selectIndex;
}

int RecordList::getItemData(int index)
{
    return isRow(index) ? items[index]->data : -1;
}

void RecordList::clearList()
{
    qDeleteAll(items);
    items.clear();
    hoverIndex = -1;
    selectIndex = -1;
    scrollBar->hide();
    scrollBar->SetScrollMaxRange(0);
    update();
}

const RECORD_ITEM* RecordList::itemAt(int index) const
{
    return isRow(index) ? items[index] : nullptr;
}

void RecordList::slot_scroll_changepos(int)
{
    update();
}

void RecordList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isRow(hoverIndex))
        return;
    if (hoverIndex == selectIndex)
        return;
    selectIndex = hoverIndex;
    update();
}

void RecordList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        update();
}

void RecordList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = ardel::roundedPoint(event->localPos());
    if (isRow(hoverIndex) && items[hoverIndex]->rect.contains(point))
        return;
    const int previous = hoverIndex;
    hoverIndex = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->rect.contains(point)) {
            hoverIndex = i;
            break;
        }
    }
    if (hoverIndex != previous)
        update();
}

void RecordList::wheelEvent(QWheelEvent* event)
{
    scrollBar->ScrollRow(event->angleDelta().y() > 0 ? -kWheelStep : kWheelStep);
}

void RecordList::enterEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}

void RecordList::leaveEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}

void RecordList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int w = width();
    const int h = height();
    qint64 offset = 0;
    if (!scrollBar->isHidden()) {
        const int range = scrollBar->m_range;
        if (range > 0)
            offset = (qint64(kRowHeight) * items.size() - h) * scrollBar->m_pos / range;
        w -= kBarRoom;
    }
    qint64 y = -offset;
    for (int i = 0; i < items.size(); ++i) {
        RECORD_ITEM* item = items[i];
        const int top = int(y);
        item->rect = QRect(QPoint(0, top), QPoint(w - 1, top + kRowHeight - 1));
        if (i == hoverIndex || i == selectIndex)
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
