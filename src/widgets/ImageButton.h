#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// Caption-less button drawn from a four-frame sprite at its natural size.
// A left release emits clicked(false) wherever it happens.
class ImageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    void setPixmap(QString path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_frames[4];
    int m_state = 0;
};
