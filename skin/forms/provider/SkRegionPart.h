// TSkRegionPart: the window region of a skinned form. It keeps the mask
// rectangles cut from the frame, whether the region is to be made again
// (at the next frame paint), whether it is being made, whether it is frozen
// (left as it is), and the window size the region in place was made for; it
// makes the region (the frame's key-coloured corners cut out, the rectangle
// inside the system frame when maximised, the client and menu line under a
// border window) and sets it.
// The provider owns one.
#pragma once

#include <windows.h>

#include <vector>

#include "base/Geometry.h"
#include "framework/Handles.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkRegionPart : public TSkProviderPart {
public:
    explicit TSkRegionPart(TSkinProvider& owner);
    ~TSkRegionPart();

    void CollectMaskRects();
    const std::vector<TRect>& MaskRects() const { return maskRects_; }
    // The rows the frame's border and title masks cut from a frame of the
    // given size (its corners), in frame coordinates.
    std::vector<TRect> FrameMaskRuns(int width, int height) const;
    OwnedRegion CreateFormRegion(int x, int y);
    // The form's client and menu line, the part a border window leaves to it.
    OwnedRegion RegionUnderBorder();
    // Returns whether the region was applied (or none was wanted).
    bool UpdateFormRegion(bool redraw, bool direct);
    // The form is shaped by the skin (not a frameless fixed one, not frozen,
    // not the system's minimised stub).
    bool WearsRegion();
    // Takes the region in place off the window (a minimised form's stub is
    // the system's); the next frame paint makes one again.
    void Drop();
    // The region in place was made for the window's present size, or the
    // form wears none.
    bool RegionFitsWindow();
    // The part of a shown window that the region would show and the one in
    // place hides (client coordinates); null when nothing.
    OwnedRegion UncoveredByRegion(HRGN region);
    // The frame image, its mask rectangles and the region, made again.
    void RebuildFrame();
    bool Pending() const { return pending_; }
    // The region is made again at the next frame paint.
    void SetPending() { pending_ = true; }
    // The region is being made and set (a paint it causes leaves it alone).
    bool Busy() const { return busy_; }
    // While frozen the form keeps the region it has (nothing is made or set).
    bool Frozen() const { return frozen_; }
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    // How regions reach the window (tests put a failing one in).
    using TSetWindowRgn = int(WINAPI*)(HWND, HRGN, BOOL);
    static TSetWindowRgn SetWindowRegion;

private:
    bool pending_ = true;
    bool busy_ = false;
    bool frozen_ = false;
    // The window size the region in place was made for (-1: none made yet).
    TPoint size_{-1, -1};
    std::vector<TRect> maskRects_;
};

}  // namespace ad::skin::forms
