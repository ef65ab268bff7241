// The form's window region: the key-coloured (fuchsia) corner pixels of the
// skin's frame and title masks cut out of the image rectangle, or, for a
// maximised form, the rectangle inside the system frame.
#include "framework/RedrawFlags.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

namespace {
// A window asks not to be shaped while its image is not ready by answering
// this query with its wParam.
constexpr UINT kRegionQuery = 0xBC4D;
constexpr WPARAM kRegionOptOut = 16802;
// SetWindowRgn fails only transiently (the handle is checked first): a few
// tries, then the region waits for the next frame paint.
constexpr int kRegionTries = 3;
}  // namespace

TSkinProvider::TSetWindowRgn TSkinProvider::SetWindowRegion = ::SetWindowRgn;

void TSkinProvider::CollectMaskRects() {
    maskRects_.clear();
    HWND wnd = Wnd();
    if (!wnd) return;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    maskRects_ = FrameMaskRuns(ImageWidth(), window.bottom - window.top);
}

std::vector<TRect> TSkinProvider::FrameMaskRuns(int width, int height) const {
    std::vector<TRect> runs;
    const TSkinTables* skin = Skin();
    if (!skin || !SkinData || !skin->IsValidSectionIndex(SkinData->SkinIndex)) return runs;
    const int border = skin->Section(SkinData->SkinIndex).BorderIndex;
    if (skin->IsValidMaskIndex(border)) {
        const TSkinMaskData& mask = skin->Mask(border);
        CollectMaskRegionRuns(runs, width, mask, false, 0, *skin);
        CollectMaskRegionRuns(runs, width, mask, true, height - mask.WB, *skin);
    }
    if (skin->IsValidSectionIndex(titleSkinIndex_)) {
        const int title = skin->FindMaskInSection(titleSkinIndex_, "BORDERSMASK");
        if (skin->IsValidMaskIndex(title)) CollectMaskRegionRuns(runs, width, skin->Mask(title), false, 0, *skin);
    }
    return runs;
}

OwnedRegion TSkinProvider::CreateFormRegion(int x, int y) {
    RECT window{};
    if (HWND wnd = Wnd()) ::GetWindowRect(wnd, &window);
    OwnedRegion region(::CreateRectRgn(x, y, x + ImageWidth(), y + (window.bottom - window.top)));
    for (const TRect& r : maskRects_) {
        OwnedRegion cut(::CreateRectRgn(r.Left + x, r.Top + y, r.Right + x, r.Bottom + y));
        ::CombineRgn(region.Get(), region.Get(), cut.Get(), RGN_DIFF);
    }
    return region;
}

OwnedRegion TSkinProvider::RegionUnderBorder() {
    HWND wnd = Wnd();
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int b = FormBorderWidth(wnd, nullptr, false);
    return OwnedRegion(::CreateRectRgn(b, b + SysCaptionHeight(form_), width - b, height - b));
}

void TSkinProvider::RebuildFrame() {
    if (!PrepareCache()) return;
    // The border window about to come shapes the form itself.
    if (BorderFormComing()) return;
    CollectMaskRects();
    UpdateFormRegion(false, true);
}

bool TSkinProvider::WearsRegion() {
    return drawNonClientArea_ && Wnd() && !RegionFrozen && (HasBorder() || IsIconic() || IsSizeable());
}

bool TSkinProvider::RegionFitsWindow() {
    if (!WearsRegion()) return true;
    RECT window{};
    ::GetWindowRect(Wnd(), &window);
    return regionSize_.X == window.right - window.left && regionSize_.Y == window.bottom - window.top;
}

OwnedRegion TSkinProvider::UncoveredByRegion(HRGN region) {
    HWND wnd = Wnd();
    if (!wnd || !region || !::IsWindowVisible(wnd)) return OwnedRegion();
    OwnedRegion current(::CreateRectRgn(0, 0, 0, 0));
    // Without a region the whole window shows already.
    if (::GetWindowRgn(wnd, current.Get()) == ERROR) return OwnedRegion();
    OwnedRegion uncovered(::CreateRectRgn(0, 0, 0, 0));
    if (::CombineRgn(uncovered.Get(), region, current.Get(), RGN_DIFF) <= NULLREGION) return OwnedRegion();
    // From window to client coordinates, as RedrawWindow takes them.
    RECT window{};
    ::GetWindowRect(wnd, &window);
    POINT client{0, 0};
    ::ClientToScreen(wnd, &client);
    ::OffsetRgn(uncovered.Get(), window.left - client.x, window.top - client.y);
    return uncovered;
}

bool TSkinProvider::UpdateFormRegion(bool redraw, bool direct) {
    if (!WearsRegion()) return true;
    HWND wnd = Wnd();
    if (!imageReady_ && ::SendMessageW(wnd, kRegionQuery, kRegionOptOut, 0) == LRESULT(kRegionOptOut)) return true;
    regionBusy_ = true;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    OwnedRegion region;
    if (borderForm_) {
        region = RegionUnderBorder();
    } else if (!IsZoomed()) {
        region = CreateFormRegion(0, 0);
    } else {
        const int b = FormBorderWidth(wnd, nullptr, false), t = FormTopBorder(wnd, nullptr, false);
        region.Reset(::CreateRectRgn(b, t, width - b, height - t));
    }
    regionPending_ = false;
    // Setting a region reshapes and repaints the window (under Wine all of
    // it): the same one again (a colour change, a show) only repaints.
    if (WindowHasRegion(wnd, region.Get())) {
        regionSize_ = {width, height};
        if (redraw) {
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
            if (!direct) HandleMessage(WM_NCPAINT);
        }
        regionBusy_ = false;
        return true;
    }
    // What a larger region uncovers of a shown window (one restored from
    // its minimised shape) has not been painted: the system repaints it only
    // when told to redraw, and then not the children's frames.
    OwnedRegion uncovered = UncoveredByRegion(region.Get());
    bool applied = false;
    for (int i = 0; i < kRegionTries && !applied; ++i) {
        applied = SetWindowRegion(wnd, region.Get(), direct && redraw) != 0;
    }
    if (applied) {
        region.Release();  // the system owns it now
        regionSize_ = {width, height};
        if (uncovered.Get())
            ::RedrawWindow(wnd, nullptr, uncovered.Get(), kRedrawWhole);
    } else {
        regionPending_ = true;  // the region (deleted with its owner) is tried again at the next paint
    }
    if (applied && redraw && !direct) {
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        HandleMessage(WM_NCPAINT);
    }
    regionBusy_ = false;
    return applied;
}

}  // namespace ad::skin::forms
