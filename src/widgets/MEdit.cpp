#include "widgets/MEdit.h"

MEdit::MEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral("QLineEdit {background-color:#6d6d6d;color:#ffffff;border:0px solid #000000; "
                                 "border-radius:0px;combobox-popup:0;}"));
    show();
}

void MEdit::focusInEvent(QFocusEvent* event)
{
    emit signal_edit_beg();
    QLineEdit::focusInEvent(event);
}

void MEdit::focusOutEvent(QFocusEvent* event)
{
    emit signal_edit_end();
    QLineEdit::focusOutEvent(event);
}

void MEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
}

void MEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    emit signal_edit_beg();
}
