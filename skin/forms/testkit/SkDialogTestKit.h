// A shown ownerless standard dialog for the dialog adapter's tests, and its
// pixels as 0xRRGGBB.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/forms/dialog/SkDialogWnd.h"

namespace ad::skin::forms::test {

// An ownerless dialog ("#32770") from an empty template, shown and painted.
class TShownDialog {
public:
    explicit TShownDialog(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, DLGPROC proc = &Proc,
                          LPARAM param = 0) {
        struct alignas(4) Template {
            DLGTEMPLATE Header;
            WORD Menu = 0, Class = 0, Title = 0;
        } t{};
        t.Header.style = style | WS_VISIBLE;
        t.Header.x = 30;
        t.Header.y = 30;
        t.Header.cx = 160;
        t.Header.cy = 90;
        wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, proc, param);
        ad::test::PumpPending();
        adapter = dynamic_cast<TSkDialogWnd*>(adapters::TSkMainWnd::GetAdapter(wnd));
    }
    ~TShownDialog() { ::DestroyWindow(wnd); }
    TShownDialog(const TShownDialog&) = delete;
    TShownDialog& operator=(const TShownDialog&) = delete;

    // The window's origin and its client's, in screen coordinates.
    POINT ClientOrigin() const {
        RECT wr{};
        ::GetWindowRect(wnd, &wr);
        POINT origin{0, 0};
        ::ClientToScreen(wnd, &origin);
        return {origin.x - wr.left, origin.y - wr.top};
    }
    RECT Client() const {
        RECT cr{};
        ::GetClientRect(wnd, &cr);
        return cr;
    }
    void RepaintFrame() const {
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
    }

    HWND wnd = nullptr;
    TSkDialogWnd* adapter = nullptr;

private:
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }
};

// The commands (WM_COMMAND ids) the dialogs made with its procedure receive while it lives.
class TCommandRecorder {
public:
    TCommandRecorder() { current_ = this; }
    ~TCommandRecorder() { current_ = nullptr; }
    TCommandRecorder(const TCommandRecorder&) = delete;
    TCommandRecorder& operator=(const TCommandRecorder&) = delete;
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_COMMAND && current_) current_->Commands.push_back(LOWORD(wParam));
        return msg == WM_INITDIALOG;
    }
    std::vector<WPARAM> Commands;

private:
    static inline TCommandRecorder* current_ = nullptr;
};

inline uint32_t Rgb(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// A pixel of the window image the adapter rendered.
inline uint32_t CachePixel(TSkDialogWnd& adapter, int x, int y) {
    return GetPixel32(adapter.SkinData()->CacheImage->View(), x, y) & 0xFFFFFFu;
}

}  // namespace ad::skin::forms::test
