// The standard dialog's answers to the private skin commands: its updating
// state, its background (colour, section, the window image at the client's
// origin) and the client's place in the window image.
#include "skin/forms/dialog/SkDialogWnd.h"

#include <algorithm>

#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/SkinFormMetrics.h"

namespace ad::skin::forms {

namespace {

constexpr unsigned kReleaseTitleCaches = 28;  // a title element changed: render the title anew
constexpr double kSectionsGiveFontsVersion = 10.25;

}  // namespace

// Called after a skin is loaded or refreshed; it acts only when a skin is present but the dialog's
// section index is no longer valid in it. It then points the dialog at the "FORM" section and
// resolves the indexes that depend on it.
void TSkDialogWnd::FallBackToFormSection() {
    TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    if (!skin || skin->IsValidSectionIndex(data->SkinIndex)) return;
    data->SkinIndex = skin->SectionIndexOf("FORM");
    data->ResolveSectionIndexes(false);
}

// Gives the normal state's colour (Props[0]) of the dialog's section when that section is valid.
// Otherwise it gives the manager's form colour, or clBtnFace when there is no manager.
TColor TSkDialogWnd::BackgroundColor() const {
    const TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    if (skin && skin->IsValidSectionIndex(data->SkinIndex)) return skin->Section(data->SkinIndex).Props[0].Color;
    return SkinManager() ? SkinManager()->FormColor() : clBtnFace;
}

int TSkDialogWnd::CaptionHeight(bool withSkin) const {
    HWND wnd = WindowHandle();
    const bool iconic = ::IsIconic(wnd);
    // A caption needs both bits of WS_CAPTION. An iconic window still measures one, so its title
    // keeps a height.
    if ((style_ & WS_CAPTION) != WS_CAPTION && !iconic) return 0;
    const TSkSystemFrame& system = SystemFrame();
    // Border kinds 4 and 5 take the small caption height.
    const int systemHeight = BorderKind == 4 || BorderKind == 5 ? system.CySmCaption : system.CyCaption;
    const TSkinTables* skin = withSkin && SkinManager() ? SkinManager()->Skin() : nullptr;
    if (!skin) return systemHeight;
    const TSkinGlobalInfo& info = skin->GlobalInfo;
    // A zoomed window uses MaxHeight only when it is positive. A non-positive skin height falls
    // back to the system's, so TitleHeight 0 gives CyCaption.
    const int height = ::IsZoomed(wnd) && info.MaxHeight > 0 ? info.MaxHeight : info.TitleHeight;
    return height > 0 ? height : systemHeight;
}

void TSkDialogWnd::KeepClientHeight() {
    HWND wnd = WindowHandle();
    // Iconic and zoomed windows are skipped, because their rectangle is not the one the restored
    // height belongs to.
    if (!::IsWindow(wnd) || ::IsIconic(wnd) || ::IsZoomed(wnd)) return;
    // delta is the skin's extra title height, for example 40 - 23 = 17. restoring_ forces 0, so
    // the window shrinks back to its system height.
    const int delta = restoring_ ? 0 : CaptionHeight(true) - CaptionHeight(false);
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    // titleDelta_ holds the delta already applied, so calling again with the same skin does not
    // grow the window twice.
    if (delta == titleDelta_ || wr.bottom <= wr.top) return;
    // Only the difference is applied. A 300-pixel window going from delta 0 to 17 becomes 317, and
    // returning to 0 gives 300 again.
    const int height = std::max(0, int(wr.bottom - wr.top) + delta - titleDelta_);
    titleDelta_ = delta;
    ::SetWindowPos(wnd, nullptr, 0, 0, wr.right - wr.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int TSkDialogWnd::ClientOffsetX() const { return BorderWidth(); }

int TSkDialogWnd::ClientOffsetY() const {
    RECT wr{}, cr{};
    ::GetWindowRect(WindowHandle(), &wr);
    ::GetClientRect(WindowHandle(), &cr);
    // Window height minus client height minus the bottom border, when there is a caption. For
    // example, 300 - 260 - 4 = 36. The result is clamped at zero.
    const int offset = int(wr.bottom - wr.top) - cr.bottom - ((style_ & WS_CAPTION) ? BorderWidth() : 0);
    return std::max(0, offset);
}

// Returns true when the answer in m is complete. False lets HandleSkinCommand pass the message on
// to the inherited procedure.
bool TSkDialogWnd::AnswerSkinCommand(TMessage& m) {
    TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    HWND wnd = WindowHandle();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_GETBORDERWIDTH: m.Result = BorderWidth(); return true;
        case SKC_SKINREFRESH:
            // A refresh sent for another manager is left to the inherited procedure.
            if (reinterpret_cast<TSkinManager*>(m.LParam) != SkinManager()) return false;
            data->BgChanged = true;
            ReleaseTitleCaches();
            captionFont_.Reset();
            if (HWND owner = ::GetWindow(wnd, GW_OWNER)) ::InvalidateRect(owner, nullptr, TRUE);
            // The inherited answer repaints the frame and the children.
            return false;
        case SKC_SETUPDATING:
            // Argument 1 suspends updating; any other value resumes it. Resuming marks the
            // background changed, so the next paint renders it anew.
            data->Updating = SkinCommandArgument(m.WParam) == 1;
            if (!data->Updating) data->BgChanged = true;
            return false;
        case SKC_ISUPDATING: m.Result = data->Updating ? 1 : 0; return true;
        case SKC_HASOWNBG: {
            m.Result = 0;
            if (skin && skin->IsValidSectionIndex(data->SkinIndex)) {
                const TSkinGenState& normal = skin->Section(data->SkinIndex).Props[0];
                // A section has its own background when its image or gradient share is positive.
                m.Result = normal.ImagePercent + normal.GradientPercent > 0 ? 1 : 0;
            }
            return true;
        }
        // The colour goes through uint32_t so that it is not sign-extended into the LRESULT.
        case SKC_GETBGCOLOR: m.Result = LRESULT(uint32_t(BackgroundColor())); return true;
        case kReleaseTitleCaches: ReleaseTitleCaches(); return false;
        case SKC_CACHEVALID: PrepareCache(); return true;
        case SKC_GETPARENTBG: {
            // Every child asks while the dialog paints: the image is rendered
            // only when something changed, not for each of them.
            auto* r = reinterpret_cast<TSkParentBgRequest*>(m.LParam);
            // A missing request is still answered, and nothing is written.
            if (!r) return true;
            // The skin data keeps its own colours apart (the dialog's children
            // may not take the skin's): the answer is what the window shows,
            // the window image from the client's origin on.
            if (!PrepareCache()) {
                r->Kind = pbColor;
                r->Color = BackgroundColor();
                return true;
            }
            const TSkinCacheImage& cache = *data->CacheImage;
            r->Kind = pbImage;
            if (r->PaintIntoDC) {
                // The request's offsets are client coordinates; adding the client's place maps
                // them into the window image.
                const int x = r->OffsetX + ClientOffsetX(), y = r->OffsetY + ClientOffsetY();
                cache.Draw(static_cast<HDC>(r->DC), r->DestRect.Left, r->DestRect.Top,
                           {x, y, x + r->DestRect.Width(), y + r->DestRect.Height()});
                return true;
            }
            // The image answer overwrites the request's offsets with the client origin inside the
            // whole window image.
            r->Bmp = cache.View();
            r->OffsetX = ClientOffsetX();
            r->OffsetY = ClientOffsetY();
            return true;
        }
        case SKC_GETCLIENTOFFSET: m.Result = MAKELONG(ClientOffsetX(), ClientOffsetY()); return true;
        case SKC_FINDBGSECTION: {
            auto* query = reinterpret_cast<TSkSectionQuery*>(m.LParam);
            if (!query || !skin || !skin->IsValidSectionIndex(data->SkinIndex)) return false;
            // Skins older than this version name the section only when it gives its own font.
            if (skin->GlobalInfo.Version < kSectionsGiveFontsVersion && !skin->Section(data->SkinIndex).GiveOwnFont)
                return false;
            query->SectionIndex = data->SkinIndex;
            m.Result = 1;
            return true;
        }
        default: return false;
    }
}

void TSkDialogWnd::HandleSkinCommand(TMessage& m) {
    // Answered commands stop here. All others reach ScrollWndProc.
    if (AnswerSkinCommand(m)) return;
    const int command = SkinCommandOf(m.WParam);
    if (command == SKC_SKINLOADED) {
        // The cache and font are dropped before the inherited procedure repaints with the new
        // skin.
        cacheValid_ = false;
        captionFont_.Reset();
    }
    ScrollWndProc(m);
    if (command != SKC_SKINLOADED && command != SKC_SKINREFRESH) return;
    // Each follow-up step checks Destroyed() again, because the step before it may have ended the
    // window.
    if (!Destroyed()) FallBackToFormSection();
    if (!Destroyed()) KeepClientHeight();
    // The border on or off by the manager's extended borders.
    if (!Destroyed()) UpdateBorderForm(true);
}

}  // namespace ad::skin::forms
