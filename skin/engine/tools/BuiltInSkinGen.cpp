// Generates the program's own built-in skin: its INI ("Options.dat"), its
// master bitmap drawn here shape by shape, the packed skin of both, the two
// shadow images of extended borders and the blur image of generated outer
// effects. Run by the build: BuiltInSkinGen <output folder>.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "skin/engine/skinfile/SkinPackWriter.h"
#include "skin/engine/tools/ImageFileWriters.h"

namespace {

using ad::skin::tools::Bytes;

constexpr uint32_t kKey = 0xFF00FF;

// Pixels as 0x00RRGGBB.
struct TCanvas {
    int W, H;
    std::vector<uint32_t> Px;
    TCanvas(int w, int h, uint32_t fill) : W(w), H(h), Px(size_t(w) * size_t(h), fill) {}
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < W && y < H) Px[size_t(y) * size_t(W) + size_t(x)] = c;
    }
    void Fill(int x, int y, int w, int h, uint32_t c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) Set(x + i, y + j, c);
    }
    void Frame(int x, int y, int w, int h, uint32_t c) {
        Fill(x, y, w, 1, c), Fill(x, y + h - 1, w, 1, c), Fill(x, y, 1, h, c), Fill(x + w - 1, y, 1, h, c);
    }
    // A frame with its four corner pixels left as the key (rounded look).
    void RoundFrame(int x, int y, int w, int h, uint32_t outer, uint32_t inner) {
        Frame(x, y, w, h, outer);
        Frame(x + 1, y + 1, w - 2, h - 2, inner);
        for (int cx : {x, x + w - 1})
            for (int cy : {y, y + h - 1}) Set(cx, cy, kKey);
    }
};

// The skin's colours (0x00RRGGBB here; the INI takes 0x00BBGGRR).
constexpr uint32_t kFace = 0xECEFF3, kBorder = 0x8A96A6, kAccent = 0x2F6FD0, kAccentDark = 0x1F4E9A;
constexpr uint32_t kLight = 0xFFFFFF, kText = 0x1E2530, kShade = 0xC9D1DC, kHot = 0xDCE8F8;

uint32_t Ini(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }
std::string C(uint32_t rgb) { return std::to_string(Ini(rgb)); }
std::string N4(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v);
    return b;
}
// "^" long form: rectangle, borders, image count, mask type, flags, uniform border.
std::string Long(int l, int t, int r, int b, int border, int count, int flags = 0) {
    return "^" + N4(l) + "^" + N4(t) + "^" + N4(r) + "^" + N4(b) + "^" + N4(border) + "^" + N4(border) + "^" +
           N4(border) + "^" + N4(border) + "^" + std::to_string(count) + "^0^" + std::to_string(flags) + "^0";
}
// The long form with a border width per side (left, top, right, bottom) and a mask type.
std::string LongSides(int l, int t, int r, int b, int wl, int wt, int wr, int wb, int count, int maskType, int flags) {
    return "^" + N4(l) + "^" + N4(t) + "^" + N4(r) + "^" + N4(b) + "^" + N4(wl) + "^" + N4(wt) + "^" + N4(wr) + "^" +
           N4(wb) + "^" + std::to_string(count) + "^" + std::to_string(maskType) + "^" + std::to_string(flags) + "^0";
}
// "@" short form: rectangle, image count, mask type.
std::string Short(int l, int t, int r, int b, int count) {
    return "@" + N4(l) + "@" + N4(t) + "@" + N4(r) + "@" + N4(b) + "@" + std::to_string(count) + "@0";
}
std::string Gradient(uint32_t from, uint32_t to) { return C(from) + ";" + C(to) + ";100;0;0"; }

// Three 13 x 13 box frames (normal, hot, pressed) with a mark drawn by mark(x, y).
template <class Mark>
void Boxes(TCanvas& c, int x0, int y0, bool round, Mark mark) {
    const uint32_t borders[3] = {kBorder, kAccent, kAccentDark}, faces[3] = {kLight, kHot, kShade};
    for (int f = 0; f < 3; ++f) {
        const int x = x0 + 13 * f;
        if (round) {
            // A disc: its ring in the border colour, the key outside it.
            for (int dy = 0; dy < 13; ++dy)
                for (int dx = 0; dx < 13; ++dx) {
                    const int d2 = (dx - 6) * (dx - 6) + (dy - 6) * (dy - 6);
                    c.Set(x + dx, y0 + dy, d2 > 40 ? kKey : d2 > 25 ? borders[f] : faces[f]);
                }
        } else {
            c.Fill(x, y0, 13, 13, faces[f]);
            c.Frame(x, y0, 13, 13, borders[f]);
        }
        mark(x, y0);
    }
}

// Three size x size title-button frames (normal, hot, pressed) with a glyph
// drawn by glyph(x, y, colour).
template <class Glyph>
void TitleButton(TCanvas& c, int x0, int y0, uint32_t hotFace, Glyph glyph, int size = 16) {
    const uint32_t faces[3] = {kKey, hotFace, kAccentDark};
    for (int f = 0; f < 3; ++f) {
        const int x = x0 + size * f;
        c.Fill(x, y0, size, size, faces[f]);
        glyph(x, y0, f == 0 ? kText : kLight);
    }
}

// The caption glyphs, drawn into a box of size pixels at (x, y).
void CloseGlyph(TCanvas& c, int x, int y, uint32_t col, int size) {
    const int m = size / 4, n = size - 2 * m;
    for (int i = 0; i < n; ++i) c.Set(x + m + i, y + m + i, col), c.Set(x + size - 1 - m - i, y + m + i, col);
}
void MaxGlyph(TCanvas& c, int x, int y, uint32_t col, int size) {
    const int m = size / 4, n = size - 2 * m;
    c.Frame(x + m, y + m, n, n, col);
    c.Fill(x + m, y + m + 1, n, 1, col);
}
void MinGlyph(TCanvas& c, int x, int y, uint32_t col, int size) {
    const int m = size / 4, n = size - 2 * m;
    c.Fill(x + m, y + size - m - 2, n, 2, col);
}
void NormGlyph(TCanvas& c, int x, int y, uint32_t col, int size, uint32_t face) {
    const int m = size / 5, n = size - 2 * m - 2;
    c.Frame(x + m + 2, y + m, n, n, col);
    c.Fill(x + m, y + m + 2, n, n, face);
    c.Frame(x + m, y + m + 2, n, n, col);
}
// A question mark of the box's size.
void HelpGlyph(TCanvas& c, int x, int y, uint32_t col, int size) {
    const int s = size / 4, cx = x + size / 2;
    c.Fill(cx - s, y + s, 2 * s, 1, col);      // the arc's top
    c.Fill(cx - s - 1, y + s + 1, 1, 1, col);
    c.Fill(cx + s, y + s + 1, 1, s, col);       // its right side
    c.Fill(cx, y + 2 * s + 1, s, 1, col);       // back to the middle
    c.Fill(cx, y + 2 * s + 1, 1, s - 1, col);   // the stem
    c.Fill(cx, y + size - s - 1, 1, 1, col);    // the dot
}

// Two 16 x 16 frames (active, inactive) of the form's border: an outer line,
// a light inner line and the face, with rounded corners cut by the key.
void FormFrames(TCanvas& c, int x0, int y0) {
    const uint32_t outer[2] = {0x5B6B80, kBorder};
    for (int f = 0; f < 2; ++f) {
        const int x = x0 + 16 * f;
        c.Fill(x, y0, 16, 16, kFace);
        c.Frame(x, y0, 16, 16, outer[f]);
        c.Frame(x + 1, y0 + 1, 14, 14, kLight);
        for (int cx : {0, 15})
            for (int cy : {0, 15}) {
                c.Set(x + cx, y0 + cy, kKey);
                c.Set(x + (cx ? 14 : 1), y0 + cy, kKey);
                c.Set(x + cx, y0 + (cy ? 14 : 1), kKey);
                c.Set(x + (cx ? 14 : 1), y0 + (cy ? 14 : 1), outer[f]);
            }
    }
}

// Two 16 x 16 frames (active, inactive) of the title band's edges: the form's
// outer and light lines along the top and sides, a shaded line under it.
void TitleFrames(TCanvas& c, int x0, int y0) {
    const uint32_t outer[2] = {0x5B6B80, kBorder};
    for (int f = 0; f < 2; ++f) {
        const int x = x0 + 16 * f;
        c.Fill(x, y0, 16, 16, kFace);
        c.Fill(x, y0, 16, 1, outer[f]), c.Fill(x, y0, 1, 16, outer[f]), c.Fill(x + 15, y0, 1, 16, outer[f]);
        c.Fill(x + 1, y0 + 1, 14, 1, kLight), c.Fill(x + 1, y0 + 1, 1, 15, kLight), c.Fill(x + 14, y0 + 1, 1, 15, kLight);
        c.Fill(x + 2, y0 + 15, 12, 1, kShade);
        for (int cx : {0, 15}) {
            c.Set(x + cx, y0, kKey);
            c.Set(x + (cx ? 14 : 1), y0, kKey);
            c.Set(x + cx, y0 + 1, kKey);
            c.Set(x + (cx ? 14 : 1), y0 + 1, outer[f]);
        }
    }
}

// Two 16 x 16 frames of the band behind the caption buttons, with their alpha
// part below (white keeps what is under, darker shows more of the band): a
// faint accent tint with a softer left and bottom edge. The top rows and the
// right columns are white in the alpha part, so the form's frame stays; no
// key pixels, which would take a background the band is drawn without.
void TitleBarFrames(TCanvas& c, int x0, int y0) {
    for (int f = 0; f < 2; ++f) {
        const int x = x0 + 16 * f;
        const uint32_t weight = f ? 0xF4F4F4 : 0xE8E8E8, edge = 0xF4F4F4, keep = 0xFFFFFF;
        c.Fill(x, y0, 16, 16, f ? kBorder : kAccent);
        c.Fill(x, y0 + 16, 16, 16, weight);
        c.Fill(x, y0 + 16, 1, 16, edge), c.Fill(x, y0 + 31, 16, 1, edge);
        c.Fill(x, y0 + 16, 16, 2, keep), c.Fill(x + 14, y0 + 16, 2, 16, keep);
        c.Set(x, y0 + 31, keep);
    }
}

// The size grip: a 12 x 12 frame of dots on the three diagonals nearest its
// bottom-right corner, on the key.
void Grip(TCanvas& c, int x0, int y0) {
    c.Fill(x0, y0, 12, 12, kKey);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; i + j < 3; ++j) {
            const int px = x0 + 9 - 3 * i, py = y0 + 9 - 3 * j;
            c.Fill(px, py, 2, 2, kBorder);
            c.Set(px, py, kLight);
        }
}

// Arrow glyphs of 8 x 8 in three states; dir 0 left, 1 up, 2 right, 3 down.
void Arrows(TCanvas& c, int x0, int y0, int dir) {
    const uint32_t colours[3] = {kText, kAccent, kAccentDark};
    for (int f = 0; f < 3; ++f) {
        const int x = x0 + 8 * f;
        c.Fill(x, y0, 8, 8, kKey);
        for (int i = 0; i < 3; ++i)
            for (int j = -i; j <= i; ++j) {
                const int a = 2 + i, b = 3 + j;
                // The tip is the row or column of one pixel, the base the one of five.
                if (dir == 0) c.Set(x + a, y0 + b + 1, colours[f]);
                if (dir == 1) c.Set(x + b + 1, y0 + a, colours[f]);
                if (dir == 2) c.Set(x + 5 - i, y0 + b + 1, colours[f]);
                if (dir == 3) c.Set(x + b + 1, y0 + 5 - i - 1, colours[f]);
            }
    }
}

TCanvas Master() {
    TCanvas c(256, 128, kKey);
    // Buttons: 3 frames of 16 x 16 at (0, 0), borders 2 (outer and inner line).
    const uint32_t outer[3] = {kBorder, kAccent, kAccentDark}, inner[3] = {kLight, kHot, kShade};
    for (int f = 0; f < 3; ++f) c.RoundFrame(16 * f, 0, 16, 16, outer[f], inner[f]);
    // Edits and combo boxes: 2 frames of 8 x 8 at (48, 0), borders 1.
    c.Frame(48, 0, 8, 8, kBorder);
    c.Frame(56, 0, 8, 8, kAccent);
    // Panels: a 6 x 6 bevel at (64, 0), border 1.
    c.Fill(64, 0, 6, 1, kLight), c.Fill(64, 0, 1, 6, kLight), c.Fill(64, 5, 6, 1, kShade), c.Fill(69, 0, 1, 6, kShade);
    // Group boxes: 8 x 8 at (72, 0), border 2.
    c.RoundFrame(72, 0, 8, 8, kShade, kLight);
    // Column headers: 3 frames 8 x 8 at (80, 0), border 1 (right and bottom lines).
    for (int f = 0; f < 3; ++f) {
        c.Fill(80 + 8 * f, 0, 8, 8, kKey);
        c.Fill(80 + 8 * f, 7, 8, 1, f ? kAccent : kShade);
        c.Fill(87 + 8 * f, 0, 1, 8, kShade);
    }
    // Scroll-bar sliders and buttons: 3 frames 8 x 8 at (104, 0), border 2, centre painted.
    for (int f = 0; f < 3; ++f) {
        c.Fill(104 + 8 * f, 0, 8, 8, f == 0 ? kShade : f == 1 ? kHot : kAccent);
        c.RoundFrame(104 + 8 * f, 0, 8, 8, f == 0 ? kBorder : kAccent, f == 0 ? kShade : f == 1 ? kHot : kAccent);
    }
    // Tabs: 3 frames 12 x 12 at (128, 0), border 2; tab sheet 8 x 8 at (164, 0), border 1.
    for (int f = 0; f < 3; ++f) {
        c.Fill(128 + 12 * f, 0, 12, 12, kKey);
        c.RoundFrame(128 + 12 * f, 0, 12, 12, f == 1 ? kAccent : kBorder, f == 2 ? kLight : kFace);
    }
    c.Frame(164, 0, 8, 8, kBorder);
    // Scroll-bar tracks: 8 x 8 at (172, 0), border 1.
    c.Fill(172, 0, 8, 8, kFace);
    c.Frame(172, 0, 8, 8, kShade);
    // Hints: 8 x 8 at (180, 0), border 1.
    c.Frame(180, 0, 8, 8, kText);

    // Check boxes and radio buttons: 13 x 13 frames from (0, 16).
    Boxes(c, 0, 16, false, [](int, int) {});
    Boxes(c, 0, 29, false, [&c](int x, int y) {
        for (int i = 0; i < 4; ++i) c.Set(x + 3 + i, y + 6 + i, kAccentDark), c.Set(x + 3 + i, y + 5 + i, kAccentDark);
        for (int i = 0; i < 4; ++i) c.Set(x + 6 + i, y + 8 - i, kAccentDark), c.Set(x + 6 + i, y + 7 - i, kAccentDark);
    });
    Boxes(c, 0, 42, false, [&c](int x, int y) { c.Fill(x + 3, y + 3, 7, 7, kBorder); });
    Boxes(c, 39, 16, true, [](int, int) {});
    Boxes(c, 39, 29, true, [&c](int x, int y) {
        for (int dy = 3; dy <= 9; ++dy)
            for (int dx = 3; dx <= 9; ++dx)
                if ((dx - 6) * (dx - 6) + (dy - 6) * (dy - 6) <= 6) c.Set(x + dx, y + dy, kAccentDark);
    });

    // Title buttons: 3 frames of 16 x 16 from (80, 16); the close button when
    // it stands alone at (80, 80), help at (128, 48).
    TitleButton(c, 80, 16, 0xD93A3A, [&c](int x, int y, uint32_t col) { CloseGlyph(c, x, y, col, 16); });
    TitleButton(c, 80, 32, kAccent, [&c](int x, int y, uint32_t col) { MaxGlyph(c, x, y, col, 16); });
    TitleButton(c, 80, 48, kAccent, [&c](int x, int y, uint32_t col) { MinGlyph(c, x, y, col, 16); });
    TitleButton(c, 80, 64, kAccent, [](int, int, uint32_t) {});
    for (int f = 0; f < 3; ++f) {  // restore: the front window's inside keeps each frame's face
        const uint32_t faces[3] = {kKey, kAccent, kAccentDark};
        NormGlyph(c, 80 + 16 * f, 64, f == 0 ? kText : kLight, 16, faces[f]);
    }
    TitleButton(c, 80, 80, 0xD93A3A, [&c](int x, int y, uint32_t col) { CloseGlyph(c, x, y, col, 16); });
    TitleButton(c, 128, 48, kAccent, [&c](int x, int y, uint32_t col) { HelpGlyph(c, x, y, col, 16); });
    // Small title buttons of tool windows: 3 frames of 12 x 12 from (128, 64).
    TitleButton(c, 128, 64, 0xD93A3A, [&c](int x, int y, uint32_t col) { CloseGlyph(c, x, y, col, 12); }, 12);
    TitleButton(c, 164, 64, kAccent, [&c](int x, int y, uint32_t col) { MaxGlyph(c, x, y, col, 12); }, 12);
    TitleButton(c, 200, 64, kAccent, [&c](int x, int y, uint32_t col) { MinGlyph(c, x, y, col, 12); }, 12);
    TitleButton(c, 128, 76, kAccent, [](int, int, uint32_t) {}, 12);
    for (int f = 0; f < 3; ++f) {
        const uint32_t faces[3] = {kKey, kAccent, kAccentDark};
        NormGlyph(c, 128 + 12 * f, 76, f == 0 ? kText : kLight, 12, faces[f]);
    }
    TitleButton(c, 164, 76, kAccent, [&c](int x, int y, uint32_t col) { HelpGlyph(c, x, y, col, 12); }, 12);
    // The form's frame at (128, 16), the title band's edges at (160, 16), the
    // band behind the caption buttons at (192, 16), the size grip at (224, 16).
    FormFrames(c, 128, 16);
    TitleFrames(c, 160, 16);
    TitleBarFrames(c, 192, 16);
    Grip(c, 224, 16);
    // The popup menus' frame: 12 x 12 at (188, 0), border 3 (an outer line, a
    // light line and the face). The menu items' check mark: 2 frames of
    // 10 x 10 at (200, 0), normal and selected, on the key.
    c.Fill(188, 0, 12, 12, kLight);
    c.Frame(188, 0, 12, 12, kBorder);
    c.Frame(190, 2, 8, 8, kFace);
    const uint32_t checks[2] = {kAccentDark, kAccentDark};
    for (int f = 0; f < 2; ++f) {
        const int x = 200 + 10 * f;
        c.Fill(x, 0, 10, 10, kKey);
        for (int i = 0; i < 3; ++i) c.Fill(x + 1 + i, 4 + i, 1, 2, checks[f]);
        for (int i = 0; i < 5; ++i) c.Fill(x + 4 + i, 5 - i, 1, 2, checks[f]);
    }
    // Arrows: 3 frames of 8 x 8 from (0, 64): left, up, right, down.
    for (int d = 0; d < 4; ++d) Arrows(c, 24 * d, 64, d);
    // The page frame of tab controls: 8 x 8 at (0, 96), border 1.
    c.Frame(0, 96, 8, 8, kBorder);
    // A status bar's part: 6 x 6 at (8, 96), border 1, a shaded line over the bar.
    c.Frame(8, 96, 6, 6, kShade);
    // The track of a track bar: 2 frames of 6 x 6 from (16, 96), border 2, centre painted.
    for (int f = 0; f < 2; ++f) {
        c.Fill(16 + 6 * f, 96, 6, 6, kLight);
        c.Frame(16 + 6 * f, 96, 6, 6, kBorder);
        c.Frame(17 + 6 * f, 97, 4, 4, kShade);
    }
    // Its thumb: 2 frames (normal, pressed) of 12 x 20 from (32, 96), border 3, centre painted.
    for (int f = 0; f < 2; ++f) {
        c.Fill(32 + 12 * f, 96, 12, 20, f ? kHot : kLight);
        c.RoundFrame(32 + 12 * f, 96, 12, 20, f ? kAccent : kBorder, f ? kHot : kLight);
    }
    return c;
}

// The options text being written: sections and their keys.
struct TOptionsText {
    std::string S;
    void Section(const std::string& name) { S += "[" + name + "]\r\n"; }
    void Key(const std::string& k, const std::string& v) { S += k + "=" + v + "\r\n"; }
    // A section's states: normal, hot and pressed colours and the font colours.
    void States(int n, uint32_t normal, uint32_t hot, uint32_t pressed, uint32_t font, uint32_t hotFont) {
        Key("STATES", std::to_string(n));
        Key("COLOR", C(normal));
        Key("FONTCOLOR", C(font));
        if (n > 1) Key("HOTCOLOR", C(hot)), Key("HOTFONTCOLOR", C(hotFont));
        if (n > 2) Key("USESTATE2", "1"), Key("COLOR2", C(pressed)), Key("FONTCOLOR2", C(hotFont));
    }
    // A section with its states and a border mask.
    void Framed(const char* name, int n, uint32_t normal, uint32_t hot, uint32_t pressed, uint32_t font,
                uint32_t hotFont, const std::string& mask) {
        Section(name);
        States(n, normal, hot, pressed, font, hotFont);
        Key("BORDERSMASK", mask);
    }
};

// The skin's global keys: names, colours, title heights and the small masks.
void GlobalInfo(TOptionsText& o) {
    o.Section("GLOBALINFO");
    o.Key("VERSION", "11.0");
    o.Key("AUTHOR", "Appdeck");
    o.Key("DESCRIPTION", "Appdeck's own light skin");
    o.Key("MASTERBITMAP", "MASTER.BMP");
    o.Key("COLOR", C(kFace));
    o.Key("FONTCOLOR", C(kText));
    o.Key("BORDERCOLOR", C(kBorder));
    o.Key("BORDERWIDTH", "4");
    // The shadow that shadowed labels draw under their text: dark, one pixel down and right, three blur passes.
    o.Key("SHADOW1COLOR", C(0x202020));
    o.Key("SHADOW1OFFSET", "1");
    o.Key("SHADOW1BLUR", "3");
    o.Key("SHADOW1TRANSPARENCY", "0");
    o.Key("TITLEHEIGHT", "28");
    o.Key("MAXTITLEHEIGHT", "26");
    o.Key("BOXUNCHECKED", Short(0, 16, 39, 29, 3));
    o.Key("BOXCHECKED", Short(0, 29, 39, 42, 3));
    o.Key("BOXGRAYED", Short(0, 42, 39, 55, 3));
    o.Key("RADIOUNCHECKED", Short(39, 16, 78, 29, 3));
    o.Key("RADIOCHECKED", Short(39, 29, 78, 42, 3));
    o.Key("BICONCLOSE", Short(80, 16, 128, 32, 3));
    o.Key("BICONMAX", Short(80, 32, 128, 48, 3));
    o.Key("BICONMIN", Short(80, 48, 128, 64, 3));
    o.Key("BICONNORM", Short(80, 64, 128, 80, 3));
    o.Key("BICLOSEALONE", Short(80, 80, 128, 96, 3));
    o.Key("BICONHELP", Short(128, 48, 176, 64, 3));
    o.Key("SICONCLOSE", Short(128, 64, 164, 76, 3));
    o.Key("SICONMAX", Short(164, 64, 200, 76, 3));
    o.Key("SICONMIN", Short(200, 64, 236, 76, 3));
    o.Key("SICONNORM", Short(128, 76, 164, 88, 3));
    o.Key("SICONHELP", Short(164, 76, 200, 88, 3));
    o.Key("GRIPIMAGE", Short(224, 16, 236, 28, 1));
}

// The sections of forms and controls.
void Sections(TOptionsText& o) {
    o.Section("FORM");
    o.States(1, kFace, kFace, kFace, kText, kText);
    o.Key("BORDERSMASK", Long(128, 16, 160, 32, 4, 2));
    o.Key("TITLEBAR", LongSides(192, 16, 224, 48, 4, 2, 2, 2, 2, 1, 4));
    o.Section("FORMTITLE");
    o.States(2, kFace, kFace, kFace, kText, 0x6A7480);
    o.Key("BORDERSMASK", LongSides(160, 16, 192, 32, 2, 2, 2, 1, 2, 0, 0));
    o.Key("GRADIENTPERCENT", "100");
    o.Key("GRADIENTDATA", Gradient(0xF7F9FB, 0xE3E8EE));
    o.Key("HOTGRADIENTPERCENT", "100");
    o.Key("HOTGRADIENTDATA", Gradient(0xF0F2F5, 0xE8ECF0));
    o.Section("CAPTION");
    o.Key("PARENTCLASS", "FORMTITLE");
    o.Section("BUTTON");
    o.States(3, kFace, kHot, kShade, kText, kText);
    o.Key("GRADIENTPERCENT", "100");
    o.Key("GRADIENTDATA", Gradient(0xFBFCFD, 0xE4E9EF));
    o.Key("HOTGRADIENTPERCENT", "100");
    o.Key("HOTGRADIENTDATA", Gradient(0xF2F7FE, 0xD3E2F7));
    o.Key("BORDERSMASK", Long(0, 0, 48, 16, 2, 3));
    for (const char* name : {"SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON", "BUTTON_HUGE", "MENUBTN", "UPDOWNBTN"}) {
        o.Section(name);
        o.Key("PARENTCLASS", "BUTTON");
    }
    o.Framed("EDIT", 2, kLight, kLight, kLight, kText, kText, Long(48, 0, 64, 8, 1, 2));
    o.Section("COMBOBOX");
    o.Key("PARENTCLASS", "EDIT");
    o.Key("GLYPHMASK", Short(72, 64, 96, 72, 3));
    o.Section("COMBOBTN");
    o.States(3, kLight, kHot, kShade, kText, kText);
    o.Key("GLYPHMASK", Short(72, 64, 96, 72, 3));
    o.Section("LISTVIEW");
    o.Key("PARENTCLASS", "EDIT");
    o.Framed("COLHEADER", 3, kFace, kHot, kShade, kText, kText, Long(80, 0, 104, 8, 1, 3));
    o.Framed("PANEL", 1, kFace, kFace, kFace, kText, kText, Long(64, 0, 70, 6, 1, 1));
    o.Section("PANEL_LOW");
    o.Key("PARENTCLASS", "PANEL");
    o.Section("TOOLBAR");
    o.States(1, kFace, kFace, kFace, kText, kText);
    o.Framed("GROUPBOX", 1, kFace, kFace, kFace, kAccentDark, kAccentDark, Long(72, 0, 80, 8, 2, 1));
    o.Section("CHECKBOX");
    o.States(2, kFace, kFace, kFace, kText, kAccentDark);
    o.Key("TRANSPARENCY", "100");
    o.Key("HOTTRANSPARENCY", "100");
    o.Section("TRANSPARENT");
    o.Key("TRANSPARENCY", "100");
    o.Section("SELECTION");
    o.States(2, 0xD5E3F8, kAccent, kAccent, kText, kLight);
    o.Section("MENUITEM");
    o.States(2, kLight, 0xD5E3F8, 0xD5E3F8, kText, kText);
    // An item at rest lets the menu's frame through, icon column included.
    o.Key("TRANSPARENCY", "100");
    o.Key("CHECK", Short(200, 0, 220, 10, 2));
    o.Section("MAINMENU");
    o.States(2, kLight, 0xD5E3F8, 0xD5E3F8, kText, kText);
    o.Key("BORDERSMASK", Long(188, 0, 200, 12, 3, 1));
    o.Section("ICOLINE");
    o.States(1, 0xF1F4F8, 0xF1F4F8, 0xF1F4F8, kText, kText);
    o.Section("DIVIDER");
    o.States(1, kShade, kShade, kShade, kText, kText);
    o.Section("MENULINE");
    o.States(1, kShade, kShade, kShade, kText, kText);
    o.Section("MENUCAPTION");
    o.States(1, kShade, kShade, kShade, kText, kText);
    o.Section("STATUSBAR");
    o.States(1, kFace, kFace, kFace, 0x4A5462, 0x4A5462);
    o.Key("GRADIENTPERCENT", "100");
    o.Key("GRADIENTDATA", Gradient(0xE6EAF0, 0xF4F6F9));
    o.Key("STATUSPANELMASK", Long(8, 96, 14, 102, 1, 1));
    for (const char* name : {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"})
        o.Framed(name, 3, kFace, kHot, kLight, kText, kText, Long(128, 0, 164, 12, 2, 3));
    // Tab controls: their page frame on every tab side.
    for (const char* name : {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"})
        o.Framed(name, 1, kLight, kLight, kLight, kText, kText, Long(0, 96, 8, 104, 1, 1));
    o.Section("TRACKBAR");
    o.States(2, kFace, kFace, kFace, kText, kText);
    o.Key("TRANSPARENCY", "100");
    o.Key("HOTTRANSPARENCY", "100");
    o.Key("SLIDERCHANNEL", Long(16, 96, 28, 102, 2, 2, 4));
    o.Key("SLIDERMASK", Long(32, 96, 56, 116, 3, 2, 4));
    o.Framed("TABSHEET", 1, kLight, kLight, kLight, kText, kText, Long(164, 0, 172, 8, 1, 1));
    o.Framed("HINT", 1, 0xFFFFF0, 0xFFFFF0, 0xFFFFF0, kText, kText, Long(180, 0, 188, 8, 1, 1));
    for (const char* name : {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"}) {
        o.Section(name);
        o.States(2, kFace, kFace, kFace, kText, kText);
        o.Key("BORDERSMASK", Long(172, 0, 180, 8, 1, 1));
    }
    for (const char* name : {"SCROLLSLIDERH", "SCROLLSLIDERV"}) {
        o.Section(name);
        o.States(3, kShade, kHot, kAccent, kText, kText);
        o.Key("BORDERSMASK", Long(104, 0, 128, 8, 2, 3, 4));
    }
    const char* buttons[4] = {"SCROLLBTNLEFT", "SCROLLBTNTOP", "SCROLLBTNRIGHT", "SCROLLBTNBOTTOM"};
    for (int d = 0; d < 4; ++d) {
        o.Section(buttons[d]);
        o.States(3, kFace, kHot, kShade, kText, kText);
        o.Key("GLYPHMASK", Short(24 * d, 64, 24 * d + 24, 72, 3));
    }
}

std::string Options() {
    TOptionsText o;
    GlobalInfo(o);
    Sections(o);
    return o.S;
}

// Shadow of extended borders: black, fading out over 9 pixels from a 32 x 32 square's inner edge.
std::vector<uint32_t> Shadow(int size, int depth, int strength) {
    std::vector<uint32_t> px(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int d = std::min({x, y, size - 1 - x, size - 1 - y});
            const double f = d >= depth ? 1.0 : double(d) / depth;
            const uint32_t a = uint32_t(std::lround(strength * f * f));
            px[size_t(y) * size_t(size) + size_t(x)] = a << 24;
        }
    return px;
}

// The blur image: white at the edges, black in the middle (an alpha part).
std::vector<uint32_t> Blur(int size) {
    std::vector<uint32_t> px(size_t(size) * size_t(size));
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::min(1.0, std::max(std::fabs(x - c), std::fabs(y - c)) / c);
            const uint32_t v = uint32_t(std::lround(255 * d * d));
            px[size_t(y) * size_t(size) + size_t(x)] = v << 16 | v << 8 | v;
        }
    return px;
}

bool Write(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: BuiltInSkinGen <output folder>\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    const TCanvas master = Master();
    const std::string ini = Options();
    const Bytes bmp = ad::skin::tools::BmpFile24(master.W, master.H, master.Px);
    const Bytes packed = ad::skin::PackSkinEntries({{"Options.dat", Bytes(ini.begin(), ini.end())}, {"MASTER.BMP", bmp}});
    bool ok = Write(out + "Appdeck.asz", packed);
    ok = ok && Write(out + "skSHDA.png", ad::skin::tools::PngFileRgba(32, 32, Shadow(32, 9, 110)));
    ok = ok && Write(out + "skSHDI.png", ad::skin::tools::PngFileRgba(32, 32, Shadow(32, 9, 60)));
    ok = ok && Write(out + "BLUR5.bmp", ad::skin::tools::BmpFile24(10, 10, Blur(10)));
    if (!ok) {
        std::fprintf(stderr, "BuiltInSkinGen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
