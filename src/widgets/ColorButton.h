#pragma once

#include <QColor>
#include <QRadioButton>

// A colour swatch: a radio button filled with its colour, framed in white
// while checked.
class ColorButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    void setColor(QColor color);
    QColor color() const { return m_color; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    QColor m_color { 0, 255, 255 };
};
