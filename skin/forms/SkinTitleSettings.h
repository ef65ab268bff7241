// TSkinTitleSettings: the title settings of a skinned form, an object of
// their own that its provider owns: the title icon, the user's title buttons,
// the added title with its font and the header band. They are read through
// the getters and changed only through the setters, each of which calls the
// owner's repaint callback once when the value changes. What the provider's
// parts keep in them goes through named calls, none of which repaints: the
// title buttons' run-time state (the caption buttons), the added title's
// font handle (the painter) and the scaling of the font and the band (the
// scale command).
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/Bitmap32.h"
#include "framework/Graphics.h"
#include "skin/forms/SkinTitleItems.h"

namespace ad::skin::forms {

class TSkinTitleSettings {
public:
    // Called after a setting changed.
    using TRepaint = std::function<void()>;
    explicit TSkinTitleSettings(TRepaint repaint) : repaint_(std::move(repaint)) {}
    TSkinTitleSettings(const TSkinTitleSettings&) = delete;
    TSkinTitleSettings& operator=(const TSkinTitleSettings&) = delete;

    // ---- The title icon ----
    const TSkinTitleIcon& TitleIcon() const { return titleIcon_; }
    void SetTitleIconVisible(bool value);
    void SetTitleIconGlyph(std::shared_ptr<TBitmap32> glyph);
    // 0 for either: from the caption's height.
    void SetTitleIconSize(int width, int height);

    // ---- The user's title buttons; a button's hit code is kHitTitleButton + its index ----
    const TSkinTitleButtons& TitleButtons() const { return titleButtons_; }
    void AddTitleButton(TSkinTitleButton button);
    void ClearTitleButtons();
    void SetTitleButtonVisible(size_t index, bool value);
    void SetTitleButtonEnabled(size_t index, bool value);
    void SetTitleButtonGlyph(size_t index, std::shared_ptr<TBitmap32> glyph);
    void SetTitleButtonUseSkinData(size_t index, bool value);
    // An empty name becomes the button's class name, "TSkinTitleButton".
    void SetTitleButtonName(size_t index, const std::string& value);
    // Shown while the button is hot (nothing to repaint).
    void SetTitleButtonHint(size_t index, const std::string& value);

    // ---- The added title ----
    const TSkAddedTitle& AddedTitle() const { return addedTitle_; }
    void SetAddedTitleText(const std::string& value);
    void SetAddedTitleShowMainCaption(bool value);
    // The added title's font takes font's values.
    void SetAddedTitleFont(const TFont& font);

    // ---- The header band ----
    const TSkFormHeader& FormHeader() const { return formHeader_; }
    void SetFormHeaderHeight(int value);

    // ---- For the provider's parts (nothing repainted) ----
    // A title button's run-time state: hot or pressed, place, fade, glyph kind
    // (std::out_of_range past the buttons).
    TSkTitleButtonRun& ButtonRun(size_t index) { return titleButtons_.at(index).Run; }
    // The added title's font handle, made at its first use.
    HFONT AddedTitleFontHandle() { return addedTitle_.Font.Handle(); }
    // The added title's font height and the header band scaled from old to
    // wanted percent (the scale command repaints the whole form).
    void Scale(int wanted, int old);

private:
    // A setting changed: the callback runs.
    void Changed();

    TRepaint repaint_;
    TSkinTitleIcon titleIcon_;
    TSkinTitleButtons titleButtons_;
    TSkAddedTitle addedTitle_;
    TSkFormHeader formHeader_;
};

}  // namespace ad::skin::forms
