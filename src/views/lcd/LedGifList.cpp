#include "views/lcd/LedGifList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/ItemList.h"
#include "widgets/SpriteFrames.h"
#include "widgets/VerticalScroll.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kBarWidth = 8;
constexpr int kBarRoom = 10;     // row width given up to the visible bar
constexpr int kWheelStep = 10;

} // namespace

LedGifList::LedGifList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    show();
    scrollBar = new VerticalScroll(this);
    placeScrollBar();
    scrollBar->hide();
    // No range yet: the bar fixes its page at the first layout, which must
    // see the list's real height, not the size of a widget just made.
    connect(scrollBar, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void LedGifList::placeScrollBar()
{
    scrollBar->setGeometry(QRect(QPoint(width() - kBarWidth, 0), QPoint(width() - 1, height() - 1)));
}

void LedGifList::updateScrollBar()
{
    // The list may not have had its resize event yet (it is hidden).
    placeScrollBar();
    const qint64 content = qint64(kRowHeight) * items.size();
    scrollBar->setVisible(content > height());
    scrollBar->SetScrollMaxRange(int(content));
}

void LedGifList::scrollToEnd()
{
    if (!scrollBar->isHidden())
        scrollBar->SetScrollFinalPos();
    update();
}

void LedGifList::slot_scroll_changepos(int)
{
    update();
}

LedGifList::~LedGifList()
{
    clearList();
}

int LedGifList::addItem(QString name, QString filePath, qint64 ledId)
{
    auto* item = new GIF_ITEM;
    item->name = std::move(name);
    item->filePath = std::move(filePath);
    item->ledId = ledId;
    items.append(item);
    updateScrollBar();
    update();
    return items.size() - 1;
}

void LedGifList::setItemText(int index, QString name)
{
    if (!isRow(index))
        return;
    items[index]->name = std::move(name);
    update();
}

void LedGifList::SetSelectItem(int index)
{
    if (!isRow(index) || index == selectIndex)
        return;
    selectIndex = index;
    update();
}

qint64 LedGifList::GetItemGIFLedID(int index) const
{
    return isRow(index) ? items[index]->ledId : -1;
}

QString LedGifList::GetItemGIFFilePath(int index) const
{
    return isRow(index) ? items[index]->filePath : QString();
}

void LedGifList::deleteItem(int index)
{
    if (!isRow(index))
        return;
    delete items.takeAt(index);
    // A hover index past the rows would name nothing; the selection is the
    // caller's to set.
    if (!isRow(hoverIndex))
        hoverIndex = -1;
    updateScrollBar();
    update();
}

void LedGifList::clearList()
{
    qDeleteAll(items);
    items.clear();
    hoverIndex = -1;
    selectIndex = -1;
    updateScrollBar();
    update();
}

void LedGifList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    layoutRows();
    for (int i = 0; i < items.size(); ++i) {
        GIF_ITEM* item = items[i];
        if (i == hoverIndex || i == selectIndex) {
            painter.fillRect(item->rect, QColor(255, 217, 171));
            painter.setPen(QColor(0x05, 0x05, 0x05));
        } else {
            painter.setPen(Qt::white);
        }
        if (!item->name.isEmpty())
            painter.drawText(item->rect, Qt::AlignLeft | Qt::AlignVCenter, item->name);
    }
}

void LedGifList::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = hoverIndex;
    hoverIndex = ardel::itemlist::trackHover(items, hoverIndex, ardel::itemlist::eventPoint(event),
                                             [](const auto* item) { return item->rect; });
    if (hoverIndex != previous)
        update();
}

void LedGifList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isRow(hoverIndex))
        return;
    const int before = selectIndex;
    selectIndex = hoverIndex;
    emit signal_ledgiflist_leftbuttondown(items[selectIndex]->filePath);
    if (selectIndex != before)
        update();
}

void LedGifList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        update();
}

void LedGifList::layoutRows()
{
    int w = width();
    qint64 offset = 0;
    if (!scrollBar->isHidden()) {
        const int range = scrollBar->m_range;
        if (range > 0)
            offset = (qint64(kRowHeight) * items.size() - height()) * scrollBar->m_pos / range;
        w -= kBarRoom;
    }
    for (int i = 0; i < items.size(); ++i)
        items[i]->rect = QRect(0, int(qint64(kRowHeight) * i - offset), w, kRowHeight);
}

void LedGifList::wheelEvent(QWheelEvent* event)
{
    if (!scrollBar->ScrollRow(event->angleDelta().y() > 0 ? -kWheelStep : kWheelStep))
        return;
    // The rows have moved under a mouse that has not: a press now means
    // the row under it now.
    layoutRows();
    hoverIndex = ardel::itemlist::trackHover(items, -1, event->position().toPoint(),
                                             [](const auto* item) { return item->rect; });
}

void LedGifList::resizeEvent(QResizeEvent*)
{
    // The constructor shows the list before the bar exists.
    if (!scrollBar)
        return;
    updateScrollBar();
}

void LedGifList::enterEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}

void LedGifList::leaveEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}
