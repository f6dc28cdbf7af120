#include "views/lcd/LedGifList.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

namespace {

constexpr int kRowHeight = 30;

} // namespace

LedGifList::LedGifList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    show();
}

LedGifList::~LedGifList()
{
    clearList();
}

int LedGifList::addItem(QString name, QString filePath, int ledId)
{
    auto* item = new GIF_ITEM;
    item->name = std::move(name);
    item->filePath = std::move(filePath);
    item->ledId = ledId;
    items.append(item);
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

int LedGifList::GetItemGIFLedID(int index) const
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
    update();
}

void LedGifList::clearList()
{
    qDeleteAll(items);
    items.clear();
    hoverIndex = -1;
    selectIndex = -1;
    update();
}

void LedGifList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < items.size(); ++i) {
        GIF_ITEM* item = items[i];
        item->rect = QRect(0, kRowHeight * i, width(), kRowHeight);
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
    const QPoint point = ardel::roundedPoint(event->localPos());
    if (isRow(hoverIndex) && items[hoverIndex]->rect.contains(point))
        return;
    const int before = hoverIndex;
    hoverIndex = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->rect.contains(point)) {
            hoverIndex = i;
            break;
        }
    }
    if (hoverIndex != before)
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
