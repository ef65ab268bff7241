// The standard dialog's title state under window messages, on ownerless
// dialogs: double clicks on the caption and the icon, a maximise button left
// hot by its command, owner-drawn static items over the skinned background,
// and the messages after which the title is rendered anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/Messages.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

constexpr DWORD kSizeable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

TEST(SkinnedDialogMessages, DoubleClicksOnTheCaptionMaximiseAndRestoreAndOnTheIconClose) {
    TFormSkinFixture skin;
    struct Case {
        const char* name;
        DWORD style;
        WPARAM hit;
        std::vector<bool> zoomedAfterEach;  // one double click after the other
        std::vector<WPARAM> commands;
    } cases[] = {
        {"caption of a sizeable dialog", kSizeable, HTCAPTION, {true, false}, {}},
        {"caption without a maximise box", kModal, HTCAPTION, {false}, {}},
        {"icon", kModal, HTSYSMENU, {false}, {IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandRecorder recorder;
        TShownDialog dialog(c.style, &TCommandRecorder::Proc);
        ASSERT_NE(dialog.adapter, nullptr);
        for (bool zoomed : c.zoomedAfterEach) {
            ::SendMessageW(dialog.wnd, WM_NCLBUTTONDBLCLK, c.hit, ScreenPoint(dialog.wnd, 30, 5));
            ad::test::PumpPending();
            EXPECT_EQ(bool(::IsZoomed(dialog.wnd)), zoomed);
            // The system menu follows: Restore only for a zoomed window.
            EXPECT_EQ(dialog.adapter->CanRestore(), zoomed);
        }
        EXPECT_EQ(recorder.Commands, c.commands);
    }
}

TEST(SkinnedDialogMessages, AMaximiseButtonLeftHotByItsCommandIsPaintedNormalAgain) {
    TFormSkinFixture skin;
    TShownDialog dialog(kSizeable);
    ASSERT_NE(dialog.adapter, nullptr);
    TSkDialogWnd& adapter = *dialog.adapter;
    constexpr uint32_t kNormal = 0x20A040, kHot = 0x20A050;  // the fixture's maximise glyph frames
    for (WPARAM command : {WPARAM(SC_MAXIMIZE), WPARAM(SC_RESTORE)}) {
        SCOPED_TRACE(command);
        TRect r = adapter.ButtonRect(HTMAXBUTTON);
        ASSERT_FALSE(IsEmpty(r));
        TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        ASSERT_EQ(HitAt(dialog.wnd, at.X, at.Y), HTMAXBUTTON);
        EXPECT_EQ(CachePixel(adapter, at.X, at.Y), kHot);
        ::SendMessageW(dialog.wnd, WM_SYSCOMMAND, command, 0);
        ad::test::PumpPending();
        r = adapter.ButtonRect(HTMAXBUTTON);
        at = {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        EXPECT_EQ(CachePixel(adapter, at.X, at.Y), kNormal);
        EXPECT_EQ(Rgb(ad::test::ShownWindowPixel(dialog.wnd, at.X, at.Y)), kNormal);
    }
}

// A dialog with an owner-drawn static item that records the item DC's background mode.
int g_itemBkMode = 0;
INT_PTR CALLBACK OwnerDrawProc(HWND wnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 10, 80, 20, wnd, nullptr,
                          nullptr, nullptr);
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        g_itemBkMode = ::GetBkMode(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hDC);
        return TRUE;
    }
    return FALSE;
}

TEST(SkinnedDialogMessages, AnOwnerDrawnStaticItemDrawsOverTheSkinnedBackground) {
    TFormSkinFixture skin;
    g_itemBkMode = 0;
    TShownDialog dialog(kModal, &OwnerDrawProc);
    ASSERT_NE(dialog.adapter, nullptr);
    ::RedrawWindow(dialog.wnd, nullptr, nullptr, kRedrawChildrenNow);
    EXPECT_EQ(g_itemBkMode, TRANSPARENT);
}

TEST(SkinnedDialogMessages, PrivateRepaintMessagesAndHidingRenderTheTitleAnew) {
    TFormSkinFixture skin;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    struct Case {
        const char* name;
        UINT msg;
        int renders;
    } cases[] = {{"nothing", WM_NULL, 0},
                 {"repaint", WM_USER + 1, 1},
                 {"frame repaint", 1324, 1},
                 {"other frame repaint", 1326, 1},
                 {"hidden", CM_VISIBLECHANGED, 1}};
    for (const Case& c : cases) {
        const int before = dialog.adapter->CacheBuilds();
        ::SendMessageW(dialog.wnd, c.msg, 0, 0);
        dialog.RepaintFrame();
        EXPECT_EQ(dialog.adapter->CacheBuilds(), before + c.renders) << c.name;
    }
}

// ---- What the system is asked around the dialog's show ----

struct TShowSeen {
    bool layeredAtShow = false;
    std::vector<std::pair<HWND, DWORD>> attributes;  // transitions switched off, by window
};
TShowSeen* g_showSeen = nullptr;

INT_PTR CALLBACK ShowRecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_SHOWWINDOW && wParam && g_showSeen)
        g_showSeen->layeredAtShow = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    return msg == WM_INITDIALOG;
}

HRESULT WINAPI RecordingAttribute(HWND wnd, DWORD attribute, LPCVOID value, DWORD size) {
    if (g_showSeen && attribute == 3 && size == sizeof(BOOL) && *static_cast<const BOOL*>(value))
        g_showSeen->attributes.push_back({wnd, attribute});
    return E_NOTIMPL;
}

// Under desktop composition (off under Wine: put in here) the dialog is
// layered while its own procedure shows it, so that the system's transition
// of the unskinned window stays unseen, and its transitions are switched off
// again; without composition nothing of it happens.
TEST(SkinnedDialogMessages, UnderCompositionTheShowIsLayeredAndTheTransitionsStayOff) {
    TFormSkinFixture skin;
    bool (*savedComposition)() = SkinCompositionEnabled;
    const auto savedAttribute = MutableDwmTable().SetWindowAttribute;
    MutableDwmTable().SetWindowAttribute = &RecordingAttribute;
    for (const bool composition : {false, true}) {
        SCOPED_TRACE(composition ? "composition" : "no composition");
        SkinCompositionEnabled = composition ? +[] { return true; } : +[] { return false; };
        TShowSeen seen;
        g_showSeen = &seen;
        TShownDialog dialog(kModal, &ShowRecordingProc);
        g_showSeen = nullptr;
        ASSERT_NE(dialog.adapter, nullptr);
        EXPECT_EQ(seen.layeredAtShow, composition);
        EXPECT_FALSE(::GetWindowLongPtrW(dialog.wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
        const bool switchedOff =
            std::find(seen.attributes.begin(), seen.attributes.end(), std::pair<HWND, DWORD>{dialog.wnd, 3}) !=
            seen.attributes.end();
        EXPECT_EQ(switchedOff, composition);
    }
    SkinCompositionEnabled = savedComposition;
    MutableDwmTable().SetWindowAttribute = savedAttribute;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

INT_PTR CALLBACK OwnShapeProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == 0xBC4D && wParam == 0x41A2) {
        ::SetWindowLongPtrW(wnd, DWLP_MSGRESULT, 0x41A2);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// The skin cuts the frame's corners out of a dialog's window, unless the
// dialog says it keeps its own shape; and the dialog class keeps no copy of
// what a skinned dialog covers.
TEST(SkinnedDialogMessages, TheCornersAreCutUnlessTheDialogKeepsItsShapeAndTheClassSavesNoBits) {
    TFormSkinFixture skin;
    struct Case {
        const char* name;
        DLGPROC proc;
        bool shaped;
    } cases[] = {{"plain dialog", &PlainDialogProc, true}, {"keeps its shape", &OwnShapeProc, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShownDialog dialog(kModal, c.proc);
        ASSERT_NE(dialog.adapter, nullptr);
        dialog.RepaintFrame();
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(::GetWindowRgn(dialog.wnd, region.Get()) != ERROR, c.shaped);
        EXPECT_FALSE(::GetClassLongPtrW(dialog.wnd, GCL_STYLE) & CS_SAVEBITS);
    }
}

}  // namespace
}  // namespace ad::skin::forms
