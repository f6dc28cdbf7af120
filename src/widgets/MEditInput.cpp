/*
 * Turns key presses and releases into a stored key code and a displayed name. Both handlers go
 * through captureKey, which looks up the code's description and hands the pair to SetInputInfo;
 * the base key handlers are not called, so nothing is typed into the text.
 */
#include "widgets/MEditInput.h"

#include <QKeyEvent>

#include "device/NativeKeyMap.h"
#include "device/ProtocolData.h"
#include "widgets/MEdit.h"

MEditInput::MEditInput(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(QString::fromLatin1(ardel::kDarkEditStyleSheet));
    show();
}

void MEditInput::SetInputInfo(QString name, int code)
{
    m_keyName = name;
    m_keyCode = code;
    setText(name);
    update();
}

void MEditInput::focusInEvent(QFocusEvent* event)
{
    emit signal_edit_beg();
    QLineEdit::focusInEvent(event);
}

void MEditInput::focusOutEvent(QFocusEvent* event)
{
    emit signal_edit_end();
    QLineEdit::focusOutEvent(event);
}

void MEditInput::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    emit signal_edit_beg();
}

void MEditInput::captureKey(QKeyEvent* event)
{
    if (!hasFocus())
        return;
    // The platform key number, as the macOS virtual key the vocabulary maps.
    const int code = ardel::keyCodeFromKeyEvent(event);
    SetInputInfo(ProtocolData::getInst()->GetKeyDesc(code), code);
}

void MEditInput::keyPressEvent(QKeyEvent* event)
{
    captureKey(event);
}

// A release counts as well: press A, press B, release A leaves A on show.
void MEditInput::keyReleaseEvent(QKeyEvent* event)
{
    captureKey(event);
}
