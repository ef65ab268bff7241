// TSkMenuLinePart: the skinned main-menu line of a form. It keeps the line's
// section name, whether the bar is skinned (made again with owner-drawn
// items), the number of rows the system wraps the bar into and the font of
// the items' captions; it skins and restores the bar, measures the line and
// paints it into the provider's window image (with skinned popups; without
// them the system draws its own bar), and draws a bar item the system left
// hot normal again. The provider owns one.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "framework/Menus.h"
#include "framework/Handles.h"
#include "framework/Controls.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkMenuLinePart : public TSkProviderPart {
public:
    explicit TSkMenuLinePart(TSkinProvider& owner);
    ~TSkMenuLinePart();

    // The line's section (empty: the skin's MENULINE section).
    const std::string& SkinSection() const { return skinSection_; }
    void SetSkinSection(const std::string& value) { skinSection_ = value; }

    // ---- Skinning the bar ----
    void Init();
    bool Rebuild();
    // The menu bar given back to the system's drawing (made again without owner-drawn items).
    void Restore();
    bool Skinned() const { return skinned_; }
    // The bar changed: it is measured and skinned again.
    void Forget();

    // ---- Measures ----
    bool HasLine();
    int Height();
    bool Visible();
    int Count();
    // The rows are counted again at the next use.
    void ForgetCount() { count_ = -1; }

    // The skin paints the line (with skinned popups); without them the
    // items are the system's and so is the bar.
    bool PaintedBySkin();
    // The system's own bar drawn into the window over the skinned frame, when
    // the skin does not paint the line.
    void PaintSystemBar();

    // The system lays the bar out below its own caption: under a frame of
    // another title height the bar is laid out again at band (window
    // coordinates, one row high), where the system then places, draws and
    // hits its items and opens their menus. The rows' height it takes.
    int LayOutBarAt(const RECT& band);

    // ---- An item drawn hot by the system ----
    // A menu item was drawn (WM_DRAWITEM): a bar item of the form's main menu
    // drawn hot or selected is remembered (the system does not draw it normal
    // again when a caption element takes the hover), one drawn normal is forgotten.
    void NoteDrawnItem(const DRAWITEMSTRUCT& dis);
    // The item of the form's main menu drawn by its own draw handler in the
    // state into the window image at rect (window coordinates), and that
    // rectangle copied to the window. Nothing while the skin paints no line
    // or for an item of another menu.
    void RedrawMenuItem(const TMenuItem* item, const TRect& rect, TOwnerDrawState state);
    // The item drawn hot, if any, drawn normal again.
    void RestoreHotItem();

    // ---- Painting into the window image ----
    // The line's section below the title (from titleBottom, within inner) and
    // its items' captions, when the form shows a menu line.
    void Paint(const TImageView32& image, const TSkinTables& skin, const TRect& inner, int titleBottom,
               const TSkBgCacheRef& background);
    // The captions of the menu bar's top items over the painted menu line.
    void PaintItems(const TImageView32& image, int lineSection);
    // The items' font is made again (the system's menu font changed).
    void ForgetFont() { font_.Reset(); }
    // The system's settings changed (WM_SETTINGCHANGE's wParam): a new menu font is made.
    void SettingChanged(WPARAM what);

    // ---- Messages ----
    // The bar is made again: the system forgets owner-drawn bar items' sizes
    // with its colours. Passed on first.
    void WMSysColorChange(TMessage& m);
    // A new or changed menu bar: measured, skinned and painted again. Passed on.
    void CMMenuChanged(TMessage& m);
    // The line's own bitmap made (a provider that skins its form has one).
    void MakeImage() { image_ = std::make_unique<TSkinCacheImage>(); }

private:
    std::string skinSection_;
    bool skinned_ = false;
    int count_ = -1;
    std::unique_ptr<TSkinCacheImage> image_;
    OwnedFont font_;
    const TMenuItem* hotItem_ = nullptr;  // compared only: found again among the bar's items
    TRect hotRect_;
};

}  // namespace ad::skin::forms
