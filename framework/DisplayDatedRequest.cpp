// Requests for the keyboard dated by a message the display reported.
#include "framework/DisplayDatedRequest.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/Handles.h"
#include "framework/WineHost.h"

namespace ad {

namespace {

// The requests of this thread still waiting for the display's message, the
// thread's hook that sees the messages taken while any waits, and the
// request for the active window's keyboard that the thread keeps.
struct TWaiting {
    std::vector<TDisplayDatedRequest*> Requests;
    OwnedHook Hook;
    // Declared last, so gone first: it leaves the list while the list is there.
    std::unique_ptr<TDisplayDatedRequest> ForTheActive;
};
TWaiting& Waiting() {
    thread_local TWaiting waiting;
    return waiting;
}
void StopWaiting(TDisplayDatedRequest* request) {
    TWaiting& waiting = Waiting();
    std::erase(waiting.Requests, request);
    if (waiting.Requests.empty()) waiting.Hook.Reset(nullptr);
}

bool ReportedByTheDisplay(const MSG& msg) {
    return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
           (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

TDisplayDatedRequest::TDisplayDatedRequest(std::function<void()> request) : request_(std::move(request)) {
    if (!RunsUnderWine()) return;
    TWaiting& waiting = Waiting();
    if (waiting.Requests.empty())
        waiting.Hook.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &TakenMessage, nullptr, ::GetCurrentThreadId()));
    waiting.Requests.push_back(this);
    created_ = ::GetTickCount();
    POINT pointer{};
    if (::GetCursorPos(&pointer)) probe_ = OnePixelWindowAt(pointer, nullptr);
}

TDisplayDatedRequest::~TDisplayDatedRequest() { StopWaiting(this); }

// The message just taken is the thread's last one: its time is what the
// request carries. The last request ended takes the hook off.
LRESULT CALLBACK TDisplayDatedRequest::TakenMessage(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && (ReportedByTheDisplay(*msg) || msg->message == WM_TIMER)) {
        // A request may end others (a copy, as the list changes).
        const std::vector<TDisplayDatedRequest*> waiting = Waiting().Requests;
        const auto& still = Waiting().Requests;
        for (TDisplayDatedRequest* r : waiting)
            if (std::find(still.begin(), still.end(), r) != still.end()) Guarded([r, msg] { r->Take(*msg); });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A message of the pointer's queued before the request was made would date
// it too early (the display drops a request older than the focus it has,
// and the focus moves as a window goes): the message must come from the
// pointer's entering the probe, or, while a window holds the pointer (all the
// pointer's messages go there then), be one for that window.
// One kind of message may pass for it: Wine's own move of the pointer (as a
// window lets the pointer go), dated by the system's tick and queued just
// before the request, goes to the probe when its window hides meanwhile.
// Dated a little before the request, it may also be the display's message
// in a process whose clock is a little ahead: the request is made with it,
// and again with the next message for the probe, which stays a moment for it.
// The display's messages of a process whose clock is well ahead are dated
// well before the request; in another, after it.
// The probe's timer ends that moment when no message comes at all (a click
// without a move would otherwise go to the probe).
void TDisplayDatedRequest::Take(const MSG& msg) {
    constexpr LONG kLittle = 30;  // ms
    constexpr DWORD kMomentMs = 500;
    if (msg.message == WM_TIMER) {
        if (probe_ && msg.hwnd == probe_->Handle()) End();
        return;
    }
    const HWND capture = ::GetCapture();
    if (probe_ && msg.hwnd != probe_->Handle() && !(capture && msg.hwnd == capture)) {
        if (firstTaken_ && ::GetTickCount() - *firstTaken_ > kMomentMs) End();
        return;
    }
    const LONG sinceMade = LONG(msg.time - created_);
    if (!firstTaken_ && sinceMade < 0 && sinceMade >= -kLittle) {
        firstTaken_ = ::GetTickCount();
        if (probe_) ::SetTimer(probe_->Handle(), 1, kMomentMs, nullptr);
    } else {
        End();
    }
    Make();
}

std::unique_ptr<TDisplayDatedRequest> KeyboardDatedByTheDisplay(HWND window) {
    if (!RunsUnderWine()) return nullptr;
    return std::make_unique<TDisplayDatedRequest>([window] {
        if (::IsWindowVisible(window)) RequestKeyboard(window);
    });
}

void ActiveKeyboardDatedByTheDisplay() {
    if (!RunsUnderWine() || WineHandsWindowsToWindowManager()) return;
    Waiting().ForTheActive.reset();
    const HWND active = ::GetActiveWindow();
    if (!active) return;
    Waiting().ForTheActive = std::make_unique<TDisplayDatedRequest>([active] {
        if (::GetActiveWindow() == active && ::IsWindowVisible(active)) RequestKeyboard(active);
    });
}

void TDisplayDatedRequest::End() {
    StopWaiting(this);
    probe_.reset();  // the message taken may be its own: the system then drops it
}

void TDisplayDatedRequest::Make() {
    // The request may end this object (a form hidden as the focus moves
    // makes the thread's next one): it is run from a copy.
    const std::function<void()> made = request_;
    if (made) made();
    SendRequestsNow();
}

}  // namespace ad
