// A hidden message-only window that hands its messages to a callback: the
// target of timers, posted completions and cross-thread notices. Made as a
// hidden top-level window instead, it can own other top-level windows.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace ad {

class TUtilityWindow {
public:
    // Return true when the message was handled; Result is then returned.
    using Handler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    enum class TKind { MessageOnly, TopLevel };
    explicit TUtilityWindow(Handler handler, TKind kind = TKind::MessageOnly);
    ~TUtilityWindow();
    TUtilityWindow(const TUtilityWindow&) = delete;
    TUtilityWindow& operator=(const TUtilityWindow&) = delete;

    HWND Handle() const { return handle_; }

private:
    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Handler handler_;
    HWND handle_ = nullptr;
};

// A top-level window of one pixel at a point, above every other window, shown
// without being activated: Wine hands such a pop-up to no window manager (and
// sets the display's focus on it itself when it is made the foreground
// window), and the display maps it at once.
std::unique_ptr<TUtilityWindow> OnePixelWindowAt(POINT at, TUtilityWindow::Handler handler);

}  // namespace ad
