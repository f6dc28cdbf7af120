/*
 * Lets the user choose the date and time format in a frameless dialog with two pairs of radio
 * buttons. init_ui() builds the widgets and checks the buttons for the given modes, so it must run
 * before exec(). The choice is written to dataMode and timeMode when Apply is clicked, and the
 * caller reads them afterwards. Lacking a title bar, the window is moved through the mouse
 * handlers, which share the drag offset and flag.
 */
#include "views/lcd/ViewTabLCDTimeSync.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include "widgets/GData.h"
#include "widgets/MButton.h"
#include "widgets/WindowDrag.h"

namespace {

const char* const kRadioStyle =
    "QRadioButton{color: #ffffff;}"
    "QRadioButton::indicator::unchecked{image:url(:/theme/theme1/img_btn_uncheck.png);}"
    "QRadioButton::indicator::checked{image:url(:/theme/theme1/img_btn_check.png);}";

QLabel* makeCaption(QWidget* parent, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color:#ffffff;"));
    label->show();
    return label;
}

QRadioButton* makeRadio(QWidget* parent, const QRect& geometry, const QString& text)
{
    auto* radio = new QRadioButton(parent);
    radio->setGeometry(geometry);
    radio->setText(text);
    radio->setToolTip(text);
    radio->setStyleSheet(QString::fromLatin1(kRadioStyle));
    radio->setCursor(Qt::PointingHandCursor);
    radio->show();
    return radio;
}

} // namespace

ViewTabLCDTimeSync::ViewTabLCDTimeSync(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setPalette(QPalette(QColor(0x1e, 0x1e, 0x1e)));
    setFixedSize(400, 330);
}

ViewTabLCDTimeSync::~ViewTabLCDTimeSync() = default;

void ViewTabLCDTimeSync::init_ui(int data_mode, int time_mode)
{
    GData& g = GData::GDataInst();
    // Kept from the start, so closing the dialog without Apply hands the caller its own values
    // back.
    dataMode = data_mode;
    timeMode = time_mode;

    // Created first, so the later children are stacked above it.
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, width(), height());
    m_background->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/img_msgbox_bkg.png)"));
    m_background->show();

    m_title = new QLabel(this);
    m_title->setGeometry(width() / 2 - 100, 1, 300, 30);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(g.GetLan(890));
    m_title->setStyleSheet(QStringLiteral("color:#ffffff;"));
    m_title->show();

    m_date_caption = makeCaption(this, QRect(50, 50, 300, 30), g.GetLan(891));
    // All four radio buttons have the dialog as parent, and Qt would make them exclude each other.
    // The two groups keep the date and time choices apart. The ids 1 and 2 are not the stored
    // modes, which are 0 and 1.
    m_date_group = new QButtonGroup(this);
    m_date_group->setExclusive(true);
    m_radio_month_day = makeRadio(this, QRect(70, 80, 200, 30), g.GetLan(892));
    m_radio_day_month = makeRadio(this, QRect(70, 110, 200, 30), g.GetLan(893));
    m_date_group->addButton(m_radio_month_day, 1);
    m_date_group->addButton(m_radio_day_month, 2);

    m_time_caption = makeCaption(this, QRect(50, 160, 300, 30), g.GetLan(895));
    m_time_group = new QButtonGroup(this);
    m_time_group->setExclusive(true);
    m_radio_24 = makeRadio(this, QRect(70, 190, 200, 30), g.GetLan(896));
    m_radio_12 = makeRadio(this, QRect(70, 220, 200, 30), g.GetLan(897));
    m_time_group->addButton(m_radio_24, 1);
    m_time_group->addButton(m_radio_12, 2);

    m_btn_apply = new MButton(this);
    m_btn_apply->setGeometry(width() / 2 - 50, height() - 40, 100, 30);
    m_btn_apply->setPixmap(QStringLiteral(":/theme/theme1/img_button2.png"), 16);
    m_btn_apply->setText(g.GetLan(60));
    m_btn_apply->setToolTip(g.GetLan(60));
    m_btn_apply->setColor(QColor(255, 255, 255), QColor(5, 5, 5), QColor(5, 5, 5));
    m_btn_apply->setStyleSheet(QString::fromLatin1(kRadioStyle));
    m_btn_apply->setCursor(Qt::PointingHandCursor);
    m_btn_apply->show();

    (dataMode != 0 ? m_radio_day_month : m_radio_month_day)->setChecked(true);
    (timeMode != 0 ? m_radio_12 : m_radio_24)->setChecked(true);
    // Any mode other than 0 has checked the second button of its pair. A mode of 2 therefore shows
    // as Day/Month or 12 hours, and becomes 1 on Apply.
    connect(m_btn_apply, SIGNAL(clicked()), this, SLOT(slot_click_apply()));
}

void ViewTabLCDTimeSync::slot_click_apply()
{
    // One button of each exclusive pair is checked, so if the first is not, the second is.
    dataMode = m_radio_month_day->isChecked() ? 0 : 1;
    timeMode = m_radio_24->isChecked() ? 0 : 1;
    // Ends exec() with 1, which is QDialog::Accepted.
    done(1);
}

void ViewTabLCDTimeSync::mousePressEvent(QMouseEvent* event)
{
    // The base class still gets each mouse event after the drag code has seen it.
    ardel::beginWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QDialog::mousePressEvent(event);
}

void ViewTabLCDTimeSync::mouseReleaseEvent(QMouseEvent* event)
{
    ardel::endWindowDrag(m_drag_offset, m_dragging);
    QDialog::mouseReleaseEvent(event);
}

void ViewTabLCDTimeSync::mouseMoveEvent(QMouseEvent* event)
{
    ardel::followWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QDialog::mouseMoveEvent(event);
}
