/*
 * Draws a scrollable keyboard of function cells and reports the one clicked. initItemInfo() fills
 * m_items from the constant table, and the cells keep content coordinates throughout. Painting
 * turns the scroll bar's position into m_scroll_offset, which mouse moves then use to find the
 * hovered cell. A press makes the hovered cell current, the release emits its index, and the
 * receiver can fetch the cell's data with GetCurItemData(). The checked cell is separate: it is
 * set from outside by SetItemCheckByItemData() and only affects the colours.
 */
#include "views/key/KeyFuncControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/SpriteFrames.h"
#include "widgets/VerticalScroll.h"

namespace {

// One cell of the catalogue, in content pixels.
struct CatalogueCell
{
    // UTF-8; a newline puts the label on two lines, as in "!\n1".
    const char* label;
    // Also selects the character image, through characterImagePath().
    int code;
    int x;
    int y;
    int w;
    int h;
};

// The last row starts at 242 and is 35 high, so it ends at 277 and leaves 9 pixels below it.
constexpr int kContentHeight = 286;

// The catalogue, row by row: the function row, the digit row, the three
// letter rows, the bottom row and the row of "no function", the filler and
// the shifted symbols. Cells are 35 x 35 unless given otherwise.
constexpr CatalogueCell kCatalogue[] = {
    // y 0: function row
    { "Esc", 0x29, 0, 0, 35, 35 },
    { "F1", 0x3A, 76, 0, 35, 35 },
    { "F2", 0x3B, 114, 0, 35, 35 },
    { "F3", 0x3C, 152, 0, 35, 35 },
    { "F4", 0x3D, 190, 0, 35, 35 },
    { "F5", 0x3E, 248, 0, 35, 35 },
    { "F6", 0x3F, 286, 0, 35, 35 },
    { "F7", 0x40, 324, 0, 35, 35 },
    { "F8", 0x41, 362, 0, 35, 35 },
    { "F9", 0x42, 420, 0, 35, 35 },
    { "F10", 0x43, 458, 0, 35, 35 },
    { "F11", 0x44, 496, 0, 35, 35 },
    { "F12", 0x45, 534, 0, 35, 35 },
    { "Print", 0x46, 582, 0, 35, 35 },
    { "Scroll", 0x47, 620, 0, 35, 35 },
    { "Pause", 0x48, 658, 0, 35, 35 },
    // y 45: digit row
    { "~\n`", 0x35, 0, 45, 35, 35 },
    { "!\n1", 0x1E, 38, 45, 35, 35 },
    { "@\n2", 0x1F, 76, 45, 35, 35 },
    { "#\n3", 0x20, 114, 45, 35, 35 },
    { "$\n4", 0x21, 152, 45, 35, 35 },
    { "%\n5", 0x22, 190, 45, 35, 35 },
    { "^\n6", 0x23, 228, 45, 35, 35 },
    { "&&\n7", 0x24, 266, 45, 35, 35 },
    { "*\n8", 0x25, 304, 45, 35, 35 },
    { "(\n9", 0x26, 342, 45, 35, 35 },
    { ")\n0", 0x27, 380, 45, 35, 35 },
    { "_\n-", 0x2D, 418, 45, 35, 35 },
    { "+\n=", 0x2E, 456, 45, 35, 35 },
    { "Backspace", 0x2A, 494, 45, 75, 35 },
    { "Insert", 0x49, 582, 45, 35, 35 },
    { "Home", 0x4A, 620, 45, 35, 35 },
    { "PgUp", 0x4B, 658, 45, 35, 35 },
    { "Num", 0x53, 706, 45, 35, 35 },
    { "/", 0x54, 744, 45, 35, 35 },
    { "*", 0x55, 782, 45, 35, 35 },
    { "-", 0x56, 820, 45, 35, 35 },
    // y 83
    { "Tab", 0x2B, 0, 83, 52, 35 },
    { "Q", 0x14, 55, 83, 35, 35 },
    { "W", 0x1A, 93, 83, 35, 35 },
    { "E", 0x08, 131, 83, 35, 35 },
    { "R", 0x15, 169, 83, 35, 35 },
    { "T", 0x17, 207, 83, 35, 35 },
    { "Y", 0x1C, 245, 83, 35, 35 },
    { "U", 0x18, 283, 83, 35, 35 },
    { "I", 0x0C, 321, 83, 35, 35 },
    { "O", 0x12, 359, 83, 35, 35 },
    { "P", 0x13, 397, 83, 35, 35 },
    { "{\n[", 0x2F, 435, 83, 34, 35 },
    { "}\n]", 0x30, 473, 83, 34, 35 },
    { "|\n\\", 0x31, 511, 83, 58, 35 },
    { "Delete", 0x4C, 582, 83, 35, 35 },
    { "End", 0x4D, 620, 83, 35, 35 },
    { "PgDn", 0x4E, 658, 83, 35, 35 },
    { "7", 0x5F, 706, 83, 35, 35 },
    { "8", 0x60, 744, 83, 35, 35 },
    { "9", 0x61, 782, 83, 35, 35 },
    { "+", 0x57, 820, 83, 35, 73 },
    // y 121
    { "CapsLock", 0x39, 0, 121, 60, 35 },
    { "A", 0x04, 63, 121, 35, 35 },
    { "S", 0x16, 101, 121, 35, 35 },
    { "D", 0x07, 139, 121, 35, 35 },
    { "F", 0x09, 177, 121, 35, 35 },
    { "G", 0x0A, 215, 121, 35, 35 },
    { "H", 0x0B, 253, 121, 35, 35 },
    { "J", 0x0D, 291, 121, 35, 35 },
    { "K", 0x0E, 329, 121, 35, 35 },
    { "L", 0x0F, 367, 121, 35, 35 },
    { ":\n;", 0x33, 405, 121, 35, 35 },
    { "\"\n'", 0x34, 443, 121, 35, 35 },
    { "Enter", 0x28, 481, 121, 88, 35 },
    { "4", 0x5C, 706, 121, 35, 35 },
    { "5", 0x5D, 744, 121, 35, 35 },
    { "6", 0x5E, 782, 121, 35, 35 },
    // y 159
    { "Shift_L", 0xA1, 0, 159, 80, 35 },
    { "Z", 0x1D, 83, 159, 35, 35 },
    { "X", 0x1B, 121, 159, 35, 35 },
    { "C", 0x06, 159, 159, 35, 35 },
    { "V", 0x19, 197, 159, 35, 35 },
    { "B", 0x05, 235, 159, 35, 35 },
    { "N", 0x11, 273, 159, 35, 35 },
    { "M", 0x10, 311, 159, 35, 35 },
    { ",\n<", 0x36, 349, 159, 35, 35 },
    { ".\n>", 0x37, 387, 159, 35, 35 },
    { "/\n?", 0x38, 425, 159, 35, 35 },
    { "Shift_R", 0xA5, 463, 159, 106, 35 },
    { "↑", 0x52, 620, 159, 35, 35 },
    { "1", 0x59, 706, 159, 35, 35 },
    { "2", 0x5A, 744, 159, 35, 35 },
    { "3", 0x5B, 782, 159, 35, 35 },
    { "Enter", 0x58, 820, 159, 35, 73 },
    // y 197: bottom row
    { "Ctrl_L", 0xA0, 0, 197, 43, 35 },
    { "Opt_L", 0xA2, 46, 197, 43, 35 },
    { "Cmd_L", 0xA3, 92, 197, 43, 35 },
    { "Space", 0x2C, 138, 197, 201, 35 },
    { "Cmd_R", 0xA7, 342, 197, 43, 35 },
    { "Opt_R", 0xA6, 388, 197, 43, 35 },
    { "MO(1)", 0xE6, 434, 197, 43, 35 },
    { "Menu", 0x65, 480, 197, 43, 35 },
    { "Ctrl_R", 0xA4, 526, 197, 43, 35 },
    { "←", 0x50, 582, 197, 35, 35 },
    { "↓", 0x51, 620, 197, 35, 35 },
    { "→", 0x4F, 658, 197, 35, 35 },
    { "0", 0x62, 706, 197, 35, 35 },
    { ".", 0x63, 744, 197, 73, 35 },
    // y 242: no function, the filler and the shifted symbols
    { "  ", 0x100, 0, 242, 35, 35 },
    { "▽", 0x03, 38, 242, 35, 35 },
    { "~", 0xD0, 76, 242, 35, 35 },
    { "!", 0xD1, 114, 242, 35, 35 },
    { "@", 0xD2, 152, 242, 35, 35 },
    { "#", 0xD3, 190, 242, 35, 35 },
    { "$", 0xD4, 228, 242, 35, 35 },
    { "%", 0xD5, 266, 242, 35, 35 },
    { "^", 0xD6, 304, 242, 35, 35 },
    { "&", 0xD7, 342, 242, 35, 35 },
    { "*", 0xD8, 380, 242, 35, 35 },
    { "(", 0xD9, 418, 242, 35, 35 },
    { "", 0xDA, 456, 242, 35, 35 },
    { "_", 0xDB, 494, 242, 35, 35 },
    { "+", 0xDC, 532, 242, 35, 35 },
    { "{", 0xDD, 570, 242, 35, 35 },
    { "}", 0xDE, 608, 242, 35, 35 },
    { "<", 0xE2, 646, 242, 35, 35 },
    { ">", 0xE3, 684, 242, 35, 35 },
    { ":", 0xE0, 722, 242, 35, 35 },
    { "|", 0xDF, 760, 242, 35, 35 },
    { "?", 0xE4, 798, 242, 35, 35 },
    { "\"", 0xE1, 836, 242, 35, 35 },
};

} // namespace

KeyFuncControl::KeyFuncControl(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
    // Without tracking, Qt sends moves only while a button is held, and no cell would be hovered
    // before the press that relies on it.
    setMouseTracking(true);
    initComponent();
}

// m_items holds plain pointers made by addKeyItem(), and this class owns them.
KeyFuncControl::~KeyFuncControl()
{
    qDeleteAll(m_items);
    m_items.clear();
}

void KeyFuncControl::placeScrollBar()
{
    // The bar lies over the right 8 pixels. The widest row ends at x 871, so bar and cells stay
    // apart from a widget width of 879 upwards.
    m_scroll->setGeometry(width() - 8, 0, 8, height());
}

void KeyFuncControl::initComponent()
{
    m_scroll = new VerticalScroll(this);
    placeScrollBar();
    connect(m_scroll, SIGNAL(signal_scroll_changepos(int)), this, SLOT(slot_scroll_changepos(int)));
}

QString KeyFuncControl::characterImagePath(int code)
{
    // The code is written in lower-case hex without padding, and resource names are
    // case-sensitive: 0x3A gives "key_0x3a.png" and 0x03 gives "key_0x3.png".
    return QStringLiteral(":/theme/theme1/character/key_0x%1.png").arg(code, 0, 16);
}

// The constructor leaves the picker empty, so its user calls this once the widget has its final
// height: whether the bar shows is decided here, and a later resize only moves it.
void KeyFuncControl::initItemInfo()
{
    clearItems();
    for (const CatalogueCell& c : kCatalogue)
        addKeyItem(QString::fromUtf8(c.label), c.code, QRect(c.x, c.y, c.w, c.h), QString());
    m_content_height = kContentHeight;
    if (m_scroll) {
        m_scroll->setVisible(height() < kContentHeight);
        m_scroll->SetScrollMaxRange(kContentHeight);
    }
}

// The last argument is ignored, as the image is found by code. A new cell gets 0 for data2 and
// data3.
void KeyFuncControl::addKeyItem(QString label, int code, QRect cell, QString)
{
    auto* item = new FUNC_ITEM;
    item->label = label;
    item->code = code;
    item->data2 = 0;
    item->data3 = 0;
    item->cell = cell;
    const QPixmap image(characterImagePath(code));
    // The image holds two pictures side by side, normal on the left and highlighted on the right.
    // An odd width loses its last column: 71 pixels give two halves of 35. Without a usable image
    // both pixmaps stay null and the label is drawn instead.
    if (!image.isNull() && image.width() >= 2) {
        const int half = image.width() / 2;
        item->normal_image = image.copy(0, 0, half, image.height());
        item->highlight_image = image.copy(half, 0, half, image.height());
    }
    m_items.append(item);
}

void KeyFuncControl::clearItems()
{
    // These indexes point into m_items, so they are dropped together with the cells.
    m_hover_index = -1;
    m_current_index = -1;
    qDeleteAll(m_items);
    m_items.clear();
    update();
}

// Null for an index out of range. The cell still belongs to the control and lives until
// clearItems() or the destructor deletes it.
const FUNC_ITEM* KeyFuncControl::itemAt(int index) const
{
    return validIndex(index) ? m_items[index] : nullptr;
}

// Returns false and leaves the arguments untouched while no cell is current, which is the case
// until the first press and again after clearItems() or SetItemCheckByItemData().
bool KeyFuncControl::GetCurItemData(int& code, int& data2, int& data3, QString& label)
{
    if (!validIndex(m_current_index))
        return false;
    const FUNC_ITEM* item = m_items[m_current_index];
    code = item->code;
    data2 = item->data2;
    data3 = item->data3;
    label = item->label;
    return true;
}

// Marks the first cell that matches in all three values and forgets the last click. Code 0, or
// values that no cell has, leave nothing marked. As cells carry 0 in data2 and data3, 0xE6 with 0
// and 0 marks "MO(1)", while 0xE6 with 1 and 0 marks none.
void KeyFuncControl::SetItemCheckByItemData(int code, int data2, int data3)
{
    m_current_index = -1;
    m_check_index = -1;
    if (code != 0) {
        for (int i = 0; i < m_items.size(); ++i) {
            const FUNC_ITEM* item = m_items[i];
            if (item->code == code && item->data2 == data2 && item->data3 == data3) {
                m_check_index = i;
                break;
            }
        }
    }
    update();
}

void KeyFuncControl::slot_scroll_changepos(int)
{
    // The position is not used here: the repaint reads it from the bar and updates
    // m_scroll_offset.
    update();
}

void KeyFuncControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The cell comes from the last mouse move, not from this event's position, so a press with
    // nothing hovered changes nothing.
    if (!validIndex(m_hover_index))
        return;
    const int previous = m_current_index;
    m_current_index = m_hover_index;
    if (m_current_index != previous)
        update();
}

void KeyFuncControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Reports the cell that is current, wherever the pointer is by now; moving after the press
    // changes the hover but not the choice.
    if (validIndex(m_current_index))
        emit signal_keyfunc_leftbuttonup(m_current_index);
    update();
}

void KeyFuncControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point(ardel::roundHalfUp(event->localPos().x()), ardel::roundHalfUp(event->localPos().y()));
    // Most moves stay inside one cell, and this skips the search for them. Cells are shifted up by
    // the offset as in painting: at offset 36 the row at y 242 is hit from 206 to 240.
    if (validIndex(m_hover_index) && m_items[m_hover_index]->cell.translated(0, -m_scroll_offset).contains(point))
        return;
    const int previous = m_hover_index;
    // Stays -1 when the pointer is in a gap between cells, which removes the highlight.
    m_hover_index = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->cell.translated(0, -m_scroll_offset).contains(point)) {
            m_hover_index = i;
            break;
        }
    }
    if (m_hover_index != previous)
        update();
}

void KeyFuncControl::wheelEvent(QWheelEvent* event)
{
    if (!m_scroll)
        return;
    // Each wheel event asks for a fixed step of 10, however large its delta; turning the wheel
    // away from the user gives the negative step.
    m_scroll->ScrollRow(event->angleDelta().y() > 0 ? -10 : 10);
}

void KeyFuncControl::enterEvent(QEvent*)
{
    // Starts without a hovered cell; the next mouse move finds the one under the pointer.
    m_hover_index = -1;
    update();
}

void KeyFuncControl::leaveEvent(QEvent*)
{
    m_hover_index = -1;
    update();
}

void KeyFuncControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The constructor calls show() before the bar exists, so a resize can arrive while m_scroll is
    // still null.
    if (m_scroll)
        placeScrollBar();
}

void KeyFuncControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    int offset = 0;
    if (m_scroll && !m_scroll->isHidden()) {
        // Maps the bar's position onto the hidden part of the content: at height 250, 36 of the
        // 286 pixels are hidden, so position 50 of a range of 100 gives offset 18. The 64-bit
        // product cannot overflow before the division, and a range of 0 keeps the offset at 0
        // instead of dividing by it.
        if (m_scroll->m_range > 0)
            offset = int(qint64(m_content_height - height()) * m_scroll->m_pos / m_scroll->m_range);
        // Kept for mouseMoveEvent(), so that hit tests match what was last painted.
        m_scroll_offset = offset;
    }

    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);

    for (int i = 0; i < m_items.size(); ++i) {
        const FUNC_ITEM* item = m_items[i];
        const QRect r = item->cell.translated(0, -offset);
        // Checked and hovered cells look alike; being current has no colour of its own.
        const bool highlighted = i == m_check_index || i == m_hover_index;
        painter.fillRect(r, highlighted ? QColor(255, 217, 171) : QColor(52, 52, 52));
        if (!item->normal_image.isNull()) {
            const QPixmap& image = highlighted ? item->highlight_image : item->normal_image;
            // The image keeps its size and is centred: 20 pixels in a 35 pixel cell start 7 pixels
            // in. Both halves are equally large, so the normal one serves for measuring either.
            const int x = r.x() + (r.width() - item->normal_image.width()) / 2;
            const int y = r.y() + (r.height() - item->normal_image.height()) / 2;
            painter.drawPixmap(x, y, image);
            continue;
        }
        painter.setPen(highlighted ? QColor(5, 5, 5) : QColor(Qt::white));
        painter.drawText(r, Qt::AlignCenter, item->label);
    }
}
