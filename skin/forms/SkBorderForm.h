// TSkBorderForm: the extended border of a skinned form or standard dialog
// (its owner, TSkBorderOwner.h). A layered window owned by the form shows the form's whole image (frame, title, caption
// buttons and the soft shadow around them) with the form's client area cut
// out of its region, so the client shows through. It turns the mouse on the
// frame into the form's caption-button, sizing and dragging behaviour: the
// non-client clicks go to the form, which asks the border window for the code.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "framework/Handles.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/image/SkinTypes.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/forms/SkBorderOwner.h"

namespace ad::skin::forms {

class TSkGlowForm;

// The code a border window answers WM_NCHITTEST with inside its sizing zone.
constexpr int kHitBorder = HTBORDER;  // 19

class TSkBorderForm {
public:
    explicit TSkBorderForm(TSkBorderOwner& owner);
    ~TSkBorderForm();
    TSkBorderForm(const TSkBorderForm&) = delete;
    TSkBorderForm& operator=(const TSkBorderForm&) = delete;

    TSkBorderOwner& Owner() const { return owner_; }
    // The skin the border paints with (null without an active skin).
    const TSkinTables* Skin() const;
    // The layered window (null while freed) and its handle.
    TSkGlowForm* AForm() const { return window_.get(); }
    HWND Handle() const;
    HWND OwnerWnd() const;

    void CreateBorderWindow();
    void FreeBorderWindow();
    // Places the border window around the form and, with repaint or a new
    // size, hands it the form's image; a plain move only repositions it.
    void UpdateBorderWindow(bool repaint, uint8_t alpha = 255);
    // The window is shown where the form wants it, shaped, with the form's
    // image as it is now at the form's opacity: handing the image over again
    // would change nothing.
    bool ShowsCurrentImage();
    // The border window's region (the form's client cut out); width and
    // height are the form's new size during a size change, 0 otherwise.
    OwnedRegion UpdateRegion(int width = 0, int height = 0);
    void ApplyRegion(int width = 0, int height = 0);
    // The form's image handed to the layered window, transparent wherever
    // the window's region leaves out (the client): some displays shape a
    // layered window after its image's alpha whenever the image reaches the
    // screen, whatever its region says.
    void ShowImage(uint8_t alpha);
    // Image coordinates of the form's window origin.
    int TopOffset();
    int LeftOffset();
    void BringOwnerUp();
    // Puts the border directly above its form, the form keeping its place (and
    // shows it when asked). The system keeps an owned window above its owner
    // only for moves that mind owners, which the border's do not; activation
    // can also raise the form alone (under Wine, other processes' activations).
    void KeepAboveOwner(bool show = false);
    HWND ZOrderAfter();
    // Where the display blurs behind the border: inside the shadow margins
    // (grown by 1), less the image's black pixels in the four corner squares
    // of the skin's FORMOFFSET side. Null without a window or an image.
    OwnedRegion BlurRegion();
    // Blur behind the border window on when the manager allows it and the
    // skin asks for it, else off (through the composition table).
    void UpdateBlur();
    // The caption-element, sizing or title code of a screen point; -1: none.
    int HitTest(TPoint screenPoint);
    // A point (border-window coordinates) beyond the sizing zone, where the
    // mouse belongs to the windows below.
    bool OutsideSizingZone(TPoint point);
    // The border and its shadow painted around the form's image (state 0
    // inactive, 1 active): pixels outside the frame take the shadow, the
    // frame is opaque, its cut corners show the shadow.
    void PaintBorderImage(const TImageView32& image, int state);

    bool Hidden = false;     // hidden or being replaced
    bool Suspended = false;  // updates do nothing
    bool Animating = false;  // an animation draws into the window
    bool RegionApplied = false;

    // Images handed to the layered window so far (moves hand none).
    size_t ImageUpdates() const { return imageUpdates_; }
    // Bytes of the image the border keeps beside the form's: a copy of it is
    // made only where what the region leaves out is not one colour.
    size_t HeldImageBytes() const { return size_t(handed_.Width()) * size_t(handed_.Height()) * 4; }
    // Region changes made by the one-pixel hole under the mouse.
    size_t HoleUpdates() const { return holeUpdates_; }
    // Border windows alive in the process (leak checks).
    static int LiveWindows();
    // Tests and the benchmark see the system move loop start instead.
    static inline std::function<void(HWND owner)> MoveLoopSeam;
    // Whether the display blends a layered window's per-pixel alpha. The
    // image keeps its shadow either way; where the display does not blend
    // (Wine without a compositor) the frame's own border is the sizing zone,
    // the frame's cut corners stay empty and soft borders are not drawn.
    // Tests put either answer in.
    static bool LayeredAlphaShows();
    // The skin's shadow margins (its EXBORDER insets) where layered alpha
    // shows them; none elsewhere, where the shadow's pixels would show as an
    // opaque dark band round the window.
    static TMargins ShadowMarginsOf(const TSkinTables* skin);
    static inline bool (*AlphaShowsSeam)() = nullptr;
    // Whether a border window keeps to its form's place among the display's
    // windows. Not where Wine hands windows to a window manager: the manager
    // never gets the border window (an unactivated popup without caption), which
    // then stays above every window it stacks, and a click on it neither raises
    // nor activates the form in its eyes. The form wears its frame itself there.
    static bool StaysWithItsForm();
    // The form section's corner masks, else the corners of its border mask
    // (at most 8 pixels square), keyed onto the frame's four corners in inner
    // (the title band painted over the frame's top ones): a border window's
    // image, or the frame a form wears itself where it has none.
    static void KeyFrameCorners(const TSkinTables* skin, const TSkinCommonData* data, const TImageView32& image,
                                const TRect& inner, int state);

private:
    bool HandleMessage(TMessage& m);
    // A blended move drags the window in place of its owner: its proposed
    // place snaps as the owner's would, and when it moved its region is cut
    // anew at the work area's top and what moves with the owner follows.
    void SnapDragged(WINDOWPOS& pos);
    void FollowDragged();
    // The system hides the window with its owner; true when the owner keeps it (see TSkBorderOwner::HideOnBorder).
    bool KeptForHide(const TMessage& m);
    int SizingCode(TPoint p, int width, int height);
    TPoint ToWindow(TPoint screen) const;
    TPoint MessagePoint(const TMessage& m) const;
    void StretchByDoubleClick(int code);
    void RestoreMaximisedUnderCursor(TPoint cursor);
    void PunchHole(TPoint point);
    // A copy of the form's image with every pixel outside the region (the
    // window's present one) cleared.
    const TSkinCacheImage* ImageInRegion(const TSkinCacheImage& image, HRGN region);
    // Where the window goes around the form (screen), as large as the form's image.
    RECT Placement(const TSkinCacheImage& image);
    // The opacity the window shows the image at when alpha is asked for.
    uint8_t ShownAlpha(uint8_t alpha) const;

    TSkBorderOwner& owner_;
    std::unique_ptr<TSkGlowForm> window_;
    std::unique_ptr<TWindowSubclass> subclass_;
    LONG_PTR previousParent_ = 0;
    bool armed_ = false;  // a maximised form's caption press that may become a drag
    bool cut_ = false;    // the region leaves out the band above the work area
    TPoint pressPoint_;
    TPoint holePoint_{-9999, -9999};
    size_t imageUpdates_ = 0;
    size_t holeUpdates_ = 0;
    TSkinCacheImage handed_;  // the copy the last ShowImage handed over, if it made one
    // Which of the form's images (TSkBorderOwner::ImageVersion) the window
    // was last handed, and at what opacity; -1: none since it was made.
    uint32_t handedVersion_ = 0;
    int handedAlpha_ = -1;
};

}  // namespace ad::skin::forms
