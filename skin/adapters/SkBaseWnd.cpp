// The base adapter: background mark and bars kept current, cursor left alone.
#include "skin/adapters/SkBaseWnd.h"

#include "framework/Messages.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {
constexpr UINT kIgnoredNotice = 0x2100;  // reflected notices a foreign library sends itself
}

// A hidden window is skipped; a visible one gets WM_NCPAINT with wParam 0 sent straight to it.
void TSkBaseWnd::RepaintFrame() {
    if (::IsWindowVisible(WindowHandle())) ::SendMessageW(WindowHandle(), WM_NCPAINT, 0, 0);
}

void TSkBaseWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        // Sizing only flags the background as changed and still goes on through the base procedure
        // below.
        case WM_SIZE:
        case WM_EXITSIZEMOVE: SkinData()->BgChanged = true; break;
        // The window's own procedure picks the cursor; the skinned chain is bypassed entirely.
        case WM_SETCURSOR: CallOldProc(m); return;
        case kIgnoredNotice: m.Result = 0; return;
        case SKM_SKINCMD:
            // A refresh from this adapter's own manager runs the base procedure, repaints the
            // frame and returns before the second switch. A refresh from another manager goes on
            // as an ordinary command.
            if (SkinCommandOf(m.WParam) == SKC_SKINREFRESH &&
                reinterpret_cast<TSkinManager*>(m.LParam) == SkinData()->SkinManager()) {
                TSkScrollWnd::SkinnedWndProc(m);
                RepaintFrame();
                return;
            }
            if (SkinCommandOf(m.WParam) == SKC_CACHEVALID) PrepareAdapterCache(false);
            break;
        default: break;
    }
    TSkScrollWnd::SkinnedWndProc(m);
    switch (m.Msg) {
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
            // While Scrolling() is true, the bars are not refreshed from the scroll info.
            if (!Scrolling()) RefreshScrollInfo(true);
            break;
        case WM_ENABLE:
        case CM_ENABLEDCHANGED: RepaintFrame(); break;
        default: break;
    }
}

}  // namespace ad::skin::adapters
