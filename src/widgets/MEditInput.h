#pragma once

#include <QLineEdit>
#include <QString>

// Key-capture field: while it has the focus it shows the name of the last
// key pressed (or released) instead of editing its text.
class MEditInput : public QLineEdit
{
    Q_OBJECT
public:
    explicit MEditInput(QWidget* parent = nullptr);

    void SetInputInfo(QString name, int code);

signals:
    void signal_edit_beg();
    void signal_edit_end();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    QString m_keyName;
    int m_keyCode = 0;

private:
    void captureKey(QKeyEvent* event);
};
