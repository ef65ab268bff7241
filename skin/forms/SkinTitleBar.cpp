// The title bar component: its items' settings and change notices, their
// measurement (auto-size), the layout by alignment group, the tabs' mutual
// exclusion and what a press and a release on an item do.
#include "skin/forms/SkinTitleBar.h"

#include <algorithm>
#include <cstring>

#include "base/Exception.h"
#include "base/WinText.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

constexpr const char kFormsOnly[] = "TSkinTitleBar component may be used with forms only!";
constexpr UINT kItemTextFlags = DT_SINGLELINE | DT_NOPREFIX;

// The width of the drop-down arrow: the letter "u" of the symbol font Marlett.
int ArrowWidth(int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfCharSet = SYMBOL_CHARSET;
    wcscpy_s(lf.lfFaceName, L"Marlett");
    OwnedFont font(::CreateFontIndirectW(&lf));
    return font ? MeasureFontText(font.Get(), "u", kItemTextFlags, 0, false).cx : 0;
}

}  // namespace

// Menu items get 4 more pixels of margin on each side, and both sides are at least 16. For
// example, a bsMenu item with content of 30×14 and itemsMargin 3 has a margin of 7, so it measures
// max(16, 14+30) = 44 by max(16, 6+14) = 20.
TSize AutoSizeOfItem(TSkBtnStyle style, TSize content, int itemsMargin) {
    const int margin = itemsMargin + (style == bsMenu ? 4 : 0);
    return {std::max(16, 2 * margin + content.cx), std::max(16, 2 * itemsMargin + content.cy)};
}

// ---- TSkFontData ----

void TSkFontData::SetGlowColor(TColor value) {
    // Each setter returns early on an unchanged value, so no change notice is sent.
    if (glowColor_ == value) return;
    glowColor_ = value;
    // Font data not attached to an item only stores the value.
    if (item_) item_->Bar()->NotifyChanged();
}

void TSkFontData::SetGlowSize(int value) {
    if (glowSize_ == value) return;
    glowSize_ = value;
    if (item_) item_->Bar()->NotifyChanged();
}

void TSkFontData::SetUseSys(TUseSys which, bool value) {
    if (useSys_[size_t(which)] == value) return;
    useSys_[size_t(which)] = value;
    // Dropping the cached font makes the next UsedFont call build it again with the new choice.
    usedFont_.Reset();
    if (item_) item_->Bar()->NotifyChanged();
}

// Returns the cached font while one exists, so scalePercent takes effect only when the font is
// built; a caller that changes the scale must free the font first, as ScaleItems does. Each part
// left on the system setting keeps the system caption font's value.
HFONT TSkFontData::UsedFont(int scalePercent) {
    if (usedFont_) return usedFont_.Get();
    LOGFONTW lf = SystemCaptionFont();
    if (!UseSys(usStyle)) {
        const TFontStyles style = Font.Style();
        lf.lfWeight = (style & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & fsItalic) ? 1 : 0;
        lf.lfUnderline = (style & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (style & fsStrikeOut) ? 1 : 0;
    }
    if (!UseSys(usFontName)) {
        const std::wstring name = Widen(Font.Name());
        wcsncpy_s(lf.lfFaceName, name.c_str(), _TRUNCATE);
    }
    // Only the system size is scaled: lfHeight -12 at 150 percent becomes MulDiv(-12, 150, 100) =
    // -18. An own Font.Height is used as stored, since ScaleItems scales it directly.
    lf.lfHeight = UseSys(usSize) ? ::MulDiv(lf.lfHeight, scalePercent, 100) : Font.Height();
    usedFont_.Reset(::CreateFontIndirectW(&lf));
    return usedFont_.Get();
}

// ---- TSkTitleBarItem ----

TSkTitleBarItem::TSkTitleBarItem(TSkinTitleBar* bar) : FontData(this), bar_(bar) {
    // A font change drops the cached font and remeasures the item before the bar is notified.
    FontData.Font.OnChange = [this] {
        FontData.FreeUsedFont();
        Changed(true);
    };
}

// Holders of the item's LifeToken see false after this, so handlers that delete the item can be
// detected.
TSkTitleBarItem::~TSkTitleBarItem() { *alive_ = false; }

// A linear search of the bar; -1 when the item is not among the bar's items.
int TSkTitleBarItem::Index() const {
    for (int i = 0; i < bar_->ItemCount(); ++i)
        if (bar_->Items(i) == this) return i;
    return -1;
}

void TSkTitleBarItem::Changed(bool remeasure) {
    // Remeasuring happens only for auto-sized items; the bar is notified either way.
    if (remeasure && autoSize_) Measure();
    bar_->NotifyChanged();
}

// The remeasure flag marks fields that can change an auto-sized item's size; Width and Height pass
// false, so setting them directly keeps the value given.
#define AD_ITEM_SETTER(Name, Type, field, remeasure) \
    void TSkTitleBarItem::Set##Name(Type value) {    \
        if (field == value) return;                  \
        field = value;                               \
        Changed(remeasure);                          \
    }

AD_ITEM_SETTER(Align, TSkItemAlign, align_, false)
AD_ITEM_SETTER(Alignment, TAlignment, alignment_, false)
AD_ITEM_SETTER(AutoSize, bool, autoSize_, true)
AD_ITEM_SETTER(Caption, const std::string&, caption_, true)
AD_ITEM_SETTER(Enabled, bool, enabled_, false)
AD_ITEM_SETTER(Height, int, height_, false)
AD_ITEM_SETTER(Name, const std::string&, name_, false)
AD_ITEM_SETTER(NumGlyphs, int, numGlyphs_, true)
AD_ITEM_SETTER(SkinSection, const std::string&, skinSection_, false)
AD_ITEM_SETTER(Spacing, int, spacing_, true)
AD_ITEM_SETTER(Style, TSkBtnStyle, style_, true)
AD_ITEM_SETTER(Visible, bool, visible_, true)
AD_ITEM_SETTER(Width, int, width_, false)
#undef AD_ITEM_SETTER

void TSkTitleBarItem::SetGlyph(std::shared_ptr<TBitmap32> value) {
    // Unlike the other setters, this one has no equality check: it always remeasures and notifies.
    glyph_ = std::move(value);
    Changed(true);
}

void TSkTitleBarItem::SetImageIndexOf(int which, int value) {
    if (imageIndex_[size_t(which)] == value) return;
    imageIndex_[size_t(which)] = value;
    // Only image index 0 is read by Measure, so only that slot remeasures.
    Changed(which == 0);
}

// There is no equality check. Group 0 means no group. Pressing clears the other members' down_ and
// MouseState directly, without their own notices, and a single Changed follows.
void TSkTitleBarItem::SetDown(bool value) {
    down_ = value;
    if (!value) MouseState = ssNormal;
    if (value && GroupIndex != 0) {
        for (int i = 0; i < bar_->ItemCount(); ++i) {
            TSkTitleBarItem* other = bar_->Items(i);
            if (other == this || other->GroupIndex != GroupIndex) continue;
            other->down_ = false;
            other->MouseState = ssNormal;
        }
    }
    Changed(false);
}

// A hidden item measures as empty and keeps its size. An image from the list wins over the glyph.
// A glyph's width is split over its frames: 64 px with 4 glyphs gives 16.
TSize TSkTitleBarItem::Measure(bool measureOnly) {
    if (!visible_) return {};
    TSize content{};
    TImageList* images = bar_->Images();
    if (images && imageIndex_[0] >= 0 && imageIndex_[0] < images->Count()) {
        content = {images->Width(), images->Height()};
    } else if (glyph_ && glyph_->Width() > 0) {
        content = {glyph_->Width() / std::max(1, numGlyphs_), glyph_->Height()};
    }
    if (!caption_.empty()) {
        const TSize text = MeasureFontText(FontData.UsedFont(bar_->ScalePercent()), caption_, kItemTextFlags, 0, false);
        // Spacing separates text from an image, so it is added only when an image is there.
        if (content.cx > 0) content.cx += spacing_;
        content.cx += text.cx + (style_ == bsTab ? 4 : 0);
        content.cy = std::max(content.cy, text.cy);
    }
    if ((style_ == bsButton || style_ == bsMenu) && DropdownMenu) {
        LOGFONTW lf{};
        ::GetObjectW(FontData.UsedFont(bar_->ScalePercent()), sizeof lf, &lf);
        // The drop-down arrow is measured in the item's own font height, with a gap of 4 px for
        // menus and 1 px for buttons.
        content.cx += (style_ == bsMenu ? 4 : 1) + ArrowWidth(lf.lfHeight);
    }
    if (style_ == bsMenu || style_ == bsTab) content.cy += 1;
    // measureOnly returns the content size and leaves the item's size untouched; bsSpacing items
    // never have their size set here.
    if (!measureOnly && style_ != bsSpacing) {
        const TSize size = AutoSizeOfItem(style_, content, bar_->ItemsMargin);
        width_ = size.cx;
        height_ = size.cy;
    }
    return content;
}

// ---- TSkItemAnimation ----

namespace {

// The timer interval, in milliseconds, between fade steps.
constexpr unsigned kItemFadeInterval = 10;

TPoint CursorNow() {
    // When set, the seam replaces the real cursor position.
    if (TSkItemAnimation::CursorSeam) return TSkItemAnimation::CursorSeam();
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

}  // namespace

TSkItemAnimation::TSkItemAnimation(TSkTitleBarItem& item, HWND form) : TTimer(nullptr), item_(item), form_(form) {
    // The timer stays off until a fade starts.
    SetEnabled(false);
    SetInterval(kItemFadeInterval);
    OnTimer = [this](TObject*) { Step(); };
}

TSkItemAnimation::~TSkItemAnimation() { SetEnabled(false); }

HWND TSkItemAnimation::Window() const { return window_ && window_->HandleAllocated() ? window_->Handle() : nullptr; }

void TSkItemAnimation::FadeIn(std::unique_ptr<TDibSection32> image, const TRect& screenRect) {
    // An empty or missing image is ignored and leaves any running fade as it was.
    if (!image || image->View().Empty()) return;
    image_ = std::move(image);
    screenRect_ = screenRect;
    fadingIn_ = true;
    step_ = 1;
    // The first step shows at once. Alpha is 255 / Steps × step with integer division, so with
    // Steps 7 each step adds 36 and the last reaches 252; Step then shows 255 at the end. With
    // Steps 1 or fewer, 255 shows at once and the timer never starts.
    Show(std::min(255 / std::max(1, Steps) * step_, 255));
    SetEnabled(Steps > 1);
}

void TSkItemAnimation::FadeOut() {
    // With no window there is nothing to fade out.
    if (!Window()) return;
    fadingIn_ = false;
    // The first step is taken at once; when that step already released the window, the timer is
    // not started.
    if (!Step()) return;
    SetEnabled(true);
}

// Returns true while more steps remain. A fade-out counts down from the current step_, so an
// unfinished fade-in turns back from where it stood.
bool TSkItemAnimation::Step() {
    const int steps = std::max(1, Steps);
    if (fadingIn_) {
        if (step_ < steps) {
            ++step_;
            Show(std::min(255 / steps * step_, 255));
            return true;
        }
        SetEnabled(false);
        if (!Contains(screenRect_, CursorNow())) {
            // The cursor left without the form hearing of it: it hears now
            // (and the fade turns back).
            if (form_) ::SendMessageW(form_, WM_MOUSELEAVE, 0, 0);
            return false;
        }
        Show(255);
        return false;
    }
    if (--step_ <= 0) {
        SetEnabled(false);
        Release();
        return false;
    }
    Show(std::clamp(255 / steps * step_, 0, 255));
    return true;
}

void TSkItemAnimation::Show(int alpha) {
    alpha_ = alpha;
    if (!image_) return;
    // The layered window is made on the first call that has an image; it is transparent to the
    // mouse and never activates.
    if (!window_) {
        window_ = std::make_unique<TSkGlowForm>(nullptr);
        HWND wnd = window_->Handle();
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                            ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_LAYERED);
        // Kept above the form (and its border window) it belongs to.
        if (form_) ::SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(form_));
    }
    HWND wnd = window_->Handle();
    // The window follows the form's topmost state so that it stays above the form.
    const bool topmost = form_ && (::GetWindowLongPtrW(form_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ::SetWindowPos(wnd, topmost ? HWND_TOPMOST : HWND_TOP, screenRect_.Left, screenRect_.Top, screenRect_.Width(),
                   screenRect_.Height(), SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    SetLayeredImage(wnd, image_.get(), uint8_t(std::clamp(alpha, 0, 255)));
    if (!::IsWindowVisible(wnd)) ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

void TSkItemAnimation::Release() {
    // The owner link is cleared before the window is destroyed.
    if (window_ && window_->HandleAllocated())
        ::SetWindowLongPtrW(window_->Handle(), GWLP_HWNDPARENT, 0);
    window_.reset();
    image_.reset();
    alpha_ = 0;
    step_ = 0;
}

// ---- TSkinTitleBar ----

void PremultiplyMenuArrow(const TImageView32& image) {
    // Pixels whose B, G and R are 0xFF, 0, 0xFF become fully clear. Otherwise the stored alpha is
    // inverted and the colour is premultiplied by it, divided by 256: channel 200 with stored
    // alpha 0 becomes alpha 255 and 200 × 255 / 256 = 199.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            uint8_t* p = image.Pixel(x, y);  // B, G, R, A
            if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const int alpha = 255 - p[3];
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * alpha / 256);
            p[3] = uint8_t(alpha);
        }
}

// Returns null on any failure: missing resource, empty size, bitmap allocation or a short read.
std::unique_ptr<TBitmap32> LoadMenuArrow() {
    OwnedBitmap bitmap(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"MENUBTN", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap) return nullptr;
    BITMAP info{};
    if (!::GetObjectW(bitmap.Get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
    auto arrow = std::make_unique<TBitmap32>(info.bmWidth, info.bmHeight);
    const TImageView32 view = arrow->View();
    if (view.Empty()) return nullptr;
    // Read as 32-bit top-down rows (a stored alpha byte comes along when the bitmap has one).
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for top-down rows, matching the view's row order.
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> rows(size_t(info.bmWidth) * size_t(info.bmHeight));
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    // Every row must be read; a partial result counts as failure.
    if (::GetDIBits(dc.Get(), bitmap.Get(), 0, UINT(info.bmHeight), rows.data(), &bi, DIB_RGB_COLORS) != info.bmHeight)
        return nullptr;
    // Copied row by row through view.Pixel, so the view's own row layout is used.
    for (int y = 0; y < info.bmHeight; ++y)
        std::memcpy(view.Pixel(0, y), &rows[size_t(y) * size_t(info.bmWidth)], size_t(info.bmWidth) * 4);
    PremultiplyMenuArrow(view);
    return arrow;
}

TSkinTitleBar::TSkinTitleBar(TComponent* owner) : TComponent(owner) {
    // Only a form can own the bar; any other owner makes the constructor throw EAbort.
    form_ = dynamic_cast<TForm*>(owner);
    if (!form_) throw EAbort(kFormsOnly);
    menuArrow_ = LoadMenuArrow();
    // A change to the image list remeasures auto-sized items.
    imagesLink_.OnChange = [this] { AfterLoad(); };
    // A form whose provider has no bar yet takes this one.
    if (form_->HandleAllocated())
        if (TSkinProvider* provider = TSkinProvider::OfWindow(form_->Handle()); provider && !provider->TitleBar())
            provider->SetTitleBar(this);
}

TSkinTitleBar::~TSkinTitleBar() {
    BeginDestroy();
    // The bar is detached only while the form lives and its provider still points at this bar.
    if (form_ && form_->HandleAllocated() && !form_->Destroying())
        if (TSkinProvider* provider = TSkinProvider::OfWindow(form_->Handle()); provider && provider->TitleBar() == this)
            provider->SetTitleBar(nullptr);
}

void TSkinTitleBar::StartItemHint(const TSkTitleBarItem& item, TPoint origin) {
    StopItemHint();
    // Any earlier hint is stopped first; an item with no hint text shows nothing.
    if (item.Hint.empty() || !form_ || !form_->HandleAllocated()) return;
    // Item.Rect is bar-relative; origin moves it to screen coordinates for the cursor check.
    itemHintRect_ = Offset(item.Rect, origin.X, origin.Y);
    itemHintText_ = item.Hint;
    auto show = [this](bool checkCursor) {
        // The timer is stopped first, so a hint shows at most once per start.
        if (itemHintTimer_) itemHintTimer_->SetEnabled(false);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (checkCursor && !Contains(itemHintRect_, TPoint{cursor.x, cursor.y})) return;
        itemHint_ = PopupHintText(itemHintText_, {cursor.x, cursor.y});
    };
    const int pause = Application ? Application->HintPause : 500;
    // With no pause, the hint shows at once and skips the cursor check.
    if (pause <= 0) {
        show(false);
        return;
    }
    itemHintTimer_ = std::make_unique<TTimer>(nullptr);
    itemHintTimer_->SetInterval(unsigned(pause));
    // The timer checks that the cursor is still over the item before it shows the hint.
    itemHintTimer_->OnTimer = [show](TObject*) { show(true); };
    itemHintTimer_->SetEnabled(true);
}

void TSkinTitleBar::StopItemHint() {
    itemHintTimer_.reset();
    itemHint_.reset();
}

void TSkinTitleBar::StopItemFades() {
    for (int i = 0; i < ItemCount(); ++i) Items(i)->Animation.reset();
}

TSkTitleBarItem* TSkinTitleBar::AddItem() {
    items_.push_back(std::make_unique<TSkTitleBarItem>(this));
    TSkTitleBarItem* item = items_.back().get();
    // The new item is measured if it auto-sizes, and the bar is notified.
    item->Changed(true);
    return item;
}

void TSkinTitleBar::DeleteItem(int index) {
    // An index out of range is ignored.
    if (index < 0 || index >= ItemCount()) return;
    items_.erase(items_.begin() + index);
    NotifyChanged();
}

void TSkinTitleBar::SetImages(TImageList* value) {
    // The link is taken off the old list before the switch, so its changes no longer reach this
    // bar.
    if (TImageList* old = images_.Get()) old->UnRegisterChanges(imagesLink_);
    images_ = value;
    if (value) value->RegisterChanges(imagesLink_);
    AfterLoad();
}

void TSkinTitleBar::SetMenuArrow(std::unique_ptr<TBitmap32> value) {
    menuArrow_ = std::move(value);
    NotifyChanged();
}

void TSkinTitleBar::SetShowCaption(bool value) {
    if (showCaption_ == value) return;
    showCaption_ = value;
    NotifyChanged();
}

void TSkinTitleBar::AfterLoad() {
    // The batch turns the items' notices into a single one at EndUpdate.
    BeginUpdate();
    for (auto& item : items_)
        if (item->AutoSize()) item->Measure();
    EndUpdate();
}

void TSkinTitleBar::ScaleItems(int percent) {
    // percent is the absolute scale, applied relative to the current one: going from 100 to 150
    // turns font height -12 into -18 and spacing 4 into 6. A non-positive or unchanged value is
    // ignored.
    if (percent <= 0 || percent == scale_) return;
    BeginUpdate();
    const int old = scale_;
    scale_ = percent;
    for (auto& item : items_) {
        TSkTitleBarItem& i = *item;
        i.FontData.Font.SetHeight(::MulDiv(i.FontData.Font.Height(), percent, old));
        i.SetSpacing(::MulDiv(i.Spacing(), percent, old));
        if (!i.AutoSize()) {
            i.SetWidth(::MulDiv(i.Width(), percent, old));
            i.SetHeight(::MulDiv(i.Height(), percent, old));
        }
    }
    // Measured in fonts of the new scale.
    for (auto& item : items_) {
        item->FontData.FreeUsedFont();
        if (item->AutoSize()) item->Measure();
    }
    EndUpdate();
}

void TSkinTitleBar::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate is ignored; only the outermost one notifies.
    if (updating_ > 0 && --updating_ == 0) NotifyChanged();
}

void TSkinTitleBar::NotifyChanged() {
    // Notices are dropped during a batch, during either object's destruction, before the form has
    // a handle, and while the form answers SKC_ISUPDATING with a nonzero value.
    if (updating_ > 0 || Destroying() || !form_ || form_->Destroying() || !form_->HandleAllocated()) return;
    HWND wnd = form_->Handle();
    if (SendSkinCommand(wnd, SKC_ISUPDATING) != 0) return;
    SendSkinCommand(wnd, SKC_TITLEBARCHANGED, 1);
}

void TSkinTitleBar::ArrangeItems(const TSkTitleBarArea& area) {
    // Each alignment group's total width comes first. For example, with area.Left 10, area.Right
    // 200, left items of 40 and right items of 35, right items start at 165; the space between is
    // 165 − 50 = 115, so centre-in-space items of 15 start at 10 + 40 + 50 = 100.
    std::array<int, 4> sums{0, RightSpacing, 0, 0};
    for (auto& item : items_)
        if (item->Visible()) sums[size_t(item->Align())] += item->Width();
    std::array<int, 4> x{};
    x[tbaLeft] = area.Left;
    x[tbaRight] = area.Right - sums[tbaRight];
    x[tbaCenter] = area.Left + (area.TitleWidth - area.Left - sums[tbaCenter]) / 2;
    const int space = (area.Right - sums[tbaRight]) - (area.Left + sums[tbaLeft]);
    x[tbaCenterInSpace] = area.Left + sums[tbaLeft] + (space - sums[tbaCenterInSpace]) / 2;
    for (auto& item : items_) {
        if (!item->Visible()) {
            // Hidden items get an empty rect, so they take no room and cannot be hit.
            item->Rect = {};
            continue;
        }
        // A reference, so each group's start moves on past every item placed in it.
        int& left = x[size_t(item->Align())];
        int top = 0;
        switch (item->Style()) {
            // Menus hang from the top of the area, tabs stand on its bottom, and everything else
            // is centred on CentreY.
            case bsMenu: top = area.Top; break;
            case bsTab: top = area.Bottom - item->Height(); break;
            default: top = area.CentreY - item->Height() / 2; break;
        }
        item->Rect = {left, top, left + item->Width(), top + item->Height()};
        left += item->Width();
    }
}

void TSkinTitleBar::ItemMouseDown(TSkTitleBarItem& item, TMouseButton button, TPoint point, TPoint origin) {
    // The item's events run as copies and the item is asked after each one:
    // a handler may delete its own item (a tab that closes itself) or every item.
    const TMouseEvent onMouseDown = item.OnMouseDown;
    // Other buttons only fire OnMouseDown; pressing, tabs and drop-downs react to the left button
    // alone.
    if (button != TMouseButton::mbLeft) {
        if (onMouseDown) onMouseDown(&item, button, 0, point.X, point.Y);
        return;
    }
    // A disabled item, or one already pressed, ignores a second press.
    if (!item.Enabled() || item.Pressed) return;
    item.Pressed = true;
    const std::shared_ptr<const bool> alive = LifeToken();
    const std::shared_ptr<const bool> itemAlive = item.LifeToken();
    if (onMouseDown) onMouseDown(&item, button, 0, point.X, point.Y);
    if (!*alive || !*itemAlive) return;
    switch (item.Style()) {
        case bsTab:
            if (!item.Down()) {
                BeginUpdate();
                // Only visible, down members of the same group are released, inside one batch, so
                // the bar gets a single notice.
                for (auto& other : items_)
                    if (other.get() != &item && other->Visible() && other->GroupIndex == item.GroupIndex && other->Down())
                        other->SetDown(false);
                item.SetDown(true);
                EndUpdate();
            }
            break;
        case bsButton:
        case bsMenu:
            // A drop-down with no items does nothing here; the button stays Pressed until mouse-up
            // clicks it.
            if (item.DropdownMenu && item.DropdownMenu->Items().Count() > 0) {
                TPopupMenu& menu = *item.DropdownMenu;
                menu.PopupComponent = form_;
                item.MenuShown = true;
                NotifyChanged();
                const TPoint at{origin.X + item.Rect.Left, origin.Y + item.Rect.Bottom};
                // Popup shows the menu below the item and returns when it closes. A handler run
                // meanwhile may delete the item or the bar, so both are checked again before any
                // state is touched.
                if (PopupSeam) PopupSeam(menu, at);
                else menu.Popup(at.X, at.Y);
                if (!*alive || !*itemAlive) return;
                item.MenuShown = false;
                item.Pressed = false;
                NotifyChanged();
                const TNotifyEvent onClick = item.OnClick;
                if (onClick) onClick(&item);
            }
            break;
        default: break;
    }
}

void TSkinTitleBar::ItemMouseUp(TSkTitleBarItem& item, TMouseButton button, TPoint point) {
    if (!item.Enabled()) return;
    const std::shared_ptr<const bool> alive = LifeToken();
    const std::shared_ptr<const bool> itemAlive = item.LifeToken();
    const TMouseEvent onMouseUp = item.OnMouseUp;
    if (onMouseUp) onMouseUp(&item, button, 0, point.X, point.Y);
    // The right button fires only OnMouseUp, and a deleted item or bar stops here.
    if (!*alive || !*itemAlive || button == TMouseButton::mbRight) return;
    // Tabs never click on release. A drop-down already cleared Pressed on mouse-down, so its click
    // is not repeated here.
    const bool click = item.Pressed && item.Style() != bsTab;
    item.Pressed = false;
    item.MouseState = ssHot;
    const TNotifyEvent onClick = item.OnClick;
    if (click && onClick) onClick(&item);
}

}  // namespace ad::skin::forms
