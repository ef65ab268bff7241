// Bitmap button and split button adapters.
#include "skin/adapters/SkBitBtnWnds.h"

#include <algorithm>

#include "base/WinText.h"
#include "framework/Buttons.h"
#include "framework/Handles.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/controls/skGlyphPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"

namespace ad::skin::adapters {

// A null handle gives false before any message is sent. The type bits are read only after
// WM_GETDLGCODE reports DLGC_BUTTON.
bool IsFocusedPushButton(HWND focused) {
    if (!focused) return false;
    if (!(::SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) return false;
    const LONG_PTR type = ::GetWindowLongPtrW(focused, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// ---- Bitmap buttons ----

TBitBtn* TSkBitBtnWnd::BitBtn() const { return dynamic_cast<TBitBtn*>(Control()); }

HBITMAP TSkBitBtnWnd::ForeignImage() const {
    return reinterpret_cast<HBITMAP>(::SendMessageW(WindowHandle(), BM_GETIMAGE, IMAGE_BITMAP, 0));
}

// For a class-library button, the strip's width is split by NumGlyphs, taken as at least 1. A
// 48-wide strip of 4 gives 12 wide; an empty glyph gives 0 by 0.
TPoint TSkBitBtnWnd::GlyphSize() {
    if (TBitBtn* button = BitBtn()) {
        if (button->Glyph().Width() <= 0) return {0, 0};
        return {button->Glyph().Width() / std::max(1, button->NumGlyphs()), button->Glyph().Height()};
    }
    // The bitmap's own size (its "dimension" is only a note a program may set).
    BITMAP info{};
    if (HBITMAP image = ForeignImage(); image && ::GetObjectW(image, sizeof(info), &info))
        return {int(info.bmWidth), std::abs(int(info.bmHeight))};
    return {0, 0};
}

// A shared state of 0 or more wins. Otherwise a default button shows state 3, unless a push button
// has the focus, which gives 0.
int TSkBitBtnWnd::CurrentState() {
    if (const int state = SharedState(); state >= 0) return state;
    if (TBitBtn* button = BitBtn(); button && button->Default) return IsFocusedPushButton(::GetFocus()) ? 0 : 3;
    return 0;
}

// Client width less the margin on each side, with a negative margin counted as 0; a glyph at the
// left or right also takes its width plus Spacing. Example: 140 wide, margin 4, glyph 12, spacing
// 4 gives 140-8-16 = 116.
int TSkBitBtnWnd::MaxCaptionWidth() {
    TBitBtn* button = BitBtn();
    if (!button) return TSkBtnWnd::MaxCaptionWidth();
    if (Caption().empty()) return 0;
    int width = ClientBounds(WindowHandle()).Right - 2 * std::max(0, button->Margin());
    const TPoint glyph = GlyphSize();
    const bool sideways =
        button->Layout() == TButtonLayout::blGlyphLeft || button->Layout() == TButtonLayout::blGlyphRight;
    // glyph.Y of 0 means no glyph, so no room is taken for it.
    if (sideways && glyph.Y != 0) width -= glyph.X + button->Spacing();
    return std::max(0, width);
}

namespace {

// The control's own placement of glyph and caption, moved when pressed.
TBitBtnPlacement PlaceBitBtn(TBitBtn& button, const TRect& bounds, TPoint glyph, TPoint caption, bool shift) {
    const RECT client{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    TBitBtnPlacement place = BitBtnLayout(client, SIZE{glyph.X, glyph.Y}, SIZE{caption.X, caption.Y},
                                          button.Layout(), button.Margin(), button.Spacing());
    // When shifted, glyph and caption move together one pixel right and one down.
    if (shift) {
        place.Glyph.x += 1;
        place.Glyph.y += 1;
        ::OffsetRect(&place.Caption, 1, 1);
    }
    return place;
}

}  // namespace

TRect TSkBitBtnWnd::GlyphRect() {
    const TPoint glyph = GlyphSize();
    const TRect bounds = ClientBounds(WindowHandle());
    const bool shift = Pressed() && ShiftsWhenPressed();
    const TSkAdapterFont font(*this);
    // A memory DC holding the adapter's font measures the caption, so the glyph is placed against
    // the caption size the text will really take.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope selected(dc.Get(), font.Get());
    if (TBitBtn* button = BitBtn()) {
        const TBitBtnPlacement place =
            PlaceBitBtn(*button, bounds, glyph, CaptionSize(dc.Get(), MaxCaptionWidth()), shift);
        return TRect(place.Glyph.x, place.Glyph.y, place.Glyph.x + glyph.X, place.Glyph.y + glyph.Y);
    }
    // A foreign image ends two pixels left of the caption, centred across.
    const TRect caption = CaptionRect(dc.Get());
    // With no caption, the image is centred: client 100 and glyph 16 give right edge 58 and left
    // edge 42. With a caption, it ends two pixels before the caption.
    const int right = caption.Width() <= 0 ? (bounds.Right + glyph.X) / 2 : caption.Left - 2;
    // Centred vertically, and one pixel lower while pressed.
    const int top = (bounds.Bottom - glyph.Y) / 2 + (Pressed() ? 1 : 0);
    return TRect(right - glyph.X, top, right, top + glyph.Y);
}

TRect TSkBitBtnWnd::CaptionRect(HDC dc) {
    if (TBitBtn* button = BitBtn()) {
        const TPoint caption = CaptionSize(dc, MaxCaptionWidth());
        const TBitBtnPlacement place = PlaceBitBtn(*button, ClientBounds(WindowHandle()), GlyphSize(), caption,
                                                   Pressed() && ShiftsWhenPressed());
        return TRect(place.Caption.left, place.Caption.top, place.Caption.right, place.Caption.bottom);
    }
    TRect rect = TSkBtnWnd::CaptionRect(dc);
    // Beside a foreign image, the base caption box moves right by half the image width plus one; a
    // 16-wide image moves it 9.
    if (const int width = GlyphSize().X) rect = Offset(rect, width / 2 + 1, 0);
    return rect;
}

// Nothing is drawn without a cache image or for an empty rect. A foreign image is copied from its
// top-left corner at the rect's size, then GdiFlush completes the GDI work on the cache bitmap.
void TSkBitBtnWnd::DrawGlyph(int state) {
    TSkinCommonData& data = *SkinData();
    if (!data.CacheImage) return;
    const TRect rect = GlyphRect();
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    if (TBitBtn* button = BitBtn()) {
        controls::TSkGlyphDrawParams params;
        params.State = state;
        // The state's background is filled first, and the glyph is drawn over it.
        controls::FillGlyphBackground(data, params);
        params.Glyph = &button->Glyph();
        params.NumGlyphs = button->NumGlyphs();
        params.Enabled = ::IsWindowEnabled(WindowHandle());
        // Down follows ssPressed alone, so a disabled button still draws up.
        params.Down = state == ssPressed;
        params.ImgRect = rect;
        controls::DrawImageListGlyph(params);
        return;
    }
    // A foreign button's image is copied as it is.
    BitmapDC target(data.CacheImage->Handle()), source(ForeignImage());
    ::BitBlt(target.Get(), rect.Left, rect.Top, rect.Width(), rect.Height(), source.Get(), 0, 0, SRCCOPY);
    ::GdiFlush();
}

// ---- Split buttons ----

TRect TSkSplitBtnWnd::CaptionRect(HDC dc) { return Offset(TSkBtnWnd::CaptionRect(dc), -ArrowWidth, 0); }

// The band is 2*8+6 = 22 pixels wide and full height; on a 120-wide button it starts at 98.
TRect TSkSplitBtnWnd::ArrowRect() {
    const TRect bounds = ClientBounds(WindowHandle());
    return TRect(bounds.Right - 2 * ArrowWidth - 6, 0, bounds.Right, bounds.Bottom);
}

void TSkSplitBtnWnd::PrepareCache() {
    TSkBtnWnd::PrepareCache();
    TSkinCommonData& data = *SkinData();
    if (data.CacheEmpty()) return;
    // Drawn after the base cache, and skipped when that cache is empty. The state is capped at 2,
    // so state 3 takes state 2's font colour.
    DrawArrowTriangle(data.CacheImage->View(), SectionFontColor(data, std::min(CurrentState(), 2)), ArrowRect(), 3);
}

}  // namespace ad::skin::adapters
