// Standard dialogs skinned through the creation hook, on real dialogs: a
// message box without owner gets the dialog adapter and, once it shows, its
// children's adapters; an owned one, a vetoed one and a third one at once
// stay native. The dialog adapter's own hit test and dialog brush, the
// children's adapters by window class and style, and the dialog's own
// system menu: its items by border kind and state, their commands, where it
// opens, and a dialog closed from it.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkBitBtnWnds.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/adapters/SkTabWnds.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/dialog/SkDialogChildren.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;
using adapters::TSkMainWnd;

// A window counts as adapted when it carries the skin's adapter property with any non-null value.
bool HasAdapter(HWND wnd) { return ::GetPropW(wnd, kSkinAdapterProp) != nullptr; }

// What a dialog looked like at its first activation.
struct TDialogSeen {
    bool Seen = false;
    bool Adapted = false;
    // -1 until a dialog window is seen being made; the hook sets it only while it is still
    // negative, so the first dialog created under the probe decides it (1 with a child already, 0
    // without).
    int ChildrenAtCreation = -1;  // when the dialog's window was being made
    LONG_PTR Style = 0;
    // A value no hit test returns; it stays when the dialog has no TSkDialogWnd adapter, so a
    // missing adapter cannot pass for a close hit.
    LRESULT CloseHit = -100;
    struct Child {
        std::string ClassName;
        std::string Text;
        // Null for a child the skin left without an adapter.
        TSkMainWnd* Adapter;
    };
    std::vector<Child> Children;
};

// A CBT hook over the skin's: at a dialog's first activation it records the
// dialog (the skin hook has run by then) and ends it with IDOK.
class TDialogProbe {
public:
    // The probe publishes itself in the static current_ before hooking, because the static hook
    // procedure reaches it only through that pointer; one probe may live at a time.
    TDialogProbe() {
        current_ = this;
        // The CBT hook is installed for this thread only (no module, the current thread id), so it
        // sees the windows MessageBoxW makes on this thread.
        hook_ = ::SetWindowsHookExW(WH_CBT, &TDialogProbe::Hook, nullptr, ::GetCurrentThreadId());
        // A dialog the hook missed is ended all the same.
        timer_ = ::SetTimer(nullptr, 0, 5000, &TDialogProbe::Fallback);
    }
    // Undoes the constructor in reverse: timer, hook, then the published pointer, so no callback
    // can reach a destroyed probe.
    ~TDialogProbe() {
        ::KillTimer(nullptr, timer_);
        ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    // Not copyable: current_ holds this object's address.
    TDialogProbe(const TDialogProbe&) = delete;
    TDialogProbe& operator=(const TDialogProbe&) = delete;

    TDialogSeen Seen;

private:
    // The next hook is called first, so the hooks installed before this one, the skin's among
    // them, have acted on the window before the probe reads it; their result is returned
    // unchanged.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const LRESULT result = ::CallNextHookEx(current_->hook_, code, wParam, lParam);
        HWND wnd = reinterpret_cast<HWND>(wParam);
        // At HCBT_CREATEWND the window exists but its creation is not finished, so a child found
        // here would have been made before the skin's hook could take the dialog.
        if (code == HCBT_CREATEWND && current_->Seen.ChildrenAtCreation < 0 && GetWndClassName(wnd) == "#32770")
            current_->Seen.ChildrenAtCreation = ::GetWindow(wnd, GW_CHILD) ? 1 : 0;
        // Only the first activation of a window of the dialog class is recorded; later ones, and
        // other windows, pass untouched.
        if (code == HCBT_ACTIVATE && !current_->Seen.Seen && GetWndClassName(wnd) == "#32770") {
            TDialogSeen& seen = current_->Seen;
            seen.Seen = true;
            seen.Adapted = HasAdapter(wnd);
            seen.Style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
            // The cast fails both for a window without adapter and for one with an adapter of
            // another kind; CloseHit then keeps its sentinel.
            if (auto* dialog = dynamic_cast<TSkDialogWnd*>(TSkMainWnd::GetAdapter(wnd))) {
                const TRect r = dialog->CloseRect();
                // The centre of the close rectangle, e.g. Left 200 and Right 224 give x 212, is
                // hit-tested through the window itself.
                seen.CloseHit = HitAt(wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            }
            // Direct children only, walked in z-order from the top.
            for (HWND child = ::GetTopWindow(wnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                // Texts longer than 255 characters are cut, which the message box's own texts
                // never reach here.
                wchar_t text[256] = {};
                ::GetWindowTextW(child, text, 256);
                seen.Children.push_back({GetWndClassName(child), Narrow(text), TSkMainWnd::GetAdapter(child)});
            }
            ::PostMessageW(wnd, WM_COMMAND, IDOK, 0);
        }
        // Returning the chain's result leaves the activation as the other hooks decided it.
        return result;
    }
    // Posts IDOK to every dialog-class window of the thread; TRUE keeps the enumeration going.
    static BOOL CALLBACK EndDialogs(HWND wnd, LPARAM) {
        if (GetWndClassName(wnd) == "#32770") ::PostMessageW(wnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    // Runs from the message loop of the open dialog, since a thread timer without window is
    // dispatched there.
    static void CALLBACK Fallback(HWND, UINT, UINT_PTR, DWORD) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &TDialogProbe::EndDialogs, 0);
    }

    // Inline static: one pointer for the whole program, null while no probe lives.
    static inline TDialogProbe* current_ = nullptr;
    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
};

// MessageBoxW blocks in its modal loop until the hook's posted IDOK (or the fallback's) ends it;
// the probe lives across that call and its record is returned.
TDialogSeen ShowMessageBox(HWND owner) {
    TDialogProbe probe;
    ::MessageBoxW(owner, L"The text of the box", L"Skinned box", MB_OK);
    return probe.Seen;
}

TEST(SkinnedDialogs, AnOwnerlessMessageBoxAndItsChildrenAreAdaptedOnceItShows) {
    TFormSkinFixture skin;
    // A baseline, because adapters of other objects may already live when the box is shown.
    const int adaptersBefore = TSkMainWnd::LiveCount();
    const TDialogSeen seen = ShowMessageBox(nullptr);
    ASSERT_TRUE(seen.Seen);
    // Zero proves the dialog was taken at creation, before the dialog manager added any control.
    EXPECT_EQ(seen.ChildrenAtCreation, 0) << "the dialog is taken before it has children";
    EXPECT_TRUE(seen.Adapted);
    // The style is read while the box shows, after the adapter took the system menu off.
    EXPECT_FALSE(seen.Style & WS_SYSMENU) << "the system's own buttons are off";
    EXPECT_EQ(seen.CloseHit, HTCLOSE);
    int buttons = 0, texts = 0;
    for (const auto& child : seen.Children) {
        if (child.ClassName == "Button") {
            ++buttons;
            EXPECT_NE(dynamic_cast<adapters::TSkBtnWnd*>(child.Adapter), nullptr) << child.Text;
        }
        if (child.ClassName == "Static" && child.Text == "The text of the box") {
            ++texts;
            EXPECT_NE(dynamic_cast<adapters::TSkStaticWnd*>(child.Adapter), nullptr);
        }
    }
    // At least one button; the box's exact buttons are left to the system.
    EXPECT_GE(buttons, 1);
    EXPECT_EQ(texts, 1);
    // The box went: its provider and adapters go at the next purge.
    PurgeProviderList();
    // After the purge no provider and no extra adapter remain: the box took all of its own with
    // it.
    EXPECT_EQ(ProviderListCount(), 0);
    EXPECT_EQ(TSkMainWnd::LiveCount(), adaptersBefore);
}

// An owned box is left native; a vetoed one too, through the manager's OnSysDlgInit handler.
TEST(SkinnedDialogs, OwnedAndVetoedMessageBoxesStayNative) {
    TFormSkinFixture skin;
    auto owner = ShownForm();
    TDialogSeen seen = ShowMessageBox(owner->Handle());
    ASSERT_TRUE(seen.Seen);
    EXPECT_FALSE(seen.Adapted);
    // The owned box keeps its system menu because no adapter took it off.
    EXPECT_TRUE(seen.Style & WS_SYSMENU);
    for (const auto& child : seen.Children) EXPECT_EQ(child.Adapter, nullptr) << child.ClassName;

    int asked = 0;
    // The handler is asked per dialog and refuses it by clearing allow; asked counts the calls.
    skin.Manager->OnSysDlgInit = [&](HWND wnd, bool& allow) {
        ++asked;
        EXPECT_EQ(GetWndClassName(wnd), "#32770");
        allow = false;
    };
    seen = ShowMessageBox(nullptr);
    // Cleared before the asserts, so a failing check cannot leave the veto on for later tests.
    skin.Manager->OnSysDlgInit = nullptr;
    ASSERT_TRUE(seen.Seen);
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(seen.Adapted);
    for (const auto& child : seen.Children) EXPECT_EQ(child.Adapter, nullptr) << child.ClassName;
    // A vetoed dialog leaves no provider behind.
    EXPECT_EQ(ProviderListCount(), 0);
    owner->Hide();
}

// A modeless dialog from an empty template, visible or not.
struct TEmptyDialog {
    // The three zero words after the header mean no menu, the default dialog class and an empty
    // title; the whole template is value-initialized, so it has no controls, and alignas(4) keeps
    // the header on the DWORD boundary a dialog template needs.
    struct alignas(4) Template {
        DLGTEMPLATE Header;
        WORD Menu = 0, Class = 0, Title = 0;
    };
    // TRUE only for WM_INITDIALOG; every other message falls to the default dialog handling.
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }
    explicit TEmptyDialog(bool visible) {
        Template t{};
        // Position and size are in dialog units, not pixels.
        t.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (visible ? WS_VISIBLE : 0);
        t.Header.x = 20;
        t.Header.y = 20;
        t.Header.cx = 120;
        t.Header.cy = 60;
        // Modeless: the call returns the window at once (null on failure) instead of running a
        // modal loop.
        wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, &Proc, 0);
    }
    // A test may destroy the window itself first, so only a live window is destroyed.
    ~TEmptyDialog() {
        if (::IsWindow(wnd)) ::DestroyWindow(wnd);
    }
    TEmptyDialog(const TEmptyDialog&) = delete;
    TEmptyDialog& operator=(const TEmptyDialog&) = delete;
    HWND wnd = nullptr;
};

// A hidden modeless dialog with a modal frame from an empty template, cx by cy
// dialog units; its procedure makes the children in WM_INITDIALOG, given param.
HWND HiddenModalFrameDialog(DLGPROC proc, short cx, short cy, LPARAM param = 0) {
    // Left at 0,0, unlike TEmptyDialog, since callers only need its size.
    TEmptyDialog::Template t{};
    t.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.Header.cx = cx;
    t.Header.cy = cy;
    return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, proc, param);
}

// The adapter of the dialog's child with the given text, if any.
TSkMainWnd* ChildAdapterByText(HWND dialog, const wchar_t* text) {
    // Searches direct children only and returns the first exact text match; with a 64-character
    // buffer, texts of 64 or more characters never match.
    for (HWND child = ::GetTopWindow(dialog); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[64] = {};
        ::GetWindowTextW(child, buffer, 64);
        if (std::wstring(buffer) == text) return TSkMainWnd::GetAdapter(child);
    }
    return nullptr;
}

// A visible modeless dialog with a modal frame from an empty template, shown and painted.
HWND ShownModalFrameDialog(DLGPROC proc) {
    TEmptyDialog::Template t{};
    t.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.Header.cx = 120;
    t.Header.cy = 60;
    // The dialog is visible from creation, so the skin's hook sees it shown.
    HWND wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, proc, 0);
    // Lets the show and paint messages run before the caller looks at the window.
    ad::test::PumpPending();
    return wnd;
}

// Default handling only, for classes the tests register.
LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST(SkinnedDialogs, AThirdVisibleDialogIsRefusedUnlessItHoldsANativeToolBar) {
    TFormSkinFixture skin;
    {
        // Three visible dialogs at once: the first two are taken, the third refused.
        TEmptyDialog first(true), second(true), third(true);
        ASSERT_TRUE(first.wnd && second.wnd && third.wnd);
        EXPECT_TRUE(HasAdapter(first.wnd));
        EXPECT_TRUE(HasAdapter(second.wnd));
        EXPECT_FALSE(HasAdapter(third.wnd));
        EXPECT_EQ(CountVisibleSkinnedDialogs(), 2);

        // One with a tool bar among its descendants is taken at its next activation
        // (a dialog made invisible is activated once while it is made).
        WNDCLASSW wc{};
        // A plain class under the tool bar's class name stands for the common control, since the
        // check goes by class name alone.
        wc.lpfnWndProc = &PlainProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ToolbarWindow32";
        ::RegisterClassW(&wc);
        TEmptyDialog withBar(false);
        EXPECT_FALSE(HasAdapter(withBar.wnd));
        // The static sits between the dialog and the bar, so the search must look past direct
        // children.
        HWND panel = ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 50, 20, withBar.wnd, nullptr, nullptr, nullptr);
        ::CreateWindowExW(0, L"ToolbarWindow32", L"", WS_CHILD, 0, 0, 50, 20, panel, nullptr, wc.hInstance, nullptr);
        // The class name is matched in lower case, whatever case it was registered in.
        EXPECT_TRUE(HasDescendantOfClass(withBar.wnd, "toolbarwindow32"));
        ::ShowWindow(withBar.wnd, SW_SHOW);
        ::SetActiveWindow(first.wnd);
        ::SetActiveWindow(withBar.wnd);
        // The activations run before the adapter is looked for.
        ad::test::PumpPending();
        EXPECT_TRUE(HasAdapter(withBar.wnd));
        EXPECT_EQ(CountVisibleSkinnedDialogs(), 3);
        ::DestroyWindow(withBar.wnd);
        ::UnregisterClassW(L"ToolbarWindow32", wc.hInstance);
    }
    PurgeProviderList();
    EXPECT_EQ(ProviderListCount(), 0);
}

// A captioned top-level window of a class of its own with the dialog adapter.
struct TAdaptedWindow {
    // The adapter is attached directly instead of through the creation hook, and UpdateFromWindow
    // reads the styles and takes the system buttons off before the window is shown without
    // activation.
    explicit TAdaptedWindow(const wchar_t* className, UINT classStyle,
                            DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, WNDPROC proc = &PlainProc)
        : className_(className) {
        WNDCLASSW wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = className;
        ::RegisterClassW(&wc);
        wnd = ::CreateWindowExW(0, className, L"Adapted", style, 40, 40, 260, 160, nullptr, nullptr, wc.hInstance,
                                nullptr);
        UpdateDialogAdapter(wnd, adapter);
        adapter->UpdateFromWindow();
        ::ShowWindow(wnd, SW_SHOWNA);
        ad::test::PumpPending();
    }
    ~TAdaptedWindow() {
        // The adapter is freed while its window still exists, and the class is unregistered last
        // so the same name can be registered again.
        adapter.reset();
        ::DestroyWindow(wnd);
        ::UnregisterClassW(className_, ::GetModuleHandleW(nullptr));
    }
    TAdaptedWindow(const TAdaptedWindow&) = delete;
    TAdaptedWindow& operator=(const TAdaptedWindow&) = delete;

    // Hit-tests the centre of a rectangle given in window coordinates.
    LRESULT HitAtCentre(const TRect& r) const { return HitAt(wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

    HWND wnd = nullptr;
    adapters::TSkAdapterPtr<TSkDialogWnd> adapter;

private:
    // Kept as a pointer: callers pass string literals, which outlive the object.
    const wchar_t* className_;
};

TEST(SkinnedDialogs, TheCloseButtonAnswersItsHitUnlessTheClassCannotClose) {
    TFormSkinFixture skin;
    {
        TAdaptedWindow closable(L"TClosableDialog", 0);
        const TRect close = closable.adapter->CloseRect();
        ASSERT_FALSE(IsEmpty(close));
        // The close button is exactly one skin button wide.
        EXPECT_EQ(close.Right - close.Left, kButtonW);
        EXPECT_EQ(closable.HitAtCentre(close), HTCLOSE);
        // The client and the title left of the buttons are the window's own.
        EXPECT_EQ(HitAt(closable.wnd, 130, 120), HTCLIENT);
        // Half the top offset lies in the title band, left of the buttons: the window's own
        // caption hit.
        EXPECT_EQ(HitAt(closable.wnd, 100, closable.adapter->TopOffset() / 2), HTCAPTION);
        // A zoomed dialog's outer edge is an error, not a place to click through.
        ::ShowWindow(closable.wnd, SW_MAXIMIZE);
        // The zoomed window's corner lies on its outer edge.
        EXPECT_EQ(HitAt(closable.wnd, 0, 0), HTERROR);
        // Pins the value the adapter returns there.
        EXPECT_EQ(HTERROR, -2);
    }
    // With CS_NOCLOSE the button is still laid out but its hit is not HTCLOSE and CanClose is
    // false.
    TAdaptedWindow noClose(L"TNoCloseDialog", CS_NOCLOSE);
    const TRect close = noClose.adapter->CloseRect();
    ASSERT_FALSE(IsEmpty(close));
    EXPECT_NE(noClose.HitAtCentre(close), HTCLOSE);
    EXPECT_FALSE(noClose.adapter->CanClose());
}

// Pixels of a dialog (0xRRGGBB): in its adapter's image and in what the
// window shows (its own DC, not the screen, where other windows may lie over it).
struct TDialogPixels {
    // TColor keeps red in its low byte; the bytes are swapped into 0xRRGGBB, e.g. 0x00332211 gives
    // 0x112233.
    static uint32_t Rgb(TColor c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
    static uint32_t Cache(TSkDialogWnd& adapter, int x, int y) {
        // The top byte is masked off so only the colour is compared.
        return GetPixel32(adapter.SkinData()->CacheImage->View(), x, y) & 0xFFFFFFu;
    }
    // Read from the window's own DC, then brought to the same 0xRRGGBB order.
    static uint32_t Shown(HWND wnd, int x, int y) { return Rgb(TColor(ad::test::ShownWindowPixel(wnd, x, y))); }
};

TEST(SkinnedDialogs, TheTitleBandAndCaptionButtonsArePaintedFromTheSkinByState) {
    TFormSkinFixture skin;
    TAdaptedWindow window(L"TPaintedDialog", 0);
    TSkDialogWnd& adapter = *window.adapter;
    // Midway down the title band.
    const int titleY = adapter.TopOffset() / 2;
    const TRect close = adapter.CloseRect();
    const TPoint closeAt{(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2};
    struct Case {
        const char* name;
        BOOL active;
        uint32_t title;
    } cases[] = {{"active", TRUE, TDialogPixels::Rgb(kActiveTitleColor)}, {"inactive", FALSE, 0x808080u}};
    for (const Case& c : cases) {
        ::SendMessageW(window.wnd, WM_NCACTIVATE, c.active, 0);
        ::RedrawWindow(window.wnd, nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
        // Both the adapter's image and what the window shows must follow the state.
        EXPECT_EQ(TDialogPixels::Cache(adapter, 150, titleY), c.title) << c.name;
        EXPECT_EQ(TDialogPixels::Shown(window.wnd, 150, titleY), c.title) << c.name;
    }
    // Active, the close glyph is drawn in full: normal, then hot when pointed at.
    ::SendMessageW(window.wnd, WM_NCACTIVATE, TRUE, 0);
    // Before any hit test the button is in its normal state.
    EXPECT_EQ(TDialogPixels::Cache(adapter, closeAt.X, closeAt.Y), 0xC03020u);
    // The hit test itself makes the button hot, which changes the image at once.
    EXPECT_EQ(HitAt(window.wnd, closeAt.X, closeAt.Y), HTCLOSE);
    EXPECT_EQ(TDialogPixels::Cache(adapter, closeAt.X, closeAt.Y), 0xC03030u);
    // The window shows the hot image only after the queued paint is dispatched.
    ad::test::PumpPending();  // the window shows a paint once the queue is through
    EXPECT_EQ(TDialogPixels::Shown(window.wnd, closeAt.X, closeAt.Y), 0xC03030u);
}

// The activation changes while the dialog is hidden; shown again without
// an activation of its own, its title shows the state it was left in.
TEST(SkinnedDialogs, ATitleShowsTheActivationTheDialogGotWhileHidden) {
    // The activation is changed while the window is hidden, then shown without activation.
    TFormSkinFixture skin;
    TAdaptedWindow window(L"THiddenDialog", 0);
    TSkDialogWnd& adapter = *window.adapter;
    const int titleY = adapter.TopOffset() / 2;
    struct Case {
        const char* name;
        BOOL before, whileHidden;
        uint32_t title;
    } cases[] = {{"deactivated", TRUE, FALSE, 0x808080u},
                 {"activated", FALSE, TRUE, TDialogPixels::Rgb(kActiveTitleColor)}};
    for (const Case& c : cases) {
        // Each case's failures carry its name.
        SCOPED_TRACE(c.name);
        ::SendMessageW(window.wnd, WM_NCACTIVATE, c.before, 0);
        ::ShowWindow(window.wnd, SW_HIDE);
        ::SendMessageW(window.wnd, WM_NCACTIVATE, c.whileHidden, 0);
        ::ShowWindow(window.wnd, SW_SHOWNA);
        ::RedrawWindow(window.wnd, nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
        // The title must show the state received while hidden, not the one before hiding.
        EXPECT_EQ(TDialogPixels::Cache(adapter, 150, titleY), c.title);
        EXPECT_EQ(TDialogPixels::Shown(window.wnd, 150, titleY), c.title);
    }
}

TEST(SkinnedDialogs, TheSkinnedCloseButtonClosesTheDialogWithoutTheSystemsButtons) {
    TFormSkinFixture skin;
    // Records the commands the dialog receives.
    TCommandRecorder recorder;
    HWND wnd = ShownModalFrameDialog(&TCommandRecorder::Proc);
    auto* adapter = dynamic_cast<TSkDialogWnd*>(TSkMainWnd::GetAdapter(wnd));
    ASSERT_NE(adapter, nullptr);
    // The system menu was taken off by the adapter as the dialog was made.
    EXPECT_FALSE(StyleOf(wnd) & WS_SYSMENU);
    const TRect close = adapter->CloseRect();
    // The click goes by screen coordinates, as the real mouse messages carry them.
    const LPARAM at = ScreenPoint(wnd, (close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCLOSE, at);
    ::SendMessageW(wnd, WM_NCLBUTTONUP, HTCLOSE, at);
    ad::test::PumpPending();
    // Exactly one command: the skin's close reaches the dialog as IDCANCEL, with nothing before or
    // after.
    EXPECT_EQ(recorder.Commands, std::vector<WPARAM>{IDCANCEL}) << "the close reaches the dialog as a cancel";
    // Let go of the window, it has its system buttons back.
    PurgeProviderList();
    // Purging alone leaves the dialog's provider; freeing the list detaches the adapter from the
    // still-living window, which gives its styles back.
    FreeProviderList();
    EXPECT_TRUE(StyleOf(wnd) & WS_SYSMENU);
    EXPECT_FALSE(HasAdapter(wnd));
    ::DestroyWindow(wnd);
}

TEST(SkinnedDialogs, TheDialogBrushIsMadeOnceOverRepeatedRequests) {
    TFormSkinFixture skin;
    TAdaptedWindow window(L"TBrushDialog", 0);
    // The GDI count before the first request: the one brush allowed is made after it.
    const long gdiBefore = LiveGdiObjects();
    const LRESULT first = ::SendMessageW(window.wnd, WM_CTLCOLORDLG, 0, 0);
    ASSERT_NE(first, 0);
    // Two hundred more requests return the first handle.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(::SendMessageW(window.wnd, WM_CTLCOLORDLG, 0, 0), first);
    EXPECT_EQ(window.adapter->BrushesMade(), 1);
    // At most one new GDI object across all 201 requests.
    EXPECT_LE(LiveGdiObjects(), gdiBefore + 1);
    LOGBRUSH brush{};
    ASSERT_TRUE(::GetObjectW(reinterpret_cast<HBRUSH>(first), sizeof(brush), &brush));
    // The brush colour is read back from the handle and matched with the skin's form colour.
    EXPECT_EQ(brush.lbColor, ColorToRGB(skin.Manager->FormColor()));
}

// A dialog whose children are made in WM_INITDIALOG, as a template's are.
struct TDialogWithChildren {
    // Controls are made in WM_INITDIALOG as a template's are; a nonzero parameter adds two edits.
    static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM, LPARAM lParam) {
        if (msg != WM_INITDIALOG) return FALSE;
        const bool withEdit = lParam != 0;
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int y) {
            ::CreateWindowExW(0, cls, text, WS_CHILD | style, 10, y, 150, 20, wnd, nullptr, nullptr, nullptr);
        };
        child(L"Button", L"Text on the left", WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFTTEXT, 10);
        child(L"Static", L"Simple", WS_VISIBLE | SS_SIMPLE, 40);
        child(L"Button", L"Press", WS_VISIBLE | BS_PUSHBUTTON, 70);
        if (withEdit) {
            // Without WS_VISIBLE: this edit stays hidden.
            child(L"Edit", L"hidden", ES_LEFT, 100);
            child(L"Edit", L"shown", WS_VISIBLE | ES_LEFT, 130);
        }
        // TRUE lets the dialog manager set the focus.
        return TRUE;
    }
    explicit TDialogWithChildren(bool withEdit) {
        // The flag rides in as the creation parameter, which WM_INITDIALOG receives as lParam.
        wnd = HiddenModalFrameDialog(&Proc, 140, 110, withEdit);
    }
    ~TDialogWithChildren() { ::DestroyWindow(wnd); }
    TDialogWithChildren(const TDialogWithChildren&) = delete;
    TDialogWithChildren& operator=(const TDialogWithChildren&) = delete;

    TSkMainWnd* AdapterOf(const wchar_t* text) const { return ChildAdapterByText(wnd, text); }
    HWND wnd = nullptr;
};

TEST(SkinnedDialogs, ADialogsChildrenAreAdaptedAtItsFirstShowByClassAndStyle) {
    TFormSkinFixture skin;
    // Runs once without edits and once with them.
    for (bool withEdit : {false, true}) {
        TDialogWithChildren dialog(withEdit);
        ASSERT_TRUE(HasAdapter(dialog.wnd));
        // The dialog is activated once while it is made, after WM_INITDIALOG
        // made its children; the show adapts any left.
        ::ShowWindow(dialog.wnd, SW_SHOW);
        ad::test::PumpPending();
        EXPECT_NE(dynamic_cast<adapters::TSkCheckBoxWnd*>(dialog.AdapterOf(L"Text on the left")), nullptr);
        EXPECT_NE(dynamic_cast<adapters::TSkBtnWnd*>(dialog.AdapterOf(L"Press")), nullptr);
        TSkMainWnd* simple = dialog.AdapterOf(L"Simple");
        EXPECT_NE(dynamic_cast<adapters::TSkStaticWnd*>(simple), nullptr);
        EXPECT_EQ(dynamic_cast<adapters::TSkIconWnd*>(simple), nullptr) << "a simple static shows its text";
        auto* adapter = dynamic_cast<TSkDialogWnd*>(TSkMainWnd::GetAdapter(dialog.wnd));
        ASSERT_NE(adapter, nullptr);
        // An edit, even a hidden one, lets the dialog paint its own client.
        EXPECT_EQ(dialog.AdapterOf(L"hidden"), nullptr);
        // One shown with the dialog is adapted although the dialog was still
        // hidden when its children were.
        if (withEdit) {
            EXPECT_NE(dynamic_cast<adapters::TSkEditWnd*>(dialog.AdapterOf(L"shown")), nullptr);
        }
        if (withEdit) EXPECT_FALSE(adapter->SkipClientPaint);
        else EXPECT_EQ(adapter->SkipClientPaint, LOBYTE(LOWORD(::GetVersion())) > 5);
        // A second show or activation adapts nothing twice.
        const int adapters = TSkMainWnd::LiveCount();
        // Live adapters are counted across another activation so a second pass would show.
        ActivateAgain(dialog.wnd);
        EXPECT_EQ(TSkMainWnd::LiveCount(), adapters);
    }
}

TEST(SkinnedDialogs, ChildrenAreChosenByClassAndStyle) {
    using K = TSkDialogChildKind;
    struct Case {
        const char* name;
        const char* className;
        LONG_PTR style, exStyle;
        bool visible;
        K kind;
        bool clearsSkip;
    } cases[] = {
        {"push button", "button", BS_PUSHBUTTON, 0, true, K::Button, false},
        {"default button with an icon", "button", BS_DEFPUSHBUTTON | BS_ICON, 0, true, K::Button, false},
        {"check box with its text on the left", "button", BS_AUTOCHECKBOX | BS_LEFTTEXT, 0, true, K::CheckBox, false},
        {"radio button with its text on the left", "button", BS_AUTORADIOBUTTON | BS_LEFTTEXT, 0, true, K::CheckBox, false},
        {"three-state box", "button", BS_AUTO3STATE, 0, true, K::CheckBox, false},
        {"group box", "button", BS_GROUPBOX, 0, true, K::GroupBox, false},
        {"owner-drawn button", "button", BS_OWNERDRAW, 0, true, K::None, false},
        {"split button", "button", BS_SPLITBUTTON, 0, true, K::SplitButton, false},
        {"default split button", "button", BS_DEFSPLITBUTTON, 0, true, K::SplitButton, false},
        {"command link", "button", BS_COMMANDLINK, 0, true, K::SplitButton, false},
        {"default command link", "button", BS_DEFCOMMANDLINK, 0, true, K::None, false},
        {"class-library button", "tbutton", BS_PUSHBUTTON, 0, true, K::Button, false},
        {"class-library owner-drawn button", "tbutton", BS_OWNERDRAW, 0, true, K::Button, false},
        {"class-library default command link", "tbutton", BS_DEFCOMMANDLINK, 0, true, K::SplitButton, false},
        {"class-library check box", "tbutton", BS_AUTOCHECKBOX, 0, true, K::CheckBox, false},
        {"text static", "static", SS_LEFT, 0, true, K::Static, false},
        {"simple static keeps its text", "static", SS_SIMPLE, 0, true, K::Static, false},
        {"black frame stays a frame", "static", SS_BLACKFRAME, 0, true, K::Static, false},
        {"icon static", "static", SS_ICON, 0, true, K::Icon, false},
        {"icon static with a sunken edge", "static", SS_ICON, WS_EX_STATICEDGE, true, K::Edge, false},
        {"bitmap static", "static", SS_BITMAP, 0, true, K::Icon, false},
        {"grey rectangle", "static", SS_GRAYRECT, 0, true, K::None, false},
        {"owner-drawn static", "static", SS_OWNERDRAW, 0, true, K::None, false},
        {"edit", "edit", ES_LEFT, 0, true, K::Edit, true},
        {"invisible edit", "edit", ES_LEFT, 0, false, K::None, true},
        {"list box", "listbox", 0, 0, true, K::Edit, true},
        {"combo box", "combobox", CBS_DROPDOWN, 0, true, K::ComboBox, true},
        {"list view", "syslistview32", 0, 0, true, K::ListView, false},
        {"link", "syslink", 0, 0, true, K::Link, false},
        {"unknown class", "msctls_hotkey32", 0, 0, true, K::None, false},
        {"nested dialog page", "#32770", WS_CHILD, 0, true, K::TransPanel, false},
        {"folder browser", "shbrowseforfolder", 0, 0, true, K::TransPanel, false},
        {"size grip", "scrollbar", SBS_SIZEGRIP, 0, true, K::Sizer, false},
        {"plain scroll bar", "scrollbar", SBS_VERT, 0, true, K::None, false},
        {"tab control", "systabcontrol32", 0, 0, true, K::TabControl, false},
        {"owner-drawn tab control", "systabcontrol32", TCS_OWNERDRAWFIXED, 0, true, K::None, false},
        {"up-down", "msctls_updown32", 0, 0, true, K::Spin, false},
        {"track bar", "msctls_trackbar32", 0, 0, true, K::TrackBar, false},
        {"toolbar", "toolbarwindow32", 0, 0, true, K::ToolBar, false},
        {"visible band", "rebarwindow32", 0, 0, true, K::Container, false},
        {"hidden band", "rebarwindow32", 0, 0, false, K::None, false},
        {"progress bar keeps its progress", "msctls_progress32", 0, 0, true, K::None, false},
        {"notification sink", "ctrlnotifysink", 0, 0, true, K::None, false},
    };
    for (const Case& c : cases) {
        // The choice is made from the class name, style, extended style and visibility alone,
        // without a window.
        const TSkDialogChildChoice choice = ChooseDialogChildAdapter(c.className, c.style, c.exStyle, c.visible);
        EXPECT_EQ(choice.Kind, c.kind) << c.name;
        EXPECT_EQ(choice.ClearsSkipClientPaint, c.clearsSkip) << c.name;
    }
    // Sections the rows give, and the search field known by its height.
    EXPECT_STREQ(ChooseDialogChildAdapter("toolbarwindow32", TBSTYLE_WRAPABLE, 0, true).Section, "BAR");
    EXPECT_STREQ(ChooseDialogChildAdapter("toolbarwindow32", 0, 0, true).Section, "TRANSPARENT");
    EXPECT_STREQ(ChooseDialogChildAdapter("msctls_updown32", 0, 0, true).Section, "SPEEDBUTTON_SMALL");
    EXPECT_STREQ(ChooseDialogChildAdapter("systabcontrol32", 0, 0, true).Section, "PAGECONTROL");
    // Only a height of exactly 24 makes this class a search field: 23 and 25 stay unadapted.
    for (const int height : {23, 24, 25})
        EXPECT_EQ(ChooseDialogChildAdapter("directuihwnd", 0, 0, true, height).Kind, height == 24 ? K::Search : K::None)
            << height;
    // The rows whose adapters are marked as inside a standard dialog, and
    // those measured again as they come only over the dialog's image.
    struct Marks {
        const char* className;
        bool inStdDialog, frameFollowsImage;
    } marks[] = {{"edit", true, true},        {"combobox", true, true},  {"syslistview32", true, false},
                 {"listbox", true, false},    {"combolbox", false, false}, {"static", false, false},
                 {"button", false, false}};
    for (const Marks& m : marks) {
        const TSkDialogChildChoice choice = ChooseDialogChildAdapter(m.className, 0, 0, true);
        EXPECT_EQ(choice.InStdDialog, m.inStdDialog) << m.className;
        EXPECT_EQ(choice.FrameFollowsDialogImage, m.frameFollowsImage) << m.className;
    }
}

// A dialog with a split button, a command link, a list box and a list view.
struct TDialogWithButtons {
    // Four visible children in a column, 26 pixels apart.
    static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM, LPARAM) {
        if (msg != WM_INITDIALOG) return FALSE;
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int y) {
            ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, 22, wnd, nullptr, nullptr,
                              nullptr);
        };
        child(L"Button", L"Split", BS_SPLITBUTTON, 10);
        child(L"Button", L"Link", BS_COMMANDLINK, 36);
        child(L"ListBox", L"Box", WS_BORDER, 62);
        child(WC_LISTVIEWW, L"List", LVS_REPORT, 88);
        return TRUE;
    }
    // Shown and pumped at once, so the children are adapted when the test looks.
    TDialogWithButtons() {
        wnd = HiddenModalFrameDialog(&Proc, 140, 110);
        ::ShowWindow(wnd, SW_SHOW);
        ad::test::PumpPending();
    }
    ~TDialogWithButtons() { ::DestroyWindow(wnd); }
    TDialogWithButtons(const TDialogWithButtons&) = delete;
    TDialogWithButtons& operator=(const TDialogWithButtons&) = delete;
    TSkMainWnd* AdapterOf(const wchar_t* text) const { return ChildAdapterByText(wnd, text); }
    HWND wnd = nullptr;
};

TEST(SkinnedDialogs, SplitButtonsAndCommandLinksGetTheArrowButtonAndListsAreMarkedAsInTheDialog) {
    TFormSkinFixture skin;
    TDialogWithButtons dialog;
    ASSERT_TRUE(HasAdapter(dialog.wnd));
    for (const wchar_t* text : {L"Split", L"Link"}) {
        TSkMainWnd* adapter = dialog.AdapterOf(text);
        EXPECT_NE(dynamic_cast<adapters::TSkSplitBtnWnd*>(adapter), nullptr);
        // The null check keeps a missing adapter from crashing; the cast check above already fails
        // it.
        EXPECT_FALSE(adapter && adapter->InStdDialog);
    }
    for (const wchar_t* text : {L"Box", L"List"}) {
        TSkMainWnd* adapter = dialog.AdapterOf(text);
        ASSERT_NE(adapter, nullptr);
        EXPECT_TRUE(adapter->InStdDialog);
    }
}

// A class-library panel put into a standard dialog: the panel adapter, its
// labels in the skin's label colour showing the panel through, its button
// adapted as a class-library button, and the panel in the skin's form colour.
TEST(SkinnedDialogs, AClassLibraryPanelInADialogTakesTheSkinsColoursAndItsButtonItsAdapter) {
    // A class-library panel with a label and a button is made under a host form, then moved
    // natively into a shown standard dialog.
    TFormSkinFixture skin;
    TShownDialog dialog;
    TSkProvider* provider = FindProvider(dialog.wnd);
    ASSERT_NE(provider, nullptr);
    // The host is never shown, so the skin does not adapt it or its children.
    TForm host(nullptr);  // never shown: the skin leaves it alone
    auto* panel = new TPanel(&host);
    panel->SetParent(&host);
    panel->SetBounds(0, 0, 140, 60);
    auto* label = new TLabel(&host);
    label->SetParent(panel);
    label->SetText("Label");
    auto* button = new TButton(&host);
    button->SetParent(panel);
    button->SetBounds(10, 25, 80, 24);
    ::SetParent(panel->Handle(), dialog.wnd);
    // The button has no adapter before the dialog's children are adapted.
    ASSERT_EQ(TSkMainWnd::GetAdapter(button->Handle()), nullptr);
    // The panel's class-library parent is not the window it lies in: its
    // adapter's data is not given the control, which would ask that parent
    // for the background under it.
    EXPECT_EQ(panel->Parent(), &host);
    EXPECT_EQ(::GetParent(panel->Handle()), dialog.wnd);

    // Adapts the panel and, through it, its children.
    ASSERT_TRUE(CreateDialogChildAdapters(*provider, panel->Handle()));
    EXPECT_NE(dynamic_cast<adapters::TSkPanelWnd*>(TSkMainWnd::GetAdapter(panel->Handle())), nullptr);
    EXPECT_NE(dynamic_cast<adapters::TSkBtnWnd*>(TSkMainWnd::GetAdapter(button->Handle())), nullptr);
    EXPECT_EQ(label->Font().Color(), skin.Manager->Skin()->LabelTextColor());
    EXPECT_TRUE(label->ParentColor());
    EXPECT_EQ(panel->Color(), skin.Manager->FormColor());
    // The panel's adapter data holds no owner control, since the panel's class-library parent is
    // not the window it lies in.
    EXPECT_EQ(TSkMainWnd::GetAdapter(panel->Handle())->SkinData()->OwnerControl, nullptr);
    provider->ChildAdapters.clear();
    ::SetParent(panel->Handle(), host.Handle());
}

// An edit added to a shown dialog: its frame is measured again as its adapter
// comes (WM_NCCALCSIZE) when the dialog's image exists, else not until it paints.
TEST(SkinnedDialogs, AnEditsFrameIsMeasuredAsItsAdapterComesOnlyOverTheDialogsImage) {
    // An edit is added to an already shown dialog twice, once over an existing dialog image and
    // once without.
    TFormSkinFixture skin;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    TSkProvider* provider = FindProvider(dialog.wnd);
    ASSERT_NE(provider, nullptr);
    for (const bool withImage : {true, false}) {
        SCOPED_TRACE(withImage ? "the dialog's image exists" : "no image yet");
        // Repainting the frame builds the dialog's image; the second case empties it again.
        dialog.RepaintFrame();
        if (!withImage) dialog.adapter->SkinData()->EmptyCacheImage();
        ASSERT_EQ(dialog.adapter->SkinData()->CacheEmpty(), !withImage);
        HWND edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_BORDER, 10, 10, 120, 22, dialog.wnd, nullptr,
                                      nullptr, nullptr);
        int measured = 0;
        // Counts only WM_NCCALCSIZE with wParam set, the kind that measures a frame again.
        TWindowSubclass spy(edit, [&](TMessage& m) {
            if (m.Msg == WM_NCCALCSIZE && m.WParam) ++measured;
            return false;
        });
        ::ShowWindow(edit, SW_SHOWNA);
        // Reset after the show, so only what the adapter's creation causes is counted.
        measured = 0;
        ASSERT_TRUE(CreateDialogChildAdapters(*provider, edit));
        ASSERT_NE(TSkMainWnd::GetAdapter(edit), nullptr);
        EXPECT_TRUE(TSkMainWnd::GetAdapter(edit)->InStdDialog);
        // Measured only when the dialog's image exists.
        EXPECT_EQ(measured > 0, withImage);
        ::DestroyWindow(edit);
    }
}


// A dialog holding a tab control whose two pages are windows laid on it.
struct TTabDialog {
    // A plain class for the page windows laid on the tab control.
    static constexpr const wchar_t* kPageClass = L"AdTestDialogPage";
    static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM, LPARAM) {
        if (msg != WM_INITDIALOG) return FALSE;
        // The tab control clips its children, the two pages laid on it.
        HWND tabs = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 8, 200, 120,
                                      wnd, nullptr, nullptr, nullptr);
        // Each tab gets an item and a page window made as a child of the tab control, below its
        // tabs.
        for (const wchar_t* caption : {L"One", L"Two"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(caption);
            ::SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            ::CreateWindowExW(0, kPageClass, L"", WS_CHILD | WS_VISIBLE, 4, 28, 190, 88, tabs, nullptr, nullptr,
                              nullptr);
        }
        return TRUE;
    }
    TTabDialog() {
        // The function-local static registers the class once per process; later dialogs reuse it.
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &PlainProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = kPageClass;
            return ::RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        // Hidden at first, so the test shows it.
        wnd = HiddenModalFrameDialog(&Proc, 150, 100);
    }
    ~TTabDialog() {
        if (::IsWindow(wnd)) ::DestroyWindow(wnd);
    }
    TTabDialog(const TTabDialog&) = delete;
    TTabDialog& operator=(const TTabDialog&) = delete;
    HWND wnd = nullptr;
};

TEST(SkinnedDialogs, TabDialogsOpenedAndClosedLeaveNoPageAdapter) {
    TFormSkinFixture skin;
    // Baselines for page adapters and live adapters, since others may exist before the loop.
    const int pages = adapters::PageAdapterCount(), live = TSkMainWnd::LiveCount();
    long objects = 0;
    for (int i = 0; i < 100; ++i) {
        {
            TTabDialog dialog;
            ASSERT_TRUE(HasAdapter(dialog.wnd));
            ::ShowWindow(dialog.wnd, SW_SHOW);
            ad::test::PumpPending();
            HWND tabs = ::FindWindowExW(dialog.wnd, nullptr, WC_TABCONTROLW, nullptr);
            ASSERT_NE(dynamic_cast<adapters::TSkPageControlWnd*>(TSkMainWnd::GetAdapter(tabs)), nullptr);
            // Both pages are adapted while the dialog lives.
            ASSERT_EQ(adapters::PageAdapterCount(), pages + 2) << "round " << i;
        }
        // The GDI baseline is taken after ten rounds, and the last round must end at or under it.
        if (i == 9) objects = LiveGdiObjects();
        // Destroying the dialog leaves no page adapter behind.
        ASSERT_EQ(adapters::PageAdapterCount(), pages) << "round " << i;
    }
    // The last dialog's provider goes with the next look at the providers.
    EXPECT_EQ(CountVisibleSkinnedDialogs(), 0);
    EXPECT_EQ(TSkMainWnd::LiveCount(), live);
    EXPECT_LE(LiveGdiObjects(), objects);
}

// The dialog's system menu: items by border kind, buttons and state.
const TMenuItem* DialogMenuItem(TSkDialogWnd& adapter, const std::string& name) {
    // A linear search by item name; null without a menu or without such an item.
    TSkSystemMenu* menu = adapter.SystemMenu();
    for (int i = 0; menu && i < menu->Items().Count(); ++i)
        if (menu->Items().Items(i)->Name == name) return menu->Items().Items(i);
    return nullptr;
}

TEST(SkinnedDialogs, TheSystemMenuShowsAndAllowsItsItemsByBorderKindButtonsAndState) {
    TFormSkinFixture skin;
    // Caption without system menu; each case adds its own bits.
    constexpr DWORD kCaption = WS_POPUP | WS_CAPTION;
    constexpr DWORD kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Per item, in the order Restore, Move, Size, Minimize, Maximize, Close:
    // '-' hidden, 'x' shown but disabled, 'o' shown and enabled.
    const struct Case {
        const char* name;
        DWORD style;
        int show;
        int borderKind;
        const char* items;
    } cases[] = {
        {"modal frame", kCaption | WS_SYSMENU | DS_MODALFRAME, SW_SHOWNA, 0, "-o---o"},
        {"sizeable with boxes", kCaption | WS_SYSMENU | WS_THICKFRAME | kBoxes, SW_SHOWNA, 3, "xooooo"},
        {"sizeable with boxes, zoomed", kCaption | WS_SYSMENU | WS_THICKFRAME | kBoxes, SW_MAXIMIZE, 3, "oxooxo"},
        {"without a system menu", kCaption | WS_THICKFRAME | WS_MAXIMIZEBOX, SW_SHOWNA, 3, "-oo-o-"},
        {"captionless popup", WS_POPUP | WS_SYSMENU, SW_SHOWNA, 2, "-o---o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same class name each round: the previous window's destructor unregistered it.
        TAdaptedWindow window(L"TSystemMenuDialog", 0, c.style);
        ::ShowWindow(window.wnd, c.show);
        TSkDialogWnd& adapter = *window.adapter;
        EXPECT_EQ(adapter.BorderKind, c.borderKind);
        // The items are brought up to date with the window's state before they are read.
        adapter.SystemMenu()->UpdateItems();
        const char* names[] = {"miRestore", "miMove", "miSize", "miMinimize", "miMaximize", "miClose"};
        for (int i = 0; i < 6; ++i) {
            const TMenuItem* item = DialogMenuItem(adapter, names[i]);
            ASSERT_NE(item, nullptr) << names[i];
            // Hidden first, then enabled or not, giving '-', 'o' or 'x'.
            const char seen = !item->Visible ? '-' : item->Enabled ? 'o' : 'x';
            EXPECT_EQ(seen, c.items[i]) << names[i];
        }
    }
}

// The system commands a window received; kept from it (no move or size loop).
std::vector<WPARAM>* g_sysCommands = nullptr;
// Records the command with its low four bits masked off, as Windows reserves them; returning 0
// keeps the default handling, and with it any move or size loop, from running.
LRESULT CALLBACK SysCommandProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOMMAND) {
        // Recorded only while a test has set the vector.
        if (g_sysCommands) g_sysCommands->push_back(wParam & 0xFFF0);
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST(SkinnedDialogs, TheSystemMenuItemsSendTheirCommandsAndCloseShowsAltF4) {
    TFormSkinFixture skin;
    std::vector<WPARAM> commands;
    g_sysCommands = &commands;
    {
        TAdaptedWindow window(L"TSystemMenuCommands", 0,
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                              &SysCommandProc);
        TSkSystemMenu* menu = window.adapter->SystemMenu();
        ASSERT_NE(menu, nullptr);
        // Six commands, with a separator named "" before Close.
        const std::vector<std::string> order = {"miRestore", "miMove", "miSize", "miMinimize", "miMaximize", "", "miClose"};
        ASSERT_EQ(menu->Items().Count(), int(order.size()));
        for (int i = 0; i < menu->Items().Count(); ++i) EXPECT_EQ(menu->Items().Items(i)->Name, order[size_t(i)]);
        EXPECT_TRUE(menu->Items().Items(5)->IsLine());
        // The close item carries a fixed shortcut value.
        EXPECT_EQ(DialogMenuItem(*window.adapter, "miClose")->ShortCut, 0x8073);
        const struct {
            const char* name;
            WPARAM command;
        } cases[] = {{"miRestore", SC_RESTORE}, {"miMove", SC_MOVE},         {"miSize", SC_SIZE},
                     {"miMinimize", SC_MINIMIZE}, {"miMaximize", SC_MAXIMIZE}, {"miClose", SC_CLOSE}};
        for (const auto& c : cases) {
            commands.clear();
            // DialogMenuItem hands out a const item; clicking needs a mutable one.
            const_cast<TMenuItem*>(DialogMenuItem(*window.adapter, c.name))->Click();
            EXPECT_EQ(commands, std::vector<WPARAM>{c.command}) << c.name;
        }
    }
    // Cleared so the procedure records nothing after the vector is gone.
    g_sysCommands = nullptr;
}

// What an open popup menu showed, read by a timer that then ends the menu;
// during runs inside the menu's loop first.
struct TMenuSeen {
    bool Seen = false;
    bool Adapted = false;
};

// open() blocks in the menu's modal loop; the timer fires inside it every 10 ms, looks for the
// open popup and, once found or after 300 ticks (about three seconds), records it, stops, runs
// during and ends the menu.
TMenuSeen WhileMenuOpen(const std::function<void()>& open, const std::function<void()>& during = {}) {
    TMenuSeen seen;
    TTimer closer(nullptr);
    closer.SetInterval(10);
    int ticks = 0;
    closer.OnTimer = [&](TObject*) {
        HWND popup = OpenPopupWindow();
        // Keeps waiting while no popup shows and the tick limit is not reached.
        if (!popup && ++ticks < 300) return;
        seen.Seen = popup != nullptr;
        seen.Adapted = popup && HasAdapter(popup);
        // Stopped before during runs, so the timer cannot fire again inside it.
        closer.SetEnabled(false);
        if (during) during();
        ::EndMenu();
    };
    open();
    return seen;
}

TEST(SkinnedDialogs, TheIconAndARightClickOnTheCaptionOpenTheSkinnedSystemMenu) {
    TFormSkinFixture skin;
    TAdaptedWindow window(L"TSystemMenuPopup", 0);
    // A point in the title band, in screen coordinates.
    const LPARAM caption = ScreenPoint(window.wnd, 100, window.adapter->TopOffset() / 2);
    const struct {
        const char* name;
        UINT down, up;
        WPARAM hit;
    } cases[] = {{"icon", WM_NCLBUTTONDOWN, 0, HTSYSMENU}, {"caption", WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, HTCAPTION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMenuSeen seen = WhileMenuOpen([&] {
            ::SendMessageW(window.wnd, c.down, c.hit, caption);
            if (c.up) ::SendMessageW(window.wnd, c.up, c.hit, caption);
        });
        EXPECT_TRUE(seen.Seen);
        EXPECT_TRUE(seen.Adapted) << "drawn by the skin";
        // The adapter's modal state has ended once the menu closed.
        EXPECT_FALSE(window.adapter->MenuRunning());
    }
    // The menu is drawn by its owner, the skin.
    EXPECT_TRUE(window.adapter->SystemMenu()->OwnerDraw);
}

// A dialog that destroys itself when asked to close, and the provider entries
// left once it did (the creation hook purges the list on any activation).
int g_entriesAfterClose = -1;
// On WM_CLOSE the dialog destroys itself, then purges the provider list at once and records how
// many entries are left.
INT_PTR CALLBACK DestroyOnCloseProc(HWND wnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) {
        ::DestroyWindow(wnd);
        PurgeProviderList();
        g_entriesAfterClose = ProviderListCount();
        return TRUE;
    }
    // Otherwise TRUE only for WM_INITDIALOG.
    return msg == WM_INITDIALOG;
}

TEST(SkinnedDialogs, ADialogClosedFromItsSystemMenuKeepsItsAdapterUntilTheMenuHasClosed) {
    TFormSkinFixture skin;
    HWND wnd = ShownModalFrameDialog(&DestroyOnCloseProc);
    auto* adapter = dynamic_cast<TSkDialogWnd*>(TSkMainWnd::GetAdapter(wnd));
    ASSERT_NE(adapter, nullptr);
    // The shown dialog is the only provider entry.
    ASSERT_EQ(ProviderListCount(), 1);
    g_entriesAfterClose = -1;
    const LPARAM caption = ScreenPoint(wnd, 40, adapter->TopOffset() / 2);
    const TMenuSeen seen = WhileMenuOpen([&] { ::SendMessageW(wnd, WM_NCRBUTTONUP, HTCAPTION, caption); },
                                         [&] { const_cast<TMenuItem*>(DialogMenuItem(*adapter, "miClose"))->Click(); });
    EXPECT_TRUE(seen.Seen);
    EXPECT_FALSE(::IsWindow(wnd));
    // One entry left: the purge keeps the adapter whose menu is still open.
    EXPECT_EQ(g_entriesAfterClose, 1) << "the adapter whose menu is open is not freed";
    // Once the menu has closed, the next purge frees it.
    PurgeProviderList();
    EXPECT_EQ(ProviderListCount(), 0);
}

}  // namespace
}  // namespace ad::skin::forms
