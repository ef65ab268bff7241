// Column header painting and the header subclass of the list view adapter.
#include "skin/adapters/SkListHeader.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinDib.h"

namespace ad::skin::adapters {

namespace {

// The drawn sort mark is 6 by 3 pixels and sits 6 pixels after the caption. These sizes are used
// only when the skin has no arrow glyph, except the gap, which is always used.
constexpr int kSortMarkWidth = 6, kSortMarkHeight = 3, kSortMarkGap = 6;

// The columns' indexes in display order.
std::vector<int> DisplayOrder(HWND header) {
    // A negative count from a failed message is clamped to zero and yields an empty order.
    const int count = int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> order(size_t(std::max(count, 0)));
    // The identity order is the answer unless the header allows drag-and-drop, the only case in
    // which the header is asked for its order array.
    for (int i = 0; i < count; ++i) order[size_t(i)] = i;
    if (count > 0 && (::GetWindowLongPtrW(header, GWL_STYLE) & HDS_DRAGDROP))
        ::SendMessageW(header, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

TRect ColumnRect(HWND header, int index) {
    RECT r{};
    // A failed request, for example an index out of range, gives an empty rectangle. Callers skip
    // it by its zero width.
    if (!::SendMessageW(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) return {};
    return TRect(r.left, r.top, r.right, r.bottom);
}

// Swaps the red and blue bytes of a TColor laid out like a COLORREF and sets full alpha, giving
// the 32-bit pixel word. Example: 0x0000FF becomes 0xFFFF0000.
uint32_t Pixel(TColor color) {
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// A 6 x 3 triangle pointing up or down with its top-left at (x, y).
void DrawSortTriangle(const TImageView32& image, int x, int y, bool up, TColor color) {
    // An upward mark narrows toward its top row. For up, row 0 has inset 2 and covers columns x+2
    // and x+3, and row 2 has inset 0 and covers all six columns. A downward mark is the same shape
    // mirrored.
    for (int row = 0; row < kSortMarkHeight; ++row) {
        const int inset = up ? kSortMarkHeight - 1 - row : row;
        for (int col = x + inset; col < x + kSortMarkWidth - inset; ++col) {
            // Pixels outside the image are skipped, so a mark near an edge is clipped rather than
            // written out of bounds.
            if (col < 0 || y + row < 0 || col >= image.Width || y + row >= image.Height) continue;
            *reinterpret_cast<uint32_t*>(image.Pixel(col, y + row)) = Pixel(color);
        }
    }
}

// The skin's arrow glyph of the scroll buttons pointing up or down; -1 when none.
int SortGlyphMask(const TSkinTables& skin, bool up) {
    // The up glyph is taken from scroll-button mask 1 and the down glyph from mask 3. An invalid
    // index gives -1, and the caller then draws the triangle instead.
    const int mask = skin.CommonMasks.ScrollButtons[up ? 1 : 3].GlyphIndex;
    return skin.IsValidMaskIndex(mask) ? mask : -1;
}

bool IsKeyPixel(const TImageView32& image, int x, int y) {
    // Alpha is ignored; only the RGB part is compared with the key colour.
    return (GetPixel32(image, x, y) & 0xFFFFFFu) == uint32_t(clFuchsia);
}

// The column's section over the list's colour with its border mask. The
// mask's corners take the list's colour where they are cut; its edges are
// tiled as they are, so key pixels left there show the section beneath.
void PaintColumnFace(const TImageView32& image, TColor listColor, int section, int state, const TSkinTables& skin) {
    const TRect all(0, 0, image.Width, image.Height);
    // The image is filled with the list's colour first, so corners that the mask cuts away keep
    // that colour.
    FillRect32(image, all, listColor, 255);
    TSkBgCacheRef background;
    background.FillColor = listColor;
    const int texture = skin.Section(section).Props[0].TextureIndex;
    PaintSectionWithMask(image, all, {0, 0}, background, section, state, skin.Section(section).BorderIndex, texture,
                         skin);
    // The unmasked face is built only when the first key pixel is found. Most faces therefore
    // never pay for a second bitmap.
    TBitmap32 face;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if (!IsKeyPixel(image, x, y)) continue;
            if (face.Width() == 0) {
                // If the second bitmap cannot be sized, the key pixels not yet replaced stay as
                // they are.
                if (!face.SetSize(image.Width, image.Height)) return;
                FillRect32(face.View(), all, listColor, 255);
                PaintSectionArea(face.View(), all, {0, 0}, background, section, state, texture, skin);
            }
            // Each key pixel is replaced by the same pixel of the unmasked section area, so the
            // section shows through the mask's edges.
            std::memcpy(image.Pixel(x, y), face.View().Pixel(x, y), 4);
        }
    }
}

// One column's (or the empty area's) section, caption, sort mark and image.
void PaintColumn(HWND header, HDC target, int column, const TRect& rect, const TSkHeaderLook& look, int section) {
    TDibSection32 bitmap(rect.Width(), rect.Height());
    const TImageView32 image = bitmap.View();
    // A column with no width or height draws nothing; the bitmap would be empty.
    if (image.Width <= 0 || image.Height <= 0) return;
    const TSkinTables& skin = *look.Skin;
    // The raw state is kept for the pressed test and the glyph, while the clamped state picks a
    // state that the section actually has.
    const int state = HeaderColumnState(column, look.HotColumn, look.PressedColumn);
    const TRect all(0, 0, image.Width, image.Height);
    const int clamped = ClampSectionState(skin, section, state);
    PaintColumnFace(image, look.Background, section, clamped, skin);
    // A memory DC selects the DIB, so GDI text, image-list drawing and direct pixel writes all
    // land in the same pixels.
    OwnedMemoryDC dc(::CreateCompatibleDC(target));
    SelectObjectScope selectBitmap(dc.Get(), bitmap.Handle());
    // Only a real column, index 0 or more, gets a caption, image and sort mark; anything else gets
    // just the face.
    if (column >= 0) {
        wchar_t text[1024] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE | HDI_ORDER;
        item.pszText = text;
        item.cchTextMax = int(std::size(text));
        ::SendMessageW(header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
        SelectObjectScope selectFont(dc.Get(), look.Font ? look.Font : ::GetStockObject(DEFAULT_GUI_FONT));
        const TColor ink = skin.Section(section).Props[size_t(clamped)].FontColor;
        const bool pressed = state == ssPressed;
        // Pressed content moves 1 pixel right and down only when the look asks for it.
        const int shift = pressed && look.ShiftPressedContent ? 1 : 0;
        TRect textRect = Inflate(all, -4, -1);

        const bool sortDown = item.fmt & HDF_SORTDOWN, sortUp = item.fmt & HDF_SORTUP;
        const int glyph = (sortDown || sortUp) ? SortGlyphMask(skin, sortUp) : -1;
        const int markWidth = glyph >= 0 ? MaskFrameSize(skin.Mask(glyph)).X : kSortMarkWidth;
        // Room is kept for the mark plus its gap. Example: with no glyph that is 6 + 6 = 12
        // pixels.
        const int sortReserve = (sortDown || sortUp) ? markWidth + kSortMarkGap : 0;
        int imageWidth = 0, imageHeight = 0;
        const bool showImage = (item.fmt & HDF_IMAGE) && item.iImage >= 0 && look.Images;
        if (showImage) ::ImageList_GetIconSize(look.Images, &imageWidth, &imageHeight);

        const int length = int(wcsnlen(text, std::size(text)));
        SIZE extent{};
        if (length > 0) ::GetTextExtentPoint32W(dc.Get(), text, length, &extent);
        // Five pixels of padding are added to the measured text. An empty caption takes no width.
        const int textWidth = length > 0 ? int(extent.cx) + 5 : 0;
        // Example: in a 140-pixel column the text rectangle starts at 4 and is 132 wide. With a
        // 12-pixel reserve, room is 120. A right-aligned caption measuring 35 gets width 40, so
        // left = 4 + 80 = 84 and right = min(124, 124) = 124.
        const int room = std::max(0, textRect.Width() - sortReserve);
        int left = textRect.Left;
        if (item.fmt & HDF_RIGHT) left = textRect.Left + std::max(0, room - textWidth);
        else if (item.fmt & HDF_CENTER) left = textRect.Left + std::max(0, (room - textWidth) / 2);
        else if (showImage) left += imageWidth + 4;
        const int right = std::min(left + textWidth, textRect.Left + room);

        if (showImage) {
            // Right or centred captions put the image 4 pixels before the text, but never before
            // the text rectangle. Left-aligned captions start with the image.
            const int imageLeft = (item.fmt & (HDF_RIGHT | HDF_CENTER)) ? std::max(textRect.Left, left - imageWidth - 4)
                                                                        : textRect.Left;
            // A pressed column lowers its image by one pixel even without ShiftPressedContent; the
            // shift is added only to x.
            const int imageTop = (image.Height - imageHeight) / 2 + (pressed ? 1 : 0);
            ::ImageList_Draw(look.Images, item.iImage, dc.Get(), imageLeft + shift, imageTop, ILD_TRANSPARENT);
        }
        if (length > 0) {
            RECT r{left + shift, textRect.Top + shift, right + shift, textRect.Bottom + shift};
            ::SetBkMode(dc.Get(), TRANSPARENT);
            ::SetTextColor(dc.Get(), RGB(ink & 0xFF, (ink >> 8) & 0xFF, (ink >> 16) & 0xFF));
            ::DrawTextW(dc.Get(), text, length, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        ::GdiFlush();
        // The GdiFlush above makes sure the GDI text is in the DIB before the mark is written
        // straight into its pixels.
        if (sortDown || sortUp) {
            // The mark follows the measured text plus the gap, but stays 2 pixels clear of the
            // right edge. Example: left 84 and textWidth 40 give 84 + 35 + 6 = 125, below the cap
            // of 140 − 6 − 2 = 132.
            const int markLeft = std::min(left + std::max(0, textWidth - 5) + kSortMarkGap, all.Right - markWidth - 2);
            if (glyph >= 0) {
                const TPoint size = MaskFrameSize(skin.Mask(glyph));
                // The glyph's background is read from the image itself, so its key pixels show the
                // face and caption already painted.
                TSkBgCacheRef glyphBackground = MakeBgCacheRefFromBitmap(image, 0, 0);
                DrawMaskState(image, {markLeft + shift, (image.Height - size.Y) / 2 + shift}, std::min(state, 2),
                              glyphBackground, skin.Mask(glyph), 1, skin);
            } else {
                DrawSortTriangle(image, markLeft + shift, (image.Height - kSortMarkHeight) / 2 + shift, sortUp, ink);
            }
        }
    }
    ::BitBlt(target, rect.Left, rect.Top, rect.Width(), rect.Height(), dc.Get(), 0, 0, SRCCOPY);
}

}  // namespace

// While any column is pressed, only that column leaves state 0, even if another is hot. Example:
// hot 1 and pressed 3 give column 1 state 0 and column 3 state 2.
int HeaderColumnState(int column, int hotColumn, int pressedColumn) {
    if (pressedColumn != -1) return column == pressedColumn ? 2 : 0;
    return column == hotColumn ? 1 : 0;
}

// Falls back to the button section when the skin has no column-header section, and gives -1 when
// neither exists, so nothing is painted.
int HeaderSectionIndex(const TSkinTables& skin) {
    const int header = skin.CommonIndexes[csColHeader];
    if (skin.IsValidSectionIndex(header)) return header;
    const int button = skin.CommonIndexes[csButton];
    return skin.IsValidSectionIndex(button) ? button : -1;
}

void PaintHeaderColumns(HWND header, HDC dc, const TSkHeaderLook& look) {
    if (!look.Skin || !dc) return;
    const int section = HeaderSectionIndex(*look.Skin);
    if (section < 0) return;
    RECT client{};
    ::GetClientRect(header, &client);
    // The rightmost painted edge marks where the area beyond the columns begins; that area is
    // painted as the empty area up to the client's right edge.
    int lastRight = 0;
    for (int column : DisplayOrder(header)) {
        const TRect rect = ColumnRect(header, column);
        if (rect.Width() <= 0 || rect.Height() <= 0) continue;
        PaintColumn(header, dc, column, rect, look, section);
        lastRight = std::max(lastRight, rect.Right);
    }
    if (lastRight < client.right)
        PaintColumn(header, dc, kHeaderEmptyArea, TRect(lastRight, 0, client.right, client.bottom), look, section);
}

int HeaderColumnAt(HWND header, POINT clientPoint) {
    for (int column : DisplayOrder(header)) {
        const TRect rect = ColumnRect(header, column);
        if (clientPoint.x >= rect.Left && clientPoint.x < rect.Right && clientPoint.y >= rect.Top &&
            clientPoint.y < rect.Bottom)
            return column;
    }
    // A point outside every column, or on a column that cannot be measured, counts as the empty
    // area.
    return kHeaderEmptyArea;
}

TSkListHeader::TSkListHeader(HWND header, HWND listView, std::function<bool()> active,
                             std::function<TSkHeaderLook()> look)
    : listView_(listView), active_(std::move(active)), look_(std::move(look)) {
    // The subclass calls back into this object, so it is made last, once every member it uses is
    // set.
    subclass_ = std::make_unique<TWindowSubclass>(header, [this](TMessage& m) { return HandleMessage(m); });
}

TSkListHeader::~TSkListHeader() {
    HWND header = Handle();
    // The subclass is removed before the repaint, so the header then paints itself without the
    // skin, with its background erased.
    subclass_.reset();
    if (header && ::IsWindow(header)) ::InvalidateRect(header, nullptr, TRUE);
}

void TSkListHeader::ClearHot() {
    // Nothing changes, so nothing is invalidated when both marks are already clear.
    if (hot_ == -1 && pressed_ == -1) return;
    hot_ = pressed_ = -1;
    if (HWND header = Handle()) ::InvalidateRect(header, nullptr, FALSE);
}

void TSkListHeader::Paint(HDC dc) {
    HWND header = Handle();
    if (!header) return;
    // The look comes from the owner on every paint; only the hot and pressed columns are this
    // object's own.
    TSkHeaderLook look = look_();
    look.HotColumn = hot_;
    look.PressedColumn = pressed_;
    if (dc) {
        PaintHeaderColumns(header, dc, look);
        return;
    }
    // Without a DC from the message, the header's window DC is used.
    WindowDC own(header);
    PaintHeaderColumns(header, own.Get(), look);
}

bool TSkListHeader::HandleMessage(TMessage& m) {
    HWND header = subclass_->Handle();
    // WM_NCDESTROY is handled before the active test, so the subclass always lets go of a dying
    // header, with the skin on or off.
    if (m.Msg == WM_NCDESTROY) {
        // The header goes: passed on, then forgotten.
        m.Result = subclass_->CallNext(m);
        subclass_->Detach();
        return true;
    }
    // While the skin is off, every message goes to the header unchanged.
    if (!active_()) return false;
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(header, m, [this](HDC dc) { Paint(dc); });
            return true;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(m.WParam)); return true;
        // Erasing is suppressed because the paint covers every column and the area beyond them;
        // erasing first would only flicker.
        case WM_ERASEBKGND: m.Result = 1; return true;
        case WM_WINDOWPOSCHANGING:
            // The message still goes on to the header, because false is returned.
            if (::IsWindowVisible(listView_)) ::SendMessageW(listView_, WM_NCPAINT, 1, 0);
            return false;
        case WM_NCHITTEST: {
            // The header's own hit-test result is kept as the answer; the hook only tracks which
            // column is under the pointer.
            m.Result = subclass_->CallNext(m);
            // Screen coordinates are read as signed shorts, so points left of or above the primary
            // monitor stay negative.
            POINT p{short(LOWORD(m.LParam)), short(HIWORD(m.LParam))};
            ::ScreenToClient(header, &p);
            const int hot = HeaderColumnAt(header, p);
            if (hot != hot_) {
                hot_ = hot;
                ::InvalidateRect(header, nullptr, FALSE);
            }
            return true;
        }
        case WM_LBUTTONUP:
            // The release is passed on so the header finishes the click; the next hit test
            // repaints.
            pressed_ = -1;
            return false;
        case WM_LBUTTONDOWN: {
            // The header handles the press first, then the press is located. A press on a divider
            // starts a resize, so no column shows as pressed.
            m.Result = subclass_->CallNext(m);
            HDHITTESTINFO hit{};
            hit.pt = {short(LOWORD(m.LParam)), short(HIWORD(m.LParam))};
            const int item = int(::SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            pressed_ = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? -1 : item;
            ::InvalidateRect(header, nullptr, FALSE);
            return true;
        }
        default: return false;
    }
}

}  // namespace ad::skin::adapters
