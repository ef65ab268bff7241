// The skinned parent's background beneath a stand-in control.
#include "skin/forms/SkinFormServices.h"

#include <cstring>

#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::forms {

// Returns false whenever a step yields nothing, so the caller falls back to its own fill; true
// only after something was painted.
bool PaintSkinnedParentBackground(TWinControl& control, HDC dc, const RECT& rect) {
    if (!dc || IsEmpty(TRect{rect.left, rect.top, rect.right, rect.bottom})) return false;
    // A graphic control lies in its parent's window; another control has one of its own.
    if (!control.IsGraphicControl() && !control.HandleAllocated()) return false;
    TWinControl* owner = control.Parent();
    // A graphic control draws in its parent's window, so the parent's handle is used if it has
    // one; a windowed control asks the system for its own window's parent.
    const HWND parent = control.IsGraphicControl() ? (owner && owner->HandleAllocated() ? owner->Handle() : nullptr)
                                                   : ::GetParent(control.Handle());
    if (!parent || !IsSkinnedWindow(parent)) return false;
    const TSkBgCacheRef ref = GetControlParentBgRef(control);
    if (ref.Ready && !ref.Bmp.Empty()) {
        // ref.X and ref.Y place the control within the parent's cached image: for a control at
        // (120, 40), rect (0, 0, 80, 20) becomes (120, 40, 200, 60), then clipped to the bitmap.
        const TRect source = Intersect(Offset(TRect{rect.left, rect.top, rect.right, rect.bottom}, ref.X, ref.Y),
                                       TRect{0, 0, ref.Bmp.Width, ref.Bmp.Height});
        if (IsEmpty(source)) return false;
        TSkinCacheImage part(source.Width(), source.Height());
        const TImageView32 to = part.View();
        if (to.Empty()) return false;
        for (int y = 0; y < to.Height; ++y)
            std::memcpy(to.Pixel(0, y), ref.Bmp.Pixel(source.Left, source.Top + y), size_t(to.Width) * 4);
        // Subtracting the offset again puts a clipped source at the matching place in the
        // control's coordinates.
        part.Draw(dc, source.Left - ref.X, source.Top - ref.Y, TRect{0, 0, to.Width, to.Height});
        return true;
    }
    // A fuchsia fill colour means the parent gives no colour, so nothing is painted.
    if (ref.FillColor == clFuchsia) return false;
    PaintSolidRect(dc, TRect{rect.left, rect.top, rect.right, rect.bottom}, ref.FillColor);
    return true;
}

}  // namespace ad::skin::forms
