// Where the keyboard is and has been, for a failure's message.
#include "testsupport/KeyboardTrace.h"

#include "base/Exception.h"
#include "base/WinText.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::test {

std::string WindowWho(HWND wnd) {
    if (!wnd) return "no window";
    if (wnd == ::GetDesktopWindow()) return "the desktop";
    wchar_t name[64] = {};
    ::GetClassNameW(wnd, name, 64);
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    return "a " + Narrow(name) + (process == ::GetCurrentProcessId() ? " of ours" : " of another process");
}

std::string KeyboardWho() {
    return "the foreground: " + WindowWho(::GetForegroundWindow()) + "; the display's focus: \"" + XFocusName() + "\"";
}

ForegroundTrace::ForegroundTrace() : start_(::GetTickCount()), reader_([this] { Read(); }) {}

ForegroundTrace::~ForegroundTrace() {
    stop_ = true;
    reader_.join();
}

std::string ForegroundTrace::Text() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

void ForegroundTrace::Read() {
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
    const std::lock_guard<std::mutex> lock(mutex_);
    text_ += Format("\n  %5u ms ", static_cast<unsigned>(::GetTickCount() - start_)) + what;
}

}  // namespace ad::test
