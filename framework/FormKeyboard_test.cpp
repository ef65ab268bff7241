// The keyboard on the display as our forms come and go, on the bare display,
// where Wine asks the X server for the focus itself: the window the system
// activates has the display's focus too, however old the message that made
// the change.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/WineHost.h"
#include "testsupport/GuiTest.h"
#include "testsupport/HostCommand.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WhileModal.h"
#include "testsupport/WindowManagerRun.h"

namespace ad {
namespace {

constexpr UINT kAct = WM_APP + 0x41;  // a thread message whose handler makes the change

// The display drops a request for the focus dated before the focus it has.
// Wine dates a request by the thread's last message (once the display's
// input has told it the display's clock), and messages are not taken in the
// order of their times (posted ones before input, input may wait). Each case
// makes the change in the handler of a message posted before a request of
// ours that took the focus: the window activated as a form closed or hid
// there asked for the focus with that message's date, and the display
// dropped it: the keyboard stayed with the form that hid (the display's root
// once its window was gone: Wine then called no window the foreground one),
// and keys went nowhere until a click.
TEST(FormKeyboardOnTheDisplay, TheActivatedFormHasTheDisplaysFocusHoweverOldTheMessageThatMadeTheChange) {
    if (!RunsUnderWine()) GTEST_SKIP() << "the X server's focus";
    TForm owner(nullptr);
    owner.SetCaption("Keyboard owner");
    owner.SetBounds(100, 100, 300, 200);
    owner.Show();
    const HWND wnd = owner.Handle();
    ASSERT_TRUE(test::PumpUntil([&] { return ::GetForegroundWindow() == wnd && test::XFocusName() == "Keyboard owner"; },
                                test::kMarkerWaitMs));
    // The pointer moved over it through the display: Wine has the display's clock.
    const POINT middle{250, 200};
    ASSERT_TRUE(test::RunXTool("mousemove --sync " + test::XAt(middle))) << "xdotool is missing";
    ASSERT_TRUE(test::PumpUntil([&] {
        POINT at{};
        return ::GetCursorPos(&at) && at.x == middle.x && at.y == middle.y;
    }, test::kMarkerWaitMs));

    std::function<void()> act;
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message != kAct || msg.hwnd || !act) return;
        std::exchange(act, nullptr)();
        handled = true;
    };
    // Posts the message, then dates the thread's requests from now on later.
    const auto postEarlier = [] {
        ::PostThreadMessageW(::GetCurrentThreadId(), kAct, 0, 0);
        const DWORD posted = ::GetTickCount();
        while (::GetTickCount() - posted < 50) ::SwitchToThread();
        TakeMessageTimeNow();
    };
    TForm other(nullptr);
    other.SetCaption("Other form");
    other.SetBounds(160, 140, 240, 140);
    const struct {
        const char* How;
        std::function<void()> Change;
    } cases[] = {
        {"a modal form closed", [&] {
             TForm dialog(nullptr);
             dialog.SetCaption("Modal form");
             dialog.BorderStyle = TFormBorderStyle::bsDialog;
             dialog.SetBounds(160, 140, 240, 140);
             act = [&] { dialog.ModalResult = mrOk; };
             postEarlier();
             EXPECT_EQ(dialog.ShowModal(), mrOk);
         }},
        {"a form hidden", [&] {
             other.Show();
             act = [&] { other.Hide(); };
             ASSERT_TRUE(test::PumpUntil([&] { return test::XFocusName() == "Other form"; }, test::kMarkerWaitMs));
             postEarlier();
             ::SetFocus(nullptr);  // a request of the shown form's, dated now
             ::SetFocus(other.Handle());
             test::PumpUntil([&] { return !act; }, test::kMarkerWaitMs);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        c.Change();
        // The owner, activated again, has the display's focus.
        test::PumpUntil([&] { return ::GetForegroundWindow() == wnd && test::XFocusName() == "Keyboard owner"; },
                        test::kMarkerWaitMs);
        EXPECT_EQ(test::XFocusName(), "Keyboard owner");
        EXPECT_EQ(::GetForegroundWindow(), wnd);
        other.Hide();
        TakeMessageTimeNow();
        ::SetForegroundWindow(wnd);
        ::SetFocus(nullptr);
        ::SetFocus(wnd);
        ASSERT_TRUE(test::PumpUntil([&] { return test::XFocusName() == "Keyboard owner"; }, test::kMarkerWaitMs));
    }
    Application->OnMessage = nullptr;
}

// In a process whose clock Wine has put ahead of the display's (as an event
// handled while the system's tick lagged does on a loaded machine), the
// display ignores every request for the keyboard dated by a message taken
// now. A form shown by a click on the owner's button has the keyboard (its
// request is dated by the click); closed or hidden by the user's click or
// key, the owner the system activates again must have it too: the keys
// typed next would otherwise go nowhere (the display's focus left on its
// root as the form's window went) until a click.
TEST(FormKeyboardOnTheDisplay, TheActivatedFormHasTheDisplaysFocusWhenTheClockRunsAhead) {
    if (!RunsUnderWine()) GTEST_SKIP() << "the X server's focus";
    if (!test::RunsInCopyAheadOfTheDisplay(300)) return;
    TForm owner(nullptr);
    owner.SetCaption("Keyboard owner");
    owner.SetBounds(100, 100, 400, 260);
    auto* open = MakeControl<TButton>(&owner, &owner, "open", 20, 20, 90, 28, "Open");
    auto* edit = MakeControl<TEdit>(&owner, &owner, "edit", 20, 70, 200, 24);
    TForm dialog(nullptr);
    dialog.SetCaption("Modal form");
    dialog.BorderStyle = TFormBorderStyle::bsDialog;
    dialog.SetBounds(180, 160, 260, 150);
    auto* ok = MakeControl<TButton>(&dialog, &dialog, "ok", 20, 20, 90, 28, "OK");
    ok->ModalResult = mrOk;
    ok->Cancel = true;
    TForm other(nullptr);
    other.SetCaption("Other form");
    other.SetBounds(180, 160, 260, 150);
    auto* hide = MakeControl<TButton>(&other, &other, "hide", 20, 20, 90, 28, "Hide");
    hide->OnClick = [&](TObject*) { other.Hide(); };
    std::function<void()> opens;
    open->OnClick = [&](TObject*) { opens(); };
    owner.Show();
    const HWND wnd = owner.Handle();
    // The owner takes the display's focus by a click on its edit box: Wine
    // asks for it with the click's time (the show's request was dated now).
    ASSERT_TRUE(test::ClickThroughDisplay(edit->Handle())) << "xdotool is missing";
    ASSERT_TRUE(test::PumpUntil([&] { return ::GetForegroundWindow() == wnd && test::XFocusName() == "Keyboard owner"; },
                                test::kMarkerWaitMs))
        << "the display's focus: " << test::XFocusName();

    const auto clickOn = [](TWinControl* control) {
        return [control] { return test::ClickThroughDisplay(control->Handle()); };
    };
    const struct {
        const char* How;
        std::function<void()> Open;
        TForm* Shown;
        std::function<bool()> Close;
    } cases[] = {
        {"a modal form closed by a click on its button", [&] { dialog.ShowModal(); }, &dialog, clickOn(ok)},
        {"a modal form closed by Esc", [&] { dialog.ShowModal(); }, &dialog, [] { return test::RunXTool("key Escape"); }},
        {"a form hidden by a click on its button", [&] { other.Show(); }, &other, clickOn(hide)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        opens = c.Open;
        bool closed = false;
        std::string shownFocus;
        std::optional<ULONGLONG> shownSince;
        test::WhileModal closer([&] {
            const HWND shown = c.Shown->HandleAllocated() ? c.Shown->Handle() : nullptr;
            if (!shown || !::IsWindowVisible(shown) || ::GetForegroundWindow() != shown) return false;
            // The form has the display's focus before the user closes it.
            if (!shownSince) shownSince = ::GetTickCount64();
            if ((shownFocus = test::XFocusName()) != c.Shown->Caption() &&
                ::GetTickCount64() - *shownSince < test::kMarkerWaitMs)
                return false;
            closed = c.Close();
            return true;
        });
        ASSERT_TRUE(test::ClickThroughDisplay(open->Handle()));
        ASSERT_TRUE(test::PumpUntil([&] { return closed; }, 30000)) << "the form did not show";
        EXPECT_EQ(shownFocus, c.Shown->Caption()) << "the display's focus while the form showed";
        test::PumpUntil([&] { return ::GetForegroundWindow() == wnd && test::XFocusName() == "Keyboard owner"; },
                        test::kMarkerWaitMs);
        EXPECT_EQ(::GetForegroundWindow(), wnd);
        EXPECT_EQ(test::XFocusName(), "Keyboard owner") << test::KeyboardWho();
    }
}

}  // namespace
}  // namespace ad
