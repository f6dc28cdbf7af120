#pragma once

class QWidget;

namespace ardel {

// The program's dark page background (#1e1e1e): sets the widget's window
// colour, leaves the other palette roles as they are, and turns background
// filling on.
void fillDarkBackground(QWidget* widget);

} // namespace ardel
