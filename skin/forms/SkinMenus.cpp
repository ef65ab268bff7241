// The skinned menus: switching menus on and off, the popup frames, and the
// measuring and drawing of popup and menu-bar items.
#include "skin/forms/SkinMenus.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/Forms.h"
#include "framework/ListView.h"
#include "framework/SysUtils.h"
#include "framework/WinGeometry.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinControlBorder.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"

namespace ad::skin::forms {

namespace {

// The handlers the skin puts on items; their types tell them from others.
struct TSkinMeasureHandler {
    TSkinableMenus* Menus;
    // Passes the framework's measure callback on to MeasureItem. A sender that is not a TMenuItem
    // is ignored, so width and height keep whatever values the caller gave them.
    void operator()(TObject* sender, TCanvas&, int& width, int& height) const {
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) Menus->MeasureItem(item, width, height);
    }
};
// The draw handler for popup items. It has its own type, separate from TSkinTopDrawHandler, so
// that target<>() can tell a popup handler from a bar handler on the same event.
struct TSkinDrawHandler {
    TSkinableMenus* Menus;
    void operator()(TObject* sender, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) const {
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) Menus->DrawItem(item, canvas, rect, state);
    }
};
// The measure handler for menu-bar items. SetMainMenuSkinned and SetItemSkinned put it only on
// items for which IsTopLevelOfMainMenu holds.
struct TSkinTopMeasureHandler {
    TSkinableMenus* Menus;
    void operator()(TObject* sender, TCanvas&, int& width, int& height) const {
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) Menus->MeasureTopItem(item, width, height);
    }
};
// The bar counterpart of TSkinDrawHandler; it calls DrawTopItem in place of DrawItem.
struct TSkinTopDrawHandler {
    TSkinableMenus* Menus;
    void operator()(TObject* sender, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) const {
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) Menus->DrawTopItem(item, canvas, rect, state);
    }
};

// target<T>() finds the stored callable only when it is exactly a T, so a handler the application
// set itself never counts as a skin handler here.
bool HasPopupHandlers(const TMenuItem* item) {
    return item->OnMeasureItem.target<TSkinMeasureHandler>() || item->OnAdvancedDrawItem.target<TSkinDrawHandler>();
}
bool HasTopHandlers(const TMenuItem* item) {
    return item->OnMeasureItem.target<TSkinTopMeasureHandler>() ||
           item->OnAdvancedDrawItem.target<TSkinTopDrawHandler>();
}

// Each event is cleared only when it holds one of the four skin handler types, so an application's
// own handler survives switching skinning off.
void RemoveSkinHandlers(TMenuItem* item) {
    if (item->OnMeasureItem.target<TSkinMeasureHandler>() || item->OnMeasureItem.target<TSkinTopMeasureHandler>())
        item->OnMeasureItem = nullptr;
    if (item->OnAdvancedDrawItem.target<TSkinDrawHandler>() || item->OnAdvancedDrawItem.target<TSkinTopDrawHandler>())
        item->OnAdvancedDrawItem = nullptr;
}

// True for an item whose parent has no parent of its own (the root) and is owned by a TMainMenu,
// which makes it a menu-bar item. A popup menu's root fails the TMainMenu test.
bool IsTopLevelOfMainMenu(const TMenuItem* item) {
    const TMenuItem* parent = item->Parent();
    return parent && !parent->Parent() && dynamic_cast<TMainMenu*>(parent->Owner());
}

std::string StripHyphens(const std::string& caption) {
    // Uses the same test as ItemType's smCaption: "-Tools-" becomes "Tools". "--" has size 2 and
    // comes back unchanged.
    if (caption.size() > 2 && caption.front() == '-' && caption.back() == '-') return caption.substr(1, caption.size() - 2);
    return caption;
}

// Copies rect of the cache bitmap (cache coordinates) to the DC at (x, y).
void CopyCache(const TSkinCacheImage& cache, HDC dc, int x, int y, const TRect& rect) {
    // An empty rectangle draws nothing, so no call reaches the cache image.
    if (IsEmpty(rect)) return;
    cache.Draw(dc, x, y, rect);
}

// Copies a rectangle of one view into another at (x, y); both clipped.
void CopyView(const TImageView32& target, int x, int y, const TImageView32& source, const TRect& rect) {
    // SubView takes the source part; CopyPixels writes it with its top-left corner at (x, y) of
    // target.
    adapters::CopyPixels(target, adapters::SubView(source, rect), {x, y});
}

// A disabled item: its image moves towards the background by the library's blend level.
void BlendTowards(const TImageView32& image, const TImageView32& background) {
    // Each colour channel becomes (p * keep + b * (256 - keep)) / 256. For example, were keep 128,
    // p 200 and b 100 would give 150. Alpha (index 3) is left alone, and only the overlap of the
    // two views is touched.
    const int keep = kDisabledBlend;  // of 256
    for (int y = 0; y < std::min(image.Height, background.Height); ++y)
        for (int x = 0; x < std::min(image.Width, background.Width); ++x) {
            uint8_t* p = image.Pixel(x, y);
            const uint8_t* b = background.Pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * keep + b[c] * (256 - keep)) >> 8);
        }
}

// GDI's text leaves its pixels' alpha at 0; a popup window shown layered
// would let them through, so what goes to a popup is made opaque first.
void MakeOpaque(const TImageView32& view) {
    ::GdiFlush();
    // Sets byte 3 of every pixel in the view's extent to 255. The GdiFlush above lets pending GDI
    // text land before the bytes are written.
    for (int y = 0; y < view.Height; ++y)
        for (int x = 0; x < view.Width; ++x) view.Pixel(x, y)[3] = 255;
}

// A check mark of lines, for skins without a check glyph.
void DrawCheckMark(HDC dc, const TRect& box, COLORREF colour) {
    // A 2-pixel pen in the text colour. SelectObjectScope puts the old pen back when the function
    // returns.
    OwnedPen pen(::CreatePen(PS_SOLID, 2, colour));
    SelectObjectScope selected(dc, pen.Get());
    const int x = box.Left, y = box.Top, w = box.Width(), h = box.Height();
    // The three points are fractions of the box. For a 20x20 box at the origin they are (4,10),
    // (8,15) and (16,5): a short stroke down, then a long one up.
    POINT points[3] = {{x + w / 5, y + h / 2}, {x + w * 2 / 5, y + h * 3 / 4}, {x + w * 4 / 5, y + h / 4}};
    ::Polyline(dc, points, 3);
}

// A filled dot with no outline, centred in the box. Its diameter is half the box's smaller side: a
// 16x16 box at (0,0) gives d 8, centre (8,8), and Ellipse(4,4,13,13). The +1 is there because
// Ellipse leaves out its right and bottom edges.
void DrawRadioMark(HDC dc, const TRect& box, COLORREF colour) {
    OwnedBrush brush(::CreateSolidBrush(colour));
    SelectObjectScope selectedBrush(dc, brush.Get());
    SelectObjectScope selectedPen(dc, ::GetStockObject(NULL_PEN));
    const int d = std::min(box.Width(), box.Height()) / 2;
    const int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    ::Ellipse(dc, cx - d / 2, cy - d / 2, cx - d / 2 + d + 1, cy - d / 2 + d + 1);
}

// The first and last visible items under parent.
TMenuItem* FirstVisible(TMenuItem* parent) {
    // Null when parent has no children or none of them is visible. Callers compare the result by
    // pointer, so null never equals a real item.
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Visible) return parent->Items(i);
    return nullptr;
}
TMenuItem* LastVisible(TMenuItem* parent) {
    // `i-- > 0` checks first and then steps down, so the first pass looks at Count()-1 and the
    // last at 0.
    for (int i = parent->Count(); i-- > 0;)
        if (parent->Items(i)->Visible) return parent->Items(i);
    return nullptr;
}

// The next visible item after item, null at the end.
TMenuItem* NextVisible(TMenuItem* item) {
    // A root item has no parent, so it has no next item. Otherwise the scan starts just after
    // item's own MenuIndex and skips hidden siblings.
    TMenuItem* parent = item->Parent();
    if (!parent) return nullptr;
    for (int i = item->MenuIndex() + 1; i < parent->Count(); ++i)
        if (parent->Items(i)->Visible) return parent->Items(i);
    return nullptr;
}

}  // namespace

// A memory DC with a 32-bit image selected, its pixels seen as a view. The
// image may be larger than the part in use (its extent), so that one image
// serves items of several sizes without new memory for each.
class TMenuItemImage {
public:
    // Both sizes are clamped to at least 1, so a zero request still yields a real DIB. The
    // initialisers depend on the fields' declaration order: selected_ needs dib_ and dc_ to exist
    // already.
    TMenuItemImage(int width, int height)
        : dib_(std::max(width, 1), std::max(height, 1)), dc_(::CreateCompatibleDC(nullptr)),
          selected_(dc_.Get(), dib_.Handle()), width_(dib_.View().Width), height_(dib_.View().Height) {}
    HDC DC() const { return dc_.Get(); }
    // The pixels of the extent.
    TImageView32 View() const {
        // The view keeps the DIB's pixels but reports only the extent. Code that fills the view
        // never reaches past the size in use.
        TImageView32 view = dib_.View();
        view.Width = width_;
        view.Height = height_;
        return view;
    }
    HBITMAP Handle() const { return dib_.Handle(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The image holds an extent of this size, which becomes the one in use.
    bool SetExtent(int width, int height) {
        // It refuses when either side is larger than the DIB and leaves the old extent in place.
        // Scratch then makes a larger image.
        if (width > dib_.View().Width || height > dib_.View().Height) return false;
        width_ = width;
        height_ = height;
        return true;
    }
    // The full DIB size along one axis: the height when vertical is set, the width otherwise.
    // Scratch uses it so that a new image is never smaller than the old one.
    int Capacity(bool vertical) const { return vertical ? dib_.View().Height : dib_.View().Width; }

private:
    // Members are destroyed in reverse order. selected_ therefore takes the DIB back out of dc_
    // before the DC and then the DIB are freed.
    TDibSection32 dib_;
    OwnedMemoryDC dc_;
    SelectObjectScope selected_;
    int width_, height_;
};

// Slot 0 holds an item's background and slot 1 the image being painted. DrawItem keeps references
// to both at once, and that works because they never share a slot. A reference stays valid until
// Scratch is next called for the same slot with a size the image can't hold. Example: the image
// holds 300x20 and the request is 200x40. SetExtent fails, so a new 300x40 image is made with an
// extent of 200x40.
TMenuItemImage& TSkinableMenus::Scratch(int slot, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto& image = scratch_[size_t(slot)];
    if (!image || !image->SetExtent(width, height)) {
        // Grown to hold this size and every size it held before.
        const int grownWidth = std::max(width, image ? image->Capacity(false) : 0);
        const int grownHeight = std::max(height, image ? image->Capacity(true) : 0);
        image = std::make_unique<TMenuItemImage>(grownWidth, grownHeight);
        image->SetExtent(width, height);
    }
    return *image;
}

// measureDC_ is a memory DC used only to measure text, so measuring never touches a window's DC.
TSkinableMenus::TSkinableMenus(TSkinManager& manager)
    : manager_(manager), measureDC_(::CreateCompatibleDC(nullptr)) {}

TSkinableMenus::~TSkinableMenus() {
    // The handlers put on items hold this pointer. Switching off removes them from every menu the
    // application owns before the object goes away.
    if (active_) SetActive(false);
}

// Null when the manager has no skin loaded. Every user below checks it, or runs only after
// DrawItem has checked it.
const TSkinTables* TSkinableMenus::Skin() const { return manager_.Skin(); }

// -1 stands for "no such section", and also for "no skin".
int TSkinableMenus::SectionIndex(const std::string& name) const {
    const TSkinTables* skin = Skin();
    return skin ? skin->SectionIndexOf(name) : -1;
}

// ---- Switching menus ------------------------------------------------------------

bool TSkinableMenus::HasSkinHandlers(const TMenuItem* item) { return HasPopupHandlers(item) || HasTopHandlers(item); }

void TSkinableMenus::SetActive(bool value) {
    // active_ is set before the walk because SetMainMenuSkinned reads it. When Application is
    // null, only the flag changes.
    active_ = value;
    if (!Application) return;
    // Popups get the skin only when switching on and when the manager allows skinned popups. Bar
    // items follow value itself.
    const bool popups = value && manager_.SkinnedPopups();
    // Every menu the application's components own, at any depth.
    std::function<void(TComponent*)> walk = [&](TComponent* owner) {
        // Walks the component tree depth-first. Menus are handled where they are found, and menu
        // items are not walked as owners because their sub-items are reached through
        // SetItemsSkinned.
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            TComponent* c = owner->Components(i);
            if (auto* bar = dynamic_cast<TMainMenu*>(c)) {
                SetMainMenuSkinned(bar, value);
                // Each bar item is passed in, not the root. SetItemsSkinned skips bar-level items
                // and does not go below them, so passing the root would reach no popup items at
                // all.
                for (int k = 0; k < bar->Items().Count(); ++k) SetItemsSkinned(bar->Items().Items(k), popups);
            } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
                SetMenuSkinned(popup, popups);
            } else if (!dynamic_cast<TMenuItem*>(c)) {
                walk(c);
            }
        }
    };
    walk(Application);
}

void TSkinableMenus::SyncActive() {
    // SetActive runs only when the manager's state differs from active_, so repeated calls cost
    // nothing.
    const bool skinActive = manager_.SkinActive();
    if (skinActive != active_) SetActive(skinActive);
}

void TSkinableMenus::SkinChanged() {
    // -1 makes SkinBorderWidth read the new skin's mask again. The system font is read again as
    // well.
    skinBorderWidth_ = -1;
    systemFontRead_ = false;
    ClearMenuCache();
    // Kept frames are marked stale rather than freed. TakeKeptMemory can still reuse their memory,
    // but TakeKeptFrame never shows their pixels.
    for (TKeptFrame& kept : keptFrames_) kept.Stale = true;
    textSizes_.clear();
    fonts_.clear();
}

void TSkinableMenus::SetMenuSkinned(TPopupMenu* menu, bool value) {
    if (!menu || menu->Destroying()) return;
    // Owner drawing needs both value and the manager's popup setting. The maNone animation flag is
    // set when switching on and cleared when switching off.
    menu->OwnerDraw = value && manager_.SkinnedPopups();
    if (value) menu->MenuAnimation |= maNone;
    else menu->MenuAnimation &= ~maNone;
    SetItemsSkinned(&menu->Items(), value);
}

// Goes down the whole tree depth-first. When switching on, only empty events are filled, so an
// item that already has an application handler keeps it. A bar-level item is skipped together with
// everything below it.
void TSkinableMenus::SetItemsSkinned(TMenuItem* item, bool value) {
    if (!item) return;
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (IsTopLevelOfMainMenu(sub)) continue;
        if (value) {
            if (!sub->OnMeasureItem) sub->OnMeasureItem = TSkinMeasureHandler{this};
            if (!sub->OnAdvancedDrawItem) sub->OnAdvancedDrawItem = TSkinDrawHandler{this};
        } else {
            RemoveSkinHandlers(sub);
        }
        SetItemsSkinned(sub, value);
    }
}

// When switching on, each bar item's events are cleared of skin handlers and then given the Top
// handlers, whatever else they held. When switching off, only skin handlers are removed.
void TSkinableMenus::SetMainMenuSkinned(TMainMenu* menu, bool value) {
    if (!menu || menu->Destroying()) return;
    TMenuItem& root = menu->Items();
    if (value) {
        for (int i = 0; i < root.Count(); ++i) {
            if (!active_) continue;
            // With popups not skinned, the function returns at once. Neither the handlers nor
            // OwnerDraw below are touched.
            if (!manager_.SkinnedPopups()) return;  // OwnerDraw is left as it is
            TMenuItem* top = root.Items(i);
            RemoveSkinHandlers(top);
            top->OnMeasureItem = TSkinTopMeasureHandler{this};
            top->OnAdvancedDrawItem = TSkinTopDrawHandler{this};
        }
    } else {
        for (int i = 0; i < root.Count(); ++i) RemoveSkinHandlers(root.Items(i));
    }
    // OwnerDraw follows value only for a bar that has items.
    if (root.Count() > 0) menu->OwnerDraw = value;
}

// Handles one item at a time. Bar items always get the Top handlers; other items get the popup
// handlers only when popups are skinned and their events are empty. Switching off removes skin
// handlers of either kind.
void TSkinableMenus::SetItemSkinned(TMenuItem* item, bool value) {
    if (!item) return;
    if (!value) {
        RemoveSkinHandlers(item);
        return;
    }
    if (IsTopLevelOfMainMenu(item)) {
        RemoveSkinHandlers(item);
        item->OnMeasureItem = TSkinTopMeasureHandler{this};
        item->OnAdvancedDrawItem = TSkinTopDrawHandler{this};
    } else if (manager_.SkinnedPopups()) {
        if (!item->OnMeasureItem) item->OnMeasureItem = TSkinMeasureHandler{this};
        if (!item->OnAdvancedDrawItem) item->OnAdvancedDrawItem = TSkinDrawHandler{this};
    }
}

// Runs when a native popup is about to open. Each owner-draw entry's item data leads back to its
// TMenuItem, which then gets handlers. Entries that fail the query or are not owner-draw are
// skipped.
void TSkinableMenus::InitMenuPopup(HMENU menu) {
    if (!active_ || !manager_.SkinnedPopups() || !::IsMenu(menu)) return;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(menu, UINT(i), TRUE, &info) || !(info.fType & MFT_OWNERDRAW)) continue;
        if (TMenuItem* item = TMenuItem::FromItemData(info.dwItemData)) SetItemSkinned(item, true);
    }
}

// ---- Popup frames ---------------------------------------------------------------

int TSkinableMenus::SkinBorderWidth() {
    // Cached until SkinChanged sets it back to -1.
    if (skinBorderWidth_ >= 0) return skinBorderWidth_;
    const TSkinTables* skin = Skin();
    const int section = skin ? skin->CommonIndexes[csMainMenu] : -1;
    const int mask = section >= 0 ? skin->FindMaskInSection(section, "BORDERSMASK") : -1;
    // No skin, no main-menu section or no "BORDERSMASK" mask all give a width of 0.
    if (mask < 0) skinBorderWidth_ = 0;
    else {
        const TSkinMaskData& m = skin->Mask(mask);
        // The mask's left width WL comes first, then its BorderWidth. When both are 0, the width
        // is 3.
        const int width = m.WL > 0 ? m.WL : m.BorderWidth;
        skinBorderWidth_ = width > 0 ? width : 3;
    }
    return skinBorderWidth_;
}

int TSkinableMenus::ExtraLineWidth(const TSkPopupCache* entry) const {
    // Non-zero only when there is an entry, the manager's UseExtraLine is on, and this popup's
    // line is visible.
    return entry && manager_.MenuSupport.UseExtraLine && entry->LineVisible ? manager_.MenuSupport.ExtraLineWidth : 0;
}

void TSkinableMenus::ClearMenuCache() {
    // Each entry is offered to KeepFrame before the list is cleared, so its bitmap may serve a
    // later popup.
    for (auto& entry : cache_) KeepFrame(*entry);
    cache_.clear();
}

void TSkinableMenus::KeepFrame(TSkPopupCache& entry) {
    // A few frames, of 8 MB at most together: popups alike follow one another (a tray's categories).
    constexpr size_t kKeptFrames = 4;
    // The limit is in pixels. A single frame over 2,000,000 pixels is never kept.
    constexpr int64_t kKeptPixels = 2'000'000;
    const auto pixels = [](const TSkinCacheImage& image) { return int64_t(image.Width()) * image.Height(); };
    // Only keyable frames (those without an extra-line band) with pixels are kept. A kept frame
    // with the same key is replaced. The oldest frames then go until fewer than four remain and
    // the total fits. Example: three kept frames of 600k pixels plus a new one of 500k total 2.3M.
    // The oldest goes (1.7M, two left), and the new one makes three.
    if (entry.Keyable && !entry.Bmp.Empty() && pixels(entry.Bmp) <= kKeptPixels) {
        std::erase_if(keptFrames_, [&](const TKeptFrame& kept) { return kept.Key == entry.Key; });
        int64_t total = pixels(entry.Bmp);
        for (const TKeptFrame& kept : keptFrames_) total += pixels(kept.Bmp);
        while (!keptFrames_.empty() && (keptFrames_.size() >= kKeptFrames || total > kKeptPixels)) {
            total -= pixels(keptFrames_.front().Bmp);
            keptFrames_.erase(keptFrames_.begin());
        }
        keptFrames_.push_back({entry.Key, std::move(entry.Bmp), std::move(entry.OpaqueRects)});
    }
    // Runs whether or not the frame was kept, so the entry always ends up empty and not keyable
    // until BuildPopupCache paints it again.
    entry.Bmp.Clear();
    entry.OpaqueRects.clear();
    entry.Keyable = false;
}

int TSkinableMenus::KeptFrameCount() const {
    // Stale frames are not counted.
    return int(std::count_if(keptFrames_.begin(), keptFrames_.end(), [](const TKeptFrame& kept) { return !kept.Stale; }));
}

// Reuses only the memory. The size must match exactly. Key and OpaqueRects are not taken, because
// BuildPopupCache paints over every pixel and rebuilds the runs.
bool TSkinableMenus::TakeKeptMemory(TSkPopupCache& entry, int width, int height) {
    // The stale ones first: a frame of this skin may still serve a popup alike.
    for (const bool stale : {true, false}) {
        const auto kept = std::find_if(keptFrames_.begin(), keptFrames_.end(), [&](const TKeptFrame& frame) {
            return frame.Stale == stale && frame.Bmp.Width() == width && frame.Bmp.Height() == height;
        });
        if (kept == keptFrames_.end()) continue;
        entry.Bmp = std::move(kept->Bmp);
        keptFrames_.erase(kept);
        return true;
    }
    return false;
}

// Only a frame painted under the current skin with an equal key qualifies. Its pixels and opaque
// runs move into the entry, and the entry becomes keyable again so it can be kept once more.
bool TSkinableMenus::TakeKeptFrame(TSkPopupCache& entry, const TSkFrameKey& key) {
    const auto kept = std::find_if(keptFrames_.begin(), keptFrames_.end(),
                                   [&](const TKeptFrame& frame) { return !frame.Stale && frame.Key == key; });
    if (kept == keptFrames_.end()) return false;
    entry.Bmp = std::move(kept->Bmp);
    entry.OpaqueRects = std::move(kept->OpaqueRects);
    entry.Key = key;
    entry.Keyable = true;
    keptFrames_.erase(kept);
    return true;
}

void TSkinableMenus::AskExtraLine(TSkPopupCache& entry) {
    // askingLine_ blocks re-entry while the application's callback runs. MeasureItem also leaves
    // new entries alone during that time.
    if (askingLine_) return;
    entry.LineVisible = false;
    // A popup whose first item is named "SkinSelectItem", or one with no first item, shows no
    // line.
    if (!entry.FirstItem || entry.FirstItem->Name == "SkinSelectItem") return;
    askingLine_ = true;
    entry.LineSection = "EXTRALINE";
    entry.LineCaption = "Use OnGetExtraLineData event";
    entry.LineGlyph.Reset();
    entry.LineVisible = true;
    // The callback may change the section, caption, glyph and visibility. The defaults set just
    // above apply when no callback is set.
    if (manager_.OnGetMenuExtraLineData)
        manager_.OnGetMenuExtraLineData(entry.FirstItem, entry.LineSection, entry.LineCaption, entry.LineGlyph,
                                        entry.LineVisible);
    // Every '&' is removed from the caption: "&Tools" becomes "Tools". Hiding the line also drops
    // its glyph.
    std::erase(entry.LineCaption, '&');
    if (!entry.LineVisible) entry.LineGlyph.Reset();
    askingLine_ = false;
}

// All items of one popup share the entry keyed by their parent's first child. Without an item, the
// entry is found by window. When several match, the last one wins. With build false the function
// only looks up. Otherwise it may create the entry, bind it to the window and paint its frame.
TSkPopupCache* TSkinableMenus::GetPopupCache(TMenuItem* item, HWND window, bool build, TSize size) {
    TMenuItem* first = nullptr;
    if (item && item->Parent() && item->Parent()->Count() > 0) first = item->Parent()->Items(0);
    TSkPopupCache* entry = nullptr;
    for (auto& e : cache_)
        if ((first && e->FirstItem == first) || (!item && window && e->Wnd == window)) entry = e.get();
    if (!build) return entry;
    if (!entry) {
        // A new entry needs an item to key it, so a lookup by window alone builds nothing.
        if (!first) return nullptr;
        cache_.push_back(std::make_unique<TSkPopupCache>());
        entry = cache_.back().get();
        entry->FirstItem = first;
        AskExtraLine(*entry);
    }
    if (window && entry->Wnd != window) {
        // Binding to another window sends the old bitmap to KeepFrame. This empties Bmp, so the
        // frame is painted again below at the new window's size.
        entry->Wnd = window;
        KeepFrame(*entry);
    }
    if (entry->Bmp.Empty()) {
        int width = 0, height = 0;
        RECT r{};
        // The size comes from the first source that is available: an explicit size, the window's
        // rectangle, or the popup's layout plus a border on each side.
        if (size.cx > 0 && size.cy > 0) {
            width = size.cx;
            height = size.cy;
        } else if (entry->Wnd && ::GetWindowRect(entry->Wnd, &r)) {
            width = r.right - r.left;
            height = r.bottom - r.top;
        } else if (item && item->Parent()) {
            width = PopupWidth(item->Parent()) + 2 * BorderWidth;
            height = ColumnHeight(item->Parent()) + 2 * BorderWidth;
        }
        // A size that stays zero leaves Bmp empty. Callers check Bmp.Empty and draw nothing.
        if (width > 0 && height > 0) BuildPopupCache(*entry, width, height);
    }
    return entry;
}

// Paints the whole popup frame into entry.Bmp, in this order: the section background, the icon
// column, the nine-grid border, the extra-line band, then alpha. Finally it pushes the frame to
// the window when there is one.
void TSkinableMenus::BuildPopupCache(TSkPopupCache& entry, int width, int height) {
    const TSkinTables* skin = Skin();
    if (!skin) return;
    const int border = SkinBorderWidth();
    const int extra = ExtraLineWidth(&entry);
    const int section = skin->CommonIndexes[csMainMenu];
    const bool rightAligned = entry.Wnd && (::GetWindowLongPtrW(entry.Wnd, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
    const int icoLine = skin->SectionIndexOf(manager_.MenuSupport.IcoLineSkin);
    // Without a first item, a 16x16 glyph is assumed.
    const TSize glyph = entry.FirstItem ? GlyphSize(entry.FirstItem) : TSize{16, 16};
    // The left edge of the caption text inside an item. It sets the icon column's width and is
    // part of the frame key.
    const int textStart = Margin + glyph.cx + Spacing;
    // A frame without an extra-line band looks like every other of its size
    // and layout: one kept from a popup alike serves again.
    const TSkFrameKey key{width, height, section >= 0 ? icoLine : -1, textStart, rightAligned};
    // A band's caption and glyph are not in the key, so only frames without a band are taken from
    // the kept ones.
    if (extra == 0 && TakeKeptFrame(entry, key)) {
        if (entry.Wnd) PaintPopupBorder(entry.Wnd, entry);
        return;
    }
    // Memory of the same size is taken first, so SetSize may not need to allocate.
    if (entry.Bmp.Width() != width || entry.Bmp.Height() != height || entry.Bmp.Empty())
        TakeKeptMemory(entry, width, height);
    // When SetSize fails, the entry stays empty and every drawing path returns early.
    if (!entry.Bmp.SetSize(width, height)) return;
    // Counts frames that were actually painted. Frames taken back from the kept ones are not
    // counted.
    ++framesPainted_;
    entry.Key = key;
    entry.Keyable = extra == 0;
    const TImageView32 view = entry.Bmp.View();
    const TRect all{0, 0, width, height};
    entry.OpaqueRects.clear();
    // A skin with no main-menu section gets a fill in the system menu colour.
    if (section < 0) FillRect32(view, all, TColor(SysColorToRGB(COLOR_MENU)), 255);
    if (section >= 0) {
        PaintSectionArea(view, all, {}, skNoBackground, section, 0, -1, *skin);
        // The icon column sits just inside the left border, after the band. It is textStart wide
        // and painted only for left-to-right popups. For example, were extra 0, border 3 and
        // textStart 22, the column would span x 3 to 25.
        if (!rightAligned && icoLine >= 0) {
            const TRect column{extra + border, border, extra + border + textStart, height - border};
            PaintSectionArea(view, column, {}, skNoBackground, icoLine, 0, -1, *skin);
        }
        const int mask = skin->FindMaskInSection(section, "BORDERSMASK");
        if (mask >= 0) {
            DrawMaskNineGrid(view, all, skNoBackground, false, 0, skin->Mask(mask), *skin);
            // Collects runs from the mask's top edge at y 0 and its bottom edge at y height - WB.
            // PaintPopupBorder cuts these runs out of the window region.
            CollectMaskRegionRuns(entry.OpaqueRects, width, skin->Mask(mask), false, 0, *skin);
            CollectMaskRegionRuns(entry.OpaqueRects, width, skin->Mask(mask), true, height - skin->Mask(mask).WB, *skin);
        }
    }
    // The extra-line band with its glyph and its caption written upwards.
    const int lineSection = extra > 0 ? skin->SectionIndexOf(entry.LineSection) : -1;
    if (lineSection >= 0) {
        const TRect band{border, border, border + extra, height - border};
        PaintSectionArea(view, band, {}, skNoBackground, lineSection, 0, -1, *skin);
        // The band's text is drawn with GDI into a separate full-size copy of the frame. Only the
        // band's rectangle is copied back afterwards.
        TMenuItemImage text(width, height);
        CopyView(text.View(), 0, 0, view, all);
        int glyphHeight = 0;
        BITMAP bm{};
        if (entry.LineGlyph && ::GetObjectW(entry.LineGlyph.Get(), sizeof bm, &bm)) {
            glyphHeight = bm.bmHeight;
            OwnedMemoryDC source(::CreateCompatibleDC(nullptr));
            SelectObjectScope selected(source.Get(), entry.LineGlyph.Get());
            ::BitBlt(text.DC(), band.Left + (extra - bm.bmWidth) / 2, band.Bottom - 12 - bm.bmHeight, bm.bmWidth,
                     bm.bmHeight, source.Get(), 0, 0, SRCCOPY);
        }
        TFont& font = manager_.MenuSupport.ExtraLineFont;
        font.SetColor(skin->Section(lineSection).Props[0].FontColor);
        // The rotated font stays selected in text's DC while this scope is alive, that is, for the
        // rest of the band block.
        TRotatedFontSelection rotated(text.DC(), font, -2700);
        ::SetBkMode(text.DC(), TRANSPARENT);
        const std::wstring caption = Widen(entry.LineCaption);
        SIZE extent{};
        ::GetTextExtentPoint32W(text.DC(), caption.c_str(), int(caption.size()), &extent);
        // Leaves a gap below the caption: 12 pixels without a glyph, or the glyph's height plus 20
        // with one. The caption's length (extent.cx) is then taken off, and the result is clamped
        // to the band's top. Example: a bottom of 400, a glyph of 32 and text of 150 give y = 198.
        const int y = band.Bottom - (glyphHeight ? glyphHeight + 20 : 12) - extent.cx;
        ::TextOutW(text.DC(), band.Left + (extra + extent.cy) / 2, std::max(y, band.Top), caption.c_str(),
                   int(caption.size()));
        // The band's GDI text has alpha 0, so the copy is made opaque before the band goes back
        // into the frame.
        MakeOpaque(text.View());
        CopyView(view, 0, 0, text.View(), band);
    }
    // The whole frame is made opaque before it is shown.
    MakeOpaque(view);
    if (entry.Wnd) PaintPopupBorder(entry.Wnd, entry);
}

void TSkinableMenus::PaintPopupBorder(HWND window, TSkPopupCache& entry) {
    // painting_ blocks re-entry while the region is set and the window is drawn.
    if (painting_ || entry.Bmp.Empty() || !::IsWindow(window)) return;
    if (SendSkinCommand(window, SKC_SETUPDATING) != 0) return;  // painted already
    painting_ = true;
    SendSkinCommand(window, SKC_MENUPAINTED);
    // The region starts as the whole bitmap, and each opaque run is cut out of it.
    OwnedRegion region(::CreateRectRgn(0, 0, entry.Bmp.Width(), entry.Bmp.Height()));
    std::vector<TRect> cut = entry.OpaqueRects;
    // With no runs, a single pixel at (0,0) is still cut.
    if (cut.empty()) cut.push_back({0, 0, 1, 1});
    for (const TRect& r : cut) {
        OwnedRegion part(::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
        ::CombineRgn(region.Get(), region.Get(), part.Get(), RGN_DIFF);
    }
    // A window about to show takes its region without a repaint, and paints its frame once shown.
    const bool visible = ::IsWindowVisible(window);
    // On success the system owns the region, so the local owner lets go of it. On failure the
    // owner still deletes it.
    if (::SetWindowRgn(window, region.Get(), visible)) region.Release();
    if (visible) {
        WindowDC dc(window, WindowDC::WholeWindow{});
        // Draws the whole frame through a DC for the whole window, non-client area included, at
        // window coordinates.
        if (dc.Get()) entry.Bmp.Draw(dc.Get(), 0, 0, {0, 0, entry.Bmp.Width(), entry.Bmp.Height()});
    }
    painting_ = false;
}

TSkPopupCache* TSkinableMenus::PopupCacheOfWindow(HWND window, TSize size) {
    // Looks for a window that already has an entry, without building one.
    if (TSkPopupCache* entry = GetPopupCache(nullptr, window, false)) return entry;
    // A popup about to show was measured last and has no window yet.
    for (auto it = cache_.rbegin(); it != cache_.rend(); ++it)
        if (!(*it)->Wnd && (*it)->FirstItem) return GetPopupCache((*it)->FirstItem, window, true, size);
    // Null when no entry matches the window and none is still waiting for one.
    return nullptr;
}

void TSkinableMenus::PaintPopupBorderOf(HWND window) {
    // Only repaints an entry that already exists; it never creates or builds a frame.
    if (TSkPopupCache* entry = GetPopupCache(nullptr, window, false)) PaintPopupBorder(window, *entry);
}

// ---- Measuring -------------------------------------------------------------------

TSkinMenuItemType TSkinableMenus::ItemType(const TMenuItem* item) {
    // "-" is a divider. "-File-" is a caption. "--" and any other caption count as normal.
    if (item->Caption == "-") return smDivider;
    if (item->Caption.size() > 2 && item->Caption.front() == '-' && item->Caption.back() == '-') return smCaption;
    return smNormal;
}

// The item's own bitmap size comes first, then the menu's image-list size, then 16x16.
TSize TSkinableMenus::GlyphSize(const TMenuItem* item) const {
    BITMAP bm{};
    if (item->Bitmap && ::GetObjectW(item->Bitmap.Get(), sizeof bm, &bm)) return {bm.bmWidth, bm.bmHeight};
    if (const TMenu* menu = item->GetParentMenu(); menu && menu->Images)
        return {menu->Images->Width(), menu->Images->Height()};
    return {16, 16};
}

// The base font is the manager's override font, else CaptionFont for captions, else the system
// menu font. Bold and scaling are applied to whichever one was chosen. item is not used.
LOGFONTW TSkinableMenus::ItemFont(const TMenuItem* item, bool caption, bool bold) const {
    (void)item;
    LOGFONTW font{};
    if (TFont* custom = manager_.MenuSupport.MenuFontOverride()) {
        ::GetObjectW(custom->Handle(), sizeof font, &font);
    } else if (caption) {
        ::GetObjectW(const_cast<TFont&>(CaptionFont).Handle(), sizeof font, &font);
    } else {
        // The system's menu font, read once per skin (a system call per item costs).
        if (!systemFontRead_) {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            systemMenuFont_ = metrics.lfMenuFont;
            systemFontRead_ = true;
        }
        font = systemMenuFont_;
    }
    if (bold) font.lfWeight = FW_BOLD;
    // lfHeight goes through the manager's scaling whatever the font's source.
    font.lfHeight = manager_.ScaleInt(font.lfHeight);
    return font;
}

// Fonts are matched byte by byte on the whole LOGFONTW. When eight are held, the oldest is erased
// first, and its owned font goes with it.
HFONT TSkinableMenus::FontHandle(const LOGFONTW& font) {
    for (auto& [logFont, handle] : fonts_)
        if (std::memcmp(&logFont, &font, sizeof font) == 0) return handle.Get();
    if (fonts_.size() >= 8) fonts_.erase(fonts_.begin());
    fonts_.emplace_back(font, OwnedFont(::CreateFontIndirectW(&font)));
    return fonts_.back().second.Get();
}

// A caption item loses its hyphens. A normal item with a shortcut and no sub-items gets a tab and
// the shortcut's text appended, which DT_EXPANDTABS widens when measured.
std::wstring TSkinableMenus::MeasuredText(const TMenuItem* item) const {
    std::wstring text = Widen(ItemType(item) == smCaption ? StripHyphens(item->Caption) : item->Caption);
    if (ItemType(item) == smNormal && item->ShortCut != 0 && item->Count() == 0)
        text += L"\t" + ShortCutToTextW(item->ShortCut);
    return text;
}

// The result is cached per item and reused only when both the text and the font match exactly.
// Otherwise the text is measured on measureDC_ with word breaks at a width of 800, so longer lines
// wrap and add to the height.
TSize TSkinableMenus::MeasureText(const TMenuItem* item, const std::wstring& text, const LOGFONTW& font) {
    auto found = textSizes_.find(item);
    if (found != textSizes_.end() && found->second.Text == text &&
        std::memcmp(&found->second.Font, &font, sizeof font) == 0)
        return {found->second.Width, found->second.Height};
    // Counts real measurements; cache hits do not count.
    textMeasures_++;
    SelectObjectScope selected(measureDC_.Get(), FontHandle(font));
    RECT r{0, 0, 800, 0};
    ::DrawTextW(measureDC_.Get(), text.c_str(), int(text.size()), &r,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP);
    // Items that went leave entries behind: the cache is dropped when it grows large.
    if (textSizes_.size() > 50000) textSizes_.clear();
    // The item's cache entry is replaced with the new text, font and size.
    TTextSize& size = textSizes_[item];
    size.Text = text;
    size.Font = font;
    size.Width = r.right - r.left;
    size.Height = r.bottom - r.top;
    return {size.Width, size.Height};
}

// A divider is 2 high. A caption is its text height plus 2 * Margin + 3. A normal item is the
// larger of text and glyph height plus 2 * Margin + 2. For example, were Margin 2, text 15 and
// glyph 16, the item would be 22 high.
int TSkinableMenus::ItemHeight(TMenuItem* item) {
    const TSkinMenuItemType type = ItemType(item);
    if (type == smDivider) return 2;
    const TSize text = MeasureText(item, MeasuredText(item), ItemFont(item, type == smCaption, item->Default));
    if (type == smCaption) return text.cy + 2 * Margin + 3;
    return std::max(text.cy, GlyphSize(item).cy) + 2 * Margin + 2;
}

// Returns the tallest column. A break starts a new running sum. Items of heights 20, 20, then 20
// with a break form columns of 40 and 20, giving 40. Hidden items add nothing.
int TSkinableMenus::ColumnHeight(TMenuItem* parent) {
    int tallest = 0, column = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible) continue;
        if (item->Break != TMenuBreak::mbNone) column = 0;
        column += ItemHeight(item);
        tallest = std::max(tallest, column);
    }
    return tallest;
}

// Each column is as wide as its widest item plus 12, with 4 more between columns. A break on the
// first visible item starts no column, because columns is still 0. Example: columns whose widest
// items are 100 and 80 give (112 + 4) + 92 = 208.
int TSkinableMenus::PopupWidth(TMenuItem* parent) {
    int total = 0, column = 0, columns = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible) continue;
        if (item->Break != TMenuBreak::mbNone && columns > 0) {
            total += column + 4;
            column = 0;
        }
        columns = std::max(columns, 1);
        int width = 0, height = 0;
        // This runs MeasureItem with all its side effects: it sets PopupShowing and may create a
        // cache entry.
        MeasureItem(item, width, height);
        column = std::max(column, width + 12);
    }
    return total + column;
}

// False when any visible item up to and including this one has a break, unless that item is the
// first visible one. With A, B (break) and C, only A is in the first column.
bool TSkinableMenus::FirstColumn(const TMenuItem* item) const {
    const TMenuItem* parent = item->Parent();
    if (!parent) return true;
    for (int i = 0; i <= item->MenuIndex(); ++i)
        if (parent->Items(i)->Visible && parent->Items(i)->Break != TMenuBreak::mbNone && parent->Items(i) != FirstVisible(const_cast<TMenuItem*>(parent)))
            return false;
    return true;
}

// Sets PopupShowing, makes sure the popup has a cache entry with its extra-line data, then sets
// width and height. A null item or one being destroyed leaves both as given.
void TSkinableMenus::MeasureItem(TMenuItem* item, int& width, int& height) {
    if (!item || item->Destroying()) return;
    PopupShowing = true;
    const TSkinMenuItemType type = ItemType(item);
    TSkPopupCache* entry = nullptr;
    if (item->Parent()) {
        entry = GetPopupCache(item, nullptr, false);
        // While the extra-line callback runs, no entry is created, so the callback cannot start
        // another query.
        if (!entry && !askingLine_ && item->Parent()->Count() > 0) {
            cache_.push_back(std::make_unique<TSkPopupCache>());
            entry = cache_.back().get();
            entry->FirstItem = item->Parent()->Items(0);
            AskExtraLine(*entry);
        }
    }
    const LOGFONTW font = ItemFont(item, type == smCaption, item->Default);
    const TSize text = MeasureText(item, MeasuredText(item), font);
    const TSize glyph = GlyphSize(item);
    // Captions are as wide as their text and dividers are 1 wide. A normal item adds two glyph
    // widths, three margins and the spacing. For example, were text 80, glyph 16, Margin 2 and
    // Spacing 4, the width would be 80 + 32 + 6 + 4 = 122.
    if (type == smCaption) width = text.cx;
    else if (type == smDivider) width = 1;
    else width = text.cx + 2 * glyph.cx + 3 * Margin + Spacing;
    // Only first-column items other than captions leave room for the band.
    if (type != smCaption && FirstColumn(item)) width += ExtraLineWidth(entry);
    height = ItemHeight(item);
}

// ---- Drawing ---------------------------------------------------------------------

void TSkinableMenus::CopyFrameParts(TMenuItem* item, HDC dc, const TRect& rect, TSkPopupCache& entry, TPoint offset) {
    // Copies the frame's parts that lie next to this item from the cache to the DC. The first
    // visible item brings the top border and the left strip; the last brings the bottom border;
    // the item also brings what lies to its right and below, and the gap before a column.
    const TSkinCacheImage& cache = entry.Bmp;
    TMenuItem* parent = item->Parent();
    const int w = cache.Width(), h = cache.Height();
    // The larger of the skin's border width and BorderWidth, so the strips cover both.
    const int side = std::max(SkinBorderWidth(), BorderWidth);
    // The parts go from the frame's pixels to the DC: a memory DC made and
    // given the frame per item, or a copy of the frame, costs more than they do.
    const TImageView32 frame = cache.View();
    // dc coordinates are the client's; the cache's are the window's (offset apart).
    auto copy = [&](const TRect& part) { adapters::DrawViewPart(dc, part.Left - offset.X, part.Top - offset.Y, frame, part); };
    // The left strip is the band plus the side border, copied down the frame's full height.
    if (parent && item == FirstVisible(parent)) {
        copy({0, 0, w, BorderWidth});
        copy({0, 0, ExtraLineWidth(&entry) + side, h});
    }
    if (parent && item == LastVisible(parent)) copy({0, h - BorderWidth, w, h});
    // Right of the item, the frame to the window's edge: only beside the last
    // column (a column further right is its own items' to paint, and a
    // repainted item must not wipe them).
    TMenuItem* next = NextVisible(item);
    // The item counts as being in the last column unless some later visible item has a break.
    bool lastColumn = true;
    if (parent)
        for (int i = item->MenuIndex() + 1; i < parent->Count() && lastColumn; ++i)
            lastColumn = !parent->Items(i)->Visible || parent->Items(i)->Break == TMenuBreak::mbNone;
    if (lastColumn) copy({rect.Right + offset.X, rect.Top + offset.Y, w, rect.Bottom + offset.Y});
    // Below the last item of a column, the frame down to the bottom border.
    if (!next || next->Break != TMenuBreak::mbNone)
        copy({rect.Left + offset.X, rect.Bottom + offset.Y, rect.Right + offset.X, h - BorderWidth});
    // A column's first item: the gap to its left, with a bar in the menu's
    // colour down its middle when the column starts with a bar.
    if (item->Break != TMenuBreak::mbNone) {
        // The 4-pixel gap before a column, matching the 4 that PopupWidth adds between columns. It
        // runs from the frame's top down to the bottom border.
        copy({rect.Left + offset.X - 4, offset.Y, rect.Left + offset.X, h - BorderWidth});
        // A bar break draws a 1-pixel line in the main-menu section's colour, 2 pixels left of the
        // column. Without a section, the colour is 0x808080.
        if (item->Break == TMenuBreak::mbBarBreak && !FirstColumn(item)) {
            const TSkinTables* skin = Skin();
            const int section = skin ? skin->CommonIndexes[csMainMenu] : -1;
            const COLORREF colour = section >= 0 ? ColorToRGB(skin->Section(section).Props[0].Color) : 0x808080;
            OwnedBrush bar(::CreateSolidBrush(colour));
            // Between the frame's top and bottom borders (dc coordinates are the client's).
            const RECT line{rect.Left - 2, side - offset.Y, rect.Left - 1, h - side - offset.Y};
            ::FillRect(dc, &line, bar.Get());
        }
    }
}

// Builds the divider in scratch slot 1 on a copy of the frame under rect, then blits it. skin is
// used without a check; DrawItem, its caller, has already returned when it was null.
void TSkinableMenus::DrawSeparator(TMenuItem* item, HDC dc, const TRect& rect, TSkPopupCache& entry, TPoint offset) {
    const TSkinTables* skin = Skin();
    const int extra = FirstColumn(item) ? ExtraLineWidth(&entry) : 0;
    TMenuItemImage& image = Scratch(1, rect.Width(), rect.Height());
    CopyView(image.View(), 0, 0, entry.Bmp.View(),
             {rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X, rect.Bottom + offset.Y});
    const int icoLine = skin->SectionIndexOf(manager_.MenuSupport.IcoLineSkin);
    const int textStart = Margin + GlyphSize(item).cx + Spacing;
    // Without an icon column, the line starts after extra plus the larger of Margin and 2. With
    // one, it starts past the icon column. For example, were extra 0, Margin 2, Spacing 4 and
    // textStart 22, the line would start at max(6, 24) = 24.
    int left = icoLine < 0 ? std::max(extra + Margin, extra + 2) : std::max(extra + Margin + Spacing, extra + textStart + 2);
    const int right = rect.Width() - Margin;
    const int divider = skin->CommonIndexes[csDivider];
    const int mask = divider >= 0 ? skin->FindMaskInSection(divider, "BORDERSMASK") : -1;
    if (mask >= 0) {
        DrawMaskNineGrid(image.View(), {left, 0, right, rect.Height()}, skNoBackground, false, 0, skin->Mask(mask),
                         *skin);
    } else {
        // A colour of clFuchsia, set in the section or used as the fallback for no section,
        // becomes the system button-shadow colour. The line is 1 pixel high.
        TColor colour = divider >= 0 ? skin->Section(divider).Props[0].Color : clFuchsia;
        if (colour == clFuchsia) colour = TColor(SysColorToRGB(COLOR_BTNSHADOW));
        FillRect32(image.View(), {left, 0, std::max(left, right), 1}, colour, 255);
    }
    MakeOpaque(image.View());
    ::BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), image.DC(), 0, 0, SRCCOPY);
}

// Paints the caption item on the frame's pixels. It uses the menu-caption section, else the
// menu-item section, from extra to the right edge, then centres the text. The class's OnDrawItem
// follows, with state 0 and smCaption.
void TSkinableMenus::DrawCaptionItem(TMenuItem* item, HDC dc, const TRect& rect, TSkPopupCache& entry, TPoint offset) {
    const TSkinTables* skin = Skin();
    const int extra = ExtraLineWidth(&entry);
    TMenuItemImage& image = Scratch(1, rect.Width(), rect.Height());
    const TImageView32 view = image.View();
    CopyView(view, 0, 0, entry.Bmp.View(),
             {rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X, rect.Bottom + offset.Y});
    int section = skin->CommonIndexes[csMenuCaption];
    if (section < 0) section = skin->CommonIndexes[csMenuItem];
    const TRect body{extra, 0, rect.Width(), rect.Height()};
    if (section >= 0)
        PaintSectionArea(view, body, {}, MakeBgCacheRefFromBitmap(view, 0, 0), section, 0, -1, *skin);
    const LOGFONTW font = ItemFont(item, true, false);
    SelectObjectScope selected(image.DC(), FontHandle(font));
    ::SetBkMode(image.DC(), TRANSPARENT);
    ::SetTextColor(image.DC(), section >= 0 ? ColorToRGB(skin->Section(section).Props[0].FontColor) : 0);
    const std::wstring text = Widen(StripHyphens(item->Caption));
    // The text is inset by Margin + 2 at top and bottom and starts after the band. It may wrap,
    // and any '&' prefix is hidden.
    RECT r{extra, Margin + 2, rect.Width(), rect.Height() - Margin - 2};
    ::DrawTextW(image.DC(), text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_HIDEPREFIX);
    MakeOpaque(view);
    ::BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), image.DC(), 0, 0, SRCCOPY);
    if (OnDrawItem) {
        TCanvas canvas(dc);
        OnDrawItem(item, canvas, rect, 0, smCaption);
    }
}

// Does nothing when inactive, with no skin, no item, an item being destroyed, or an empty rect.
// SavedDCState puts the DC back on every return. Dividers and captions go to their own painters;
// normal items are composed in scratch images and blitted in one piece.
void TSkinableMenus::DrawItem(TMenuItem* item, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) {
    const TSkinTables* skin = Skin();
    if (!active_ || !skin || !item || item->Destroying() || IsEmpty(rect)) return;
    HDC dc = canvas.Handle();
    SavedDCState saved(dc);
    HWND window = ::WindowFromDC(dc);
    // May create the entry and paint its frame the first time an item of the popup is drawn.
    TSkPopupCache* entry = GetPopupCache(item, window, true);
    if (!entry || entry->Bmp.Empty()) return;
    // Where the client's origin lies in the window (the cache's coordinates).
    TPoint offset{BorderWidth, BorderWidth};
    if (window) {
        RECT wr{};
        POINT origin{0, 0};
        ::GetWindowRect(window, &wr);
        ::ClientToScreen(window, &origin);
        // Turns client coordinates into the cache's window coordinates. A window at (100,100)
        // whose client area starts at (103,103) gives an offset of (3,3).
        offset = {origin.x - wr.left, origin.y - wr.top};
        CopyFrameParts(item, dc, rect, *entry, offset);
    }
    const TSkinMenuItemType type = ItemType(item);
    if (type == smDivider) {
        DrawSeparator(item, dc, rect, *entry, offset);
        return;
    }
    if (type == smCaption) {
        DrawCaptionItem(item, dc, rect, *entry, offset);
        return;
    }
    const bool first = FirstColumn(item);
    // Only first-column items are shifted right past the band.
    const int extra = first ? ExtraLineWidth(entry) : 0;
    const TRect itemRect{rect.Left + extra, rect.Top, rect.Right, rect.Bottom};
    const int w = itemRect.Width(), h = itemRect.Height();
    if (w <= 0 || h <= 0) return;
    const bool selected = (state & odSelected) != 0;
    const bool disabled = (state & (odDisabled | odGrayed)) != 0 || !item->Enabled;
    // 1 for a selected, enabled item and 0 otherwise. It is clamped below to the section's state
    // count, so a section with one state always paints state 0.
    const int paintState = selected && !disabled ? 1 : 0;

    // The background: the frame's pixels under the item, then its state.
    TMenuItemImage& background = Scratch(0, w, h);
    // The untouched frame pixels are kept in slot 0. Disabled items blend towards them at the end.
    CopyView(background.View(), 0, 0, entry->Bmp.View(),
             {itemRect.Left + offset.X, itemRect.Top + offset.Y, itemRect.Right + offset.X, itemRect.Bottom + offset.Y});
    TMenuItemImage& image = Scratch(1, w, h);
    const TImageView32 view = image.View();
    CopyView(view, 0, 0, background.View(), {0, 0, w, h});
    const int section = skin->CommonIndexes[csMenuItem];
    if (section >= 0)
        PaintSectionArea(view, {0, 0, w, h}, {}, MakeBgCacheRefFromBitmap(background.View(), 0, 0), section,
                         std::min(paintState, skin->Section(section).States - 1), -1, *skin);
    // GDI batches its calls. The GdiFlush calls in this method make GDI's drawing land before
    // pixels are written directly, and the other way round.
    HDC idc = image.DC();
    ::GdiFlush();

    // The check mark or radio bullet of an item without a glyph of its own.
    const TSize glyph = GlyphSize(item);
    // An item's own bitmap or image index takes the place of the check mark.
    const bool ownGlyph = item->Bitmap || item->ImageIndex >= 0;
    const TColor fontColour =
        section >= 0 ? skin->Section(section).Props[size_t(std::min(paintState, skin->Section(section).States - 1))].FontColor
                     : TColor(SysColorToRGB(COLOR_MENUTEXT));
    if (item->Checked && !ownGlyph) {
        const int checkMask = section >= 0 ? skin->FindMaskInSection(section, "CHECK") : -1;
        const int radioMask = skin->CommonMasks.RadioChecked;
        // A radio item uses the skin's common radio mask and is always drawn in state 0. A check
        // uses the item section's "CHECK" mask, and the line marks serve when the mask is missing.
        const int maskIndex = item->RadioItem ? radioMask : checkMask;
        if (maskIndex >= 0) {
            const TPoint size = MaskFrameSize(skin->Mask(maskIndex));
            const TPoint at{Margin + (glyph.cx - size.X) / 2, (h - size.Y) / 2};
            DrawMaskState(view, at, item->RadioItem ? 0 : paintState, MakeBgCacheRefFromBitmap(view, 0, 0),
                          skin->Mask(maskIndex), 1, *skin);
        } else {
            const TRect box{Margin, (h - glyph.cy) / 2, Margin + glyph.cx, (h + glyph.cy) / 2};
            if (item->RadioItem) DrawRadioMark(idc, box, ColorToRGB(fontColour));
            else DrawCheckMark(idc, box, ColorToRGB(fontColour));
        }
    }
    // The item's own glyph.
    const int vOffset = (h - glyph.cy) / 2;
    // The glyph's left edge equals its vertical offset clamped to 0..3. For h 22 and a 16-high
    // glyph, vOffset is 3 and gx is 3; for h 40, vOffset is 12 and gx is still 3.
    const int gx = std::min(3, std::max(vOffset, 0));
    if (item->Bitmap) {
        OwnedMemoryDC source(::CreateCompatibleDC(nullptr));
        SelectObjectScope selectedBitmap(source.Get(), item->Bitmap.Get());
        ::BitBlt(idc, gx, vOffset, glyph.cx, glyph.cy, source.Get(), 0, 0, SRCCOPY);
    } else if (const TMenu* menu = item->GetParentMenu(); menu && menu->Images && item->ImageIndex >= 0 &&
                                                          item->ImageIndex < menu->Images->Count()) {
        menu->Images->Draw(idc, item->ImageIndex, gx, vOffset);
    }

    // Caption and shortcut.
    LOGFONTW font = ItemFont(item, false, item->Default || (state & odDefault));
    TColor textColour = fontColour;
    if (manager_.OnGetPopupItemData) {
        TFont itemFont;
        // clFuchsia marks "unchanged": only a colour the callback sets replaces the section's text
        // colour.
        itemFont.SetColor(clFuchsia);
        TSkMenuItemData data{&itemFont};
        manager_.OnGetPopupItemData(item, state, data);
        if (itemFont.Color() != clFuchsia) textColour = itemFont.Color();
    }
    SelectObjectScope selectedFont(idc, FontHandle(font));
    ::SetBkMode(idc, TRANSPARENT);
    ::SetTextColor(idc, ColorToRGB(textColour));
    // The caption starts after the glyph column.
    const int iconColumn = glyph.cx + 2 * Margin + Spacing;
    RECT textRect{iconColumn, Margin, w, h - Margin};
    std::wstring caption = Widen(item->Caption);
    std::wstring tabPart;
    // Text after a tab is split off and drawn at the right end, in the same way as the shortcut.
    if (const size_t tab = caption.find(L'\t'); tab != std::wstring::npos) {
        tabPart = caption.substr(tab + 1);
        caption.resize(tab);
    }
    UINT align = Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
    // A leading '\b' is dropped. The caption is then right-aligned and padded with six spaces.
    if (!caption.empty() && caption.front() == L'\b') {
        caption = caption.substr(1) + L"      ";
        align = DT_RIGHT;
    }
    // Wrapping is used only when the caption has a newline; otherwise it is one line, centred
    // vertically.
    const UINT format = (caption.find(L'\n') != std::wstring::npos ? DT_WORDBREAK : DT_SINGLELINE) | DT_VCENTER |
                        DT_EXPANDTABS | DT_NOCLIP | align | ((state & odNoAccel) ? DT_HIDEPREFIX : 0);
    ::DrawTextW(idc, caption.c_str(), int(caption.size()), &textRect, format);
    // Measures the text and then draws it so that it ends 8 pixels before the item's right edge.
    auto drawRight = [&](const std::wstring& text) {
        if (text.empty()) return;
        RECT size{0, 0, 0, 0};
        ::DrawTextW(idc, text.c_str(), int(text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
        RECT r{w - 8 - size.right, 0, w - 8, h};
        ::DrawTextW(idc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    };
    drawRight(tabPart);
    if (item->ShortCut != 0 && item->Count() == 0) drawRight(ShortCutToTextW(item->ShortCut));
    ::GdiFlush();
    // An item that opens a sub-menu shows an arrow at its right end.
    if (item->Count() > 0) DrawArrowTriangle(view, textColour, {w - 14, 0, w - 4, h - 1}, adRight);
    if (OnDrawItem) {
        TCanvas itemCanvas(idc);
        // The class's callback draws on the item image in local coordinates, before the disabled
        // blend and the alpha pass.
        OnDrawItem(item, itemCanvas, {0, 0, w, h}, state, smNormal);
        ::GdiFlush();
    }
    // The blend covers everything drawn so far, the callback's drawing included.
    if (disabled) BlendTowards(view, background.View());
    MakeOpaque(view);
    ::BitBlt(dc, itemRect.Left, itemRect.Top, w, h, idc, 0, 0, SRCCOPY);
    // The first item shows the extra-line band beside the items.
    if (extra > 0 && item->Parent() && item == FirstVisible(item->Parent()))
        CopyCache(entry->Bmp, dc, SkinBorderWidth() - offset.X, SkinBorderWidth() - offset.Y,
                  {SkinBorderWidth(), SkinBorderWidth(), SkinBorderWidth() + extra, entry->Bmp.Height() - SkinBorderWidth()});
    // The item's own OnDrawItem gets the original canvas and rect, after the skinned image is in
    // place.
    if (item->OnDrawItem) item->OnDrawItem(item, canvas, rect, selected);
}

void TSkinableMenus::MeasureTopItem(TMenuItem* item, int& width, int& height) {
    // The menu's bar height, read once per menu (a system metric per item is dear under Wine).
    TMenu* menu = item->GetParentMenu();
    // The height is one pixel less than the menu's bar height, or less than the system menu height
    // when there is no parent menu.
    height = (menu ? menu->MenuBarHeight() : ::GetSystemMetrics(SM_CYMENU)) - 1;
    std::string caption = item->Caption;
    // The '&' marks are removed so they add no width to the measured text.
    std::erase(caption, '&');
    const std::wstring text = Widen(caption);
    SelectObjectScope selected(measureDC_.Get(), FontHandle(ItemFont(item, false, false)));
    SIZE size{};
    ::GetTextExtentPoint32W(measureDC_.Get(), text.c_str(), int(text.size()), &size);
    width = size.cx;
    BITMAP bm{};
    // An image-list glyph counts before the item's bitmap, and either adds its width plus 6.
    if (menu && menu->Images && item->ImageIndex >= 0) width += menu->Images->Width() + 6;
    else if (item->Bitmap && ::GetObjectW(item->Bitmap.Get(), sizeof bm, &bm)) width += bm.bmWidth + 6;
}

// Draws a bar item in scratch slots 0 and 1. The background is the menu-line section or the system
// menu colour. Hot or selected enabled items get the item section's state 1 on top. Disabled items
// are blended back at the end.
void TSkinableMenus::DrawTopItem(TMenuItem* item, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) {
    const TSkinTables* skin = Skin();
    if (!active_ || !skin || IsEmpty(rect)) return;
    const int w = rect.Width(), h = rect.Height();
    const bool selected = (state & (odSelected | odHotLight)) != 0;
    const bool disabled = (state & (odDisabled | odGrayed)) != 0;
    TMenuItemImage& background = Scratch(0, w, h);
    const int line = skin->CommonIndexes[csMenuLine];
    if (line >= 0) PaintSectionArea(background.View(), {0, 0, w, h}, {}, skNoBackground, line, 0, -1, *skin);
    else FillRect32(background.View(), {0, 0, w, h}, TColor(SysColorToRGB(COLOR_MENU)), 255);
    TMenuItemImage& image = Scratch(1, w, h);
    const TImageView32 view = image.View();
    CopyView(view, 0, 0, background.View(), {0, 0, w, h});
    const int section = skin->CommonIndexes[csMenuItem];
    const int paintState = selected && !disabled ? 1 : 0;
    if (section >= 0 && paintState > 0)
        PaintSectionArea(view, {0, 0, w, h}, {}, MakeBgCacheRefFromBitmap(background.View(), 0, 0), section,
                         std::min(paintState, skin->Section(section).States - 1), -1, *skin);
    ::GdiFlush();
    int left = Margin;
    const TMenu* menu = item->GetParentMenu();
    // The image goes 3 pixels from the left, centred vertically, and the text moves past it.
    if (menu && menu->Images && item->ImageIndex >= 0) {
        menu->Images->Draw(image.DC(), item->ImageIndex, 3, (h - menu->Images->Height()) / 2);
        left += menu->Images->Width() + 6;
    }
    // A highlighted item takes its text colour from the item section's state; otherwise it comes
    // from the line section's first state. Black is used when neither section exists.
    const int textSection = paintState > 0 && section >= 0 ? section : line;
    SelectObjectScope selectedFont(image.DC(), FontHandle(ItemFont(item, false, false)));
    ::SetBkMode(image.DC(), TRANSPARENT);
    ::SetTextColor(image.DC(), textSection >= 0 ? ColorToRGB(skin->Section(textSection).Props[size_t(textSection == section ? std::min(paintState, skin->Section(section).States - 1) : 0)].FontColor) : 0);
    const std::wstring text = Widen(item->Caption);
    // The caption is centred between left and w - Margin on a single line. Its '&' is left in for
    // DrawTextW to handle.
    RECT r{left, 0, w - Margin, h};
    ::DrawTextW(image.DC(), text.c_str(), int(text.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP |
                    ((state & odNoAccel) ? DT_HIDEPREFIX : 0));
    ::GdiFlush();
    if (OnDrawItem) {
        TCanvas itemCanvas(image.DC());
        OnDrawItem(item, itemCanvas, {0, 0, w, h}, state, smTopLine);
        ::GdiFlush();
    }
    if (disabled) BlendTowards(view, background.View());
    // The image is made opaque after the callback and the blend, then blitted to the bar's canvas.
    MakeOpaque(view);
    ::BitBlt(canvas.Handle(), rect.Left, rect.Top, w, h, image.DC(), 0, 0, SRCCOPY);
}

TSkinableMenus* DefaultSkinableMenus() {
    // Null when there is no default manager, or when its menus object is not a TSkinableMenus.
    TSkinManager* manager = DefaultManager();
    return manager ? dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()) : nullptr;
}

void AddMenuSkinningLinks(TSkinEngineLinks& links) {
    // Registers the factory the manager calls to make its menus object. Each call builds a new
    // TSkinableMenus bound to that manager.
    links.MakeSkinableMenus = [](TSkinManager& manager) -> std::unique_ptr<TSkinMenusLink> {
        return std::make_unique<TSkinableMenus>(manager);
    };
}

}  // namespace ad::skin::forms
