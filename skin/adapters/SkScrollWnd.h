// TSkScrollWnd: the adapter base of every window whose standard scroll bars
// are replaced by skinned ones. It reserves the bars' space in the window's
// non-client area itself, paints bars, corner and size grip from the skin's
// scroll sections (a form's bars without the skin's track in the system's
// look), answers hit tests for them and runs the mouse (arrows,
// page areas, thumb drag, hover) with its own capture and timers, sending
// the window the ordinary WM_HSCROLL and WM_VSCROLL.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/Geometry.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/controls/skScrollParts.h"
#include "skin/engine/win/SkinCacheImage.h"

namespace ad::skin::adapters {

class TSkScrollWnd;

// Flags of a bar.
constexpr uint16_t kBarArrowsDisabled = 3;  // both arrows disabled (bits 1 and 2)
constexpr uint16_t kBarFirstArrowOff = 1;
constexpr uint16_t kBarSecondArrowOff = 2;
constexpr uint16_t kBarEnabledWhenScrolls = 4;
constexpr uint16_t kBarInStyle = 8;  // the window style has the bar

// Timers on the adapted window.
constexpr UINT_PTR kScrollHoverTimer = 0xFFF2;       // every 20 ms while the mouse is over a bar
constexpr UINT_PTR kScrollFirstRepeatTimer = 0xFFFD; // 300 ms after an arrow or track press
constexpr UINT_PTR kScrollRepeatTimer = 0xFFFE;      // every 55 ms after that

// One skinned bar of an adapted window.
struct TSkScrollBar {
    uint16_t Flags = 0;
    int Kind = 0;  // SB_HORZ or SB_VERT
    int DefaultWidth = -1, DefaultButtonSize = -1;
    int EndInset = 0, StartInset = 0;
    int MinThumbSize = controls::kMinThumbSize;
    bool HasStartInset = false, HasEndInset = false;
    TSkScrollWnd* Adapter = nullptr;
    bool Visible = false;  // the space is reserved (decided on each WM_NCCALCSIZE)
    SCROLLINFO ScrollInfo{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};

    bool Vertical() const { return Kind == SB_VERT; }
    controls::TScrollRange Range() const;
};

// The mouse over the bars: one record for the process, since one bar at a
// time is hovered, pressed or dragged.
struct TSkScrollMouse {
    int TrackedBar = -1;  // SB_HORZ / SB_VERT of the pressed or dragged bar, -1 none
    int HotBar = -1;
    int HotPart = controls::spNone;
    int PressedPart = controls::spNone;
    HWND Window = nullptr;  // the window under the mouse or holding the press
    UINT ScrollMsg = 0;     // WM_HSCROLL or WM_VSCROLL of the tracked bar
    UINT_PTR HoverTimer = 0, RepeatTimer = 0;
    int LastPos = 0;        // the last thumb position sent
    TRect HotRect;          // the hot bar (screen), watched by the hover timer
    TRect DragBar;          // the bar (screen) when the drag started, less its insets
    int DragOffset = 0;     // the mouse inside the thumb
    int DragThumb = 0;      // the thumb's length
    int DragThumbStart = 0; // the thumb's start along the bar, in bar coordinates
};
const TSkScrollMouse& ScrollMouse();

class TSkScrollWnd : public TSkMainWnd {
public:
    TSkScrollBar& HorzBar() { return horz_; }
    TSkScrollBar& VertBar() { return vert_; }
    TSkScrollBar& Bar(int kind) { return kind == SB_VERT ? vert_ : horz_; }
    bool Tracking() const { return tracking_; }
    bool Scrolling() const { return scrolling_; }
    bool LeftScrollBar() const { return leftScrollBar_; }
    bool EdgesKnown() const { return edgesKnown_; }
    // The window is a skinned form and the skin data its provider's: the
    // provider answers the window's skin commands and keeps its hover, and
    // the bars lie over the form's own image.
    bool FormWindow() const;
    bool BarlessForm() const;
    int LeftEdge() const { return leftEdge_; }
    int TopEdge() const { return topEdge_; }
    int RightEdge() const { return rightEdge_; }

    // Re-reads both bars' scroll info of a visible window that is not
    // updating; repaints them when asked (and no window animation runs).
    void RefreshScrollInfo(bool repaint);
    // A bar's thickness (thickness) or arrow length.
    int ScrollMetric(const TSkScrollBar& bar, bool thickness) const;
    // The bar's rectangle in screen coordinates (empty when not visible).
    TRect BarRect(const TSkScrollBar& bar) const;
    // The corner square between two visible bars, screen coordinates: two
    // skinned ones, or a skinned one and one the system draws.
    TRect CornerRect() const;
    bool ScrollBarEnabled(const TSkScrollBar& bar) const;
    // The parts of the bar at its rectangle's size (bar coordinates).
    controls::TScrollGeometry Geometry(const TSkScrollBar& bar, const TRect& rect) const;
    // The part at a screen point of the bar; none when the thumb does not fit.
    int PartAt(const TSkScrollBar& bar, TPoint screen) const;
    // Paints the visible bars and the corner into dc (the window DC when null).
    void PaintScrollBars(HDC dc);
    // The adapter runs the bar: its manager's skin has the bar's track
    // section (a form's bars are always its provider's). Otherwise the bar
    // is left to the system, which reserves, paints and runs it.
    bool SkinsBar(const TSkScrollBar& bar) const;
    // The manager's skin has the bar's track section. A form's bar without
    // it is still run by the adapter but drawn in the system's look.
    bool SkinHasTrack(const TSkScrollBar& bar) const;
    // Hands a non-client paint (m: WM_NCPAINT) on to the window clipped to
    // the bars the system draws and their corner, so that it paints nothing
    // else of the frame (a window asked to paint it whole may paint its
    // client over too); nothing without such bars.
    void PaintSystemBars(const TMessage& m);
    // The bars the system draws, as it draws them, into a print DC (window
    // coordinates): its own printing leaves the non-client area out.
    void PrintSystemBars(HDC dc);

    TSkScrollWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                 const TSkSkinParams& params);

protected:
    ~TSkScrollWnd() override;

    // Every message may have the window's procedure set its scroll info with
    // a redraw, which draws the system's bar over the skin's (whether
    // anything moved or not): a look at the bars is asked for once the
    // messages waiting now have been handled (see CheckShownBars).
    bool PreviewMessage(TMessage& m) override;
    std::unique_ptr<TSkinCommonData> CreateSkinData() override;
    void InitAdapter() override;
    void SkinnedWndProc(TMessage& m) override;
    // Stops the mouse tracking when the window goes (WM_DESTROY, WM_NCDESTROY)
    // and passes the message on: true for those messages.
    bool WindowGoes(TMessage& m);
    void UnskinnedWndProc(TMessage& m) override;
    // This layer's handling as the skin's state asks, for descendants that
    // handle messages whether the skin is on or not.
    void ScrollWndProc(TMessage& m);

    // The window's rectangle on the screen.
    TRect WindowRect() const;
    void SetScrolling(bool on) { scrolling_ = on; }
    bool StyleChanging() const { return styleChanging_; }
    void SetStyleChanging(bool on) { styleChanging_ = on; }
    // The scroll message through the redraw lock (SKC_LOCKREDRAW / UNLOCKREDRAW).
    void SendScrollMessage(UINT msg, int code, int pos);
    // Ends this window's bar press or thumb drag, if one runs, as a release
    // does; false when none ran.
    bool EndBarPress();
    // A release keeps the capture (a drop-down list does) and is not passed on.
    virtual bool KeepsCaptureOnRelease() const { return false; }
    // The frame is measured again once the adapter has started (not for a
    // window taken while it is being made: its creation measures it).
    virtual bool RemeasuresFrameAtStart() const { return true; }
    // A section framed thinner than the window, or not framed at all, gives
    // the client the rest of the window's frame (see WidenClientByMargin):
    // the edit family's. Windows that paint a frame of their own whatever the
    // skin (scroll boxes, the MDI client, dialogs, menus) keep it.
    virtual bool WidensClientIntoFrame() const { return false; }

private:
    void NcCalcSize(TMessage& m);
    void WidenClientByMargin(RECT& client, const RECT& window) const;
    void NcHitTest(TMessage& m);
    // The bar a non-client hit code names when the skin draws it (visible);
    // null for other codes and for a bar the system draws and runs.
    TSkScrollBar* SkinnedBarHit(WPARAM hit);
    // Hands the message on with the bars the skin draws taken out of the
    // window's style for the while: the system measures, paints or tracks
    // only its own bars.
    void CallOldProcWithoutSkinnedBars(TMessage& m);
    void NcMouseMove(TMessage& m);
    void NcButtonDown(TMessage& m);
    void MouseMove(TMessage& m);
    void ButtonUp(TMessage& m);
    void Timer(TMessage& m);
    // Ends a press or drag as a release does; releaseCapture false when the
    // capture is already gone.
    void EndPress(bool releaseCapture);
    // The bars the system shows ([0] horizontal, [1] vertical) as it reports
    // them, and the corner between them when it shows both (screen coordinates).
    struct TSystemBars {
        SCROLLBARINFO Info[2]{};
        bool Shown[2]{};
        RECT Corner{};
    };
    TSystemBars SystemBars() const;
    void PaintBar(TSkScrollBar& bar, HDC dc, int forcedThumbStart, int pressedPart);
    void PaintCorner(HDC dc);
    // The bar image sized for a part of the window at a screen rectangle:
    // where it lies in the window and the parent's background under it.
    bool PrepareBarImage(const TRect& screen, TPoint& at, TSkBgCacheRef& bg);
    // What lies under the window's bars, from the window's origin.
    TSkBgCacheRef BarBackground() const;
    void TrackPressed(TPoint screen);
    bool InGripCorner() const;
    void SkinCommand(TMessage& m);
    // Timers off and the shared mouse record cleared when it is this window's.
    void ForgetMouse();
    // What the skin last showed of a bar in the window, kept as it paints
    // it there: the bar's place (window coordinates), the scroll info and
    // enabled state it showed, and a few of its pixels along its client side,
    // where the system draws its own bar.
    struct TShownBar {
        static constexpr int kMarks = 5;
        bool Valid = false;
        RECT Place{};
        int Min = 0, Max = 0, Page = 0, Pos = 0;
        bool Enabled = false;
        POINT At[kMarks]{};
        COLORREF Colour[kMarks]{};
    };
    void KeepShownBar(const TSkScrollBar& bar, HDC dc, TPoint at, bool enabled);
    // The bar as the window shows it is still what the skin showed of it
    // at the window's scroll info now.
    bool StillShown(const TSkScrollBar& bar, HDC dc) const;
    // Paints the skinned bars again where the window's own procedure has
    // drawn the system's over them, or has changed what they show.
    void CheckShownBars();

    TShownBar shown_[2];  // [0] horizontal, [1] vertical
    bool barsCheckAsked_ = false;
    bool checkingBars_ = false;

    // The system function that tells whether a bar is enabled stays bound
    // while an adapter paints bars: without it every bar would look enabled.
    TSkAdapterUnitScope unit_;
    TSkScrollBar horz_, vert_;
    bool tracking_ = false;
    bool scrolling_ = false;
    bool leftScrollBar_ = false;
    bool edgesKnown_ = false;
    bool styleChanging_ = false;
    int leftEdge_ = -1, rightEdge_ = 0, topEdge_ = 0, bottomEdge_ = 0;
    TSkinCacheImage barImage_;  // one bar or the corner at a time, kept between paints
};

// The horizontal (0) or vertical (1) bar of the window's scrolling adapter.
TSkScrollBar* GetScrollBarObject(HWND wnd, int which);
// Sets the minimum thumb length of the horizontal (0), vertical (1) or both
// (3) bars; false when the window has no scrolling adapter.
bool SetMinThumbSize(HWND wnd, int which, int size);

}  // namespace ad::skin::adapters
