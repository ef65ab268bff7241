// The show and hide animations of a skinned standard dialog: the dialog's
// image (its skinned frame with the child windows printed into the client)
// shown in a layered window over it, faded (and zoomed in mode 1) frame by
// frame on the GUI thread's timer, never held up by a wait. The dialog's
// adapter holds the run and frees it after the last frame, outside the
// animation's own timer.
#pragma once

#include <memory>

#include "skin/engine/win/SkinCacheImage.h"

namespace ad::skin::forms {

class TSkDialogWnd;

// The dialog's whole image: its frame from the adapter's cache with the
// visible child windows printed into the client, opaque except where the
// window's region cuts the frame's corners; null without a skin or window.
std::unique_ptr<TSkinCacheImage> GrabDialogImage(TSkDialogWnd& dialog);
// Starts the show animation of a dialog that is showing: over time
// milliseconds up to alpha (mode 1 zooms, every other mode fades). The dialog
// itself stays see-through until the last frame. False when nothing started.
bool AnimateDialogShow(TSkDialogWnd& dialog, int time, int alpha, int mode);
// Starts the hide animation of a dialog that hides, from the image it
// grabbed before (the manager's dialog-hide time and mode, alpha 255); false
// when nothing started.
bool AnimateDialogHide(TSkDialogWnd& dialog);

}  // namespace ad::skin::forms
