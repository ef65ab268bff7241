// The speed button's press and hot tracking.
#include "framework/SpeedButtonPress.h"

#include "framework/Messages.h"

namespace ad {

unsigned TSpeedButtonPress::Handle(UINT msg, int x, int y, int width, int height, bool enabled) {
    // Half-open bounds: on a 30-wide button, x = 30 is outside.
    const bool inside = x >= 0 && y >= 0 && x < width && y < height;
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A disabled button neither pushes nor starts tracking.
            if (!enabled) return poNone;
            tracking_ = true;
            // A second press while already pushed keeps tracking but changes nothing visible.
            if (pushed_) return poNone;
            pushed_ = true;
            return poRepaint;
        case WM_MOUSEMOVE:
            // Outside a tracked press moves do nothing; inside one, a repaint is asked only when
            // the cursor crosses the edge.
            if (!tracking_ || pushed_ == inside) return poNone;
            pushed_ = inside;
            return poRepaint;
        case WM_LBUTTONUP: {
            if (!tracking_) return poNone;
            const bool wasPushed = pushed_;
            // Every release ends the press; a repaint follows only if the button was shown pushed.
            tracking_ = pushed_ = false;
            const unsigned repaint = wasPushed ? poRepaint : poNone;
            if (!inside) {
                // Released elsewhere: the mouse is no longer over it.
                const bool wasHot = hot_;
                hot_ = false;
                // Both repaint reasons fold into a single poRepaint bit.
                return repaint | (wasHot ? poRepaint : poNone);
            }
            return repaint | poClick;
        }
        case CM_MOUSEENTER:
            // A disabled button never turns hot.
            if (hot_ || !enabled) return poNone;
            hot_ = true;
            return poRepaint;
        case CM_MOUSELEAVE:
            // A tracked press keeps it hot: the mouse comes back to it.
            if (!hot_ || tracking_) return poNone;
            hot_ = false;
            return poRepaint;
        default: return poNone;
    }
}

unsigned TSpeedButtonPress::Cancel() {
    // Tracking alone shows nothing, so only pushed or hot asks for a repaint.
    const bool changed = pushed_ || hot_;
    pushed_ = tracking_ = hot_ = false;
    return changed ? poRepaint : poNone;
}

}  // namespace ad
