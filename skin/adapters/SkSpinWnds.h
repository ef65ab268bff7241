// Adapters of controls with moving parts: the up-down control (two arrow
// buttons, each hot under the mouse and pressed while held), the track bar
// (its section, the skin's channel, ticks and thumb masks placed where the
// control's own messages say) and the scroll-bar control (arrows, tracks and
// thumb from the skin's scroll sections, laid out from the bar's range).
#pragma once

#include "base/Geometry.h"
#include "skin/controls/skScrollParts.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkSBWnd.h"

namespace ad::skin::adapters {

// The two halves of an up-down control of the size: vertical ones share the
// middle row when the height is odd; a left offset is skipped in vertical
// mode (dialog up-downs leave 2 pixels to their edit).
struct TSpinHalves {
    TRect First, Second;  // up or left, down or right
};
TSpinHalves SpinHalves(int width, int height, bool horizontal, int leftOffset);

class TSkSpinWnd : public TSkMainWnd {
public:
    bool Horizontal() const;
    TSpinHalves Halves() const;
    // The halves' states for a cursor at the point of the client area (or
    // outside it): the half under it hot, or pressed while the mouse is
    // down; the other normal.
    void StatesFor(TPoint cursor, bool inside, int& first, int& second) const;
    // Renders the control into the cache in the given states.
    void PrepareCache(int first, int second);
    int LeftOffset = 0;

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "UPDOWNBTN"; }
    void SkinnedWndProc(TMessage& m) override;
    bool RendersWholeWindow() const override { return true; }
    void RenderWindowImage() override { PrepareForCursor(); }

private:
    // The cache in the states the cursor gives.
    void PrepareForCursor();
    void RedrawNow();
    bool mousePressed_ = false;
};

class TSkTrackWnd : public TSkMainWnd {
public:
    // Renders the control into the cache.
    void PrepareCache();
    static constexpr int TickLength = 4;

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRACKBAR"; }
    void SkinnedWndProc(TMessage& m) override;

private:
    void DrawTicks(const TImageView32& image, const TRect& channel, const TRect& thumb, bool vertical);
    bool mousePressed_ = false;
};

}  // namespace ad::skin::adapters
