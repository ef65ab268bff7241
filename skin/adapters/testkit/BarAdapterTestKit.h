// Test support of the tab, bar, spin, track and panel adapters: a fixture
// skin with flat colours per state for PAGECONTROL (each tab side), the four
// tab sections, STATUSBAR, DIVIDER, TRACKBAR, UPDOWNBTN, TOOLBUTTON, a framed
// button (FRAMEDBUTTON, rounded by its key corners), GROUPBOX and
// the panel sections; framed masks (fuchsia corners, an edge colour per state,
// the centre in the section's colour) for tabs, the page frame, status
// panels, dividers, the track's channel and thumb; a grip image; and a
// window's client area as it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"

namespace ad::skin::adapters::test {

// Section colours (TColor) and the edge colours of their masks.
constexpr TColor kPageColor = 0x00D8C8B8, kPageEdge = 0x00505050;
constexpr TColor kTabNormal = 0x00B09070, kTabHot = 0x0070B090, kTabSelected = 0x009070B0;
constexpr TColor kTabNormalEdge = 0x00303060, kTabHotEdge = 0x00306030, kTabSelectedEdge = 0x00603030;
constexpr TColor kTabText = 0x00000060;
constexpr TColor kStatusColor = 0x00C0D0B0, kStatusText = 0x00600000, kPanelEdge = 0x00404080;
constexpr TColor kDividerColor = 0x00208020, kDividerEdge = 0x00108010;
constexpr TColor kTrackColor = 0x00C8D8E8, kChannelColor = 0x00707070, kThumbColor = 0x000060C0;
constexpr TColor kSpinNormal = 0x00A0C0E0, kSpinHot = 0x00C0E0A0, kSpinPressed = 0x00E0A0C0, kSpinArrow = 0x00202020;
constexpr TColor kToolNormal = 0x00B8A898, kToolHot = 0x0098B8A8, kToolPressed = 0x00A898B8;
constexpr TColor kPanelColor = 0x00A8B8C8, kPanelLowColor = 0x00C8A8B8, kPanelText = 0x00006000;
constexpr TColor kGripColor = 0x00303030;
constexpr int kGripSize = 10;

// A colour as the images store it (0x00RRGGBB).
inline uint32_t ImageRgb(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Frames side by side, one per state: key corners, edges `border` wide in
// the state's edge colour, the centre in the state's body colour.
inline std::vector<uint8_t> FrameStrip(int side, int border, const std::vector<TColor>& edges,
                                       const std::vector<TColor>& bodies) {
    const int states = int(edges.size()), width = side * states;
    std::vector<uint32_t> px(size_t(width * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < width; ++x) {
            const int s = x / side, fx = x % side;
            const bool corner = (fx == 0 || fx == side - 1) && (y == 0 || y == side - 1);
            const bool edge = fx < border || fx >= side - border || y < border || y >= side - border;
            px[size_t(y * width + x)] = corner ? 0xFF00FFu : ImageRgb(edge ? edges[size_t(s)] : bodies[size_t(s)]);
        }
    return bmptest::Bmp(width, side, px);
}

// withPanelMask: STATUSBAR frames its parts with STATUSPANELMASK (else the
// DIVIDER parts them).
inline std::vector<uint8_t> BarAdapterSkin(bool withPanelMask = true) {
    auto c = [](TColor colour) { return std::to_string(colour); };
    auto states3 = [&](const std::string& name, TColor normal, TColor hot, TColor pressed, TColor font) {
        return "[" + name + "]\r\nSTATES=3\r\nUSESTATE2=1\r\nCOLOR=" + c(normal) + "\r\nHOTCOLOR=" + c(hot) +
               "\r\nCOLOR2=" + c(pressed) + "\r\nFONTCOLOR=" + c(font) + "\r\nHOTFONTCOLOR=" + c(font) +
               "\r\nFONTCOLOR2=" + c(font) + "\r\n";
    };
    std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\nGRIPIMAGE=!GR.BMP!1\r\n";
    for (const char* side : {"", "BOTTOM", "LEFT", "RIGHT"})
        ini += std::string("[PAGECONTROL") + side + "]\r\nSTATES=1\r\nCOLOR=" + c(kPageColor) +
               "\r\nBORDERSMASK=!PF.BMP!1!0!0!2!2!2!2\r\n";
    for (const char* side : {"TOP", "BOTTOM", "LEFT", "RIGHT"})
        ini += states3(std::string("TAB") + side, kTabNormal, kTabHot, kTabSelected, kTabText) +
               "BORDERSMASK=!TB.BMP!3!0!0!2!2!2!2\r\n";
    ini += ScrollTrackSections();
    ini += "[STATUSBAR]\r\nSTATES=1\r\nCOLOR=" + c(kStatusColor) + "\r\nFONTCOLOR=" + c(kStatusText) + "\r\n";
    if (withPanelMask) ini += "STATUSPANELMASK=!SP.BMP!1!0!0!1!1!1!1\r\n";
    ini += "[DIVIDER]\r\nSTATES=1\r\nCOLOR=" + c(kDividerColor) + "\r\nBORDERSMASK=!DV.BMP!1!0!0!1!1!1!1\r\n";
    ini += "[TRACKBAR]\r\nSTATES=2\r\nCOLOR=" + c(kTrackColor) + "\r\nHOTCOLOR=" + c(kTrackColor) +
           "\r\nSLIDERCHANNEL=!CH.BMP!2!0!0!1!1!1!1\r\nSLIDERMASK=!TH.BMP!2!0!0!2!2!2!2\r\n";
    ini += states3("UPDOWNBTN", kSpinNormal, kSpinHot, kSpinPressed, kSpinArrow);
    ini += states3("TOOLBUTTON", kToolNormal, kToolHot, kToolPressed, kTextColor);
    // A rounded button: the tabs' frames, key-coloured at the corners.
    ini += states3("FRAMEDBUTTON", kToolNormal, kToolHot, kToolPressed, kTextColor) +
           "BORDERSMASK=!TB.BMP!3!0!0!2!2!2!2\r\n";
    ini += "[PANEL]\r\nSTATES=1\r\nCOLOR=" + c(kPanelColor) + "\r\nFONTCOLOR=" + c(kPanelText) + "\r\n";
    ini += "[PANEL_LOW]\r\nSTATES=1\r\nCOLOR=" + c(kPanelLowColor) + "\r\nFONTCOLOR=" + c(kPanelText) + "\r\n";
    ini += "[GROUPBOX]\r\nSTATES=1\r\nCOLOR=" + c(kGroupBoxColor) + "\r\nFONTCOLOR=" + c(kTextColor) + "\r\n";
    ini += "[TRANSPARENT]\r\nSTATES=1\r\nTRANSPARENCY=100\r\nFONTCOLOR=" + c(kStaticTextColor) + "\r\n";
    ini += "[FORM]\r\nSTATES=2\r\nCOLOR=" + c(kFormColor) + "\r\nHOTCOLOR=" + c(kFormColor) + "\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"GR.BMP", bmptest::SolidBmp(kGripSize, kGripSize, ImageRgb(kGripColor))},
                          {"PF.BMP", FrameStrip(8, 2, {kPageEdge}, {kPageColor})},
                          {"TB.BMP", FrameStrip(8, 2, {kTabNormalEdge, kTabHotEdge, kTabSelectedEdge},
                                                {kTabNormal, kTabHot, kTabSelected})},
                          {"SP.BMP", FrameStrip(6, 1, {kPanelEdge}, {kStatusColor})},
                          {"DV.BMP", FrameStrip(4, 1, {kDividerEdge}, {kDividerColor})},
                          {"CH.BMP", FrameStrip(6, 1, {kChannelColor, kChannelColor}, {kChannelColor, kChannelColor})},
                          {"TH.BMP", FrameStrip(8, 2, {kThumbColor, kThumbColor}, {kThumbColor, kThumbColor})}});
}

// What a window prints of its client area (WM_PRINT into a 32-bit DIB).
inline ad::test::TPrintedImage PrintClient(HWND wnd) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    return ad::test::PrintInto(wnd, WM_PRINT, PRF_CLIENT, r.right, r.bottom);
}

}  // namespace ad::skin::adapters::test
