// The hint window and the wide-text hint helpers.
#include "framework/HintWindow.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "base/WinText.h"

namespace ad {

namespace {

// The same flags serve measuring in TextRect and drawing in Paint, so the measured rectangle
// matches the wrapping that is painted; DT_NOPREFIX shows an ampersand as itself instead of
// underlining the next character.
constexpr UINT HintTextFlags = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS;

int FrameWidth() { return ::GetSystemMetrics(SM_CXBORDER); }
int FrameHeight() { return ::GetSystemMetrics(SM_CYBORDER); }

std::string AnsiOf(std::u16string_view text) {
    // The UTF-16 units are reinterpreted as wchar_t, which on Windows is also a 16-bit UTF-16
    // unit, and the result is narrowed to 8-bit text.
    return Narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TWinControl(AOwner) {
    // The window stays hidden until Place shows it.
    visible_ = false;
    SetColor(clInfoBk);
    // The system's status font, as tooltips use.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the call fails, the font keeps whatever the base control gave it; only the text colour
    // below is set either way.
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        Font().SetName(Narrow(metrics.lfStatusFont.lfFaceName));
        Font().SetHeight(metrics.lfStatusFont.lfHeight);
    }
    Font().SetColor(SystemColor(COLOR_INFOTEXT));
}

void THintWindow::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // The style is assigned, not combined, so no inherited child or caption style survives; only
    // the extended and class styles keep the base values.
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.ClassStyle |= CS_SAVEBITS;
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& AHint) {
    SetText(AHint);
    Place(Rect);
}

void THintWindow::ActivateWideTextHint(const TRect& Rect, std::u16string_view AHint) {
    SetWideText(std::wstring(reinterpret_cast<const wchar_t*>(AHint.data()), AHint.size()));
    Place(Rect);
}

void THintWindow::Place(const TRect& Rect) {
    TRect r = Rect;
    // Keep the whole hint on the monitor that holds its top left corner.
    POINT corner{r.Left, r.Top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& screen = monitor.rcMonitor;
        int w = r.Right - r.Left, h = r.Bottom - r.Top;
        // Each axis is clamped so the hint fits the monitor. For example, a 300-pixel-wide hint at
        // Left 1800 on a monitor spanning 0 to 1920 gives min(1800, 1620) = 1620, then max(1620,
        // 0) = 1620. A hint wider than the monitor ends up at its left edge.
        r.Left = std::max(std::min(r.Left, static_cast<int>(screen.right) - w), static_cast<int>(screen.left));
        r.Top = std::max(std::min(r.Top, static_cast<int>(screen.bottom) - h), static_cast<int>(screen.top));
        r.Right = r.Left + w;
        r.Bottom = r.Top + h;
    }
    // The bounds are recorded on the control first, and then SetWindowPos shows the window topmost
    // without activation, at the same rectangle.
    SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    HWND wnd = Handle();
    visible_ = true;
    ::SetWindowPos(wnd, HWND_TOPMOST, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::InvalidateRect(wnd, nullptr, TRUE);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) {
    (void)AData;
    return TextRect(MaxWidth, Widen(AHint));
}

TRect THintWindow::CalcWideTextHintRect(int MaxWidth, std::u16string_view AHint) {
    return TextRect(MaxWidth, std::wstring(reinterpret_cast<const wchar_t*>(AHint.data()), AHint.size()));
}

TRect THintWindow::TextRect(int MaxWidth, const std::wstring& text) {
    // A negative width is treated as 0. With DT_CALCRECT, DrawTextW wraps at the right edge and
    // returns the bottom that the wrapped lines need.
    RECT r{0, 0, std::max(MaxWidth, 0), 0};
    WindowDC screen(nullptr);
    SelectObjectScope font(screen.Get(), Font().Handle());
    ::DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &r, HintTextFlags | DT_CALCRECT);
    // The text size is grown by the border and the margin on both sides. With a one-pixel border,
    // 100 by 16 pixels of text gives a 106 by 22 rectangle.
    return TRect{0, 0, static_cast<int>(r.right) + 2 * (FrameWidth() + TextMargin),
                 static_cast<int>(r.bottom) + 2 * (FrameHeight() + TextMargin)};
}

void THintWindow::Paint(HDC dc, const RECT&) {
    // The client rectangle already excludes the WS_BORDER frame, so only TextMargin is taken off
    // before drawing.
    RECT r = ClientRect();
    ::FillRect(dc, &r, BackgroundBrush());
    ::InflateRect(&r, -TextMargin, -TextMargin);
    std::wstring text = WideText();
    SelectObjectScope font(dc, Font().Handle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColorToRGB(Font().Color()));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, HintTextFlags);
}

void THintWindow::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_NCHITTEST:  // the mouse goes through to whatever lies beneath
            m.Result = HTTRANSPARENT;
            return;
        // A click on the hint does not activate it and leaves focus where it was.
        case WM_MOUSEACTIVATE:
            m.Result = MA_NOACTIVATE;
            return;
        default: TWinControl::WndProc(m);
    }
}

void ActivateWideHint(THintWindow* HintWindow, const TRect& Rect, std::u16string_view Text) {
    // The text goes through the virtual ActivateHint, so a descendant's override runs.
    if (HintWindow) HintWindow->ActivateHint(Rect, AnsiOf(Text));
}

TRect CalcWideHintRect(THintWindow* HintWindow, int MaxWidth, std::u16string_view Text, void* Data) {
    if (!HintWindow) return TRect{};
    // AnsiOf is used so that measuring goes through the same 8-bit conversion and virtual call as
    // ActivateWideHint.
    return HintWindow->CalcHintRect(MaxWidth, AnsiOf(Text), Data);
}

void ReleaseHintWindow(THintWindow*& HintWindow) {
    // Only the window is destroyed; the object and the caller's pointer stay as they are.
    if (HintWindow && HintWindow->HandleAllocated()) HintWindow->ReleaseHandle();
}

bool IsParentFormActive(TWinControl* Control) {
    if (!Control) return false;
    TForm* form = GetParentForm(Control);
    // False when there is no parent form, when that form has no window yet, or when another window
    // is active.
    return form && form->HandleAllocated() && ::GetActiveWindow() == form->Handle();
}

}  // namespace ad
