// Bar adapters: status-bar parts framed by the skin's panel mask or parted
// by dividers (none after the last), their texts aligned as the bar holds
// them, the grip image; a size grip that sizes from its corner; toolbar
// buttons in their states and separators drawn only as the skin's divider.
#include "skin/adapters/SkBarWnds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/ComCtrls.h"
#include "framework/Forms.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::TPrintedImage;

// SB_GETRECT fills r with the part's rectangle in the bar's client coordinates. If the message
// fails, r stays all zeros, so the checks that use it look at an empty area.
RECT PartRect(HWND bar, int index) {
    RECT r{};
    ::SendMessageW(bar, SB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

// True when at least one pixel of the printed image inside r has exactly this colour. Tests use it
// both to find text ink and, negated, to show that an area lacks a colour.
bool HoldsIn(const TPrintedImage& image, const RECT& r, COLORREF colour) {
    return ad::test::CountPixels(image, r, colour) > 0;
}

// Creates a status bar with one part per text. The text pointers are sent as they are, so they
// must outlive the SB_SETTEXTW calls.
HWND AddStatusBar(const THostWindow& host, DWORD style, const std::vector<const wchar_t*>& texts) {
    HWND bar = host.AddChild(STATUSCLASSNAMEW, style, 0, 0, 0, 0, 0);
    std::vector<int> edges;
    // Each right edge is 90 pixels past the one before, and the last is -1 so the final part runs
    // to the bar's right end. Three texts give edges 90, 180, -1.
    for (size_t i = 0; i < texts.size(); ++i) edges.push_back(i + 1 == texts.size() ? -1 : int(i + 1) * 90);
    ::SendMessageW(bar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // The texts are set after SB_SETPARTS, so every index from 0 to size-1 names an existing part.
    // Index i goes in wParam with no other flags.
    for (size_t i = 0; i < texts.size(); ++i) ::SendMessageW(bar, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(texts[i]));
    return bar;
}

// The mask skin together with SBARS_SIZEGRIP exercises frames, aligned text and the grip in one
// print. The second text's leading tab asks for centring.
TEST(SkStatusBarWnd, PartsAreFramedByThePanelMaskWithTheirTextsAndTheGrip) {
    TAdapterSkinFixture skin{BarAdapterSkin(true)};
    THostWindow host(400, 200);
    HWND bar = AddStatusBar(host, SBARS_SIZEGRIP, {L"One", L"\tTwo", L"Three"});
    auto adapter = AttachAdapter<TSkStatusBarWnd>(bar, skin.Manager);
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "STATUSBAR");
    const TPrintedImage image = PrintClient(bar);
    for (int i = 0; i < 3; ++i) {
        const RECT r = PartRect(bar, i);
        // The part shrunk by one is framed by the mask: its edge, then the body.
        EXPECT_EQ(image.At((r.left + r.right) / 2, r.top + 1), kPanelEdge) << "part " << i;
        EXPECT_EQ(image.At(r.left + 2, (r.top + r.bottom) / 2), kStatusColor) << "part " << i;
        // Only the presence of text ink inside each part is checked here; its place is checked
        // below for the centred part alone.
        EXPECT_TRUE(HoldsIn(image, r, kStatusText)) << "part " << i;
    }
    // The centred text of the second part lies in its middle, not at its start.
    const RECT second = PartRect(bar, 1);
    // The first 20 columns of the centred part carry no text ink. A left-aligned "Two" would begin
    // there.
    EXPECT_FALSE(HoldsIn(image, RECT{second.left, second.top, second.left + 20, second.bottom}, kStatusText));
    // Two pixels in from the bottom-right corner lies inside the grip that SBARS_SIZEGRIP turns
    // on.
    EXPECT_EQ(image.At(image.Width - 2, image.Height - 2), kGripColor);
}

// BarAdapterSkin(false) has no panel mask, so parts are parted by the divider image instead of
// framed. Style 0 leaves out the size grip.
TEST(SkStatusBarWnd, WithoutAPanelMaskDividersPartThePartsButTheLast) {
    TAdapterSkinFixture skin{BarAdapterSkin(false)};
    THostWindow host(400, 200);
    HWND bar = AddStatusBar(host, 0, {L"One", L"Two", L"Three"});
    auto adapter = AttachAdapter<TSkStatusBarWnd>(bar, skin.Manager);
    const TPrintedImage image = PrintClient(bar);
    // Only the first two parts are checked: each has divider colour within 3 pixels either side of
    // its right edge.
    for (int i = 0; i < 2; ++i) {
        const RECT r = PartRect(bar, i);
        EXPECT_TRUE(HoldsIn(image, RECT{r.right - 3, r.top, r.right + 3, r.bottom}, kDividerEdge)) << "part " << i;
    }
    const RECT last = PartRect(bar, 2);
    // Searching from 3 pixels past the last part's left edge skips the divider that ends part 1.
    // From there to the image's right end there must be no divider at all.
    EXPECT_FALSE(HoldsIn(image, RECT{last.left + 3, last.top, image.Width, last.bottom}, kDividerEdge));
    EXPECT_FALSE(HoldsIn(image, RECT{0, 0, image.Width, image.Height}, kGripColor)) << "no grip without the style";
}

// The class library's TStatusBar is used instead of a raw window. The control object is passed to
// AttachAdapter along with its handle.
TEST(SkStatusBarWnd, TheClassLibrarysBarShowsItsPanelTexts) {
    TAdapterSkinFixture skin{BarAdapterSkin(true)};
    TForm form(nullptr);
    form.SetBounds(40, 40, 420, 200);
    auto* bar = new TStatusBar(&form);
    bar->SetParent(&form);
    bar->AddPanel(120, true);
    bar->AddPanel(120);
    bar->SetPanelText(0, "Memory");
    bar->SetPanelText(1, "Power");
    form.Show();
    auto adapter = AttachAdapter<TSkStatusBarWnd>(bar->Handle(), skin.Manager, bar);
    const TPrintedImage image = PrintClient(bar->Handle());
    // Each panel's text ink lies inside that panel's own part rectangle.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(HoldsIn(image, PartRect(bar->Handle(), i), kStatusText)) << "panel " << i;
}

// The rule the cases pin down: one leading tab centres, two right-align, and a third tab stays in
// the text. An empty string keeps DT_LEFT.
TEST(SkStatusBarWnd, LeadingTabsAlignAPartsText) {
    struct Case {
        const char* raw;
        const char* text;
        UINT alignment;
    } cases[] = {{"left", "left", DT_LEFT}, {"\tcentre", "centre", DT_CENTER}, {"\t\tright", "right", DT_RIGHT},
                 {"\t\t\tright", "\tright", DT_RIGHT}, {"", "", DT_LEFT}};
    for (const Case& c : cases) {
        const TStatusPartText part = SplitPartAlignment(c.raw);
        EXPECT_EQ(part.Text, c.text) << c.raw;
        EXPECT_EQ(part.Alignment, c.alignment) << c.raw;
    }
}

// A scroll-bar window with the size-grip styles, 18 by 18, is the window the sizer adapter takes
// over.
TEST(SkSizerWnd, EveryPointSizesFromTheCornerAndTheGripShows) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND grip = host.AddChild(L"SCROLLBAR", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0, 100, 100, 18, 18);
    auto adapter = AttachAdapter<TSkSizerWnd>(grip, skin.Manager);
    RECT r{};
    ::GetWindowRect(grip, &r);
    // Top-left, centre and bottom-right pixel are given in screen coordinates, as WM_NCHITTEST
    // expects. All three answer HTBOTTOMRIGHT.
    for (const POINT p : {POINT{r.left, r.top}, POINT{r.left + 9, r.top + 9}, POINT{r.right - 1, r.bottom - 1}})
        EXPECT_EQ(::SendMessageW(grip, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTBOTTOMRIGHT);
    const TPrintedImage image = PrintClient(grip);
    // The bottom-right pixel shows the grip image; the top-left one shows the parent's background
    // fill colour instead.
    EXPECT_EQ(image.At(image.Width - 1, image.Height - 1), kGripColor);
    EXPECT_EQ(image.At(0, 0), ColorToRGB(GetWindowParentBgRef(grip).FillColor));
}

TEST(SkToolBarWnd, ButtonsShowTheirStatesAndSeparatorsTheDivider) {
    struct Case {
        BYTE state;
        bool cursorInside;
        int expected;
    } states[] = {{TBSTATE_ENABLED, false, 0},  {TBSTATE_ENABLED, true, 1},
                  {TBSTATE_ENABLED | TBSTATE_PRESSED, true, 2}, {TBSTATE_ENABLED | TBSTATE_CHECKED, false, 2},
                  {0, true, 0}};
    // TBSTATE_CHECKED counts as pressed even without the cursor. A state lacking TBSTATE_ENABLED
    // gives 0 even under the cursor.
    for (const Case& c : states) EXPECT_EQ(ToolButtonState(c.state, c.cursorInside), c.expected) << int(c.state);

    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host(400, 200);
    // CCS_NORESIZE keeps the 300-by-30 size given. CCS_NODIVIDER drops the control's own top line,
    // so divider colour can only come from the skin.
    HWND bar = host.AddChild(TOOLBARCLASSNAMEW, CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT, 0, 0, 0, 300, 30);
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // TB_BUTTONSTRUCTSIZE is sent before TB_ADDBUTTONSW so the control reads these entries at
    // sizeof(TBBUTTON).
    TBBUTTON buttons[3] = {};
    // I_IMAGENONE leaves the buttons imageless, so their centres show the face colour of their
    // state. For the separator, iBitmap 0 asks for the default width.
    buttons[0] = {I_IMAGENONE, 101, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    buttons[1] = {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0};
    buttons[2] = {I_IMAGENONE, 102, TBSTATE_ENABLED | TBSTATE_PRESSED, BTNS_BUTTON, {}, 0, 0};
    ::SendMessageW(bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    ::SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(40, 24));
    ::SetCursorPos(0, 0);
    // The cursor was moved to the screen's corner first, so no button counts as hot. Button 0 then
    // draws in state 0 and the pressed button 2 in state 2.
    auto adapter = AttachAdapter<TSkToolBarWnd>(bar, skin.Manager);
    const TPrintedImage image = PrintClient(bar);
    auto itemRect = [&](int i) {
        RECT r{};
        ::SendMessageW(bar, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    const RECT normal = itemRect(0), separator = itemRect(1), pressed = itemRect(2);
    EXPECT_EQ(image.At((normal.left + normal.right) / 2, (normal.top + normal.bottom) / 2), kToolNormal);
    EXPECT_EQ(image.At((pressed.left + pressed.right) / 2, (pressed.top + pressed.bottom) / 2), kToolPressed);
    EXPECT_TRUE(HoldsIn(image, separator, kDividerEdge));
}

// A caption of any length is read whole into a buffer of its size (a fixed
// one overran): the button shows the caption's start in its face.
TEST(SkToolBarWnd, AButtonWithALongCaptionShowsIt) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host(400, 200);
    HWND bar = host.AddChild(TOOLBARCLASSNAMEW, CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT, 0, 0, 0, 300, 60);
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The caption is "Wide " repeated past 600 characters, then cut to exactly 600.
    std::wstring caption;
    while (caption.size() < 600) caption += L"Wide ";
    caption.resize(600);
    // iString carries a pointer to the caption, which the toolbar stores as the button's text.
    TBBUTTON button{I_IMAGENONE, 101, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(caption.c_str())};
    ::SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    // With a null buffer, TB_GETBUTTONTEXTW returns the text's length in characters. This confirms
    // all 600 are held before the adapter draws.
    ASSERT_EQ(::SendMessageW(bar, TB_GETBUTTONTEXTW, 101, 0), LRESULT(caption.size()));
    ::SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(120, 48));
    ::SetCursorPos(0, 0);
    auto adapter = AttachAdapter<TSkToolBarWnd>(bar, skin.Manager);
    const TPrintedImage image = PrintClient(bar);
    RECT face{};
    ::SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&face));
    // The pixel one in from the left and two up from the bottom is still the normal face.
    EXPECT_EQ(image.At(face.left + 1, face.bottom - 2), kToolNormal);
    // If every face pixel had the normal colour, no caption would have been drawn. One pixel fewer
    // proves some ink.
    const int faceArea = (face.right - face.left) * (face.bottom - face.top);
    EXPECT_LT(ad::test::CountPixels(image, face, kToolNormal), faceArea) << "the caption shows";
}

}  // namespace
}  // namespace ad::skin::adapters
