// Common controls: page control, tab sheets, up-down, status bar, speed button, bevel.
#include "framework/ComCtrls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "framework/SpeedButtonFace.h"
#include "framework/SysUtils.h"

namespace ad {

// --- TTabSheet -----------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // csAcceptsControls lets controls be dropped onto the sheet.
    ControlStyle = csAcceptsControls;
    SetParentColor(true);
    // A sheet starts hidden; only SetActivePage makes the active sheet visible.
    visible_ = false;
}

TTabSheet::~TTabSheet() {
    // Unlinks from the page control so that it no longer lays out or shows a freed sheet.
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.ExStyle |= WS_EX_CONTROLPARENT;
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == pageControl_) return;
    // The old control forgets the sheet before the new parent is set, so no page list ever holds a
    // sheet whose parent is another control.
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = pc;
    SetParent(pc);
    if (pc) pc->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;  // re-making the tabs re-lays every page out
    tabVisible_ = v;
    // Rebuilds the tab row, which may add or remove this sheet's tab and shift the index of every
    // later tab.
    if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::SetText(const std::string& s) {
    TWinControl::SetText(s);
    if (pageControl_) pageControl_->UpdateTabs();
}

// --- TPageControl ----------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    // The back-pointers are cleared so that sheets destroyed later skip RemovePage on this freed
    // control.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

void TPageControl::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = WC_TABCONTROLW;
    p.ExStyle |= WS_EX_CONTROLPARENT;
}

void TPageControl::AfterCreateWnd() {
    items_.clear();  // a new window has no items yet
    UpdateTabs();    // lays the pages out below the new tab row too
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    // The first page inserted becomes the active one; SetActivePage then hides every other page.
    if (!active_) active_ = page;
    UpdateTabs();
    SetActivePage(active_);
}

void TPageControl::RemovePage(TTabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    // When the active page goes, the first remaining page takes its place, or none when the list
    // is empty.
    if (active_ == page) active_ = pages_.empty() ? nullptr : pages_.front();
    // While this control is being destroyed, the tabs and layout are left alone because the window
    // is going away.
    if (Destroying()) return;
    UpdateTabs();
    if (active_) SetActivePage(active_);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    active_ = page;
    for (TTabSheet* p : pages_) p->SetVisible(p == page);
    if (HandleAllocated()) {
        // The selection index counts tabs_, not pages_. For example, with pages A, B and C, where
        // B's tab is hidden, tabs_ is A, C, and activating C selects index 1.
        auto it = std::find(tabs_.begin(), tabs_.end(), page);
        ::SendMessageW(handle_, TCM_SETCURSEL, it == tabs_.end() ? static_cast<WPARAM>(-1) : it - tabs_.begin(), 0);
    }
    LayoutPages();
}

void TPageControl::UpdateTabs() {
    tabs_.clear();
    for (TTabSheet* p : pages_)
        if (p->TabVisible()) tabs_.push_back(p);
    if (!HandleAllocated()) return;
    // Makes the native items match tabs_ before the selection is sent, so the index refers to the
    // new item order.
    SyncTabItems(tabs_);
    // The active page's tab is the selected one; with its tab hidden, none is.
    auto it = std::find(tabs_.begin(), tabs_.end(), active_);
    ::SendMessageW(handle_, TCM_SETCURSEL, it == tabs_.end() ? static_cast<WPARAM>(-1) : it - tabs_.begin(), 0);
    LayoutPages();
}

// Changes the native items in place instead of clearing them: it walks wanted and items_ together,
// keeping k as the next item position, and sends only the deletes, inserts and text changes that
// are needed.
void TPageControl::SyncTabItems(const std::vector<TTabSheet*>& wanted) {
    auto drop = [&](size_t index) {
        ::SendMessageW(handle_, TCM_DELETEITEM, index, 0);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    };
    size_t k = 0;
    for (TTabSheet* page : wanted) {
        // Items before this page's place whose pages lost their tabs go.
        while (k < items_.size() && items_[k].Page != page &&
               std::find(wanted.begin(), wanted.end(), items_[k].Page) == wanted.end())
            drop(k);
        std::wstring text = page->WideText();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        if (k < items_.size() && items_[k].Page == page) {
            // The text is sent only when it has changed, which avoids repainting the tab for an
            // unchanged caption.
            if (items_[k].Text != text) {
                ::SendMessageW(handle_, TCM_SETITEMW, k, reinterpret_cast<LPARAM>(&item));
                items_[k].Text = text;
            }
        } else {
            // Shown further on (the pages were reordered): it moves here.
            auto later = std::find_if(items_.begin() + static_cast<std::ptrdiff_t>(k), items_.end(),
                                      [&](const TTabItem& i) { return i.Page == page; });
            // For example, items A, B and wanted B, A: A is still wanted and is kept; B is found
            // at 1, dropped and inserted at 0; A then matches at 1.
            if (later != items_.end()) drop(static_cast<size_t>(later - items_.begin()));
            ::SendMessageW(handle_, TCM_INSERTITEMW, k, reinterpret_cast<LPARAM>(&item));
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(k), TTabItem{page, std::move(text)});
        }
        ++k;
    }
    while (items_.size() > k) drop(items_.size() - 1);
}

RECT TPageControl::PageRect() {
    RECT r = ClientRect();
    // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area below the tab
    // row. Without a window, the tab row is taken as 24 pixels high.
    if (HandleAllocated()) ::SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    else r.top += 24;
    return r;
}

void TPageControl::LayoutPages() {
    RECT r = PageRect();
    // Every page gets the same rectangle; visibility alone decides which page shows.
    for (TTabSheet* p : pages_) p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    LayoutPages();
}

bool TPageControl::CNNotify(NMHDR* hdr, LRESULT& result) {
    if (hdr->code != static_cast<UINT>(TCN_SELCHANGE)) return false;
    int index = static_cast<int>(::SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
    // The index is checked against tabs_, but OnChange is raised in every case.
    if (index >= 0 && static_cast<size_t>(index) < tabs_.size()) SetActivePage(tabs_[static_cast<size_t>(index)]);
    if (OnChange) OnChange(this);
    result = 0;
    return true;
}

// --- TUpDown -------------------------------------------------------------------

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 17, 21); }

void TUpDown::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = UPDOWN_CLASSW;
    // UDS_SETBUDDYINT makes the control write its position into the associated edit as text.
    p.Style |= UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;
}

void TUpDown::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    ::SendMessageW(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
    UpdateAssociate();
    ::SendMessageW(handle_, UDM_SETPOS32, 0, position_);
}

void TUpDown::UpdateAssociate() {
    if (HandleAllocated() && associate_)
        ::SendMessageW(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
}

void TUpDown::SetAssociate(TWinControl* edit) {
    associate_ = edit;
    UpdateAssociate();
    // The edit shows the current position at once, even before the up-down has a window.
    if (associate_) associate_->SetText(IntToStr(position_));
}

void TUpDown::SetMin(int v) {
    min_ = v;
    if (HandleAllocated()) ::SendMessageW(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
    // Re-clamps the current position into the new range.
    SetPosition(Position());
}

void TUpDown::SetMax(int v) {
    max_ = v;
    if (HandleAllocated()) ::SendMessageW(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
    SetPosition(Position());
}

int TUpDown::Position() {
    if (HandleAllocated()) {
        BOOL failed = FALSE;
        int pos = static_cast<int>(::SendMessageW(handle_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
        // When the control reports a failure, the cached value is returned instead.
        if (!failed) position_ = pos;
    }
    return position_;
}

void TUpDown::SetPosition(int v) {
    // The bounds may be given in either order. For example, with min 10, max 0 and v 15, the
    // position becomes 10.
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    position_ = std::clamp(v, lo, hi);
    // With a window, the control updates the edit itself through UDS_SETBUDDYINT; without one, the
    // edit is written here.
    if (HandleAllocated()) ::SendMessageW(handle_, UDM_SETPOS32, 0, position_);
    else if (associate_) associate_->SetText(IntToStr(position_));
}

bool TUpDown::CNNotify(NMHDR* hdr, LRESULT& result) {
    if (hdr->code != static_cast<UINT>(UDN_DELTAPOS)) return false;
    // The delta's sign is kept for CNScroll, which receives no direction of its own.
    lastDelta_ = reinterpret_cast<NMUPDOWN*>(hdr)->iDelta;
    result = 0;
    return true;
}

bool TUpDown::CNScroll(UINT, WORD code) {
    // Other scroll codes are also reported as handled, but only SB_THUMBPOSITION raises OnClick.
    if (code != SB_THUMBPOSITION) return true;
    // Refreshes the cached position from the control before the handler reads it.
    Position();
    if (OnClick) OnClick(this, lastDelta_ >= 0 ? TUDBtnType::btNext : TUDBtnType::btPrev);
    return true;
}

// --- TStatusBar ------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
}

void TStatusBar::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = STATUSCLASSNAMEW;
    // These styles stop the control from sizing and placing itself, so the framework's bottom
    // alignment decides its bounds.
    p.Style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
}

void TStatusBar::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    ApplyPanels();
}

void TStatusBar::AddPanel(int width, bool centered) {
    panels_.push_back(TStatusPanel{std::string(), width, centered});
    ApplyPanels();
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    panels_.at(static_cast<size_t>(index)).Text = text;
    ShowPanelText(static_cast<size_t>(index));
}

void TStatusBar::ShowPanelText(size_t index) {
    if (!HandleAllocated()) return;
    const TStatusPanel& panel = panels_.at(index);
    std::wstring w = (panel.Centered ? L"\t" : L"") + Widen(panel.Text);  // a leading tab centres it
    ::SendMessageW(handle_, SB_SETTEXTW, index, reinterpret_cast<LPARAM>(w.c_str()));
}

void TStatusBar::ApplyPanels() {
    if (!HandleAllocated() || panels_.empty()) return;
    std::vector<int> edges;
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        x += panels_[i].Width;
        // SB_SETPARTS takes right edges. For example, widths 50, 80 and 30 give 50, 130 and -1.
        edges.push_back(i + 1 == panels_.size() ? -1 : x);  // the last panel takes the rest
    }
    ::SendMessageW(handle_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // Setting the parts may reset the texts, so every panel's text is sent again.
    for (size_t i = 0; i < panels_.size(); ++i) ShowPanelText(i);
}

// --- TSpeedButton ----------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDown(bool v) {
    // A button outside any group never stays down.
    if (GroupIndex == 0) v = false;
    if (v == down_) return;
    down_ = v;
    Invalidate();
    if (!v || !Parent()) return;
    // Only siblings with the same GroupIndex are released, and they are changed directly so that
    // they run no group logic of their own.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!other || other == this || !other->down_ || other->GroupIndex != GroupIndex) continue;
        other->down_ = false;
        other->Invalidate();
    }
}

TButtonState TSpeedButton::State() {
    if (!Enabled()) return TButtonState::bsDisabled;
    if (press_.Pushed()) return TButtonState::bsDown;
    return down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
}

void TSpeedButton::Click() {
    // In a group a click puts the button down. It comes back up only when it was already down and
    // AllowAllUp is set.
    if (GroupIndex != 0) SetDown(!(down_ && AllowAllUp));
    TGraphicControl::Click();
}

void TSpeedButton::Apply(unsigned outcome) {
    if (outcome & TSpeedButtonPress::poRepaint) Invalidate();
    if (outcome & TSpeedButtonPress::poClick) Click();
}

void TSpeedButton::WndProc(TMessage& m) {
    switch (m.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE: {
            // The press state is updated before the base handling and applied after it, so any
            // click runs after the framework has handled the message.
            const unsigned outcome = press_.Handle(m.Msg, 0, 0, Width(), Height(), Enabled());
            TGraphicControl::WndProc(m);
            Apply(outcome);
            return;
        }
        case CM_ENABLEDCHANGED:
        case CM_VISIBLECHANGED:
            // A press of a button that cannot be used or seen ends without a click.
            if (!Enabled() || !Visible()) Apply(press_.Cancel());
            break;
        case CM_DIALOGCHAR:
            // The accelerator raises a click without a mouse press and claims the character by
            // setting Result to 1.
            if (Enabled() && Showing() && IsAccel(static_cast<wchar_t>(m.WParam), WideText())) {
                Click();
                m.Result = 1;
                return;
            }
            break;
        default: break;
    }
    TGraphicControl::WndProc(m);
}

void TSpeedButton::WMMouseButton(TMessage& m) {
    const unsigned outcome =
        press_.Handle(m.Msg, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam), Width(), Height(), Enabled());
    // The button-up does not reach the base class, so the base handling raises no click of its
    // own. The press outcome alone decides the click, and OnMouseUp is raised here instead.
    if (m.Msg == WM_LBUTTONUP) {
        // The press decides the click (the one after a double click too).
        m.Result = 0;
        const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
        if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, MouseShiftState(m.WParam), x, y);
    } else {
        TGraphicControl::WMMouseButton(m);
    }
    Apply(outcome);
}

void TSpeedButton::WMMouseMove(TMessage& m) {
    const unsigned outcome =
        press_.Handle(m.Msg, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam), Width(), Height(), Enabled());
    TGraphicControl::WMMouseMove(m);
    Apply(outcome);
}

void TSpeedButton::Paint(HDC dc, const RECT&) {
    // Everything the face needs is captured as it is now, so painting reads no state from this
    // button.
    TSpeedButtonFace face;
    face.Down = down_;
    face.Pushed = press_.Pushed();
    face.Enabled = Enabled();
    face.Flat = Flat;
    face.Hot = press_.Hot();
    face.Glyph = &Glyph;
    face.NumGlyphs = NumGlyphs;
    face.Layout = Layout;
    face.Margin = Margin;
    face.Spacing = Spacing;
    face.Caption = WideText();
    face.Font = EffectiveFont().Handle();
    face.TextColor = ColorToRGB(EffectiveFont().Color());
    face.Color = ColorToRGB(EffectiveColor());
    face.RightToLeft = UseRightToLeftReading();
    PaintSpeedButtonFace(dc, ClientRect(), face);
}

// --- TBevel ----------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TWinControl(AOwner) {
    SetParentColor(true);
    SetBounds(0, 0, 50, 50);
}

void TBevel::Paint(HDC dc, const RECT&) {
    RECT r = ClientRect();
    // EDGE_ETCHED is used for lowered lines and frames, and EDGE_BUMP for raised ones; a box draws
    // only a single border.
    UINT edge = Style == TBevelStyle::bsLowered ? EDGE_ETCHED : EDGE_BUMP;
    switch (Shape) {
        case TBevelShape::bsBox: ::DrawEdge(dc, &r, Style == TBevelStyle::bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT); break;
        case TBevelShape::bsFrame: ::DrawEdge(dc, &r, edge, BF_RECT); break;
        case TBevelShape::bsTopLine: ::DrawEdge(dc, &r, edge, BF_TOP); break;
        case TBevelShape::bsBottomLine: ::DrawEdge(dc, &r, edge, BF_BOTTOM); break;
        case TBevelShape::bsLeftLine: ::DrawEdge(dc, &r, edge, BF_LEFT); break;
        case TBevelShape::bsRightLine: ::DrawEdge(dc, &r, edge, BF_RIGHT); break;
        case TBevelShape::bsSpacer: break;
    }
}

// --- TProgressBar ----------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 17); }

void TProgressBar::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = PROGRESS_CLASSW;
}

void TProgressBar::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    ApplyRange();
}

void TProgressBar::ApplyRange() {
    // The position is clamped even without a window, so the cached value stays in range. The range
    // is then sent before the position so that the control keeps the position.
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
    if (!HandleAllocated()) return;
    ::SendMessageW(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
    ::SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    ApplyRange();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    ApplyRange();
}

void TProgressBar::SetPosition(int v) {
    position_ = v;
    ApplyRange();
}

}  // namespace ad
