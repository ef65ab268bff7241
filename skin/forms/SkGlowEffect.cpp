// The process-wide glow list and the glow windows.
#include "skin/forms/SkGlowEffect.h"

#include <algorithm>

#include "framework/Forms.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinFadeMath.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkGlowForm.h"

namespace ad::skin::forms {

namespace {

// Slots stay where they are until the list is cleared: owners keep indexes.
std::vector<std::unique_ptr<TSkGlowEffect>>& GlowList() {
    // A function-local static, built on first use, so every caller shares the one list.
    static std::vector<std::unique_ptr<TSkGlowEffect>> list;
    return list;
}

// Set while a glow form is being freed; ClearAllGlows returns at once while it is set.
bool gFreeingGlow = false;

// Neither activated nor re-ordered among owners, no changing notice.
constexpr UINT kPlaceFlags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

// The previous flag is saved and put back, so a free nested inside ClearAllGlows leaves its flag
// set until ClearAllGlows itself clears it.
void FreeForm(std::unique_ptr<TSkGlowForm>& form) {
    if (!form) return;
    const bool saved = gFreeingGlow;
    gFreeingGlow = true;
    form.reset();
    gFreeingGlow = saved;
}

}  // namespace

TSkGlowEffect::TSkGlowEffect(TSkinCommonData* ownerData, TSkinManager* manager)
    : Manager(manager), OwnerData(ownerData) {}

TSkGlowEffect::~TSkGlowEffect() {
    // Set before the form goes, so the effect reads as being destroyed while its form is freed.
    Destroying = true;
    FreeForm(GlowForm);
}

void TSkGlowEffect::MakeBitmap(int width, int height) {
    // Both sides are raised to at least 1, so a glow narrower than twice its margin still gets a
    // bitmap.
    GlowBitmap = std::make_unique<TDibSection32>(std::max(1, width), std::max(1, height));
    const TSkinTables* skin = Manager ? Manager->Skin() : nullptr;
    const TImageView32 view = GlowBitmap->View();
    if (view.Empty()) return;
    // The mask is drawn only for a valid index; the colour adjustment below runs on the bitmap
    // either way.
    if (skin && MaskIndex >= 0 && skin->IsValidMaskIndex(MaskIndex))
        DrawMaskNineGrid(view, {0, 0, view.Width, view.Height}, skNoBackground, false, 0, skin->Mask(MaskIndex), *skin);
    if (OwnerData) OwnerData->ApplyColorAdjust(view, -1);
}

void TSkGlowEffect::Show(const TRect& rect, HWND ownerWindow, int alpha) {
    if (GlowForm) return;
    const TSkinTables* skin = Manager ? Manager->Skin() : nullptr;
    if (!skin || !skin->IsValidMaskIndex(MaskIndex)) return;
    const TSkinMaskData& mask = skin->Mask(MaskIndex);
    GlowForm = std::make_unique<TSkGlowForm>(nullptr);
    // The mask's borders widen the glow and the margin narrows it on each side: a 100 x 30 rect
    // with borders of 10 and a margin of 3 gives 114 x 44, placed 7 pixels up and left of the
    // rect.
    const int width = rect.Width() + mask.WL + mask.WR - 2 * Margin;
    const int height = rect.Height() + mask.WT + mask.WB - 2 * Margin;
    MakeBitmap(width, height);
    GlowForm->SetBounds(rect.Left + Margin - mask.WL, rect.Top + Margin - mask.WT, width, height);
    // Topmost over a topmost owner or without an owner control; else directly above the owner.
    HWND after = HWND_TOPMOST;
    const bool ownerTopmost = ownerWindow && (::GetWindowLongPtrW(ownerWindow, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // GW_HWNDPREV is the window just above the owner, so inserting after it puts the glow directly
    // above the owner; with nothing above, HWND_TOP is used.
    if (ownerWindow && !ownerTopmost && OwnerData && OwnerData->OwnerControl) {
        HWND above = ::GetWindow(ownerWindow, GW_HWNDPREV);
        after = above ? above : HWND_TOP;
    }
    HWND wnd = GlowForm->Handle();
    if (!wnd) return;
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TRANSPARENT);
    ::SetWindowPos(wnd, after, rect.Left + Margin - mask.WL, rect.Top + Margin - mask.WT, 0, 0, kPlaceFlags);
    GlowForm->Picture = GlowBitmap.get();
    // The clamped opacity is stored on the form and passed to the layered image, so later
    // SetGlowAlpha calls replace it the same way.
    GlowForm->PictureAlpha = uint8_t(std::clamp(alpha, 0, 255));
    SetLayeredImage(wnd, GlowBitmap.get(), GlowForm->PictureAlpha);
    GlowForm->ShowNoActivate();
}

namespace glow {

// The effect is appended before Show runs, so the returned index is its slot even when Show shows
// nothing; callers have already checked ownerData for null.
static int CreateGlowFromMask(const TRect& rect, int maskIndex, TSkinCommonData* ownerData, HWND ownerWindow, int alpha,
                       int margin) {
    auto effect = std::make_unique<TSkGlowEffect>(ownerData, ownerData->SkinManager());
    effect->MaskIndex = maskIndex;
    effect->Margin = margin;
    TSkGlowEffect* glow = effect.get();
    GlowList().push_back(std::move(effect));
    glow->Show(rect, ownerWindow, alpha);
    return int(GlowList().size()) - 1;
}

int CreateGlow(const TRect& rect, const std::string& section, const std::string& mask, TSkinCommonData* ownerData,
               HWND ownerWindow, int alpha, int margin) {
    if (!LayeredWindowsAvailable() || !ownerData || ::GetCapture()) return -1;
    TSkinManager* manager = ownerData->SkinManager();
    const TSkinTables* skin = manager ? manager->Skin() : nullptr;
    if (!skin) return -1;
    // "0" is appended to the mask name, so "GLOW" looks up the GLOW0 entry of the section.
    const int index = skin->FindMaskByNames(section, mask + "0");
    if (!skin->IsValidMaskIndex(index)) return -1;
    return CreateGlowFromMask(rect, index, ownerData, ownerWindow, alpha, margin);
}

int CreateGlowFromFrames(const TRect& rect, const std::vector<int>& masks, TSkinCommonData* ownerData,
                         HWND ownerWindow, int alpha, int margin) {
    // Only the first mask of the list is used; the other entries play no part here.
    if (!LayeredWindowsAvailable() || !ownerData || ::GetCapture() || masks.empty() || masks.front() < 0) return -1;
    return CreateGlowFromMask(rect, masks.front(), ownerData, ownerWindow, alpha, margin);
}

void HideGlow(int& index, bool fade) {
    auto& list = GlowList();
    if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return;
    TSkGlowEffect& glow = *list[size_t(index)];
    TSkinCommonData* data = glow.OwnerData;
    const bool terminating = Application && Application->Terminated();
    // The fade runs only when index is the owner data's own GlowIndex variable (compared by
    // address) and no fade timer of that owner is already running; any other caller's glow is
    // removed at once.
    if (fade && data && data->OwnerControl && glow.Manager && glow.Manager->Effects.AllowAnimation() && !terminating &&
        &data->GlowIndex == &index && (!data->FadeTimer || !data->FadeTimer->Enabled())) {
        // Faded out on the owner's timer; its last step removes the glow.
        EnsureFadeTimer(data, kFadeOut);
        // The fade starts at level 255 and takes its first step now; index stays set until the
        // last step removes the glow, and without a timer the glow is removed at once below.
        if (TSkThreadedTimer* timer = data->FadeTimer.get()) {
            timer->IsGlowFade = true;
            StartFade(data, 0, false, kFadeOut, GlowFadeStep);
            timer->Fade.Level = 255;
            timer->DoStep();
            return;
        }
    }
    // The slot is emptied, not erased, so the indexes of later glows stay valid.
    list[size_t(index)].reset();
    index = -1;
    // A glow fade still enabled on the owner's timer is stopped, so it does not step a glow that
    // is gone.
    if (data && data->FadeTimer && data->FadeTimer->IsGlowFade) data->FadeTimer->SetEnabled(false);
}

void SetGlowAlpha(int index, int alpha) {
    auto& list = GlowList();
    if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return;
    TSkGlowEffect& glow = *list[size_t(index)];
    // Stale or empty indexes and glows without a window or bitmap are skipped.
    if (glow.GlowForm && glow.GlowForm->HandleAllocated() && glow.GlowBitmap) {
        glow.GlowForm->PictureAlpha = uint8_t(std::clamp(alpha, 0, 255));
        SetLayeredImage(glow.GlowForm->Handle(), glow.GlowBitmap.get(), glow.GlowForm->PictureAlpha);
    }
}

void ClearAllGlows(bool /*freeForms: the forms always go with their effects, none is shared*/) {
    if (gFreeingGlow) return;
    auto& list = GlowList();
    // Taken out first: freeing a form may come back here.
    std::vector<std::unique_ptr<TSkGlowEffect>> taken;
    // After the swap the list is empty while the glows are freed, so new glows start again at slot
    // 0.
    taken.swap(list);
    gFreeingGlow = true;
    for (size_t i = 0; i < taken.size(); ++i) {
        std::unique_ptr<TSkGlowEffect>& glow = taken[i];
        if (!glow) continue;
        // Only the variable that still holds this glow forgets it.
        int* holder = glow->IndexHolder ? glow->IndexHolder : glow->OwnerData ? &glow->OwnerData->GlowIndex : nullptr;
        // A holder is reset only while it still holds this slot's index; one that has since taken
        // another glow's index keeps it.
        if (holder && *holder == int(i)) *holder = -1;
        glow.reset();
    }
    gFreeingGlow = false;
}

int LiveGlowCount() {
    const auto& list = GlowList();
    // Emptied slots are not counted, although the list keeps its size until cleared.
    return int(std::count_if(list.begin(), list.end(), [](const auto& g) { return g != nullptr; }));
}

TSkGlowEffect* GlowAt(int index) {
    auto& list = GlowList();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

std::vector<HWND> GlowWindows() {
    std::vector<HWND> windows;
    for (const auto& g : GlowList())
        if (g && g->GlowForm && g->GlowForm->HandleAllocated() && ::IsWindowVisible(g->GlowForm->Handle()))
            windows.push_back(g->GlowForm->Handle());
    return windows;
}

}  // namespace glow

// Each service forwards to the glow function of the same name.
TSkinGlowServices GlowServices() {
    TSkinGlowServices s;
    s.Create = [](const TRect& rect, const std::string& section, const std::string& mask, TSkinCommonData* data,
                  HWND parent, int alpha, int margin) {
        return glow::CreateGlow(rect, section, mask, data, parent, alpha, margin);
    };
    s.Hide = [](int& slot, bool animated) { glow::HideGlow(slot, animated); };
    s.SetAlpha = [](int index, int alpha) { glow::SetGlowAlpha(index, alpha); };
    s.ClearAll = [](bool freeForms) { glow::ClearAllGlows(freeForms); };
    return s;
}

}  // namespace ad::skin::forms
