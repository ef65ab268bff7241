// The adapter base: attaching and giving back, the subclass chain in either
// order, what reaches the procedures below, the common skin commands, the
// unit's start-up, and repeated attach/detach without leaks.
#include "skin/adapters/SkMainWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using test::TAdapterSkinFixture;
using test::THostWindow;
using test::TSpy;

// The base alone: common messages only.
class TPlainAdapter : public TSkMainWnd {
protected:
    using TSkMainWnd::TSkMainWnd;
};

// Creates a TPlainAdapter over the window with a null second argument, the fixture's manager and
// default skin parameters. The returned pointer owns the adapter, and the tests detach by
// resetting it.
TSkAdapterPtr<TPlainAdapter> Attach(HWND wnd, TSkinManager& manager) {
    return TSkMainWnd::Create<TPlainAdapter>(wnd, nullptr, &manager, TSkSkinParams{});
}

// Sends a skin command to the top of the window's procedure chain, with the command packed into
// wParam by SkinCommandWParam. When no skinned layer answers, the result comes from the window's
// own procedure, which these tests expect to be 0.
LRESULT Command(HWND wnd, int command, LPARAM lParam = 0) {
    return ::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(command), lParam);
}

// Attaching registers the adapter under the window, and the same skin data is reachable three
// ways. The caption is read from the window text each time, so SetWindowText shows through at
// once.
TEST(SkMainWnd, AttachingSetsThePropertiesAndTheCommandsAnswerUntilTheWindowGoes) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    auto adapter = Attach(button, skin.Manager);
    EXPECT_EQ(TSkMainWnd::GetAdapter(button), adapter.get());
    EXPECT_EQ(Command(button, SKC_ISSKINNED), 1);
    EXPECT_EQ(Command(button, SKC_GETADAPTER), reinterpret_cast<LRESULT>(adapter.get()));
    EXPECT_EQ(Command(button, SKC_GETSKINDATA), reinterpret_cast<LRESULT>(adapter->SkinData()));
    EXPECT_EQ(SkinDataOfWindow(button), adapter->SkinData());
    EXPECT_EQ(adapter->Caption(), "OK");
    ::SetWindowTextW(button, L"Apply");
    EXPECT_EQ(adapter->Caption(), "Apply");
    // A null section name is refused with 0. The lowercase "button" is accepted and stored as
    // "BUTTON".
    EXPECT_EQ(Command(button, SKC_SETSECTION, 0), 0);
    EXPECT_EQ(Command(button, SKC_SETSECTION, reinterpret_cast<LPARAM>("button")), 1);
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "BUTTON");

    adapter->SkinData()->GlowIndex = 2;  // a glow shown over the button goes with it
    ::DestroyWindow(button);
    // After DestroyWindow the adapter still exists and reports Destroyed(). Its GlowIndex has gone
    // from 2 back to -1.
    EXPECT_TRUE(adapter->Destroyed());
    EXPECT_EQ(adapter->SkinData()->GlowIndex, -1);
    adapter.reset();  // freeing after the window went touches nothing
}

TEST(SkMainWnd, AnAdapterAndAForeignSubclassComeOffInEitherOrder) {
    TAdapterSkinFixture skin;
    THostWindow host;
    // Each pass uses a fresh button, so both removal orders start from the same chain: the
    // button's procedure, the adapter above it, then the spy on top.
    for (bool adapterFirst : {true, false}) {
        SCOPED_TRACE(adapterFirst ? "adapter removed first" : "foreign subclass removed first");
        HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
        // Read before any layer is added, so it can be compared once both layers are gone.
        const LONG_PTR ownProc = ::GetWindowLongPtrW(button, GWLP_WNDPROC);
        auto adapter = Attach(button, skin.Manager);
        auto foreign = std::make_unique<TSpy>(button);  // hooked above the adapter
        if (adapterFirst) {
            adapter.reset();
            // Cleared so that Saw reports only the command sent after the adapter left.
            foreign->Seen.clear();
            // The adapter is gone while the spy above it stays, so the command passes through the
            // spy and the button's procedure answers 0.
            EXPECT_EQ(Command(button, SKC_ISSKINNED), 0);
            EXPECT_TRUE(foreign->Saw(SKM_SKINCMD));  // the foreign layer keeps working
            EXPECT_EQ(::GetPropW(button, kSkinAdapterProp), nullptr);
            foreign.reset();
        } else {
            foreign.reset();
            EXPECT_EQ(Command(button, SKC_ISSKINNED), 1);  // the adapter keeps working
            adapter.reset();
        }
        // Every layer gone: the window has its own procedure again and still works.
        EXPECT_EQ(::GetWindowLongPtrW(button, GWLP_WNDPROC), ownProc);
        // With no adapter left, the command gets 0. The button still handles ordinary messages:
        // "OK" reads back as 2 characters into the 8-character buffer.
        EXPECT_EQ(Command(button, SKC_ISSKINNED), 0);
        wchar_t text[8] = {};
        EXPECT_EQ(::GetWindowTextW(button, text, 8), 2);
        ::DestroyWindow(button);
    }
}

TEST(SkMainWnd, BelowTheAdapterPrintArrivesAsPaintWithTheSameDCAndUIStateNever) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    // Hooked before the adapter, so the spy sits below it and sees only what the adapter passes
    // down.
    TSpy below(button);
    auto adapter = Attach(button, skin.Manager);

    ::SendMessageW(button, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // The adapter keeps UI-state updates to itself.
    EXPECT_FALSE(below.Saw(WM_UPDATEUISTATE));

    // A memory DC with an 80x24 DIB selected, the button's size, gives WM_PRINT a real target.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    DibSection32 bitmap(80, 24);
    SelectObjectScope select(dc.Get(), bitmap.Get());
    below.Seen.clear();
    ::SendMessageW(button, WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    // The WM_PRINT itself never reaches below. A WM_PAINT arrives instead, and its wParam is the
    // very DC handed to WM_PRINT.
    EXPECT_FALSE(below.Saw(WM_PRINT));
    auto paint = std::find_if(below.Seen.begin(), below.Seen.end(), [](const TMessage& m) { return m.Msg == WM_PAINT; });
    ASSERT_NE(paint, below.Seen.end());
    EXPECT_EQ(paint->WParam, reinterpret_cast<WPARAM>(dc.Get()));
}

// Whether the window's visual style was changed: the system tells the window
// (WM_THEMECHANGED) each time its theme is set.
TEST(SkMainWnd, OnlyAdaptersOfOrdinaryWindowsTurnTheVisualStyleOffAndGiveItBack) {
    TAdapterSkinFixture skin;
    THostWindow host;
    // Only a case with no section that is not a standard dialog's child expects WM_THEMECHANGED
    // below. A "DIALOG" section or AdaptingDialogChildren keeps the visual style as it is.
    struct Case {
        const char* name;
        const char* section;
        bool dialogChild;
        bool turnedOff;
    } cases[] = {
        {"an ordinary window", "", false, true},
        {"a dialog's section", "DIALOG", false, false},
        {"a standard dialog's child", "", true, false},
        {"a standard dialog's child with a section", "BUTTON", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
        TSpy below(button);
        TSkSkinParams params;
        params.SkinSection = c.section;
        // The flag is set only around Create and cleared right after, so later cases and tests
        // start from false.
        AdaptingDialogChildren = c.dialogChild;
        auto adapter = TSkMainWnd::Create<TPlainAdapter>(button, nullptr, &skin.Manager, params);
        AdaptingDialogChildren = false;
        EXPECT_EQ(below.Saw(WM_THEMECHANGED), c.turnedOff);
        // Cleared so the second check sees only what detaching sends.
        below.Seen.clear();
        adapter.reset();
        EXPECT_EQ(below.Saw(WM_THEMECHANGED), c.turnedOff);  // given back as it was taken
        ::DestroyWindow(button);
    }
}

TEST(SkMainWnd, TheCacheWaitsWhileTheParentIsNotReady) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    bool ready = false;
    // The parent answers only a skin command that asks for its background and carries a non-null
    // request. Kind follows ready; the colour is fixed.
    TWindowSubclass parent(host.Handle(), [&](TMessage& m) {
        if (m.Msg != SKM_SKINCMD || SkinCommandOf(m.WParam) != SKC_GETPARENTBG || !m.LParam) return false;
        auto& request = *reinterpret_cast<TSkParentBgRequest*>(m.LParam);
        request.Kind = ready ? pbColor : pbNotReady;
        request.Color = 0x00304050;
        return true;
    });
    auto adapter = Attach(button, skin.Manager);
    TSkinCommonData& data = *adapter->SkinData();
    // Updating starts off and BgChanged starts on, so the effect of each SKC_CACHEVALID can be
    // seen.
    data.Updating = false;
    data.BgChanged = true;
    Command(button, SKC_CACHEVALID);
    EXPECT_TRUE(data.Updating) << "not ready: the control waits";
    EXPECT_TRUE(data.BgChanged) << "and its cache stays to be made";
    // Once the parent reports a colour, the same command builds the cache, and both flags end
    // false.
    ready = true;
    data.Updating = false;
    Command(button, SKC_CACHEVALID);
    EXPECT_FALSE(data.Updating);
    EXPECT_FALSE(data.BgChanged);
}

TEST(SkMainWnd, CommandsPassThroughForAnotherManagerOrAnInactiveSkin) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    TSpy below(button);
    auto adapter = Attach(button, skin.Manager);
    // A second manager, used only as one that differs from the fixture's.
    TSkinManager other(nullptr);

    // Another manager's skin news changes nothing here but goes on down.
    below.Seen.clear();
    // lParam names the other manager, so the adapter leaves its skin data in place and passes the
    // command below.
    Command(button, SKC_SKINREMOVED, reinterpret_cast<LPARAM>(&other));
    EXPECT_TRUE(below.Saw(SKM_SKINCMD));
    EXPECT_EQ(SkinDataOfWindow(button), adapter->SkinData());

    // An inactive skin: every command is passed on untouched.
    skin.Manager.SetActive(false);
    below.Seen.clear();
    EXPECT_EQ(Command(button, SKC_ISSKINNED), 0);
    EXPECT_TRUE(below.Saw(SKM_SKINCMD));
    skin.Manager.SetActive(true);
    EXPECT_EQ(Command(button, SKC_ISSKINNED), 1);
}

// Counts how often each level's RestoreWindow runs, and whether the adapter
// still heard its window while restoring (the counts outlive the adapter).
constexpr UINT kProbe = WM_APP + 7;
// Global so that the counts can be read after the adapter is freed. Each loop pass resets it.
struct TRestoreLog {
    int Restores = 0, ChildRestores = 0;
    bool AdapterHeardProbe = false;
};
TRestoreLog g_restoreLog;

class TRestoringAdapter : public TSkMainWnd {
protected:
    using TSkMainWnd::TSkMainWnd;
    // Sends kProbe to its own window with restoring_ set. Listen can then tell whether the
    // adapter's procedure was still in the chain during the restore. Afterwards it chains to the
    // base restore.
    void RestoreWindow() override {
        ++g_restoreLog.Restores;
        restoring_ = true;
        ::SendMessageW(WindowHandle(), kProbe, 0, 0);
        restoring_ = false;
        TSkMainWnd::RestoreWindow();
    }
    // Both procedures listen, so the probe is noticed whether or not the skin is active.
    void SkinnedWndProc(TMessage& m) override {
        Listen(m);
        TSkMainWnd::SkinnedWndProc(m);
    }
    void UnskinnedWndProc(TMessage& m) override {
        Listen(m);
        TSkMainWnd::UnskinnedWndProc(m);
    }
    void Listen(const TMessage& m) const {
        if (m.Msg == kProbe && restoring_) g_restoreLog.AdapterHeardProbe = true;
    }

private:
    bool restoring_ = false;
};
// Adds a second override level, so the test can check that the most derived RestoreWindow runs and
// that the parent override runs through it.
class TRestoringChild : public TRestoringAdapter {
protected:
    using TRestoringAdapter::TRestoringAdapter;
    void RestoreWindow() override {
        ++g_restoreLog.ChildRestores;
        TRestoringAdapter::RestoreWindow();
    }
};

TEST(SkMainWnd, FreeingRunsTheMostDerivedRestoreOnceAfterGivingTheWindowBack) {
    TAdapterSkinFixture skin;
    THostWindow host;
    // Covers both ends: the window destroyed before the adapter is freed, and the adapter freed on
    // a live window.
    for (bool windowGoesFirst : {false, true}) {
        SCOPED_TRACE(windowGoesFirst ? "window destroyed, then the adapter freed" : "adapter freed, window lives");
        g_restoreLog = {};
        HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
        const LONG_PTR ownProc = ::GetWindowLongPtrW(button, GWLP_WNDPROC);
        TSpy below(button);
        auto adapter = TSkMainWnd::Create<TRestoringChild>(button, nullptr, &skin.Manager, TSkSkinParams{});
        if (windowGoesFirst) {
            // The spy is unhooked before destruction, leaving only the adapter's layer on the
            // window.
            below.Hook.reset();
            ::DestroyWindow(button);
            EXPECT_TRUE(adapter->Destroyed());
            adapter.reset();
        } else {
            // The probe sent during RestoreWindow reaches the spy but not the adapter. So the
            // adapter's procedure was already out of the chain when RestoreWindow ran.
            adapter.reset();
            EXPECT_FALSE(g_restoreLog.AdapterHeardProbe);  // its procedure was given back first
            EXPECT_TRUE(below.Saw(kProbe));
            below.Hook.reset();
            EXPECT_EQ(::GetWindowLongPtrW(button, GWLP_WNDPROC), ownProc);
            ::DestroyWindow(button);
        }
        // In both orders each counter is 1: the child override ran once and chained once to the
        // parent override.
        EXPECT_EQ(g_restoreLog.ChildRestores, 1);
        EXPECT_EQ(g_restoreLog.Restores, 1);
    }
}

TEST(SkMainWnd, AHundredAttachDetachCyclesLeaveNothingBehind) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND button = host.AddButton(BS_PUSHBUTTON, L"OK", 10, 10, 80, 24);
    const LONG_PTR ownProc = ::GetWindowLongPtrW(button, GWLP_WNDPROC);
    {  // the first cycle makes what lives on (fonts, the theme binding)
        auto warm = Attach(button, skin.Manager);
        ::SendMessageW(button, WM_PRINT, 0, PRF_CLIENT);
    }
    // Baselines are taken after the warm-up, so anything made once for the whole run is not
    // counted as a leak.
    const long gdi = LiveGdiObjects();
    const int adapters = TSkMainWnd::LiveCount();
    // Each pass attaches, forces an immediate redraw through the skin, and detaches when the
    // pointer leaves scope.
    for (int i = 0; i < 100; ++i) {
        auto adapter = Attach(button, skin.Manager);
        ::RedrawWindow(button, nullptr, nullptr, kRedrawNow);
    }
    // After 100 cycles, GDI objects and live adapters match the baselines. The window keeps its
    // own procedure, with no adapter property and no skin data.
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkMainWnd::LiveCount(), adapters);
    EXPECT_EQ(::GetWindowLongPtrW(button, GWLP_WNDPROC), ownProc);
    EXPECT_EQ(::GetPropW(button, kSkinAdapterProp), nullptr);
    EXPECT_EQ(SkinDataOfWindow(button), nullptr);
}

TEST(SkAdapterUnit, TheFunctionsResolveOnceAndTheLastShutdownReleasesThem) {
    // Before any start-up the function pointers are null.
    EXPECT_EQ(AdapterFunctions().GetScrollBarInfo, nullptr);
    // Two start-ups count as two users, and the functions are resolved.
    AdapterUnitStartup();
    AdapterUnitStartup();
    EXPECT_NE(AdapterFunctions().GetScrollBarInfo, nullptr);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    THostWindow host;
    HWND bar = ::CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16,
                                 host.Handle(), nullptr, nullptr, nullptr);
    // The resolved function works on a real horizontal scroll bar.
    EXPECT_TRUE(AdapterFunctions().GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    AdapterUnitShutdown();
    EXPECT_NE(AdapterFunctions().GetScrollBarInfo, nullptr);  // one user left
    AdapterUnitShutdown();
    EXPECT_EQ(AdapterFunctions().GetScrollBarInfo, nullptr);
    EXPECT_EQ(AdapterFunctions().InitializeFlatSB, nullptr);
    AdapterUnitShutdown();  // one too many changes nothing
    { TSkAdapterUnitScope scope; EXPECT_NE(AdapterFunctions().GetScrollBarInfo, nullptr); }
    EXPECT_EQ(AdapterFunctions().GetScrollBarInfo, nullptr);
}

}  // namespace
}  // namespace ad::skin::adapters
