#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QString>

class NinePatchPainter;

// Caption button painted from a four-frame sprite (normal, hover, pressed,
// disabled). With a positive border each frame is stretched over the whole
// button as a nine-patch; otherwise it is drawn at its natural size.
class MButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MButton(QWidget* parent = nullptr);
    ~MButton() override;

    void setPixmap(QString path, int border);
    // Caption colours of the normal, hover and pressed states; the disabled
    // caption stays RGB(128, 128, 128).
    void setColor(QColor normal, QColor hover, QColor pressed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_frames[4];
    QColor m_colors[4];
    int m_state = 0;
    int m_border = 0;
    NinePatchPainter* m_painters[4] = { nullptr, nullptr, nullptr, nullptr };
};
