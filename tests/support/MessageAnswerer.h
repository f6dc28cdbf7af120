#pragma once

// Answers the program's message boxes while it exists: each one's text (its
// wrapped label) is recorded and the box closed with OK, as a user reading
// it would. The harness then expects the dialogs it answers.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "StateFixture.h"

namespace ardel::test {

class MessageAnswerer
{
public:
    MessageAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
        m_timer.start();
    }

    QStringList texts;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_answered)
            return;
        m_answered = dialog;
        QString text;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->wordWrap())
                text = label->text();
        }
        texts << text;
        dialog->done(1);
    }

    DialogsExpected m_expected;
    QTimer m_timer;
    QPointer<QDialog> m_answered;
};

} // namespace ardel::test
