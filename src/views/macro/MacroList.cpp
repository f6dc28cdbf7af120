/*
 * Shows macros as a list of image-backed rows and reports the id of a pressed one. m_list handles
 * the mouse, hover and selection, while painting places the rows and picks their look.
 * SetItemImage() supplies the two row pictures.
 */
#include "views/macro/MacroList.h"

#include <QMouseEvent>
#include <QPainter>


namespace {

constexpr int kRowPitch = 30;
constexpr int kTextHeight = 20;  // the height of the row image

} // namespace

MacroList::MacroList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
}

MacroList::~MacroList() = default;

void MacroList::SetItemImage(QString path)
{
    // The left half is the normal look, the right half the highlighted one: an image 320 wide
    // gives two of 160.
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
    m_list.append(item);
    update();
    return items.size() - 1;
}

void MacroList::clearList()
{
    m_list.deleteItems();
    update();
}

void MacroList::SetSelectItem(int index)
{
    m_list.select(index);
}

qint64 MacroList::GetSelectMacroID()
{
    const MACRO_ITEM* item = m_list.at(selectIndex);
    // 0 stands for no selected row.
    return item ? item->macro_id : 0;
}

void MacroList::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int, const MACRO_ITEM& item) { emit signal_macrolist_leftbuttondown(item.macro_id); });
}

void MacroList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void MacroList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void MacroList::enterEvent(QEvent*)
{
    m_list.dropHover();
}

void MacroList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}

void MacroList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        MACRO_ITEM* item = items[i];
        // Each paint sets the rectangles anew. Corners are inclusive, hence the -1: row 2 covers y
        // 60 to 89.
        item->rect = QRect(QPoint(0, y), QPoint(w - 1, y + kRowPitch - 1));
        const bool lit = m_list.highlighted(i);
        painter.drawPixmap(0, y, lit ? highlightPixmap : normalPixmap);
        painter.setPen(lit ? QColor(0x05, 0x05, 0x05) : QColor(Qt::white));
        // Centred on the 20-pixel image, not on the 30-pixel row.
        if (!item->name.isEmpty())
            painter.drawText(QRect(QPoint(0, y), QPoint(w - 1, y + kTextHeight - 1)), Qt::AlignCenter, item->name);
        y += kRowPitch;
    }
}
