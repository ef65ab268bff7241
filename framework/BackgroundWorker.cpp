// The background worker component.
#include "framework/BackgroundWorker.h"

#include <process.h>

#include <optional>

#include "framework/ComScope.h"
#include "framework/ExceptionBarrier.h"
#include "framework/SysUtils.h"

namespace ad {

// The worker takes no resources here: the report window, the events and the thread are made by
// Start, so a worker that never runs holds none of them.
TBackgroundWorker::TBackgroundWorker(TComponent* AOwner) : TComponent(AOwner) {}

// WaitFor below dispatches WM_WORKER_DONE, and that runs DoWorkComplete; marking the destruction
// first makes the Destroying() checks there drop OnWorkComplete.
TBackgroundWorker::~TBackgroundWorker() {
    BeginDestroy();
    if (!working_) return;
    // The run must end before the members go, because the work's thread still uses this object's
    // flags, events and window.
    CancelAndWait();
    HandleCallbackException(std::make_exception_ptr(
        EBackgroundWorker(Format("Before closing the application, '%s' must be stopped", Name.c_str()))));
}

void TBackgroundWorker::Start() {
    if (working_)
        throw EBackgroundWorker(Format("The background worker named '%s' is already running", Name.c_str()));
    // The window that takes the work's reports is made by the first run, on
    // the thread that starts it: a worker that never runs (most wait for a
    // user's action) makes none, and under Wine a hidden window costs a
    // program's start more than a shown control does.
    if (!window_)
        window_ = std::make_unique<TUtilityWindow>(
            [this](UINT msg, WPARAM w, LPARAM l, LRESULT& r) { return HandleMessage(msg, w, l, r); });
    // Both flags are cleared before the thread exists, so a new run never sees the cancellation or
    // outcome of the previous one.
    cancelled_ = false;
    cancellationPending_ = false;
    // Auto-reset events that start unsignalled: each ...Wait report blocks until the GUI thread's
    // handler sets its event once, and the event is then ready for the next report.
    for (OwnedKernelHandle* e : {&syncEvent_, &feedbackEvent_, &progressEvent_})
        e->Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // working_ is set before the thread starts, so the work and any IsWorking() call made at once
    // already see the run as going on.
    working_ = true;
    unsigned id = 0;
    HANDLE h = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &TBackgroundWorker::ThreadBody, this, 0, &id));
    if (!h) {
        DWORD error = ::GetLastError();
        // No thread exists here, so FinishRun skips the wait and only closes the events and clears
        // working_, leaving the worker idle and able to start again.
        FinishRun();
        // A failed _beginthreadex may leave no Windows error code, and a zero error would be no
        // error to raise.
        RaiseOSError(error ? error : ERROR_NOT_ENOUGH_MEMORY);
    }
    thread_.Reset(h);
    threadId_ = id;
}

unsigned __stdcall TBackgroundWorker::ThreadBody(void* param) {
    auto* self = static_cast<TBackgroundWorker*>(param);
    self->threadId_ = ::GetCurrentThreadId();
    ::SetThreadPriority(::GetCurrentThread(), self->Priority);
    // The handle is read before the work runs; Start made the window, and WM_WORKER_DONE is posted
    // to it after the work.
    HWND window = self->window_->Handle();
    try {
        std::optional<TComScope> com;
        // The optional scope is destroyed at the end of the try block, so COM is uninitialised
        // before the end of the run is posted.
        if (self->InitializesCom) com.emplace();
        self->DoWork();
    } catch (...) {
        // A failing work ends as cancelled; its error goes to the error box.
        self->cancelled_ = true;
        self->cancellationPending_ = false;
        HandleCallbackException(std::current_exception());
    }
    ::PostMessageW(window, WM_WORKER_DONE, self->cancelled_ ? 1 : 0, 0);
    return 0;
}

bool TBackgroundWorker::Cancel() {
    // While idle, no flag is set, so a later Start is not met by a stale request.
    if (working_) cancellationPending_ = true;
    return working_;
}

void TBackgroundWorker::CancelAndWait() {
    if (Cancel()) WaitFor();
}

bool TBackgroundWorker::WaitFor() {
    if (!window_) return working_;  // never started
    HWND window = window_->Handle();
    // Only this worker's window is pumped, so no other window's handlers run during the wait; the
    // loop ends when the WM_WORKER_DONE handler's FinishRun clears working_.
    while (working_) {
        MSG msg;
        if (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&msg);
            continue;
        }
        // Nothing for this window yet: sleep until something is posted or the thread ends.
        HANDLE h = thread_.Get();
        ::MsgWaitForMultipleObjects(h ? 1 : 0, h ? &h : nullptr, FALSE, 50, QS_POSTMESSAGE);
    }
    return working_;
}

void TBackgroundWorker::AcceptCancellation() {
    // Compares with the worker's thread id, which is zero while idle, so a call from the GUI
    // thread or from outside a run raises.
    if (::GetCurrentThreadId() != threadId_)
        throw EBackgroundWorker(
            Format("You must call '%s.%s' only inside the OnWork event handler", Name.c_str(), "AcceptCancellation"));
    cancelled_ = true;
    cancellationPending_ = false;
}

bool TBackgroundWorker::StopRequested() {
    if (!cancellationPending_) return false;
    AcceptCancellation();
    return true;
}

void TBackgroundWorker::FinishRun() {
    // Called from the WM_WORKER_DONE handler, where the thread has already posted its last
    // message, so this waits only until the thread function returns.
    if (thread_) ::WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
    threadId_ = 0;
    // The events are closed only after the thread has ended, so no ...Wait report can still be
    // blocked on one.
    syncEvent_.Reset();
    feedbackEvent_.Reset();
    progressEvent_.Reset();
    working_ = false;
}

// The reports come from a run, which made the window; one without a run has
// nowhere to go.
bool TBackgroundWorker::Post(UINT msg, WPARAM wParam, LPARAM lParam) {
    return window_ && ::PostMessageW(window_->Handle(), msg, wParam, lParam);
}

void TBackgroundWorker::PostAndWait(UINT msg, WPARAM wParam, LPARAM lParam, const OwnedKernelHandle& event) {
    // When the post fails nothing will signal the event, so the work does not wait; it would
    // otherwise block forever.
    if (Post(msg, wParam, lParam)) ::WaitForSingleObject(event.Get(), INFINITE);
}

void TBackgroundWorker::ReportFeedback(int id, int value) { Post(WM_WORKER_FEEDBACK, static_cast<WPARAM>(id), value); }
void TBackgroundWorker::ReportFeedbackWait(int id, int value) {
    PostAndWait(WM_WORKER_FEEDBACK_WAIT, static_cast<WPARAM>(id), value, feedbackEvent_);
}
void TBackgroundWorker::ReportProgress(int percent) { Post(WM_WORKER_PROGRESS, static_cast<WPARAM>(percent), 0); }
void TBackgroundWorker::ReportProgressWait(int percent) {
    PostAndWait(WM_WORKER_PROGRESS_WAIT, static_cast<WPARAM>(percent), 0, progressEvent_);
}
void TBackgroundWorker::Synchronize(const std::function<void()>& call) {
    // The address of the caller's function is passed; the work stays blocked on syncEvent_ until
    // the handler has run it, so the function outlives its use.
    PostAndWait(WM_WORKER_SYNCHRONIZE, reinterpret_cast<WPARAM>(&call), 0, syncEvent_);
}

bool TBackgroundWorker::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // The work waits for the ...WAIT messages: it is released even when a handler fails.
    struct Signal {
        // Holds a null handle when the event has already been closed; the destructor then does
        // nothing.
        HANDLE event;
        ~Signal() {
            if (event) ::SetEvent(event);
        }
    };
    switch (msg) {
        case WM_WORKER_FEEDBACK:
            DoWorkFeedback(static_cast<int>(wParam), static_cast<int>(lParam));
            return true;
        case WM_WORKER_FEEDBACK_WAIT: {
            Signal s{feedbackEvent_.Get()};
            DoWorkFeedback(static_cast<int>(wParam), static_cast<int>(lParam));
            return true;
        }
        case WM_WORKER_PROGRESS:
            DoWorkProgress(static_cast<int>(wParam));
            return true;
        case WM_WORKER_PROGRESS_WAIT: {
            Signal s{progressEvent_.Get()};
            DoWorkProgress(static_cast<int>(wParam));
            return true;
        }
        case WM_WORKER_SYNCHRONIZE: {
            Signal s{syncEvent_.Get()};
            if (auto* call = reinterpret_cast<const std::function<void()>*>(wParam); call && *call) (*call)();
            return true;
        }
        case WM_WORKER_DONE:
            // FinishRun runs before OnWorkComplete, so the handler already sees an idle worker and
            // may call Start again.
            FinishRun();
            DoWorkComplete(wParam != 0);
            return true;
        default: return false;
    }
}

void TBackgroundWorker::DoWork() {
    if (OnWork) OnWork(this);
}
void TBackgroundWorker::DoWorkComplete(bool cancelled) {
    // Each event is dropped once destruction has begun, because the handler's owner may be partly
    // gone.
    if (OnWorkComplete && !Destroying()) OnWorkComplete(this, cancelled);
}
void TBackgroundWorker::DoWorkProgress(int percent) {
    if (OnWorkProgress && !Destroying()) OnWorkProgress(this, percent);
}
void TBackgroundWorker::DoWorkFeedback(int id, int value) {
    if (OnWorkFeedback && !Destroying()) OnWorkFeedback(this, id, value);
}

}  // namespace ad
