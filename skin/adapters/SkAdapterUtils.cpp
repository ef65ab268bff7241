// The adapters' shared routines: geometry, frames, fonts, hot looks.
#include "skin/adapters/SkAdapterUtils.h"

#include <algorithm>
#include <cstring>

#include "base/WinText.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

// The return of GetWindowRect is not checked, so on failure the rectangle stays all zeros and the
// size is 0 by 0.
TSkWindowGeometry GetWindowGeometry(HWND wnd) {
    TSkWindowGeometry g;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    g.WindowRect = TRect(r.left, r.top, r.right, r.bottom);
    // Clamped so that an inverted rectangle gives 0; e.g. left 50 and right 40 give a width of 0,
    // not -10.
    g.Size = {std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top))};
    g.Parent = ::GetParent(wnd);
    POINT origin{r.left, r.top};
    // Without a parent, PosInParent keeps the screen position and ParentRect keeps its default
    // value.
    if (g.Parent) {
        RECT p{};
        ::GetWindowRect(g.Parent, &p);
        g.ParentRect = TRect(p.left, p.top, p.right, p.bottom);
        ::ScreenToClient(g.Parent, &origin);
    }
    g.PosInParent = {int(origin.x), int(origin.y)};
    return g;
}

void RefreshFrame(HWND wnd, bool frameChange) {
    // The flags leave position, size and z-order alone and send no WM_WINDOWPOSCHANGING; the
    // window only receives WM_NCCALCSIZE again and its frame is redrawn without copying old bits.
    if (frameChange) {
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS |
                           SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    } else {
        // For WM_NCPAINT a wParam of 1 stands for the whole frame rather than a region handle.
        SendAdapterMessage(wnd, WM_NCPAINT, 1, 0);
    }
}

OwnedFont CreateSystemFont(int kind) {
    // The record's size depends on the version the headers target; the
    // system takes the older size everywhere, so that is what is asked.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = UINT(offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW));
    // When the metrics cannot be read, an empty OwnedFont is returned and callers see null.
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return OwnedFont();
    // Kind 0, or any kind not listed below, falls through to the message font.
    const LOGFONTW* font = &metrics.lfMessageFont;
    switch (kind) {
        case 1: font = &metrics.lfCaptionFont; break;
        case 2: font = &metrics.lfSmCaptionFont; break;
        case 3: font = &metrics.lfMenuFont; break;
        case 4: font = &metrics.lfStatusFont; break;
        default: break;
    }
    return OwnedFont(::CreateFontIndirectW(font));
}

TSkAdapterFont::TSkAdapterFont(const TSkMainWnd& adapter) {
    // A class-library control's font is only borrowed; it is not freed here.
    if (TWinControl* control = adapter.Control()) {
        borrowed_ = control->EffectiveFont().Handle();
        return;
    }
    if (auto font = reinterpret_cast<HFONT>(::SendMessageW(adapter.WindowHandle(), WM_GETFONT, 0, 0))) {
        LOGFONTW logFont{};
        // A WM_GETFONT font in ANSI_CHARSET, other than the MS Shell Dlg faces, is remade with
        // DEFAULT_CHARSET and owned. If GetObjectW fails or the remake fails, the window's font is
        // borrowed unchanged.
        if (::GetObjectW(font, sizeof(logFont), &logFont) && logFont.lfCharSet == ANSI_CHARSET &&
            !std::wcsstr(logFont.lfFaceName, L"MS Shell Dlg")) {
            logFont.lfCharSet = DEFAULT_CHARSET;
            owned_ = OwnedFont(::CreateFontIndirectW(&logFont));
            if (owned_) return;
        }
        borrowed_ = font;
        return;
    }
    // With no font from the window, the system message font is made and owned. If that fails, the
    // stock DEFAULT_GUI_FONT is borrowed; stock objects are never deleted. Get() prefers
    // borrowed_.
    owned_ = CreateSystemFont(0);
    if (!owned_) borrowed_ = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

bool CanShowHotState(const TSkinCommonData& data, bool checkOptions) {
    const TSkinManager* manager = data.SkinManager();
    const TSkinTables* skin = data.Skin();
    // A hot look needs a manager, a skin, and both a valid section index and a valid border mask
    // index; if any is missing the answer is false before any options are read.
    if (!manager || !skin || !skin->IsValidSectionIndex(data.SkinIndex) || !skin->IsValidMaskIndex(data.BorderIndex))
        return false;
    if (checkOptions) {
        if (KindInSet(ksNoHover, data.ControlKind) && !EditHoverEnabled()) return false;
        if (manager->Options.NoMouseHover()) return false;
    }
    // True when either source has more than one look; e.g. a mask with 1 image in a section with 2
    // states gives true.
    return skin->Mask(data.BorderIndex).ImageCount > 1 || skin->Section(data.SkinIndex).States > 1;
}

std::string GetWndText(HWND wnd) {
    const int length = ::GetWindowTextLengthW(wnd);
    // A length of zero or less returns empty without a buffer. The buffer has one extra slot for
    // the terminator and is then cut to the count actually copied, which can be shorter if the
    // text changed between the two calls.
    if (length <= 0) return {};
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(wnd, text.data(), length + 1)));
    return Narrow(text);
}

}  // namespace ad::skin::adapters
