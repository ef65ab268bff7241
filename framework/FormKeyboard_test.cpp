// The keyboard on the display as our forms come and go, on the bare display,
// where Wine asks the X server for the focus itself: the window the system
// activates has the display's focus too, however old the message that made
// the change.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Forms.h"
#include "framework/WineHost.h"
#include "testsupport/GuiTest.h"
#include "testsupport/HostCommand.h"
#include "testsupport/WaitMarkers.h"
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

}  // namespace
}  // namespace ad
