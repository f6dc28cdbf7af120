/*
 * Draws a keyboard from a list of heap-allocated keys and turns presses into key codes. The list
 * is filled through addKeyItem, setTipKey then gives a key the function it shows, and paintEvent
 * reads the result. Key rectangles are in layout-box pixels; painting and hover tests both add the
 * origin computed by setWidthAndHeight. Moves set the hover position and a press copies it to the
 * selection, which can also be set by code. Several methods that change keys share a mutex with
 * paintEvent.
 */
#include "views/key/KeyboardCtrl.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include "views/key/KeyImageSlices.h"
#include "views/key/KeyLog.h"
#include "widgets/SpriteFrames.h"

namespace {

// While the ISO flag is set, the key with this code gets its own background and image offset.
constexpr int kEnterCode = 40;
constexpr int kNoFunction = 256;

// Cuts a two-state image into its normal (left) and highlighted (right)
// halves; an image that did not load leaves both null.
void splitTwoState(const QPixmap& image, QPixmap* normal, QPixmap* hover)
{
    *normal = QPixmap();
    *hover = QPixmap();
    if (image.isNull())
        return;
    const int half = image.width() / 2;
    // A one-pixel-wide image gives a half of 0, and copying an empty rectangle would yield the
    // whole pixmap.
    if (half <= 0)
        return;
    *normal = image.copy(0, 0, half, image.height());
    *hover = image.copy(half, 0, half, image.height());
}

} // namespace

// The mutex is not recursive, so a method holding it must not call another that locks it. findKey
// and loadKeyImage run under it and take no lock themselves. Calling update() under it is fine,
// since that only schedules the paint.
KeyboardCtrl::KeyboardCtrl(QWidget* parent)
    : QWidget(parent)
    , m_mutex(new QMutex)
{
    // Without tracking, move events arrive only while a button is held, and the hover would not
    // follow the pointer.
    setAttribute(Qt::WA_MouseTracking, true);
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    show();
}

KeyboardCtrl::~KeyboardCtrl()
{
    qDeleteAll(m_keys);
    m_keys.clear();
    delete m_mutex;
}

// Mode 1 paints and reports presses. Mode 100 ignores the pointer and paints nothing. Other values
// still track hover and selection but neither paint nor emit. No repaint is requested here.
void KeyboardCtrl::setKeyboardMode(int mode)
{
    m_mode = mode;
}

void KeyboardCtrl::setNullKeyImage(QString path)
{
    splitTwoState(QPixmap(path), &m_null_normal, &m_null_hover);
}

void KeyboardCtrl::setKeyBkgImage(QString normal, QString hover)
{
    m_bkg_normal = QPixmap(normal);
    m_bkg_hover = QPixmap(hover);
}

void KeyboardCtrl::setISOKeyBkgImage(QString normal, QString hover)
{
    m_iso_bkg_normal = QPixmap(normal);
    m_iso_bkg_hover = QPixmap(hover);
}

QString KeyboardCtrl::keyImagePath(int keyValue, int code, bool iso)
{
    if (iso && code == kEnterCode && keyValue == kEnterCode)
        return QStringLiteral(":/theme/theme1/key/key_iso_0x%1.png").arg(code, 0, 16);
    // The code is written in hexadecimal without padding: 40 gives key_0x28.png and 4 gives
    // key_0x4.png.
    return QStringLiteral(":/theme/theme1/key/key_0x%1.png").arg(code, 0, 16);
}

void KeyboardCtrl::loadKeyImage(KEY_INFO* key, int code)
{
    splitTwoState(QPixmap(keyImagePath(key->key_value, code, m_iso_layout)), &key->pixmap_normal,
                  &key->pixmap_hover);
}

int KeyboardCtrl::findKey(int code) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i]->key_value == code)
            return i;
    }
    return -1;
}

void KeyboardCtrl::clearAllKeys()
{
    qDeleteAll(m_keys);
    m_keys.clear();
    // The positions denoted keys of the list just deleted: a press after a
    // rebuild must not select whatever key lands at the old place.
    m_hover_index = -1;
    m_select_index = -1;
}

void KeyboardCtrl::setWidthAndHeight(int width, int height)
{
    m_box_width = width;
    m_box_height = height;
    // Centres the box in the widget: 1000 by 400 with a box of 900 by 300 gives the origin (50,
    // 50), and a box wider than the widget gives a negative x. The origin is not recomputed on a
    // resize, so this must be called again after one. A widget less than 2 pixels wide keeps the
    // former origin.
    if (this->width() >= 2) {
        m_origin_x = (this->width() - width) / 2;
        m_origin_y = (this->height() - height) / 2;
    }
}

// Returns the new key's list position, or -1 when the code is already present, which keeps codes
// unique for findKey. The last argument is ignored; the image path is derived from the code.
int KeyboardCtrl::addKeyItem(QString name, QString desc, int code, QRect rect, QString)
{
    QMutexLocker locker(m_mutex);
    if (findKey(code) >= 0)
        return -1;
    auto* key = new KEY_INFO;
    key->index = m_keys.size();
    key->key_value = code;
    key->show_value = code;
    key->name = name;
    key->desc = desc;
    key->rect = rect;
    key->check = false;
    key->pressed = false;
    key->color = QColor(Qt::white);
    loadKeyImage(key, code);
    m_keys.append(key);
    return m_keys.size() - 1;
}

void KeyboardCtrl::setKeyLayout(int code, QString name, QString desc, QRect rect)
{
    QMutexLocker locker(m_mutex);
    const int i = findKey(code);
    if (i < 0)
        return;
    KEY_INFO* key = m_keys[i];
    key->name = name;
    key->desc = desc;
    key->rect = rect;
    // Loads by the shown code and not the key's own, so a key that moves keeps the image of its
    // assigned function.
    loadKeyImage(key, key->show_value);
}

void KeyboardCtrl::removeKeyItem(int code)
{
    QMutexLocker locker(m_mutex);
    const int i = findKey(code);
    if (i < 0)
        return;
    delete m_keys[i];
    // Later keys move down one position, while their index field keeps its old number.
    m_keys.remove(i);
}

// Painting picks the Enter background from this flag, but key images already loaded stay until
// they are loaded again. Set it before adding keys or setting tips.
void KeyboardCtrl::setISOLayout(bool iso)
{
    m_iso_layout = iso;
}

// Leaves the keys with neither image nor legend, so painting falls back to the null-key mark until
// setTipKey fills them again. The selection, checks and colours stay.
void KeyboardCtrl::resetTipKey()
{
    for (KEY_INFO* key : qAsConst(m_keys)) {
        key->tip1.clear();
        key->tip2.clear();
        key->desc.clear();
        key->show_value = key->key_value;
        key->pressed = false;
        key->pixmap_normal = QPixmap();
        key->pixmap_hover = QPixmap();
    }
    update();
}

void KeyboardCtrl::setTipKey(int code, QString tip1, QString tip2, int value)
{
    QMutexLocker locker(m_mutex);
    // The selection is dropped even when no key has the code.
    m_select_index = -1;
    const int i = findKey(code);
    if (i >= 0) {
        KEY_INFO* key = m_keys[i];
        key->tip1 = tip1;
        key->tip2 = tip2;
        // The caption replaces the legend, so it is what gets drawn if the function has no image.
        key->desc = tip2;
        key->show_value = value;
        loadKeyImage(key, value);
    }
    update();
}

void KeyboardCtrl::setCurrentKeyValue(int code)
{
    QMutexLocker locker(m_mutex);
    // An unknown code gives -1 and so clears the selection.
    m_select_index = findKey(code);
    update();
}

// Checked keys are painted as highlighted, but neither this nor setKeyCheck requests a repaint.
void KeyboardCtrl::setAllKeyCheck(bool check)
{
    for (KEY_INFO* key : qAsConst(m_keys))
        key->check = check;
}

void KeyboardCtrl::setKeyCheck(int code, bool check)
{
    const int i = findKey(code);
    if (i >= 0)
        m_keys[i]->check = check;
}

void KeyboardCtrl::setKeyColor(int code, QColor color)
{
    const int i = findKey(code);
    if (i >= 0)
        m_keys[i]->color = color;
}

void KeyboardCtrl::setCheckKeyColor(QColor color)
{
    for (KEY_INFO* key : qAsConst(m_keys)) {
        if (key->check)
            key->color = color;
    }
    update();
}

void KeyboardCtrl::setLightColor(QColor color)
{
    m_light_color = color;
    update();
}

void KeyboardCtrl::setAllKeysColor(QColor color)
{
    QMutexLocker locker(m_mutex);
    for (KEY_INFO* key : qAsConst(m_keys))
        key->color = color;
    update();
}

// The list keeps ownership: the pointer is dead once the key is removed or the list cleared.
KEY_INFO* KeyboardCtrl::getKeyInfo(int position)
{
    return validPosition(position) ? m_keys[position] : nullptr;
}

void KeyboardCtrl::paintLightCustom()
{
    QPainter painter(this);
    for (const KEY_INFO* key : qAsConst(m_keys)) {
        if (key->color.alpha() == 0)
            continue;
        const QRect& r = key->rect;
        painter.fillRect(QRect(QPoint(r.left() + 1, r.top()), QPoint(r.right() - 1, r.bottom() - 6)), key->color);
    }
    QPen pen(QColor(255, 225, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The frames get a second pass so that no neighbour's fill covers them.
    for (const KEY_INFO* key : qAsConst(m_keys)) {
        if (key->check)
            painter.drawRect(key->rect);
    }
}

void KeyboardCtrl::mousePressEvent(QMouseEvent*)
{
    if (m_mode == 100)
        return;
    setFocus(Qt::OtherFocusReason);
    // The press goes by the hover position from earlier moves, not by the event's own point, so
    // with no hovered key nothing is selected.
    if (!validPosition(m_hover_index))
        return;
    const int previous = m_select_index;
    m_select_index = m_hover_index;
    // Read everything needed before the signal: a slot may rebuild the list.
    const int keyValue = m_keys[m_hover_index]->key_value;
    // Pressing the selected key again still emits the signal; only the repaint is skipped.
    const bool changed = m_select_index != previous;
    if (m_mode == 1)
        emit signal_keyboard_mousePressKey(keyValue);
    if (changed)
        update();
}

void KeyboardCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mode == 100)
        return;
    const QPoint point(ardel::roundHalfUp(event->localPos().x()), ardel::roundHalfUp(event->localPos().y()));
    const QPoint origin(m_origin_x, m_origin_y);
    // The hovered key keeps the hover while the point stays inside it, even where an earlier key
    // overlaps. With the origin (6, 6), a key at x 0 and 50 wide is hit from x 6 to 55.
    if (validPosition(m_hover_index) && m_keys[m_hover_index]->rect.translated(origin).contains(point))
        return;
    const int previous = m_hover_index;
    m_hover_index = -1;
    for (int i = 0; i < m_keys.size(); ++i) {
        const QRect& r = m_keys[i]->rect;
        if (r.isEmpty())
            continue;
        if (r.translated(origin).contains(point)) {
            m_hover_index = i;
            break;
        }
    }
    if (m_hover_index != previous)
        update();
}

void KeyboardCtrl::keyPressEvent(QKeyEvent* event)
{
    qCDebug(lcKeys) << event->key();
    if (event->key() == Qt::Key_Shift)
        qCDebug(lcKeys) << "m_shift_status = true;" << m_mode;
    // Accepting the event keeps it from passing on to the parent widget.
    event->accept();
}

void KeyboardCtrl::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        qCDebug(lcKeys) << "m_shift_status = false;" << m_mode;
    event->accept();
}

void KeyboardCtrl::enterEvent(QEvent*)
{
    if (m_mode == 100)
        return;
    // The hover starts empty and is found again by the next move.
    m_hover_index = -1;
    update();
}

void KeyboardCtrl::leaveEvent(QEvent*)
{
    if (m_mode == 100)
        return;
    m_hover_index = -1;
    update();
}

void KeyboardCtrl::drawKeyImage(QPainter& painter, const QPixmap& image, const QRect& r)
{
    ardel::drawKeyImageSlices(painter, image, r, m_slice_left, m_slice_middle, m_slice_right);
}

void KeyboardCtrl::drawKeyText(QPainter& painter, const KEY_INFO* key, QRect r)
{
    const QString& desc = key->desc;
    const int left = r.left();
    const int top = r.top();
    // A legend of up to 4 characters with a line break is split into two stacked characters, its
    // first and its last: "!\n1" puts "!" above "1". Other legends go into one rectangle, where a
    // single character starts 14 pixels in and longer text 8, to leave it more room.
    if (desc.size() > 4 || !desc.contains(QLatin1Char('\n'))) {
        const int x = desc.size() == 1 ? left + 14 : left + 8;
        painter.drawText(QRect(QPoint(x, top + 6), QPoint(r.right() - 2, r.bottom())),
                         Qt::AlignLeft | Qt::AlignTop, desc);
        return;
    }
    painter.drawText(QRect(QPoint(left + 14, top + 3), QPoint(left + 44, top + 22)), Qt::AlignCenter,
                     desc.left(1));
    painter.drawText(QRect(QPoint(left + 14, top + 23), QPoint(left + 44, top + 42)), Qt::AlignCenter,
                     desc.right(1));
}

void KeyboardCtrl::paintEvent(QPaintEvent*)
{
    if (m_mode != 1)
        return;
    QPainter painter(this);
    QMutexLocker locker(m_mutex);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    const QPoint origin(m_origin_x, m_origin_y);
    for (int i = 0; i < m_keys.size(); ++i) {
        const KEY_INFO* key = m_keys[i];
        if (key->rect.isEmpty())
            continue;
        QRect r = key->rect.translated(origin);
        if (key->pressed)
            r.translate(2, 2);
        const bool highlighted = key->check || i == m_hover_index || i == m_select_index;
        // Decided by the key's own code, so Enter keeps its ISO background whatever function it
        // holds. With the shown code 41 it still gets that background, but the plain image
        // key_0x29.png.
        const bool isoEnter = m_iso_layout && key->key_value == kEnterCode;

        const QPixmap& bkg = isoEnter ? (highlighted ? m_iso_bkg_hover : m_iso_bkg_normal)
                                      : (highlighted ? m_bkg_hover : m_bkg_normal);
        // The background goes first, since the image or legend lies on top of it.
        drawKeyImage(painter, bkg, r);

        const QPixmap& image = highlighted ? key->pixmap_hover : key->pixmap_normal;
        if (!image.isNull()) {
            const QPoint at = r.topLeft() + (isoEnter ? QPoint(35, 33) : QPoint(15, 8));
            // Both halves of a two-state image have the same size, so the normal one's size fits
            // either without scaling.
            painter.drawPixmap(QRect(at, key->pixmap_normal.size()), image);
            continue;
        }
        if (key->desc.isEmpty()) {
            // A key with neither image nor legend gets the null-key mark, unless its shown code is
            // 256, which leaves just the background.
            if (key->show_value == kNoFunction)
                continue;
            const QPixmap& mark = highlighted ? m_null_hover : m_null_normal;
            // Centred across the key: a mark 20 wide on a key 54 wide starts 17 pixels in.
            if (!mark.isNull())
                painter.drawPixmap(r.left() + (r.width() - mark.width()) / 2, r.top() + 18, mark);
            continue;
        }
        painter.setPen(highlighted ? QColor(5, 5, 5) : QColor(Qt::white));
        int size = 10;
        // This test must come first, because the three-character legend also meets the last
        // condition and would get size 14. Legends that match no case, such as "Esc", keep size
        // 10.
        if (key->desc == QStringLiteral("{\n["))
            size = 8;
        else if (key->desc.size() == 1)
            size = 14;
        else if (key->desc.size() <= 4 && key->desc.contains(QLatin1Char('\n')))
            size = 14;
        // The painter carries its font from key to key, so the size is set anew for each legend.
        font.setPointSize(size);
        painter.setFont(font);
        drawKeyText(painter, key, r);
    }
}
