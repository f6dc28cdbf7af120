#pragma once

#include <QLineEdit>

namespace ardel {
// The dark sheet of the kit's edit fields (MEdit, MEditInput).
extern const char kDarkEditStyleSheet[];
} // namespace ardel

// The kit's single-line edit field in the dark style. It reports the start
// of editing on focus-in and after every mouse release, and its end on
// focus-out.
class MEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MEdit(QWidget* parent = nullptr);

signals:
    void signal_edit_beg();
    void signal_edit_end();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
