// The report grid's window.
#include "grid/GridWindow.h"

#include <windowsx.h>

#include <utility>

#include "base/WinText.h"
#include "framework/FocusWindow.h"
#include "framework/Handles.h"
#include "framework/HintWindow.h"
#include "grid/GdiCanvas.h"
#include "grid/SpinEdit.h"

namespace ad::grid {

namespace {
constexpr int kHeaderItemPart = 1;  // HP_HEADERITEM

// Tries a cursor resource of the executable first and otherwise uses a system cursor. crRowDrag
// has no resource of its own, and unknown shapes get the arrow.
HCURSOR GridCursor(int shape) {
    const wchar_t* resource = nullptr;
    const wchar_t* fallback = IDC_ARROW;
    switch (shape) {
        case crHorzSplit: resource = L"HORZSPLIT"; fallback = IDC_SIZEWE; break;
        case crColumnNoDrag: resource = L"COLUMNNODRAG"; fallback = IDC_NO; break;
        case crRowDrag: fallback = IDC_SIZENS; break;
        case crVertSplit: resource = L"VERTSPLIT"; fallback = IDC_SIZENS; break;
        case crIndicatorSelect: resource = L"INDICATORSELECT"; fallback = IDC_ARROW; break;
        default: break;
    }
    if (resource)
        if (HCURSOR own = ::LoadCursorW(::GetModuleHandleW(nullptr), resource)) return own;
    return ::LoadCursorW(nullptr, fallback);
}

// The framework's plain hint window, for applications that name no hint
// window class of their own.
class TPlainGridHint : public TAppHintWindow {
public:
    // Each override forwards to a framework THintWindow that has no owner.
    TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) override {
        return window_.CalcHintRect(MaxWidth, AHint, AData);
    }
    void ActivateHintData(const TRect& Rect, const std::string& AHint, void*) override { window_.ActivateHint(Rect, AHint); }
    TRect CalcWideTextHintRect(int MaxWidth, std::u16string_view AHint) override {
        return window_.CalcWideTextHintRect(MaxWidth, AHint);
    }
    void ActivateWideTextHint(const TRect& Rect, std::u16string_view AHint) override {
        window_.ActivateWideTextHint(Rect, AHint);
    }
    // Releases the handle only if one exists, so calling it repeatedly, or before any hint was
    // shown, does nothing.
    void ReleaseHint() override {
        if (window_.HandleAllocated()) window_.ReleaseHandle();
    }
    HWND WindowHandle() override { return window_.HandleAllocated() ? window_.Handle() : nullptr; }

private:
    THintWindow window_{nullptr};
};
}  // namespace

TReportGridWindow::TReportGridWindow(TComponent* AOwner)
    : TRgScrollControl(AOwner), Grid(*this, HorzScrollBar, VertScrollBar) {
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetColor(clWindow);
}

TReportGridWindow::~TReportGridWindow() {
    // The hint window is released before the theme handle is closed.
    HideHint();
    theme_.Close();
}

bool TReportGridWindow::HintAllowed(bool TextFit) const {
    TWinControl* self = const_cast<TReportGridWindow*>(this);
    // The parent form must be active. When TextFit is true, the application's ShowHint setting is
    // not consulted.
    return IsParentFormActive(self) && (TextFit || (Application && Application->ShowHint));
}

void TReportGridWindow::ShowHint(const TPoint& At, int MaxWidth, const std::u16string& Text) {
    if (!handle_ || Text.empty()) return;
    // The hint window is created on first use: the application's HintWindowClass if one is set,
    // otherwise the plain one.
    if (!hint_) {
        if (Application && Application->HintWindowClass) hint_ = Application->HintWindowClass();
        else hint_ = std::make_unique<TPlainGridHint>();
    }
    // Text the system's code page holds goes as 8-bit text; other text whole.
    const std::string ansi = Utf16ToAnsi(Text);
    // A lossless round trip through the code page means the 8-bit path shows the same text. Any
    // lossy character sends the whole text down the wide path.
    const bool inCodePage = AnsiToUtf16(ansi) == Text;
    TRect r = inCodePage ? hint_->CalcHintRect(MaxWidth, ansi, nullptr) : hint_->CalcWideTextHintRect(MaxWidth, Text);
    POINT p{At.X, At.Y};
    ::ClientToScreen(handle_, &p);
    // Only the size of the calculated rectangle is kept; it is moved to the screen point of At.
    r = TRect{p.x, p.y, p.x + r.Width(), p.y + r.Height()};
    if (inCodePage) hint_->ActivateHintData(r, ansi, nullptr);
    else hint_->ActivateWideTextHint(r, Text);
}

void TReportGridWindow::ShowColumnDrag(TRgCustomColumn& Column, const TRect& Box, int ArrowX) {
    if (!handle_) return;
    // The box and both arrows are created together on first use, so a non-null dragBox_ means all
    // three exist.
    if (!dragBox_) {
        dragBox_ = std::make_unique<TColumnDragBox>(nullptr);
        downArrow_ = std::make_unique<TDragArrow>(nullptr, false);
        upArrow_ = std::make_unique<TDragArrow>(nullptr, true);
    }
    POINT corner{Box.Left, Box.Top};
    ::ClientToScreen(handle_, &corner);
    dragBox_->ShowAt(Column, TRect{corner.x, corner.y, corner.x + Box.Width(), corner.y + Box.Height()});
    // A negative ArrowX shows the box without any drop arrows.
    if (ArrowX < 0) {
        downArrow_->HideArrow();
        upArrow_->HideArrow();
        return;
    }
    POINT at{ArrowX, 0};
    ::ClientToScreen(handle_, &at);
    // The down arrow sits 12 pixels above the top of the client area. The up arrow sits at the
    // bottom edge of the header.
    downArrow_->ShowAt(at.x, at.y - 12);
    upArrow_->ShowAt(at.x, at.y + Grid.HeaderSize() - 1);
}

void TReportGridWindow::HideColumnDrag() {
    // Each part is checked because none exists before the first column drag.
    if (dragBox_) dragBox_->HideBox();
    if (downArrow_) downArrow_->HideArrow();
    if (upArrow_) upArrow_->HideArrow();
}

void TReportGridWindow::HideHint() {
    if (hint_) hint_->ReleaseHint();
}

void TReportGridWindow::CreateParams(TCreateParams& params) {
    TRgScrollControl::CreateParams(params);
    // Dropping the redraw-on-resize class styles stops a resize from invalidating the whole
    // window.
    params.ClassStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
    // The border style is baked into the window's extended style, which is why BorderChanged
    // recreates the window.
    if (Grid.BorderStyle() == bsSingle) params.ExStyle |= WS_EX_STATICEDGE;
    else params.ExStyle &= ~static_cast<DWORD>(WS_EX_STATICEDGE);
}

void TReportGridWindow::AfterCreateWnd() {
    TRgScrollControl::AfterCreateWnd();
    // The theme needs a window handle, so it is opened only after the window exists. The scroll
    // bars are then brought up to date.
    theme_.Open(handle_, L"header");
    Grid.UpdateHorzScrollBar();
    Grid.UpdateVertScrollBar();
}

void TReportGridWindow::BeforeDestroyWnd() {
    theme_.Close();
    TRgScrollControl::BeforeDestroyWnd();
}

TSize TReportGridWindow::ClientSize() const {
    // Before a handle exists, the control's bounds stand in for the client size.
    if (!handle_) return TSize{Width(), Height()};
    RECT r{};
    ::GetClientRect(handle_, &r);
    return TSize{r.right, r.bottom};
}

void TReportGridWindow::InvalidateRect(const TRect& r) {
    if (!handle_ || IsEmpty(r)) return;
    RECT rc = ToRECT(r);
    ::InvalidateRect(handle_, &rc, FALSE);
}

void TReportGridWindow::ScrollArea(int dx, int dy, const TRect& area) {
    if (!handle_) return;
    RECT clip = ToRECT(area);
    ::ScrollWindowEx(handle_, dx, dy, &clip, &clip, nullptr, nullptr, SW_INVALIDATE);
}

void TReportGridWindow::ScrollContent(TRgCustomScrollBar* Bar, int DX, int DY) {
    // The scroll areas are recomputed before the base class scrolls.
    HorzScrollRect = Grid.HorzScrollArea();
    VertScrollRect = Grid.VertScrollArea();
    if (Bar->Kind() == sbHorizontal) {
        // The header, input row and footer move with the cells: the band right
        // of the fixed columns, the whole height.
        Grid.EndEditing();
    } else if (DY != 0) {
        Grid.EndEditing();
    }
    Grid.CancelHint();
    TRgScrollControl::ScrollContent(Bar, DX, DY);
    // After a horizontal move the whole grid is invalidated rather than only the uncovered strip.
    if (Bar->Kind() == sbHorizontal && DX != 0) Grid.Invalidate();
}

bool TReportGridWindow::Focused() const {
    HWND focus = FocusedWindow();
    // Counts as focused when a child of the grid, such as an open editor, has the focus.
    return handle_ && (focus == handle_ || ::IsChild(handle_, focus));
}

bool TReportGridWindow::VisualStyles() const { return theme_.Get() != nullptr; }

void TReportGridWindow::FocusNextControl(bool forward) {
    if (forward) TabToNext();
    else TabToPrevious();
}

void TReportGridWindow::BorderChanged() {
    if (handle_) RecreateWnd();
}

void TReportGridWindow::RepaintBorder() {
    if (handle_) ::RedrawWindow(handle_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The window rectangle is turned into window coordinates, and the client rectangle is offset into
// the same frame, so inner marks the client area inside all.
void TReportGridWindow::PaintBorder(HDC dc) {
    if (!handle_) return;
    RECT window{}, client{};
    ::GetWindowRect(handle_, &window);
    ::GetClientRect(handle_, &client);
    RECT all{0, 0, window.right - window.left, window.bottom - window.top};
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    RECT inner = client;
    ::OffsetRect(&inner, origin.x - window.left, origin.y - window.top);
    switch (Grid.BorderLook()) {
        case blOfficeFrame: {
            OwnedBrush brush(::CreateSolidBrush(ColorToRGB(TRgCustomGridControl::OfficeBorderColor())));
            ::FrameRect(dc, &all, brush.Get());
            break;
        }
        case blThemed: {
            // The client area is excluded from clipping so the themed part paints only the frame.
            // SaveDC and RestoreDC undo the exclusion.
            int saved = ::SaveDC(dc);
            ::ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
            ThemeLibrary().DrawThemePart(handle_, dc, FromRECT(all), 0, 0, L"listview");
            ::RestoreDC(dc, saved);
            break;
        }
        default: break;
    }
}

void TReportGridWindow::SetMouseCapture(bool capture) {
    if (!handle_) return;
    if (capture) {
        ::SetCapture(handle_);
    } else if (::GetCapture() == handle_) {
        // Raised around the grid's own release so that the WM_CAPTURECHANGED branch in WndProc
        // does not report a lost capture.
        releasingCapture_ = true;
        ::ReleaseCapture();
        releasingCapture_ = false;
    }
}

void TReportGridWindow::InvertLine(int x1, int y1, int x2, int y2) {
    if (!handle_ || x1 < 0 || y1 < 0) return;
    WindowDC dc(handle_);
    if (!dc.Get()) return;
    // R2_NOT inverts the pixels, so drawing the same line twice erases it again. Negative start
    // coordinates are ignored.
    int old = ::SetROP2(dc.Get(), R2_NOT);
    ::MoveToEx(dc.Get(), x1, y1, nullptr);
    ::LineTo(dc.Get(), x2, y2);
    ::SetROP2(dc.Get(), old);
}

void TReportGridWindow::InvertVertLine(int x) { InvertLine(x, 0, x, ClientSize().cy); }

void TReportGridWindow::InvertHorzLine(int y) { InvertLine(0, y, ClientSize().cx, y); }

bool TReportGridWindow::DrawHeaderItem(ICanvas& canvas, const TRect& rect, THeaderItemState state) {
    auto* gdi = dynamic_cast<TGdiCanvas*>(&canvas);
    // Returns false when the canvas is not GDI or no theme is open, which leaves the caller to
    // draw the header item itself.
    if (!gdi || !theme_.Get()) return false;
    return theme_.Draw(gdi->Handle(), kHeaderItemPart, state, ToRECT(rect));
}

void TReportGridWindow::Paint(HDC dc, const RECT& clip) {
    // Painted into a bitmap in memory and copied to the window in one go:
    // many small calls on a window's DC each cost a round trip to the display.
    int w = clip.right - clip.left, h = clip.bottom - clip.top;
    if (w <= 0 || h <= 0) return;
    OwnedMemoryDC memory(::CreateCompatibleDC(dc));
    DibSection32 bitmap(w, h);
    // If the memory DC or bitmap cannot be made, the grid paints straight onto the window DC
    // instead.
    if (!memory || !bitmap) {
        TGdiCanvas canvas(dc);
        Grid.Paint(canvas, FromRECT(clip));
        return;
    }
    SelectObjectScope select(memory.Get(), bitmap.Get());
    // The window DC's current font is carried into the memory DC so text measures and draws the
    // same.
    SelectObjectScope font(memory.Get(), ::GetCurrentObject(dc, OBJ_FONT));
    ::SetWindowOrgEx(memory.Get(), clip.left, clip.top, nullptr);
    {
        TGdiCanvas canvas(memory.Get());
        canvas.SetBrushStyle(bsSolid);
        Grid.Paint(canvas, FromRECT(clip));
    }
    ::BitBlt(dc, clip.left, clip.top, w, h, memory.Get(), clip.left, clip.top, SRCCOPY);
}

void TReportGridWindow::MeasureWith(const std::function<void(ICanvas&)>& Use) {
    if (!handle_) return;
    WindowDC dc(handle_);
    if (!dc.Get()) return;
    TGdiCanvas canvas(dc.Get());
    Use(canvas);
}

std::unique_ptr<IGridEditor> TReportGridWindow::CreateEditor(TRgCustomColumn& Column) {
    std::unique_ptr<TRgCustomEdit> editor;
    // Number columns get a spin editor, other columns with an editor class get a plain edit, and
    // the rest get no editor (null). Any editor starts hidden and parented to this window.
    if (dynamic_cast<TRgNumberColumn*>(&Column)) editor = std::make_unique<TRgSpinEdit>(nullptr);
    else if (Column.HasEditorClass()) editor = std::make_unique<TRgEdit>(nullptr);
    else return nullptr;
    editor->SetVisible(false);
    editor->SetParent(this);
    return editor;
}

void TReportGridWindow::FocusGrid() {
    if (handle_ && CanFocus()) SetFocus();
}

void TReportGridWindow::AdoptEditor(IGridEditor& Editor) {
    // Only an editor that is a window control and belongs to another parent is hidden and
    // re-parented.
    if (auto* control = dynamic_cast<TWinControl*>(&Editor); control && control->Parent() != this) {
        control->SetVisible(false);
        control->SetParent(this);
    }
}

void TReportGridWindow::PaintTo(HDC dc) {
    TSize s = ClientSize();
    TGdiCanvas canvas(dc);
    Grid.Paint(canvas, TRect{0, 0, s.cx, s.cy});
}

unsigned TReportGridWindow::ShiftOf(WPARAM keys) const {
    unsigned shift = 0;
    // Maps the mouse message key flags to the grid's modifier bits.
    if (keys & MK_SHIFT) shift |= gsShift;
    if (keys & MK_CONTROL) shift |= gsCtrl;
    return shift;
}

void TReportGridWindow::ChangeScale(int M, int D) {
    // A resize handler run on the way may free the window.
    const TComponentLink<TWinControl> self(this);
    {
        // The window's own scale resizes it: the grid's scale that follows
        // brings the column widths, slides and row heights along.
        const bool outer = std::exchange(scaling_, true);
        TRgScrollControl::ChangeScale(M, D);
        // If the window was freed during scaling, no member is touched again.
        if (!self.Get()) return;
        scaling_ = outer;
    }
    Grid.ChangeScale(M, D);
    // Rows scrolled out at the top come back now that they have their new heights.
    Grid.RowsScaled();
}

void TReportGridWindow::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A click first takes focus, so the grid's mouse handling sees a focused window.
            if (CanFocus() && !Focused()) SetFocus();
            TGridMouseButton button = m.Msg == WM_RBUTTONDOWN ? gmbRight : gmbLeft;
            Grid.MouseDown(button, ShiftOf(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam),
                           m.Msg == WM_LBUTTONDBLCLK);
            m.Result = 0;
            return;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // Release and move go to the grid first and then on to the base class.
            Grid.MouseUp(m.Msg == WM_RBUTTONUP ? gmbRight : gmbLeft, ShiftOf(m.WParam), GET_X_LPARAM(m.LParam),
                         GET_Y_LPARAM(m.LParam));
            TRgScrollControl::WndProc(m);
            return;
        case WM_MOUSEMOVE:
            Grid.MouseMove(ShiftOf(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
            TRgScrollControl::WndProc(m);
            return;
        case WM_CAPTURECHANGED:
            // Taken by another window (or let go by someone else): a drag of
            // the grid's own cannot end with a release any more.
            if (!releasingCapture_ && reinterpret_cast<HWND>(m.LParam) != handle_) Grid.MouseCaptureLost();
            break;
        case CM_MOUSEENTER:
            Grid.MouseEnter();
            m.Result = 0;
            return;
        case CM_MOUSELEAVE:
            Grid.MouseLeave();
            m.Result = 0;
            return;
        case WM_SETCURSOR:
            // Only the client area uses the grid's cursor, and only while not Rolling. Otherwise
            // default handling picks the cursor.
            if (LOWORD(m.LParam) == HTCLIENT && !Rolling) {
                ::SetCursor(GridCursor(cursor_));
                m.Result = TRUE;
                return;
            }
            break;
        case WM_MOUSEWHEEL: {
            // The wheel delta is signed: positive for rolling away from the user.
            short delta = GET_WHEEL_DELTA_WPARAM(m.WParam);
            Grid.MouseWheel(delta, ShiftOf(GET_KEYSTATE_WPARAM(m.WParam)));
            m.Result = 0;
            return;
        }
        case WM_KEYDOWN: {
            WORD key = static_cast<WORD>(m.WParam);
            TShiftState state = KeyboardShiftState();
            // A key handled by DoKeyDown never reaches the grid.
            if (DoKeyDown(key, state)) {
                m.Result = 0;
                return;
            }
            // Converts the keyboard TShiftState into the grid's gsShift and gsCtrl bits.
            unsigned shift = ((state & ssShift) ? gsShift : 0u) | ((state & ssCtrl) ? gsCtrl : 0u);
            Grid.KeyDown(key, shift);
            m.Result = 0;
            return;
        }
        case WM_CHAR: {
            wchar_t key = static_cast<wchar_t>(m.WParam);
            // A character consumed by DoKeyPress, or one that becomes zero, is not passed on.
            if (!DoKeyPress(key) && key) Grid.KeyPress(static_cast<char16_t>(key));
            m.Result = 0;
            return;
        }
        case WM_GETDLGCODE:
            // The grid asks for Tab only with WantTabs set, at least one visible column, and rows
            // or an active input row. Otherwise Tab moves focus on to the next control.
            m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS |
                       (Grid.WantTabs && Grid.Columns().VisibleCount() > 0 &&
                                (Grid.RowCount() > 0 || Grid.InputRowActive())
                            ? DLGC_WANTTAB
                            : 0);
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // The base class handles focus first; the grid is then told whether it gained focus.
            TRgScrollControl::WndProc(m);
            Grid.FocusChanged(m.Msg == WM_SETFOCUS);
            // Leaving for a window that is not the grid's editor ends an edit.
            HWND to = reinterpret_cast<HWND>(m.WParam);
            if (m.Msg == WM_KILLFOCUS && !(to && ::IsChild(handle_, to))) Grid.FocusLeftGrid();
            return;
        }
        case WM_SIZE: {
            // The resize handler may free the window.
            const TComponentLink<TWinControl> self(this);
            TRgScrollControl::WndProc(m);
            if (!self.Get()) return;
            TSize size = ClientSize();
            // ClientResized receives the previous size, since exchange returns it while storing
            // the new one, and whether scaling is in progress.
            if (size.cx != lastSize_.cx || size.cy != lastSize_.cy)
                Grid.ClientResized(std::exchange(lastSize_, size), scaling_);
            return;
        }
        case WM_NCPAINT: {
            // The base class paints the non-client area first. The office frame and themed border
            // are then drawn over it using the whole-window DC.
            TRgScrollControl::WndProc(m);
            TGridBorderLook look = Grid.BorderLook();
            if (look == blOfficeFrame || look == blThemed) {
                WindowDC dc(handle_, WindowDC::WholeWindow{});
                if (dc.Get()) PaintBorder(dc.Get());
            }
            return;
        }
        case WM_THEMECHANGED:
            // Reopens the header theme for the new visual style, then repaints everything.
            theme_.Open(handle_, L"header");
            Grid.Invalidate();
            m.Result = 0;
            return;
        default: break;
    }
    TRgScrollControl::WndProc(m);
}

}  // namespace ad::grid
