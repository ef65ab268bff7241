// The form's window region: the key-coloured (fuchsia) corner pixels of the
// skin's frame and title masks cut out of the image rectangle, or, for a
// maximised form, the rectangle inside the system frame; under a border
// window, the client and menu line.
#include "skin/forms/provider/SkRegionPart.h"

#include "framework/RedrawFlags.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {
// SetWindowRgn fails only transiently (the handle is checked first): a few
// tries, then the region waits for the next frame paint.
constexpr int kRegionTries = 3;
}  // namespace

TSkRegionPart::TSetWindowRgn TSkRegionPart::SetWindowRegion = ::SetWindowRgn;

TSkRegionPart::TSkRegionPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkRegionPart::~TSkRegionPart() = default;

void TSkRegionPart::CollectMaskRects() {
    maskRects_.clear();
    HWND wnd = owner_.Wnd();
    if (!wnd) return;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    maskRects_ = FrameMaskRuns(owner_.Metrics().ImageWidth(), window.bottom - window.top);
}

std::vector<TRect> TSkRegionPart::FrameMaskRuns(int width, int height) const {
    std::vector<TRect> runs;
    const TSkinTables* skin = owner_.Skin();
    if (!skin || !owner_.SkinData || !skin->IsValidSectionIndex(owner_.SkinData->SkinIndex)) return runs;
    const int border = skin->Section(owner_.SkinData->SkinIndex).BorderIndex;
    if (skin->IsValidMaskIndex(border)) {
        const TSkinMaskData& mask = skin->Mask(border);
        CollectMaskRegionRuns(runs, width, mask, false, 0, *skin);
        CollectMaskRegionRuns(runs, width, mask, true, height - mask.WB, *skin);
    }
    if (skin->IsValidSectionIndex(owner_.Painter().TitleSectionIndex())) {
        const int title = skin->FindMaskInSection(owner_.Painter().TitleSectionIndex(), "BORDERSMASK");
        if (skin->IsValidMaskIndex(title)) CollectMaskRegionRuns(runs, width, skin->Mask(title), false, 0, *skin);
    }
    return runs;
}

OwnedRegion TSkRegionPart::CreateFormRegion(int x, int y) {
    RECT window{};
    if (HWND wnd = owner_.Wnd()) ::GetWindowRect(wnd, &window);
    OwnedRegion region(::CreateRectRgn(x, y, x + owner_.Metrics().ImageWidth(), y + (window.bottom - window.top)));
    for (const TRect& r : maskRects_) {
        OwnedRegion cut(::CreateRectRgn(r.Left + x, r.Top + y, r.Right + x, r.Bottom + y));
        ::CombineRgn(region.Get(), region.Get(), cut.Get(), RGN_DIFF);
    }
    return region;
}

OwnedRegion TSkRegionPart::RegionUnderBorder() {
    HWND wnd = owner_.Wnd();
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int b = FormBorderWidth(wnd, nullptr, false);
    // Above the normal DPI the system caption's last row stays with the border window.
    TSkinManager* manager = owner_.Manager();
    const int caption = SysCaptionHeight(owner_.OwnerForm()) - (manager && manager->SystemDpiLevel() > 0 ? 1 : 0);
    return OwnedRegion(::CreateRectRgn(b, b + caption, width - b, height - b));
}

void TSkRegionPart::RebuildFrame() {
    if (!owner_.PrepareCache()) return;
    // The border window about to come shapes the form itself.
    if (owner_.Border().BorderFormComing()) return;
    CollectMaskRects();
    UpdateFormRegion(false, true);
}

bool TSkRegionPart::WearsRegion() {
    return owner_.DrawNonClientArea() && owner_.Wnd() && !frozen_ && !owner_.ShowsSystemStub() &&
           (owner_.Metrics().HasBorder() || owner_.Metrics().IsIconic() || owner_.Metrics().IsSizeable());
}

void TSkRegionPart::Drop() {
    pending_ = true;
    size_ = {-1, -1};
    HWND wnd = owner_.Wnd();
    OwnedRegion current(::CreateRectRgn(0, 0, 0, 0));
    if (wnd && ::GetWindowRgn(wnd, current.Get()) != ERROR) SetWindowRegion(wnd, nullptr, TRUE);
}

bool TSkRegionPart::RegionFitsWindow() {
    if (!WearsRegion()) return true;
    RECT window{};
    ::GetWindowRect(owner_.Wnd(), &window);
    return size_.X == window.right - window.left && size_.Y == window.bottom - window.top;
}

OwnedRegion TSkRegionPart::UncoveredByRegion(HRGN region) {
    HWND wnd = owner_.Wnd();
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

bool TSkRegionPart::UpdateFormRegion(bool redraw, bool direct) {
    if (!WearsRegion()) return true;
    HWND wnd = owner_.Wnd();
    // A window that asks not to be shaped keeps its shape while its image is not ready.
    if (!owner_.Painter().ImageReady() &&
        ::SendMessageW(wnd, SKM_REGIONQUERY, SKM_REGIONOPTOUT, 0) == LRESULT(SKM_REGIONOPTOUT))
        return true;
    busy_ = true;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    OwnedRegion region;
    if (owner_.BorderForm()) {
        region = RegionUnderBorder();
    } else if (!owner_.Metrics().IsZoomed()) {
        region = CreateFormRegion(0, 0);
    } else {
        const int b = owner_.Metrics().BorderWidthTotal(false), t = owner_.Metrics().TopBorderTotal(false);
        region.Reset(::CreateRectRgn(b, t, width - b, height - t));
    }
    pending_ = false;
    // Setting a region reshapes and repaints the window (under Wine all of
    // it): the same one again (a colour change, a show) only repaints.
    if (WindowHasRegion(wnd, region.Get())) {
        size_ = {width, height};
        if (redraw) {
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
            if (!direct) owner_.HandleMessage(WM_NCPAINT);
        }
        busy_ = false;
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
        size_ = {width, height};
        if (uncovered.Get())
            ::RedrawWindow(wnd, nullptr, uncovered.Get(), kRedrawWhole);
    } else {
        pending_ = true;  // the region (deleted with its owner) is tried again at the next paint
    }
    if (applied && redraw && !direct) {
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        owner_.HandleMessage(WM_NCPAINT);
    }
    busy_ = false;
    return applied;
}

}  // namespace ad::skin::forms
