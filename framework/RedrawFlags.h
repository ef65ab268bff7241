// The RedrawWindow flag sets that windows of the system ask for again and
// again, by what they redraw: the client area, the frame too, the child
// windows too; now (RDW_UPDATENOW) or at the next paint; erased first or not.
#pragma once

#include <windows.h>

namespace ad {

constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_UPDATENOW;
constexpr UINT kRedrawErasedNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr UINT kRedrawFrame = RDW_INVALIDATE | RDW_FRAME;
constexpr UINT kRedrawFrameErased = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME;
constexpr UINT kRedrawFrameUnerased = RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE;
constexpr UINT kRedrawFrameNow = RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW;
constexpr UINT kRedrawFrameErasedNow = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW;
// The same for the window alone, none of its children.
constexpr UINT kRedrawFrameErasedNowNoChildren = kRedrawFrameErasedNow | RDW_NOCHILDREN;
constexpr UINT kRedrawChildrenNow = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW;
constexpr UINT kRedrawChildrenErasedNow = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;
// The window whole: frame, client area and every child window, erased.
constexpr UINT kRedrawWhole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
constexpr UINT kRedrawWholeNow = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

}  // namespace ad
