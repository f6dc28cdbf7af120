#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class NinePatchPainter;

// How CustomPicture shows its picture.
enum enumShowMode {
    SHOW_NORMAL = 0,   // natural size at the top-left corner
    SHOW_TILE = 1,     // tiled from the top-left corner, cut at the edges
    SHOW_STRETCH = 2,  // stretched to the whole widget
    SHOW_NINEPATCH = 3, // nine-patch with 10-pixel margins
    SHOW_NINEPATCH2 = 4 // the same as SHOW_NINEPATCH
};

// A picture widget with the show modes above.
class CustomPicture : public QWidget
{
    Q_OBJECT
public:
    // ---- part of the interface, not called by the program
    // The whole class: the program makes none.
    explicit CustomPicture(QWidget* parent = nullptr);
    ~CustomPicture() override;

    void setPixmap(QString path, enumShowMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    enumShowMode m_mode = SHOW_NORMAL;
    NinePatchPainter* m_painter = nullptr;
};
