// Combo adapters: the button's place by combo style, its state while the
// list is open, one list adapter per combo freed with it, and colour
// replies and open/close cycles that leave no GDI object behind.
#include "skin/adapters/SkComboWnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Color.h"
#include "framework/Forms.h"
#include "framework/Messages.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;

// Makes the adapter with no given skin data and default params, so only the window handle ties it
// to the combo. The returned pointer owns the adapter: each test resets it before destroying the
// combo, and the live count drops when it does.
TSkAdapterPtr<TSkComboBoxWnd> Attach(HWND wnd, TSkinManager& manager) {
    return TSkMainWnd::Create<TSkComboBoxWnd>(wnd, nullptr, &manager, TSkSkinParams{});
}

HWND ListOf(HWND combo) { return ComboListOf(combo); }

// Outer size, frame included, read from GetWindowRect. The rect starts zeroed, so a failed call
// gives a size of 0 x 0.
SIZE WindowSize(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// What draw() paints into a width x height DIB section.
template <class F>
ad::test::TPrintedImage DrawInto(int width, int height, F draw) {
    // Pixels stays empty until the DIB's bits are copied in after drawing.
    ad::test::TPrintedImage image{width, height, {}};
    // A memory DC compatible with the screen; the 32-bit DIB section selected into it is what
    // draw() paints on.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    DibSection32 bitmap(width, height);
    {
        // The scope puts the DC's previous bitmap back at the closing brace. GdiFlush runs inside
        // it so that batched GDI calls reach the bits before they are read.
        SelectObjectScope select(dc.Get(), bitmap.Get());
        draw(dc.Get());
        ::GdiFlush();
    }
    // Copies PixelCount() values from the DIB's bits, after the bitmap has been deselected.
    image.Pixels.assign(bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount());
    return image;
}

// CB_SHOWDROPDOWN opens or closes the list. UpdateWindow then makes the list paint at once, so its
// paint and colour messages reach the adapters before Drop returns.
void Drop(HWND combo, bool open) {
    ::SendMessageW(combo, CB_SHOWDROPDOWN, open ? TRUE : FALSE, 0);
    ::UpdateWindow(ListOf(combo));
}

// A drop-down list combo of five items on a host, adapted with the fixture skin.
struct TDropDownCombo {
    // Members start in declaration order: skin before host, host before the combo. The adapter is
    // attached only in the constructor body, after the items are added. Destruction runs in
    // reverse, so the adapter goes before the skin fixture.
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host;
    HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 10, 160, 150);
    TSkAdapterPtr<TSkComboBoxWnd> adapter;
    TDropDownCombo() {
        AddComboItems(combo, 5);
        adapter = Attach(combo, skin.Manager);
    }
};

// A worked case: a scroll width of 17 gives a button 19 wide. With a window width of 160 and a
// margin of 2, the right-placed button's left edge is 160 - 19 - 2 = 139. Right-to-left reading
// puts it at the left margin. A simple combo keeps the vertical margins but has a width of 0.
TEST(SkComboBoxWnd, TheButtonLiesInsideTheMarginAndASimpleComboHasNone) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host;
    const int margin = skin.Manager.Skin()->GlobalInfo.ComboMargin;
    const int width = skin.Manager.EffectiveScrollWidth() + 2;
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int buttonWidth;
        bool atLeft;
    };
    const Case cases[] = {
        {"drop-down list", CBS_DROPDOWNLIST, 0, width, false},
        {"drop-down", CBS_DROPDOWN, 0, width, false},
        {"right-to-left reading", CBS_DROPDOWNLIST, WS_EX_RTLREADING, width, true},
        {"simple", CBS_SIMPLE, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The extended style is added after creation but before Attach, so the adapter already
        // sees the reading order when it measures the button.
        HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, c.style, 10, 10, 160, 120);
        ::SetWindowLongPtrW(combo, GWL_EXSTYLE, ::GetWindowLongPtrW(combo, GWL_EXSTYLE) | c.exStyle);
        auto adapter = Attach(combo, skin.Manager);
        const SIZE size = WindowSize(combo);
        const TRect button = adapter->ButtonRect();
        EXPECT_EQ(button.Width(), c.buttonWidth) << c.name;
        EXPECT_EQ(button.Top, margin) << c.name;
        EXPECT_EQ(button.Bottom, size.cy - margin) << c.name;
        EXPECT_EQ(button.Left, c.atLeft ? margin : size.cx - c.buttonWidth - margin) << c.name;
        // The adapter goes before its window, so it detaches from a live handle; the next case
        // then starts on a fresh combo.
        adapter.reset();
        ::DestroyWindow(combo);
    }
}

TEST(SkComboBoxWnd, TheButtonIsDrawnPressedExactlyWhileTheListIsOpen) {
    TDropDownCombo f;
    HWND combo = f.combo;
    TSkComboBoxWnd* adapter = f.adapter.get();
    const SIZE size = WindowSize(combo);
    const TRect button = adapter->ButtonRect();
    // Left of the glyph, which sits in the middle.
    auto buttonPixel = [&] {
        const auto image = PrintInto(combo, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT, size.cx, size.cy);
        return image.At(button.Left + 2, button.Top + 2);
    };
    // The expected states are 0 while the list is closed and 2 while it is open; the sampled pixel
    // has to follow both ways.
    EXPECT_EQ(adapter->ButtonState(), 0);
    EXPECT_EQ(buttonPixel(), kComboBtnNormal);
    Drop(combo, true);
    EXPECT_EQ(adapter->ButtonState(), 2);
    EXPECT_EQ(buttonPixel(), kComboBtnPressed);
    Drop(combo, false);
    EXPECT_EQ(adapter->ButtonState(), 0);
    EXPECT_EQ(buttonPixel(), kComboBtnNormal);
    // The face from the combo's section, the glyph in the button's font colour.
    const auto image = PrintInto(combo, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT, size.cx, size.cy);
    // A point 4 pixels left of the button and 5 up from the bottom lies on the combo's face,
    // outside the button.
    EXPECT_EQ(image.At(button.Left - 4, size.cy - 5), kComboColor);
    // Counts pixels in the button's font colour anywhere in its rect; any count above zero shows
    // the glyph was drawn.
    int glyph = 0;
    for (int y = button.Top; y < button.Bottom; ++y)
        for (int x = button.Left; x < button.Right; ++x) glyph += image.At(x, y) == kComboBtnInk;
    EXPECT_GT(glyph, 0);
}

// A skin whose combo section has a framed mask with key-coloured corners.
std::vector<uint8_t> MaskedComboSkin() {
    // A 12 x 12 frame bitmap. Corners of 2 x 2 are the key colour, the rest of the 4-pixel border
    // is grey and the middle is white. For example (0,0) is a corner, while (4,1) is border
    // because y < 4 and x is not below 2, which is the grey pixel checked at the end of the test.
    constexpr int side = 12, border = 4;
    std::vector<uint32_t> frame(size_t(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool corner = (x < 2 || x >= side - 2) && (y < 2 || y >= side - 2);
            const bool edge = x < border || x >= side - border || y < border || y >= side - border;
            frame[size_t(y * side + x)] = corner ? 0xFF00FFu : edge ? 0x808080u : 0xFFFFFFu;
        }
    // The combo section's colour comes from kComboColor, and its mask names CF.BMP from the same
    // archive.
    const std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                            "[COMBOBOX]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kComboColor) +
                            "\r\nBORDERSMASK=!CF.BMP!1!0!0!4!4!4!4\r\n";
    // Packs the options text, a master bitmap and the frame bitmap into one archive for the
    // fixture.
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"CF.BMP", bmptest::Bmp(side, side, frame)}});
}

TEST(SkComboBoxWnd, TheMasksKeyCornersShowWhatLiesUnderTheCombo) {
    TAdapterSkinFixture skin{MaskedComboSkin()};
    THostWindow host;
    HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 10, 160, 150);
    auto adapter = Attach(combo, skin.Manager);
    const SIZE size = WindowSize(combo);
    const auto image = PrintInto(combo, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT, size.cx, size.cy);
    // The colour the combo's parent fills its background with, as RGB; each key-coloured corner
    // has to show this colour and not magenta.
    const COLORREF under = ColorToRGB(GetWindowParentBgRef(combo).FillColor);
    const POINT corners[] = {{0, 0}, {size.cx - 1, 0}, {0, size.cy - 1}, {size.cx - 1, size.cy - 1}};
    for (const POINT& p : corners) {
        EXPECT_NE(image.At(p.x, p.y), RGB(255, 0, 255)) << p.x << "," << p.y;
        EXPECT_EQ(image.At(p.x, p.y), under) << p.x << "," << p.y;
    }
    EXPECT_EQ(image.At(4, 1), RGB(0x80, 0x80, 0x80));  // the frame itself
}

// No Control is passed, so the adapter knows only the window, as it would for a combo of another
// program.
TEST(SkComboBoxWnd, AComboOfAnotherProgramShowsItsSelectedTextInTheSectionsFontColour) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host;
    struct Case {
        const char* name;
        int selected;
        bool ink;
    };
    for (const Case& c : {Case{"an item selected", 2, true}, Case{"nothing selected", -1, false}}) {
        HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 10, 160, 150);
        AddComboItems(combo, 5);
        ::SendMessageW(combo, CB_SETCURSEL, WPARAM(c.selected), 0);
        auto adapter = Attach(combo, skin.Manager);
        const SIZE size = WindowSize(combo);
        const auto image = PrintInto(combo, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT, size.cx, size.cy);
        int ink = 0;
        // The scan stays 3 pixels in from the frame and stops at the button's left edge, so the
        // only ink it can find is the selected text.
        for (int y = 3; y < size.cy - 3; ++y)
            for (int x = 3; x < adapter->ButtonRect().Left; ++x) ink += image.At(x, y) == kEditInk;
        EXPECT_EQ(ink > 0, c.ink) << c.name;
        adapter.reset();
        ::DestroyWindow(combo);
    }
}

// A form holding a class-library drop-down list combo of three items.
struct TLibraryCombo {
    // The form member is initialised before this body runs, so form.get() already holds a live
    // form here.
    TLibraryCombo() {
        form->SetBounds(60, 60, 300, 200);
        // The form is passed as the combo's owner; this struct keeps only a raw pointer to the
        // combo.
        combo = new TComboBox(form.get());
        combo->Style = TComboBoxStyle::csDropDownList;
        combo->SetParent(form.get());
        combo->SetBounds(10, 10, 160, 24);
        // Three items, so item 1 in the drawing test below is "Two".
        for (const char* item : {"One", "Two", "Three"}) combo->Items().Add(item);
    }
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TComboBox* combo = nullptr;
};

TEST(SkComboBoxWnd, TheClassLibrarysComboPaintsASelectedItemOnTheSelectionSection) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TLibraryCombo f;
    TComboBox* combo = f.combo;
    TSkSkinParams params;
    // Setting Control gives the adapter the class-library combo as well as its window.
    params.Control = combo;
    auto adapter = TSkMainWnd::Create<TSkComboBoxWnd>(combo->Handle(), nullptr, &skin.Manager, params);
    ::SendMessageW(combo->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH),
                   reinterpret_cast<LPARAM>(&skin.Manager));
    struct Case {
        const char* name;
        UINT state;
        TColor background;
    };
    // A selected item is drawn on the selection colour; an unselected one on the combo section's
    // colour.
    const Case cases[] = {{"selected", ODS_SELECTED, kSelectionColor}, {"not selected", 0, kComboColor}};
    for (const Case& c : cases) {
        const int w = 120, h = 18;
        // The owner-draw request is sent to the combo itself as CN_DRAWITEM, and its painting
        // lands in the DIB.
        const auto image = DrawInto(w, h, [&](HDC dc) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_COMBOBOX;
            item.itemID = 1;
            item.itemState = c.state;
            item.hDC = dc;
            item.rcItem = {0, 0, w, h};
            ::SendMessageW(combo->Handle(), CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        });
        // Near the right end of the item (w - 3) only background shows. The left half has to
        // contain some pixel that differs from it, which is the item's text.
        EXPECT_EQ(image.At(w - 3, h / 2), c.background) << c.name;
        int text = 0;
        for (int x = 0; x < w / 2; ++x) text += image.At(x, h / 2) != COLORREF(c.background);
        EXPECT_GT(text, 0) << c.name << ": the item's text";
    }
}

TEST(SkComboBoxWnd, TheClassLibrarysComboTakesTheFocusedColoursWhileItHasTheFocus) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TLibraryCombo f;
    TForm* form = f.form.get();
    TComboBox* combo = f.combo;
    // A second focusable control so focus can be taken from the combo and given back.
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(180, 10, 80, 24);
    // The form is shown and pending messages handled before the adapter attaches, so its focus
    // handling starts from a form that is already on screen.
    form->Show();
    ad::test::PumpPending();
    TSkSkinParams params;
    params.Control = combo;
    auto adapter = TSkMainWnd::Create<TSkComboBoxWnd>(combo->Handle(), nullptr, &skin.Manager, params);
    button->SetFocus();
    ad::test::PumpPending();
    EXPECT_EQ(combo->Color(), kComboColor);
    combo->SetFocus();
    ad::test::PumpPending();
    // kComboHot while the combo has focus, back to kComboColor once the button takes focus again.
    EXPECT_EQ(combo->Color(), kComboHot);
    button->SetFocus();
    ad::test::PumpPending();
    EXPECT_EQ(combo->Color(), kComboColor);
}

// The class library's change notice repaints its combo in the skin, held
// from the screen while the control handles it, as the text notice does: a
// key moving to an item of the same text (no text notice) leaves no face of
// the system's drawing.
TEST(SkComboBoxWnd, TheChangeNoticeRepaintsTheClassLibrarysComboInTheSkin) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TLibraryCombo f;
    TComboBox* combo = f.combo;
    combo->Items().Clear();
    // Two items with the same text, so moving from one to the other sends no text notice; only the
    // change notice is left to repaint.
    for (const char* item : {"Same", "Same"}) combo->Items().Add(item);
    f.form->Show();
    combo->SetItemIndex(0);
    HWND wnd = combo->Handle();
    std::vector<std::pair<UINT, WPARAM>> seen;
    TWindowSubclass spy(wnd, [&](TMessage& m) {
        // Records each WM_SETREDRAW with its flag and each CM_CHANGED with a flag of 0, so their
        // order can be checked after the key press.
        if (m.Msg == WM_SETREDRAW || m.Msg == CM_CHANGED) seen.emplace_back(m.Msg, m.Msg == WM_SETREDRAW ? m.WParam : 0);
        return false;
    });
    TSkSkinParams params;
    params.Control = combo;
    auto adapter = TSkMainWnd::Create<TSkComboBoxWnd>(wnd, nullptr, &skin.Manager, params);
    ::SetFocus(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    ad::test::PumpPending();
    // Messages from showing, focusing and the first paint are dropped; only those caused by the
    // key press stay.
    seen.clear();
    ::SendMessageW(wnd, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(wnd, WM_KEYUP, VK_DOWN, 0);
    // VK_DOWN moves the selection from item 0 to item 1.
    ASSERT_EQ(::SendMessageW(wnd, CB_GETCURSEL, 0, 0), 1);
    const auto change = std::find(seen.begin(), seen.end(), std::pair<UINT, WPARAM>{CM_CHANGED, 0});
    ASSERT_NE(change, seen.end());
    // Each neighbour is checked before it is read, so a failed expectation never dereferences
    // before begin or past end.
    EXPECT_NE(change, seen.begin());
    if (change != seen.begin()) {
        EXPECT_EQ(*(change - 1), (std::pair<UINT, WPARAM>{WM_SETREDRAW, FALSE}));
    }
    EXPECT_NE(change + 1, seen.end());
    if (change + 1 != seen.end()) {
        EXPECT_EQ(*(change + 1), (std::pair<UINT, WPARAM>{WM_SETREDRAW, TRUE}));
    }
    ad::test::PumpPending();
    const ad::test::TPrintedImage shown = ad::test::ClientPixels(wnd);
    // The face left of the button shows the skin's selection colour, and no pixel has the system
    // highlight colour.
    EXPECT_EQ(shown.At(adapter->ButtonRect().Left - 4, shown.Height / 2), ColorToRGB(kSelectionColor));
    EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, ::GetSysColor(COLOR_HIGHLIGHT)), 0);
}

TEST(SkComboBoxWnd, EachComboGetsOneListAdapterFreedWithIt) {
    // Baseline count of live adapters. After the cycles it has to be exactly two more: the combo's
    // adapter and the one list adapter.
    const int before = TSkMainWnd::LiveCount();
    TDropDownCombo f;
    HWND combo = f.combo;
    auto& adapter = f.adapter;
    // No list adapter exists until the list has been opened.
    EXPECT_EQ(adapter->ListAdapter(), nullptr);
    for (int i = 0; i < 3; ++i) {
        Drop(combo, true);
        Drop(combo, false);
    }
    // The list asked for its colours through the combo.
    HWND list = ListOf(combo);
    ASSERT_NE(adapter->ListAdapter(), nullptr);
    EXPECT_EQ(adapter->ListWnd(), list);
    EXPECT_EQ(TSkMainWnd::GetAdapter(list), adapter->ListAdapter());
    EXPECT_FALSE(adapter->ListAdapter()->SimpleList());
    EXPECT_EQ(TSkMainWnd::LiveCount(), before + 2);
    // Resetting the combo's adapter also frees the list adapter and detaches it from the list
    // window.
    adapter.reset();
    EXPECT_EQ(TSkMainWnd::LiveCount(), before);
    EXPECT_EQ(TSkMainWnd::GetAdapter(list), nullptr);
    // The combo still opens and closes on its own.
    Drop(combo, true);
    EXPECT_TRUE(::IsWindowVisible(list));
    Drop(combo, false);
}

// Counts the frame measurings (WM_NCCALCSIZE with wParam TRUE) sent to one
// window of the thread, whichever layer of its procedure answers them.
class TFrameMeasureCount {
public:
    // A thread-wide WH_CALLWNDPROC hook sees each sent message before any window procedure handles
    // it. The hook procedure gets no context pointer, so the instance is kept in self_, which
    // allows one counter at a time.
    explicit TFrameMeasureCount(HWND wnd) : wnd_(wnd) {
        self_ = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, ::GetCurrentThreadId());
    }
    ~TFrameMeasureCount() {
        ::UnhookWindowsHookEx(hook_);
        self_ = nullptr;
    }
    // Copying is deleted: a copy would share the hook handle and leave self_ pointing at whichever
    // copy was made last.
    TFrameMeasureCount(const TFrameMeasureCount&) = delete;
    TFrameMeasureCount& operator=(const TFrameMeasureCount&) = delete;
    int Count = 0;

private:
    static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        // wParam nonzero (TRUE) marks a measuring that asks for the client area.
        if (code == HC_ACTION && self_ && m->hwnd == self_->wnd_ && m->message == WM_NCCALCSIZE && m->wParam)
            ++self_->Count;
        // Hands the message on to the next hook in the chain.
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline TFrameMeasureCount* self_ = nullptr;
    HWND wnd_;
    HHOOK hook_ = nullptr;
};

// The list's adapter comes with the list's first colour question: the list's
// frame is measured again then only when the combo has items.
TEST(SkComboBoxWnd, TheListsFrameIsMeasuredAsItsAdapterComesOnlyWhenTheComboHasItems) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host;
    // With 0 items the adapter's arrival must not remeasure the list's frame; with 5 items it
    // must, at least once.
    for (const int items : {0, 5}) {
        SCOPED_TRACE(items);
        HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 150);
        AddComboItems(combo, items);
        auto adapter = Attach(combo, skin.Manager);
        HWND list = ListOf(combo);
        {
            // The counter is scoped so the hook is removed before the adapter and the combo go.
            TFrameMeasureCount measured(list);
            WindowDC dc(list);
            ::SendMessageW(combo, WM_CTLCOLORLISTBOX, WPARAM(dc.Get()), LPARAM(list));
            ASSERT_NE(adapter->ListAdapter(), nullptr);
            EXPECT_EQ(measured.Count > 0, items > 0);
        }
        adapter.reset();
        ::DestroyWindow(combo);
    }
}

// The adapter skin with an edit section framed by one pixel, as the
// program's built-in skin has it.
std::vector<uint8_t> ThinEditSkin() {
    // The edit section takes its background and ink from kEditColor and kEditInk, and its mask
    // names a 3 x 3 solid grey bitmap. The combo section sets only its colour.
    const std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                            "[EDIT]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kEditColor) +
                            "\r\nFONTCOLOR=" + std::to_string(kEditInk) + "\r\nBORDERSMASK=!EF.BMP!1!0!0!1!1!1!1\r\n"
                            "[COMBOBOX]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kComboColor) + "\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"EF.BMP", bmptest::SolidBmp(3, 3, 0x808080)}});
}

// The drop-down list keeps its one-pixel border as its frame in every skin:
// an edit section framed by one pixel (the built-in skin's) does not give
// the list's client that pixel, and the border shows in the skin's border
// colour around the items.
TEST(SkComboListWnd, ADroppedListShowsItsBorderInEverySkin) {
    enum TSkin { fxNoFrameMask, fxThinFrame, fxBuiltIn };
    struct Case {
        const char* name;
        TSkin skin;
    };
    const Case cases[] = {{"fixture, edit without a frame mask", fxNoFrameMask},
                          {"fixture, edit framed by one pixel", fxThinFrame},
                          {"built-in skin", fxBuiltIn}};
    for (const Case& c : cases) {
        // The built-in case starts from the item-view fixture, then registers the built-in skin
        // and switches to it by name.
        TAdapterSkinFixture skin{c.skin == fxThinFrame ? ThinEditSkin() : ItemViewSkin()};
        if (c.skin == fxBuiltIn) {
            RegisterBuiltInSkin(skin.Manager);
            skin.Manager.SetSkinName(kBuiltInSkinName);
        }
        THostWindow host;
        HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 150);
        AddComboItems(combo, 20);
        auto adapter = Attach(combo, skin.Manager);
        // Open, close, open: the first open creates the list adapter, so the second open shows the
        // list with the adapter in place.
        Drop(combo, true);  // the list's first colour question makes its adapter
        Drop(combo, false);
        Drop(combo, true);
        ad::test::PumpPending();
        HWND list = ListOf(combo);
        ASSERT_NE(adapter->ListAdapter(), nullptr) << c.name;
        RECT window{};
        ::GetWindowRect(list, &window);
        POINT origin{0, 0};
        ::ClientToScreen(list, &origin);
        RECT client{};
        ::GetClientRect(list, &client);
        // The client origin sits exactly 1 pixel inside the window on the left, top and bottom.
        // The right is not checked because the vertical bar lies there.
        EXPECT_EQ(origin.x - window.left, 1) << c.name << ": the left border";
        EXPECT_EQ(origin.y - window.top, 1) << c.name << ": the top border";
        EXPECT_EQ(window.bottom - (origin.y + client.bottom), 1) << c.name << ": the bottom border";
        // Only the low 24 bits of the frame colour are kept, so it compares as a plain COLORREF.
        const COLORREF border = COLORREF(adapter->ListAdapter()->FrameColor() & 0xFFFFFF);
        const int height = window.bottom - window.top;
        EXPECT_EQ(ad::test::ShownWindowPixel(list, 0, height / 2), border) << c.name;
        EXPECT_EQ(ad::test::ShownWindowPixel(list, 5, 0), border) << c.name;
        EXPECT_EQ(ad::test::ShownWindowPixel(list, 5, height - 1), border) << c.name;
        // Two pixels in from the left lies inside the border, where the items are drawn, so it
        // must not show the border colour.
        EXPECT_NE(ad::test::ShownWindowPixel(list, 2, height / 2), border) << c.name << ": the items inside it";
        Drop(combo, false);
    }
}

// A list that came with a sizing frame gets the plain thin border back when
// the skin goes, and its client area follows the new frame at once.
TEST(SkComboBoxWnd, RemovingTheSkinGivesAThickFramedListAThinBorderMeasuredAnew) {
    TDropDownCombo f;
    Drop(f.combo, true);
    Drop(f.combo, false);
    HWND list = ListOf(f.combo);
    ASSERT_NE(f.adapter->ListAdapter(), nullptr);
    ::SetWindowLongPtrW(list, GWL_STYLE, ::GetWindowLongPtrW(list, GWL_STYLE) | WS_THICKFRAME);
    ::SetWindowPos(list, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
    ::SendMessageW(f.combo, SKM_SKINCMD, SkinCommandWParam(SKC_SKINREMOVED), LPARAM(&f.skin.Manager));
    EXPECT_EQ(f.adapter->ListAdapter(), nullptr);
    EXPECT_EQ(TSkMainWnd::GetAdapter(list), nullptr);
    const LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_BORDER);
    RECT client{};
    ::GetClientRect(list, &client);
    const SIZE window = WindowSize(list);
    const bool bar = style & WS_VSCROLL;
    // A worked case: a window 160 wide with 1-pixel borders and a 17-pixel bar leaves a client 141
    // wide.
    EXPECT_EQ(client.right + (bar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0), window.cx - 2 * ::GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(client.bottom, window.cy - 2 * ::GetSystemMetrics(SM_CYBORDER));
}

TEST(SkComboBoxWnd, ColourRepliesAndOpenCloseCyclesLeaveNoGdiObjectBehind) {
    TDropDownCombo f;
    HWND combo = f.combo;
    Drop(combo, true);
    Drop(combo, false);
    HWND list = ListOf(combo);
    WindowDC dc(list);
    // The first colour reply has to return a brush (nonzero) and set the DC's background and text
    // colours to the edit section's.
    const LRESULT first = ::SendMessageW(combo, WM_CTLCOLORLISTBOX, WPARAM(dc.Get()), LPARAM(list));
    ASSERT_NE(first, 0);
    EXPECT_EQ(::GetBkColor(dc.Get()), kEditColor);
    EXPECT_EQ(::GetTextColor(dc.Get()), kEditInk);
    // The baseline is taken after the first reply, so a brush made once and reused is already
    // counted in it.
    const long objects = LiveGdiObjects();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(::SendMessageW(combo, WM_CTLCOLORLISTBOX, WPARAM(dc.Get()), LPARAM(list)), first) << "reply " << i;
    EXPECT_EQ(LiveGdiObjects(), objects);
    // 100 open and close cycles must leave the GDI object count where the baseline put it.
    for (int i = 0; i < 100; ++i) {
        Drop(combo, true);
        Drop(combo, false);
    }
    EXPECT_EQ(LiveGdiObjects(), objects);
}

}  // namespace
}  // namespace ad::skin::adapters
