// Snapping a moved form to the edges of other forms and of the work area, and
// whether two forms touch (glued forms): pure geometry on window rectangles.
#pragma once

#include <vector>

#include "base/Geometry.h"

namespace ad::skin::forms {

// a - b when a lies within b - range .. b + range (inclusive), else 0.
int SnapDistance(int a, int b, int range);
// The offsets (dx, dy) that bring a window of W's size proposed at (x, y)
// onto the target's edges: left or top first, else right or bottom; 0 for none.
TPoint SnapToRect(const TRect& target, const TRect& window, int x, int y, int range);
// The snapped position of a window W proposed at (x, y): first against the
// strips beside each other form (left, above, right, below; above and below
// only when W overlaps them horizontally, left and right only when it overlaps
// them vertically), then against the work area for what is still 0. The outer
// margins are what an extended border adds round each window (all 0 without one).
TPoint SnapPosition(int x, int y, const TRect& window, const TRect& workArea, const std::vector<TRect>& others,
                    const TMargins& outer, int range);
// Two window rectangles touch when an edge of one lies on the opposite edge of the other.
bool RectsTouch(const TRect& a, const TRect& b);

}  // namespace ad::skin::forms
