#pragma once

#include <QString>

namespace ardel::theme {

// Writes a review sheet: every image of the table on the window colour, and
// below them the images put together the way the widgets cut, stretch and
// draw them (buttons at their widget sizes, a piece of keyboard picture, the
// picker, the lighting controls, a dialog). Captions on the sheet use a
// font; the theme images themselves never do.
bool writeContactSheet(const QString& path);

} // namespace ardel::theme
