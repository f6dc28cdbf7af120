#include "views/lcd/LedGifList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/VerticalScroll.h"

namespace {

constexpr int kRowHeight = 30;

} // namespace

LedGifList::LedGifList(QWidget* parent)
    : QWidget(parent)
{
    ardel::itemlist::setUpListWidget(this);
    scrollBar = new VerticalScroll(this);
    placeScrollBar();
    scrollBar->hide();
    // No range yet: the bar fixes its page at the first layout, which must
    // see the list's real height, not the size of a widget just made.
    connect(scrollBar, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

void LedGifList::placeScrollBar()
{
    ardel::itemlist::placeScrollBar(scrollBar, this);
}

void LedGifList::updateScrollBar()
{
    // The list may not have had its resize event yet (it is hidden).
    placeScrollBar();
    ardel::itemlist::fitScrollBar(scrollBar, qint64(kRowHeight) * items.size(), height());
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
    m_list.append(item);
    updateScrollBar();
    update();
    return items.size() - 1;
}

void LedGifList::setItemText(int index, QString name)
{
    GIF_ITEM* item = m_list.at(index);
    if (!item)
        return;
    item->name = std::move(name);
    update();
}

void LedGifList::SetSelectItem(int index)
{
    m_list.select(index);
}

qint64 LedGifList::GetItemGIFLedID(int index) const
{
    const GIF_ITEM* item = m_list.at(index);
    return item ? item->ledId : -1;
}

QString LedGifList::GetItemGIFFilePath(int index) const
{
    const GIF_ITEM* item = m_list.at(index);
    return item ? item->filePath : QString();
}

void LedGifList::deleteItem(int index)
{
    if (!m_list.remove(index))
        return;
    // A hover index past the rows would name nothing; the selection is the
    // caller's to set.
    if (!m_list.valid(hoverIndex))
        hoverIndex = -1;
    updateScrollBar();
    update();
}

void LedGifList::clearList()
{
    m_list.clear();
    updateScrollBar();
}

QString LedGifList::shownName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return shown;
}

void LedGifList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    layoutRows();
    for (int i = 0; i < items.size(); ++i) {
        GIF_ITEM* item = items[i];
        if (m_list.highlighted(i)) {
            painter.fillRect(item->rect, QColor(255, 217, 171));
            painter.setPen(QColor(0x05, 0x05, 0x05));
        } else {
            painter.setPen(Qt::white);
        }
        // Clipped to the row: marks stacked on a letter reach far beyond
        // the line the text is laid out in.
        if (!item->name.isEmpty()) {
            painter.save();
            painter.setClipRect(item->rect);
            painter.drawText(item->rect, Qt::AlignLeft | Qt::AlignVCenter, shownName(item->name));
            painter.restore();
        }
    }
}

void LedGifList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.move(event);
}

void LedGifList::mousePressEvent(QMouseEvent* event)
{
    m_list.press(event, [this](int, const GIF_ITEM& item) { emit signal_ledgiflist_leftbuttondown(item.filePath); });
}

void LedGifList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.release(event);
}

void LedGifList::layoutRows()
{
    int w = width();
    const qint64 offset = ardel::itemlist::scrollOffset(scrollBar, qint64(kRowHeight) * items.size(), height());
    if (!scrollBar->isHidden())
        w -= ardel::itemlist::kScrollBarRoom;
    for (int i = 0; i < items.size(); ++i)
        items[i]->rect = QRect(0, int(qint64(kRowHeight) * i - offset), w, kRowHeight);
}

void LedGifList::wheelEvent(QWheelEvent* event)
{
    if (!ardel::itemlist::wheelScroll(scrollBar, event))
        return;
    // The rows have moved under a mouse that has not: a press now means
    // the row under it now.
    layoutRows();
    m_list.hoverAt(event->position().toPoint());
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
    m_list.dropHover();
}

void LedGifList::leaveEvent(QEvent*)
{
    m_list.dropHover();
}
