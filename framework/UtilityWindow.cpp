// Hidden message-only windows.
#include "framework/UtilityWindow.h"

#include "framework/ExceptionBarrier.h"

namespace ad {

static const wchar_t kUtilityClass[] = L"TPUtilWindow";

TUtilityWindow::TUtilityWindow(Handler handler, TKind kind) : handler_(std::move(handler)) {
    HINSTANCE inst = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The class is registered once per module; later constructions find it here and reuse it, so
    // every window of this class shares WndProc.
    if (!::GetClassInfoExW(inst, kUtilityClass, &wc)) {
        // Registration starts from a cleared structure and fills in only the procedure, instance
        // and class name.
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TUtilityWindow::WndProc;
        wc.hInstance = inst;
        wc.lpszClassName = kUtilityClass;
        ::RegisterClassExW(&wc);
    }
    // A TopLevel window has no parent and the tool-window style, so it can be positioned and
    // shown. A MessageOnly window is parented to HWND_MESSAGE and is never visible. In both cases
    // `this` travels as the creation parameter to WndProc.
    if (kind == TKind::TopLevel)
        handle_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kUtilityClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, this);
    else  // a pop-up: an overlapped window would ask the system for its monitor's sizes as it is made
        handle_ = ::CreateWindowExW(0, kUtilityClass, L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, this);
}

TUtilityWindow::~TUtilityWindow() {
    if (handle_) {
        ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

std::unique_ptr<TUtilityWindow> OnePixelWindowAt(POINT at, TUtilityWindow::Handler handler) {
    // The kind must be TopLevel, since a message-only window cannot be shown at a point.
    auto window = std::make_unique<TUtilityWindow>(std::move(handler), TUtilityWindow::TKind::TopLevel);
    ::SetWindowPos(window->Handle(), HWND_TOPMOST, at.x, at.y, 1, 1, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    return window;
}

LRESULT CALLBACK TUtilityWindow::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE arrives inside CreateWindowExW, before handle_ is set. Storing the creation
    // parameter lets this and every later message reach the object, while any earlier message
    // finds none.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<TUtilityWindow*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    LRESULT result = 0;
    bool handled = false;
    // If the handler throws, Guarded stops the exception here, handled stays false and
    // DefWindowProcW answers.
    if (self && self->handler_) Guarded([&] { handled = self->handler_(msg, wParam, lParam, result); });
    return handled ? result : ::DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace ad
