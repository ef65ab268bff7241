// TSkBorderOwner: what an extended-border window (TSkBorderForm) needs from
// the skinned window it surrounds: its window, skin and image, its state
// bits, its frame layout, its caption elements and its region. A form's
// provider and a standard dialog's adapter implement it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "framework/Forms.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkFrameLayout.h"

namespace ad::skin::forms {

// State bits of a border's owner (TSkBorderOwner::FormState).
constexpr uint32_t kFsBorderPlacing = 0x1;         // the border window is placed with the form
constexpr uint32_t kFsBlendMoving = 0x80;          // a blend-on-moving animation runs
constexpr uint32_t kFsMinimizing = 0x100;          // minimise animation
constexpr uint32_t kFsHideImage = 0x200;           // a hide image is prepared
constexpr uint32_t kFsRestoring = 0x400;           // restore animation
constexpr uint32_t kFsDwmImage = 0x800;            // the image goes to desktop composition
constexpr uint32_t kFsSnapshot = 0x1000;           // a snapshot for a skin change is held
constexpr uint32_t kFsShowing = 0x2000;            // a show is in progress
constexpr uint32_t kFsStretchedHeight = 0x4000;    // stretched by a border double-click
constexpr uint32_t kFsStretchedWidth = 0x8000;
constexpr uint32_t kFsFrozen = 0x10000;            // frozen for a skin change
constexpr uint32_t kFsScrollAdapter = 0x20000;     // the scroll adapter is being rebuilt
constexpr uint32_t kFsGluedMove = 0x40000;
constexpr uint32_t kFsMaximizing = 0x80000;
constexpr uint32_t kFsDisabledBlend = 0x100000;
constexpr uint32_t kFsInNcActivate = 0x200000;

// The non-client hit codes of the caption elements beyond the system's.
constexpr int kHitMdiClose = 101, kHitMdiRestore = 102, kHitMdiMinimize = 103;
constexpr int kHitTitleButton = 1000;  // + index of the user title button
constexpr int kHitTitleBarItem = 2000; // + index of the title-bar item

// A form's place before a border double-click stretched it to the work area.
struct TSkStretchSaved {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TSkBorderOwner {
public:
    // The skinned window (null before it exists).
    virtual HWND Wnd() const = 0;
    virtual TSkinManager* Manager() const = 0;
    // The skin the border paints with (null without an active skin).
    virtual const TSkinTables* Skin() const = 0;
    // The owner's skin data (its paint locks, updating and outdated marks).
    virtual TSkinCommonData* BorderSkinData() const = 0;
    // The image the border window shows: the window's frame and title
    // inside the shadow margins (null or empty until painted).
    virtual TSkinCacheImage* BorderImage() const = 0;
    // The form behind the owner; null for a window that is not a form.
    virtual TForm* OwnerForm() const = 0;
    virtual uint32_t FormState() const = 0;
    virtual void SetFormState(uint32_t flags) = 0;
    // The layout the border window is placed, shaped and hit-tested by.
    virtual TSkFrameLayout FrameLayout() = 0;
    // Paints the image anew; false when it cannot be painted now.
    virtual bool PrepareCache() = 0;
    // The image no longer has the size the window needs.
    virtual bool CacheSizeChanged() = 0;
    // Counts the times the image was painted.
    virtual uint32_t ImageVersion() const = 0;
    virtual bool ShowAnimationRunning() const = 0;
    // The owner paints its frame now (not being destroyed, frame painting on).
    virtual bool PaintsBorder() = 0;
    // The window's own region set for a window under its border window.
    virtual void UpdateOwnerRegion() = 0;
    // The answer of the owner's extended hit-test event at a screen point (0: none).
    virtual int ExtHitTest(TPoint screenPoint) = 0;
    // The caption element (button, title item) at an image point: its hit
    // code, -1 for a disabled one, HTNOWHERE where there is none.
    virtual int ElementHitTest(TPoint imagePoint) = 0;
    // The point (image coordinates) lies on the size grip.
    virtual bool InSizeGrip(TPoint imagePoint) = 0;
    virtual int HotElement() const = 0;
    virtual void SetHotElement(int code, bool repaint) = 0;
    virtual void StopButtonAnimations() = 0;
    // The rows the frame's masks cut from a frame of the given size, in frame coordinates.
    virtual std::vector<TRect> FrameMaskRuns(int width, int height) const = 0;
    // Where a border double-click keeps the place it stretched the window from (null: no stretching).
    virtual TSkStretchSaved* SavedStretch() = 0;
    // A blended move drags the border window in place of the owner: the
    // owner's window position it proposes (screen) is snapped as the owner's
    // own moves are, and what moves with the owner follows the border.
    virtual void SnapDraggedBorder(int& x, int& y) = 0;
    virtual void FollowDraggedBorder() = 0;
    // The system hides the border window with its owner (the owner goes to
    // the taskbar): true when the owner's look fades away on the border
    // window, which then stays until the fade ends; false when the border
    // hides as any window does.
    virtual bool HideOnBorder() = 0;

protected:
    ~TSkBorderOwner() = default;
};

}  // namespace ad::skin::forms
