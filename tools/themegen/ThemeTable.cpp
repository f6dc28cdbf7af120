/*
 * Holds the list of theme images as data and renders an entry on request. buildTable creates the
 * rows through image for stills and gif for animations, and two loops add a row per key code. A
 * row carries its size, kind and painter, and renderImage or renderFrames calls that painter with
 * the row itself, which is how size and param reach it. The table is built on first use and then
 * kept, so pointers from findEntry stay valid while the program runs.
 */
#include "ThemeTable.h"

#include "Painters.h"

namespace ardel::theme {

// Paths in the table are relative to the theme folder: "icon/icon.png" becomes
// ":/theme/theme1/icon/icon.png", a path in Qt's resource system.
QString ThemeEntry::resourcePath() const
{
    return QStringLiteral(":/theme/theme1/") + path;
}

// Gives the same tail as resourcePath but as a relative file path, which depends on the directory
// it is resolved against. Change both prefixes together if the folder is renamed.
QString ThemeEntry::filePath() const
{
    return QStringLiteral("theme/theme1/") + path;
}

// buildTable adds one "key/" image for each code here, so a new code also adds a table row. List a
// code once; a duplicate would produce two rows with the same path.
const QVector<int>& keyImageCodes()
{
    // The digit row, Enter, Backspace, Tab, the brackets and backslash, the
    // punctuation keys and Caps Lock, the arrows, and both Shifts.
    static const QVector<int> codes = {
        0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, //
        0x2A, 0x2B, 0x2F, 0x30, 0x31,                                     //
        0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,                         //
        0x4F, 0x50, 0x51, 0x52, 0xA1, 0xA5};
    return codes;
}

// Contains every code of keyImageCodes and eight more, among them 0x2D, 0x2E and 0x55 to 0x58.
// Each gets a "character/" image, sized by pickerCell.
const QVector<int>& characterImageCodes()
{
    static const QVector<int> codes = {
        0x03,                                                             //
        0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, //
        0x2A, 0x2B, 0x2D, 0x2E, 0x2F, 0x30, 0x31,                         //
        0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,                         //
        0x4F, 0x50, 0x51, 0x52, 0x55, 0x56, 0x57, 0x58, 0x63, 0xA1, 0xA5};
    return codes;
}

namespace {

// The number is lower-case hex without padding: 0x1E gives "key/key_0x1e.png" and 0x03 gives
// "character/key_0x3.png". The "0x" comes from the prefix. Lookups compare case, so callers must
// spell names the same way.
QString hexName(const char* prefix, int code)
{
    return QString::fromLatin1(prefix) + QString::number(code, 16) + QStringLiteral(".png");
}

// The function picker's cell of a code (width x height); a character image
// holds two halves of exactly the cell's size, drawn centred in the cell.
QSize pickerCell(int code)
{
    switch (code) {
    case 0x28: return {88, 35}; // Enter
    case 0x2A: return {75, 35}; // Backspace
    case 0x2B: return {52, 35}; // Tab
    case 0x2F: case 0x30: return {34, 35};
    case 0x31: return {58, 35};
    case 0x39: return {60, 35}; // Caps Lock
    case 0x57: case 0x58: return {35, 73}; // pad + and pad Enter
    case 0x63: return {73, 35}; // pad .
    case 0xA1: return {80, 35};
    case 0xA5: return {106, 35};
    // Any code without its own case gets the square cell, for example 0x1E to 0x27. A new wide key
    // therefore needs a case here as well as an entry in characterImageCodes.
    default: return {35, 35};
    }
}

// Fills a row for a still image. The meaning of frames depends on kind: it counts the parts of a
// sprite, but the NinePatch rows pass 8, the border named in their notes. param lets one painter
// serve several rows. The animation fields keep the values ThemeEntry starts with.
ThemeEntry image(const char* path, int w, int h, Kind kind, int frames, ImagePainter paint, int param, const char* note)
{
    ThemeEntry e;
    e.path = QString::fromLatin1(path);
    e.width = w;
    e.height = h;
    e.kind = kind;
    e.frames = frames;
    e.param = param;
    e.paint = paint;
    e.note = note;
    return e;
}

// Fills a row for an animation; kind is always Gif, and paint and param are left as ThemeEntry
// sets them. GIF files store delays in hundredths of a second, so a delayMs that is a multiple of
// 10 can be kept exactly.
ThemeEntry gif(const char* path, int w, int h, int frames, int delayMs, FramesPainter animate, const char* note)
{
    ThemeEntry e;
    e.path = QString::fromLatin1(path);
    e.width = w;
    e.height = h;
    e.kind = Kind::Gif;
    e.frames = frames;
    e.animate = animate;
    e.delayMs = delayMs;
    e.note = note;
    return e;
}

// Each path must be unique, since findEntry stops at the first match. For Sprite4 rows the width
// is four times the frame width, and for TwoState rows it is twice the half, so change the total
// width when a frame size changes.
std::vector<ThemeEntry> buildTable()
{
    using K = Kind;
    std::vector<ThemeEntry> t;

    // ---- Widget kit -------------------------------------------------------
    t.push_back(image("img_combobox.png", 656, 30, K::Sprite4, 4, paintComboBox, 0,
                      "fixed: 656x30, four 164x30 frames"));
    t.push_back(image("img_combox_drop_down.png", 16, 26, K::Single, 1, paintComboArrow, 0,
                      "combo style sheet: down-arrow width 16, height 26"));
    t.push_back(image("img_msgbox_bkg.png", 380, 200, K::Single, 1, paintDialogBackground, 0,
                      "fixed: 380x200 (message box); also stretched over the 400x330 time-sync dialog"));
    // The three caption buttons share a painter and differ by param 1 to 3. With a border of 16 on
    // both sides, an 86-pixel frame keeps 54 pixels in the middle to stretch, and the 66-pixel
    // frame of the third keeps 34.
    t.push_back(image("img_button.png", 344, 25, K::Sprite4, 4, paintCaptionButton, 1,
                      "fixed: 344x25, four 86x25 frames, nine-patch border 16"));
    t.push_back(image("img_button2.png", 344, 25, K::Sprite4, 4, paintCaptionButton, 2,
                      "fixed: 344x25, four 86x25 frames, nine-patch border 16"));
    t.push_back(image("img_button3.png", 264, 25, K::Sprite4, 4, paintCaptionButton, 3,
                      "fixed: 264x25, four 66x25 frames, nine-patch border 16"));
    t.push_back(image("sysbtn_close.png", 80, 20, K::Sprite4, 4, paintWindowButton, 0,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("sysbtn_min.png", 80, 20, K::Sprite4, 4, paintWindowButton, 1,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("btn_predevice.png", 116, 25, K::Sprite4, 4, paintDeviceButton, 0,
                      "fixed: 116x25, four 29x25 frames"));
    t.push_back(image("btn_nextdevice.png", 116, 25, K::Sprite4, 4, paintDeviceButton, 1,
                      "fixed: 116x25, four 29x25 frames"));
    t.push_back(image("btn_record_up.png", 80, 20, K::Sprite4, 4, paintEventButton, 0,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("btn_record_down.png", 80, 20, K::Sprite4, 4, paintEventButton, 1,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("btn_record_del.png", 80, 20, K::Sprite4, 4, paintEventButton, 2,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("btn_record_clear.png", 80, 20, K::Sprite4, 4, paintEventButton, 3,
                      "fixed: 80x20, four 20x20 frames"));
    t.push_back(image("icon/tab_key.png", 120, 17, K::Sprite4, 4, paintTabIcon, 0,
                      "fixed: 120x17, four 30x17 frames"));
    t.push_back(image("icon/tab_macro.png", 120, 17, K::Sprite4, 4, paintTabIcon, 1,
                      "fixed: 120x17, four 30x17 frames"));
    t.push_back(image("icon/tab_lcd.png", 128, 22, K::Sprite4, 4, paintTabIcon, 2,
                      "fixed: 128x22, four 32x22 frames"));
    t.push_back(image("icon/tab_config.png", 144, 36, K::Sprite4, 4, paintTabIcon, 3,
                      "fixed: 144x36, four 36x36 frames"));
    // Here param is the state itself, 1 for on and 0 for off, and not a running index as in the
    // tab icons above.
    t.push_back(image("img_switch_on.png", 148, 20, K::Sprite4, 4, paintSwitch, 1,
                      "fixed: 148x20, four 37x20 frames"));
    t.push_back(image("img_switch_off.png", 148, 20, K::Sprite4, 4, paintSwitch, 0,
                      "fixed: 148x20, four 37x20 frames"));
    // The sample point in the note lies 45 right of and 65 above the centre (95, 95), about 79
    // pixels out. The ring has to cover that radius and show that hue in that direction.
    t.push_back(image("img_circlepalette.png", 190, 190, K::Wheel, 1, paintColourWheel, 0,
                      "fixed: 190x190 ring on transparent ground; RGB(254,31,1) at (140,30)"));
    // The two parts are stacked, not side by side: 44 / 2 = 22 pixels each, with the full width
    // for both.
    t.push_back(image("img_slider_back.png", 240, 44, K::TwoPartBar, 2, paintSliderBar, 0,
                      "fixed: 240x44, fill 240x22 above background 240x22"));
    t.push_back(image("img_thumb.png", 64, 27, K::Sprite4, 4, paintSliderThumb, 0,
                      "fixed: 64x27, four 16x27 frames"));

    // ---- Shell, Config tab, dialogs ---------------------------------------
    t.push_back(image("icon/icon.png", 128, 128, K::Single, 1, paintAppIcon, 0,
                      "window icon; size not fixed, 128x128 chosen"));
    t.push_back(image("logo/logo.png", 43, 29, K::Single, 1, paintLogo, 0,
                      "main window logo label 43x29 (border-image)"));
    t.push_back(image("bkg_connect.png", 1256, 680, K::Single, 1, paintConnectBackground, 0,
                      "connection page background label 1256x680 (border-image)"));
    t.push_back(image("icon/setting_logo.png", 226, 150, K::Single, 1, paintSettingLogo, 0,
                      "Config tab logo label 226x150 (border-image)"));
    t.push_back(image("img_loading_bkg.png", 395, 150, K::Single, 1, paintDialogBackground, 1,
                      "upload progress dialog background label 395x150 (border-image)"));

    // ---- Key tab ------------------------------------------------------------
    t.push_back(image("bkg_devicename.png", 61, 24, K::NinePatch, 8, paintDeviceNameBackground, 0,
                      "device name label 61x24; style sheet border 8"));
    t.push_back(image("kb_frame.png", 32, 32, K::NinePatch, 8, paintPanelPatch, 0,
                      "nine-patch border 8 stretched over 942x345; size not fixed, 32x32 chosen"));
    t.push_back(image("icon/list_icon_key.png", 48, 24, K::TwoState, 2, paintNavigationIcon, 0,
                      "two-state; 50-px rows, icon at x 15, text at x 55; size not fixed, 24x24 halves"));
    t.push_back(image("icon/list_icon_layout.png", 48, 24, K::TwoState, 2, paintNavigationIcon, 1,
                      "two-state; 50-px rows, icon at x 15, text at x 55; size not fixed, 24x24 halves"));
    t.push_back(image("icon/list_icon_doc.png", 48, 24, K::TwoState, 2, paintNavigationIcon, 2,
                      "two-state; 50-px rows, icon at x 15, text at x 55; size not fixed, 24x24 halves"));
    t.push_back(image("icon/list_icon_keytest.png", 48, 24, K::TwoState, 2, paintNavigationIcon, 3,
                      "two-state; 50-px rows, icon at x 15, text at x 55; size not fixed, 24x24 halves"));
    t.push_back(image("icon/list_icon_light.png", 48, 24, K::TwoState, 2, paintNavigationIcon, 4,
                      "two-state; 50-px rows, icon at x 15, text at x 55; size not fixed, 24x24 halves"));
    t.push_back(image("key/key_null.png", 20, 10, K::TwoState, 2, paintNullKey, 0,
                      "fixed: 20x10, halves 10x10"));
    // Two 20-pixel caps leave only the middle 10 columns to stretch, so detail that must keep its
    // shape belongs in the caps.
    t.push_back(image("key/key_bkg_50.png", 50, 50, K::Single, 1, paintKeyBackground, 0,
                      "fixed: 50x50; three-slice with 20-px caps"));
    t.push_back(image("key/key_hover_bkg_50.png", 50, 50, K::Single, 1, paintKeyBackground, 1,
                      "fixed: 50x50; three-slice with 20-px caps"));
    t.push_back(image("key/key_iso_bkg_50.png", 73, 99, K::Single, 1, paintIsoKeyBackground, 0,
                      "fixed: 73x99 (ISO Enter, inverted L)"));
    // The hover image is 3 pixels larger than the normal one in both directions, so the two cannot
    // share one size.
    t.push_back(image("key/key_iso_hover_bkg_50.png", 76, 102, K::Single, 1, paintIsoKeyBackground, 1,
                      "fixed: 76x102 (ISO Enter, inverted L)"));
    for (int code : keyImageCodes()) {
        ThemeEntry e = image("", 56, 28, K::TwoState, 2, paintKeyLegend, code,
                             "two-state; drawn at key (15,8); size not fixed, 28x28 halves fit the 43-px keys");
        // The path is set after the call because image takes a C string, while this name is built
        // from the code. The empty path must not reach the table.
        e.path = hexName("key/key_0x", code);
        t.push_back(e);
    }
    // The loop above already adds a plain legend for 0x28. The flag marks this one as the ISO
    // variant in the same param, so it must use bits that 0x28 does not.
    t.push_back(image("key/key_iso_0x28.png", 56, 28, K::TwoState, 2, paintKeyLegend, 0x28 | kIsoLegend,
                      "two-state; drawn at key (35,33) of the ISO Enter; 28x28 halves"));
    for (int code : characterImageCodes()) {
        const QSize cell = pickerCell(code);
        // Only the width is doubled, as the two states sit side by side: Enter's 88x35 cell gives
        // a 176x35 image, and 0x57 with 35x73 gives 70x73.
        ThemeEntry e = image("", cell.width() * 2, cell.height(), K::TwoState, 2, paintCharacter, code,
                             "two-state; each half the size of its function picker cell");
        e.path = hexName("character/key_0x", code);
        t.push_back(e);
    }

    // ---- Macro tab -----------------------------------------------------------
    t.push_back(image("img_macrolist_itembkg.png", 126, 20, K::TwoState, 2, paintMacroRow, 0,
                      "fixed: 126x20, halves 63x20"));
    // param selects the event drawn: 0 for down, 1 for up and 2 for delay.
    t.push_back(image("icon/icon_input_down.png", 20, 20, K::Single, 1, paintEventIcon, 0, "fixed: 20x20"));
    t.push_back(image("icon/icon_input_up.png", 20, 20, K::Single, 1, paintEventIcon, 1, "fixed: 20x20"));
    t.push_back(image("icon/icon_input_delay.png", 20, 20, K::Single, 1, paintEventIcon, 2, "fixed: 20x20"));
    t.push_back(image("img_btn_check.png", 16, 16, K::Single, 1, paintRadioIndicator, 1,
                      "radio indicator (checked) in 30-px rows; size not fixed, 16x16 chosen"));
    t.push_back(image("img_btn_uncheck.png", 16, 16, K::Single, 1, paintRadioIndicator, 0,
                      "radio indicator (unchecked) in 30-px rows; size not fixed, 16x16 chosen"));
    // Uses the same painter as kb_frame.png, told apart by param 1 instead of 0.
    t.push_back(image("bkg_record.png", 32, 32, K::NinePatch, 8, paintPanelPatch, 1,
                      "nine-patch border 8 stretched over the 400x460 event list frame; size not fixed, 32x32"));

    // ---- LCD tab: the built-in animations (screen sizes) --------------------
    t.push_back(gif("led/ardel100/0.gif", 135, 240, 36, 60, animateOrbit, "Ardel100 screen 135x240"));
    t.push_back(gif("led/ardel100/1.gif", 135, 240, 36, 60, animateEqualizer, "Ardel100 screen 135x240"));
    t.push_back(gif("led/ardel75n/0.gif", 106, 106, 36, 60, animateOrbit, "Ardel75N screen 106x106"));
    t.push_back(gif("led/ardel75n/1.gif", 106, 106, 36, 60, animateEqualizer, "Ardel75N screen 106x106"));
    t.push_back(gif("led/ardel65v2/0.gif", 124, 124, 36, 60, animateOrbit, "Ardel65V2 screen 124x124"));
    t.push_back(gif("led/ardel65v2/1.gif", 124, 124, 36, 60, animateEqualizer, "Ardel65V2 screen 124x124"));
    return t;
}

} // namespace

// The local static is built once, on the first call, and C++ makes that first call thread-safe.
// Nothing changes the vector afterwards, so its elements never move.
const std::vector<ThemeEntry>& themeTable()
{
    static const std::vector<ThemeEntry> table = buildTable();
    return table;
}

// Searches from the start for an exact, case-sensitive match with the relative path, without the
// prefixes of resourcePath or filePath. Returns nullptr if there is none; otherwise the pointer
// belongs to the table and must not be deleted.
const ThemeEntry* findEntry(const QString& path)
{
    for (const ThemeEntry& e : themeTable()) {
        if (e.path == path)
            return &e;
    }
    return nullptr;
}

// Returns a null image when the entry has no still painter, so check isNull before using the
// result.
QImage renderImage(const ThemeEntry& entry)
{
    if (!entry.paint)
        return QImage();
    // Painting is done in premultiplied ARGB, as in canvas. This changes the pixels to plain
    // alpha, the form PNG stores.
    return entry.paint(entry).convertToFormat(QImage::Format_ARGB32);
}

// The counterpart of renderImage for animations: an entry without animate gives an empty list, not
// an error.
QVector<QImage> renderFrames(const ThemeEntry& entry)
{
    if (!entry.animate)
        return {};
    QVector<QImage> frames = entry.animate(entry);
    // The loop needs the reference, because each converted frame replaces the old one in the list.
    for (QImage& f : frames)
        f = f.convertToFormat(QImage::Format_ARGB32);
    return frames;
}

} // namespace ardel::theme
