#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class MButton;

// The program's modal message dialog: frameless, dark, with a title, a
// wrapped message and either an OK button (result 1) or a YES/NO pair
// (results 1 and 0). Escape closes it with 0; Enter closes the OK kind with
// 1, while a YES needs a click. It can be dragged anywhere.
class UIMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit UIMessageBox(QWidget* parent = nullptr);

    // Type 2 asks a question (YES/NO); any other type shows a message (OK).
    void setMsgInfo(QString text, QString title, int type);

    // Holds the selection where it is while the box is open.
    int exec() override;

public slots:
    void slot_click_ok();
    void slot_click_no();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_background = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    MButton* m_firstButton = nullptr;
    MButton* m_secondButton = nullptr;
    int m_dragHeight = 200;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
