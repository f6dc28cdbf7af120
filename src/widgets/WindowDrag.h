#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Dragging a frameless window by its top band. A left press whose y,
// rounded to whole pixels, lies above dragHeight starts a drag and keeps
// the press's offset from the window's frame corner; moves inside the band
// carry the window along while the drag lasts; a release ends it. The
// caller keeps the offset and the flag.
namespace ardel {

void beginWindowDrag(const QWidget* window, const QMouseEvent* event, int dragHeight, QPoint& offset,
                     bool& dragging);
void followWindowDrag(QWidget* window, const QMouseEvent* event, int dragHeight, const QPoint& offset,
                      bool dragging);
void endWindowDrag(QPoint& offset, bool& dragging);

} // namespace ardel
