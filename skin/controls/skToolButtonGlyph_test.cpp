// Tool-button images of a system toolbar: where the image lies in the button
// (list style, drop-down, caption below) and which list and place each
// custom-draw state draws it from, read from the button's bitmap.
#include "skin/controls/skToolButtonGlyph.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "framework/Handles.h"
#include "skin/controls/testkit/ToolBarImagesTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin::controls {
namespace {

constexpr int kPlain = 0, kDropDown = 1, kCaption = 2;

// A toolbar of three 48 x 40 buttons showing image 0: a plain one, a
// drop-down one and one with a caption; red images, green hot ones and blue
// disabled ones.
struct TToolbar {
    TToolbar() {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        Host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 80, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
        Bar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NODIVIDER, 0, 0,
                                300, 48, Host, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(Bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        const INT_PTR text = Images.GiveTo(Bar);
        TBBUTTON buttons[3] = {};
        buttons[kPlain] = {0, 301, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
        buttons[kDropDown] = {0, 302, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1};
        buttons[kCaption] = {0, 303, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, text};
        ::SendMessageW(Bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
        ::SendMessageW(Bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(48, 40));
    }
    ~TToolbar() { ::DestroyWindow(Host); }
    SIZE ButtonSize(int index) const {
        RECT r{};
        ::SendMessageW(Bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        return {r.right - r.left, r.bottom - r.top};
    }
    // The toolbar font's "A" and 3: the caption's line below the image.
    int CaptionLine() const {
        WindowDC dc(Bar);
        auto font = reinterpret_cast<HFONT>(::SendMessageW(Bar, WM_GETFONT, 0, 0));
        SelectObjectScope selected(dc.Get(), font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE a{};
        ::GetTextExtentPoint32W(dc.Get(), L"A", 1, &a);
        return a.cy + 3;
    }
    test::TToolBarImages Images;
    HWND Host = nullptr, Bar = nullptr;
};

TEST(ToolButtonGlyph, TheImageRectFollowsStyleDropDownAndCaption) {
    TToolbar t;
    for (int index : {kPlain, kDropDown, kCaption}) {
        const SIZE b = t.ButtonSize(index);
        ASSERT_GT(b.cx, 16);
        const int left = (b.cx - 16) / 2 - (index == kDropDown ? 8 : 0) + 1;
        const int top = (b.cy - 16 - (index == kCaption ? t.CaptionLine() : 0)) / 2;
        EXPECT_EQ(ToolButtonImageRect(t.Bar, index, 16, 16), TRect(left, top, left + 16, top + 16)) << index;
    }
    ::SetWindowLongPtrW(t.Bar, GWL_STYLE, ::GetWindowLongPtrW(t.Bar, GWL_STYLE) | TBSTYLE_LIST);
    for (int index : {kPlain, kDropDown, kCaption}) {
        const SIZE b = t.ButtonSize(index);
        const int top = (b.cy - 16) / 2;
        EXPECT_EQ(ToolButtonImageRect(t.Bar, index, 16, 16), TRect(5, top, 21, top + 16)) << index;
    }
    EXPECT_EQ(ToolButtonImageRect(t.Bar, 7, 16, 16), TRect());  // no such button
}

// Pixel (x, y) of a bitmap in colour order, without alpha.
uint32_t ColourAt(TBitmap32& b, int x, int y) { return SwapRedBlue(GetPixel32(b.View(), x, y)) & 0xFFFFFF; }

TEST(ToolButtonGlyph, EachStateDrawsFromItsListAtItsPlace) {
    TToolbar t;
    const SIZE b = t.ButtonSize(kPlain);
    const TRect at = ToolButtonImageRect(t.Bar, kPlain, 16, 16);
    const struct {
        const char* What;
        UINT DrawState;
        TColor Colour;
        int Shift;
    } cases[] = {
        {"normal", 0, clRed, 0},
        {"hot", CDIS_HOT, clLime, 0},
        {"pressed", CDIS_SELECTED | CDIS_HOT, clRed, 1},
        {"checked", CDIS_CHECKED, clRed, 1},
        {"disabled", CDIS_DISABLED, clBlue, 0},
    };
    for (const auto& c : cases) {
        TBitmap32 button(b.cx, b.cy);
        FillRect32(button.View(), {0, 0, b.cx, b.cy}, clWhite, 255);
        DrawToolButtonImage(t.Bar, kPlain, c.DrawState, button.View());
        const int left = at.Left + c.Shift, top = at.Top + c.Shift;
        EXPECT_EQ(ColourAt(button, left, top), uint32_t(c.Colour)) << c.What;
        EXPECT_EQ(ColourAt(button, left + 15, top + 15), uint32_t(c.Colour)) << c.What;
        EXPECT_EQ(ColourAt(button, left - 1, top + 8), uint32_t(clWhite)) << c.What;
        EXPECT_EQ(ColourAt(button, left + 16, top + 8), uint32_t(clWhite)) << c.What;
    }
    // Without a hot list the hot button shows its normal image.
    ::SendMessageW(t.Bar, TB_SETHOTIMAGELIST, 0, 0);
    TBitmap32 button(b.cx, b.cy);
    FillRect32(button.View(), {0, 0, b.cx, b.cy}, clWhite, 255);
    DrawToolButtonImage(t.Bar, kPlain, CDIS_HOT, button.View());
    EXPECT_EQ(ColourAt(button, at.Left + 8, at.Top + 8), uint32_t(clRed));
}

}  // namespace
}  // namespace ad::skin::controls
