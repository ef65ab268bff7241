// The form-library toolbar adapter takes the toolbar's custom drawing: the
// bar in its section, buttons as the skin's tool button in their states (the
// one under the mouse hot, pressed and checked ones pressed), a drop-down
// button's arrow part pressed while its menu is open. A window of another
// class keeps its drawing. Pixels from the toolbar's own DC.
#include "skin/adapters/SkToolBarLibWnd.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"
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

}  // namespace
}  // namespace ad::skin::adapters
