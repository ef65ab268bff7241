// The form-library toolbar adapter: custom drawing, hot button, drop-downs.
#include "skin/adapters/SkToolBarLibWnd.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "framework/Handles.h"
#include "framework/Messages.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkBarWnds.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {
// The custom-draw state bits ButtonState keeps from the toolbar's own state; any other CDIS bit
// the toolbar passes, such as focus, is dropped before the look is chosen.
constexpr UINT kDrawStates = CDIS_SELECTED | CDIS_CHECKED | CDIS_HOT | CDIS_DISABLED;

}  // namespace

// Only a window whose lower-cased class name is toolbarwindow32 gets the default TOOLBAR section
// and the parent hook, and the section is set only when none was given; any other class goes
// through the base adapter alone.
void TSkToolBarLibWnd::InitAdapter() {
    hot_ = dropDown_ = -1;
    if (LowerClassName(WindowHandle()) == "toolbarwindow32") {
        if (SkinData()->SkinSection().empty()) SkinData()->SetSkinSection("TOOLBAR");
        TakeDrawing();
    }
    TSkMainWnd::InitAdapter();
}

void TSkToolBarLibWnd::RestoreWindow() {
    GiveDrawingBack();
    TSkMainWnd::RestoreWindow();
}

// The toolbar sends its custom-draw and drop-down notices to its parent as WM_NOTIFY, so the
// parent is subclassed to hand them to ParentNotice. A second call, or a toolbar with no parent,
// changes nothing.
void TSkToolBarLibWnd::TakeDrawing() {
    HWND parent = ::GetParent(WindowHandle());
    if (!parent || parentHook_) return;
    parentHook_ = std::make_unique<TWindowSubclass>(parent, [this](TMessage& m) { return ParentNotice(m); });
}

// With parentHook_ empty, SkinnedWndProc sends every message straight to the base, so the
// toolbar-specific handling stops with it.
void TSkToolBarLibWnd::GiveDrawingBack() {
    parentHook_.reset();
    dropDown_ = -1;
}

// The bar's cached image is rebuilt only when it is outdated; a current cache answers true at
// once.
bool TSkToolBarLibWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    if (!data.CacheOutdated()) return true;
    return PrepareAdapterCache(false);
}

// Worked cases: an enabled, unpressed button that is not hot_ gives state 0 and returns 0, even
// when the toolbar marks it hot. Making it hot_ gives 1, and pressing it gives 2. A disabled
// button loses its hot bit and returns 0 unless it is pressed or checked, which gives 2.
int TSkToolBarLibWnd::ButtonState(int index, UINT drawState) const {
    TBBUTTON button{};
    ::SendMessageW(WindowHandle(), TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    // A marked or indeterminate button always returns 2, whatever its other state bits are.
    const bool marked = (button.fsState & (TBSTATE_MARKED | TBSTATE_INDETERMINATE)) != 0;
    // The toolbar's own hot flag gives way to the adapter's: the button under the mouse.
    UINT state = drawState & kDrawStates & ~UINT(CDIS_HOT);
    if (button.fsState & (TBSTATE_PRESSED)) state |= CDIS_SELECTED;
    if (button.fsState & (TBSTATE_CHECKED)) state |= CDIS_CHECKED;
    if (index == hot_) state |= CDIS_HOT;
    // Being disabled removes only the hot bit; a checked or pressed bit stays and still selects
    // the pressed look.
    if (!(button.fsState & TBSTATE_ENABLED)) state = (state & ~UINT(CDIS_HOT)) | CDIS_DISABLED;
    if (!marked && (state == 0 || state == CDIS_DISABLED)) return 0;
    return (state & (CDIS_SELECTED | CDIS_CHECKED)) || marked ? 2 : 1;
}

// Unlike ButtonState, the toolbar's drawState is ignored here, and a disabled button's state
// becomes CDIS_DISABLED alone, dropping its hot, pressed and checked bits.
UINT TSkToolBarLibWnd::FaceDrawState(int index, const TBBUTTON& button) const {
    UINT state = 0;
    if (index == hot_) state |= CDIS_HOT;
    if (button.fsState & TBSTATE_PRESSED) state |= CDIS_SELECTED;
    if (button.fsState & TBSTATE_CHECKED) state |= CDIS_CHECKED;
    if (!(button.fsState & TBSTATE_ENABLED)) state = CDIS_DISABLED;
    return state;
}

// The button is composed off-screen at its item size: the bar's cached pixels, then the
// tool-button section, the arrow part, the face, and any disabled fade. Nothing is drawn when the
// skin or cache is missing, a query fails, or the button is hidden, a separator or empty.
void TSkToolBarLibWnd::DrawButton(HDC dc, int index, UINT drawState) {
    HWND wnd = WindowHandle();
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    TBBUTTON button{};
    RECT item{};
    if (!skin || !PrepareCache() || !data.CacheImage ||
        !::SendMessageW(wnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) ||
        !::SendMessageW(wnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)) ||
        (button.fsState & TBSTATE_HIDDEN) || (button.fsStyle & BTNS_SEP))
        return;
    const int w = item.right - item.left, h = item.bottom - item.top;
    if (w <= 0 || h <= 0) return;
    // The cached image covers the whole window, frame included, so client coordinates are shifted
    // by the frame to find the pixels under the button.
    const TPoint frame = ClientOffset(wnd);
    // The bar's image under the button, then the tool button over it.
    TSkinCacheImage piece(w, h);
    const TImageView32 view = piece.View();
    const TImageView32 bar = data.CacheImage->View();
    if (view.Empty()) return;
    const TPoint at{item.left + frame.X, item.top + frame.Y};
    // The bar's pixels go under the section first so that the section's transparent parts show the
    // bar.
    CopyPixels(view, SubView(bar, TRect(at.X, at.Y, at.X + w, at.Y + h)), {0, 0});
    const int section = skin->CommonIndexes[csToolButton];
    const int state = ButtonState(index, drawState);
    const TSkBgCacheRef under = MakeBgCacheRefFromBitmap(bar, at.X, at.Y);
    const TRect all(0, 0, w, h);
    // With no valid tool-button section, only the bar's background and the face are painted.
    if (skin->IsValidSectionIndex(section)) PaintSectionBorders(view, all, {0, 0}, under, section, state, -1, -1, *skin);
    if (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) {
        // The arrow part: pressed while its menu is open or the button is down, hot under the mouse.
        const int part = ::GetSystemMetrics(SM_CXVSCROLL) - 2;
        const TRect arrow(std::max(0, w - part), 0, w, h);
        // State 2 applies while this button's menu is open or the button is pressed, and state 1
        // while it is hot.
        const int arrowState = index == dropDown_ || (button.fsState & TBSTATE_PRESSED) ? 2 : index == hot_ ? 1 : 0;
        if (skin->IsValidSectionIndex(section))
            PaintSectionBorders(view, arrow, {arrow.Left, 0}, MakeBgCacheRefFromBitmap(bar, at.X + arrow.Left, at.Y),
                                section, arrowState, -1, -1, *skin);
        TColor colour = clBtnText;
        if (skin->IsValidSectionIndex(section)) {
            const TSkinGeneralData& s = skin->Section(section);
            // The state is clamped to the section's number of states. A section with 2 states
            // asked for state 2 uses Props[1].
            colour = s.Props[size_t(std::clamp(arrowState, 0, s.States - 1))].FontColor;
        }
        // A pressed arrow moves the triangle one pixel right and down.
        const int shift = arrowState == ssPressed ? 1 : 0;
        // The triangle is 6 wide and 3 tall, centred in the part. For a part spanning 33 to 48 and
        // h 26, that is x 37 to 43 and y 12 to 15.
        const TRect triangle((arrow.Left + arrow.Right) / 2 - 3 + shift, h / 2 - 1 + shift,
                             (arrow.Left + arrow.Right) / 2 + 3 + shift, h / 2 + 2 + shift);
        DrawArrowTriangle(view, colour, triangle, adDown);
    }
    // The face goes last so that its image and caption lie over the section and the arrow.
    DrawToolButtonFace(*this, piece, index, button, state, section, FaceDrawState(index, button));
    // Disabled and indeterminate buttons are both faded toward the background colour.
    if (!(button.fsState & TBSTATE_ENABLED) || (button.fsState & TBSTATE_INDETERMINATE))
        ApplyDisabledEffects(view, kDisabledFade, at, MakeBgCacheRefFromBitmap(bar, 0, 0), data.BackgroundColor(0, wnd));
    piece.Draw(dc, item.left, item.top, all);
}

// Draws at once through a window DC, outside any paint cycle. Index -1 means no button and is
// skipped, as are a hidden window and a skin that is updating. A drawState of 0 leaves the look to
// hot_ and the button's own state.
void TSkToolBarLibWnd::RepaintButton(int index) {
    HWND wnd = WindowHandle();
    if (index < 0 || !::IsWindowVisible(wnd) || SkinData()->Updating) return;
    WindowDC dc(wnd);
    if (dc.Get()) DrawButton(dc.Get(), index, 0);
}

// The old button is repainted without its hot look and the new one with it. Setting the same index
// again repaints nothing.
void TSkToolBarLibWnd::SetHot(int index) {
    if (index == hot_) return;
    const int before = std::exchange(hot_, index);
    RepaintButton(before);
    RepaintButton(hot_);
}

// A custom-draw notice names the button only by command id. TB_COMMANDTOINDEX returns the first
// index with that id, so later buttons are searched only when the first one's rectangle differs
// from rect. If none matches, the first index is the answer.
int TSkToolBarLibWnd::ButtonAt(int command, const RECT& rect) const {
    HWND wnd = WindowHandle();
    // The first button of that id is the usual answer; the others of the id
    // (separators share 0) are looked through only when it is not at rect.
    const int first = int(::SendMessageW(wnd, TB_COMMANDTOINDEX, WPARAM(command), 0));
    RECT firstRect{};
    if (first < 0 || (::SendMessageW(wnd, TB_GETITEMRECT, WPARAM(first), reinterpret_cast<LPARAM>(&firstRect)) &&
                      ::EqualRect(&firstRect, &rect)))
        return first;
    const int count = int(::SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0));
    for (int i = first + 1; i < count; ++i) {
        TBBUTTON button{};
        RECT r{};
        if (::SendMessageW(wnd, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)) &&
            button.idCommand == command && ::SendMessageW(wnd, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) &&
            ::EqualRect(&r, &rect))
            return i;
    }
    return first;
}

// Returning false lets every other message of the parent reach the next handler.
bool TSkToolBarLibWnd::ParentNotice(TMessage& m) {
    HWND wnd = WindowHandle();
    if (m.Msg != WM_NOTIFY || Destroyed() || !SkinActive()) return false;
    auto* header = reinterpret_cast<NMHDR*>(m.LParam);
    // Notices from other children of the same parent are left alone.
    if (!header || header->hwndFrom != wnd) return false;
    if (header->code == UINT(TBN_DROPDOWN)) {
        // dropDown_ is set and painted before the owner's handler runs, so the arrow looks pressed
        // while the menu is open. The posted kEndDropDown arrives only after the handler returns.
        dropDown_ = int(::SendMessageW(wnd, TB_COMMANDTOINDEX, WPARAM(reinterpret_cast<NMTOOLBARW*>(m.LParam)->iItem), 0));
        RepaintButton(dropDown_);
        m.Result = parentHook_->CallNext(m);  // the owner opens its menu
        ::PostMessageW(wnd, kEndDropDown, 0, 0);
        return true;
    }
    if (header->code == UINT(TBN_DELETINGBUTTON)) {
        // The hot index goes with the button going, stays with its own button
        // when one left of it goes, and never outlives the last one. The
        // notice names the button by its command id, which separators and
        // other buttons may share: its place comes from TB_DELETEBUTTON, and
        // a button going another way takes the hot mark along.
        const int count = int(::SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0));
        // deleting_ is set only while TB_DELETEBUTTON runs, so a deletion from any other route
        // clears the mark. Example: hot_ 3 and deleting_ 2 leave hot_ 2.
        if (deleting_ < 0 || hot_ == deleting_) hot_ = -1;
        else if (deleting_ < hot_) --hot_;
        // The count is taken while the going button still exists, so count - 1 is the count after
        // the deletion; any hot index at or past it is cleared. The false return lets the notice
        // still reach the owner.
        if (hot_ >= count - 1) hot_ = -1;
        return false;
    }
    if (header->code != UINT(NM_CUSTOMDRAW)) return false;
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(m.LParam);
    TSkinCommonData& data = *SkinData();
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // During an update, or without a cache, the toolbar is told to draw nothing.
            if (data.Updating || !PrepareCache()) {
                m.Result = CDRF_SKIPDEFAULT;
                return true;
            }
            {
                const TPoint frame = ClientOffset(wnd);
                SavedDCState saved(draw->nmcd.hdc);
                // The bar's image, minus child windows, is blitted at the frame offset;
                // CDRF_NOTIFYITEMDRAW then asks the toolbar for a notice for each button.
                data.BlitCacheExcludingWindows(wnd, ClientBounds(wnd), frame.X, frame.Y, false, draw->nmcd.hdc);
            }
            m.Result = CDRF_NOTIFYITEMDRAW;
            return true;
        case CDDS_ITEMPREPAINT: {
            // Each button is drawn here, and CDRF_SKIPDEFAULT keeps the toolbar from drawing over
            // it.
            DrawButton(draw->nmcd.hdc, ButtonAt(int(draw->nmcd.dwItemSpec), draw->nmcd.rc), draw->nmcd.uItemState);
            m.Result = CDRF_SKIPDEFAULT;
            return true;
        }
        default:
            m.Result = CDRF_DODEFAULT;
            return true;
    }
}

void TSkToolBarLibWnd::SkinCommand(TMessage& m) {
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            // A reloaded skin hooks the parent again, but only for the toolbar class.
            if (LowerClassName(WindowHandle()) == "toolbarwindow32") TakeDrawing();
            break;
        case SKC_SKINREMOVED: GiveDrawingBack(); break;
        case SKC_SKINREFRESH: dropDown_ = -1; break;
        case SKC_CACHEVALID: m.Result = 0; return;
        case SKC_GETPARENTBG:
            // Children lie in the client area while the image starts at the window's corner. For
            // drawing into a DC, the offsets are raised around the base call and then restored for
            // the caller. For an image answer, they are raised afterward, so a child finds the
            // client area inside the frame.
            if (auto* request = reinterpret_cast<TSkParentBgRequest*>(m.LParam); request && !Destroyed()) {
                // Children lie in the client area; the bar's image holds the frame too.
                const TPoint frame = ClientOffset(WindowHandle());
                if (request->PaintIntoDC) {
                    request->OffsetX += frame.X;
                    request->OffsetY += frame.Y;
                    TSkMainWnd::SkinnedWndProc(m);
                    request->OffsetX -= frame.X;
                    request->OffsetY -= frame.Y;
                    return;
                }
                TSkMainWnd::SkinnedWndProc(m);
                if (request->Kind == pbImage) {
                    request->OffsetX += frame.X;
                    request->OffsetY += frame.Y;
                }
                return;
            }
            break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

void TSkToolBarLibWnd::UnskinnedWndProc(TMessage& m) {
    // Skin commands are answered even while the skin is off, so that SKC_SKINLOADED can take the
    // drawing again.
    if (m.Msg == SKM_SKINCMD && !Destroyed()) SkinCommand(m);
    else TSkMainWnd::UnskinnedWndProc(m);
}

void TSkToolBarLibWnd::SkinnedWndProc(TMessage& m) {
    if (m.Msg == SKM_SKINCMD) {
        SkinCommand(m);
        return;
    }
    if (!parentHook_) {
        TSkMainWnd::SkinnedWndProc(m);
        return;
    }
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT:
            // While the skin updates, the paint is answered with an empty drawing.
            if (SkinData()->Updating) {
                PaintForMessage(wnd, m, [](HDC) {});
                return;
            }
            break;
        // Erasing is skipped because the CDDS_PREPAINT blit covers the whole client area.
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_NCPAINT: {
            // The frame's strips from the bar's image.
            const int width = (GetWindowGeometry(wnd).Size.X - ClientBounds(wnd).Right) / 2;
            if (width <= 0) break;
            TSkinCommonData& data = *SkinData();
            // Even when nothing is copied, the result is 0 and the message is not passed on, so
            // the default frame is never drawn.
            if (!SkinAnimationRunning() && !data.Updating && PrepareCache() && !data.CacheEmpty()) {
                WindowDC dc(wnd, WindowDC::WholeWindow{});
                BitmapDC source(data.CacheImage->Handle());
                if (dc.Get())
                    CopyFrameStrips(source.Get(), dc.Get(),
                                    TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), width);
            }
            m.Result = 0;
            return;
        }
        case kEndDropDown: {
            // Clears both the open menu and the hot mark, then repaints the button whose menu was
            // open.
            const int open = std::exchange(dropDown_, -1);
            hot_ = -1;
            RepaintButton(open);
            m.Result = 0;
            return;
        }
        case CM_MOUSELEAVE: SetHot(-1); break;
        case SKM_SKINCMD: break;
        case TB_DELETEBUTTON: {
            // The outer value is kept, so a deletion made inside another deletion restores it;
            // ParentNotice reads deleting_ during the TBN_DELETINGBUTTON notice.
            const int outer = std::exchange(deleting_, int(m.WParam));
            TSkMainWnd::SkinnedWndProc(m);
            deleting_ = outer;
            return;
        }
        default: break;
    }
    // The base runs first, and the index fixes below apply only when its result reports success.
    TSkMainWnd::SkinnedWndProc(m);
    switch (m.Msg) {
        case TB_INSERTBUTTONA:
        case TB_INSERTBUTTONW:
            // The buttons from the place given on move one to the right.
            if (m.Result && hot_ >= 0 && int(m.WParam) >= 0 && int(m.WParam) <= hot_) ++hot_;
            break;
        case TB_MOVEBUTTON:
            if (m.Result && hot_ >= 0) {
                const int from = int(m.WParam), to = int(m.LParam);
                // Examples: hot_ 1 with a move from 0 to 2 gives 0, and with a move from 2 to 0
                // gives 2.
                if (hot_ == from) hot_ = to;
                else if (from < hot_ && to >= hot_) --hot_;
                else if (from > hot_ && to <= hot_) ++hot_;
            }
            break;
        case WM_SIZE:
            // The client area is invalidated without erasing, so the bar is painted again at its
            // new size.
            if (!SkinData()->Updating) ::InvalidateRect(wnd, nullptr, FALSE);
            break;
        case WM_MOUSEMOVE: {
            // The enabled push, check or drop-down button under the mouse is hot.
            POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            // A negative TB_HITTEST result is a point on no button; separators and disabled
            // buttons are turned into -1 as well.
            int index = int(::SendMessageW(wnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
            TBBUTTON button{};
            if (index < 0 || !::SendMessageW(wnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) ||
                (button.fsStyle & BTNS_SEP) || !(button.fsState & TBSTATE_ENABLED))
                index = -1;
            SetHot(index);
            if (index >= 0) {
                // A flat toolbar asks for the leave notice itself; a plain one does not.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, wnd, 0};
                ::TrackMouseEvent(&track);
            }
            break;
        }
        // The leave asked for above ends the hot mark.
        case WM_MOUSELEAVE: SetHot(-1); break;
        default: break;
    }
}

}  // namespace ad::skin::adapters
