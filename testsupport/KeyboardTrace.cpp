// Where the keyboard is and has been, for a failure's message.
#include "testsupport/KeyboardTrace.h"

#include "base/Exception.h"
#include "base/WinText.h"
#include "framework/Controls.h"
#include "testsupport/WindowManagerRun.h"

#include <stdexcept>

namespace ad::test {

namespace {

// A line of a trace: the milliseconds since it began, then what happened.
std::string TimedLine(DWORD start, const std::string& what) {
    // GetTickCount wraps, but the unsigned difference still gives the elapsed time across a wrap:
    // a start of 4294967000 and a now of 200 give 496 ms. The width of 5 keeps the lines aligned
    // up to 99999 ms.
    return Format("\n  %5u ms ", static_cast<unsigned>(::GetTickCount() - start)) + what;
}

}  // namespace

// The checks run in order: null first, then the desktop, then the class name. The name is cut to
// 63 characters by the buffer, and a window of another process is named by that process's id.
std::string WindowWho(HWND wnd) {
    if (!wnd) return "no window";
    if (wnd == ::GetDesktopWindow()) return "the desktop";
    wchar_t name[64] = {};
    ::GetClassNameW(wnd, name, 64);
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    return "a " + Narrow(name) +
           (process == ::GetCurrentProcessId() ? " of ours" : " of process " + std::to_string(process));
}

std::string KeyboardWho() {
    // Puts the two views side by side, so a failure message shows whether Wine and the display
    // disagree on where the keyboard is.
    return "the foreground: " + WindowWho(::GetForegroundWindow()) + "; the display's focus: \"" + XFocusName() + "\"";
}

// The reader thread starts inside the initializer list. Every member it touches (start_, stop_,
// mutex_, text_) is declared before reader_, so each is already built when the thread runs.
ForegroundTrace::ForegroundTrace() : start_(::GetTickCount()), reader_([this] { Read(); }) {}

ForegroundTrace::~ForegroundTrace() {
    // The reader checks stop_ once per 5 ms sleep, so the join waits at most about one sleep.
    stop_ = true;
    reader_.join();
}

std::string ForegroundTrace::Text() {
    // Returns a copy under the lock, because the reader thread may be appending at the same
    // moment.
    const std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

void ForegroundTrace::Read() {
    // Starts from a value the first read cannot equal, so that first read, even a null foreground,
    // is always recorded.
    HWND last = reinterpret_cast<HWND>(-1);
    while (!stop_) {
        const HWND now = ::GetForegroundWindow();
        if (now != last) {
            last = now;
            Add("the foreground: " + WindowWho(now));
        }
        ::Sleep(5);
    }
}

void ForegroundTrace::Add(const std::string& what) {
    // Both the test thread (through Mark) and the reader thread add lines, so every append is
    // locked.
    const std::lock_guard<std::mutex> lock(mutex_);
    text_ += TimedLine(start_, what);
}

namespace {

// The hooks are thread hooks and run on the thread that installed them. The pointer is therefore
// per thread, and each thread can hold one trace.
thread_local FocusMessageTrace* traced = nullptr;

// A window of ours by its control's name where it has one.
std::string NamedWho(HWND wnd) {
    // A control with an empty Name falls back to the class-and-process description.
    if (TWinControl* control = TWinControl::FromHandle(wnd); control && !control->Name.empty())
        return control->Name;
    return WindowWho(wnd);
}

}  // namespace

FocusMessageTrace::FocusMessageTrace() : start_(::GetTickCount()) {
    // Throws before installing any hook, so the trace already running stays in place.
    if (traced) throw std::logic_error("one focus message trace at a time");
    traced = this;
    hook_.Reset(::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId()));
}

// Delegates first, so traced is set before the mouse hook can be called.
FocusMessageTrace::FocusMessageTrace(WithMouse) : FocusMessageTrace() {
    mouseHook_.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &MouseHook, nullptr, ::GetCurrentThreadId()));
}

FocusMessageTrace::~FocusMessageTrace() {
    // The hooks are removed before traced is cleared, so no later hook call reaches a destroyed
    // object.
    mouseHook_.Reset();
    hook_.Reset();
    traced = nullptr;
}

LRESULT CALLBACK FocusMessageTrace::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    // Only PM_REMOVE is counted, so a message that is peeked and then removed gives one line, not
    // two. The try keeps exceptions from crossing back into the system's hook call.
    if (code == HC_ACTION && wParam == PM_REMOVE && m && traced) try {
            const char* what = m->message == WM_MOUSEMOVE       ? "a move"
                               : m->message == WM_NCMOUSEMOVE   ? "a move over the frame"
                               : m->message == WM_LBUTTONDOWN   ? "a press"
                               : m->message == WM_NCLBUTTONDOWN ? "a press on the frame"
                               : m->message == WM_LBUTTONUP     ? "a release"
                               : m->message == WM_NCLBUTTONUP   ? "a release on the frame"
                                                                : nullptr;
            if (what)
                traced->Add(NamedWho(m->hwnd) + ": " + what + " at " + std::to_string(m->pt.x) + "," +
                            std::to_string(m->pt.y));
        } catch (...) {
            // A lost line of the trace; the message goes on.
        }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK FocusMessageTrace::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && traced) try {
            const auto& m = *reinterpret_cast<const CWPSTRUCT*>(lParam);
            const auto other = [&] { return NamedWho(reinterpret_cast<HWND>(m.wParam)); };
            switch (m.message) {
                case WM_ACTIVATEAPP:
                    traced->Add(NamedWho(m.hwnd) + (m.wParam ? ": the application active" : ": the application inactive"));
                    break;
                case WM_ACTIVATE: {
                    static const char* const states[] = {"inactive", "active", "active by a click"};
                    // Maps WA_INACTIVE, WA_ACTIVE and WA_CLICKACTIVE (0, 1, 2) to the names above;
                    // any other value prints "?".
                    const unsigned state = LOWORD(m.wParam);
                    RECT r{};
                    ::GetWindowRect(m.hwnd, &r);
                    traced->Add(NamedWho(m.hwnd) + ": " + (state < 3 ? states[state] : "?") +
                                ", the other: " + NamedWho(reinterpret_cast<HWND>(m.lParam)) +
                                Format(" (window %p at %ld,%ld %ldx%ld, extended style %08lx)",
                                       static_cast<void*>(m.hwnd), r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       static_cast<unsigned long>(::GetWindowLongPtrW(m.hwnd, GWL_EXSTYLE))));
                    break;
                }
                // For WM_SETFOCUS, wParam is the window that lost the focus; for WM_KILLFOCUS, it
                // is the window that gains it.
                case WM_SETFOCUS: traced->Add(NamedWho(m.hwnd) + ": the focus, from " + other()); break;
                case WM_KILLFOCUS: traced->Add(NamedWho(m.hwnd) + ": loses the focus to " + other()); break;
                case WM_CAPTURECHANGED:
                    // lParam is the window that takes the capture.
                    traced->Add(NamedWho(m.hwnd) + ": loses the capture to " +
                                NamedWho(reinterpret_cast<HWND>(m.lParam)));
                    break;
                case WM_CANCELMODE: traced->Add(NamedWho(m.hwnd) + ": cancel mode"); break;
                case WM_ENTERSIZEMOVE: traced->Add(NamedWho(m.hwnd) + ": a move begins"); break;
                case WM_EXITSIZEMOVE: traced->Add(NamedWho(m.hwnd) + ": the move ends"); break;
                default: break;
            }
        } catch (...) {
            // A lost line of the trace; the message goes on.
        }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Needs no lock, because the hooks and Mark run only on the owning thread.
void FocusMessageTrace::Add(const std::string& what) { text_ += TimedLine(start_, what); }

}  // namespace ad::test
