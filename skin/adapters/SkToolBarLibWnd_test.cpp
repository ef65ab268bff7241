// The form-library toolbar adapter takes the toolbar's custom drawing: the
// bar in its section, buttons as the skin's tool button in their states (the
// one under the mouse hot, pressed and checked ones pressed), a drop-down
// button's arrow part pressed while its menu is open. A window of another
// class keeps its drawing. Pixels from the toolbar's own DC.
#include "skin/adapters/SkToolBarLibWnd.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"
#include "skin/controls/skToolButtonGlyph.h"
#include "skin/controls/testkit/ToolBarImagesTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::ShownPixel;

constexpr int kOpen = 201, kMenu = 202, kOff = 203;

// A host with a flat toolbar of three buttons: a push button, a drop-down
// button and a disabled one, 48 x 26 each, adapted in the PANEL section.
struct TToolBarHost {
    TToolBarHost() {
        Bar = Host.AddChild(TOOLBARCLASSNAMEW, CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT, 0, 0, 0, 300, 34);
        ::SendMessageW(Bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ::SendMessageW(Bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        TBBUTTON buttons[3] = {};
        buttons[0] = {I_IMAGENONE, kOpen, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
        buttons[1] = {I_IMAGENONE, kMenu, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, 0};
        buttons[2] = {I_IMAGENONE, kOff, 0, BTNS_BUTTON, {}, 0, 0};
        ::SendMessageW(Bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
        ::SendMessageW(Bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(48, 26));
        Adapter = AttachAdapter<TSkToolBarLibWnd>(Bar, Skin.Manager, nullptr, "PANEL");
        Redraw();
    }
    void Redraw() const { ::RedrawWindow(Bar, nullptr, nullptr, kRedrawErasedNow); }
    RECT Item(int index) const {
        RECT r{};
        ::SendMessageW(Bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // A point of the button's face, clear of its text and arrow.
    COLORREF Face(int index) const {
        const RECT r = Item(index);
        return ShownPixel(Bar, r.left + 3, r.top + 3);
    }
    COLORREF ArrowPart(int index) const {
        const RECT r = Item(index);
        return ShownPixel(Bar, r.right - 2, r.top + 3);
    }
    void MouseAt(int index) const {
        const RECT r = Item(index);
        ::SendMessageW(Bar, WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 5, r.top + 5));
    }
    TAdapterSkinFixture Skin{BarAdapterSkin()};
    THostWindow Host{400, 200};
    HWND Bar = nullptr;
    TSkAdapterPtr<TSkToolBarLibWnd> Adapter;
};

TEST(SkToolBarLibWnd, OnlyTheToolbarClassHasItsDrawingTaken) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND toolbar = host.AddChild(TOOLBARCLASSNAMEW, CCS_NORESIZE, 0, 0, 0, 200, 30);
    HWND other = host.AddChild(L"STATIC", 0, 0, 0, 40, 200, 30);
    auto made = CreateAdapter(akToolBar, toolbar, &skin.Manager, {});
    auto* adapter = dynamic_cast<TSkToolBarLibWnd*>(made.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->DrawingTaken());
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "TOOLBAR");
    auto plain = CreateAdapter(akToolBar, other, &skin.Manager, {});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(static_cast<TSkToolBarLibWnd*>(plain.get())->DrawingTaken());
}

TEST(SkToolBarLibWnd, TheBarAndItsButtonsAreDrawnFromTheSkin) {
    TToolBarHost t;
    const RECT last = t.Item(2);
    EXPECT_EQ(ShownPixel(t.Bar, last.right + 20, 5), kPanelColor) << "the bar's section";
    EXPECT_EQ(t.Face(0), kToolNormal);
    EXPECT_EQ(t.ArrowPart(1), kToolNormal);
    EXPECT_NE(t.Face(2), kToolNormal) << "a disabled button is blended";
    struct Case {
        const char* name;
        BYTE state;
        TColor face;
    } cases[] = {
        {"pressed", TBSTATE_ENABLED | TBSTATE_PRESSED, kToolPressed},
        {"checked", TBSTATE_ENABLED | TBSTATE_CHECKED, kToolPressed},
        {"normal again", TBSTATE_ENABLED, kToolNormal},
    };
    for (const Case& c : cases) {
        ::SendMessageW(t.Bar, TB_SETSTATE, kOpen, MAKELPARAM(c.state, 0));
        t.Redraw();
        EXPECT_EQ(t.Face(0), c.face) << c.name;
    }
}

TEST(SkToolBarLibWnd, TheButtonUnderTheMouseIsHot) {
    TToolBarHost t;
    t.MouseAt(0);
    EXPECT_EQ(t.Adapter->HotIndex(), 0);
    EXPECT_EQ(t.Face(0), kToolHot);
    t.MouseAt(1);
    EXPECT_EQ(t.Adapter->HotIndex(), 1);
    EXPECT_EQ(t.Face(0), kToolNormal);
    EXPECT_EQ(t.Face(1), kToolHot);
    t.MouseAt(2);  // disabled: never hot
    EXPECT_EQ(t.Adapter->HotIndex(), -1);
    EXPECT_EQ(t.Face(1), kToolNormal);
}

TEST(SkToolBarLibWnd, ADropDownsArrowIsPressedWhileItsMenuIsOpen) {
    TToolBarHost t;
    bool open = false;
    // The owner's handler runs while the menu is open: the arrow part shows pressed meanwhile.
    TWindowSubclass owner(t.Host.Handle(), [&](TMessage& m) {
        if (m.Msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(m.LParam)->code == UINT(TBN_DROPDOWN)) {
            open = t.Adapter->DropDownIndex() == 1 && t.ArrowPart(1) == COLORREF(kToolPressed) && t.Face(1) != COLORREF(kToolPressed);
            m.Result = TBDDRET_DEFAULT;
            return true;
        }
        return false;
    });
    t.Adapter.reset();  // adapted again above the owner's handler, as a form's toolbar is
    t.Adapter = AttachAdapter<TSkToolBarLibWnd>(t.Bar, t.Skin.Manager, nullptr, "PANEL");
    NMTOOLBARW notice{};
    notice.hdr = {t.Bar, UINT_PTR(::GetDlgCtrlID(t.Bar)), UINT(TBN_DROPDOWN)};
    notice.iItem = kMenu;
    ::SendMessageW(t.Host.Handle(), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(open);
    ad::test::PumpPending();
    EXPECT_EQ(t.Adapter->DropDownIndex(), -1) << "the menu closed";
    EXPECT_EQ(t.ArrowPart(1), kToolNormal);
}

TEST(SkToolBarLibWnd, AGoneButtonLeavesNoHotIndex) {
    TToolBarHost t;
    ::SendMessageW(t.Bar, TB_SETSTATE, kOff, MAKELPARAM(TBSTATE_ENABLED, 0));
    t.MouseAt(2);
    ASSERT_EQ(t.Adapter->HotIndex(), 2);
    ::SendMessageW(t.Bar, TB_DELETEBUTTON, 2, 0);
    EXPECT_EQ(t.Adapter->HotIndex(), -1) << "the last button went";
    t.MouseAt(0);
    ASSERT_EQ(t.Adapter->HotIndex(), 0);
    ::SendMessageW(t.Bar, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(t.Adapter->HotIndex(), -1) << "the hot button went";
    // A button added in its place is not hot.
    TBBUTTON added{I_IMAGENONE, kOpen, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    ::SendMessageW(t.Bar, TB_INSERTBUTTONW, 0, reinterpret_cast<LPARAM>(&added));
    t.Redraw();
    EXPECT_EQ(t.Face(0), kToolNormal);
}

// The hot mark stays on its button when a button left of it goes (the hot
// button's index goes down by one), rather than passing to its neighbour.
TEST(SkToolBarLibWnd, AButtonGoingLeftOfTheHotOneLeavesTheHotMarkOnItsButton) {
    TToolBarHost t;
    ::SendMessageW(t.Bar, TB_SETSTATE, kOff, MAKELPARAM(TBSTATE_ENABLED, 0));
    t.MouseAt(1);
    ASSERT_EQ(t.Adapter->HotIndex(), 1);
    ::SendMessageW(t.Bar, TB_DELETEBUTTON, 0, 0);
    ASSERT_EQ(::SendMessageW(t.Bar, TB_COMMANDTOINDEX, kMenu, 0), 0);
    EXPECT_EQ(t.Adapter->HotIndex(), 0) << "the drop-down button, now the first";
    t.Redraw();
    EXPECT_EQ(t.Face(0), kToolHot);
    EXPECT_EQ(t.Face(1), kToolNormal) << "its neighbour";
}

// The hot mark follows its button when others go, come or move: separators
// all have command id 0 and buttons may share one, so a button is known by
// its place. The mark goes only with its own button.
TEST(SkToolBarLibWnd, TheHotMarkFollowsItsButtonWhenOthersGoComeOrMove) {
    constexpr int kSep = -1;  // a separator (command id 0)
    const TBBUTTON extra{I_IMAGENONE, kOff, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    const struct {
        const char* name;
        std::vector<int> buttons;  // command ids
        int hot;
        std::function<void(HWND)> change;
        int expected;  // the hot index after it
    } cases[] = {
        {"a separator right of it goes", {kSep, kOpen, kSep, kMenu}, 1,
         [](HWND bar) { ::SendMessageW(bar, TB_DELETEBUTTON, 2, 0); }, 1},
        {"a separator left of it goes", {kSep, kOpen, kSep, kMenu}, 3,
         [](HWND bar) { ::SendMessageW(bar, TB_DELETEBUTTON, 2, 0); }, 2},
        {"a button with its id right of it goes", {kOpen, kMenu, kOpen}, 0,
         [](HWND bar) { ::SendMessageW(bar, TB_DELETEBUTTON, 2, 0); }, 0},
        {"a button with its id left of it goes", {kOpen, kMenu, kOpen}, 2,
         [](HWND bar) { ::SendMessageW(bar, TB_DELETEBUTTON, 0, 0); }, 1},
        {"it goes, a button with its id stays", {kOpen, kMenu, kOpen}, 2,
         [](HWND bar) { ::SendMessageW(bar, TB_DELETEBUTTON, 2, 0); }, -1},
        {"a button comes left of it", {kOpen, kMenu}, 1,
         [&](HWND bar) { ::SendMessageW(bar, TB_INSERTBUTTONW, 0, reinterpret_cast<LPARAM>(&extra)); }, 2},
        {"a button comes right of it", {kOpen, kMenu}, 0,
         [&](HWND bar) { ::SendMessageW(bar, TB_INSERTBUTTONW, 1, reinterpret_cast<LPARAM>(&extra)); }, 0},
        {"it moves", {kOpen, kMenu, kOpen}, 0, [](HWND bar) { ::SendMessageW(bar, TB_MOVEBUTTON, 0, 2); }, 2},
        {"another moves past it", {kOpen, kMenu, kOpen}, 1,
         [](HWND bar) { ::SendMessageW(bar, TB_MOVEBUTTON, 2, 0); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TToolBarHost t;
        while (::SendMessageW(t.Bar, TB_BUTTONCOUNT, 0, 0) > 0) ::SendMessageW(t.Bar, TB_DELETEBUTTON, 0, 0);
        for (int id : c.buttons) {
            const TBBUTTON b{I_IMAGENONE, id == kSep ? 0 : id, TBSTATE_ENABLED, BYTE(id == kSep ? BTNS_SEP : BTNS_BUTTON),
                             {}, 0, 0};
            ::SendMessageW(t.Bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
        }
        ::SendMessageW(t.Bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(48, 26));
        t.MouseAt(c.hot);
        ASSERT_EQ(t.Adapter->HotIndex(), c.hot);
        c.change(t.Bar);
        EXPECT_EQ(t.Adapter->HotIndex(), c.expected);
        t.Redraw();
        const int count = int(::SendMessageW(t.Bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON b{};
            ::SendMessageW(t.Bar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b));
            if (b.fsStyle & BTNS_SEP) continue;
            EXPECT_EQ(t.Face(i), i == c.expected ? kToolHot : kToolNormal) << i;
        }
    }
}

// Windows' plain (not flat) toolbar asks for no mouse-leave notice, so the
// adapter asks for it for the hot button. This toolbar asks for it itself
// under Wine: a layer below the adapter takes the toolbar's request back
// after each move, as the plain toolbar never made it, and the leave that
// darkens the button is the adapter's own.
TEST(SkToolBarLibWnd, APlainToolbarsHotButtonGoesDarkWhenTheMouseLeaves) {
    TToolBarHost t;
    ::SetWindowLongPtrW(t.Bar, GWL_STYLE, ::GetWindowLongPtrW(t.Bar, GWL_STYLE) & ~LONG_PTR(TBSTYLE_FLAT));
    t.Adapter.reset();
    const HWND bar = t.Bar;
    TWindowSubclass asksNoLeave(bar, [&asksNoLeave, bar](TMessage& m) {
        if (m.Msg != WM_MOUSEMOVE) return false;
        m.Result = asksNoLeave.CallNext(m);
        TRACKMOUSEEVENT cancel{sizeof cancel, TME_CANCEL | TME_LEAVE, bar, 0};
        ::TrackMouseEvent(&cancel);
        return true;
    });
    t.Adapter = AttachAdapter<TSkToolBarLibWnd>(bar, t.Skin.Manager, nullptr, "PANEL");
    t.Redraw();
    // The real mouse comes over the first button, then goes away from the window.
    const RECT first = t.Item(0);
    POINT over{first.left + 5, first.top + 5};
    ::ClientToScreen(t.Bar, &over);
    RECT host{};
    ::GetWindowRect(t.Host.Handle(), &host);
    ad::test::MoveMouseTo(over);
    ASSERT_TRUE(ad::test::PumpUntil([&] { return t.Adapter->HotIndex() == 0; }, 2000));
    ad::test::MoveMouseTo({host.right + 40, host.bottom + 40});
    EXPECT_TRUE(ad::test::PumpUntil([&] { return t.Adapter->HotIndex() == -1; }, 2000));
    EXPECT_EQ(t.Face(0), kToolNormal);
}

TEST(SkToolBarLibWnd, AWholeDropDownButtonIsDrawnAsADropDown) {
    TToolBarHost t;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE;
    info.fsStyle = BTNS_WHOLEDROPDOWN;
    ASSERT_TRUE(::SendMessageW(t.Bar, TB_SETBUTTONINFOW, kMenu, reinterpret_cast<LPARAM>(&info)));
    t.Redraw();
    // The arrow: a triangle in the section's font colour in the part at the right.
    const RECT r = t.Item(1);
    const int part = ::GetSystemMetrics(SM_CXVSCROLL) - 2;
    const auto shown = ad::test::ClientPixels(t.Bar);
    EXPECT_GT(ad::test::CountPixels(shown, {r.right - part, r.top, r.right, r.bottom}, kTextColor), 0);
    EXPECT_EQ(t.Face(1), kToolNormal);
}

// A toolbar with a frame (WS_EX_CLIENTEDGE and a border) paints its frame
// from its section and tells children where its client area lies in its
// image.
struct TFramedBar {
    TFramedBar(TSkinManager& manager, const char* section) {
        Bar = Host.AddChild(TOOLBARCLASSNAMEW, WS_BORDER | CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT, 0, 0, 0, 300,
                            40);
        ::SetWindowLongPtrW(Bar, GWL_EXSTYLE, ::GetWindowLongPtrW(Bar, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        ::SetWindowPos(Bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        Adapter = AttachAdapter<TSkToolBarLibWnd>(Bar, manager, nullptr, section);
        ::RedrawWindow(Bar, nullptr, nullptr, kRedrawWholeNow);
        POINT origin{0, 0};
        ::ClientToScreen(Bar, &origin);
        RECT window{};
        ::GetWindowRect(Bar, &window);
        Frame = {origin.x - window.left, origin.y - window.top};
    }
    THostWindow Host{400, 200};
    HWND Bar = nullptr;
    TSkAdapterPtr<TSkToolBarLibWnd> Adapter;
    POINT Frame{};
};

TEST(SkToolBarLibWnd, TheFrameComesFromTheSkinAndChildrenFindTheirBackgroundInside) {
    {
        TAdapterSkinFixture skin{BarAdapterSkin()};
        TFramedBar t(skin.Manager, "PANEL");
        ASSERT_GT(t.Frame.x, 0);
        for (int x : {0, int(t.Frame.x) - 1})
            EXPECT_EQ(ad::test::ShownWindowPixel(t.Bar, x, 20), kPanelColor) << "frame column " << x;
        EXPECT_EQ(ad::test::ShownWindowPixel(t.Bar, 100, 0), kPanelColor) << "top strip";
    }
    // A gradient section answers with its image, the client area inside the frame.
    TAdapterSkinFixture skin{AdapterSkin()};
    TFramedBar t(skin.Manager, "GRADPANEL");
    TSkParentBgRequest request;
    ::SendMessageW(t.Bar, SKM_SKINCMD, SkinCommandWParam(SKC_GETPARENTBG), reinterpret_cast<LPARAM>(&request));
    ASSERT_EQ(request.Kind, pbImage);
    EXPECT_EQ(request.OffsetX, t.Frame.x);
    EXPECT_EQ(request.OffsetY, t.Frame.y);
}

// A toolbar of 16 x 16 images, red normal ones, green hot ones and blue
// disabled ones: a plain button, a disabled one and a tall one with a
// caption, adapted in the PANEL section.
struct TImageBarHost {
    static constexpr int kPlain = 0, kOffImage = 1, kCaptioned = 2;
    TImageBarHost() {
        Bar = Host.AddChild(TOOLBARCLASSNAMEW, CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT, 0, 0, 0, 300, 70);
        ::SendMessageW(Bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        const INT_PTR text = Images.GiveTo(Bar);
        TBBUTTON buttons[3] = {};
        buttons[kPlain] = {0, kOpen, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
        buttons[kOffImage] = {0, kOff, 0, BTNS_BUTTON, {}, 0, -1};
        buttons[kCaptioned] = {0, kMenu, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, text};
        ::SendMessageW(Bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
        ::SendMessageW(Bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(56, 64));
        Adapter = AttachAdapter<TSkToolBarLibWnd>(Bar, Skin.Manager, nullptr, "PANEL");
        ::RedrawWindow(Bar, nullptr, nullptr, kRedrawErasedNow);
    }
    RECT Item(int index) const {
        RECT r{};
        ::SendMessageW(Bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The button's image rectangle in the toolbar's client area.
    RECT Image(int index) const {
        const RECT item = Item(index);
        const TRect r = controls::ToolButtonImageRect(Bar, index, 16, 16);
        return {item.left + r.Left, item.top + r.Top, item.left + r.Right, item.top + r.Bottom};
    }
    COLORREF ImageMiddle(int index) const {
        const RECT r = Image(index);
        return ShownPixel(Bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TAdapterSkinFixture Skin{BarAdapterSkin()};
    THostWindow Host{400, 200};
    HWND Bar = nullptr;
    controls::test::TToolBarImages Images;
    TSkAdapterPtr<TSkToolBarLibWnd> Adapter;
};

// Colours within 2 of each other in every channel (images are blended with their alpha).
bool Near(COLORREF a, COLORREF b) {
    return std::abs(int(GetRValue(a)) - GetRValue(b)) <= 2 && std::abs(int(GetGValue(a)) - GetGValue(b)) <= 2 &&
           std::abs(int(GetBValue(a)) - GetBValue(b)) <= 2;
}

TEST(SkToolBarLibWnd, ImagesComeFromTheListOfTheButtonsStateWhereTheLayoutPutsThem) {
    TImageBarHost t;
    EXPECT_PRED2(Near, t.ImageMiddle(TImageBarHost::kPlain), RGB(255, 0, 0)) << "normal";
    const RECT plain = t.Item(TImageBarHost::kPlain);
    ::SendMessageW(t.Bar, WM_MOUSEMOVE, 0, MAKELPARAM(plain.left + 3, plain.top + 3));
    ASSERT_EQ(t.Adapter->HotIndex(), TImageBarHost::kPlain);
    EXPECT_PRED2(Near, t.ImageMiddle(TImageBarHost::kPlain), RGB(0, 255, 0)) << "hot";
    const COLORREF off = t.ImageMiddle(TImageBarHost::kOffImage);
    EXPECT_GT(GetBValue(off), GetRValue(off)) << "disabled, from the disabled list (blended)";
    EXPECT_GT(GetBValue(off), GetGValue(off));
    // The caption lies wholly below the image.
    const RECT item = t.Item(TImageBarHost::kCaptioned), image = t.Image(TImageBarHost::kCaptioned);
    const auto shown = ad::test::ClientPixels(t.Bar);
    EXPECT_EQ(ad::test::CountPixels(shown, {item.left, item.top, item.right, image.bottom}, kTextColor), 0);
    EXPECT_GT(ad::test::CountPixels(shown, {item.left, image.bottom, item.right, item.bottom}, kTextColor), 0);
}

TEST(SkToolBarLibWnd, AListToolbarsCaptionStandsRightOfTheImage) {
    TImageBarHost t;
    ::SetWindowLongPtrW(t.Bar, GWL_STYLE, ::GetWindowLongPtrW(t.Bar, GWL_STYLE) | TBSTYLE_LIST);
    ::SendMessageW(t.Bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(90, 40));
    ::RedrawWindow(t.Bar, nullptr, nullptr, kRedrawErasedNow);
    const RECT item = t.Item(TImageBarHost::kCaptioned), image = t.Image(TImageBarHost::kCaptioned);
    ASSERT_GT(item.right - item.left, 60);
    const auto shown = ad::test::ClientPixels(t.Bar);
    EXPECT_EQ(ad::test::CountPixels(shown, {item.left, item.top, image.right + 1, item.bottom}, kTextColor), 0)
        << "nothing of the caption left of the image's end";
    EXPECT_GT(ad::test::CountPixels(shown, {image.right + 1, image.top, item.right, image.bottom}, kTextColor), 0)
        << "the caption beside the image, centred in height as it is";
}

}  // namespace
}  // namespace ad::skin::adapters
