// Push button, check box and group box adapters.
#include "skin/adapters/SkButtonWnds.h"

#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"

#include <algorithm>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/image/SkinFadeMath.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinGdiPaint.h"

namespace ad::skin::adapters {

namespace {

// The cache sized to the window with the section of the state over the parent
// in rect (its place in the window is its place in the parent's background:
// a group box's body, which starts half its caption band down, takes the
// parent's rows from there).
bool PaintSectionIntoCache(TSkinCommonData& data, HWND wnd, int state, const TRect& rect) {
    // The cache is sized to the window first. An empty cache leaves nothing to draw into, so
    // returning false stops the caller's PrepareCache before it draws any text or glyphs.
    data.PrepareCacheImage();
    if (data.CacheEmpty()) return false;
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd);
    const TImageView32 image = data.CacheImage->View();
    // The whole image takes the parent's background first, so any see-through part of the section
    // shows the parent. The section is then drawn over it, offset by rect's corner; for a group
    // box that corner is half the caption band down.
    FillFromBackground(image, TRect(0, 0, image.Width, image.Height), background);
    PaintStateCorners(data, background, true, data.HotPatternIndex, data.PatternIndex, image, {rect.Left, rect.Top},
                      rect, state);
    return true;
}


}  // namespace

int ButtonSectionState(int paintState, int sectionStates) {
    // The test table confirms the default paint state is 3. On a section with fewer than four
    // states it maps to 1, so a default button on a three-state section is drawn hot.
    if (paintState == ssDefault && sectionStates < 4) return 1;
    // Other states are clamped into the section's range. Pressed (2) on a two-state section gives
    // 1, and hot (1) on a one-state section gives 0. The max keeps the upper bound at 0 when the
    // section reports no states.
    return std::clamp(paintState, 0, std::max(0, sectionStates - 1));
}

// ---- Shared by the push button and the check box ----

bool TSkCachedButtonWnd::SeeThrough(int state) const {
    const TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    // With no skin or an invalid section index, the parent is never shown through.
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex)) return false;
    // The state is clamped to the section's own range before it indexes Props, so any state value
    // reads a valid entry.
    return skin->Section(data.SkinIndex).Props[size_t(ClampSectionState(*skin, data.SkinIndex, state))].Transparency > 0;
}

void TSkCachedButtonWnd::Repaint() {
    // Marks the background as changed before the immediate redraw. Each PrepareCache clears the
    // flag again when it finishes.
    SkinData()->BgChanged = true;
    ::RedrawWindow(WindowHandle(), nullptr, nullptr, kRedrawNow);
}

bool TSkCachedButtonWnd::HandleCachedPaint(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(WindowHandle(), m, [&](HDC dc) { Paint(dc); });
            return true;
        case WM_PRINT: Paint(reinterpret_cast<HDC>(m.WParam)); return true;
        // Erasing is answered as done, so nothing is painted under the cached image. The test
        // checks that erase messages never reach the button's own procedure.
        case WM_ERASEBKGND: m.Result = 1; return true;
        case WM_NCPAINT:
        // Non-client paint and UI-state changes are swallowed with result 0. The button's own
        // procedure never draws its frame or focus cues over the cache.
        case WM_UPDATEUISTATE: m.Result = 0; return true;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                // A cache-valid command only rebuilds the cache; nothing is copied to the screen.
                case SKC_CACHEVALID: PrepareCache(); return true;
                case SKC_MOUSEENTER:
                case SKC_MOUSELEAVE:
                    SkinData()->MouseAbove = SkinCommandOf(m.WParam) == SKC_MOUSEENTER;
                    Repaint();
                    return true;
                // Unknown skin commands return false, so the caller goes on to its own handling.
                default: return false;
            }
        default: return false;
    }
}

// ---- Push button ----

int TSkBtnWnd::SharedState() {
    HWND wnd = WindowHandle();
    if (Pressed()) {
        // The pressed check runs before the enabled check, so a pressed button reports 2 whatever
        // its other state.
        HideGlow(SkinData()->GlowIndex, false);  // the pressed look shows at once, with no glow over it
        return 2;
    }
    if (!::IsWindowEnabled(wnd)) return 0;
    // A window with a framework control takes its hot look from the skin data's highlight. A bare
    // window counts as hot when it has focus, is the manager's hover window, or has the Focused
    // flag set.
    if (Control()) return SkinData()->IsHighlighted() ? 1 : -1;
    const bool hot = ::GetFocus() == wnd || (SkinManager() && SkinManager()->HoverWindow() == wnd) ||
                     SkinData()->Focused;
    return hot ? 1 : -1;
}

int TSkBtnWnd::CurrentState() {
    // A shared state of 0 or more wins. Only -1 falls through to the default-button test.
    if (const int state = SharedState(); state >= 0) return state;
    // A default push button gives 3 on a bare window but 1 under a control. The test shows a
    // foreign default button reporting 3.
    if ((StyleOf(WindowHandle()) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return Control() ? 1 : 3;
    return 0;
}

bool TSkBtnWnd::Pressed() { return ::SendMessageW(WindowHandle(), BM_GETSTATE, 0, 0) & BST_PUSHED; }

// Content shifts when no skin is active; SkinManager is only read once the skin is known to be
// active.
bool TSkBtnWnd::ShiftsWhenPressed() { return !SkinActive() || SkinManager()->ButtonsOptions.ShiftContentOnClick; }

int TSkBtnWnd::MaxCaptionWidth() {
    if (Caption().empty()) return 0;
    const int width = ClientBounds(WindowHandle()).Right;
    const TPoint glyph = GlyphSize();
    // With no glyph, the whole width plus one is allowed. With a glyph, its width is taken off,
    // floored at 0; for example width 90 with a 16-pixel glyph gives 74.
    return glyph.X == 0 ? width + 1 : std::max(0, width - glyph.X);
}

TPoint TSkBtnWnd::CaptionSize(HDC dc, int maxWidth) {
    if (Caption().empty()) return {0, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER;
    if (StyleOf(WindowHandle()) & BS_MULTILINE) format |= DT_WORDBREAK;
    const std::wstring text = Widen(Caption());
    // DT_CALCRECT fills in the bottom. With word breaking it wraps the text within maxWidth.
    RECT r{0, 0, maxWidth, 0};
    ::DrawTextW(dc, text.c_str(), int(text.size()), &r, format);
    return {int(r.right - r.left), int(r.bottom - r.top)};
}

TRect TSkBtnWnd::CaptionRect(HDC dc) {
    const TRect bounds = ClientBounds(WindowHandle());
    const int width = bounds.Right, height = bounds.Bottom;
    const TPoint size = CaptionSize(dc, MaxCaptionWidth() + 2);
    const int left = (width - size.X) / 2, top = (height - size.Y) / 2;
    // Centred in the client area. For example, width 120 and height 30 with text 40 by 16 gives
    // left 40 and top 7, so the rect is (40, 7, 81, 23).
    TRect rect(left, top, width - left + 1, height - top);
    // The pressed look moves the caption one pixel right and down.
    if (Pressed() && ShiftsWhenPressed()) rect = Offset(rect, 1, 1);
    return rect;
}

void TSkBtnWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex)) return;
    HWND wnd = WindowHandle();
    const int paintState = CurrentState();
    // paintState is kept unmapped for DrawGlyph; only the section lookup uses the clamped state.
    const int state = ButtonSectionState(paintState, skin->Section(data.SkinIndex).States);
    if (!PaintSectionIntoCache(data, wnd, state, ClientBounds(wnd))) return;
    TCacheCanvas canvas(data, *this);
    const TRect caption = CaptionRect(canvas.Get());
    UINT format = DT_CENTER | DT_EXPANDTABS;
    if (StyleOf(wnd) & BS_MULTILINE) format |= DT_WORDBREAK;
    if (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
    const bool enabled = ::IsWindowEnabled(wnd);
    // The text is drawn in a state capped at 2, so the default state's 3 never reaches the font
    // lookup.
    if (!Caption().empty()) DrawDataText(canvas.Get(), Caption(), enabled, false, data, format, caption, std::min(state, 2));
    const bool focused = ::SendMessageW(wnd, BM_GETSTATE, 0, 0) & BST_FOCUS;
    if (enabled && focused && !Caption().empty() && SkinManager()->ButtonsOptions.ShowFocusRect) {
        TRect frame = caption;
        frame.Left -= 2;
        frame.Right += 2;
        // The focus frame is the caption widened by 2 on each side and 1 vertically, kept at least
        // 3 pixels inside the top and bottom of the cache. For example, caption rows 7..23 in a
        // 30-high button give a frame of 6..24.
        frame.Top = std::max(frame.Top - 1, 3);
        frame.Bottom = std::min(frame.Bottom + 1, data.CacheImage->Height() - 3);
        const TColor ink = SectionFontColor(data, 1);
        DrawDottedFrame(canvas.Get(), frame, ink, ink);
    }
    ::GdiFlush();
    DrawGlyph(paintState);
    // The disabled blend runs last, so it dims the glyph and the caption as well.
    if (!enabled) BlendDisabledImage(data.CacheImage->View());
    data.BgChanged = false;
}

void TSkBtnWnd::Paint(HDC given) {
    if (!SkinActive()) return;
    if (!ColorsApplied()) ApplySkinColors();
    TSkinCommonData& data = *SkinData();
    // While a fade runs, its current frame is shown in place of the cache. The DC is unmirrored so
    // the frame is never flipped in a right-to-left layout.
    if (data.FadeRunning() && data.FadeTimer->WorkImage) {
        // A running fade shows its current frame.
        const TSkinCacheImage& frame = *data.FadeTimer->WorkImage;
        const TRect all(0, 0, frame.Width(), frame.Height());
        if (given) {
            const TUnmirroredDC unmirrored(given);
            frame.Draw(given, 0, 0, all);
        } else {
            WindowDC dc(WindowHandle());
            const TUnmirroredDC unmirrored(dc.Get());
            frame.Draw(dc.Get(), 0, 0, all);
        }
        return;
    }
    // The updating check applies only when painting into the window itself. A given DC, as when
    // printing, is always painted.
    data.Updating = !given && data.QueryUpdating();
    if (data.Updating) return;
    // Forces a full rebuild on every paint, since this state may differ from the one the cache was
    // made in.
    data.BgChanged = true;
    PrepareCache();
    CopyCache(data, WindowHandle(), given);
}

void TSkBtnWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    if (m.Msg == SKM_SKINCMD) {
        // Hover changes fade between the looks.
        TSkinCommonData& data = *SkinData();
        const int command = SkinCommandOf(m.WParam);
        // A fade-in starts only when the mouse is not already above, this window is the hover
        // window, hover effects are on, and the mouse is really over it. The command is consumed
        // even when no fade starts.
        if (command == SKC_MOUSEENTER && !data.MouseAbove && SkinManager()->HoverWindow() == wnd &&
            !SkinManager()->Options.NoMouseHover()) {
            if (data.IsMouseOverWindow()) AnimateHover(true);
            return;
        }
        // A leave while the mouse is still over the window is swallowed. Only a real leave fades
        // out.
        if (command == SKC_MOUSELEAVE && data.MouseAbove) {
            if (!data.IsMouseOverWindow()) AnimateHover(false);
            return;
        }
    }
    if (HandleCachedPaint(m)) return;
    switch (m.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A disabled button gets only the default handling on focus changes.
            if (!::IsWindowEnabled(wnd)) break;
            // A control going away loses the focus with nothing to repaint.
            if (m.Msg == WM_KILLFOCUS && Control() && Control()->Destroying()) break;
            // The old procedure runs first. The Focused flag then feeds SharedState before the
            // repaint.
            CallOldProcSilently(m);
            SkinData()->Focused = m.Msg == WM_SETFOCUS;
            Repaint();
            return;
        case WM_ENABLE:
        case WM_SETTEXT:
        case BM_SETSTATE:
        case BM_SETSTYLE:
            // Hidden buttons take the default path with no repaint.
            if (!::IsWindowVisible(wnd)) break;
            if (m.Msg == WM_SETTEXT) TSkMainWnd::SkinnedWndProc(m);  // keeps the caption
            else CallOldProcSilently(m);
            Repaint();
            return;
        case WM_MOVE:
            // A see-through look shows the parent anew at the new place.
            if (SeeThrough(0) || (SeeThrough(1) && SkinData()->IsHighlighted())) Repaint();
            break;
        case WM_MOUSEHOVER:
            // The hover message is turned into the skin's mouse-enter command, then continues to
            // the main procedure.
            SendSkinCommand(wnd, SKC_MOUSEENTER);
            break;
        case WM_MOUSELEAVE:
            // Clears the manager's hover window only if it still points at this button.
            if (SkinManager()->HoverWindow() == wnd) SkinManager()->SetHoverWindow(nullptr);
            break;
        case WM_LBUTTONUP:
            if (SkinData()->MouseAbove) {
                // Stopping the fade and clearing MouseAbove lets the mouse-enter sent afterwards
                // pass its "not already above" test, so the hot look fades in again after the
                // click.
                SkinData()->StopFade();
                SkinData()->MouseAbove = false;
                TSkMainWnd::SkinnedWndProc(m);
                // The click's handler may hide the window, so the re-entry is sent only if it is
                // still visible.
                if (::IsWindowVisible(wnd)) SendSkinCommand(wnd, SKC_MOUSEENTER);
            } else {
                TSkMainWnd::SkinnedWndProc(m);
                SkinData()->StopFade();
                // A release away from the button fades it back to normal after the click is
                // handled.
                AnimateHover(false);
            }
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

void TSkBtnWnd::AnimateHover(bool entering) {
    TSkinCommonData& data = *SkinData();
    data.Updating = false;
    data.BgChanged = false;
    // MouseAbove is set before the fade starts, so the target look is the one for the new mouse
    // state.
    data.MouseAbove = entering;
    AnimateStateChange(&data, entering ? kFadeIn : kFadeOut, FadeStep, false, false, true);
}

// ---- Check box and radio button ----

void TSkCheckBoxWnd::InitAdapter() {
    // Owner-draw is read once at attach time. Owner-drawn boxes then get no skin painting at all.
    ownerDraw_ = (StyleOf(WindowHandle()) & BS_OWNERDRAW) == BS_OWNERDRAW;
    SkinData()->ControlKind = ckCheckBox;
    TSkMainWnd::InitAdapter();
}

int TSkCheckBoxWnd::CheckState() {
    const LRESULT state = ::SendMessageW(WindowHandle(), BM_GETSTATE, 0, 0);
    // The indeterminate bit is tested first, so it wins over checked.
    if (state & BST_INDETERMINATE) return 2;
    return (state & BST_CHECKED) ? 1 : 0;
}

bool TSkCheckBoxWnd::IsRadio() const {
    const LONG_PTR type = StyleOf(WindowHandle()) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

int TSkCheckBoxWnd::GlyphMask() {
    const TSkinTables* skin = SkinData()->Skin();
    if (!skin) return -1;
    const TSkinCommonMasks& masks = skin->CommonMasks;
    const int check = CheckState();
    // A radio button never shows grayed: state 2 falls through to the unchecked mask.
    if (IsRadio()) return check == 1 ? masks.RadioChecked : masks.RadioUnchecked;
    return check == 2 ? masks.BoxGrayed : check == 1 ? masks.BoxChecked : masks.BoxUnchecked;
}

TRect TSkCheckBoxWnd::GlyphRect() {
    const TRect bounds = ClientBounds(WindowHandle());
    const TSkinTables* skin = SkinData()->Skin();
    // The glyph is 16 by 16 unless the skin's checked mask of the right kind gives its frame size.
    TPoint size{16, 16};
    if (skin) {
        const int checked = IsRadio() ? skin->CommonMasks.RadioChecked : skin->CommonMasks.BoxChecked;
        if (skin->IsValidMaskIndex(checked)) size = MaskFrameSize(skin->Mask(checked));
    }
    const int top = (bounds.Bottom - size.Y) / 2;
    // With BS_LEFTTEXT the glyph sits at the right edge. For example, 120 by 24 with a 16-pixel
    // glyph places it at (104, 4).
    const int left = (StyleOf(WindowHandle()) & BS_LEFTTEXT) ? bounds.Right - size.X : 0;
    return TRect(left, top, left + size.X, top + size.Y);
}

void TSkCheckBoxWnd::PrepareCache() {
    if (ownerDraw_) return;
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    // The section state is 1 when highlighted, else 0, and the caption text is drawn in the same
    // state.
    const int sectionState = data.IsHighlighted() ? 1 : 0;
    if (!PaintSectionIntoCache(data, wnd, sectionState, ClientBounds(wnd))) return;
    const TRect bounds = ClientBounds(wnd);
    const TRect glyph = GlyphRect();
    const LONG_PTR style = StyleOf(wnd);
    const bool leftText = style & BS_LEFTTEXT;
    const LRESULT buttonState = ::SendMessageW(wnd, BM_GETSTATE, 0, 0);
    if (!Caption().empty()) {
        TCacheCanvas canvas(data, *this);
        const int g = glyph.Width();
        // With glyph width 16 and width 120, text on the right runs from 20 to 120. Left text runs
        // from 2 to 100, clear of the glyph at the right.
        TRect text = leftText ? TRect(2, 0, bounds.Right - g - 4, bounds.Bottom) : TRect(g + 4, 0, bounds.Right, bounds.Bottom);
        UINT format = (style & BS_MULTILINE) ? UINT(DT_WORDBREAK) : UINT(DT_SINGLELINE | DT_VCENTER);
        // Right alignment applies only when the text is on the left and the window reads right to
        // left.
        if (leftText && (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING)) format |= DT_RIGHT;
        DrawDataText(canvas.Get(), Caption(), ::IsWindowEnabled(wnd), false, data, format, text, sectionState);
        if (buttonState & BST_FOCUS) {
            RECT measured{text.Left, text.Top, text.Right, text.Bottom};
            const std::wstring wide = Widen(Caption());
            ::DrawTextW(canvas.Get(), wide.c_str(), int(wide.size()), &measured, format | DT_CALCRECT);
            const int height = measured.bottom - measured.top;
            // The frame is vertically centred by the measured height and widened 2 pixels each
            // side. For example, height 17 with text 13 high gives rows 2..15.
            TRect frame(text.Left - 2, (bounds.Bottom - height) / 2, text.Left + (measured.right - measured.left) + 2,
                        (bounds.Bottom - height) / 2 + height);
            const TColor ink = SectionFontColor(data, 1);
            DrawDottedFrame(canvas.Get(), frame, ink, ink);
        }
        ::GdiFlush();
    }
    const TSkinTables* skin = data.Skin();
    const int mask = GlyphMask();
    if (skin && skin->IsValidMaskIndex(mask)) {
        int glyphState = 0;
        if (buttonState & BST_PUSHED) glyphState = 2;
        else if ((buttonState & BST_FOCUS) || SkinManager()->HoverWindow() == wnd) glyphState = 1;
        // The mask is drawn over the parent's background reference at the check box's own place in
        // it, so see-through parts match the parent.
        DrawMaskState(data.CacheImage->View(), {glyph.Left, glyph.Top}, glyphState, GetWindowParentBgRef(wnd),
                      skin->Mask(mask), 1, *skin);
    }
    if (!::IsWindowEnabled(wnd)) BlendDisabledImage(data.CacheImage->View());
    data.BgChanged = false;
}

void TSkCheckBoxWnd::Paint(HDC given) {
    TSkinCommonData& data = *SkinData();
    // Owner-drawn boxes are never painted. Painting into the window itself is skipped while it is
    // hidden or updating, but a given DC is always painted.
    if (ownerDraw_ || (!given && (!::IsWindowVisible(WindowHandle()) || data.QueryUpdating()))) return;
    PrepareCache();
    CopyCache(data, WindowHandle(), given);
}

void TSkCheckBoxWnd::SkinnedWndProc(TMessage& m) {
    if (HandleCachedPaint(m)) return;
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_ENABLE:
        case BM_SETCHECK:
        case BM_SETSTATE:
        case CM_TEXTCHANGED:
            if (!::IsWindowVisible(wnd)) break;
            CallOldProcSilently(m);
            Repaint();
            return;
        case WM_SETTEXT:
            if (!::IsWindowVisible(wnd)) break;
            // Redraw is held off while the base procedure sets the text, so the system's own
            // caption paint never shows. One skinned repaint follows.
            SetRedraw(false);
            TSkMainWnd::SkinnedWndProc(m);
            SetRedraw(true);
            Repaint();
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            CallOldProcSilently(m);
            Repaint();
            return;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // Only the space key, which presses and releases the box, triggers a repaint here.
            if (m.WParam != VK_SPACE) break;
            CallOldProcSilently(m);
            Repaint();
            return;
        case WM_LBUTTONDOWN:
        // A press stops any running fade, then continues to the main procedure.
        case WM_LBUTTONDBLCLK: SkinData()->StopFade(); break;
        case WM_NCHITTEST:
            // The mouse over the box makes it the hovered one (its glyph lights up).
            TSkMainWnd::SkinnedWndProc(m);
            // A disabled box never becomes the hover window. The manager is only updated when it
            // points elsewhere.
            if (::IsWindowEnabled(wnd) && SkinManager()->HoverWindow() != wnd) SkinManager()->SetHoverWindow(wnd);
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Group box ----

TRect TSkGroupBoxWnd::CaptionRect() {
    HWND wnd = WindowHandle();
    const TRect bounds = ClientBounds(wnd);
    // An empty caption keeps a zero rect, giving a band of max(4, 0) + 2 = 6, which matches the
    // test.
    RECT r{0, 0, 0, 0};
    if (!Caption().empty()) {
        const TSkAdapterFont adapterFont(*this);
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope font(dc.Get(), adapterFont.Get());
        const std::wstring text = Widen(Caption());
        ::DrawTextW(dc.Get(), text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_CENTER);
    }
    const int textWidth = r.right - r.left, textHeight = r.bottom - r.top;
    // Right-to-left reading puts the band's left 14 pixels in from the right edge less the text
    // width; otherwise it starts at 6.
    const int left = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING) ? bounds.Right - textWidth - 14 : 6;
    // For text 40 by 13 in a 160-wide box: left 6, right 54, bottom 15. The right edge never
    // passes bounds.Right - 1.
    return TRect(left, 0, std::min(left + textWidth + 8, bounds.Right - 1), std::max(4, textHeight) + 2);
}

void TSkGroupBoxWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    const TRect bounds = ClientBounds(wnd);
    const TRect caption = CaptionRect();
    TRect body = bounds;
    // The body starts half the band down. For example, a band of 16 puts the frame's top at row 8.
    body.Top = caption.Height() / 2;
    if (!PaintSectionIntoCache(data, wnd, 0, body)) return;
    if (!Caption().empty()) {
        // The caption band is refilled from the parent, removing the frame's top edge behind the
        // text before the caption is drawn.
        FillFromBackground(data.CacheImage->View(), caption, GetWindowParentBgRef(wnd));
        TCacheCanvas canvas(data, *this);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        if (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
        DrawDataText(canvas.Get(), Caption(), ::IsWindowEnabled(wnd), false, data, format, caption, 0);
        ::GdiFlush();
    }
    data.BgChanged = false;
}

void TSkGroupBoxWnd::Paint(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    if (!given && data.QueryUpdating()) return;
    PrepareCache();
    // With no cache image there is nothing to copy, and the children are not repainted either.
    if (!data.CacheImage) return;
    const TRect all(0, 0, data.CacheImage->Width(), data.CacheImage->Height());
    if (given) {
        // The test shows a child's place left unpainted by this copy; the children are redrawn
        // afterwards.
        data.BlitCacheExcludingWindows(wnd, all, 0, 0, false, given);
    } else {
        WindowDC dc(wnd);
        data.BlitCacheExcludingWindows(wnd, all, 0, 0, false, dc.Get());
    }
    RepaintChildWindows(wnd);
}

void TSkGroupBoxWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) { Paint(dc); });
            return;
        case WM_PRINT:
            // Printing clears Updating and marks the background changed, so a print always
            // rebuilds the cache.
            SkinData()->Updating = false;
            SkinData()->BgChanged = true;
            Paint(reinterpret_cast<HDC>(m.WParam));
            return;
        case WM_ERASEBKGND:
            // Only an erase that carries a DC copies the cache. Either way the erase is reported
            // as done.
            if (m.WParam) {
                PrepareCache();
                if (SkinData()->CacheImage) CopyCache(*SkinData(), wnd, reinterpret_cast<HDC>(m.WParam));
            }
            m.Result = 1;
            return;
        case WM_SETTEXT:
            TSkMainWnd::SkinnedWndProc(m);
            // The base procedure stores the new text first; the band is then rebuilt for the new
            // caption's size.
            SkinData()->BgChanged = true;
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErased);
            return;
        case WM_ENABLE:
            // The system's group box paints its new state at once: held off,
            // the skinned look is painted instead.
            CallOldProcSilently(m);
            SkinData()->BgChanged = true;
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErased);
            return;
        case SKM_SKINCMD:
            if (SkinCommandOf(m.WParam) == SKC_GETHEADERHEIGHT) {
                // The header height answer is the caption band's height: 6 without text, more with
                // text.
                m.Result = CaptionRect().Height();
                return;
            }
            break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
