#include "views/macro/MacroList.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ItemList.h"
#include "widgets/SpriteFrames.h"

namespace {

constexpr int kRowPitch = 30;
constexpr int kTextHeight = 20;  // the height of the row image

} // namespace

MacroList::MacroList(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    setMouseTracking(true);
}

MacroList::~MacroList()
{
    qDeleteAll(items);
}

void MacroList::SetItemImage(QString path)
{
    const QPixmap image(path);
    const int half = image.width() / 2;
    normalPixmap = image.copy(0, 0, half, image.height());
    highlightPixmap = image.copy(half, 0, half, image.height());
}

int MacroList::addItem(QString name, qint64 macro_id)
{
    auto* item = new MACRO_ITEM;
    item->name = name;
    item->macro_id = macro_id;
    items.append(item);
    update();
    return items.size() - 1;
}

void MacroList::clearList()
{
    qDeleteAll(items);
    items.clear();
    update();
}

void MacroList::SetSelectItem(int index)
{
    if (!isRow(index) || index == selectIndex)
        return;
    selectIndex = index;
    update();
}

qint64 MacroList::GetSelectMacroID()
{
    return isRow(selectIndex) ? items[selectIndex]->macro_id : 0;
}

const MACRO_ITEM* MacroList::itemAt(int index) const
{
    return isRow(index) ? items[index] : nullptr;
}

void MacroList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isRow(hoverIndex))
        return;
    const int previous = selectIndex;
    selectIndex = hoverIndex;
    if (selectIndex != previous)
        update();
    emit signal_macrolist_leftbuttondown(items[selectIndex]->macro_id);
}

void MacroList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        update();
}

void MacroList::mouseMoveEvent(QMouseEvent* event)
{
    const int previous = hoverIndex;
    hoverIndex = ardel::itemlist::trackHover(items, hoverIndex, ardel::itemlist::eventPoint(event),
                                             [](const auto* item) { return item->rect; });
    if (hoverIndex != previous)
        update();
}

void MacroList::enterEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}

void MacroList::leaveEvent(QEvent*)
{
    hoverIndex = -1;
    update();
}

void MacroList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        MACRO_ITEM* item = items[i];
        item->rect = QRect(QPoint(0, y), QPoint(w - 1, y + kRowPitch - 1));
        const bool lit = i == hoverIndex || i == selectIndex;
        painter.drawPixmap(0, y, lit ? highlightPixmap : normalPixmap);
        painter.setPen(lit ? QColor(0x05, 0x05, 0x05) : QColor(Qt::white));
        if (!item->name.isEmpty())
            painter.drawText(QRect(QPoint(0, y), QPoint(w - 1, y + kTextHeight - 1)), Qt::AlignCenter, item->name);
        y += kRowPitch;
    }
}
