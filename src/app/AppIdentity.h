#pragma once

#include <QString>

namespace ardel {

// Sets the application's fixed name (and clears the organisation) so that
// the per-user data directory does not depend on the binary's file name, its
// version, and the desktop entry's id, by which the desktop matches the
// window to the installed entry and its icon.
// Must run right after the application object exists and before any
// QStandardPaths lookup.
void setApplicationIdentity();

// Runs before the application object exists. The window's layout is fixed in
// pixels and its font sizes were chosen where a point is one pixel (72 dpi
// logical resolution); X11 reports 96 dpi, which would make every text a
// third larger than its box. Unless the user set QT_FONT_DPI, use 72.
void useFixedFontResolution();

// Runs before the application object exists. The program draws with widgets
// only, yet on X11 Qt loads its GLX integration, and with it the GL driver
// (under Xvfb Mesa's software rasteriser: about half the resident memory and
// a quarter of the start-up). Unless the user set QT_XCB_GL_INTEGRATION,
// load none.
void useNoGlIntegration();

// Where the install puts the udev rule that lets the logged-in user open the
// keyboards (the build's udev rules folder and the rule's file name).
QString udevRulePath();

} // namespace ardel
