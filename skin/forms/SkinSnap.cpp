// Snapping geometry.
#include "skin/forms/SkinSnap.h"

namespace ad::skin::forms {

// The signed gap a - b when a lies within range of b, else 0. For example, (103, 100, 5) gives 3
// and (110, 100, 5) gives 0. An exact match also gives 0, so it counts the same as no snap.
int SnapDistance(int a, int b, int range) { return a >= b - range && a <= b + range ? a - b : 0; }

TPoint SnapToRect(const TRect& target, const TRect& window, int x, int y, int range) {
    // Left and top edges are tried first.
    TPoint d{SnapDistance(x, target.Left, range), SnapDistance(y, target.Top, range)};
    // The right edge x + width against target.Right is tried only when the left edge found no
    // snap.
    if (d.X == 0) d.X = SnapDistance(x + window.Width(), target.Right, range);
    if (d.Y == 0) d.Y = SnapDistance(y + window.Height(), target.Bottom, range);
    return d;
}

TPoint SnapPosition(int x, int y, const TRect& window, const TRect& work, const std::vector<TRect>& others,
                    const TMargins& outer, int range) {
    TPoint found{};
    // The lambda keeps, per axis, the first non-zero offset found across all strips.
    auto target = [&](const TRect& strip) {
        const TPoint d = SnapToRect(Shrink(strip, outer), window, x, y, range);
        if (found.X == 0) found.X = d.X;
        if (found.Y == 0) found.Y = d.Y;
    };
    for (const TRect& other : others) {
        // Once both axes have snapped, no further forms are looked at.
        if (found.X != 0 && found.Y != 0) break;
        const TRect r = Grow(other, outer);
        const bool overlapsX = window.Left < r.Right && window.Right > r.Left;
        const bool overlapsY = window.Top < r.Bottom && window.Bottom > r.Top;
        // Each other form is grown by the outer margins. Its four side strips reach out to the
        // work-area edges and are shrunk back by the same margins before snapping.
        if (overlapsY) target({work.Left, r.Top, r.Left, r.Bottom});
        if (overlapsX) target({r.Left, work.Top, r.Right, r.Top});
        if (overlapsY) target({r.Right, r.Top, work.Right, r.Bottom});
        if (overlapsX) target({r.Left, r.Bottom, r.Right, work.Bottom});
    }
    // The work area is tried last, and only for an axis still at 0.
    if (found.X == 0 || found.Y == 0) target(work);
    // Offsets are subtracted. For example, x = 103 with a target left edge of 100 gives found.X =
    // 3, so the result is 100.
    return {x - found.X, y - found.Y};
}

bool RectsTouch(const TRect& a, const TRect& b) {
    // Only edge coordinates are compared; one equal pair is enough.
    return b.Top == a.Bottom || b.Left == a.Right || a.Top == b.Bottom || a.Left == b.Right;
}

}  // namespace ad::skin::forms
