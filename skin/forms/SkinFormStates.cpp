// What the extended border adds around the form's window, which snapping
// and glued forms (SkFormSnap.h) allow for.
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

TMargins TSkinProvider::OuterOffsets() {
    if (!borderForm_) return {};
    const TSkinTables* skin = Skin();
    const TSkinGlobalInfo info = skin ? skin->GlobalInfo : TSkinGlobalInfo{};
    const int extra = ExtraBorderWidth();
    return {extra + info.AlignOffset, ExtraTitleHeight() + info.AlignOffsetT, extra + info.AlignOffsetR,
            extra + info.AlignOffsetB};
}

}  // namespace ad::skin::forms
