/*
 * Moves a window with the pointer by keeping the press's offset from the frame corner constant.
 * Nothing is stored here, so the caller passes the same offset and flag to begin, follow and end.
 */
#include "widgets/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

#include "widgets/SpriteFrames.h"

namespace ardel {

namespace {

bool inDragBand(const QMouseEvent* event, int dragHeight)
{
    return roundHalfUp(event->localPos().y()) < dragHeight;
}

} // namespace

void beginWindowDrag(const QWidget* window, const QMouseEvent* event, int dragHeight, QPoint& offset,
                     bool& dragging)
{
    if (inDragBand(event, dragHeight) && event->button() == Qt::LeftButton) {
        // Global coordinates stay valid while the window moves: a press at (500, 300) on a frame
        // at (400, 290) gives (100, 10).
        offset = event->globalPos() - window->frameGeometry().topLeft();
        dragging = true;
    }
}

void followWindowDrag(QWidget* window, const QMouseEvent* event, int dragHeight, const QPoint& offset,
                      bool dragging)
{
    if (dragging && inDragBand(event, dragHeight))
        window->move(event->globalPos() - offset);
}

void endWindowDrag(QPoint& offset, bool& dragging)
{
    offset = QPoint(0, 0);
    dragging = false;
}

} // namespace ardel
