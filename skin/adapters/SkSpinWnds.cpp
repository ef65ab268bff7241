// Up-down, track-bar and scroll-bar control adapters.
#include "skin/adapters/SkSpinWnds.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Color.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {


// The cursor in the window's client coordinates, and whether it lies inside.
bool CursorInside(HWND wnd, TPoint& at) {
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(wnd, &p);
    at = {p.x, p.y};
    RECT r{};
    ::GetClientRect(wnd, &r);
    // PtInRect excludes the right and bottom edges, so a cursor on the last column or row of the
    // client area counts as outside.
    return ::PtInRect(&r, p) != 0;
}

TColor StateFontColor(const TSkinTables& skin, int section, int state) {
    if (!skin.IsValidSectionIndex(section)) return clBtnText;
    const TSkinGeneralData& s = skin.Section(section);
    // The state is clamped into the states the section defines. For example, state 2 in a section
    // with 2 states reads Props[1].
    return s.Props[size_t(std::clamp(state, 0, std::max(0, s.States - 1)))].FontColor;
}

}  // namespace

// Horizontal halves share the middle column when the width is odd. For width 31, the first half is
// columns 0–16 and the second is 15–31, so column 15 belongs to both. The left offset only moves
// the left edge of vertical halves.
TSpinHalves SpinHalves(int width, int height, bool horizontal, int leftOffset) {
    if (horizontal) return {{0, 0, (width + 1) / 2, height}, {width / 2, 0, width, height}};
    return {{leftOffset, 0, width, (height + 1) / 2}, {leftOffset, height / 2, width, height}};
}

// ---- Up-down ----

bool TSkSpinWnd::Horizontal() const { return (StyleOf(WindowHandle()) & UDS_HORZ) != 0; }

TSpinHalves TSkSpinWnd::Halves() const {
    const TRect client = ClientBounds(WindowHandle());
    // The client rectangle starts at 0,0, so its Right and Bottom are the width and height. The
    // offset is passed only in vertical mode.
    return SpinHalves(client.Right, client.Bottom, Horizontal(), Horizontal() ? 0 : LeftOffset);
}

void TSkSpinWnd::StatesFor(TPoint cursor, bool inside, int& first, int& second) const {
    first = second = 0;
    if (!inside) return;
    const TSpinHalves halves = Halves();
    // 1 is hot and 2 is pressed. The first half is tested first, so a cursor in the shared row or
    // column makes only the first half active.
    const int active = 1 + (mousePressed_ ? 1 : 0);
    if (Contains(halves.First, cursor)) first = active;
    else if (Contains(halves.Second, cursor)) second = active;
}

void TSkSpinWnd::PrepareCache(int first, int second) {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    // Without a skin, or when the parent's background can't be laid into the cache, nothing is
    // painted and BgChanged keeps its value.
    if (!skin || !PrepareCacheOverParent(data, wnd)) return;
    const TImageView32 image = data.CacheImage->View();
    const bool horizontal = Horizontal();
    const TSpinHalves halves = Halves();
    const bool shift = SkinManager() && SkinManager()->ButtonsOptions.ShiftContentOnClick;
    struct Half {
        TRect rect;
        int state, record, direction;
    };
    // The skin's up-down records are left, top, right, bottom.
    const Half parts[] = {{halves.First, first, horizontal ? 0 : 1, horizontal ? adLeft : adUp},
                          {halves.Second, second, horizontal ? 2 : 3, horizontal ? adRight : adDown}};
    // Each half is drawn in its own bitmap. The bitmap starts as the cache's pixels under that
    // half, which is the parent's background. The section is painted over them, the arrow is drawn
    // on top, and the result is copied back into the same place.
    for (const Half& half : parts) {
        // An empty half, as in a zero-sized client, is skipped.
        if (IsEmpty(half.rect)) continue;
        const TSkinSectionRecord& record = skin->CommonMasks.SpinButtons[size_t(half.record)];
        TBitmap32 piece(half.rect.Width(), half.rect.Height());
        const TImageView32 view = piece.View();
        CopyPixels(view, SubView(image, half.rect), {0, 0});
        // The background reference is made at the half's place in the whole image, so the
        // section's textures line up across both halves.
        PaintSectionBorders(view, TRect(0, 0, view.Width, view.Height), {half.rect.Left, half.rect.Top},
                            MakeBgCacheRefFromBitmap(image, half.rect.Left, half.rect.Top), record.SectionIndex,
                            half.state, record.HotTextureIndex, record.TextureIndex, *skin);
        TRect arrow(0, 0, view.Width, view.Height);
        // With ShiftContentOnClick set, a pressed half draws its arrow one pixel right and one
        // pixel down.
        if (half.state == ssPressed && shift) arrow = Offset(arrow, 1, 1);
        if (skin->IsValidMaskIndex(record.GlyphIndex)) {
            const TSkinMaskData& mask = skin->Mask(record.GlyphIndex);
            const TPoint frame = MaskFrameSize(mask);
            // The glyph frame is centred in the arrow rectangle. For example, a 17×11 half with a
            // 7×4 frame draws at (5, 3).
            DrawMaskState(view, {arrow.Left + (arrow.Width() - frame.X) / 2, arrow.Top + (arrow.Height() - frame.Y) / 2},
                          half.state, MakeBgCacheRefFromBitmap(view, 0, 0), mask, 1, *skin);
        } else {
            // Without a glyph mask, the triangle takes the font colour of the section's state 1
            // for a hot or pressed half, and of state 0 for a normal one.
            DrawArrowTriangle(view, StateFontColor(*skin, record.SectionIndex, half.state > 0 ? 1 : 0), arrow,
                              half.direction);
        }
        CopyPixels(image, view, {half.rect.Left, half.rect.Top});
    }
    // The disabled look is blended over the whole image only after both halves are drawn.
    if (!::IsWindowEnabled(wnd)) BlendDisabledImage(image);
    data.BgChanged = false;
}

void TSkSpinWnd::PrepareForCursor() {
    TPoint cursor;
    // The states come from where the cursor is at the moment of painting, not from the last mouse
    // message.
    const bool inside = CursorInside(WindowHandle(), cursor);
    int first = 0, second = 0;
    StatesFor(cursor, inside, first, second);
    PrepareCache(first, second);
}

void TSkSpinWnd::RedrawNow() { ::RedrawWindow(WindowHandle(), nullptr, nullptr, kRedrawFrameNow); }

void TSkSpinWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        // Erasing isn't requested. The repaint reads the cursor again, so both halves come back
        // normal.
        case WM_MOUSELEAVE: ::InvalidateRect(wnd, nullptr, FALSE); break;
        case SKM_SKINCMD:
            if (SkinCommandOf(m.WParam) == SKC_MOUSELEAVE) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            // The flag is set before the base handler runs and before the redraw. The held half
            // paints pressed (2), and after release it paints hot (1).
            mousePressed_ = m.Msg == WM_LBUTTONDOWN;
            TSkMainWnd::SkinnedWndProc(m);
            RedrawNow();
            return;
        case WM_LBUTTONDBLCLK:
            TSkMainWnd::SkinnedWndProc(m);
            // The flag is true only during this one redraw. The half shows pressed for a single
            // frame, then the flag is cleared without another repaint.
            mousePressed_ = true;
            RedrawNow();
            mousePressed_ = false;
            return;
        case WM_MOUSEMOVE: {
            // This is read before the base handler runs. The redraw is then done only for moves
            // inside a window that was already the hover window.
            const bool wasHover = SkinManager()->HoverWindow() == wnd;
            TSkMainWnd::SkinnedWndProc(m);
            // Moving from one half to the other changes both.
            if (wasHover) RedrawNow();
            return;
        }
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Track bar ----

void TSkTrackWnd::DrawTicks(const TImageView32& image, const TRect& channel, const TRect& thumb, bool vertical) {
    HWND wnd = WindowHandle();
    const LONG_PTR style = StyleOf(wnd);
    // TBS_NOTICKS draws no ticks.
    if (style & TBS_NOTICKS) return;
    const int count = int(::SendMessageW(wnd, TBM_GETNUMTICS, 0, 0));
    // Fewer than two ticks draws nothing. This also keeps count - 1 in the step below from being
    // zero.
    if (count < 2) return;
    const TSkinTables& skin = *SkinData()->Skin();
    const TSkinTrackBarRecord& record = skin.CommonMasks.TrackBars[vertical ? 1 : 0];
    const int state = mousePressed_ ? 1 : 0;
    // Along the bar: start and length of the channel, length of the thumb;
    // across it: the channel's edges and the thumb's thickness.
    const int start = vertical ? channel.Top : channel.Left;
    const int length = vertical ? channel.Height() : channel.Width();
    const int thumbLength = vertical ? thumb.Height() : thumb.Width();
    const int thumbThickness = vertical ? thumb.Width() : thumb.Height();
    const int before = vertical ? channel.Left : channel.Top, after = vertical ? channel.Right : channel.Bottom;
    // The gap is half of how far the thumb is thicker than the channel, plus 2, so ticks begin 2
    // pixels past the thumb's edge. For example, a thumb 20 thick over a channel 4 thick gives (20
    // - 4) / 2 + 2 = 10.
    const int gap = (thumbThickness - (after - before)) / 2 + 2;
    const bool both = (style & TBS_BOTH) != 0, top = (style & TBS_TOP) != 0;
    std::vector<int> sides;  // where ticks start across the bar
    // TBS_BOTH puts ticks on both sides. TBS_TOP alone puts them only before the channel, and
    // neither flag puts them only after it. Leading ticks start TickLength further out, so their
    // inner end keeps the same gap.
    if (both || top) sides.push_back(before - gap - TickLength);
    if (both || !top) sides.push_back(after + gap);
    // Ticks are spread so the first falls at the thumb's centre at the start and the last at its
    // centre at the end. For a length of 280, a thumb of 10 and 11 ticks, the step is 27 and tick
    // i sits at start + 5 + 27·i.
    const double step = double(length - thumbLength) / double(count - 1);
    const bool masked = skin.IsValidMaskIndex(record.TickIndex);
    for (int i = 0; i < count; ++i) {
        const int along = int(std::lround(i * step + start + thumbLength / 2.0));
        for (const int across : sides) {
            if (masked) {
                const TSkinMaskData& mask = skin.Mask(record.TickIndex);
                const TPoint frame = MaskFrameSize(mask);
                // Mask ticks are centred on their position along the bar and start at the side's
                // edge across it.
                const TPoint at = vertical ? TPoint{across, along - frame.Y / 2} : TPoint{along - frame.X / 2, across};
                DrawMaskState(image, at, state, MakeBgCacheRefFromBitmap(image, 0, 0), mask, 1, skin);
                continue;
            }
            // A small bevel: light on the leading side, shadow on the other.
            const TRect tick = vertical ? TRect(across, along - 1, across + TickLength, along + 1)
                                        : TRect(along - 1, across, along + 1, across + TickLength);
            // For a horizontal bar the light strip is the tick's left column; for a vertical bar
            // it is the top row. The dark strip covers the rest.
            const TRect light = vertical ? TRect(tick.Left, tick.Top, tick.Right, tick.Top + 1)
                                         : TRect(tick.Left, tick.Top, tick.Left + 1, tick.Bottom);
            const TRect dark = vertical ? TRect(tick.Left, tick.Top + 1, tick.Right, tick.Bottom)
                                        : TRect(tick.Left + 1, tick.Top, tick.Right, tick.Bottom);
            FillRect32(image, light, TColor(ColorToRGB(clWhite)), 255);
            FillRect32(image, dark, TColor(ColorToRGB(clBtnShadow)), 255);
        }
    }
}

void TSkTrackWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    if (!skin || !PrepareCacheOverParent(data, wnd)) return;
    const TImageView32 image = data.CacheImage->View();
    const TRect all(0, 0, image.Width, image.Height);
    const int state = mousePressed_ ? 1 : 0;
    // The control's own section is painted first, over the parent's background.
    PaintSectionBorders(image, all, {0, 0}, GetWindowParentBgRef(wnd), data.SkinIndex, state, data.HotPatternIndex,
                        data.PatternIndex, *skin);
    // Without a track-bar section, only the section is painted. The channel, ticks, thumb and
    // disabled blend are all skipped.
    const int trackSection = skin->CommonIndexes[csTrackBar];
    if (skin->IsValidSectionIndex(trackSection)) {
        const bool vertical = (StyleOf(wnd) & TBS_VERT) != 0;
        const TSkBgCacheRef self = MakeBgCacheRefFromBitmap(image, 0, 0);
        RECT c{}, t{};
        ::SendMessageW(wnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&c));
        ::SendMessageW(wnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&t));
        TRect channel(c.left, c.top, c.right, c.bottom);
        // The system answers a vertical bar's channel as if it lay across.
        if (vertical && channel.Width() > channel.Height()) channel = TRect(c.top, c.left, c.bottom, c.right);
        const TRect thumb(t.left, t.top, t.right, t.bottom);
        auto find = [&](const char* key) { return skin->FindMaskUpChain(trackSection, "TRACKBAR", key); };
        if (const int channelMask = find("SLIDERCHANNEL"); skin->IsValidMaskIndex(channelMask)) {
            const TSkinMaskData& mask = skin->Mask(channelMask);
            const TPoint frame = MaskFrameSize(mask);
            if (vertical) {
                // The channel keeps its centre but takes the mask frame's thickness. For a
                // horizontal channel from 20 to 24 and a frame 6 high, the centre is 22 and the
                // channel runs from 19 to 25.
                const int centre = (channel.Left + channel.Right + 1) / 2;
                channel.Left = centre - (frame.X + 1) / 2;
                channel.Right = channel.Left + frame.X;
            } else {
                const int centre = (channel.Top + channel.Bottom + 1) / 2;
                channel.Top = centre - (frame.Y + 1) / 2;
                channel.Bottom = channel.Top + frame.Y;
            }
            DrawMaskNineGrid(image, channel, self, true, data.IsHighlighted() ? 1 : 0, mask, *skin);
        }
        // Ticks are placed from the adjusted channel and drawn before the thumb, so the thumb
        // covers any tick under it.
        DrawTicks(image, channel, thumb, vertical);
        // A vertical bar tries SLIDERVMASK first and falls back to SLIDERMASK. A horizontal bar
        // looks only for SLIDERMASK.
        int thumbMask = vertical ? find("SLIDERVMASK") : -1;
        if (!skin->IsValidMaskIndex(thumbMask)) thumbMask = find("SLIDERMASK");
        if (skin->IsValidMaskIndex(thumbMask) && !IsEmpty(thumb)) {
            // The thumb is laid over the channel, turned round when it points up (or left).
            TBitmap32 piece(thumb.Width(), thumb.Height());
            const TImageView32 view = piece.View();
            CopyPixels(view, SubView(image, thumb), {std::min(0, thumb.Left), std::min(0, thumb.Top)});
            DrawMaskNineGrid(view, TRect(0, 0, view.Width, view.Height), MakeBgCacheRefFromBitmap(image, thumb.Left, thumb.Top),
                             true, state, skin->Mask(thumbMask), *skin);
            // The thumb is mirrored only for TBS_TOP without TBS_BOTH. Rows are mirrored top to
            // bottom on a horizontal bar, and columns left to right on a vertical one.
            if ((StyleOf(wnd) & (TBS_TOP | TBS_BOTH)) == TBS_TOP) {
                for (int y = 0; y < view.Height; ++y)
                    for (int x = 0; x < view.Width; ++x) {
                        const int mx = vertical ? view.Width - 1 - x : x, my = vertical ? y : view.Height - 1 - y;
                        // Each pair is swapped only once, from the pixel that comes first. A pixel
                        // that mirrors onto itself is left alone. In a 5-row thumb, row 0 swaps
                        // with row 4, row 1 with row 3, and row 2 stays.
                        if (mx < x || (mx == x && my <= y)) continue;
                        std::swap(*reinterpret_cast<uint32_t*>(view.Pixel(x, y)),
                                  *reinterpret_cast<uint32_t*>(view.Pixel(mx, my)));
                    }
            }
            CopyPixels(image, view, {thumb.Left, thumb.Top});
        }
        if (!::IsWindowEnabled(wnd)) BlendDisabledImage(image);
    }
    data.BgChanged = false;
}

void TSkTrackWnd::SkinnedWndProc(TMessage& m) {
    if (m.Msg == WM_PAINT && !SkinData()->QueryUpdating())
        if (HWND parent = ::GetParent(WindowHandle())) SendSkinCommand(parent, SKC_BEFORECHILDPAINT);
    // When the shared paint handling takes the message, it renders through PrepareCache and
    // nothing else runs.
    if (HandleRenderedPaint(*SkinData(), WindowHandle(), m, [&] { PrepareCache(); })) return;
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
        // The pressed flag is only recorded here. The channel's ticks and the thumb use it at the
        // next paint.
        case WM_LBUTTONUP: mousePressed_ = m.Msg == WM_LBUTTONDOWN; break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
