// Tab, page-control and page adapters.
#include "skin/adapters/SkTabWnds.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/ComCtrls.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "framework/WinGeometry.h"
#include "framework/WindowEnum.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"

namespace ad::skin::adapters {

namespace {


// The pages adapted, each freed when its window goes or its page control's adapter does.
struct TPageEntry {
    // The tab control the page lies on; the page control's destructor removes its pages by this
    // handle.
    HWND TabControl;
    TSkAdapterPtr<TSkPageWnd> Adapter;
};
// One list for the whole process, made on first use; AddPageAdapter appends to it,
// ~TSkPageControlWnd removes by tab control and PageGoes by adapter.
std::vector<TPageEntry>& PageAdapters() {
    static std::vector<TPageEntry> list;
    return list;
}

// The manager of the tab adapter on a window, null when the window has no
// tab adapter. Other adapters answer the same skin command with other
// things (a group box with its caption height), so the adapter is asked
// what it is rather than what it answers.
TSkinManager* TabAdapterManager(HWND wnd) {
    // The dynamic_cast gives null for a window without an adapter or with an adapter of another
    // kind, and an adapter already destroyed counts as none.
    auto* tab = dynamic_cast<TSkTabControlWnd*>(TSkMainWnd::GetAdapter(wnd));
    return tab && !tab->Destroyed() ? tab->SkinManager() : nullptr;
}

// Pages are adapted in the TRANSPARENT section; sheet is null for the pages of a foreign tab
// control.
void AddPageAdapter(HWND tabControl, HWND page, TSkinManager* manager, TWinControl* sheet) {
    TSkSkinParams params;
    params.Control = sheet;
    params.SkinSection = "TRANSPARENT";
    PageAdapters().push_back({tabControl, TSkMainWnd::Create<TSkPageWnd>(page, nullptr, manager, params)});
}

// A font like the one given, turned by the escapement (tenths of a degree),
// in normal weight; the old bitmap dialog font becomes a turnable one.
OwnedFont RotatedFont(HFONT font, int escapement) {
    LOGFONTW logFont{};
    // A null font or one GetObjectW cannot read gives an empty font, and DrawTabContent then
    // writes no turned text.
    if (!font || !::GetObjectW(font, sizeof(logFont), &logFont)) return OwnedFont();
    // Escapement and orientation are set together so the glyphs turn with the line; 900 reads
    // upward and -900 downward.
    logFont.lfEscapement = logFont.lfOrientation = escapement;
    logFont.lfWeight = FW_NORMAL;
    if (std::wcscmp(logFont.lfFaceName, L"MS Sans Serif") == 0) std::wcscpy(logFont.lfFaceName, L"Arial");
    return OwnedFont(::CreateFontIndirectW(&logFont));
}

// A request for the background answered with the cache, brought up to date
// by rebuild first; false for requests to paint into a DC (or none).
template <class F>
bool AnswerWithCache(TSkinCommonData& data, LPARAM lParam, F rebuild) {
    auto* request = reinterpret_cast<TSkParentBgRequest*>(lParam);
    // Requests to paint into a DC are left to the caller's other handling.
    if (!request || request->PaintIntoDC) return false;
    // The rebuild runs only when the cache is outdated; a cache still empty after it gives false.
    if (data.CacheOutdated()) rebuild();
    if (data.CacheEmpty()) return false;
    request->Kind = pbImage;
    request->Bmp = data.CacheImage->View();
    // The cache is the window's own image, so the request's offsets are zero.
    request->OffsetX = request->OffsetY = 0;
    return true;
}

}  // namespace

std::string TabFrameSection(const std::string& section, bool hasTabs, int position) {
    // Without tabs the frame lies over the parent; sections other than PAGECONTROL are kept as
    // they are.
    if (!hasTabs) return "TRANSPARENT";
    if (section != "PAGECONTROL") return section;
    static const char* const suffix[4] = {"", "BOTTOM", "LEFT", "RIGHT"};
    // The position is clamped to 0..3 before it picks the suffix: position 2 gives
    // "PAGECONTROLLEFT", and 7 is treated as 3 and gives "PAGECONTROLRIGHT".
    return section + suffix[std::clamp(position, 0, 3)];
}

int PageAdapterCount() { return int(PageAdapters().size()); }

// ---- Tab control ----

void TSkTabControlWnd::InitAdapter() {
    TSkMainWnd::InitAdapter();
    // The base adapter is set up before the up-down arrows are looked for.
    RefreshArrows();
}

int TSkTabControlWnd::TabPosition() const {
    const LONG_PTR style = StyleOf(WindowHandle());
    // TCS_RIGHT is read only for vertical controls and TCS_BOTTOM only for horizontal ones.
    if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? tpRight : tpLeft;
    return (style & TCS_BOTTOM) ? tpBottom : tpTop;
}

int TSkTabControlWnd::TabStyle() const {
    const LONG_PTR style = StyleOf(WindowHandle());
    // Flat buttons are checked first, so TCS_FLATBUTTONS gives 2 even with TCS_BUTTONS set; only
    // style 0 (plain tabs) gets the geometry changes in TabRect.
    if (style & TCS_FLATBUTTONS) return 2;
    return (style & TCS_BUTTONS) ? 1 : 0;
}

int TSkTabControlWnd::TabCount() const { return int(::SendMessageW(WindowHandle(), TCM_GETITEMCOUNT, 0, 0)); }

TRect TSkTabControlWnd::PageRect() {
    RECT r = ToRECT(ClientBounds(WindowHandle()));
    ::SendMessageW(WindowHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    r.top += 2;
    return FromRECT(r);
}

TRect TSkTabControlWnd::TabRowEdge() {
    TRect edge = ClientBounds(WindowHandle());
    // With no tabs the whole client area is the frame.
    if (TabCount() <= 0) return edge;
    const TRect page = PageRect();
    // Only the side facing the tabs moves, to just past the page's edge; a page top of 30 puts the
    // edge's top at 26.
    switch (TabPosition()) {
        case tpTop: edge.Top = page.Top - 4; break;
        case tpBottom: edge.Bottom = page.Bottom + 2; break;
        case tpLeft: edge.Left = page.Left - 1; break;
        default: edge.Right = page.Right + 1; break;
    }
    return edge;
}

TRect TSkTabControlWnd::TabRect(int index, bool active) {
    // An index out of range or a rectangle the control cannot give yields an empty rectangle,
    // which callers skip.
    if (index < 0 || index >= TabCount()) return {};
    RECT item{};
    if (!::SendMessageW(WindowHandle(), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return {};
    TRect r = FromRECT(item);
    // Button styles and empty rectangles use the control's own rectangle unchanged.
    if (TabStyle() != 0 || IsEmpty(r)) return r;
    const int a = active ? 1 : 0;
    // Inactive left-side tabs set their right edge from the control's original rectangle, so it is
    // kept before the changes.
    const int rightBefore = r.Right;
    if (active) {
        r.Bottom -= 1;
    } else {
        r.Bottom += 3;
        r.Right -= 1;
    }
    switch (TabPosition()) {
        case tpTop:
            // A selected top tab (10,2,60,22) becomes (10,2,60,21), then (8,0,62,23), then
            // (8,0,62,24); an unselected one becomes (10,2,59,25), then (10,2,59,26).
            r = Inflate(r, 2 * a, 2 * a);
            r.Bottom += 1;
            break;
        case tpBottom:
            r = Inflate(r, 2 * a, a);
            r.Top -= 2;
            r.Bottom += active ? 1 : -3;
            break;
        case tpLeft:
            r = Inflate(r, 0, 1);
            r.Right += 2;
            if (active) {
                r = Inflate(r, 1, 1);
            } else {
                r.Bottom -= 4;
                r.Right = rightBefore + 4;
            }
            break;
        default:
            r = Offset(Inflate(r, 1, 0), -1, -1);
            if (active) {
                r = Inflate(r, 1, 1);
                r.Bottom += 3;
            } else {
                r.Bottom -= 2;
            }
            break;
    }
    const TSkinTables* skin = SkinData()->Skin();
    // Top and bottom tabs move right by the covering amount and grow by it on both ends; side tabs
    // do the same downward. With 2, (10,2,59,26) becomes (12,2,61,26), then (10,2,63,26).
    if (const int o = skin ? skin->GlobalInfo.TabsCovering : 0; o >= 1) {
        const bool across = TabPosition() <= tpBottom;
        r = Inflate(Offset(r, across ? o : 0, across ? 0 : o), across ? o : 0, across ? 0 : o);
    }
    return r;
}

int TSkTabControlWnd::RowOf(int index, int rows) {
    // With fewer than two rows, every tab is in row 1.
    if (rows < 2) return 1;
    const TRect r = TabRect(index, false);
    const int w = std::max(1, r.Width()), h = std::max(1, r.Height());
    const TRect page = PageRect();
    switch (TabPosition()) {
        // Rows are found by rounding the tab's far edge in tab heights: with tabs 20 high, a
        // bottom of 26 gives (26 + 10) / 20 = 1, and a bottom of 46 gives 2. Right and bottom tabs
        // are counted from the page's edge instead, then turned round with rows.
        case tpTop: return (r.Bottom + h / 2) / h;
        case tpLeft: return (r.Right + w / 2) / w;
        case tpRight: return rows - (r.Right + w / 2 - (page.Right + 1)) / w + 1;
        default: return rows - (r.Bottom + h / 2 - (page.Bottom + 2)) / h + 1;
    }
}

void TSkTabControlWnd::DrawTabContent(HDC dc, int index, int state, int section, const TRect& rect) {
    HWND wnd = WindowHandle();
    const TSkinTables* skin = SkinData()->Skin();
    // The caption is read with the ANSI message, at most 4096 characters; if the control cannot
    // give the item, nothing is drawn.
    char text[4096] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = int(sizeof(text));
    item.iImage = -1;
    if (!::SendMessageW(wnd, TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return;
    const std::string caption = text;
    const int offset = skin ? std::max(0, skin->GlobalInfo.TabsCovering) : 0;
    const int position = TabPosition();
    // Content sits 3 pixels inside the tab and is narrowed along the row by twice the covering
    // amount, undoing the widening TabRect gave the tab.
    TRect content = Inflate(rect, -3, -3);
    if (position <= tpBottom) content = Inflate(content, -2 * offset, 0);
    else content = Inflate(content, 0, -2 * offset);
    auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(wnd, TCM_GETIMAGELIST, 0, 0));
    int iconW = 0, iconH = 0;
    // Without an image list, without an image for this tab, or when the list cannot give its size,
    // the icon size is zero and the text is drawn alone.
    if (!images || item.iImage < 0 || !::ImageList_GetIconSize(images, &iconW, &iconH)) iconW = iconH = 0;
    const TSkAdapterFont font(*this);
    SelectObjectScope selected(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, caption.c_str(), int(caption.size()), &extent);
    if (position <= tpBottom) {
        RECT textRect = ToRECT(content);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        if (iconW > 0) {
            // Image, 8 pixels and text centred together.
            const int left = content.Left + (content.Width() - (iconW + 8 + extent.cx)) / 2;
            ::ImageList_Draw(images, item.iImage, dc, left, content.Top + (content.Height() - iconH) / 2,
                             ILD_TRANSPARENT);
            textRect.left = left + iconW + 8;
            format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        }
        // Hot and selected tabs (state above 0) both use state 1 text colours; the window's
        // enabled flag is passed on to the text drawing.
        DrawSectionText(dc, caption, ::IsWindowEnabled(wnd) != 0, skin, state > 0 ? 1 : 0, section, format, textRect);
    } else {
        // Side tabs: the text turned to read along the tab, beyond the image.
        const bool left = position == tpLeft;
        // The length along the tab covers the icon, a 4-pixel gap and the text, and is then
        // centred between the content's top and bottom.
        const int along = iconH > 0 ? iconH + 4 + extent.cx : extent.cx;
        const int start = content.Top + (content.Height() - along) / 2;
        // Left-side text reads upward from the bottom, so its icon goes at the lower end;
        // right-side text reads downward, so its icon goes at the top.
        if (iconW > 0)
            ::ImageList_Draw(images, item.iImage, dc, content.Left + (content.Width() - iconW) / 2,
                             left ? start + along - iconH : start, ILD_TRANSPARENT);
        OwnedFont turned = RotatedFont(font.Get(), left ? 900 : -900);
        if (turned) {
            SelectObjectScope turnedFont(dc, turned.Get());
            // The font colour comes from state 1 for hot or selected tabs and state 0 otherwise,
            // clamped to the states the section has; without a skin or a valid section it is
            // clBtnText.
            const TColor colour = skin && skin->IsValidSectionIndex(section)
                                      ? skin->Section(section).Props[size_t(std::clamp(state > 0 ? 1 : 0, 0, std::max(0, skin->Section(section).States - 1)))].FontColor
                                      : clBtnText;
            ::SetTextColor(dc, ColorToRGB(colour));
            const int across = content.Left + (content.Width() - extent.cy) / 2;
            // Upward text starts at the bottom end of its run, while downward text starts at the
            // top, after the icon and its gap.
            const int textStart = left ? start + extent.cx : start + (iconH > 0 ? iconH + 4 : 0);
            // Turned text is placed by the top-left corner of its line; for downward text that
            // corner faces right, so it is moved across by the text height.
            if (left) ::TextOutA(dc, across, textStart, caption.c_str(), int(caption.size()));
            else ::TextOutA(dc, across + extent.cy, textStart, caption.c_str(), int(caption.size()));
        }
    }
    ::GdiFlush();
}

void TSkTabControlWnd::DrawTab(const TImageView32& target, int index, int state) {
    TSkinCacheImage piece;
    TRect r;
    // Nothing is copied when the piece could not be made.
    if (PaintTabPiece(target, index, state, piece, r)) CopyPixels(target, piece.View(), {r.Left, r.Top});
}

bool TSkTabControlWnd::PaintTabPiece(const TImageView32& target, int index, int state, TSkinCacheImage& piece,
                                     TRect& place) {
    const TSkinTables* skin = SkinData()->Skin();
    if (!skin) return false;
    const int selected = int(::SendMessageW(WindowHandle(), TCM_GETCURSEL, 0, 0));
    // The selected tab gets the larger active rectangle.
    const TRect r = TabRect(index, index == selected);
    // Empty rectangles are skipped, and so are hot tabs that reach past the left edge.
    if (IsEmpty(r) || (state == ssHot && r.Left < 0)) return false;
    // The tab's section and frame: the skin's tab masks by side, or the button sections.
    int section = -1, border = -1, texture = -1;
    const int style = TabStyle();
    // Plain tabs use the skin's tab record for their side, with its section, frame and texture;
    // button styles use the BUTTON or TOOLBUTTON section with its border mask and no texture.
    if (style == 0) {
        static constexpr TSkinTabRecord kBySide[4] = {trTop, trBottom, trLeft, trRight};
        const TSkinSectionRecord& record = skin->CommonMasks.Tabs[size_t(kBySide[TabPosition()])];
        section = record.SectionIndex;
        border = record.BorderIndex;
        texture = record.TextureIndex;
    } else {
        section = skin->SectionIndexOf(style == 1 ? "BUTTON" : "TOOLBUTTON");
        border = section >= 0 ? skin->FindMaskInSection(section, "BORDERSMASK") : -1;
    }
    // A piece that cannot be sized, or whose view is empty, draws nothing.
    if (!piece.SetSize(r.Width(), r.Height())) return false;
    const TImageView32 view = piece.View();
    if (view.Empty()) return false;
    // The piece starts as a copy of the image under the tab, so any part the skin leaves uncovered
    // shows what lies beneath; the offset is non-zero only when the tab reaches past the image's
    // top or left.
    CopyPixels(view, SubView(target, r), {std::min(0, r.Left), std::min(0, r.Top)});
    // Fill and frame are drawn only when both the section and the mask are valid; otherwise only
    // the content is written over the copied background.
    if (skin->IsValidMaskIndex(border) && skin->IsValidSectionIndex(section)) {
        PaintSectionArea(view, TRect(0, 0, view.Width, view.Height), {0, 0},
                         MakeBgCacheRefFromBitmap(target, r.Left, r.Top), section, state, texture, *skin);
        DrawMaskNineGrid(view, TRect(0, 0, view.Width, view.Height), MakeBgCacheRefFromBitmap(target, r.Left, r.Top),
                         true, state, skin->Mask(border), *skin);
    }
    {
        // The memory DC is scoped, so the piece's bitmap is released from it before the piece is
        // copied or drawn.
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope bitmap(dc.Get(), piece.Handle());
        DrawTabContent(dc.Get(), index, state, section, TRect(0, 0, view.Width, view.Height));
    }
    // The place is set only when the piece was made.
    place = r;
    return true;
}

void TSkTabControlWnd::RebuildCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    // Without a skin, or when the cache cannot be made over the parent, the cache is left as it
    // was.
    if (!skin || !PrepareCacheOverParent(data, wnd)) return;
    const TImageView32 image = data.CacheImage->View();
    const int count = TabCount();
    // A skin without the section of this side paints the control's own; the
    // data keeps what it paints with, so that children are answered with it.
    int frame = skin->SectionIndexOf(TabFrameSection(data.SkinSection(), count > 0, TabPosition()));
    if (!skin->IsValidSectionIndex(frame)) frame = skin->SectionIndexOf(data.SkinSection());
    if (skin->IsValidSectionIndex(frame)) {
        // The data's section and border indexes are replaced, so later answers to children use the
        // frame actually painted.
        data.SkinIndex = frame;
        data.BorderIndex = skin->Section(frame).BorderIndex;
    }
    if (count > 0) {
        // Every tab but the selected one, the rows nearest the page last.
        const int selected = int(::SendMessageW(wnd, TCM_GETCURSEL, 0, 0));
        const int rows = int(::SendMessageW(wnd, TCM_GETROWCOUNT, 0, 0));
        std::vector<std::pair<int, int>> order;  // row, index
        for (int i = 0; i < count; ++i)
            if (i != selected) order.emplace_back(RowOf(i, rows), i);
        // Higher row numbers are drawn first, and the stable sort keeps equal rows in index order.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [row, index] : order) DrawTab(image, index, index == hotTab_ ? 1 : 0);
    }
    // The frame is drawn after the tabs, so it lies over their edges nearest the page.
    const TRect edge = TabRowEdge();
    PaintSectionBorders(image, edge, {edge.Left, edge.Top}, GetWindowParentBgRef(wnd), frame, 0, data.HotPatternIndex,
                        data.PatternIndex, *skin);
    data.BgChanged = false;
}

void TSkTabControlWnd::PaintTo(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    // Without a given DC, nothing is painted while the data is updating.
    if (!given && data.QueryUpdating()) return;
    // The arrow adapter is looked for again when it is missing, destroyed, or on another window
    // than the control's up-down child.
    if (!arrows_ || arrows_->Destroyed() || arrows_->WindowHandle() != ::FindWindowExW(wnd, nullptr, UPDOWN_CLASSW, nullptr))
        RefreshArrows();
    // Marking the background changed forces a full rebuild on every paint.
    data.BgChanged = true;
    RebuildCache();
    if (data.CacheEmpty()) return;
    // The selected tab goes over the frame and its neighbours: drawn over the
    // image on the screen, so that the image (which children take their
    // background from) stays without it and is not copied whole per paint.
    TSkinCacheImage selectedTab;
    TRect selectedPlace;
    const int selected = int(::SendMessageW(wnd, TCM_GETCURSEL, 0, 0));
    // State 2 draws the selected tab; if its piece cannot be made, only the image is drawn.
    const bool tabShows = TabCount() > 0 && selected >= 0 &&
                          PaintTabPiece(data.CacheImage->View(), selected, 2, selectedTab, selectedPlace);
    // Pages and arrows are windows of their own that paint themselves.
    const GivenOrWindowDC own(given, wnd);
    given = own.Get();
    SavedDCState saved(given);
    const TUnmirroredDC unmirrored(given);
    // Visible children are clipped out, so the image is not drawn over them.
    for (HWND child = ::GetWindow(wnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        RECT b{};
        ::GetWindowRect(child, &b);
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&b), 2);
        ::ExcludeClipRect(given, b.left, b.top, b.right, b.bottom);
    }
    const TSkinCacheImage& image = *data.CacheImage;
    image.Draw(given, 0, 0, TRect(0, 0, image.Width(), image.Height()));
    if (tabShows) {
        // Within the image, as a copy into it would be.
        const TRect within = Intersect(selectedPlace, {0, 0, image.Width(), image.Height()});
        selectedTab.Draw(given, within.Left, within.Top,
                         {within.Left - selectedPlace.Left, within.Top - selectedPlace.Top,
                          within.Right - selectedPlace.Left, within.Bottom - selectedPlace.Top});
    }
    // The arrows are invalidated so they repaint over the new image.
    if (arrows_) ::InvalidateRect(arrows_->WindowHandle(), nullptr, FALSE);
}

void TSkTabControlWnd::SetHotTab(int index) {
    // Only a change of tab repaints; -1 means no tab is hot.
    if (index == hotTab_) return;
    hotTab_ = index;
    ::InvalidateRect(WindowHandle(), nullptr, FALSE);
}

void TSkTabControlWnd::RefreshArrows() {
    // With the skin inactive no arrows are looked for, so any arrow adapter held is reset.
    HWND arrows = SkinActive() ? ::FindWindowExW(WindowHandle(), nullptr, UPDOWN_CLASSW, nullptr) : nullptr;
    // The same arrows keep their adapter, which only has to take its background again.
    if (arrows_ && !arrows_->Destroyed() && arrows_->WindowHandle() == arrows) {
        arrows_->SkinData()->BgChanged = true;
        return;
    }
    arrows_.reset();
    // Arrows already skinned elsewhere get no second adapter.
    if (!arrows || IsSkinnedWindow(arrows)) return;
    TSkSkinParams params;
    params.SkinSection = "UPDOWNBTN";
    arrows_ = TSkMainWnd::Create<TSkSpinWnd>(arrows, nullptr, SkinManager(), params);
}

bool TSkTabControlWnd::TabSkinCommand(TMessage& m) {
    if (m.Msg != SKM_SKINCMD || !SkinManager() || !SkinManager()->Active()) return false;
    HWND wnd = WindowHandle();
    // Only commands sent by the manager this adapter's data uses refresh the arrows and repaint.
    const bool own = reinterpret_cast<TSkinManager*>(m.LParam) == SkinData()->SkinManager();
    switch (SkinCommandOf(m.WParam)) {
        // The base handles the command first; a removed skin is then redrawn at once rather than
        // waiting for the next paint.
        case SKC_SKINREMOVED:
        case SKC_SKINREFRESH:
            TSkMainWnd::SkinnedWndProc(m);
            if (own) {
                RefreshArrows();
                ::InvalidateRect(wnd, nullptr, TRUE);
                if (SkinCommandOf(m.WParam) == SKC_SKINREMOVED) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            }
            return true;
        case SKC_ENDUPDATEREDRAW:
            SkinData()->Updating = false;
            ::InvalidateRect(wnd, nullptr, FALSE);
            return true;
        case SKC_GETHEADERHEIGHT:
            // Tab adapters answer with their manager (see TabAdapterManager).
            m.Result = reinterpret_cast<LRESULT>(SkinManager());
            return true;
        case SKC_GETPARENTBG:
            // If the cache cannot answer, the command falls through and false is returned.
            if (AnswerWithCache(*SkinData(), m.LParam, [&] { RebuildCache(); })) return true;
            break;
        default: break;
    }
    return false;
}

void TSkTabControlWnd::UnskinnedWndProc(TMessage& m) {
    // Skin commands are still answered while unskinned, provided the adapter is alive and has
    // data.
    if (!Destroyed() && SkinData() && TabSkinCommand(m)) return;
    TSkMainWnd::UnskinnedWndProc(m);
}

void TSkTabControlWnd::SkinnedWndProc(TMessage& m) {
    if (TabSkinCommand(m)) return;
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT: PaintForMessage(wnd, m, [&](HDC dc) { PaintTo(dc); }); return;
        case WM_PRINT: PaintTo(reinterpret_cast<HDC>(m.WParam)); return;
        // Erasing is answered as done; PaintTo covers the whole client.
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_NCPAINT: m.Result = 0; return;
        case TCM_SETCURSEL:
            // The selection change goes through the old procedure silently, then the whole control
            // repaints.
            CallOldProcSilently(m);
            ::InvalidateRect(wnd, nullptr, FALSE);
            return;
        case WM_SIZE: {
            TSkMainWnd::SkinnedWndProc(m);
            RefreshArrows();
            // A WM_SIZE lParam holds the new width in its low word and the height in its high
            // word.
            const TPoint size{LOWORD(m.LParam), HIWORD(m.LParam)};
            // Only shrinking in either direction repaints the frame now: 200x100 to 180x100 does,
            // 220x100 does not.
            if (size.X < lastSize_.X || size.Y < lastSize_.Y)
                ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
            lastSize_ = size;
            return;
        }
        case CM_CONTROLLISTCHANGE:
            TSkMainWnd::SkinnedWndProc(m);
            RefreshArrows();
            return;
        case WM_MOUSEMOVE: {
            TSkMainWnd::SkinnedWndProc(m);
            TCHITTESTINFO hit{};
            hit.pt = {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            const int index = int(::SendMessageW(wnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            // Leave tracking is asked for only when the mouse enters a tab with none hot, so
            // WM_MOUSELEAVE can clear it.
            if (index >= 0 && hotTab_ < 0) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, wnd, 0};
                ::TrackMouseEvent(&track);
            }
            SetHotTab(index);
            return;
        }
        case WM_MOUSELEAVE:
            TSkMainWnd::SkinnedWndProc(m);
            SetHotTab(-1);
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Page control ----

void TSkPageControlWnd::InitAdapter() {
    // Pages are adapted before the base set-up and the arrow search.
    AdaptPages();
    TSkTabControlWnd::InitAdapter();
}

void TSkPageControlWnd::AdaptPages() {
    HWND wnd = WindowHandle();
    // A TPageControl's sheets are adapted through its own list, skipping sheets without a handle
    // or already skinned.
    if (auto* pages = dynamic_cast<TPageControl*>(Control())) {
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* sheet = pages->Pages(i);
            if (sheet->HandleAllocated() && !IsSkinnedWindow(sheet->Handle()))
                AddPageAdapter(wnd, sheet->Handle(), SkinManager(), sheet);
        }
        return;
    }
    // A foreign tab control: the windows laid on it are its pages. Only a
    // window whose parent is a tab adapter is one (not the children of a
    // page's own controls, nor the scroll arrows).
    for (HWND child : ChildWindows(wnd)) {
        // Only windows whose parent carries a live tab adapter are taken as pages, and they get
        // that adapter's manager.
        TSkinManager* manager = TabAdapterManager(::GetParent(child));
        if (!manager || IsSkinnedWindow(child) || LowerClassName(child) == "msctls_updown32") continue;
        AddPageAdapter(::GetParent(child), child, manager, nullptr);
    }
}

TSkPageControlWnd::~TSkPageControlWnd() {
    HWND wnd = WindowHandle();
    // Every page adapter recorded for this control is removed with it.
    std::erase_if(PageAdapters(), [&](const TPageEntry& page) { return page.TabControl == wnd; });
}

void TSkPageControlWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_NCPAINT:
            // Each frame paint adapts pages that gained handles since the last check.
            AdaptPages();
            m.Result = 0;
            return;
        case WM_PARENTNOTIFY:
            // Pages are looked for again when a child window is created or destroyed.
            if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) AdaptPages();
            break;
        case WM_PRINT:
            AdaptPages();
            // Printing clears the updating flag so PaintTo is not held back.
            SkinData()->Updating = false;
            break;
        case TCM_SETCURSEL:
            // Only with a control does the selection change also adapt pages and ask the form to
            // adapt the new page's controls; otherwise the tab handling alone runs.
            if (Control()) {
                TSkTabControlWnd::SkinnedWndProc(m);
                AdaptPages();
                TSkinCommonData::AskFormToAdaptControls(Control());
                return;
            }
            break;
        default: break;
    }
    TSkTabControlWnd::SkinnedWndProc(m);
}

void TSkPageControlWnd::UnskinnedWndProc(TMessage& m) {
    TSkTabControlWnd::UnskinnedWndProc(m);
    // After a selection change, and only with a control and an active manager, the form is asked
    // to adapt the controls the new page made.
    if (m.Msg != TCM_SETCURSEL || Destroyed()) return;
    // The page's windows were made as it showed; the form adapts them.
    if (TWinControl* control = Control(); control && SkinManager() && SkinManager()->Active())
        TSkinCommonData::AskFormToAdaptControls(control);
}

// ---- Pages ----

std::optional<TSkBgCacheRef> TSkPageWnd::ControlImageUnder() {
    HWND wnd = WindowHandle();
    const TSkBgCacheRef under = GetWindowParentBgRef(wnd);
    const TRect client = ClientBounds(wnd);
    const TImageView32& image = under.Bmp;
    // The parent's image is usable only when it is ready and the page's whole client fits inside
    // it: with an image 300 wide and client right 280, X 10 fits (290) but X 30 does not (310).
    if (!under.Ready || image.Empty() || image.Distance <= 0 || under.X < 0 || under.Y < 0 ||
        under.X + client.Right > image.Width || under.Y + client.Bottom > image.Height)
        return std::nullopt;
    return under;
}

void TSkPageWnd::PaintTo(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    const std::optional<TSkBgCacheRef> under = ControlImageUnder();
    // With neither the control's image under it nor a cache of its own, the page draws nothing.
    if (!under && !PrepareCacheOverParent(data, wnd)) return;
    data.BgChanged = false;
    // The page's controls paint themselves (a page need not clip them).
    const GivenOrWindowDC own(given, wnd);
    given = own.Get();
    SavedDCState saved(given);
    const TUnmirroredDC unmirrored(given);
    const TRect client = ClientBounds(wnd);
    if (!under) {
        // The page's own cache is drawn when the control's image cannot hold it.
        data.BlitCacheExcludingWindows(wnd, client, 0, 0, false, given);
        return;
    }
    ::IntersectClipRect(given, client.Left, client.Top, client.Right, client.Bottom);
    TSkinCommonData::ExcludeChildWindows(wnd, given);
    DrawViewPart(given, client.Left, client.Top, under->Bmp,
                 {under->X, under->Y, under->X + client.Width(), under->Y + client.Height()});
}

bool TSkPageWnd::PageGoes(TMessage& m) {
    if (m.Msg != WM_NCDESTROY) return false;
    // The page goes: so does its adapter, once this layer let go of the window.
    TSkMainWnd::SkinnedWndProc(m);
    std::erase_if(PageAdapters(), [&](const TPageEntry& page) { return page.Adapter.get() == this; });
    return true;
}

void TSkPageWnd::UnskinnedWndProc(TMessage& m) {
    if (!PageGoes(m)) TSkMainWnd::UnskinnedWndProc(m);
}

void TSkPageWnd::SkinnedWndProc(TMessage& m) {
    if (PageGoes(m)) return;
    HWND wnd = WindowHandle();
    // Visibility is read once, before the message is handled.
    const bool visible = ::IsWindowVisible(wnd) != 0;
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) {
                // A page paints when it is given a DC or when it is visible.
                if (m.WParam || visible) PaintTo(dc);
            });
            return;
        case WM_ERASEBKGND:
            // Erasing a hidden page is left to the base.
            if (!visible) break;
            PaintTo(reinterpret_cast<HDC>(m.WParam));
            m.Result = 1;
            return;
        case WM_NCPAINT: m.Result = 0; return;
        case WM_PRINT: PaintTo(reinterpret_cast<HDC>(m.WParam)); return;
        case SKM_SKINCMD:
            // What lies under the page's children is what the control shows
            // there: a place in the control's own image where that holds the
            // whole page, else the page's copy of it.
            if (SkinCommandOf(m.WParam) == SKC_GETPARENTBG) {
                auto* request = reinterpret_cast<TSkParentBgRequest*>(m.LParam);
                if (request && !request->PaintIntoDC)
                    if (const std::optional<TSkBgCacheRef> under = ControlImageUnder()) {
                        request->Kind = pbImage;
                        request->Bmp = under->Bmp;
                        // The offsets place the page within the control's image.
                        request->OffsetX = under->X;
                        request->OffsetY = under->Y;
                        return;
                    }
                // When the control's image cannot hold the page, the page's own cache is made and
                // used instead.
                if (AnswerWithCache(*SkinData(), m.LParam, [&] {
                        if (PrepareCacheOverParent(*SkinData(), wnd)) SkinData()->BgChanged = false;
                    }))
                    return;
            }
            break;
        case WM_PARENTNOTIFY:
            TSkMainWnd::SkinnedWndProc(m);
            // A new child window on a page with a control makes the form adapt its controls.
            if (LOWORD(m.WParam) == WM_CREATE && Control()) TSkinCommonData::AskFormToAdaptControls(Control());
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
