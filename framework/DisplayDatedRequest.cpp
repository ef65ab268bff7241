// Requests for the keyboard dated by a message the display reported.
#include "framework/DisplayDatedRequest.h"

#include <algorithm>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/WineHost.h"

namespace ad {

namespace {

// The requests of this thread still waiting for the display's message.
std::vector<TDisplayDatedRequest*>& Waiting() {
    thread_local std::vector<TDisplayDatedRequest*> waiting;
    return waiting;
}

bool ReportedByTheDisplay(const MSG& msg) {
    return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
           (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

TDisplayDatedRequest::TDisplayDatedRequest(std::function<void()> request) : request_(std::move(request)) {
    if (!RunsUnderWine()) return;
    Waiting().push_back(this);
    hook_.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &TakenMessage, nullptr, ::GetCurrentThreadId()));
    POINT pointer{};
    if (!::GetCursorPos(&pointer)) return;
    // A top-level window no window manager handles (a pop-up shown without
    // activation): the display maps it under the pointer at once.
    probe_ = std::make_unique<TUtilityWindow>(nullptr, TUtilityWindow::TKind::TopLevel);
    ::SetWindowPos(probe_->Handle(), HWND_TOPMOST, pointer.x, pointer.y, 1, 1,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

TDisplayDatedRequest::~TDisplayDatedRequest() {
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

// The message just taken is the thread's last one: its time is what the
// request carries.
LRESULT CALLBACK TDisplayDatedRequest::TakenMessage(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && ReportedByTheDisplay(*msg)) {
        // A request may end others (a copy, as the list changes).
        const std::vector<TDisplayDatedRequest*> waiting = Waiting();
        for (TDisplayDatedRequest* r : waiting)
            if (std::find(Waiting().begin(), Waiting().end(), r) != Waiting().end()) Guarded([r] { r->Make(); });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void TDisplayDatedRequest::Make() {
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    made_ = true;
    if (probe_) ::ShowWindow(probe_->Handle(), SW_HIDE);
    if (request_) request_();
    SendRequestsNow();
}

}  // namespace ad
