#pragma once

// The one table of the program's theme images: every resource path under
// ":/theme/theme1/", its size, how the widgets cut it, the function that
// paints it and where its size comes from. The generator (main.cpp) writes
// the files and resources/theme.qrc from it; the resource test checks the
// compiled resources against it.

#include <QImage>
#include <QString>
#include <QVector>

#include <vector>

namespace ardel::theme {

// How the widgets use an image.
enum class Kind {
    Single,     // drawn whole (possibly stretched by a style sheet)
    Sprite4,    // four equal frames side by side: normal, hover, pressed, disabled
    TwoState,   // normal half left, highlighted half right
    NinePatch,  // stretched by its borders (margin in `frames`)
    TwoPartBar, // fill in the top half, background in the bottom half
    Wheel,      // the colour wheel of the lighting panel
    Gif,        // a built-in screen animation
};

struct ThemeEntry;

using ImagePainter = QImage (*)(const ThemeEntry&);
using FramesPainter = QVector<QImage> (*)(const ThemeEntry&);

struct ThemeEntry {
    QString path;   // relative to the theme root, e.g. "img_button.png"
    int width = 0;
    int height = 0;
    Kind kind = Kind::Single;
    int frames = 1; // sprite/two-state frame count, nine-patch margin, GIF frame count
    int param = 0;  // painter argument (a key code, a variant number)
    ImagePainter paint = nullptr;    // every kind but Gif
    FramesPainter animate = nullptr; // Gif only
    int delayMs = 0;                 // Gif only: delay of every frame
    const char* note = "";           // where the size comes from

    // ":/theme/theme1/" + path
    QString resourcePath() const;
    // The file below the resources folder: "theme/theme1/" + path.
    QString filePath() const;
};

// The whole theme, in a fixed order.
const std::vector<ThemeEntry>& themeTable();

// The entry with that path (relative to the theme root), or nullptr.
const ThemeEntry* findEntry(const QString& path);

// The codes that have a key image (key/key_0x%1.png) on the keyboard picture
// and a character image (character/key_0x%1.png) in the function picker.
const QVector<int>& keyImageCodes();
const QVector<int>& characterImageCodes();

// Renders one image entry (not a GIF) at its table size, in ARGB32.
QImage renderImage(const ThemeEntry& entry);
// Renders the frames of a GIF entry, each at the table size, in ARGB32.
QVector<QImage> renderFrames(const ThemeEntry& entry);

} // namespace ardel::theme
