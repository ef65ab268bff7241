// TWinControl: the windowed control of the class-library layer. Properties live
// in the object and are applied to the window when it exists; the window is
// made on demand (when shown or when its handle is asked for) from a window
// class named after the control's class ("TButton"), superclassing the system
// control it wraps. Every window has one message entry point, WndProc, which
// hands messages to virtual handlers named after them; whatever a handler does
// not take goes to the previous window procedure. Notifications that the system
// sends to a parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM,
// WM_MEASUREITEM, WM_H/VSCROLL) are reflected to the child control they concern
// as CN_* messages sent to its window, and property changes are announced with
// CM_* notices (framework/Messages.h), so that layers hooking a control's
// window see both.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Component.h"
#include "framework/Graphics.h"
#include "framework/Messages.h"
#include "framework/MouseHover.h"

namespace ad {

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;
TShiftState KeyboardShiftState();
// The shift state a mouse message's wParam (MK_*) names, Alt from the keyboard.
TShiftState MouseShiftState(WPARAM keys);
// Whether a window has anything outside its client area (a border, an edge,
// scroll bars); a top-level window always counts. A control without one
// leaves its frame paint to nobody: the system's would draw nothing.
bool HasFrameArea(HWND wnd);
// The window of ours whose WM_PAINT this thread is handling now (the innermost
// when paints nest), also while it paints into a DC it was given, as printing
// does: where a picture drawn into such a memory DC shows. Null outside.
HWND PaintingWindow();
// Where that window's client corner lies in the device coordinates of dc,
// the DC its paint was given (a print's DC may start elsewhere: at the
// window's corner, at a parent's); (0, 0) for any other DC.
POINT PaintingClientOrigin(HDC dc);
// Whether ch is the caption's accelerator: the character after its single
// "&" ("&&" is an ampersand), either case.
bool IsAccel(wchar_t ch, const std::wstring& caption);
// Gives a window the focus as a dialog key does (an accelerator, an arrow, a
// form opening): a control that takes selections (an edit) has its whole
// text selected, as Tab leaves it, so that what is typed next replaces it.
void FocusByKey(HWND wnd);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// What kind of control this is, as layers above read it: it holds other
// controls; it paints all of its rectangle (nothing of the parent shows).
enum TControlStyleFlag : unsigned { csAcceptsControls = 1, csOpaque = 2 };
using TControlStyle = unsigned;
// What the control is doing now: its window is being made; it paints into a
// copy (an image of it is being taken); its form is still being built (inside
// the form's constructor, until the form is created or first shown).
enum TControlStateFlag : unsigned { csCreating = 1, csPaintCopy = 2, csLoading = 4 };
using TControlState = unsigned;
// Reading order and alignment: left to right; right to left (text, alignment
// and scroll bar); right-to-left text and scroll bar with left alignment; only
// the text right to left.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

class TPopupMenu;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A control's message handler (WindowProc): WndProc unless a layer put its own.
using TWndMethod = std::function<void(TMessage& m)>;

// What a control asks of its window when the window is made.
struct TCreateParams {
    std::wstring WinClassName;  // our class name, e.g. L"TButton"
    std::wstring BaseClassName; // system class to superclass; empty: a plain window
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    UINT ClassStyle = CS_DBLCLKS;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
};

class TScaleRound;

class TWinControl : public TComponent {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // --- window ---
    // Makes the window (and its parents') when needed. A graphic control
    // (IsGraphicControl) has none: it makes its parent's and answers null.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Whether this is a graphic control (framework/GraphicControl.h): no
    // window of its own; its parent paints it and hands it the mouse.
    bool IsGraphicControl() const { return graphic_; }
    void DestroyHandle();
    static TWinControl* FromHandle(HWND wnd);  // our control behind a window, or null
    // What another layer keeps for this control's window (the skin: its data
    // and its adapter), found from the window without asking the system, as
    // a window property would; cleared when the window goes.
    enum TLayerSlot { lsData, lsAdapter, lsCount };
    void* LayerData(TLayerSlot slot) const { return layerData_[slot]; }
    void SetLayerData(TLayerSlot slot, void* data) { layerData_[slot] = data; }

    // --- parent and children ---
    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TWinControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
    // Whether the windows of Controls() are all the child windows of this
    // window, so that nobody need ask the system for them: a window of our
    // own class, or of a system class that makes none of its own, unless
    // the control hosts windows others make (HostsForeignWindows).
    bool KnowsChildWindows() const { return handle_ && onlyOurChildren_ && !HostsForeignWindows(); }
    // A control that lets a component of the system put windows into its own
    // (an embedded browser) answers true.
    virtual bool HostsForeignWindows() const { return false; }

    // --- geometry ---
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    RECT ClientRect();
    int ClientWidth();
    int ClientHeight();
    virtual void SetClientSize(int width, int height);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    // Holds back the alignment of the children until the matching
    // EnableAlign; the last EnableAlign aligns them when anything asked for it
    // meanwhile. Pairs nest.
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();
    bool AlignDisabled() const { return alignDisabled_ > 0; }
    // Brings the control to a new scale, M/D of the one it has (125, 100:
    // from 100 % to 125 %): its edges and, unless it follows its parent's,
    // its font height, each by MulDiv. The controls inside it are scaled
    // first, its alignment held back meanwhile. A form scales its client
    // size, and keeps its place unless it lies inside another control. A
    // handler on the way may free the control: the change stops there.
    virtual void ChangeScale(int M, int D);

    // --- state ---
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent visible and a window made; a graphic control:
    // visible on a parent that shows.
    bool Showing();
    bool MouseInControl() const { return graphic_ ? graphicHover_ : hover_.Over(); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    bool Focused();
    virtual void SetFocus();
    bool CanFocus();

    // --- text (Caption and Text are the same window text) ---
    std::string Caption() { return Text(); }
    void SetCaption(const std::string& s) { SetText(s); }
    virtual std::string Text();
    virtual void SetText(const std::string& s);
    std::wstring WideText();
    void SetWideText(const std::wstring& s);

    // --- style and state ---
    TControlStyle ControlStyle = 0;
    // The state flags: csCreating and csPaintCopy as set, csLoading while the
    // form that owns the control (or the form itself) is still being built.
    TControlState ControlState() const;
    // Sets or clears csCreating and csPaintCopy (csLoading follows the form).
    void SetControlState(TControlState flags, bool on);

    // The reading order: the parent's while ParentBiDiMode (the default),
    // else the control's own.
    TBiDiMode BiDiMode() const { return parentBiDiMode_ && parent_ ? parent_->BiDiMode() : biDiMode_; }
    // Takes the mode as the control's own (ParentBiDiMode off); a change
    // updates the window's reading-order and scroll-bar styles and is
    // announced (CM_BIDIMODECHANGED), here and in the children that follow.
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool value);
    bool UseRightToLeftAlignment() const { return BiDiMode() == TBiDiMode::bdRightToLeft; }
    bool UseRightToLeftReading() const { return BiDiMode() != TBiDiMode::bdLeftToRight; }
    bool UseRightToLeftScrollBar() const {
        return BiDiMode() == TBiDiMode::bdRightToLeft || BiDiMode() == TBiDiMode::bdRightToLeftNoAlign;
    }

    // The menu a right click (or the menu key) over the control shows; none
    // by default, and a control without one leaves WM_CONTEXTMENU to its parent.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);

    // --- looks ---
    TFont& Font() { return *font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TFont& EffectiveFont();  // own font, or the parent's while ParentFont
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TColor EffectiveColor() const;
    // To be painted again: the window, or a graphic control's rectangle on
    // its parent's window.
    void Invalidate();
    void Repaint();
    // What waits to be painted of the window (a graphic control: of its
    // parent's) is painted now and reaches the screen before this returns.
    // Wine hands a window's painted bits to the display only when its thread
    // next finds no message waiting (or at a paint's end 50 ms after the last
    // such moment): a long step of the thread right after a paint kept the
    // paint off the screen until the step's end. Messages sent to the thread
    // by other threads meanwhile are handled here, as at any look for one.
    void Update();
    void BringToFront();

    // --- graphic children ---
    // The visible, enabled graphic child at pt (client coordinates), the
    // topmost first; null over none.
    TWinControl* ControlAtPos(POINT pt) const;
    // Paints the visible graphic children that meet dc's clip into dc (its
    // origin at this control's client top-left), in z-order: each gets
    // WM_PAINT with the DC, its origin moved to the child's top-left and
    // clipped to its bounds. Every paint path of the window calls it after
    // painting the window itself (framework/GraphicControl.h).
    void PaintControls(HDC dc);
    bool HasVisibleGraphicControls() const;

    // --- events ---
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Runs OnClick (what a user's click does).
    virtual void Click();

    // The message entry point: dispatches to the handlers below; anything not
    // handled reaches DefaultHandler.
    virtual void WndProc(TMessage& m);
    // The previous window procedure (the system control's, or DefWindowProc).
    void DefaultHandler(TMessage& m);
    // Sends the message to the window; a control without one hands it to
    // its handler (WindowProc) directly (what it leaves to the window answers 0).
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends a notice (CM_*) through the window, so that layers hooking it
    // see it; nothing without a window (its state is read when the window
    // is made) or while the control is being destroyed. A graphic control,
    // which never has a window, gets it through Perform.
    LRESULT SendNotice(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // The handler every message of the control goes to: WndProc unless a
    // layer replaced it (the skin does so for a control without a window,
    // which it cannot hook through one). A layer keeps the handler it
    // replaces and hands on what it leaves; an empty one puts WndProc back.
    TWndMethod WindowProc();
    void SetWindowProc(TWndMethod proc) { windowProc_ = std::move(proc); }

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    // After the window exists: apply state that the window keeps itself.
    virtual void CreateWindowHandle();
    virtual void AfterCreateWnd() {}
    virtual void BeforeDestroyWnd() {}
    // Makes the window again (through CM_RECREATEWND, whose handler does it).
    void RecreateWnd();
    // Sends CM_SHOWINGCHANGED to this control and those inside it whose
    // Showing changed.
    void UpdateShowing();
    // Moves the window to the stored bounds (a combo box adds its drop-down list).
    virtual void ApplyBounds();
    void UpdateStyle(DWORD add, DWORD remove);
    void UpdateExStyle(DWORD add, DWORD remove);

    // Message handlers (one per message this layer takes).
    virtual void WMCommand(TMessage& m);
    virtual void WMNotify(TMessage& m);
    virtual void WMCtlColor(TMessage& m);
    virtual void WMDrawItem(TMessage& m);
    virtual void WMMeasureItem(TMessage& m);
    virtual void WMScroll(TMessage& m);
    virtual void WMEraseBkgnd(TMessage& m);
    // WM_PAINT; with a DC in wParam the control paints into that DC.
    virtual void WMPaint(TMessage& m);
    // Erases and paints into the given DC as the flags ask (PRF_ERASEBKGND, PRF_CLIENT).
    virtual void WMPrintClient(TMessage& m);
    virtual void WMSize(TMessage& m);
    virtual void WMMove(TMessage& m);
    void WMWindowPosChanged(TMessage& m);
    virtual void WMKeyDown(TMessage& m);
    virtual void WMKeyUp(TMessage& m);
    virtual void WMChar(TMessage& m);
    virtual void WMMouseButton(TMessage& m);
    virtual void WMMouseMove(TMessage& m);
    virtual void WMSetFocus(TMessage& m);
    virtual void WMKillFocus(TMessage& m);
    virtual void WMNCDestroy(TMessage& m);

    // Reflected notifications: the CN_* messages the parent sends, handed to
    // these; true (a brush for CNCtlColor) when taken.
    virtual bool CNCommand(WORD code) { (void)code; return false; }
    virtual bool CNNotify(NMHDR* hdr, LRESULT& result) { (void)hdr; (void)result; return false; }
    virtual HBRUSH CNCtlColor(HDC dc);
    virtual bool CNDrawItem(DRAWITEMSTRUCT* dis) { (void)dis; return false; }
    virtual bool CNMeasureItem(MEASUREITEMSTRUCT* mis) { (void)mis; return false; }
    virtual bool CNScroll(UINT msg, WORD code) { (void)msg; (void)code; return false; }
    // The stand-in of a control without a window of its own: its parent shows
    // through, so its erase and colour paths paint the parent's background
    // (through the installed painter, framework/ParentBackground.h) instead of
    // a flat colour.
    virtual bool ShowsParentBackground() const { return false; }
    // Announces that the control's value changed (CM_CHANGED).
    void Changed();

    // Painting of controls that paint themselves (no system control beneath).
    virtual void Paint(HDC dc, const RECT& clip) { (void)dc; (void)clip; }
    virtual bool PaintsItself() const { return false; }

    // Keyboard events; return true when the key was consumed.
    bool DoKeyDown(WORD& key, TShiftState shift);
    bool DoKeyPress(wchar_t& key);

    // A key that reaches target (this control or one inside it) passes the
    // controls that hold it before target's own events: each hook hands it to
    // the parent unless overridden (a form with key preview takes it there).
    // True when the key was consumed.
    virtual bool PreviewKeyDown(TWinControl* target, WORD& key, TShiftState shift);
    virtual bool PreviewKeyPress(TWinControl* target, wchar_t& key);
    virtual void PreviewKeyUp(TWinControl* target, WORD& key, TShiftState shift);
    // A key down that target's own events left alone, handed up the same way.
    virtual bool UnhandledKeyDown(TWinControl* target, WORD& key, TShiftState shift);
    // Control (this one or one inside it) got the keyboard focus, handed up
    // the same way: a form keeps it, to give the focus back when it is
    // activated again.
    virtual void ControlFocused(TWinControl* control);

    virtual void FontChanged();
    virtual void ColorChanged();
    // The parts of ChangeScale: the controls inside, each by its own
    // ChangeScale, each once (those a handler frees, makes or moves on the
    // way included); the font height, unless the parent's font is followed.
    void ScaleControls(int M, int D);
    void ScaleFont(int M, int D);
    void AlignControls();
    HBRUSH BackgroundBrush();

    // Shows the control's popup menu for a WM_CONTEXTMENU (lParam -1: from
    // the keyboard, at the control's top left); false when it has none.
    virtual bool DoContextPopup(TMessage& m);

    HWND handle_ = nullptr;
    bool visible_ = true;
    bool loading_ = false;  // a form under construction sets it
    bool graphic_ = false;  // TGraphicControl sets it

private:
    friend LRESULT CALLBACK ControlWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class TGraphicControl;
    // The message through WindowProc.
    void RunWindowProc(TMessage& m);
    // A mouse message over (or captured by) a graphic child handed to it in
    // its coordinates; true when a child took it.
    bool RouteMouseToGraphicControl(TMessage& m);
    // The graphic child under the mouse changed: leave and enter notices.
    void SetMouseControl(TWinControl* control);
    // WM_SETCURSOR and WM_CONTEXTMENU over a graphic child, handed to it.
    bool RouteSetCursor(TMessage& m);
    bool RouteContextMenu(TMessage& m);
    // Whether a graphic child that takes the mouse lies at a screen point
    // (as WM_NCHITTEST carries it).
    bool GraphicControlAtScreenPoint(LPARAM screenPoint) const;
    // The rectangle on the parent's window to be painted again (a graphic control).
    void InvalidateOnParent(const RECT& bounds);
    void Attach(HWND wnd);
    void Detach();
    void* layerData_[lsCount] = {};
    // Hands a parent's notification to child as CN_BASE + msg; true when
    // the child (or a layer hooking its window) took it.
    static bool ReflectToChild(TWinControl* child, TMessage& m);
    void DispatchReflected(TMessage& m);
    // Turns mouse moves and leaves into CM_MOUSEENTER / CM_MOUSELEAVE.
    void TrackMouse(UINT msg);
    void DoFontChanged();
    void DoColorChanged();
    // The reading order may have changed: window styles, notice, children.
    void BiDiModeChanged(TBiDiMode before);
    void InsertControl(TWinControl* c);
    void RemoveControl(TWinControl* c);
    void CreateChildHandles();
    // Puts a window made after some of its siblings in its place among them.
    void TakeZOrderPlace();
    void ApplyParentFont();
    void ApplyParentColor();

    TWinControl* parent_ = nullptr;
    std::vector<TWinControl*> controls_;
    WNDPROC defProc_ = nullptr;
    bool onlyOurChildren_ = false;  // of the window's class (KnowsChildWindows)
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool enabled_ = true;
    bool tabStop_ = false;
    std::wstring text_;
    std::unique_ptr<TFont> font_;
    unsigned appliedFontGeneration_ = 0;  // the font's generation FontChanged last saw
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    OwnedBrush brush_;
    TColor brushColor_ = clNone;
    bool aligning_ = false;
    int alignDisabled_ = 0;
    bool alignPending_ = false;
    TControlState state_ = 0;
    TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
    bool parentBiDiMode_ = true;
    TComponentLink<TPopupMenu> popupMenu_;
    bool showing_ = false;
    TMouseHover hover_;
    TWndMethod windowProc_;
    // A parent's graphic children: the one the mouse is over, the one that
    // got a button down and keeps the mouse until the buttons are up.
    TComponentLink<TWinControl> mouseControl_;
    TComponentLink<TWinControl> captureControl_;
    bool graphicHover_ = false;  // a graphic control: the mouse is over it
    bool clicked_ = false;       // a graphic control: a left button down came (and no up yet)
    // The scale change that began at this control, while it runs (its
    // ScaleControls owns it); the controls inside find it here.
    TScaleRound* scaleRound_ = nullptr;
};

using TControl = TWinControl;

// Runs f with the control's alignment held back (DisableAlign, then
// EnableAlign, also when f throws; not when a handler run by f freed the
// control).
template <class F>
void WithAlignHeld(TWinControl& control, F&& f) {
    const TComponentLink<TWinControl> alive(&control);
    control.DisableAlign();
    try {
        f();
    } catch (...) {
        if (alive.Get()) control.EnableAlign();
        throw;
    }
    if (alive.Get()) control.EnableAlign();
}

// A control of a form's description: owned by owner, placed in parent at the
// given bounds, with its name and (when not empty) its caption.
template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const std::string& name, int x, int y, int w, int h,
               const std::string& caption = "") {
    T* c = new T(owner);
    c->Name = name;
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

}  // namespace ad
