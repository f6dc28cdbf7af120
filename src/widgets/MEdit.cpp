/*
 * Wraps the edit signals around QLineEdit's own handling: the focus signals go out before the base
 * handler runs, the mouse-release one after it.
 */
#include "widgets/MEdit.h"

namespace ardel {

const char kDarkEditStyleSheet[] = "QLineEdit {background-color:#6d6d6d;color:#ffffff;border:0px solid #000000; "
                                   "border-radius:0px;combobox-popup:0;}";

} // namespace ardel

MEdit::MEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(QString::fromLatin1(ardel::kDarkEditStyleSheet));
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
    // A click into an unfocused field emits this twice, on focus-in and here, so receivers must
    // accept repeated starts.
    emit signal_edit_beg();
}
