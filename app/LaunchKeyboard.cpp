// The launching windows' watch for the keyboard's return.
#include "app/LaunchKeyboard.h"

#include <utility>

#include "framework/DisplayDatedRequest.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"

namespace ad {

TLaunchKeyboard::TLaunchKeyboard(TForm& form) : form_(form), timer_(new TTimer(&form)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(100);
    timer_->OnTimer = [this](TObject*) { Look(); };
}

void TLaunchKeyboard::Watch(OwnedKernelHandle process, TWinControl* from) {
    if (!from && form_.HandleAllocated()) {
        TWinControl* focused = TWinControl::FromHandle(::GetFocus());
        if (focused && focused != &form_ && GetParentForm(focused) == &form_) from = focused;
    }
    watch_.Start(std::move(process));
    from_ = from;
    timer_->SetEnabled(watch_.Active());
}

void TLaunchKeyboard::Look() {
    const TLaunchVerdict verdict = watch_.Look();
    if (verdict == TLaunchVerdict::Watching) return;
    timer_->SetEnabled(false);
    TWinControl* from = from_.Get();
    from_ = nullptr;
    if (verdict == TLaunchVerdict::KeyboardBack) GiveBack(from);
}

void TLaunchKeyboard::GiveBack(TWinControl* from) {
    if (!form_.HandleAllocated()) return;
    const HWND self = form_.Handle();
    if (!from || !::IsWindowVisible(self) || ::IsIconic(self) || !::IsWindowEnabled(self)) return;
    if (!from->HandleAllocated() || !::IsWindowVisible(from->Handle()) || !::IsWindowEnabled(from->Handle())) return;
    const HWND foreground = ::GetForegroundWindow();
    if (foreground == self) {
        const HWND focus = ::GetFocus();
        if (focus && focus != self && ::IsChild(self, focus)) {
            // Back in the system's view (the launched program's window went
            // and the system activated ours): the display's focus followed
            // a request dated by the message then handled, which a process
            // whose clock runs ahead has ignored. Made again with its time.
            ActiveKeyboardDatedByTheDisplay();
            return;
        }
    } else if (foreground) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(foreground, &process);
        const bool keyless = process == ::GetCurrentProcessId() && ::GetWindow(foreground, GW_OWNER) == self &&
                             !dynamic_cast<TForm*>(TWinControl::FromHandle(foreground));
        if (!keyless) return;
    }
    // Asked for from the watch's timer, dated now: made again with the
    // display's time for a process whose clock Wine has put ahead of it.
    ::SetForegroundWindow(self);
    from->SetFocus();
    ActiveKeyboardDatedByTheDisplay();
}

}  // namespace ad
