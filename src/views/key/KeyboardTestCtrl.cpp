/*
 * Keeps a list of keys, each with a code, a label and a rectangle, and paints them as a centred
 * board. addKeyItem appends keys; after that they are found by code, and the setters change only
 * the flags `tested` and `down` and ask for a repaint. paintEvent reads those flags, picks the
 * background and lets drawKeyImage and drawKeyText draw the key. The widget owns the KEY_ITEM
 * objects, so a pointer from itemAt or itemByCode is valid only until clearAllKeys or the
 * destructor deletes them.
 */
#include "views/key/KeyboardTestCtrl.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include "views/key/KeyImageSlices.h"

KeyboardTestCtrl::KeyboardTestCtrl(QWidget* parent)
    : QWidget(parent)
    , m_mutex(new QMutex)
{
}

KeyboardTestCtrl::~KeyboardTestCtrl()
{
    qDeleteAll(m_items);
    m_items.clear();
    delete m_mutex;
}

void KeyboardTestCtrl::setKeyBkgImage(QString normal, QString tested)
{
    m_bkg_normal = QPixmap(normal);
    m_bkg_tested = QPixmap(tested);
}

void KeyboardTestCtrl::setWidthAndHeight(int width, int height)
{
    m_board_width = width;
    m_board_height = height;
    // The origin comes from the widget's size at this moment, and a later resize does not move it:
    // in a widget of 902 x 290 a board of 890 x 280 starts at (6, 5). Below 2 pixels of width the
    // old origin stays.
    if (this->width() >= 2) {
        m_origin_x = (this->width() - width) / 2;
        m_origin_y = (this->height() - height) / 2;
    }
}

int KeyboardTestCtrl::addKeyItem(QString label, int code, QRect rect)
{
    QMutexLocker locker(m_mutex);
    auto* item = new KEY_ITEM;
    // Equals the position in the list, and stays right because keys are only appended or cleared
    // as a whole.
    item->index = m_items.size();
    item->code = code;
    item->label = label;
    item->rect = rect;
    m_items.append(item);
    return item->index;
}

void KeyboardTestCtrl::clearAllKeys()
{
    qDeleteAll(m_items);
    m_items.clear();
}

KEY_ITEM* KeyboardTestCtrl::findItem(int code) const
{
    // With two keys of one code only the first is found, so setKeyDown and setKeyCheck do not
    // reach the second.
    for (KEY_ITEM* item : m_items) {
        if (item->code == code)
            return item;
    }
    return nullptr;
}

void KeyboardTestCtrl::setKeyDown(int code, bool down)
{
    if (KEY_ITEM* item = findItem(code))
        item->down = down;
    update();
}

void KeyboardTestCtrl::setKeyCheck(int code, bool tested)
{
    if (KEY_ITEM* item = findItem(code))
        item->tested = tested;
    update();
}

void KeyboardTestCtrl::resetAllKeysState(bool tested)
{
    for (KEY_ITEM* item : qAsConst(m_items))
        item->tested = tested;
    update();
}

void KeyboardTestCtrl::releaseAllKeys()
{
    for (KEY_ITEM* item : qAsConst(m_items))
        item->down = false;
    update();
}

const KEY_ITEM* KeyboardTestCtrl::itemAt(int position) const
{
    if (position < 0 || position >= m_items.size())
        return nullptr;
    return m_items.at(position);
}

const KEY_ITEM* KeyboardTestCtrl::itemByCode(int code) const
{
    return findItem(code);
}

void KeyboardTestCtrl::drawKeyImage(QPainter& painter, const QPixmap& image, const QRect& r)
{
    ardel::drawKeyImageSlices(painter, image, r, m_slice_left, m_slice_middle, m_slice_right);
}

void KeyboardTestCtrl::drawKeyText(QPainter& painter, const KEY_ITEM* item, QRect r)
{
    const QString& label = item->label;
    const int left = r.left();
    const int top = r.top();
    if (!label.contains(QLatin1Char('\n'))) {
        painter.drawText(QRect(QPoint(left + 13, top + 6), QPoint(r.right() - 2, r.bottom())),
                         Qt::AlignLeft | Qt::AlignTop, label);
        return;
    }
    // Only the first and the last character are drawn, each centred in a box of 21 x 20 pixels,
    // one above the other.
    painter.drawText(QRect(QPoint(left + 13, top), QPoint(left + 33, top + 19)), Qt::AlignCenter, label.left(1));
    painter.drawText(QRect(QPoint(left + 13, top + 20), QPoint(left + 33, top + 39)), Qt::AlignCenter,
                     label.right(1));
}

void KeyboardTestCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QMutexLocker locker(m_mutex);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    const QPoint origin(m_origin_x, m_origin_y);
    for (const KEY_ITEM* item : qAsConst(m_items)) {
        if (item->rect.isEmpty())
            continue;
        QRect r = item->rect.translated(origin);
        if (item->tested) {
            drawKeyImage(painter, m_bkg_tested, r);
            painter.setPen(QColor(5, 5, 5));
        } else {
            // Only an untested key moves while held; a tested one stays in place.
            if (item->down)
                r.translate(2, 2);
            drawKeyImage(painter, m_bkg_normal, r);
            if (item->label.isEmpty())
                continue;
            painter.setPen(QColor(Qt::white));
        }
        // A single character or a two-legend label gets 14 points, other text 8: "A" is large,
        // "Esc" small.
        const bool big = item->label.size() == 1 || item->label.contains(QLatin1Char('\n'));
        font.setPointSize(big ? 14 : 8);
        painter.setFont(font);
        drawKeyText(painter, item, r);
    }
}
