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
    std::unique_ptr<TDisplayDatedRequest> ForTheActive;
    ~TWaiting() { ForTheActive.reset(); }  // it leaves the list while the list is there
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
    POINT pointer{};
    if (::GetCursorPos(&pointer)) probe_ = OnePixelWindowAt(pointer, nullptr);
}

TDisplayDatedRequest::~TDisplayDatedRequest() { StopWaiting(this); }

// The message just taken is the thread's last one: its time is what the
// request carries. The last request made takes the hook off.
LRESULT CALLBACK TDisplayDatedRequest::TakenMessage(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && ReportedByTheDisplay(*msg)) {
        // A request may end others (a copy, as the list changes).
        const std::vector<TDisplayDatedRequest*> waiting = Waiting().Requests;
        const auto& still = Waiting().Requests;
        for (TDisplayDatedRequest* r : waiting)
            if (std::find(still.begin(), still.end(), r) != still.end()) Guarded([r] { r->Make(); });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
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

void TDisplayDatedRequest::Make() {
    StopWaiting(this);
    probe_.reset();  // the message taken may be its own: the system then drops it
    // The request may end this object (a form hidden as the focus moves
    // makes the thread's next one): it is run from here.
    const std::function<void()> request = std::move(request_);
    if (request) request();
    SendRequestsNow();
}

}  // namespace ad
