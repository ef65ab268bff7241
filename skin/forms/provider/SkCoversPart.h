// TSkCoversPart: the two windows a skinned form lays over itself. The title
// cover shows the form's frame from the provider's window image while the
// system would paint its own caption (a caption text being set); the
// disabled cover is the translucent layer over a disabled form. The
// provider owns one; each cover is made when it is wanted and freed with it.
#pragma once

#include <memory>

#include "framework/WindowSubclass.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
class TSkGlowForm;

class TSkCoversPart : public TSkProviderPart {
public:
    explicit TSkCoversPart(TSkinProvider& owner);
    ~TSkCoversPart();

    // The frame over the window, painted from the window image (nothing
    // without a usable image, while painting is locked, or once shown).
    void ShowTitleCover();
    void HideTitleCover();
    TSkGlowForm* TitleCover() const { return titleCover_.get(); }
    // Shows the translucent cover over a disabled form (or frees it once enabled).
    void UpdateDisabledBlend();
    TSkGlowForm* DisabledCover() const { return disabledCover_.get(); }
    // Both covers gone (the provider is freed).
    void Free();

private:
    std::unique_ptr<TSkGlowForm> titleCover_;
    std::unique_ptr<TSkGlowForm> disabledCover_;
    std::unique_ptr<TWindowSubclass> titleCoverSubclass_;
};

}  // namespace ad::skin::forms
