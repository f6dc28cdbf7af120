/*
 * Paints a combo box's closed face by hand and dresses its popup with a style sheet, a proxy style
 * and an item delegate. The mouse, enter and leave handlers record a state in m_state: 0 at rest,
 * 1 under the pointer, 2 pressed. paintEvent uses that number as the index into the frames, the
 * nine-patch painters and the text colours, with index 3 kept for a disabled box. setPixmap fills
 * the frames; until it is called, paintEvent draws only the text.
 */
#include "widgets/MComboxBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>

#include "widgets/NinePatchPainter.h"
#include "widgets/SpriteFrames.h"

namespace ardel {

const char kDarkComboStyleSheet[] =
    "QComboBox {background-color: #1e1e1e; border:1px solid #f0f0f0; border-radius:3px; color:#ffffff;}"
    "QComboBox QAbstractItemView {outline: 0px solid gray; border:1px solid #f0f0f0; border-radius:3px; "
    "color:#ffffff;selection-color:#050505;background-color: #1e1e1e;selection-background-color: #ffd9ab;}"
    "QComboBox QAbstractItemView::item{height: 36px;min-height:36px;}"
    "QComboBox QAbstractItemView::item:hover {color: #050505;background-color: #ffd9ab;}"
    "QComboBox QAbstractItemView::item:selected {color: #050505;background-color: #ffd9ab;}"
    "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right;height:33px;"
    "width:29px;border-left-width: 0px;}"
    "QComboBox::down-arrow {height:26px;width:16px;image: url(:/theme/theme1/img_combox_drop_down.png);}"
    "QComboBox::down-arrow:hover {image: url(:/theme/theme1/img_combox_drop_down.png);}"
    "QComboBox::down-arrow:pressed {image: url(:/theme/theme1/img_combox_drop_down.png);}";

} // namespace ardel

namespace {

// A fresh style of the same kind as the given one. Style-sheet wrappers
// carry no factory key; the application style's kind stands in for them.
QStyle* freshStyleLike(QStyle* style)
{
    QString key = style ? style->objectName() : QString();
    if (key.isEmpty() || !QStyleFactory::keys().contains(key, Qt::CaseInsensitive))
        key = QApplication::style() ? QApplication::style()->objectName() : QString();
    // The application's own style may be wrapped too, once the application has a style sheet, so
    // its name is checked again. Fusion comes with Qt Widgets and ends the search.
    if (key.isEmpty() || !QStyleFactory::keys().contains(key, Qt::CaseInsensitive))
        key = QStringLiteral("Fusion");
    return QStyleFactory::create(key);
}

} // namespace

AlignDelegate::AlignDelegate(Qt::Alignment alignment, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_alignment(int(alignment))
{
}

void AlignDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which fills the option from the model and would otherwise put the
    // model's alignment back.
    option->displayAlignment = Qt::Alignment(m_alignment);
}

AlignComboBoxProxy::AlignComboBoxProxy(QStyle* wrapped)
    : QProxyStyle(freshStyleLike(wrapped))
{
}

void AlignComboBoxProxy::drawItemText(QPainter* painter, const QRect& rect, int, const QPalette& pal, bool enabled,
                                      const QString& text, QPalette::ColorRole textRole) const
{
    // The caller's flags are dropped whole, so besides its alignment, flags such as word wrap or
    // mnemonic display have no effect.
    QProxyStyle::drawItemText(painter, rect, Qt::AlignCenter, pal, enabled, text, textRole);
}

MComboxBox::MComboxBox(QWidget* parent)
    : QComboBox(parent)
{
    m_colors[0] = QColor(255, 255, 255);
    m_colors[1] = QColor(255, 255, 255);
    m_colors[2] = QColor(255, 255, 255);
    m_colors[3] = QColor(128, 128, 128);
    setDefaultStyleSheet();
    setCursor(Qt::PointingHandCursor);
    show();
}

MComboxBox::~MComboxBox()
{
    // Stop using the proxies before they go.
    setStyle(nullptr);
    qDeleteAll(m_proxies);
    m_proxies.clear();
    for (NinePatchPainter*& painter : m_painters) {
        delete painter;
        painter = nullptr;
    }
}

void MComboxBox::setDefaultStyleSheet()
{
    setStyleSheet(QString::fromLatin1(ardel::kDarkComboStyleSheet));
    auto* proxy = new AlignComboBoxProxy(style());
    // QWidget::setStyle does not take ownership, so the list keeps each proxy until the
    // destructor; a later call does not delete the earlier one.
    m_proxies.append(proxy);
    setStyle(proxy);
    setItemDelegate(new AlignDelegate(Qt::AlignLeft | Qt::AlignVCenter, this));
}

// A corner of 0 or less means plain frames, drawn unscaled at the top left; a larger one builds a
// nine-patch painter per frame. Painters from an earlier call survive a switch to plain frames,
// but paintEvent tests m_corner before it looks at them.
void MComboxBox::setPixmap(QString path, int corner)
{
    ardel::loadFourFrames(path, m_frames);
    m_corner = corner;
    if (corner <= 0)
        return;
    for (int i = 0; i < 4; ++i) {
        delete m_painters[i];
        m_painters[i] = new NinePatchPainter(m_frames[i], 6, 6, 30, 6, true, true);
    }
}

// The alignment is kept twice: m_alignment places the text of the closed box in paintEvent, the
// delegate that of the popup items.
void MComboxBox::setTextAligment(Qt::Alignment alignment)
{
    m_alignment = int(alignment);
    setItemDelegate(new AlignDelegate(alignment, this));
}

void MComboxBox::setColor(QColor normal, QColor hover, QColor pressed)
{
    m_colors[0] = normal;
    m_colors[1] = hover;
    m_colors[2] = pressed;
}

void MComboxBox::mousePressEvent(QMouseEvent* event)
{
    QComboBox::mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton) {
        m_state = 2;
        update();
    }
}

void MComboxBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    QComboBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_state = 1;
        update();
    }
}

void MComboxBox::enterEvent(QEvent* event)
{
    QComboBox::enterEvent(event);
    if (isEnabled()) {
        m_state = 1;
        m_hover = true;
        update();
    }
}

void MComboxBox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    if (isEnabled()) {
        m_state = 0;
        m_hover = false;
        update();
    }
}

void MComboxBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (!isEnabled()) {
        if (m_corner >= 1 && m_painters[3])
            m_painters[3]->paint(&painter, QRect(0, 0, w, h), m_corner, m_corner, m_corner, m_corner);
        else
            painter.drawPixmap(0, 0, m_frames[3]);
    } else {
        // The right margin is 40 here against 30 when the frames were cut, so the right-hand
        // pieces are widened by a third; the other margins match.
        if (m_corner >= 1 && m_painters[m_state])
            m_painters[m_state]->paint(&painter, QRect(0, 0, w, h), 6, 6, 40, 6);
        else
            painter.drawPixmap(0, 0, m_frames[m_state]);
    }

    const QString text = currentText();
    if (!text.isEmpty()) {
        painter.setPen(isEnabled() ? m_colors[m_state] : m_colors[3]);
        // A QRect made from two points includes both, so the text gets w - 10 pixels: in a box 100
        // wide it spans x 5 to 94.
        painter.drawText(QRect(QPoint(5, 0), QPoint(w - 6, h - 1)), m_alignment, text);
    }
}
