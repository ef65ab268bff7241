// A form's system commands and its own minimise and restore animation: the
// iconic image only when the form animates, the system's animation out of
// the way meanwhile, the restore of a form made ready to hide, a maximise
// during a restore, moving and sizing by outline from the system menu's
// commands, and the form image that frees the cache it came from.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"

#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// A desktop on which a form's own minimise animation may run, while it
// lives: composition reported on, the taskbar on the left.
struct TAnimatingDesktop {
    TAnimatingDesktop() {
        SkinCompositionEnabled = [] { return true; };
        TSkMinTimer::TaskbarSeam = [](HWND) {
            TSkTaskbarInfo info;
            info.Present = true;
            info.Rect = {0, 0, 40, 800};
            return info;
        };
    }
    ~TAnimatingDesktop() {
        TSkMinTimer::TaskbarSeam = nullptr;
        SkinCompositionEnabled = savedComposition;
    }
    TAnimatingDesktop(const TAnimatingDesktop&) = delete;
    TAnimatingDesktop& operator=(const TAnimatingDesktop&) = delete;
    bool (*savedComposition)() = SkinCompositionEnabled;
};

// A desktop without composition, where the outline moves and sizes a form
// instead of the system's loop, while it lives; the cursor goes back where
// the other tests expect it.
struct TOutlineDesktop {
    TOutlineDesktop() {
        ::GetCursorPos(&savedCursor);
        SkinCompositionEnabled = [] { return false; };
    }
    ~TOutlineDesktop() {
        ::SetCursorPos(savedCursor.x, savedCursor.y);
        SkinCompositionEnabled = savedComposition;
    }
    TOutlineDesktop(const TOutlineDesktop&) = delete;
    TOutlineDesktop& operator=(const TOutlineDesktop&) = delete;
    bool (*savedComposition)() = SkinCompositionEnabled;
    POINT savedCursor{};
};

// A skinned form whose animations may run on an animating desktop and whose
// desktop-manager attribute calls are counted.
struct TCommandedForm {
    TCommandedForm() : savedDwm(MutableDwmTable()) {
        skinned.skin.Manager->Effects.SetAllowAnimation(true);
        skinned.skin.Manager->AnimEffects.Minimizing.Time = 0;  // one step
        iconicOn = 0;
        MutableDwmTable().SetWindowAttribute = Attribute;
    }
    ~TCommandedForm() { MutableDwmTable() = savedDwm; }
    static HRESULT WINAPI Attribute(HWND, DWORD attribute, LPCVOID value, DWORD) {
        // Iconic bitmap (10) or forced iconic representation (7), switched on.
        if ((attribute == 10 || attribute == 7) && *static_cast<const BOOL*>(value)) ++iconicOn;
        return S_OK;
    }
    TSkMinTimer* Timer() const { return dynamic_cast<TSkMinTimer*>(skinned.provider->Animations().Timer()); }
    static inline int iconicOn = 0;
    TDwmTable savedDwm;
    TSkinnedForm skinned;
    TAnimatingDesktop desktop;  // set once the form is made, put back before it goes
};

TEST(SkinSystemCommands, OnlyAFormThatAnimatesItsMinimiseHandsTheTaskbarItsImage) {
    TCommandedForm f;
    ASSERT_NE(f.skinned.provider, nullptr);
    HWND wnd = f.skinned.wnd;
    TSkinManager* manager = f.skinned.skin.Manager.get();
    struct Case {
        bool minimizing;
        bool iconicImage;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        manager->AnimEffects.Minimizing.Active = c.minimizing;
        TCommandedForm::iconicOn = 0;
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(::IsIconic(wnd)) << c.minimizing;
        EXPECT_EQ(TCommandedForm::iconicOn > 0, c.iconicImage) << c.minimizing;
        EXPECT_EQ(f.Timer() != nullptr, c.minimizing) << c.minimizing;
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (TSkMinTimer* timer = f.Timer())
            for (int i = 0; i < 10 && timer->Step(); ++i) {
            }
        EXPECT_FALSE(::IsIconic(wnd));
        f.skinned.provider->Animations().StopTimer();
    }
}

// A skinned form with a spy below its provider: it notes each system command
// that goes on to the system, and keeps the move and size commands from
// the system's modal loops.
struct TSpiedCommands {
    TSpiedCommands() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(60, 60, 320, 220);
        form->SetCaption("Skinned form");
        spy = std::make_unique<TWindowSubclass>(form->Handle(), [this](TMessage& m) {
            if (m.Msg != WM_SYSCOMMAND) return false;
            const UINT command = UINT(m.WParam & 0xFFF0);
            reached.push_back(command);
            if (OnCommand) OnCommand(command);
            if (command != SC_MOVE && command != SC_SIZE) return false;
            m.Result = 0;
            return true;
        });
        form->Show();
        ad::test::PumpPending();
        wnd = form->Handle();
        provider = ProviderOf(*form);
    }
    ~TSpiedCommands() { form->Hide(); }
    TRect WindowRect() const {
        RECT r{};
        ::GetWindowRect(wnd, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TWindowSubclass> spy;
    std::vector<UINT> reached;
    std::function<void(UINT)> OnCommand;
    HWND wnd = nullptr;
    TSkinProvider* provider = nullptr;
};

// A spied form moved and sized by outline, on an outline desktop that
// outlives it.
struct TOutlinedForm {
    TOutlinedForm() {
        if (form.provider) form.provider->ResizeMode = rmBorder;
    }
    const TOutlineDesktop desktop;
    TSpiedCommands form;
};

// The system's window animation as a program sets it: Wine accepts the
// setting but keeps nothing, so the seam keeps it here.
struct TAnimationSetting {
    TAnimationSetting() : saved(SystemParametersSeam) {
        on = 1;
        SystemParametersSeam = Ask;
    }
    ~TAnimationSetting() { SystemParametersSeam = saved; }
    static BOOL WINAPI Ask(UINT action, UINT, void* data, UINT) {
        auto* info = static_cast<ANIMATIONINFO*>(data);
        if (action == SPI_GETANIMATION) {
            info->iMinAnimate = on;
            return TRUE;
        }
        if (action != SPI_SETANIMATION) return FALSE;
        on = info->iMinAnimate;
        return TRUE;
    }
    static inline int on = 1;
    BOOL(WINAPI* saved)(UINT, UINT, void*, UINT);
};

TEST(SkinSystemCommands, TheSystemsAnimationIsOffWhileTheSystemMinimisesAFormThatAnimatesItself) {
    TAnimationSetting setting;
    TAnimatingDesktop desktop;
    {
        TSpiedCommands f;
        ASSERT_NE(f.provider, nullptr);
        TSkinManager* manager = f.skin.Manager.get();
        manager->Effects.SetAllowAnimation(true);
        manager->AnimEffects.Minimizing.Time = 0;
        int atTheSystem = -1;
        f.OnCommand = [&](UINT command) {
            if (command == SC_MINIMIZE) atTheSystem = TAnimationSetting::on;
        };
        for (const bool minimizing : {true, false}) {
            SCOPED_TRACE(minimizing ? "the form animates" : "the system animates");
            manager->AnimEffects.Minimizing.Active = minimizing;
            atTheSystem = -1;
            ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            EXPECT_TRUE(::IsIconic(f.wnd));
            EXPECT_EQ(atTheSystem, minimizing ? 0 : 1);
            EXPECT_EQ(TAnimationSetting::on, 1);  // put back as it was
            ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            if (auto* timer = dynamic_cast<TSkMinTimer*>(f.provider->Animations().Timer()))
                for (int i = 0; i < 10 && timer->Step(); ++i) {
                }
            f.provider->Animations().StopTimer();
            EXPECT_EQ(TAnimationSetting::on, 1);
        }
        // Switched off already, it stays off.
        manager->AnimEffects.Minimizing.Active = true;
        TAnimationSetting::on = 0;
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_EQ(atTheSystem, 0);
        EXPECT_EQ(TAnimationSetting::on, 0);
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        f.provider->Animations().StopTimer();
    }
}

// Moved or sized by outline, the system menu's Move and Size start the
// outline from where the cursor is; the mouse then draws it and a click puts
// the form there. Size chooses the edges the mouse first heads for.
TEST(SkinSystemCommands, MoveAndSizeStartTheOutlineInsteadOfTheSystemsLoop) {
    TOutlinedForm outlined;
    TSpiedCommands& f = outlined.form;
    ASSERT_NE(f.provider, nullptr);
    struct Case {
        const char* name;
        UINT command;
        int dx, dy;
        std::function<TRect(const TRect&)> expected;
    } cases[] = {
        {"move", SC_MOVE, 40, 15, [](const TRect& r) { return TRect{r.Left + 40, r.Top + 15, r.Right + 40, r.Bottom + 15}; }},
        {"size to the bottom right", SC_SIZE, 30, 20, [](const TRect& r) { return TRect{r.Left, r.Top, r.Right + 30, r.Bottom + 20}; }},
        {"size to the left", SC_SIZE, -25, 0, [](const TRect& r) { return TRect{r.Left - 25, r.Top, r.Right, r.Bottom}; }},
        {"size upwards", SC_SIZE, 0, -10, [](const TRect& r) { return TRect{r.Left, r.Top - 10, r.Right, r.Bottom}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::MoveWindow(f.wnd, 60, 60, 320, 220, TRUE);
        const TRect start = f.WindowRect();
        const POINT at{(start.Left + start.Right) / 2, (start.Top + start.Bottom) / 2};
        ::SetCursorPos(at.x, at.y);
        f.reached.clear();
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, c.command, 0);
        EXPECT_TRUE(f.reached.empty());  // not on to the system's loop
        ASSERT_TRUE(f.provider->Moves().OutlineSizingActive());
        EXPECT_EQ(::GetCapture(), f.wnd);
        EXPECT_EQ(f.provider->Moves().OutlineRect(), start);
        POINT to{at.x + c.dx, at.y + c.dy};
        ::ScreenToClient(f.wnd, &to);
        ::SendMessageW(f.wnd, WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        EXPECT_EQ(f.provider->Moves().OutlineRect(), c.expected(start));
        EXPECT_EQ(f.WindowRect(), start);  // only the outline so far
        ::SendMessageW(f.wnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        EXPECT_FALSE(f.provider->Moves().OutlineSizingActive());
        EXPECT_NE(::GetCapture(), f.wnd);
        EXPECT_EQ(f.WindowRect(), c.expected(start));
    }
    // In the standard mode the commands are the system's.
    f.provider->ResizeMode = rmStandard;
    for (const UINT command : {UINT(SC_MOVE), UINT(SC_SIZE)}) {
        f.reached.clear();
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(f.reached, std::vector<UINT>{command});
        EXPECT_FALSE(f.provider->Moves().OutlineSizingActive());
    }
}

// An outline ends when the form's window is made anew or the skin leaves
// the form while it runs: the form stays where it was, the capture and the
// keys are let go, and the next Move starts an outline again. (Nothing else
// would end it: its keyboard hook would keep every key of the thread.)
TEST(SkinSystemCommands, TheOutlineEndsWhenTheWindowIsMadeAnewOrTheSkinLeaves) {
    TOutlinedForm outlined;
    TSpiedCommands& f = outlined.form;
    ASSERT_NE(f.provider, nullptr);
    struct Case {
        const char* name;
        std::function<void()> during;
        std::function<void()> after;
    } cases[] = {
        {"window made anew", [&] { ::SendMessageW(f.form->Handle(), CM_RECREATEWND, 0, 0); }, [] {}},  // what RecreateWnd sends
        {"skin switched off", [&] { f.skin.Manager->SetActive(false); }, [&] { f.skin.Manager->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::MoveWindow(f.form->Handle(), 60, 60, 320, 220, TRUE);
        const HWND wnd = f.form->Handle();
        RECT start{};
        ::GetWindowRect(wnd, &start);
        ::SetCursorPos((start.left + start.right) / 2, (start.top + start.bottom) / 2);
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MOVE, 0);
        ASSERT_TRUE(f.provider->Moves().OutlineSizingActive());
        ::SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));

        c.during();
        ad::test::PumpPending();
        const bool ended = !f.provider->Moves().OutlineSizingActive();
        EXPECT_TRUE(ended);
        if (!ended) f.provider->Moves().EndOutlineSizing({}, true);
        const HWND now = f.form->Handle();
        EXPECT_TRUE(::GetCapture() != wnd && ::GetCapture() != now);
        RECT after{};
        ::GetWindowRect(now, &after);
        EXPECT_EQ(after.left, start.left);
        EXPECT_EQ(after.top, start.top);

        c.after();
        ad::test::PumpPending();
        ASSERT_EQ(ProviderOf(*f.form), f.provider);
        // Asked directly: the new window has no spy to keep the system's loop away.
        EXPECT_TRUE(f.provider->Moves().BeginOutlineSizing({start.left + 50, start.top + 10}, HTCAPTION));
        f.provider->Moves().EndOutlineSizing({}, true);
    }
}

// While the outline runs, no press or release of the right or middle button
// reaches the form, and a right click opens no context menu; once it has
// ended they reach the form again.
TEST(SkinSystemCommands, TheOutlineKeepsTheOtherButtonsFromTheForm) {
    TOutlinedForm outlined;
    TSpiedCommands& f = outlined.form;
    ASSERT_NE(f.provider, nullptr);
    int presses = 0, releases = 0, contextMenus = 0;
    f.form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    f.form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++releases; };
    TWindowSubclass menus(f.wnd, [&](TMessage& m) {
        if (m.Msg == WM_CONTEXTMENU) ++contextMenus;
        return false;
    });
    const struct Case {
        const char* name;
        UINT down, up;
    } cases[] = {
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP},
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses = releases = contextMenus = 0;
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_MOVE, 0);
        ASSERT_TRUE(f.provider->Moves().OutlineSizingActive());
        ::SendMessageW(f.wnd, c.down, 0, MAKELPARAM(20, 20));
        ::SendMessageW(f.wnd, c.up, 0, MAKELPARAM(20, 20));
        EXPECT_TRUE(f.provider->Moves().OutlineSizingActive());
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(releases, 0);
        EXPECT_EQ(contextMenus, 0);
        f.provider->Moves().EndOutlineSizing({}, true);

        presses = releases = contextMenus = 0;
        ::SendMessageW(f.wnd, c.down, 0, MAKELPARAM(20, 20));
        ::SendMessageW(f.wnd, c.up, 0, MAKELPARAM(20, 20));
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(releases, 1);
        EXPECT_EQ(contextMenus, c.up == WM_RBUTTONUP ? 1 : 0);
    }
}

// The outline of the system menu's Move or Size, driven through the X
// server as a hand drives it: the keys and the press are the outline's, as
// they are the system's own move loop's. Esc takes it away and the form
// stays where it was, Enter puts the form where it shows, each arrow moves
// it 8 pixels, and the click that ends a mouse move does not reach the form,
// nor does a click of another button (a right click asks for no context
// menu); the focused edit sees no key of it.
TEST(SkinSystemCommandsXInput, TheOutlineTakesTheKeysAndThePressThatEndIt) {
    TOutlinedForm outlined;
    TSpiedCommands& f = outlined.form;
    ASSERT_NE(f.provider, nullptr);
    auto* edit = new TEdit(f.form.get());
    edit->SetParent(f.form.get());
    edit->SetBounds(10, 10, 120, 21);
    int editKeys = 0, formPresses = 0, formReleases = 0, contextMenus = 0;
    TWindowSubclass editSpy(edit->Handle(), [&](TMessage& m) {
        if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR) ++editKeys;
        return false;
    });
    TWindowSubclass menuSpy(f.wnd, [&](TMessage& m) {
        if (m.Msg == WM_CONTEXTMENU) ++contextMenus;
        return false;
    });
    f.form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formPresses; };
    f.form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formReleases; };
    struct Case {
        const char* name;
        UINT command;
        const char* input;  // after the mouse moved by (dx, dy) from the form's middle
        int dx, dy;
        TRect moved;  // how the form's rectangle changes (left, top, right, bottom)
    } cases[] = {
        {"Esc after a move", SC_MOVE, "key Escape", 40, 15, {0, 0, 0, 0}},
        {"arrows and Enter", SC_MOVE, "key --delay 80 Right Right Down Return", 0, 0, {16, 8, 16, 8}},
        {"sized by an arrow", SC_SIZE, "key --delay 80 Right Return", 0, 0, {0, 0, 8, 0}},
        {"a click", SC_MOVE, "click 1", 30, 20, {30, 20, 30, 20}},
        {"a right click, then Esc", SC_MOVE, "click 3 sleep 0.2 key Escape", 30, 20, {0, 0, 0, 0}},
        {"a middle click, then Esc", SC_SIZE, "click 2 sleep 0.2 key Escape", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::MoveWindow(f.wnd, 60, 60, 320, 220, TRUE);
        const TRect start = f.WindowRect();
        const POINT at{(start.Left + start.Right) / 2, (start.Top + start.Bottom) / 2};
        // A click on the form gives it the display's focus (the keys go there); the edit has the form's.
        ASSERT_TRUE(RunXToolToEnd("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"));
        WaitFor([&] { return formPresses > 0; }, "the click to reach the form");
        edit->SetFocus();
        ad::test::PumpPending();
        ASSERT_EQ(::GetFocus(), edit->Handle());
        editKeys = formPresses = formReleases = contextMenus = 0;
        ::SendMessageW(f.wnd, WM_SYSCOMMAND, c.command, 0);
        ASSERT_TRUE(f.provider->Moves().OutlineSizingActive());
        if (c.dx || c.dy) {
            RunXToolToEnd("mousemove --sync " + std::to_string(at.x + c.dx) + " " + std::to_string(at.y + c.dy));
            const TRect want{start.Left + c.dx, start.Top + c.dy, start.Right + c.dx, start.Bottom + c.dy};
            EXPECT_TRUE(ad::test::PumpUntil([&] { return f.provider->Moves().OutlineRect() == want; }, kWaitMs));
        }
        RunXToolToEnd(c.input);
        const bool ended = ad::test::PumpUntil([&] { return !f.provider->Moves().OutlineSizingActive(); }, kWaitMs);
        // What else the input brings: a move into the form after it has
        // reached the program, so every key and button before it has too.
        const TRect now = f.WindowRect();
        PointerMarkAt({(now.Left + now.Right) / 2 + 7, (now.Top + now.Bottom) / 2 + 5});
        EXPECT_TRUE(ended) << "the input ended the outline";
        if (!ended) f.provider->Moves().EndOutlineSizing({}, true);
        EXPECT_EQ(f.WindowRect(), (TRect{start.Left + c.moved.Left, start.Top + c.moved.Top,
                                         start.Right + c.moved.Right, start.Bottom + c.moved.Bottom}));
        EXPECT_EQ(editKeys, 0) << "keys reached the focused edit";
        EXPECT_EQ(formPresses, 0) << "the press reached the form";
        EXPECT_EQ(formReleases, 0) << "the release reached the form";
        EXPECT_EQ(contextMenus, 0) << "the form was asked for its context menu";
        EXPECT_NE(::GetCapture(), f.wnd);
    }
}

TEST(SkinSystemCommands, ARestoreTakesBackAFormMadeReadyToHide) {
    TCommandedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    f.skinned.skin.Manager->AnimEffects.SkinChanging.Active = false;
    f.skinned.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    TSkBorderForm* border = provider->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    provider->SetFormState(provider->FormState() | kFsHideImage);
    border->Hidden = true;
    ::SendMessageW(f.skinned.wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(provider->FormState() & kFsHideImage);
    EXPECT_FALSE(border->Hidden);
    EXPECT_TRUE(::IsWindowVisible(f.skinned.wnd));
}

TEST(SkinSystemCommands, AMaximiseDuringARestoreLetsTheRestoreRunOn) {
    TCommandedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    HWND wnd = f.skinned.wnd;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Active = true;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 50;
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TSkMinTimer* timer = f.Timer();
    ASSERT_NE(timer, nullptr);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(timer->InRestore());
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(::IsZoomed(wnd));
    EXPECT_EQ(f.Timer(), timer);
    EXPECT_TRUE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(provider->FormState() & kFsMaximizing);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(SkinSystemCommands, TheFormImageCanFreeTheCacheItCameFrom) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    ASSERT_FALSE(f.provider->SkinData->CacheEmpty());
    std::unique_ptr<TSkinCacheImage> kept = f.provider->Painter().CopyFormImage();
    ASSERT_TRUE(kept && !kept->Empty());
    EXPECT_FALSE(f.provider->SkinData->CacheEmpty());
    std::unique_ptr<TSkinCacheImage> freed = f.provider->Painter().CopyFormImage(true);
    ASSERT_TRUE(freed && !freed->Empty());
    EXPECT_EQ(freed->Width(), kept->Width());
    EXPECT_EQ(freed->Height(), kept->Height());
    EXPECT_TRUE(f.provider->SkinData->CacheEmpty());
    // The next paint makes the cache again.
    f.PaintFrame();
    EXPECT_FALSE(f.provider->SkinData->CacheEmpty());
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// With NativeBordersMaximized a maximised form wears the system's border: its
// extended border (on the bare display the border window, under a window
// manager the skin's frame worn by its own window) goes, whichever way the
// form is maximised, and comes back as it was once the form is restored.
void MaximiseWithTheSystemsBorder(bool underWindowManager) {
    TFormSkinFixture skin;
    skin.Manager->SetExtendedBorders(true);
    skin.Manager->Options.SetNativeBordersMaximized(true);
    auto form = ShownForm();
    HWND wnd = form->Handle();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    ad::test::PumpUntil([&] { return ::GetForegroundWindow() == wnd; }, 3000);
    auto skinFrame = [&] {
        if (underWindowManager) return provider->Border().WornFrame() != nullptr;
        TSkBorderForm* border = provider->BorderForm();
        return border && border->Handle() && ::IsWindowVisible(border->Handle());
    };
    auto noExtendedBorder = [&] { return !provider->BorderForm() && !provider->Border().WornFrame(); };
    ASSERT_TRUE(ad::test::PumpUntil(skinFrame, 3000)) << "the form shows its extended border";
    const auto sysCommand = [](WPARAM command) {
        return [command](HWND w) { ::SendMessageW(w, WM_SYSCOMMAND, command, 0); };
    };
    const auto showState = [](int state) { return [state](HWND w) { ::ShowWindow(w, state); }; };
    struct TWay {
        const char* Name;
        std::function<void(HWND)> Maximise, Restore;
        bool OptionOnceMaximised;  // the option comes on only while the form is maximised
        std::function<void(HWND)> Then;  // what the form gets after that
    };
    const TWay ways[] = {
        {"the system's commands", sysCommand(SC_MAXIMIZE), sysCommand(SC_RESTORE), false, nullptr},
        {"show states (the sizes alone)", showState(SW_MAXIMIZE), showState(SW_RESTORE), false, nullptr},
        {"an activation of a form maximised before the option", showState(SW_MAXIMIZE), sysCommand(SC_RESTORE), true,
         [](HWND w) { ActivateAgain(w); }},
        {"a size of a form maximised before the option", sysCommand(SC_MAXIMIZE), showState(SW_RESTORE), true,
         [](HWND w) {
             RECT client{};
             ::GetClientRect(w, &client);
             ::SendMessageW(w, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.right, client.bottom));
         }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        const RECT normal = ad::test::WindowRectOf(wnd);
        skin.Manager->Options.SetNativeBordersMaximized(!way.OptionOnceMaximised);
        way.Maximise(wnd);
        ASSERT_TRUE(ad::test::PumpUntil([&] { return ::IsZoomed(wnd) != FALSE; }, 5000));
        if (way.OptionOnceMaximised) {
            ad::test::PumpPending();
            EXPECT_FALSE(noExtendedBorder()) << "without the option the maximised form keeps its border";
            skin.Manager->Options.SetNativeBordersMaximized(true);
            way.Then(wnd);
        }
        EXPECT_TRUE(ad::test::PumpUntil(noExtendedBorder, 3000))
            << "maximised, the form keeps its extended border (border window " << provider->BorderForm()
            << ", worn frame " << provider->Border().WornFrame() << ")";
        way.Restore(wnd);
        ASSERT_TRUE(ad::test::PumpUntil([&] { return !::IsZoomed(wnd); }, 5000));
        EXPECT_TRUE(ad::test::PumpUntil(skinFrame, 3000)) << "restored, the extended border is back";
        EXPECT_TRUE(ad::test::PumpUntil(
            [&] {
                const RECT now = ad::test::WindowRectOf(wnd);
                return ::EqualRect(&normal, &now) != FALSE;
            },
            3000))
            << "the form is back where it was: " << Describe(normal) << " before, "
            << Describe(ad::test::WindowRectOf(wnd)) << " now";
    }
    skin.Manager->Options.SetNativeBordersMaximized(false);
    form->Hide();
}

TEST(SkinSystemCommands, AFormMaximisedWithTheSystemsBorderHasNoExtendedBorderUntilRestored) {
    MaximiseWithTheSystemsBorder(false);
}

TEST(SkinSystemCommandsUnderWindowManager, AFormMaximisedWithTheSystemsBorderWearsNoSkinFrameUntilRestored) {
    if (ad::test::RunsInWindowManagerCopy()) MaximiseWithTheSystemsBorder(true);
}

}  // namespace
}  // namespace ad::skin::forms
