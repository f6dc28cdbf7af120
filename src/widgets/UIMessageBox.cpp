/*
 * Builds a fixed-size modal box from child widgets placed by hand, then turns clicks and keys into
 * the result that exec returns. The constructor fixes the size first, because setMsgInfo computes
 * its positions from it and creates the labels and buttons. Whether a second button exists is the
 * state that later tells a question from a plain message. Mouse events are passed on to the shared
 * window-drag functions, with the drag state kept in the box.
 */
#include "widgets/UIMessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "widgets/GData.h"
#include "widgets/MButton.h"
#include "widgets/WindowDrag.h"

namespace {

MButton* makeButton(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* button = new MButton(parent);
    button->setPixmap(QStringLiteral(":/theme/theme1/img_button.png"), 16);
    button->setColor(QColor(255, 255, 255), QColor(5, 5, 5), QColor(5, 5, 5));
    button->setText(caption);
    button->setToolTip(caption);
    button->setGeometry(geometry);
    button->show();
    return button;
}

// Unlike makeButton, this leaves show() to the caller. The parent owns the label and deletes it.
QLabel* makeLabel(QWidget* parent, const QString& styleSheet, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(styleSheet);
    label->setGeometry(geometry);
    return label;
}

} // namespace

UIMessageBox::UIMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setPalette(QPalette(QColor(30, 30, 30)));
    setFixedSize(380, 200);
}

void UIMessageBox::setMsgInfo(QString text, QString title, int type)
{
    const int w = width();
    const int h = height();
    const int cx = w / 2;
    const bool chinese = GData::GDataInst().m_lcid == 2052;

    setWindowTitle(title);

    // Created first so that it lies beneath the siblings added later. A QRect built from two
    // points includes both corners, so 0..379 by 0..199 covers the full 380 x 200.
    m_background = makeLabel(this, QStringLiteral("border-image:url(:/theme/theme1/img_msgbox_bkg.png)"),
                             QRect(QPoint(0, 0), QPoint(379, 199)));
    m_background->show();

    const QString white = QStringLiteral("color:#FFFFFF;");
    m_title = makeLabel(this, white, QRect(QPoint(cx - 150, 5), QPoint(cx + 149, 34)));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(title);
    m_title->show();

    // The text takes the room between the title and the buttons: four lines
    // of the program's font at 96 dpi.
    m_text = makeLabel(this, white, QRect(QPoint(cx - 150, 40), QPoint(cx + 149, 155)));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setText(text);
    m_text->setWordWrap(true);
    m_text->show();

    if (type == 2) {
        // With cx = 190 and h = 200, YES spans x 70..169 and NO 210..309, both y 160..189, just
        // below the text, which ends at 155.
        m_firstButton = makeButton(this, chinese ? QStringLiteral("是") : QStringLiteral("YES"),
                                   QRect(QPoint(cx - 120, h - 40), QPoint(cx - 21, h - 11)));
        m_secondButton = makeButton(this, chinese ? QStringLiteral("否") : QStringLiteral("NO"),
                                    QRect(QPoint(cx + 20, h - 40), QPoint(cx + 119, h - 11)));
        // String-based connections are matched by name at run time, so renaming a slot still
        // compiles but leaves the button dead.
        connect(m_firstButton, SIGNAL(clicked()), this, SLOT(slot_click_ok()));
        connect(m_secondButton, SIGNAL(clicked()), this, SLOT(slot_click_no()));
    } else {
        m_firstButton = makeButton(this, chinese ? QStringLiteral("确定") : QStringLiteral("OK"),
                                   QRect(QPoint(60, h - 40), QPoint(319, h - 11)));
        // keyPressEvent reads this null as "plain message" and lets Enter close the box.
        m_secondButton = nullptr;
        connect(m_firstButton, SIGNAL(clicked()), this, SLOT(slot_click_ok()));
    }
}

void UIMessageBox::slot_click_ok()
{
    done(1);
}

void UIMessageBox::slot_click_no()
{
    // The same result as Escape, so a caller can't tell the two apart.
    done(0);
}

void UIMessageBox::keyPressEvent(QKeyEvent* event)
{
    // No button takes the focus, so the dialog decides what Enter does: it
    // closes a message as OK and never answers a question.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that bit is masked out before testing for no
    // modifiers.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_firstButton && !m_secondButton)
            done(1);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UIMessageBox::mousePressEvent(QMouseEvent* event)
{
    // m_dragHeight equals the fixed height of 200, which makes the whole box the drag band; change
    // the two together.
    ardel::beginWindowDrag(this, event, m_dragHeight, m_dragOffset, m_dragging);
}

void UIMessageBox::mouseReleaseEvent(QMouseEvent*)
{
    ardel::endWindowDrag(m_dragOffset, m_dragging);
}

void UIMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    ardel::followWindowDrag(this, event, m_dragHeight, m_dragOffset, m_dragging);
}

int UIMessageBox::exec()
{
    // A named local, so that it lives until QDialog::exec returns; an unnamed temporary would be
    // gone before the box opened.
    const GData::DialogOpen open;
    return QDialog::exec();
}
