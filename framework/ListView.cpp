// Image lists and the virtual list view.
#include "framework/ListView.h"

#include <algorithm>

#include "framework/Handles.h"
#include "framework/SysUtils.h"

namespace ad {

// --- TImageList --------------------------------------------------------------

TImageList::TImageList(TComponent* AOwner, int width, int height)
    : TComponent(AOwner),
      handle_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8)),
      width_(width),
      height_(height) {}

TImageList::TImageList(TComponent* AOwner, HIMAGELIST shared)
    : TComponent(AOwner), handle_(shared), width_(0), height_(0), shared_(true) {
    if (handle_) ::ImageList_GetIconSize(handle_, &width_, &height_);
}

TImageList::~TImageList() {
    for (TChangeLink* link : links_) link->sender_ = nullptr;
    if (handle_ && !shared_) ::ImageList_Destroy(handle_);
}

int TImageList::Count() const { return handle_ ? ::ImageList_GetImageCount(handle_) : 0; }

int TImageList::AddIcon(IconRef icon) {
    return handle_ && icon && !shared_ ? ::ImageList_AddIcon(handle_, icon.Get()) : -1;
}

void TImageList::Clear() {
    if (handle_ && !shared_) ::ImageList_RemoveAll(handle_);
}

void TImageList::SetSize(int width, int height) {
    if (shared_) return;
    if (handle_) ::ImageList_Destroy(handle_);
    handle_ = ::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8);
    width_ = width;
    height_ = height;
}

void TImageList::Draw(HDC dc, int index, int x, int y) const {
    if (handle_ && index >= 0 && index < Count()) ::ImageList_Draw(handle_, index, dc, x, y, ILD_NORMAL);
}

void TImageList::Change() {
    if (OnChange) OnChange();
    // A user may unregister (or register another) while it is told.
    const std::vector<TChangeLink*> links = links_;
    for (TChangeLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end() && link->OnChange) link->OnChange();
}

void TImageList::RegisterChanges(TChangeLink& link) {
    if (link.sender_ == this) return;
    if (link.sender_) link.sender_->UnRegisterChanges(link);
    link.sender_ = this;
    links_.push_back(&link);
}

void TImageList::UnRegisterChanges(TChangeLink& link) {
    std::erase(links_, &link);
    if (link.sender_ == this) link.sender_ = nullptr;
}

TChangeLink::~TChangeLink() {
    if (sender_) sender_->UnRegisterChanges(*this);
}

// --- TListView ---------------------------------------------------------------

namespace {

DWORD ViewBits(TViewStyle style) {
    switch (style) {
        case TViewStyle::vsIcon: return LVS_ICON;
        case TViewStyle::vsSmallIcon: return LVS_SMALLICON;
        case TViewStyle::vsList: return LVS_LIST;
        case TViewStyle::vsReport: return LVS_REPORT;
    }
    return LVS_ICON;
}

}  // namespace

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

void TListView::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = WC_LISTVIEWW;
    // The image lists are components with owners of their own: the control never destroys them.
    p.Style |= LVS_OWNERDATA | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_AUTOARRANGE |
               ViewBits(viewStyle_);
    p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListView::WndProc(TMessage& m) {
    if (m.Msg == WM_SETREDRAW) drawingOff_ = m.WParam == FALSE;
    TWinControl::WndProc(m);
}

void TListView::CreateWindowHandle() {
    drawingOff_ = false;  // a new window draws
    TWinControl::CreateWindowHandle();
    DWORD ex = LVS_EX_DOUBLEBUFFER | (RowSelect ? LVS_EX_FULLROWSELECT : 0) | (GridLines ? LVS_EX_GRIDLINES : 0);
    ::SendMessageW(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
    for (size_t i = 0; i < columns_.size(); ++i) {
        std::wstring text = Widen(columns_[i].Caption);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = text.data();
        col.cx = columns_[i].Width;
        ::SendMessageW(handle_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
    if (large_) ::SendMessageW(handle_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_->Handle()));
    if (small_) ::SendMessageW(handle_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_->Handle()));
    SendItemCount();
    if (selected_ >= 0) SetSelectedIndex(selected_);
}

void TListView::AddColumn(const std::string& caption, int width) {
    columns_.push_back(Column{caption, width});
    if (!HandleAllocated()) return;
    std::wstring text = Widen(caption);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = text.data();
    col.cx = width;
    ::SendMessageW(handle_, LVM_INSERTCOLUMNW, columns_.size() - 1, reinterpret_cast<LPARAM>(&col));
}

void TListView::ChangeScale(int M, int D) {
    const TComponentLink<TWinControl> self(this);
    TWinControl::ChangeScale(M, D);
    if (M == D || D == 0 || !self.Get()) return;
    for (size_t i = 0; i < columns_.size(); ++i) {
        // The column's own record, in every view (the width messages answer
        // for the report view only).
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH;
        int& width = columns_[i].Width;
        if (HandleAllocated() && ::SendMessageW(handle_, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&col)))
            width = col.cx;
        width = ::MulDiv(width, M, D);
        col.cx = width;
        if (HandleAllocated()) ::SendMessageW(handle_, LVM_SETCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
}

void TListView::SetViewStyle(TViewStyle style) {
    viewStyle_ = style;
    UpdateStyle(ViewBits(style), LVS_TYPEMASK);
    // The list changes its view without erasing: the band under the header is filled on erase.
    if (HandleAllocated()) ::InvalidateRect(handle_, nullptr, TRUE);
}

void TListView::SetItemCount(int count) {
    const int previous = itemCount_;
    itemCount_ = count < 0 ? 0 : count;
    if (selected_ >= itemCount_) selected_ = -1;
    if (HandleAllocated()) {
        // The window already holds this count: Wine's report view lays its
        // scroll bars and header out again at each count it is given (about
        // 15 ms), for nothing. The rows are painted again all the same.
        SendItemCount(itemCount_ != previous);
        ::InvalidateRect(handle_, nullptr, TRUE);
    }
}

void TListView::GrowItemCount(int count) {
    if (count <= itemCount_ || !HandleAllocated()) {
        SetItemCount(count);
        return;
    }
    const int previous = itemCount_;
    itemCount_ = count;
    if (viewStyle_ != TViewStyle::vsIcon && viewStyle_ != TViewStyle::vsSmallIcon) {
        // The list itself paints only the band of the added rows that shows.
        ::SendMessageW(handle_, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        return;
    }
    // Wine's icon view paints itself whole at each count (and when its
    // drawing is turned on again to place the new rows): what waited to be
    // painted before stays so, with the added rows that show; the rows in
    // sight are left as they are.
    // A scroll bar that came with the count narrows the rows: all move then.
    const OwnedRegion waiting(::CreateRectRgn(0, 0, 0, 0));
    const bool anyWaiting = ::GetUpdateRgn(handle_, waiting.Get(), FALSE) > NULLREGION;
    RECT before{}, after{};
    ::GetClientRect(handle_, &before);
    SendItemCount(true);
    ::GetClientRect(handle_, &after);
    // The holder's own WM_SETREDRAW paints the list whole.
    if (drawingOff_ || !::EqualRect(&before, &after)) return;
    ::ValidateRect(handle_, nullptr);
    if (anyWaiting) ::InvalidateRgn(handle_, waiting.Get(), TRUE);
    InvalidateRowsInSight(previous);
}

bool TListView::RowsFillSight() const {
    if (itemCount_ == 0 || !HandleAllocated()) return false;
    RECT row{}, client{};
    row.left = LVIR_BOUNDS;
    ::SendMessageW(handle_, LVM_GETITEMRECT, static_cast<WPARAM>(itemCount_ - 1), reinterpret_cast<LPARAM>(&row));
    ::GetClientRect(handle_, &client);
    return row.bottom >= client.bottom;
}

void TListView::InvalidateRowsInSight(int first) {
    RECT client{};
    ::GetClientRect(handle_, &client);
    // The rows are placed in order: from the first one below the sight on, none shows.
    for (int row = first; row < itemCount_; ++row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        if (!::SendMessageW(handle_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r))) break;
        if (r.top >= client.bottom) break;
        RECT shown{};
        if (::IntersectRect(&shown, &r, &client)) ::InvalidateRect(handle_, &shown, TRUE);
    }
}

void TListView::SendItemCount(bool changed) {
    const WPARAM count = static_cast<WPARAM>(itemCount_);
    if (viewStyle_ != TViewStyle::vsIcon && viewStyle_ != TViewStyle::vsSmallIcon) {
        if (changed) ::SendMessageW(handle_, LVM_SETITEMCOUNT, count, 0);
        return;
    }
    // Wine's list places the rows of an owner-data list of icons only when it
    // arranges them: the rows a new count adds stay at the top-left corner,
    // where every paint draws them all, asking the owner for each one's label.
    // It also sets its scroll range with the count, before any arrange: from
    // the rows placed until then, which leaves the rows the count added out
    // of reach of the bar, End and the wheel. With its drawing off while the
    // count changes, drawing turned on again arranges the rows, then sets the
    // range from their places.
    if (!changed) {
        ::SendMessageW(handle_, LVM_ARRANGE, LVA_DEFAULT, 0);
        return;
    }
    // A caller holding the drawing off for a batch keeps its hold: its own
    // WM_SETREDRAW turns it on again, arranging the rows then.
    if (drawingOff_) {
        ::SendMessageW(handle_, LVM_SETITEMCOUNT, count, 0);
        return;
    }
    ::SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(handle_, LVM_SETITEMCOUNT, count, 0);
    ::SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
}

int TListView::SelectedIndex() {
    if (HandleAllocated())
        selected_ = static_cast<int>(::SendMessageW(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return selected_;
}

// Where the list shows: its top row in a report, the view's origin among icons.
TListView::ViewPlace TListView::Place() {
    ViewPlace place{};
    if (!::SendMessageW(handle_, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&place.origin)))
        place.top = static_cast<int>(::SendMessageW(handle_, LVM_GETTOPINDEX, 0, 0));
    return place;
}

bool TListView::ShowsItsStart() {
    if (!HandleAllocated()) return true;
    const ViewPlace place = Place();
    return place.top == 0 && place.origin.x == 0 && place.origin.y == 0;
}

// The list moves back to a place it showed before (an icon view's origin is
// its scroll position, negated).
void TListView::ScrollBackTo(const ViewPlace& before) {
    const ViewPlace now = Place();
    int dx = now.origin.x - before.origin.x, dy = now.origin.y - before.origin.y;
    if (before.top != now.top && itemCount_ > 0) {
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        if (::SendMessageW(handle_, LVM_GETITEMRECT, static_cast<WPARAM>(now.top), reinterpret_cast<LPARAM>(&row)))
            dy = (before.top - now.top) * (row.bottom - row.top);
    }
    if (dx != 0 || dy != 0) ::SendMessageW(handle_, LVM_SCROLL, static_cast<WPARAM>(dx), static_cast<LPARAM>(dy));
}

void TListView::SetSelectedIndex(int index, bool bringInSight) {
    selected_ = index;
    if (!HandleAllocated()) return;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    // Only the rows that hold the selection or the focus lose them: a state
    // set on every row at once (index -1) visits each row of the list, and in
    // Wine's report view each visit costs a message to the column header.
    for (UINT flag : {LVNI_SELECTED, LVNI_FOCUSED}) {
        int row = static_cast<int>(::SendMessageW(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), flag));
        while (row >= 0) {
            ::SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            const int next = static_cast<int>(::SendMessageW(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), flag));
            row = next > row ? next : -1;
        }
    }
    if (index >= 0 && index < itemCount_) {
        // Wine's list scrolls to the row that takes the focus: a list kept
        // where it shows is moved back (the place is read only for that).
        const ViewPlace before = bringInSight ? ViewPlace{} : Place();
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if (bringInSight) ::SendMessageW(handle_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        else ScrollBackTo(before);
    }
}

void TListView::SetLargeImages(TImageList* images) {
    large_ = images;
    if (HandleAllocated())
        ::SendMessageW(handle_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images ? images->Handle() : nullptr));
}

void TListView::SetSmallImages(TImageList* images) {
    small_ = images;
    if (HandleAllocated())
        ::SendMessageW(handle_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images ? images->Handle() : nullptr));
}

// Wine's report view with grid lines starts its rows two pixels below the
// column header and never paints those two rows of pixels, neither when it
// erases (a double-buffered list erases as it paints) nor when it paints
// (only the rows' area): what an earlier view drew there stays. The band
// between the header and the first row shown is the list's background.
void TListView::FillUnderHeader(HDC dc) {
    if (viewStyle_ != TViewStyle::vsReport || !dc) return;
    const HWND header = reinterpret_cast<HWND>(::SendMessageW(handle_, LVM_GETHEADER, 0, 0));
    const COLORREF back = static_cast<COLORREF>(::SendMessageW(handle_, LVM_GETBKCOLOR, 0, 0));
    if (!header || !::IsWindowVisible(header) || back == CLR_NONE) return;
    RECT band{};
    ::GetClientRect(handle_, &band);
    RECT headerRect{};
    ::GetWindowRect(header, &headerRect);
    ::MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&headerRect), 2);
    band.top = headerRect.bottom;
    const WPARAM top = static_cast<WPARAM>(::SendMessageW(handle_, LVM_GETTOPINDEX, 0, 0));
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    if (itemCount_ > 0 && ::SendMessageW(handle_, LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&row)))
        band.bottom = std::min(band.bottom, row.top);
    if (band.bottom <= band.top) return;
    OwnedBrush brush(::CreateSolidBrush(back));
    ::FillRect(dc, &band, brush.Get());
}

void TListView::WMEraseBkgnd(TMessage& m) {
    FillUnderHeader(reinterpret_cast<HDC>(m.WParam));
    TWinControl::WMEraseBkgnd(m);
}

bool TListView::CNNotify(NMHDR* hdr, LRESULT& result) {
    result = 0;
    switch (hdr->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(hdr);
            LVITEMW& item = info->item;
            if (item.iItem < 0 || item.iItem >= itemCount_ || !OnData) return true;
            TListItemData data;
            OnData(this, item.iItem, data);
            if (item.mask & LVIF_TEXT) {
                if (item.iSubItem == 0) dispText_ = Widen(data.Caption);
                else if (static_cast<size_t>(item.iSubItem) <= data.SubItems.size())
                    dispText_ = Widen(data.SubItems[static_cast<size_t>(item.iSubItem) - 1]);
                else dispText_.clear();
                if (item.pszText && item.cchTextMax > 0) lstrcpynW(item.pszText, dispText_.c_str(), item.cchTextMax);
            }
            if (item.mask & LVIF_IMAGE) item.iImage = data.ImageIndex;
            return true;
        }
        case LVN_ITEMCHANGED: {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
            if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) && OnSelectItem)
                OnSelectItem(this, nm->iItem, (nm->uNewState & LVIS_SELECTED) != 0);
            return true;
        }
        case NM_CLICK: Click(); return true;
        case NM_DBLCLK:
            if (OnDblClick) OnDblClick(this);
            return true;
        default: return false;
    }
}

}  // namespace ad
