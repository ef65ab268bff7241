// Section backgrounds onto device contexts through 32-bit DIB sections.
#include "skin/engine/win/SkinSectionPaintWin.h"

#include "skin/engine/image/SkinTypes.h"

namespace ad::skin {
namespace {

// Copies between a DIB section and a DC, either way.
void CopyDib(HDC dc, const TRect& rect, HBITMAP dib, bool toDc) {
    // The DIB is selected into a memory DC compatible with the target, so one BitBlt moves the
    // pixels either way. Only the rectangle's width and height are copied, always at the DIB's
    // top-left corner. If no memory DC can be made, nothing is copied.
    OwnedMemoryDC memory(CreateCompatibleDC(dc));
    if (!memory) return;
    SelectObjectScope select(memory.Get(), dib);
    const int w = rect.Width(), h = rect.Height();
    if (toDc) BitBlt(dc, rect.Left, rect.Top, w, h, memory.Get(), 0, 0, SRCCOPY);
    else BitBlt(memory.Get(), 0, 0, w, h, dc, rect.Left, rect.Top, SRCCOPY);
}

}  // namespace

void PaintSectionToDC(HDC dc, const TRect& rect, TPoint offset, const TSkBgCacheRef& background, int sectionIndex,
                      int state, const TSkinTables& skin) {
    // Nothing is painted for a null DC, an empty rectangle or an index the skin tables reject.
    if (!dc || IsEmpty(rect) || !skin.IsValidSectionIndex(sectionIndex)) return;
    // The section is rendered into a temporary DIB of the rectangle's size, with the offset
    // shifting the background, and is then blitted in one step.
    TDibSection32 temp(rect.Width(), rect.Height());
    if (temp.View().Empty()) return;
    PaintSectionBackground(temp.View(), {0, 0, temp.View().Width, temp.View().Height}, offset, background,
                           sectionIndex, state, kNoCustomColor, -1, -1, skin);
    SavedDCState saved(dc);
    CopyDib(dc, rect, temp.Handle(), true);
}

// A negative sectionIndex falls back to fallbackIndex. For example, -1 and 5 paint section 5 and
// return 5. The result is -1 when neither gives a section that can be painted.
int PaintSectionOverDC(TDibSection32& bitmap, int sectionIndex, int fallbackIndex, HDC dc, TColor fillColor,
                       const TRect& rect, int state, const TSkinTables& skin) {
    const int used = sectionIndex >= 0 ? sectionIndex : fallbackIndex;
    if (used < 0 || !dc || IsEmpty(rect) || !skin.IsValidSectionIndex(used)) return -1;
    const int w = rect.Width(), h = rect.Height();
    // The caller's bitmap is kept between calls and is rebuilt only when the rectangle's size
    // changes.
    if (bitmap.View().Width != w || bitmap.View().Height != h) bitmap = TDibSection32(w, h);
    if (bitmap.View().Empty()) return -1;
    {
        SavedDCState saved(dc);
        // The DC's current pixels are read into the bitmap first, so the section is painted over
        // what was already there. That bitmap also serves as its own background, filled with
        // fillColor.
        CopyDib(dc, rect, bitmap.Handle(), false);
    }
    TSkBgCacheRef own = MakeBgCacheRefFromBitmap(bitmap.View(), 0, 0);
    own.FillColor = fillColor;
    PaintSectionBackground(bitmap.View(), {0, 0, w, h}, {0, 0}, own, used, state, kNoCustomColor, -1, -1, skin);
    return used;
}

}  // namespace ad::skin
