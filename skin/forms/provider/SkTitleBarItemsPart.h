// TSkTitleBarItemsPart: the provider's side of the form's title bar component
// (SkinTitleBar.h). The bar holds its items, their run-time state, hint and
// hover fades; this object finds the item under a hit code (2000 + index) or
// a point, paints the items into the provider's window image, fades an
// item's hot look in and out, and routes the mouse to the items. The
// provider owns one.
#pragma once

#include <windows.h>

#include "base/Bitmap32.h"
#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
class TSkTitleBarItem;

class TSkTitleBarItemsPart : public TSkProviderPart {
public:
    explicit TSkTitleBarItemsPart(TSkinProvider& owner);
    ~TSkTitleBarItemsPart();

    // The item of a hit code 2000 + i, null for other codes.
    TSkTitleBarItem* ItemOf(int code) const;
    // 2000 + i for an enabled item at the window-image point, else HTCLIENT.
    int HitTest(TPoint point) const;
    // The caption text shows beside a title bar's items (always without a bar).
    bool ShowsCaption() const;
    // The items painted into the image: pressed tabs last.
    void Paint(const TImageView32& image);
    void PaintItem(TSkTitleBarItem& item, const TImageView32& image);
    // The hover fade of an item: its hot look fades in over it, or out again.
    void FadeItem(TSkTitleBarItem& item, bool hot);
    void ItemDown(int code, TPoint screenPoint, TMouseButton button);
    void ItemUp(int code, TPoint screenPoint, TMouseButton button);
    // A double-click on an item is its second press.
    void ItemDblClk(int code, TPoint screenPoint);
};

}  // namespace ad::skin::forms
