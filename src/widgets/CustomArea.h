#pragma once

#include <QColor>
#include <QWidget>

// A plain panel filled with one colour: backgrounds and separator strips.
class CustomArea : public QWidget
{
    Q_OBJECT
public:
    explicit CustomArea(QWidget* parent = nullptr);

    // Takes effect at the next repaint.
    void setAreaColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color { 46, 48, 50 };
};
