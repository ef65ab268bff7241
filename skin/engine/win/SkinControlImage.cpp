// Controls painted into images and DCs.
#include "skin/engine/win/SkinControlImage.h"

#include "framework/Handles.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin {

namespace {
bool gPaintingChildren = false;
}  // namespace

// Each child prints into an image of its own at the origin, which then goes
// to its place: system controls clip their printing to their client
// rectangle taken as device coordinates (Wine's static does), so a child
// printed through a moved origin would clip everything away.
namespace {
// The child windows only: each paints its own graphic children as it prints.
// Bottom of the z-order first, so that a sibling on top is painted over the
// ones beneath it, as on the screen.
void PrintChildWindowsOf(HWND wnd, HDC dc) {
    HWND top = ::GetTopWindow(wnd);
    for (HWND child = top ? ::GetWindow(top, GW_HWNDLAST) : nullptr; child; child = ::GetWindow(child, GW_HWNDPREV)) {
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        if ((style & (WS_CHILD | WS_VISIBLE)) != (WS_CHILD | WS_VISIBLE)) continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        POINT topLeft{r.left, r.top};
        ::ScreenToClient(wnd, &topLeft);
        const int width = r.right - r.left, height = r.bottom - r.top;
        TSkinCacheImage image(width, height);
        if (image.Empty()) continue;
        OwnedMemoryDC own(::CreateCompatibleDC(dc));
        SelectObjectScope selected(own.Get(), image.Handle());
        // It paints over what lies beneath it already.
        ::BitBlt(own.Get(), 0, 0, width, height, dc, topLeft.x, topLeft.y, SRCCOPY);
        SendSkinCommand(child, SKC_SETPRINTDC, reinterpret_cast<LPARAM>(own.Get()));
        ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(own.Get()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        SendSkinCommand(child, SKC_SETPRINTDC, 0);
        PrintChildWindowsOf(child, own.Get());
        ::GdiFlush();
        ::BitBlt(dc, topLeft.x, topLeft.y, width, height, own.Get(), 0, 0, SRCCOPY);
    }
}
}  // namespace

void PrintChildWindows(HWND wnd, HDC dc) {
    // The window's graphic children first: its child windows lie over them.
    if (TWinControl* control = TWinControl::FromHandle(wnd)) control->PaintControls(dc);
    PrintChildWindowsOf(wnd, dc);
}

void PaintChildrenToDC(HDC dc, TWinControl* container, bool withBackground, HWND window, TPoint offset) {
    (void)withBackground, (void)window;
    if (gPaintingChildren || !dc || !container || container->ControlCount() == 0) return;
    gPaintingChildren = true;
    RECT clip{};
    const int kind = ::GetClipBox(dc, &clip);
    if (kind == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) {
        if (container->HandleAllocated()) SendSkinCommand(container->Handle(), SKC_SETCHILDPAINTING);
    } else {
        SavedDCState saved(dc);
        ::OffsetViewportOrgEx(dc, offset.X, offset.Y, nullptr);
        container->PaintControls(dc);
    }
    gPaintingChildren = false;
}

}  // namespace ad::skin
