// Button adapters: the paint state table on three- and four-state sections,
// what a push button, a check box and a group box print, and the messages
// that never reach the button's own procedure.
#include "skin/adapters/SkButtonWnds.h"

#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/adapters/testkit/AdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;

TEST(SkButtonWnds, TheDefaultLookNeedsAFourthStateElseItIsDrawnHot) {
    struct Case {
        const char* name;
        int paintState, sectionStates, expected;
    };
    const Case cases[] = {
        {"normal", 0, 3, 0},          {"hot", 1, 3, 1},           {"pressed", 2, 3, 2},
        {"default on 3 states", 3, 3, 1}, {"default on 4 states", 3, 4, 3}, {"pressed on 2 states", 2, 2, 1},
        {"hot on 1 state", 1, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ButtonSectionState(c.paintState, c.sectionStates), c.expected) << c.name;
}

TEST(SkButtonWnds, APushButtonPrintsItsStateFromTheSection) {
    TAdapterSkinFixture skin;
    THostWindow host;
    const int w = 90, h = 30;
    HWND plain = host.AddButton(BS_PUSHBUTTON, L"", 10, 10, w, h);
    HWND byDefault = host.AddButton(BS_DEFPUSHBUTTON, L"", 10, 50, w, h);
    auto a = AttachAdapter<TSkBtnWnd>(plain, skin.Manager);
    auto b = AttachAdapter<TSkBtnWnd>(byDefault, skin.Manager);
    EXPECT_EQ(a->SkinData()->SkinSection(), "BUTTON");

    EXPECT_EQ(a->CurrentState(), 0);
    EXPECT_EQ(PrintInto(plain, WM_PRINT, PRF_CLIENT, w, h).At(w / 2, h / 2), kButtonNormal);
    // A foreign default button: state 3, drawn hot on this three-state section.
    EXPECT_EQ(b->CurrentState(), 3);
    EXPECT_EQ(PrintInto(byDefault, WM_PRINT, PRF_CLIENT, w, h).At(w / 2, h / 2), kButtonHot);
    // Pressing hides a glow the button shows (a hover glow would cover the pressed look).
    a->SkinData()->GlowIndex = 3;
    ::SendMessageW(plain, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(a->CurrentState(), 2);
    EXPECT_EQ(a->SkinData()->GlowIndex, -1);
    EXPECT_EQ(PrintInto(plain, WM_PRINT, PRF_CLIENT, w, h).At(w / 2, h / 2), kButtonPressed);
    ::SendMessageW(plain, BM_SETSTATE, FALSE, 0);
    ::EnableWindow(byDefault, FALSE);
    EXPECT_EQ(b->CurrentState(), 0);
}

TEST(SkButtonWnds, TheCaptionIsWrittenInTheSectionsFontColourCentred) {
    TAdapterSkinFixture skin;
    THostWindow host;
    const int w = 120, h = 30;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"MMMM", 10, 10, w, h);
    auto adapter = AttachAdapter<TSkBtnWnd>(button, skin.Manager);
    const auto image = PrintInto(button, WM_PRINT, PRF_CLIENT, w, h);
    int inkLeft = w, inkRight = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.At(x, y) != kButtonNormal) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(inkRight, 0) << "no caption ink";
    // Centred by the text's measured extent (which holds the glyphs' side bearings).
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(button, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, w, 0};
    ::DrawTextW(dc.Get(), L"MMMM", 4, &extent, DT_CALCRECT | DT_NOPREFIX);
    const int left = (w - (extent.right - extent.left)) / 2;
    EXPECT_GE(inkLeft, left);
    EXPECT_LE(inkLeft, left + 2);
    EXPECT_LE(inkRight, w - left);
}

TEST(SkButtonWnds, EraseAndNonClientPaintNeverReachTheButton) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    std::vector<UINT> seen;
    TWindowSubclass below(button, [&](TMessage& m) {
        seen.push_back(m.Msg);
        return false;
    });
    auto adapter = AttachAdapter<TSkBtnWnd>(button, skin.Manager);
    WindowDC dc(button);
    EXPECT_EQ(::SendMessageW(button, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0), 1);
    ::SendMessageW(button, WM_NCPAINT, 1, 0);
    ::RedrawWindow(button, nullptr, nullptr, kRedrawFrameErasedNow);
    for (UINT msg : seen) {
        EXPECT_NE(msg, UINT(WM_ERASEBKGND));
        EXPECT_NE(msg, UINT(WM_NCPAINT));
    }
}

TEST(SkButtonWnds, TheCheckGlyphFollowsTheCheckStateAndSitsRightWithLeftText) {
    TAdapterSkinFixture skin;
    THostWindow host;
    const int w = 120, h = 24;
    HWND box = host.AddButton(BS_AUTO3STATE, L"Box", 10, 10, w, h);
    HWND left = host.AddButton(BS_AUTOCHECKBOX | BS_LEFTTEXT, L"Left", 10, 40, w, h);
    HWND radio = host.AddButton(BS_AUTORADIOBUTTON, L"Radio", 10, 70, w, h);
    auto a = AttachAdapter<TSkCheckBoxWnd>(box, skin.Manager);
    auto b = AttachAdapter<TSkCheckBoxWnd>(left, skin.Manager);
    auto c = AttachAdapter<TSkCheckBoxWnd>(radio, skin.Manager);
    const int mid = h / 2;

    struct Case {
        const char* name;
        HWND wnd;
        WPARAM check;
        uint32_t glyph;
    };
    const Case cases[] = {
        {"box unchecked", box, BST_UNCHECKED, kBoxUnchecked},
        {"box checked", box, BST_CHECKED, kBoxChecked},
        {"box indeterminate", box, BST_INDETERMINATE, kBoxGrayed},
        {"radio unchecked", radio, BST_UNCHECKED, kRadioUnchecked},
        {"radio checked", radio, BST_CHECKED, kRadioChecked},
    };
    for (const Case& k : cases) {
        ::SendMessageW(k.wnd, BM_SETCHECK, k.check, 0);
        const auto image = PrintInto(k.wnd, WM_PRINT, PRF_CLIENT, w, h);
        EXPECT_EQ(image.At(kGlyph / 2, mid), GlyphColor(k.glyph)) << k.name;
        EXPECT_EQ(image.At(w - 3, 2), kCheckBoxColor) << k.name;
    }
    EXPECT_EQ(b->GlyphRect().Right, w);
    const auto image = PrintInto(left, WM_PRINT, PRF_CLIENT, w, h);
    EXPECT_EQ(image.At(w - kGlyph / 2 - 1, mid), GlyphColor(kBoxUnchecked));
    EXPECT_EQ(image.At(kGlyph / 2, mid), kCheckBoxColor);

    // The mouse over a box (its hit test) makes it the hovered window; a disabled one never.
    ::SendMessageW(radio, WM_NCHITTEST, 0, 0);
    EXPECT_EQ(skin.Manager.HoverWindow(), radio);
    ::EnableWindow(box, FALSE);
    ::SendMessageW(box, WM_NCHITTEST, 0, 0);
    EXPECT_EQ(skin.Manager.HoverWindow(), radio);
    skin.Manager.SetHoverWindow(nullptr);
}

TEST(SkButtonWnds, AMirroredDCGetsTheCacheAsItLooksAndKeepsItsLayout) {
    TAdapterSkinFixture skin;
    THostWindow host;
    const int w = 120, h = 24;
    HWND box = host.AddButton(BS_AUTOCHECKBOX, L"Box", 10, 10, w, h);
    auto adapter = AttachAdapter<TSkCheckBoxWnd>(box, skin.Manager);
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    DibSection32 bitmap(w, h);
    SelectObjectScope select(dc.Get(), bitmap.Get());
    ASSERT_NE(::SetLayout(dc.Get(), LAYOUT_RTL), GDI_ERROR);
    ::SendMessageW(box, WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    ::GdiFlush();
    EXPECT_EQ(::GetLayout(dc.Get()), DWORD(LAYOUT_RTL));  // the caller's mirroring stays
    // The glyph lies where the cache has it (its left), not mirrored to the right.
    const ad::test::TPrintedImage image{w, h, std::vector<std::uint32_t>(bitmap.Bits(), bitmap.Bits() + w * h)};
    EXPECT_EQ(image.At(kGlyph / 2, h / 2), GlyphColor(kBoxUnchecked));
    EXPECT_EQ(image.At(w - 3, 2), kCheckBoxColor);
}

TEST(SkButtonWnds, AGroupBoxWithoutTextHasASixPixelBandAndLeavesItsChildrenAlone) {
    TAdapterSkinFixture skin;
    THostWindow host;
    const int w = 160, h = 100;
    HWND group = host.AddButton(BS_GROUPBOX, L"", 10, 10, w, h);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 40, 40, 30, 20, group,
                                   nullptr, nullptr, nullptr);
    auto adapter = AttachAdapter<TSkGroupBoxWnd>(group, skin.Manager);
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "GROUPBOX");
    EXPECT_EQ(::SendMessageW(group, SKM_SKINCMD, SkinCommandWParam(SKC_GETHEADERHEIGHT), 0), 6);
    const auto image = PrintInto(group, WM_PRINT, PRF_CLIENT, w, h);
    EXPECT_EQ(image.At(w / 2, h - 10), kGroupBoxColor);
    EXPECT_EQ(image.At(50, 50), ad::test::kUnpainted);  // the child's place is left to it
    ::SetWindowTextW(group, L"Options");
    EXPECT_GT(::SendMessageW(group, SKM_SKINCMD, SkinCommandWParam(SKC_GETHEADERHEIGHT), 0), 6);
    ::DestroyWindow(child);
}

// A see-through group box on a panel with a vertical gradient: below its
// caption band every row of its body shows the panel's row at the same
// height (its body starts half the band down, and takes the panel's
// background from there), so the gradient's bands run on through it.
TEST(SkButtonWnds, ASeeThroughGroupBoxShowsItsParentsRowsAtTheirHeight) {
    TAdapterSkinFixture skin;
    TForm form(nullptr);
    form.SetBounds(40, 40, 380, 280);
    auto* panel = PlaceControl<TPanel>(form, &form, 10, 10, 340, 220);
    auto* group = PlaceControl<TGroupBox>(form, panel, 30, 40, 200, 150);
    group->SetText("Options");
    form.Show();
    auto panelSkin = AttachAdapter<TSkPanelWnd>(panel->Handle(), skin.Manager, panel, "GRADPANEL");
    auto groupSkin = AttachAdapter<TSkGroupBoxWnd>(group->Handle(), skin.Manager, group, "TRANSPARENT");
    const int band = int(::SendMessageW(group->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_GETHEADERHEIGHT), 0));
    ASSERT_GT(band / 2, 1);
    const auto under = PrintInto(panel->Handle(), WM_PRINT, PRF_CLIENT, 340, 220);
    const auto box = PrintInto(group->Handle(), WM_PRINT, PRF_CLIENT, 200, 150);
    ASSERT_NE(under.At(20, 20), under.At(20, 200));  // the panel does show a gradient
    const int x = 120;                                // right of the caption text, clear of the frame
    int differing = 0;
    for (int y = band; y < 140; ++y)
        if (box.At(x, y) != under.At(30 + x, 40 + y)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(box.At(x, 80), under.At(30 + x, 120));
    form.Hide();
}

// A skin whose group box is a flat colour framed by a two-ring border mask
// (trap colours, which no control inside the box may show) and whose check
// box is see-through: the group box answers its children with its colour,
// and its own image for the frame's strips only.
constexpr uint32_t kFrameOuter = 0x10F020, kFrameInner = 0xF01020;  // 0x00RRGGBB, as in the images
std::vector<uint8_t> FramedGroupSkin() {
    const auto c = [](TColor v) { return std::to_string(v); };
    const std::string ini =
        "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
        "BOXUNCHECKED=!BU.BMP!3\r\nBOXCHECKED=!BU.BMP!3\r\n"
        "[FORM]\r\nSTATES=1\r\nCOLOR=" + c(kFormColor) + "\r\n"
        "[GROUPBOX]\r\nSTATES=1\r\nCOLOR=" + c(kGroupBoxColor) + "\r\nFONTCOLOR=" + c(kTextColor) +
        "\r\nBORDERSMASK=!GB.BMP!1!0!0!2!2!2!2\r\n"
        "[CHECKBOX]\r\nSTATES=2\r\nTRANSPARENCY=100\r\nHOTTRANSPARENCY=100\r\nFONTCOLOR=" + c(kTextColor) + "\r\n";
    std::vector<uint32_t> frame(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int ring = std::min(std::min(x, 7 - x), std::min(y, 7 - y));
            frame[size_t(y * 8 + x)] = ring == 0 ? kFrameOuter : ring == 1 ? kFrameInner : 0xFF00FF;
        }
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"GB.BMP", bmptest::Bmp(8, 8, frame)},
                          {"BU.BMP", bmptest::SolidBmp(3 * kGlyph, kGlyph, kBoxUnchecked)}});
}

// A check box in a framed group box shows the box's colour all round its
// glyph (it once showed the frame's left strip in the two rows under the
// glyph: the box's answer, which holds its frame, was read from the box's
// origin instead of the check box's place in it).
TEST(SkButtonWnds, ACheckBoxInAFramedGroupBoxShowsNoneOfTheFrame) {
    TAdapterSkinFixture skin(FramedGroupSkin());
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* group = PlaceControl<TGroupBox>(form, &form, 8, 8, 260, 120);
    group->SetText("Launch");
    auto* check = PlaceControl<TCheckBox>(form, group, 12, 20, 200, 17);
    check->SetText("Automatically");
    form.Show();
    auto groupSkin = AttachAdapter<TSkGroupBoxWnd>(group->Handle(), skin.Manager, group);
    auto checkSkin = AttachAdapter<TSkCheckBoxWnd>(check->Handle(), skin.Manager, check);
    // The box itself shows its frame (and has its image made).
    const auto box = PrintInto(group->Handle(), WM_PRINT, PRF_CLIENT, 260, 120);
    EXPECT_EQ(box.At(0, 60), GlyphColor(kFrameOuter));
    EXPECT_EQ(box.At(1, 60), GlyphColor(kFrameInner));
    const TSkBgCacheRef under = GetWindowParentBgRef(check->Handle());
    EXPECT_EQ(under.X, 12);
    EXPECT_EQ(under.Y, 20);
    const auto image = PrintInto(check->Handle(), WM_PRINT, PRF_CLIENT, 200, 17);
    const auto outer = static_cast<COLORREF>(GlyphColor(kFrameOuter));
    const auto inner = static_cast<COLORREF>(GlyphColor(kFrameInner));
    int traps = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.At(x, y) == outer || image.At(x, y) == inner) ++traps;
    EXPECT_EQ(traps, 0);
    const int below = (17 + kGlyph) / 2 + 1;  // a row under the glyph
    EXPECT_EQ(image.At(0, below), kGroupBoxColor);
    EXPECT_EQ(image.At(1, below), kGroupBoxColor);
    EXPECT_EQ(image.At(kGlyph / 2, 8), GlyphColor(kBoxUnchecked));
    form.Hide();
}

}  // namespace
}  // namespace ad::skin::adapters
