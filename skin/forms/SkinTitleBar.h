// TSkinTitleBar: a component on a form that adds items to the form's skinned
// title (buttons, menu buttons, tabs, spacers and information texts). The
// bar holds the items and their settings, measures them and lays them out in
// the area the form's provider hands it; the provider paints them and routes
// the mouse to them. Every change is told to the form (SKC_TITLEBARCHANGED)
// so that its provider rebuilds the title.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Bitmap32.h"
#include "base/Exception.h"
#include "base/Geometry.h"
#include "base/TextStyle.h"
#include "framework/Controls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/Handles.h"
#include "framework/ListView.h"
#include "framework/Menus.h"
#include "skin/engine/skinfile/SkinRecords.h"
#include "skin/engine/win/SkinDib.h"

namespace ad::skin::forms {

enum TSkItemAlign { tbaLeft, tbaRight, tbaCenter, tbaCenterInSpace };
enum TSkBtnStyle { bsButton, bsMenu, bsTab, bsSpacing, bsInfo };

class TSkinTitleBar;
class TSkTitleBarItem;
class TSkGlowForm;

// The hover fade of one title-bar item: a click-through glow form over the
// item shows its hot look, its alpha one step up (fading in) or down (fading
// out) per 10 ms tick. At the top of a fade-in the cursor is checked: off the
// item, the form hears WM_MOUSELEAVE; at the bottom of a fade-out the window
// and the image go.
class TSkItemAnimation : public TTimer {
public:
    // form: the window told when the cursor has left the item.
    TSkItemAnimation(TSkTitleBarItem& item, HWND form);
    ~TSkItemAnimation() override;
    TSkItemAnimation(const TSkItemAnimation&) = delete;
    TSkItemAnimation& operator=(const TSkItemAnimation&) = delete;

    // The item became hot: its hot look (image) fades in over screenRect from
    // the first step. Fading out goes down from the step reached.
    void FadeIn(std::unique_ptr<TDibSection32> image, const TRect& screenRect);
    void FadeOut();
    // One tick; false once the fade has ended.
    bool Step();

    int Steps = 10;
    int CurrentStep() const { return step_; }
    bool FadingIn() const { return fadingIn_; }
    int Alpha() const { return alpha_; }
    // The glow form showing the item (null once faded out).
    HWND Window() const;
    // Where the cursor is (tests put one in; default: the system's).
    static inline std::function<TPoint()> CursorSeam;

private:
    void Show(int alpha);
    void Release();

    TSkTitleBarItem& item_;
    HWND form_;
    std::unique_ptr<TSkGlowForm> window_;
    std::unique_ptr<TDibSection32> image_;
    TRect screenRect_;
    int step_ = 0;
    int alpha_ = 0;
    bool fadingIn_ = false;
};

// The font of an item: the system caption font with what the item overrides.
class TSkFontData {
public:
    enum TUseSys { usColor, usFontName, usGlowing, usSize, usStyle };

    explicit TSkFontData(TSkTitleBarItem* item) : item_(item) {}
    TFont Font;
    TColor GlowColor() const { return glowColor_; }
    void SetGlowColor(TColor value);
    int GlowSize() const { return glowSize_; }
    void SetGlowSize(int value);
    bool UseSys(TUseSys which) const { return useSys_[size_t(which)]; }
    void SetUseSys(TUseSys which, bool value);

    // The font the item is measured and painted with (made on demand).
    HFONT UsedFont(int scalePercent);
    void FreeUsedFont() { usedFont_.Reset(); }

private:
    TSkTitleBarItem* item_;
    TColor glowColor_ = 0x808080;
    int glowSize_ = 0;
    std::array<bool, 5> useSys_{true, true, true, true, true};
    OwnedFont usedFont_;
};

class TSkTitleBarItem : public TObject {
public:
    explicit TSkTitleBarItem(TSkinTitleBar* bar);
    ~TSkTitleBarItem() override;
    TSkTitleBarItem(const TSkTitleBarItem&) = delete;
    TSkTitleBarItem& operator=(const TSkTitleBarItem&) = delete;

    TSkinTitleBar* Bar() const { return bar_; }
    int Index() const;

    TSkItemAlign Align() const { return align_; }
    void SetAlign(TSkItemAlign value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    TPopupMenu* DropdownMenu = nullptr;
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    TSkFontData FontData;
    const std::shared_ptr<TBitmap32>& Glyph() const { return glyph_; }
    void SetGlyph(std::shared_ptr<TBitmap32> value);
    int Height() const { return height_; }
    void SetHeight(int value);
    std::string Hint;
    int ImageIndex() const { return imageIndex_[0]; }
    void SetImageIndex(int value) { SetImageIndexOf(0, value); }
    int HotImageIndex() const { return imageIndex_[1]; }
    void SetHotImageIndex(int value) { SetImageIndexOf(1, value); }
    int PressedImageIndex() const { return imageIndex_[2]; }
    void SetPressedImageIndex(int value) { SetImageIndexOf(2, value); }
    int DisabledImageIndex() const { return imageIndex_[3]; }
    void SetDisabledImageIndex(int value) { SetImageIndexOf(3, value); }
    // The item's name; an empty one reads as the class name.
    std::string Name() const { return name_.empty() ? std::string("TSkTitleBarItem") : name_; }
    void SetName(const std::string& value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int value);
    bool ShowHint = false;
    const std::string& SkinSection() const { return skinSection_; }
    void SetSkinSection(const std::string& value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    TSkBtnStyle Style() const { return style_; }
    void SetStyle(TSkBtnStyle value);
    intptr_t Tag = 0;
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Width() const { return width_; }
    void SetWidth(int value);
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // Tabs of one non-zero group exclude each other when Down.
    int GroupIndex = 0;

    // ---- Run-time state, kept by the provider's title code ----
    TRect Rect;            // in the form's window image
    int MouseState = 0;    // 0 normal, 1 hot
    bool Pressed = false;  // a left button went down on it
    bool MenuShown = false;
    // 2 while its menu is shown or it is Down, else the mouse state.
    int State() const { return MenuShown || down_ ? ssPressed : MouseState; }
    // The running hover fade (null when none).
    std::unique_ptr<TSkItemAnimation> Animation;

    // False once the item is gone: its events may delete it while they run.
    std::shared_ptr<const bool> LifeToken() const { return alive_; }

    // Re-measures an auto-sized item (only when visible); measureOnly keeps
    // Width and Height and only answers the content size.
    TSize Measure(bool measureOnly = false);
    // The change step: re-measure (when asked and auto-sized) and tell the form.
    void Changed(bool remeasure);

private:
    void SetImageIndexOf(int which, int value);

    TSkinTitleBar* bar_;
    TSkItemAlign align_ = tbaLeft;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    std::string caption_;
    bool down_ = false;
    bool enabled_ = true;
    std::shared_ptr<TBitmap32> glyph_;
    int height_ = 18;
    std::array<int, 4> imageIndex_{-1, -1, -1, -1};
    std::string name_;
    int numGlyphs_ = 1;
    std::string skinSection_;
    int spacing_ = 4;
    TSkBtnStyle style_ = bsButton;
    bool visible_ = true;
    int width_ = 22;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The area of the title the provider gives the items (window-image coordinates).
struct TSkTitleBarArea {
    int Left = 0, Right = 0;  // the items' edges
    int Top = 0, Bottom = 0;
    int CentreY = 0;
    int TitleWidth = 0;  // the full right edge (before the caption buttons)
};

class TSkinTitleBar : public TComponent {
public:
    // owner must be a form (EAbort otherwise).
    explicit TSkinTitleBar(TComponent* owner);
    ~TSkinTitleBar() override;

    TForm* OwnerForm() const { return form_; }

    // ---- Items ----
    TSkTitleBarItem* AddItem();
    int ItemCount() const { return int(items_.size()); }
    TSkTitleBarItem* Items(int index) const { return items_.at(size_t(index)).get(); }
    void DeleteItem(int index);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool value);
    int ItemsMargin = 3;
    int ItemsSpacing = 0;
    int RightSpacing = 0;
    int ScalePercent() const { return scale_; }

    // Re-measures every auto-sized item (after the items were set up).
    void AfterLoad();
    // Scales the items' fonts and spacings (and the sizes of items not auto-sized).
    void ScaleItems(int percent);
    // Lays the visible items out in the area.
    void ArrangeItems(const TSkTitleBarArea& area);

    // Changes made between BeginUpdate and EndUpdate send no notice; EndUpdate sends one.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }
    // Tells the form's provider that the title must be rebuilt (unless updating).
    void NotifyChanged();

    // ---- The mouse on an item (called by the provider) ----
    // origin: the screen point of the window image's top-left corner.
    void ItemMouseDown(TSkTitleBarItem& item, TMouseButton button, TPoint point, TPoint origin);
    void ItemMouseUp(TSkTitleBarItem& item, TMouseButton button, TPoint point);

    // The hint of a hot item: shown after the application's hint pause while
    // the cursor stays on the item; gone when the item is left. origin: the
    // screen point of the window image's top-left corner.
    void StartItemHint(const TSkTitleBarItem& item, TPoint origin);
    void StopItemHint();
    TAppHintWindow* ItemHint() const { return itemHint_.get(); }
    // The item area (screen) the running hint belongs to.
    TRect ItemHintArea() const { return itemHintRect_; }
    // Every item's hover fade stopped and its glow form gone.
    void StopItemFades();

    // Where drop-down menus open (tests replace the modal menu loop).
    static inline std::function<void(TPopupMenu&, TPoint)> PopupSeam;

    // The drop-down arrow of menu buttons: the program's bitmap "MENUBTN",
    // premultiplied (null without one: the arrow is drawn as a triangle).
    TBitmap32* MenuArrow() const { return menuArrow_.get(); }
    void SetMenuArrow(std::unique_ptr<TBitmap32> value);

private:
    TForm* form_ = nullptr;
    std::vector<std::unique_ptr<TSkTitleBarItem>> items_;
    TComponentLink<TImageList> images_;
    TChangeLink imagesLink_;  // the image list's changes re-measure the items
    std::unique_ptr<TBitmap32> menuArrow_;
    bool showCaption_ = true;
    int scale_ = 100;
    int updating_ = 0;
    std::unique_ptr<TTimer> itemHintTimer_;
    std::unique_ptr<TAppHintWindow> itemHint_;
    std::string itemHintText_;
    TRect itemHintRect_;  // screen
};

// The menu-button arrow as stored (clFuchsia marks what is not arrow, the
// alpha byte holds transparency) made ready to blend: every other pixel gets
// alpha 255 - the stored one and its colour weighted by it; key pixels go
// fully transparent.
void PremultiplyMenuArrow(const TImageView32& image);
// The program's "MENUBTN" bitmap made ready, or null when it has none.
std::unique_ptr<TBitmap32> LoadMenuArrow();

// The size an auto-sized item takes for a content size (zero: 16 x 16 with margin 3).
TSize AutoSizeOfItem(TSkBtnStyle style, TSize content, int itemsMargin);

}  // namespace ad::skin::forms
