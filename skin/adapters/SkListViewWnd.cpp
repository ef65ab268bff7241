// List view and tree view adapters.
#include "skin/adapters/SkListViewWnd.h"

#include <commctrl.h>

#include "framework/Handles.h"
#include "framework/Messages.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkListSelection.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {

constexpr UINT kLvmArrange = 0x1016, kLvmInsertItemA = 0x1007;

// Compares the class name case-insensitively with the header control's class. A null window or a
// failed class lookup counts as not a header.
bool IsHeaderClass(HWND wnd) {
    wchar_t name[32] = {};
    return wnd && ::GetClassNameW(wnd, name, int(std::size(name))) && lstrcmpiW(name, WC_HEADERW) == 0;
}

// A colour message pair: the new colour is set only when it differs, since
// the control repaints on every change.
void SetColorIfChanged(HWND wnd, UINT get, UINT put, TColor color) {
    if (TColor(::SendMessageW(wnd, get, 0, 0)) != color) ::SendMessageW(wnd, put, 0, LPARAM(color));
}

// A section can be used only when a skin is loaded and the data's index lies inside that skin's
// tables. Each colour step below returns early when it cannot.
bool HasValidSection(const TSkinCommonData& data) {
    const TSkinTables* skin = data.Skin();
    return skin && skin->IsValidSectionIndex(data.SkinIndex);
}

}  // namespace

// LVM_GETVIEW's answer is mapped onto the adapter's own enum. Any value not named here, such as a
// tile view, is treated as list view.
TSkViewStyle ListViewStyle(HWND listView) {
    switch (::SendMessageW(listView, LVM_GETVIEW, 0, 0)) {
        case LV_VIEW_ICON: return vsIcon;
        case LV_VIEW_DETAILS: return vsReport;
        case LV_VIEW_SMALLICON: return vsSmallIcon;
        default: return vsList;
    }
}

// ---- List view ----

void TSkListViewWnd::InitAdapter() {
    // The kind is recorded before the base initialisation runs. A header that already exists is
    // taken now; one created later arrives through WM_PARENTNOTIFY in SkinnedWndProc.
    SkinData()->ControlKind = ckListView;
    TSkEditWnd::InitAdapter();
    if (HWND header = ::FindWindowExW(WindowHandle(), nullptr, WC_HEADERW, nullptr)) TakeHeader(header);
}

// The first callback decides whether the header is painted from the skin: only while the list
// lives, the skin is active and the view is report. The second supplies its look each time it is
// asked. The invalidation makes the header repaint at once with that look.
void TSkListViewWnd::TakeHeader(HWND header) {
    header_ = std::make_unique<TSkListHeader>(
        header, WindowHandle(), [this] { return !Destroyed() && SkinActive() && ViewStyle() == vsReport; },
        [this] { return HeaderLook(); });
    ::InvalidateRect(header, nullptr, TRUE);
}

// The look follows the list's current state. A background of CLR_NONE falls back to the system
// window colour. The font and the small image list are the list's own. Pressed content shifts
// whenever the skin is inactive, and otherwise only when the manager's button options ask for it.
TSkHeaderLook TSkListViewWnd::HeaderLook() const {
    HWND wnd = WindowHandle();
    TSkHeaderLook look;
    look.Skin = SkinData()->Skin();
    const COLORREF back = COLORREF(::SendMessageW(wnd, LVM_GETBKCOLOR, 0, 0));
    look.Background = back == CLR_NONE ? TColor(SysColorToRGB(COLOR_WINDOW)) : TColor(back);
    look.Font = reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
    look.Images = reinterpret_cast<HIMAGELIST>(::SendMessageW(wnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    look.ShiftPressedContent = !SkinActive() || SkinManager()->ButtonsOptions.ShiftContentOnClick;
    return look;
}

// These three colours are sent back unchanged by RestoreWindow, so they must be read before any
// skin colour is applied.
void TSkListViewWnd::SaveColors() {
    TSkEditWnd::SaveColors();
    HWND wnd = WindowHandle();
    savedBack_ = TColor(::SendMessageW(wnd, LVM_GETBKCOLOR, 0, 0));
    savedTextBack_ = TColor(::SendMessageW(wnd, LVM_GETTEXTBKCOLOR, 0, 0));
    savedText_ = TColor(::SendMessageW(wnd, LVM_GETTEXTCOLOR, 0, 0));
}

// The background and the text background get the same section colour, so item text has no band of
// another colour behind it. A custom colour or custom font on the data leaves the matching control
// colour untouched.
void TSkListViewWnd::ApplySkinColors() {
    TSkEditWnd::ApplySkinColors();
    TSkinCommonData& data = *SkinData();
    if (!HasValidSection(data)) return;
    HWND wnd = WindowHandle();
    const int state = ColorState();
    if (!data.CustomColor()) {
        const TColor back = data.BackgroundColor(state, wnd);
        SetColorIfChanged(wnd, LVM_GETBKCOLOR, LVM_SETBKCOLOR, back);
        SetColorIfChanged(wnd, LVM_GETTEXTBKCOLOR, LVM_SETTEXTBKCOLOR, back);
    }
    if (!data.CustomFont()) SetColorIfChanged(wnd, LVM_GETTEXTCOLOR, LVM_SETTEXTCOLOR, SectionFontColor(data, state));
}

void TSkListViewWnd::RestoreWindow() {
    header_.reset();  // the header gets its procedure back
    // The edit step first: its frame change may paint, which applies the skin's colours.
    TSkEditWnd::RestoreWindow();
    // The window may already be destroyed when the adapter is released, so both steps check it
    // first.
    HWND wnd = WindowHandle();
    if (::IsWindow(wnd)) {
        ::SendMessageW(wnd, LVM_SETBKCOLOR, 0, LPARAM(savedBack_));
        ::SendMessageW(wnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(savedTextBack_));
        ::SendMessageW(wnd, LVM_SETTEXTCOLOR, 0, LPARAM(savedText_));
    }
    if (::IsWindow(wnd)) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Only a visible header in report view is painted. Its window rectangle is mapped into list client
// coordinates and shifted by origin. For example, a header at client (0,0) with a 2-pixel frame
// printed gives r.left = 2. The DC is clipped to that rectangle, and its viewport is moved so the
// header paints at its own (0,0). RestoreDC undoes both the clip and the viewport shift.
void TSkListViewWnd::PaintHeaderInto(HDC dc, POINT origin) {
    TSkListHeader* header = Header();
    if (!header || !dc || ViewStyle() != vsReport || !::IsWindowVisible(header->Handle())) return;
    RECT r{};
    ::GetWindowRect(header->Handle(), &r);
    ::MapWindowPoints(nullptr, WindowHandle(), reinterpret_cast<POINT*>(&r), 2);
    ::OffsetRect(&r, origin.x, origin.y);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    POINT previous{};
    ::OffsetViewportOrgEx(dc, r.left, r.top, &previous);
    header->Paint(dc);
    ::RestoreDC(dc, saved);
}

bool TSkListViewWnd::CustomDraw(TMessage& m) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(m.LParam);
    HWND wnd = WindowHandle();
    // Only a custom-draw notice that this very window sent is handled. Any other notice goes on to
    // the base procedure.
    if (!draw || draw->nmcd.hdr.hwndFrom != wnd || draw->nmcd.hdr.code != UINT(NM_CUSTOMDRAW)) return false;
    const TSkinTables* skin = SkinData()->Skin();
    if (!skin) return false;
    // Answered here: the class library's list view draws nothing of its own
    // (and passing the notice on would tell its parent it was not taken).
    switch (draw->nmcd.dwDrawStage) {
        // Asking for item notices is what brings each item back here at CDDS_ITEMPREPAINT.
        case CDDS_PREPAINT: m.Result = CDRF_NOTIFYITEMDRAW; return true;
        case CDDS_ITEMPREPAINT: {
            // The default answer lets the control draw the item itself. It stands whenever an
            // early return below leaves the item unskinned.
            m.Result = CDRF_DODEFAULT;
            const int item = int(draw->nmcd.dwItemSpec);
            const bool focused = ::GetFocus() == wnd;
            // A selection the control shows: with the focus, or always by its style.
            if (!::SendMessageW(wnd, LVM_GETITEMSTATE, WPARAM(item), LVIS_SELECTED) ||
                (!focused && !(::GetWindowLongPtrW(wnd, GWL_STYLE) & LVS_SHOWSELALWAYS)))
                return true;
            // With full-row select in report view, the body covers the whole row (LVIR_BOUNDS).
            // Otherwise it covers only the label. LVM_GETITEMRECT reads which one from r.left.
            const bool wholeRow = ViewStyle() == vsReport &&
                                  (::SendMessageW(wnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
            RECT r{wholeRow ? LVIR_BOUNDS : LVIR_LABEL, 0, 0, 0};
            if (!::SendMessageW(wnd, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r))) return true;
            const int width = r.right - r.left, height = r.bottom - r.top;
            TDibSection32 body(width, height);
            // A zero-sized rectangle yields an empty DIB, and the item is then left to the default
            // drawing.
            if (body.View().Empty()) return true;
            PaintSelectionBody(body.View(), *skin, focused);
            // GdiFlush makes the pixels written into the DIB land before BitBlt copies them onto
            // the control's DC.
            OwnedMemoryDC memory(::CreateCompatibleDC(draw->nmcd.hdc));
            SelectObjectScope select(memory.Get(), body.Handle());
            ::GdiFlush();
            ::BitBlt(draw->nmcd.hdc, r.left, r.top, width, height, memory.Get(), 0, 0, SRCCOPY);
            // The control writes the item over it, as an item not selected, in the selection's ink.
            draw->nmcd.uItemState &= ~UINT(CDIS_SELECTED);
            // A CLR_NONE text background draws the text transparently over the skin's body.
            // CDRF_NEWFONT tells the control to use the changed colours.
            draw->clrText = SelectionInk(*skin, focused);
            draw->clrTextBk = CLR_NONE;
            m.Result = CDRF_NEWFONT;
            return true;
        }
        default: return false;
    }
}

// The skinned bar's drag reports a position; the view moves to it in whole
// items (report view: rows; list view: columns), else in pixels.
void TSkListViewWnd::ThumbTrack(TMessage& m, bool vertical) {
    HWND wnd = WindowHandle();
    // The position is taken from LParam when it is nonzero, and otherwise from the high word of
    // WParam. A position of 0 sent in LParam therefore falls back to the high word.
    const int position = m.LParam ? int(m.LParam) : int(HIWORD(m.WParam));
    const int current = ::GetScrollPos(wnd, vertical ? SB_VERT : SB_HORZ);
    const TSkViewStyle style = ViewStyle();
    int itemSize = 1;
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    // Rows are measured from item 0's bounds only in a report view without groups, and columns
    // only in a horizontal list view. Every other case keeps itemSize 1. Example: position 120,
    // current 40 and 17-pixel rows give a delta of 80 × 17 = 1360, sent as LVM_SCROLL's dy.
    if (style == vsReport && vertical && !::SendMessageW(wnd, LVM_ISGROUPVIEWENABLED, 0, 0)) {
        if (::SendMessageW(wnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item))) itemSize = item.bottom - item.top;
    } else if (style == vsList && !vertical) {
        if (::SendMessageW(wnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item))) itemSize = item.right - item.left;
    }
    const int delta = ThumbTrackScroll(position, current, itemSize);
    // LVM_SCROLL takes dx in WParam and dy in LParam, so only the axis being dragged gets the
    // delta.
    if (delta != 0) ::SendMessageW(wnd, LVM_SCROLL, vertical ? 0 : WPARAM(delta), vertical ? LPARAM(delta) : 0);
    m.Result = 0;
}

void TSkListViewWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT:
            // Colours are applied before the base paint, so the control paints with the section's
            // colours.
            ApplySkinColors();
            break;
        case WM_NCHITTEST:
            // A hit test on the list itself means the mouse has left the header, so no column
            // stays hot.
            if (TSkListHeader* header = Header()) header->ClearHot();
            break;
        // The result is zeroed, and the message still goes on to the base procedure below.
        case WM_NCPAINT: m.Result = 0; break;
        case CN_NOTIFY:
            // The list reflects its own custom-draw notice back to itself, which is why it is
            // answered here, and only when a control object is attached.
            if (Control() && CustomDraw(m)) return;
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (LOWORD(m.WParam) == SB_THUMBTRACK) {
                ThumbTrack(m, m.Msg == WM_VSCROLL);
                return;
            }
            // For WM_VSCROLL, a zero LParam means the window's own bar rather than a scroll-bar
            // control.
            if (m.Msg == WM_VSCROLL) m.LParam = 0;
            CallOldProc(m);
            // The view set its bars' scroll info, which the system answers by
            // drawing its own bars: the skin's go over them again.
            if (!Scrolling()) RefreshScrollInfo(true);
            return;
        case WM_PRINT: {
            // A print can come before any paint, so the colours are applied here if they have not
            // been yet.
            if (!ColorsApplied()) ApplySkinColors();
            TSkEditWnd::SkinnedWndProc(m);
            // Where the client lies in the DC: the frame's width in when the frame is printed too.
            POINT origin{0, 0};
            // For example, a list whose client starts 2 pixels inside its window gives an origin
            // of (2,2), so the header lands inside the printed frame.
            if (m.LParam & PRF_NONCLIENT) {
                RECT w{};
                ::GetWindowRect(wnd, &w);
                ::ClientToScreen(wnd, &origin);
                origin = {origin.x - w.left, origin.y - w.top};
            }
            PaintHeaderInto(reinterpret_cast<HDC>(m.WParam), origin);
            return;
        }
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                case SKC_SKINREFRESH:
                    TSkEditWnd::SkinnedWndProc(m);
                    // After a skin refresh, the header repaints without erasing, taking the new
                    // look.
                    if (TSkListHeader* header = Header()) ::InvalidateRect(header->Handle(), nullptr, FALSE);
                    return;
                case SKC_LOCKREDRAW:
                    // The drag's position comes whole in LParam; the view keeps its own.
                    m.Result = 1;
                    return;
                default: break;
            }
            break;
        default: break;
    }
    TSkEditWnd::SkinnedWndProc(m);
    switch (m.Msg) {
        case WM_SIZE:
            // A new size invalidates the cached background, so the cache is rebuilt and the whole
            // client is repainted.
            SkinData()->BgChanged = true;
            PrepareAdapterCache(false);
            ::InvalidateRect(wnd, nullptr, FALSE);
            break;
        case WM_SETFOCUS:
        // The colour state depends on focus, so colours are applied again on each focus change.
        case WM_KILLFOCUS: ApplySkinColors(); break;
        case WM_STYLECHANGED:
        case kLvmArrange:
        case kLvmInsertItemA:
        case LVM_INSERTITEMW:
            // Inserting items, arranging or changing the style can change the scroll range, so the
            // skin's bars are refreshed unless an update is in progress.
            if (!SkinData()->Updating) RefreshScrollInfo(true);
            break;
        case WM_LBUTTONUP:
            // Capture may be left on the list after a drag ends on a button-up, so it is released
            // here.
            if (::GetCapture() == wnd) ::ReleaseCapture();
            break;
        case WM_PARENTNOTIFY:
            // A header made later (or made again): the old one gets its
            // procedure back and the new one is taken.
            if (LOWORD(m.WParam) == WM_CREATE && IsHeaderClass(reinterpret_cast<HWND>(m.LParam))) {
                header_.reset();
                TakeHeader(reinterpret_cast<HWND>(m.LParam));
            }
            break;
        default: break;
    }
}

// ---- Tree view ----

void TSkTreeViewWnd::SaveColors() {
    TSkEditWnd::SaveColors();
    savedBack_ = TColor(::SendMessageW(WindowHandle(), TVM_GETBKCOLOR, 0, 0));
    savedText_ = TColor(::SendMessageW(WindowHandle(), TVM_GETTEXTCOLOR, 0, 0));
}

// A custom colour uses the tree's own background, with CLR_NONE falling back to the system window
// colour. The skin's colour uses state 1 when the tree is focused or highlighted, and state 0
// otherwise.
TColor TSkTreeViewWnd::FillColor() const {
    const TSkinCommonData& data = *SkinData();
    if (data.CustomColor()) {
        const COLORREF own = COLORREF(::SendMessageW(WindowHandle(), TVM_GETBKCOLOR, 0, 0));
        return own == CLR_NONE ? TColor(SysColorToRGB(COLOR_WINDOW)) : TColor(own);
    }
    const int state = data.Focused || (data.IsHighlighted()) ? 1 : 0;
    return data.BackgroundColor(state, WindowHandle());
}

void TSkTreeViewWnd::ApplySkinColors() {
    TSkEditWnd::ApplySkinColors();
    TSkinCommonData& data = *SkinData();
    if (!HasValidSection(data)) return;
    HWND wnd = WindowHandle();
    const int state = ColorState();
    if (!data.CustomColor()) SetColorIfChanged(wnd, TVM_GETBKCOLOR, TVM_SETBKCOLOR, data.BackgroundColor(state, wnd));
    if (!data.CustomFont()) SetColorIfChanged(wnd, TVM_GETTEXTCOLOR, TVM_SETTEXTCOLOR, SectionFontColor(data, state));
}

void TSkTreeViewWnd::RestoreWindow() {
    TSkEditWnd::RestoreWindow();
    HWND wnd = WindowHandle();
    if (::IsWindow(wnd)) {
        ::SendMessageW(wnd, TVM_SETBKCOLOR, 0, LPARAM(savedBack_));
        ::SendMessageW(wnd, TVM_SETTEXTCOLOR, 0, LPARAM(savedText_));
    }
}

void TSkTreeViewWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    // The erase is always reported as done (result 1), even during an update when nothing is
    // filled, so the control never erases with its own colour.
    if (m.Msg == WM_ERASEBKGND) {
        if (!SkinData()->Updating) {
            if (!ColorsApplied()) ApplySkinColors();
            RECT client{};
            ::GetClientRect(wnd, &client);
            const TColor color = FillColor();
            OwnedBrush brush(::CreateSolidBrush(color));
            // A print or erase supplies its DC in WParam. Without one, the window DC is used.
            if (m.WParam) {
                ::FillRect(reinterpret_cast<HDC>(m.WParam), &client, brush.Get());
            } else {
                WindowDC dc(wnd);
                ::FillRect(dc.Get(), &client, brush.Get());
            }
        }
        m.Result = 1;
        return;
    }
    TSkEditWnd::SkinnedWndProc(m);
    if (m.Msg == WM_LBUTTONUP && ::GetCapture() == wnd) ::ReleaseCapture();
    // The tree sets its bars' scroll info as it paints (after a scroll,
    // later than the scroll message), which the system answers by drawing
    // its own bars: the skin's go over them again.
    if (m.Msg == WM_PAINT && !m.WParam && !Scrolling() && !Destroyed()) RefreshScrollInfo(true);
}

}  // namespace ad::skin::adapters
