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
#include <windows.h>

#include <cwchar>
#include <initializer_list>

namespace {

LRESULT CALLBACK FloorProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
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
    HWND wnd = ::CreateWindowExW(0, wc.lpszClassName, L"Start floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 860, 620, nullptr, nullptr, instance, nullptr);
    const long children = args ? std::wcstol(args, nullptr, 10) : 0;
    if (children > 0) {
        for (const wchar_t* dll : {L"advapi32.dll", L"comctl32.dll", L"shell32.dll", L"shlwapi.dll", L"version.dll",
                                   L"ole32.dll"})
            ::LoadLibraryW(dll);
    }
    const wchar_t* const classes[] = {L"BUTTON", L"STATIC", L"EDIT", L"LISTBOX"};
    for (long i = 0; i < children && i < 400; ++i) {
        const int x = 8 + static_cast<int>(i % 8) * 104, y = 8 + static_cast<int>(i / 8) * 34;
        const wchar_t* cls = classes[i % 4];
        const DWORD style = WS_CHILD | WS_VISIBLE | (i % 4 == 2 ? WS_BORDER : 0);
        ::CreateWindowExW(0, cls, L"Item", style, x, y, 96, 28, wnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                          instance, nullptr);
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
