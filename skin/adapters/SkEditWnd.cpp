// The edit adapter: frame, bars and colours of edits, memos and list boxes.
#include "skin/adapters/SkEditWnd.h"

#include <algorithm>

#include "framework/Handles.h"
#include "framework/ListBoxTabStops.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/skConst.h"

namespace ad::skin::adapters {

namespace {

constexpr const char* kFocusColor = "FocusColor";  // published by edits of other libraries

// Clip box of a DC not empty: something of it is to be painted.
bool HasClip(HDC dc) {
    RECT box{};
    return dc && ::GetClipBox(dc, &box) != NULLREGION && box.right > box.left && box.bottom > box.top;
}

}  // namespace

TSkEditWnd::TSkEditWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                       const TSkSkinParams& params)
    : TSkBaseWnd(key, wnd, skinData, manager, params), params_(params) {}

std::unique_ptr<TSkinCommonData> TSkEditWnd::CreateSkinData() {
    auto data = TSkBaseWnd::CreateSkinData();
    data->ControlKind = ckEditAdapter;
    data->SetSkinSection(params_.SkinSection.empty() ? std::string("EDIT") : params_.SkinSection);
    if (auto* scroll = dynamic_cast<TSkinScrollWndData*>(data.get())) {
        if (params_.VertScrollWidth >= 0) scroll->VertScrollData.SetScrollWidth(params_.VertScrollWidth);
        if (params_.HorzScrollWidth >= 0) scroll->HorzScrollData.SetScrollWidth(params_.HorzScrollWidth);
        if (params_.VertButtonSize >= 0) scroll->VertScrollData.SetButtonsSize(params_.VertButtonSize);
        if (params_.HorzButtonSize >= 0) scroll->HorzScrollData.SetButtonsSize(params_.HorzButtonSize);
    }
    return data;
}

// Edits, memos, list boxes, list views and the like keep the style their
// system draws them with (visual styles came with version 6): the skin paints
// their frame and bars, the control its content in that style. A combo box's
// section turns it off, as the combo's button and list are the skin's. Given
// skin data follows its control: a list view's data keeps the style, other
// data turns it off unless its control chooses for itself ("UseXPThemes").
// The dialog's section keeps it whatever the system.
bool TSkEditWnd::TurnsVisualStyleOff(const TSkSkinParams& params, const TSkinCommonData* given) const {
    if (params.SkinSection == "DIALOG") return false;
    const bool styledSystem = OSVersionCode() >= 6;
    if (!given) return !styledSystem || params.SkinSection == "COMBOBOX";
    if (given->ControlKind == ckListView) return !styledSystem;
    const TWinControl* control = given->OwnerControl.Get();
    return !control || !control->HasPublishedProp("UseXPThemes");
}

void TSkEditWnd::InitAdapter() {
    TSkinCommonData* data = SkinData();
    if (!OwnsSkinData() && data->SkinSection().empty() && data->ControlKind > ckGraphicItem)
        data->SetSkinSection(params_.SkinSection.empty() ? std::string("EDIT") : params_.SkinSection);
    singleLine_ = dynamic_cast<TCustomEdit*>(Control()) &&
                  !(::GetWindowLongPtrW(WindowHandle(), GWL_STYLE) & ES_MULTILINE);
    adaptChildren_ = false;
    listBox_ = IsListBoxWindow(WindowHandle());
    // A class-library list box knows the stops it took before the adapter
    // came (as the form was built). Another list box cannot be asked: its
    // selection takes the stops it is given from now on.
    if (const auto* box = dynamic_cast<const TListBox*>(TWinControl::FromHandle(WindowHandle())))
        tabStops_ = box->TabStopPixels();
    TSkBaseWnd::InitAdapter();
}

void TSkEditWnd::SaveColors() {
    if (TWinControl* control = Control()) {
        savedColor_ = control->Color();
        savedFontColor_ = control->Font().Color();
        int64_t focusColor = 0;
        hasFocusColor_ = control->HasPublishedProp(kFocusColor) && control->GetPublishedOrdProp(kFocusColor, focusColor);
        savedFocusColor_ = TColor(focusColor);
    }
}

int TSkEditWnd::ColorState() const {
    const TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    if (!skin || !skin->IsValidSectionIndex(data->SkinIndex)) return 0;
    const bool hot = data->Focused || data->IsHighlighted();
    return hot && skin->Section(data->SkinIndex).States > 1 ? 1 : 0;
}

void TSkEditWnd::ApplySkinColors() {
    if (applying_ || StyleChanging()) return;
    TSkinCommonData* data = SkinData();
    applying_ = true;
    const bool wasUpdating = data->Updating;
    data->Updating = true;
    TSkMainWnd::ApplySkinColors();
    const TSkinTables* skin = data->Skin();
    if (SkinManager() && skin && skin->IsValidSectionIndex(data->SkinIndex)) {
        const int state = ColorState();
        const TColor back = data->BackgroundColor(state, WindowHandle());
        if (TWinControl* control = Control()) {
            if (!data->CustomColor()) {
                if (control->Color() != back) control->SetColor(back);
                // A control of another library that colours itself when focused does so in the skin's colour.
                if (hasFocusColor_) control->SetPublishedOrdProp(kFocusColor, back);
                backColor_ = back;
            }
            if (!data->CustomFont()) {
                const TColor font = skin->Section(data->SkinIndex).Props[size_t(state)].FontColor;
                if (control->Font().Color() != font) {
                    data->StateFlags |= kChangingFontColor;
                    control->Font().SetColor(font);
                    data->StateFlags &= uint16_t(~kChangingFontColor);
                }
            }
        } else if (!data->CustomColor()) {
            backColor_ = back;
        }
    } else {
        outlineColor_ = 0;
    }
    data->BgChanged = true;
    data->Updating = wasUpdating;
    applying_ = false;
}

// The colours the control had when the adapter came.
void TSkEditWnd::RestoreColors() {
    TWinControl* control = Control();
    if (!control || control->Destroying()) return;
    const TSkinCommonData* data = SkinData();
    if (!data->CustomColor() && savedColor_ != skNoColor) control->SetColor(savedColor_);
    if (!data->CustomColor() && hasFocusColor_) control->SetPublishedOrdProp(kFocusColor, savedFocusColor_);
    if (!data->CustomFont() && savedFontColor_ != skNoColor) control->Font().SetColor(savedFontColor_);
}

void TSkEditWnd::RestoreWindow() {
    TSkBaseWnd::RestoreWindow();
    RestoreColors();
    TWinControl* control = Control();
    HWND wnd = WindowHandle();
    if (::IsWindow(wnd) && ::IsWindowVisible(wnd) && !(control && control->Destroying()))
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
}

void TSkEditWnd::PaintFrame(HDC dc) {
    TSkinCommonData* data = SkinData();
    if (data->CacheEmpty()) return;
    RECT w{};
    ::GetWindowRect(WindowHandle(), &w);
    const int width = w.right - w.left, height = w.bottom - w.top;
    // The window's border, as wide on every side: measured where no bar is,
    // as the system keeps its own vertical bar inside the edge on its side.
    const int edge = LeftEdge() < 0 ? 2 : LeftScrollBar() ? RightEdge() : LeftEdge();
    const TSkinCacheImage& cache = *data->CacheImage;
    cache.Draw(dc, 0, 0, {0, 0, width, edge});
    cache.Draw(dc, 0, height - edge, {0, height - edge, width, height});
    cache.Draw(dc, 0, edge, {0, edge, edge, height - edge});
    cache.Draw(dc, width - edge, edge, {width - edge, edge, width, height - edge});
}

void TSkEditWnd::PrintWindow(TMessage& m) {
    HWND wnd = WindowHandle();
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    TSkinCommonData* data = SkinData();
    if (!dc) return;
    data->Updating = false;
    data->BgChanged = true;
    ApplySkinColors();
    PrepareAdapterCache(false);
    RECT client{};
    ::GetClientRect(wnd, &client);
    POINT origin{0, 0};
    if (m.LParam & PRF_NONCLIENT) {
        PaintFrame(dc);
        PaintScrollBars(dc);
        PrintSystemBars(dc);
        RECT w{};
        ::GetWindowRect(wnd, &w);
        ::ClientToScreen(wnd, &origin);
        origin = {origin.x - w.left, origin.y - w.top};
    }
    if (!(m.LParam & PRF_CLIENT)) return;
    if (singleLine_ && !::IsWindowEnabled(wnd) && !data->CacheEmpty()) {
        // A disabled edit prints as it paints: the cache, its text in the disabled colour.
        POINT at{0, 0};
        RECT w{};
        ::ClientToScreen(wnd, &at);
        ::GetWindowRect(wnd, &w);
        at = {at.x - w.left, at.y - w.top};
        data->CacheImage->Draw(dc, origin.x, origin.y, {at.x, at.y, at.x + client.right, at.y + client.bottom});
        return;
    }
    // The client composed once: the background, then the control's own
    // painting of its content into the same DC.
    const int saved = ::SaveDC(dc);
    POINT previous{};
    ::OffsetViewportOrgEx(dc, origin.x, origin.y, &previous);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    OwnedBrush brush(::CreateSolidBrush(ColorToRGB(backColor_ == skNoColor ? TColor(clWindow) : backColor_)));
    ::FillRect(dc, &client, brush.Get());
    const bool emptyList = IsListBoxWindow(wnd) && ::SendMessageW(wnd, LB_GETCOUNT, 0, 0) <= 0;
    if (!emptyList) {
        TMessage paint{WM_PAINT, m.WParam, 0, 0};
        CallOldProc(paint);
        PrintSkinSelection(dc);
    }
    ::RestoreDC(dc, saved);
}

void TSkEditWnd::SkinCommand(TMessage& m) {
    TSkinCommonData* data = SkinData();
    const bool ownManager = reinterpret_cast<TSkinManager*>(m.LParam) == data->SkinManager();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINREFRESH:
            TSkBaseWnd::SkinnedWndProc(m);
            if (ownManager) ApplySkinColors();
            return;
        case SKC_ENDUPDATEREDRAW:
            if (data->Updating && !data->RefreshUpdating(true))
                ::RedrawWindow(WindowHandle(), nullptr, nullptr, kRedrawWholeNow);
            TSkBaseWnd::SkinnedWndProc(m);
            return;
        case SKC_LOCKREDRAW:
        case SKC_UNLOCKREDRAW:
            if (::GetWindowLongPtrW(WindowHandle(), GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) {
                // The system's bar of a left-bar window would paint over the skinned one.
                const bool unlock = SkinCommandOf(m.WParam) == SKC_UNLOCKREDRAW;
                ::SendMessageW(WindowHandle(), WM_SETREDRAW, unlock ? TRUE : FALSE, 0);
                if (unlock) ::InvalidateRect(WindowHandle(), nullptr, TRUE);
                return;
            }
            break;
        default: break;
    }
    TSkBaseWnd::SkinnedWndProc(m);
}

bool TSkEditWnd::SelectionFocused() const { return ::GetFocus() == WindowHandle(); }

void TSkEditWnd::ShowSkinSelection() {
    const bool painted = listPainted_;
    listPainted_ = false;
    HWND wnd = WindowHandle();
    if (Destroyed() || !SkinActive() || !::IsWindow(wnd) || !::IsWindowVisible(wnd) || !SystemDrawnListBox(wnd))
        return;
    const TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    if (!skin || data->Updating || StyleChanging()) return;
    readingSelection_ = true;
    TListSelectionView view = ReadListSelection(wnd, SelectionFocused());
    readingSelection_ = false;
    if (!painted && view == shownSelection_) return;
    shownSelection_ = std::move(view);
    WindowDC dc(wnd);
    PaintListSelection(wnd, dc.Get(), shownSelection_, *skin, tabStops_);
}

void TSkEditWnd::PrintSkinSelection(HDC dc) {
    HWND wnd = WindowHandle();
    const TSkinTables* skin = SkinData()->Skin();
    if (!listBox_ || !skin || !SystemDrawnListBox(wnd)) return;
    readingSelection_ = true;
    const TListSelectionView view = ReadListSelection(wnd, SelectionFocused());
    readingSelection_ = false;
    PaintListSelection(wnd, dc, view, *skin, tabStops_);
}

void TSkEditWnd::SkinnedWndProc(TMessage& m) { ListBoxProc(m, true); }

void TSkEditWnd::UnskinnedWndProc(TMessage& m) { ListBoxProc(m, false); }

void TSkEditWnd::ListBoxProc(TMessage& m, bool skinned) {
    if (!listBox_ || readingSelection_) {
        EditProc(m, skinned);
        return;
    }
    // Messages sent to the list box while it handles one (its colour
    // request comes back reflected) find it half-way through painting:
    // only the outermost one looks at what it shows.
    ++listDepth_;
    EditProc(m, skinned);
    --listDepth_;
    // The list box keeps the stops it takes to itself: its selected items are drawn with them.
    if (m.Msg == LB_SETTABSTOPS && m.Result)
        tabStops_ = ListBoxTabStopPixels(WindowHandle(), TabStopUnits(m.WParam, m.LParam));
    if (m.Msg == WM_PAINT && !m.WParam) listPainted_ = true;
    if (listDepth_ == 0 && (listPainted_ || !LeavesListShown(m.Msg))) ShowSkinSelection();
}

void TSkEditWnd::EditProc(TMessage& m, bool skinned) {
    if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_ISSKINNED) {
        m.Result = 1;
        return;
    }
    HWND wnd = WindowHandle();
    if (!skinned) {
        TSkBaseWnd::UnskinnedWndProc(m);
        return;
    }
    TSkinCommonData* data = SkinData();
    switch (m.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            TWinControl* control = Control();
            if (control && control->CanFocus() && control->TabStop()) {
                data->BgChanged = true;
                data->Focused = m.Msg == WM_SETFOCUS;
                TSkBaseWnd::SkinnedWndProc(m);
                ApplySkinColors();
                ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
                return;
            }
            CallOldProc(m);
            return;
        }
        case WM_SETREDRAW:
            if (m.WParam == 1 && adaptChildren_) {
                if (TWinControl* control = Control()) TSkinCommonData::AskFormToAdaptControls(control);
                adaptChildren_ = false;
            }
            break;
        case WM_SETTEXT:
            TSkBaseWnd::SkinnedWndProc(m);
            data->BgChanged = true;
            if (!data->Updating) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErased);
            return;
        case WM_PAINT:
            if (!::IsWindowVisible(wnd) || StyleChanging()) break;
            if (m.WParam && reinterpret_cast<HDC>(m.WParam) != data->PrintDC && !HasClip(reinterpret_cast<HDC>(m.WParam))) {
                ::ValidateRect(wnd, nullptr);
                return;
            }
            if (singleLine_ && !::IsWindowEnabled(wnd) && !m.WParam) {
                // A disabled edit shows the cache, its text in the disabled colour.
                PAINTSTRUCT ps{};
                ::BeginPaint(wnd, &ps);
                PrepareAdapterCache(false);
                if (!data->CacheEmpty()) {
                    WindowDC dc(wnd, WindowDC::WholeWindow{});
                    data->CacheImage->Draw(dc.Get(), 0, 0, {0, 0, data->CacheImage->Width(), data->CacheImage->Height()});
                }
                ::EndPaint(wnd, &ps);
                return;
            }
            if (data->Updating || (SkinAnimationRunning() && !data->PrintDC)) {
                ::ValidateRect(wnd, nullptr);
                return;
            }
            ApplySkinColors();
            break;
        case WM_ERASEBKGND:
            if (!::IsWindowVisible(wnd) || StyleChanging()) break;
            if (reinterpret_cast<HDC>(m.WParam) == data->PrintDC || HasClip(reinterpret_cast<HDC>(m.WParam))) {
                if (data->Updating) {
                    m.Result = 1;
                    return;
                }
                ApplySkinColors();
                const bool printing = reinterpret_cast<HDC>(m.WParam) == data->PrintDC;
                if ((::IsWindowEnabled(wnd) || !singleLine_) && (!SkinAnimationRunning() || printing)) break;
            }
            m.Result = 1;
            return;
        case WM_NCPAINT: {
            if (!::IsWindowVisible(wnd) || StyleChanging() || SkinAnimationRunning() || data->Updating) break;
            if (!EdgesKnown()) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            // Bars the skin has no track for are the system's: it paints them first.
            PaintSystemBars(m);
            WindowDC dc(wnd, WindowDC::WholeWindow{});
            if (data->BgChanged) {
                if (!ColorsApplied()) ApplySkinColors();
                PrepareAdapterCache(false);
            }
            PaintScrollBars(dc.Get());
            PaintFrame(dc.Get());
            m.Result = 0;
            return;
        }
        case WM_PRINT:
            PrintWindow(m);
            m.Result = 0;
            return;
        case SKM_SKINCMD: SkinCommand(m); return;
        default: break;
    }
    TSkBaseWnd::SkinnedWndProc(m);
    switch (m.Msg) {
        case WM_SIZE:
            if (::IsWindowVisible(wnd)) SendMsg(WM_NCPAINT, 0, 0);
            break;
        case WM_SETFONT:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_LBUTTONDOWN:
        case CN_BASE + WM_KEYDOWN:
        case CN_BASE + WM_KEYUP:
            if (!Scrolling()) RefreshScrollInfo(true);
            break;
        case EM_REPLACESEL:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_SETCURSEL:
        case LB_SETTOPINDEX: RefreshScrollInfo(true); break;
        case LB_GETTOPINDEX:
            if (m.Result == 0 && dynamic_cast<TListBox*>(Control()) && ::SendMessageW(wnd, LB_GETCOUNT, 0, 0) == 0)
                m.Result = -1;
            break;
        case WM_MOUSEMOVE:
            // A thumb drag has painted its bar already.
            if (::GetCapture() == wnd && !data->Updating && !Tracking()) RefreshScrollInfo(true);
            break;
        case WM_PARENTNOTIFY:
            if (LOWORD(m.WParam) == WM_CREATE) adaptChildren_ = true;
            break;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE: {
            TMessage notice = m;
            HandleCommonWindowMessage(notice, data);
            break;
        }
        default: break;
    }
}

void UpdateEditAdapter(TSkinScrollWndData& data, TSkAdapterPtr<TSkEditWnd>& adapter) {
    if (!data.IsSkinActive()) {
        adapter.reset();
        return;
    }
    if (adapter && adapter->Destroyed()) adapter.reset();
    TWinControl* control = data.OwnerControl;
    if (!adapter && control && control->HandleAllocated()) {
        TSkSkinParams params;
        params.Control = control;
        adapter = TSkMainWnd::Create<TSkEditWnd>(control->Handle(), &data, data.SkinManager(), params);
    }
}

}  // namespace ad::skin::adapters
