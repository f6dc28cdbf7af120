/*
 * Paints a single PNG for judging the theme by eye: first the table's images in a grid, then the
 * same images put together as controls, and last the connection page. Pictures come from the
 * table's renderers, looked up by path, and strips holding several states are cut into frames
 * before drawing. The sections share one painter and run from top to bottom, each handing the next
 * the y at which it may start. The final y decides where the sheet is cropped before it is
 * written.
 */
#include "ContactSheet.h"

#include "ThemePaint.h"
#include "ThemeTable.h"

#include <QFont>
#include <QImageWriter>
#include <QMap>

#include <algorithm>
#include <cstdio>

namespace ardel::theme {

namespace {

// A path that is not in the table gives a null image, which drawKey relies on to fall back to
// text. For an animation the result is its first frame, or a null image if it has none. Nothing is
// kept between calls here, so loops that use one image repeatedly do better to load it once.
QImage load(const QString& path)
{
    const ThemeEntry* e = findEntry(path);
    if (!e)
        return QImage();
    if (e->kind == Kind::Gif)
        return renderFrames(*e).value(0);
    return renderImage(*e);
}

// Cuts state i, counted from 0, out of a horizontal strip of equally wide frames. In a strip 120
// px wide with 4 states, state 2 covers x 60 to 89. The division drops leftover columns, so the
// width should be a multiple of count. The index is not checked; past the end, copy returns
// transparent pixels.
QImage frame(const QImage& img, int count, int i)
{
    const int w = img.width() / count;
    return img.copy(i * w, 0, w, img.height());
}

// The widget kit's nine-patch: corners scaled, edges stretched, centre left
// out (unless `centre`, as a style sheet border-image draws it).
void ninePatch(QPainter& p, const QImage& img, const QRect& target, int l, int t, int r, int b, int cl, int ct,
               int cr, int cb, bool centre)
{
    // l, t, r and b are the border sizes on the target; cl, ct, cr and cb are those in the source
    // image. Keeping them apart lets a border be scaled, as the combo box does with its right
    // side.
    const int W = img.width(), H = img.height();
    const int w = target.width(), h = target.height();
    // dst is relative to the target's corner. A piece with no width or height left on the target
    // is skipped, which happens when the borders use up the whole side. An empty src stands for
    // the whole image.
    auto piece = [&](QRect src, QRect dst) {
        if (dst.width() <= 0 || dst.height() <= 0)
            return;
        const QImage part = src.isEmpty() ? img : img.copy(src);
        p.drawImage(dst.translated(target.topLeft()), part.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };
    // The order shows on low targets. A button 30 px high with borders of 16 has 30 - 32 = -2 rows
    // for its side edges, so these are skipped, and the bottom corners start at row 14, covering
    // the last two rows of the top corners.
    if (centre)
        piece(QRect(cl, ct, W - cl - cr, H - ct - cb), QRect(l, t, w - l - r, h - t - b));
    piece(QRect(0, 0, cl, ct), QRect(0, 0, l, t));
    piece(QRect(0, H - cb, cl, cb), QRect(0, h - b, l, b));
    piece(QRect(W - cr, 0, cr, ct), QRect(w - r, 0, r, t));
    piece(QRect(W - cr, H - cb, cr, cb), QRect(w - r, h - b, r, b));
    piece(QRect(0, ct, cl, H - ct - cb), QRect(0, t, l, h - t - b));
    piece(QRect(cl, 0, W - cl - cr, ct), QRect(l, 0, w - l - r, t));
    piece(QRect(W - cr, ct, cr, H - ct - cb), QRect(w - r, t, r, h - t - b));
    piece(QRect(cl, H - cb, W - cl - cr, cb), QRect(l, h - b, w - l - r, b));
}

// The keyboard picture's three-slice key background.
void threeSlice(QPainter& p, const QImage& img, const QRect& r)
{
    // Keys more than 2 px wider than the image keep 20 px ends and stretch just the middle, so a
    // 100 px key drawn this way has a 60 px middle. The image must be wider than 40 px for that.
    // Narrower keys take the whole image scaled to fit. Height is stretched in both cases.
    if (r.width() > img.width() + 2) {
        p.drawImage(QRect(r.left(), r.top(), 20, r.height()), img.copy(0, 0, 20, img.height()));
        p.drawImage(QRect(r.left() + 20, r.top(), r.width() - 40, r.height()),
                    img.copy(20, 0, img.width() - 40, img.height()));
        p.drawImage(QRect(r.left() + r.width() - 20, r.top(), 20, r.height()),
                    img.copy(img.width() - 20, 0, 20, img.height()));
    } else {
        p.drawImage(r, img);
    }
}

// Font and pen stay set on the painter afterwards, so later drawing has to choose its own.
void caption(QPainter& p, const QRect& r, const QString& text, const QColor& c, int pt = 10,
             int flags = Qt::AlignCenter)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(pt);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, text);
}

void captionButton(QPainter& p, const QString& sprite, QRect r, int state, const QString& text, const QColor& normal)
{
    const QImage img = frame(load(sprite), 4, state);
    ninePatch(p, img, r, 16, 16, 16, 16, 16, 16, 16, 16, false);
    // The caller's colour applies to state 0 alone. State 3 is grey, and states 1 and 2 use the
    // ink colour.
    const QColor c = state == 3 ? QColor(128, 128, 128) : state == 0 ? normal : colour::ink;
    caption(p, r, text, c);
}

// rect is in keyboard coordinates and origin moves it onto the sheet. The legend is the first of
// three that is available: the picture for a non-zero code, the given text, or the mark for an
// empty key.
void drawKey(QPainter& p, QPoint origin, QRect rect, bool lit, int code, const QString& legend, bool iso = false)
{
    const QRect r = rect.translated(origin);
    const QImage bg = load(iso ? (lit ? "key/key_iso_hover_bkg_50.png" : "key/key_iso_bkg_50.png")
                               : (lit ? "key/key_hover_bkg_50.png" : "key/key_bkg_50.png"));
    threeSlice(p, bg, r);
    // The number is written in lower-case hex without padding, so 0x2A asks for key/key_0x2a.png.
    // An iso key has one fixed picture, and its code merely decides whether a picture is looked
    // up.
    const QImage legendImg = code ? load(iso ? QStringLiteral("key/key_iso_0x28.png")
                                             : QStringLiteral("key/key_0x%1.png").arg(code, 0, 16))
                                  : QImage();
    if (!legendImg.isNull()) {
        p.drawImage(r.topLeft() + (iso ? QPoint(35, 33) : QPoint(15, 8)), frame(legendImg, 2, lit ? 1 : 0));
    } else if (!legend.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // One character is set larger and further in than a word: 14 pt at 14 px against 10 pt at
        // 8 px.
        f.setPointSize(legend.size() == 1 ? 14 : 10);
        p.setFont(f);
        p.setPen(lit ? colour::ink : colour::text);
        p.drawText(QRect(r.left() + (legend.size() == 1 ? 14 : 8), r.top() + 6, r.width() - 10, r.height() - 6),
                   Qt::AlignLeft | Qt::AlignTop, legend);
    } else {
        const QImage mark = frame(load("key/key_null.png"), 2, lit ? 1 : 0);
        p.drawImage(QPoint(r.left() + (r.width() - mark.width()) / 2, r.top() + 18), mark);
    }
}

void section(QPainter& p, int y, const QString& title)
{
    caption(p, QRect(20, y, 800, 24), title, colour::muted, 11, Qt::AlignLeft | Qt::AlignVCenter);
}

// Every image of the table, scaled up when small, in a flowing grid.
int drawInventory(QPainter& p, int width)
{
    section(p, 10, QStringLiteral("Every image of the table"));
    // x and y are where the next image goes; rowH is the tallest image so far in the current row.
    int x = 20, y = 44, rowH = 0;
    for (const ThemeEntry& e : themeTable()) {
        // Left out here because writeContactSheet draws it, scaled down, at the bottom of the
        // sheet.
        if (e.path == QLatin1String("bkg_connect.png"))
            continue;
        // An animation is shown a third of the way through, so 30 frames give frame 10.
        QImage img = e.kind == Kind::Gif ? renderFrames(e).value(e.frames / 3) : renderImage(e);
        // Both limits must hold: 100x40 is doubled to 200x80, while 100x61 keeps its size. The
        // fast transformation repeats pixels instead of blending them, so single pixels can be
        // judged.
        const int zoom = img.width() <= 130 && img.height() <= 60 ? 2 : 1;
        img = img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The break is decided before drawing, and the new row starts below the tallest image of
        // the old one. An image wider than the space between the margins still gets drawn and runs
        // over the right one.
        if (x + img.width() > width - 20) {
            x = 20;
            y += rowH + 14;
            rowH = 0;
        }
        p.drawImage(x, y, img);
        x += img.width() + 14;
        rowH = std::max(rowH, img.height());
    }
    // The last row has not been added to y yet, so its height is included here.
    return y + rowH + 20;
}

// Positions are fixed by hand around a y that moves down block by block. A new block must advance
// y by at least its own height, or the next one is painted over it. The result is the first free y
// below the dialogs and logos.
int drawComposites(QPainter& p, int y0)
{
    section(p, y0, QStringLiteral("As the widgets draw them"));
    int y = y0 + 34;

    // Caption buttons, stretched, in their four states.
    const char* sprites[3] = {"img_button.png", "img_button2.png", "img_button3.png"};
    const QSize sizes[3] = {{90, 30}, {160, 30}, {230, 30}};
    const QString texts[3] = {QStringLiteral("Insert"), QStringLiteral("Reset Keyboard"), QStringLiteral("Sync Time")};
    for (int s = 0; s < 3; ++s) {
        for (int st = 0; st < 4; ++st)
            captionButton(p, sprites[s], QRect(QPoint(20 + st * (sizes[s].width() + 12), y), sizes[s]), st, texts[s],
                          Qt::white);
        // Three rows of 42 px move y by 126, which is why the controls to the right use y - 126 to
        // get back level with the first row.
        y += 42;
    }
    for (int st = 0; st < 4; ++st)
        captionButton(p, "img_button3.png", QRect(20 + st * 102, y, 90, 25), st, QStringLiteral("Save"), colour::accent);
    // Combo box, stretched with the right column widened to 40 px.
    const QImage combo = frame(load("img_combobox.png"), 4, 0);
    // The 30 source columns on the right become 40 on the target and the other borders stay at 6,
    // leaving 280 - 6 - 40 = 234 px for the stretched part.
    ninePatch(p, combo, QRect(460, y - 126, 280, 30), 6, 6, 40, 6, 6, 6, 30, 6, false);
    caption(p, QRect(465, y - 126, 270, 30), QStringLiteral("Breathing"), Qt::white);
    ninePatch(p, frame(load("img_combobox.png"), 4, 3), QRect(1000, y, 160, 30), 6, 6, 6, 6, 6, 6, 6, 6, false);
    caption(p, QRect(1005, y, 150, 30), QStringLiteral("2min"), QColor(128, 128, 128));
    // Device name with its two buttons.
    const QImage name = load("bkg_devicename.png");
    ninePatch(p, name, QRect(800, y - 126, 61, 24), 8, 8, 8, 8, 8, 8, 8, 8, true);
    caption(p, QRect(800, y - 126, 61, 24), QStringLiteral("Ardel65"), colour::ink, 8);
    p.drawImage(868, y - 126, frame(load("btn_predevice.png"), 4, 0));
    p.drawImage(897, y - 126, frame(load("btn_nextdevice.png"), 4, 1));
    // Window buttons and event buttons.
    for (int st = 0; st < 4; ++st) {
        p.drawImage(960 + st * 26, y - 126, frame(load("sysbtn_close.png"), 4, st));
        p.drawImage(960 + st * 26, y - 100, frame(load("sysbtn_min.png"), 4, st));
        // Here the states run downwards and the buttons across, unlike the window buttons above,
        // whose states run across.
        const char* rec[4] = {"btn_record_clear.png", "btn_record_del.png", "btn_record_up.png", "btn_record_down.png"};
        for (int b = 0; b < 4; ++b)
            p.drawImage(1080 + b * 30, y - 126 + st * 26, frame(load(rec[b]), 4, st));
    }
    // Tab buttons in their 55x55 cells, and switches.
    const char* tabs[4] = {"icon/tab_key.png", "icon/tab_macro.png", "icon/tab_lcd.png", "icon/tab_config.png"};
    for (int t = 0; t < 4; ++t) {
        for (int st = 0; st < 4; ++st) {
            const QImage f = frame(load(tabs[t]), 4, st);
            // Counted from y0 because y has already moved past the button rows; y0 + 34 is the
            // same height as y - 126.
            const QRect cell(1260 + st * 58, y0 + 34 + t * 58, 55, 55);
            p.fillRect(cell, QColor(34, 34, 34));
            p.drawImage(cell.left() + (55 - f.width()) / 2, cell.top() + (55 - f.height()) / 2, f);
        }
    }
    for (int st = 0; st < 4; ++st) {
        p.drawImage(800 + st * 44, y - 84, frame(load("img_switch_on.png"), 4, st));
        p.drawImage(800 + st * 44, y - 58, frame(load("img_switch_off.png"), 4, st));
    }
    y += 50;

    // A piece of keyboard picture on its frame.
    const QRect kb(20, y, 760, 290);
    ninePatch(p, load("kb_frame.png"), kb, 8, 8, 8, 8, 8, 8, 8, 8, true);
    // Key positions below are relative to this point inside the frame. Keys are 43 px wide on a 44
    // px pitch, which leaves a 1 px gap, and the rows from 53 down follow the same pitch.
    const QPoint o(kb.left() + 18, kb.top() + 20);
    drawKey(p, o, QRect(0, 0, 43, 43), false, 0, QStringLiteral("Esc"));
    drawKey(p, o, QRect(88, 0, 43, 43), false, 0, QStringLiteral("F1"));
    drawKey(p, o, QRect(132, 0, 43, 43), true, 0, QStringLiteral("F2"));
    drawKey(p, o, QRect(176, 0, 43, 43), false, 0, QString());
    // Codes run from 0x1E to 0x27. The legend is empty, so a code without a picture would show up
    // as the empty-key mark.
    for (int i = 0; i < 10; ++i)
        drawKey(p, o, QRect(44 * i, 53, 43, 43), i == 3, 0x1E + i, QString());
    drawKey(p, o, QRect(440, 53, 87, 43), false, 0x2A, QString());
    drawKey(p, o, QRect(0, 97, 70, 43), false, 0x2B, QString());
    const char* qwerty = "QWERTYUIOP";
    // Code 0 skips the picture lookup and forces the text legend. The last letter starts at 71 +
    // 396 = 467 and ends at 510, right before the next key at 511.
    for (int i = 0; i < 10; ++i)
        drawKey(p, o, QRect(71 + 44 * i, 97, 43, 43), i == 6, 0, QString(QChar(qwerty[i])));
    drawKey(p, o, QRect(511, 97, 42, 43), false, 0x2F, QString());
    drawKey(p, o, QRect(0, 141, 80, 43), false, 0x39, QString());
    drawKey(p, o, QRect(81, 141, 43, 43), false, 0, QStringLiteral("A"));
    drawKey(p, o, QRect(125, 141, 43, 43), false, 0x33, QString());
    drawKey(p, o, QRect(169, 141, 89, 43), true, 0x28, QString());
    drawKey(p, o, QRect(0, 185, 100, 43), false, 0xA1, QString());
    drawKey(p, o, QRect(101, 185, 240, 43), false, 0, QStringLiteral("Space"));
    drawKey(p, o, QRect(342, 185, 43, 43), false, 0x52, QString());
    drawKey(p, o, QRect(386, 185, 43, 43), true, 0x50, QString());
    drawKey(p, o, QRect(600, 53, 73, 99), false, 0x28, QString(), true);
    // The lowest and rightmost key: it ends at x 733 and y 259, inside the 742 by 270 px that
    // remain of the frame beyond the origin.
    drawKey(p, o, QRect(600 + 60, 160, 73, 99), true, 0x28, QString(), true);
    drawKey(p, o, QRect(600 + 10, 160, 43, 43), false, 0, QStringLiteral("NUHS"));

    // Lighting controls: slider, progress bar, wheel with its disc and marker, swatches.
    const int lx = 800;
    const QImage bar = load("img_slider_back.png");
    // The slider image holds two bars, one above the other: the filled one on top and the empty
    // one below.
    const QImage fill = bar.copy(0, 0, bar.width(), bar.height() / 2);
    const QImage back = bar.copy(0, bar.height() / 2, bar.width(), bar.height() / 2);
    for (int v = 0; v < 2; ++v) {
        const int sy = y + v * 50;
        const int value = v == 0 ? 3 : 5;
        // The value is out of 5 on a 240 px track, so 3 gives 144 px and 5 the full 240. The fill
        // is cropped to that width, not squeezed, so its colours stay in place as the value grows.
        const int tx = value * 240 / 5;
        p.drawImage(lx + 8, sy + 4, back);
        p.drawImage(QRect(lx + 8, sy + 2, tx, fill.height()), fill.copy(0, 0, tx, fill.height()));
        p.drawImage(lx + tx, sy, frame(load("img_thumb.png"), 4, v));
        caption(p, QRect(lx + 90, sy + 20, 100, 20), QString::number(value), Qt::white);
    }
    const QRect prog(lx, y + 110, 335, 16);
    // The empty bar sits 3 px lower than the area's top, so at most 13 of the 16 rows remain for
    // it.
    p.drawImage(QRect(prog.left(), prog.top() + 3, 335, back.height()).intersected(prog), back.scaled(335, back.height()).copy(0, 0, 335, 13));
    // Integer arithmetic makes 37 percent of 335 px into 123 px. Unlike the slider, the whole fill
    // is squeezed into that width.
    p.drawImage(QRect(prog.left(), prog.top(), 335 * 37 / 100, 16), fill.scaled(335 * 37 / 100, fill.height()).copy(0, 0, 335 * 37 / 100, 16));
    const QImage wheel = load("img_circlepalette.png");
    const QPoint wo(lx + 360, y);
    p.drawImage(wo, wheel);
    // The disc, 70 px across and centred on (95, 95) of the wheel, takes the colour found at (140,
    // 30), the top left corner of the marker's box.
    p.setPen(wheel.pixelColor(140, 30));
    p.setBrush(wheel.pixelColor(140, 30));
    p.drawEllipse(QRect(wo.x() + 95 - 35, wo.y() + 95 - 35, 70, 70));
    p.setPen(Qt::white);
    // Without this the marker would be filled with the disc's brush instead of being an open ring.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(wo.x() + 140, wo.y() + 30, 10, 10));
    const QColor swatches[8] = {{255, 0, 0}, {255, 0, 252}, {126, 0, 255}, {0, 0, 255},
                                {0, 137, 253}, {0, 252, 255}, {51, 153, 51}, {0, 255, 0}};
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(lx + i * 43, y + 200, 30, 30), swatches[i]);
    y += kb.height() + 20;

    // Navigation rows, picker cells, macro rows, event rows, radios.
    const char* nav[5] = {"icon/list_icon_key.png", "icon/list_icon_layout.png", "icon/list_icon_doc.png",
                          "icon/list_icon_keytest.png", "icon/list_icon_light.png"};
    const QString navText[5] = {"KEYMAP", "LAYOUTS", "DOCUMENTS", "KEYTEST", "LIGHT"};
    for (int i = 0; i < 5; ++i) {
        const bool on = i == 0;
        const QImage icon = frame(load(nav[i]), 2, on ? 1 : 0);
        p.drawImage(20 + 15, y + i * 50 + (50 - icon.height()) / 2, icon);
        caption(p, QRect(20 + 55, y + i * 50, 110, 50), navText[i], on ? Qt::white : QColor(70, 70, 70), 10,
                Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QList<int> cells = {0x35, 0x1E, 0x1F, 0x24, 0x2D, 0x2E, 0x2A, 0x2B, 0x2F, 0x31, 0x33, 0x34,
                              0x28, 0x39, 0xA1, 0x36, 0x37, 0x38, 0x52, 0x50, 0x51, 0x4F, 0x55, 0x56,
                              0x57, 0x58, 0x63, 0x03, 0xA5};
    int cx = 220, cy = y;
    for (int i = 0; i < cells.size(); ++i) {
        const QImage img = load(QStringLiteral("character/key_0x%1.png").arg(cells[i], 0, 16));
        // The two states lie side by side, so a cell is half as wide as its image.
        const QSize cell(img.width() / 2, img.height());
        // Breaking at 980 keeps the cells clear of the macro rows, which begin at 1000.
        if (cx + cell.width() > 980) {
            cx = 220;
            cy += 80;
        }
        // Lights cells 2, 7, 12 and so on, to show both states among the different widths. The
        // background goes down first because the picture is drawn over it.
        const bool lit = i % 5 == 2;
        p.fillRect(QRect(QPoint(cx, cy), cell), lit ? colour::accent : colour::separator);
        p.drawImage(cx, cy, frame(img, 2, lit ? 1 : 0));
        cx += cell.width() + 3;
    }
    const QImage row = load("img_macrolist_itembkg.png");
    for (int i = 0; i < 5; ++i) {
        const bool on = i == 1;
        p.drawImage(1000, y + i * 30, frame(row, 2, on ? 1 : 0));
        caption(p, QRect(1000, y + i * 30, 65, 20), QStringLiteral("M%1").arg(i), on ? colour::ink : Qt::white, 9);
    }
    ninePatch(p, load("bkg_record.png"), QRect(1080, y, 300, 130), 8, 8, 8, 8, 8, 8, 8, 8, true);
    const char* ev[3] = {"icon/icon_input_down.png", "icon/icon_input_delay.png", "icon/icon_input_up.png"};
    const QString evText[3] = {"A", "10 ms", "A"};
    for (int i = 0; i < 3; ++i) {
        const QRect r(1090, y + 8 + i * 30, 280, 30);
        // The highlight has to come before the icon and text of its row, or it would cover them.
        if (i == 1)
            p.fillRect(r, QColor(253, 223, 173));
        p.drawImage(r.left() + 5, r.top() + 5, load(ev[i]));
        caption(p, r.adjusted(30, 0, 0, 0), evText[i], Qt::white, 10, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.drawImage(1090, y + 150, load("img_btn_check.png"));
    caption(p, QRect(1112, y + 143, 120, 30), QStringLiteral("Month/Day"), Qt::white, 10, Qt::AlignLeft | Qt::AlignVCenter);
    p.drawImage(1240, y + 150, load("img_btn_uncheck.png"));
    caption(p, QRect(1262, y + 143, 120, 30), QStringLiteral("Day/Month"), Qt::white, 10, Qt::AlignLeft | Qt::AlignVCenter);
    // The five navigation rows take 250 px, so this leaves 10 px below them.
    y += 260;

    // Dialogs with their content.
    p.drawImage(20, y, load("img_msgbox_bkg.png"));
    caption(p, QRect(60, y + 5, 300, 30), QStringLiteral("Reset keyboard"), Qt::white);
    caption(p, QRect(60, y + 60, 300, 60), QStringLiteral("Resetting the keyboard will erase all keyboard data. Continue?"),
            Qt::white, 10, Qt::AlignCenter | Qt::TextWordWrap);
    // The offsets 80 and 210 are measured from the dialog's left edge at 20. The second button is
    // in state 1 so that both looks appear in the dialog.
    captionButton(p, "img_button.png", QRect(20 + 80, y + 150, 90, 30), 0, QStringLiteral("YES"), Qt::white);
    captionButton(p, "img_button.png", QRect(20 + 210, y + 150, 90, 30), 1, QStringLiteral("NO"), Qt::white);
    p.drawImage(440, y, load("img_loading_bkg.png"));
    caption(p, QRect(457, y + 15, 150, 20), QStringLiteral("Animation Upload"), colour::accent, 10,
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(p, QRect(470, y + 60, 160, 20), QStringLiteral("Loading: 37%"), QColor(150, 150, 150), 10,
            Qt::AlignLeft | Qt::AlignVCenter);
    const QRect pb(470, y + 80, 335, 16);
    // Same construction as the progress bar above, reusing its two halves at 37 percent.
    p.drawImage(QRect(pb.left(), pb.top() + 3, 335, 13), back.scaled(335, back.height()).copy(0, 0, 335, 13));
    p.drawImage(QPoint(pb.left(), pb.top()), fill.scaled(335 * 37 / 100, fill.height()).copy(0, 0, 335 * 37 / 100, 16));
    // The logos.
    p.drawImage(880, y, load("logo/logo.png"));
    p.drawImage(940, y, load("icon/setting_logo.png"));
    p.drawImage(1190, y, load("icon/icon.png"));
    y += 220;
    return y;
}

} // namespace

// Returns false, after printing the reason to stderr, when the image cannot be written.
bool writeContactSheet(const QString& path)
{
    const int width = 1500;
    // The height is an upper limit: whatever is drawn below row 4200 is lost, so a table that
    // grows a lot needs a taller canvas here.
    QImage sheet(width, 4200, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(colour::window);
    int used = 0;
    {
        // The inner block ends the painter before the sheet is copied and replaced, since an image
        // must not be swapped out while it is being painted on.
        QPainter p(&sheet);
        prepare(p);
        const int y = drawInventory(p, width);
        used = drawComposites(p, y);
        // The connection page, scaled down.
        const QImage connect = load("bkg_connect.png");
        p.drawImage(QRect(20, used, 628, 340), connect);
        // 164 px on either side of the 300 px box add up to the picture's 628, which centres the
        // text.
        caption(p, QRect(20 + 164, used + 160, 300, 30), QStringLiteral("No device found!"), Qt::white, 12);
        used += 360;
    }
    // Cuts off the unused rows; used already includes a 20 px margin under the connection page.
    sheet = sheet.copy(0, 0, width, used);
    // Naming the format makes the output a PNG whatever suffix the path has.
    QImageWriter writer(path, "png");
    if (!writer.write(sheet)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace ardel::theme
