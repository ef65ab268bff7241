// The floor of a program's start under Wine: a static MinGW program of this
// build that shows one plain window and waits for input, timed by the
// launcher's start benchmark next to Appdeck and Wine's Notepad. Given a
// number on its command line, the window holds that many plain system
// controls (buttons, labels, edits, list boxes in turn), made before it shows,
// after loading the system libraries Appdeck.exe imports: what Wine's own work
// for as many windows as Appdeck shows at its first paint, and for its
// libraries, costs without any of Appdeck's code. Built twice: plain, and as
// start_floor_styled.exe with Appdeck.exe's manifest (the version 6 common
// controls and the system's visual styles).
//
// With "skinned" after the number, every control and the window get the
// system calls that skinning a window asks of the system, and nothing else of
// Appdeck's work: each control's procedure is replaced (its old one kept in
// the window's user data), the two skin properties are set on it and its
// visual style is turned off; buttons get a window region with cut corners;
// every control and the window's frame paint by copying from one prepared
// image, erasing nothing; and the window gets its border window, a layered
// pop-up one pixel wider on each side and six taller at the top, shaped to
// the ring round the window and handed its image before the window shows.
// With "hooked" as well, window creation is hooked for the thread before any
// control is made, as skinning does (every window made passes the hook, which
// passes it on), and a control gets the keyboard focus before the window
// shows, as in Appdeck's main window.
#include <windows.h>

#include <cwchar>
#include <initializer_list>

namespace {

// The image every skinned control and frame copies from (a window's
// worth, as a skin's cache images are), and the border window's.
HDC gImage = nullptr;
HBITMAP gImageBits = nullptr;

HDC MakeImage(int w, int h, HBITMAP& bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    bits = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bits) return nullptr;
    auto* p = static_cast<DWORD*>(pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = 0xFF000000u | DWORD(0x40 + (y * 0x80) / h) << 8 | 0xE0;
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, bits);
    return dc;
}

LRESULT CALLBACK SkinnedControlProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        RECT r;
        ::GetClientRect(wnd, &r);
        ::BitBlt(dc, 0, 0, r.right, r.bottom, gImage, 0, 0, SRCCOPY);
        ::EndPaint(wnd, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        if (!(::GetWindowLongW(wnd, GWL_STYLE) & WS_BORDER)) return 0;
        RECT r;
        ::GetWindowRect(wnd, &r);
        HDC dc = ::GetWindowDC(wnd);
        ::ExcludeClipRect(dc, 1, 1, r.right - r.left - 1, r.bottom - r.top - 1);
        ::BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, gImage, 0, 0, SRCCOPY);
        ::ReleaseDC(wnd, dc);
        return 0;
    }
    default:
        return ::CallWindowProcW(old, wnd, msg, wp, lp);
    }
}

// Skinning's system calls for one control.
void SkinControl(HWND wnd, bool button) {
    using TSetWindowTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto setTheme = reinterpret_cast<TSetWindowTheme>(
        reinterpret_cast<void*>(::GetProcAddress(::LoadLibraryW(L"uxtheme.dll"), "SetWindowTheme")));
    if (setTheme) setTheme(wnd, L" ", L" ");
    ::SetPropW(wnd, L"SKSDATA", gImage);
    ::SetPropW(wnd, L"SKSBSC", gImage);
    ::SetWindowLongPtrW(wnd, GWLP_USERDATA, ::GetWindowLongPtrW(wnd, GWLP_WNDPROC));
    ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedControlProc));
    if (button) {
        RECT r;
        ::GetWindowRect(wnd, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        HRGN rgn = ::CreateRectRgn(1, 0, w - 1, h);
        HRGN side = ::CreateRectRgn(0, 1, w, h - 1);
        ::CombineRgn(rgn, rgn, side, RGN_OR);
        ::DeleteObject(side);
        ::SetWindowRgn(wnd, rgn, TRUE);
    }
}

// The border window round wnd: shaped to the ring outside the window and
// handed its image, before the window shows.
void ShowBorderWindow(HWND wnd, HINSTANCE instance) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    const RECT outer{r.left - 1, r.top - 6, r.right + 1, r.bottom + 1};
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    HWND border = ::CreateWindowExW(WS_EX_LAYERED, L"StartFloor", L"", WS_POPUP, outer.left, outer.top, w, h, wnd,
                                    nullptr, instance, nullptr);
    HRGN ring = ::CreateRectRgn(0, 0, w, h);
    HRGN inner = ::CreateRectRgn(1, 6, w - 1, h - 1);
    ::CombineRgn(ring, ring, inner, RGN_DIFF);
    ::DeleteObject(inner);
    ::SetWindowRgn(border, ring, FALSE);
    HBITMAP bits = nullptr;
    HDC image = MakeImage(w, h, bits);
    POINT at{outer.left, outer.top}, from{0, 0};
    SIZE size{w, h};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::ShowWindow(border, SW_SHOWNOACTIVATE);
    ::UpdateLayeredWindow(border, nullptr, &at, &size, image, &from, 0, &blend, ULW_ALPHA);
    ::DeleteDC(image);
    ::DeleteObject(bits);
}

// The creation hook: it looks at nothing and passes every event on.
LRESULT CALLBACK CreationHook(int code, WPARAM wp, LPARAM lp) { return ::CallNextHookEx(nullptr, code, wp, lp); }

LRESULT CALLBACK FloorProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    if (gImage && msg == WM_NCPAINT) {  // a skinned frame: copied from the image
        RECT r;
        ::GetWindowRect(wnd, &r);
        HDC dc = ::GetWindowDC(wnd);
        RECT client;
        ::GetClientRect(wnd, &client);
        POINT origin{0, 0};
        ::ClientToScreen(wnd, &origin);
        ::ExcludeClipRect(dc, origin.x - r.left, origin.y - r.top, origin.x - r.left + client.right,
                          origin.y - r.top + client.bottom);
        ::BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, gImage, 0, 0, SRCCOPY);
        ::ReleaseDC(wnd, dc);
        return 0;
    }
    if (gImage && msg == WM_ERASEBKGND) return 1;
    if (gImage && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                 ps.rcPaint.bottom - ps.rcPaint.top, gImage, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        ::EndPaint(wnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FloorProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"StartFloor";
    ::RegisterClassW(&wc);
    wchar_t* rest = nullptr;
    const long children = args ? std::wcstol(args, &rest, 10) : 0;
    const bool skinned = rest && std::wcsstr(rest, L"skinned");
    const bool hooked = rest && std::wcsstr(rest, L"hooked");
    if (hooked) ::SetWindowsHookExW(WH_CBT, &CreationHook, nullptr, ::GetCurrentThreadId());
    HWND wnd = ::CreateWindowExW(0, wc.lpszClassName, L"Start floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 860, 620, nullptr, nullptr, instance, nullptr);
    if (skinned) gImage = MakeImage(860, 620, gImageBits);
    if (children > 0) {
        for (const wchar_t* dll : {L"advapi32.dll", L"comctl32.dll", L"shell32.dll", L"shlwapi.dll", L"version.dll",
                                   L"ole32.dll"})
            ::LoadLibraryW(dll);
    }
    const wchar_t* const classes[] = {L"BUTTON", L"STATIC", L"EDIT", L"LISTBOX"};
    HWND firstList = nullptr;
    for (long i = 0; i < children && i < 400; ++i) {
        const int x = 8 + static_cast<int>(i % 8) * 104, y = 8 + static_cast<int>(i / 8) * 34;
        const wchar_t* cls = classes[i % 4];
        const DWORD style = WS_CHILD | WS_VISIBLE | (i % 4 == 2 ? WS_BORDER : 0);
        HWND control = ::CreateWindowExW(0, cls, L"Item", style, x, y, 96, 28, wnd,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), instance, nullptr);
        if (skinned) SkinControl(control, i % 4 == 0);
        if (!firstList && i % 4 == 3) firstList = control;
    }
    if (skinned) {
        // The skinned window's own shape: its corners cut.
        RECT r;
        ::GetWindowRect(wnd, &r);
        ::SetWindowRgn(wnd, ::CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, 6, 6), FALSE);
        ShowBorderWindow(wnd, instance);
        if (hooked && firstList) ::SetFocus(firstList);
    }
    ::ShowWindow(wnd, show);
    ::UpdateWindow(wnd);
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    return 0;
}
