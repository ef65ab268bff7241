// The popup-menu window adapter and the list of them.
#include "skin/forms/SkMnuWnd.h"

#include <algorithm>
#include <vector>

#include "framework/Forms.h"
#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkinMenus.h"

namespace ad::skin::forms {

namespace {

using AdapterList = std::vector<adapters::TSkAdapterPtr<TSkMnuWnd>>;

// The adapters of open popup windows; null until the first popup.
std::unique_ptr<AdapterList>& MenuAdapters() {
    static std::unique_ptr<AdapterList> list;
    return list;
}
// A list whose last window closed: freed once the closing handler has returned.
std::unique_ptr<AdapterList>& ClosedAdapters() {
    static std::unique_ptr<AdapterList> list;
    return list;
}

// The client covers the whole window (a popup drawing its edge inside).
bool ClientIsWholeWindow(HWND wnd) {
    RECT wr{}, cr{};
    ::GetWindowRect(wnd, &wr);
    ::GetClientRect(wnd, &cr);
    return cr.right == wr.right - wr.left && cr.bottom == wr.bottom - wr.top;
}

}  // namespace

TSkMnuWnd::TSkMnuWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                     const adapters::TSkSkinParams& params)
    : TSkScrollWnd(key, wnd, skinData, manager, params) {}

void TSkMnuWnd::InitAdapter() {
    painted_ = false;
    framePainted_ = false;
    sizing_ = false;
    TSkScrollWnd::InitAdapter();
}

const TSkinCacheImage* TSkMnuWnd::FrameImage() {
    HWND wnd = WindowHandle();
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (TSkinableMenus* menus = DefaultSkinableMenus())
        if (TSkPopupCache* entry = menus->PopupCacheOfWindow(wnd))
            if (entry->Bmp.Width() == w && entry->Bmp.Height() == h) return &entry->Bmp;
    // No frame of the popup yet: the section at the window's size.
    const TSkinTables* skin = SkinManager() ? SkinManager()->Skin() : nullptr;
    if (!skin || w <= 0 || h <= 0) return nullptr;
    if (own_.Width() != w || own_.Height() != h) {
        own_.SetSize(w, h);
        const int section = skin->CommonIndexes[csMainMenu];
        if (section >= 0)
            PaintSectionBorders(own_.View(), {0, 0, w, h}, {}, skNoBackground, section, 0, -1, -1, *skin);
        else
            FillRect32(own_.View(), {0, 0, w, h}, TColor(SysColorToRGB(COLOR_MENU)), 255);
    }
    return &own_;
}

void TSkMnuWnd::ApplyAlpha() {
    HWND wnd = WindowHandle();
    const uint8_t alpha = SkinManager() ? SkinManager()->MenuSupport.AlphaBlend : 255;
    const LONG_PTR ex = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if (alpha == 255) {
        if (ex & WS_EX_LAYERED) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ex & ~LONG_PTR(WS_EX_LAYERED));
    } else {
        if (!(ex & WS_EX_LAYERED)) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(wnd, 0, alpha, LWA_ALPHA);
    }
    framePainted_ = true;
}

void TSkMnuWnd::Closed() {
    painted_ = false;
    auto& list = MenuAdapters();
    bool anyAlive = false;
    if (list)
        for (const auto& adapter : *list)
            if (adapter.get() != this && !adapter->Destroyed()) {
                anyAlive = true;
                ::RedrawWindow(adapter->WindowHandle(), nullptr, nullptr, kRedrawFrameNow);
            }
    if (anyAlive) return;
    // The last popup to close takes the frames with it; a sub-menu closing
    // leaves its parent's frame (and the parent goes on being skinned).
    if (TSkinableMenus* menus = DefaultSkinableMenus()) {
        menus->ClearMenuCache();
        menus->PopupShowing = false;
    }
    if (!list) return;
    // This adapter's handler is still running: the list goes once it has returned.
    auto& closed = ClosedAdapters();
    if (closed) {
        for (auto& adapter : *list) closed->push_back(std::move(adapter));
        list.reset();
    } else {
        closed = std::move(list);
    }
}

void TSkMnuWnd::SkinnedWndProc(TMessage& m) { MenuProc(m); }

void TSkMnuWnd::UnskinnedWndProc(TMessage& m) { MenuProc(m); }

void TSkMnuWnd::MenuProc(TMessage& m) {
    TSkinableMenus* menus = DefaultSkinableMenus();
    switch (m.Msg) {
        case WM_NCDESTROY:
            ScrollWndProc(m);  // lets the window go
            Closed();
            return;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                case SKC_ISSKINNED: m.Result = 1; return;
                case SKC_SETUPDATING: m.Result = painted_ ? 1 : 0; return;
                case SKC_MENUPAINTED:
                    if (::IsWindowVisible(WindowHandle())) painted_ = true;
                    m.Result = 0;
                    return;
                case SKC_GETAPPLICATION: m.Result = reinterpret_cast<LRESULT>(Application); return;
                default: break;
            }
            break;
        default: break;
    }
    // A popup drawn by the system (not by the skinned menus) is left alone.
    if (!menus || !menus->PopupShowing) {
        ScrollWndProc(m);
        return;
    }
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            if (const TSkinCacheImage* frame = FrameImage(); frame && dc) {
                const TPoint offset = adapters::ClientOffset(wnd);
                frame->Draw(dc, 0, 0, {offset.X, offset.Y, frame->Width(), frame->Height()});
            }
            painted_ = false;
            if (!framePainted_) ApplyAlpha();
            m.Result = 1;
            return;
        }
        case WM_PAINT:
            if (m.WParam || !PaintItems()) ScrollWndProc(m);
            else m.Result = 0;
            if (!framePainted_) ApplyAlpha();
            return;
        case WM_WINDOWPOSCHANGING: {
            ScrollWndProc(m);
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
            if (sizing_ || !pos || (pos->flags & SWP_NOREDRAW)) return;
            if (!(pos->flags & SWP_SHOWWINDOW) || ::IsWindowVisible(wnd)) return;
            sizing_ = true;
            if (LayeredWindowsAvailable()) {
                // Invisible until its first paint.
                ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
                ::SetLayeredWindowAttributes(wnd, 0, 0, LWA_ALPHA);
                framePainted_ = false;
            }
            // The frame and the region at the size it shows with, while the
            // window is not on screen yet: a region given to a shown window
            // costs a repaint of it and several times the time under Wine.
            RECT r{};
            ::GetWindowRect(wnd, &r);
            const TSize size = (pos->flags & SWP_NOSIZE) ? TSize{r.right - r.left, r.bottom - r.top}
                                                         : TSize{pos->cx, pos->cy};
            menus->PopupCacheOfWindow(wnd, size);
            sizing_ = false;
            return;
        }
        case WM_WINDOWPOSCHANGED: {
            ScrollWndProc(m);
            // Shown without any paint coming (nothing to erase): visible all the same.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
            if (pos && (pos->flags & SWP_SHOWWINDOW) && !framePainted_)
                ::PostMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_REPAINT), 0);
            return;
        }
        case WM_NCPAINT: {
            // Without a non-client area the strips would fall on the client,
            // which its own painting covers with the frame's pixels.
            if (const TSkinCacheImage* frame = ClientIsWholeWindow(wnd) ? nullptr : FrameImage()) {
                WindowDC dc(wnd, WindowDC::WholeWindow{});
                OwnedMemoryDC source(::CreateCompatibleDC(dc.Get()));
                SelectObjectScope selected(source.Get(), frame->Handle());
                CopyFrameStrips(source.Get(), dc.Get(), {0, 0, frame->Width(), frame->Height()}, 3);
            }
            ApplyAlpha();
            m.Result = 0;
            return;
        }
        default: break;
    }
    if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_REPAINT && !framePainted_) {
        ApplyAlpha();
        m.Result = 0;
        return;
    }
    ScrollWndProc(m);
}

bool TSkMnuWnd::PaintItems() {
    HWND wnd = WindowHandle();
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(wnd, MN_GETHMENU, 0, 0));
    if (!menu || !::IsMenu(menu)) return false;
    const int count = ::GetMenuItemCount(menu);
    RECT client{};
    ::GetClientRect(wnd, &client);
    std::vector<DRAWITEMSTRUCT> items;
    items.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_ID;
        RECT r{};
        if (!::GetMenuItemInfoW(menu, UINT(i), TRUE, &info) || !(info.fType & MFT_OWNERDRAW)) return false;
        const TMenuItem* item = TMenuItem::FromItemData(info.dwItemData);
        if (!item || !TSkinableMenus::HasSkinHandlers(item) || !::GetMenuItemRect(wnd, menu, UINT(i), &r))
            return false;
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
        // An item outside the client: the menu scrolls, and the system draws its arrows.
        if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom)
            return false;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = info.wID;
        dis.itemAction = ODA_DRAWENTIRE;
        // The states the system's paint gives an owner-drawn item.
        dis.itemState = ((info.fState & MF_CHECKED) ? ODS_CHECKED : 0) |
                        ((info.fState & MF_GRAYED) ? ODS_GRAYED | ODS_DISABLED : 0) |
                        ((info.fState & MF_DISABLED) ? ODS_DISABLED : 0) | ((info.fState & MF_HILITE) ? ODS_SELECTED : 0);
        dis.hwndItem = reinterpret_cast<HWND>(menu);
        dis.rcItem = r;
        dis.itemData = info.dwItemData;
        items.push_back(dis);
    }
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(wnd, &ps);
    if (!dc) return true;
    for (DRAWITEMSTRUCT& dis : items) {
        RECT common{};
        if (!::IntersectRect(&common, &dis.rcItem, &ps.rcPaint)) continue;
        dis.hDC = dc;
        TMenuItem::HandleOwnerDrawMessage(WM_DRAWITEM, reinterpret_cast<LPARAM>(&dis));
    }
    ::EndPaint(wnd, &ps);
    return true;
}

TSkMnuWnd* AttachMenuWindowAdapter(HWND wnd) {
    TSkinManager* manager = DefaultManager();
    if (!manager || !::IsWindow(wnd) || adapters::TSkMainWnd::GetAdapter(wnd)) return nullptr;
    PurgeClosedMenuWindowAdapters();
    auto& list = MenuAdapters();
    if (!list) list = std::make_unique<AdapterList>();
    adapters::TSkSkinParams params;
    params.SkinSection = "MAINMENU";
    list->push_back(adapters::TSkMainWnd::Create<TSkMnuWnd>(wnd, nullptr, manager, params));
    return list->back().get();
}

void PurgeClosedMenuWindowAdapters() { ClosedAdapters().reset(); }

void FreeMenuWindowAdapters() {
    MenuAdapters().reset();
    PurgeClosedMenuWindowAdapters();
    if (TSkinableMenus* menus = DefaultSkinableMenus()) menus->ClearMenuCache();
}

int MenuWindowAdapterCount() {
    const int open = MenuAdapters() ? int(MenuAdapters()->size()) : 0;
    return open + (ClosedAdapters() ? int(ClosedAdapters()->size()) : 0);
}

}  // namespace ad::skin::forms
