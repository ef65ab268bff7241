// The speed-button handler: hooking, painting, letting go.
#include "skin/adapters/SkSpeedButtonHandler.h"

#include <algorithm>
#include <atomic>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Messages.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/controls/skGlyphPaint.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"

namespace ad::skin::adapters {

namespace {
std::atomic<int> g_liveHandlers{0};
}  // namespace

// The manager falls back to the skin data's own manager when none is given, so data must not be
// null even then.
TSkSpeedButtonHandler::TSkSpeedButtonHandler(TSpeedButton* button, const std::string& section,
                                             TSkinManager* manager, TSkinCommonData* data)
    : button_(button), manager_(manager ? manager : data->SkinManager()), data_(data) {
    // Counted here and uncounted in the destructor, so LiveCount returns to zero only when every
    // handler has been freed.
    ++g_liveHandlers;
    // A section already in the data is kept; the given one only fills an empty section.
    if (data_->SkinSection().empty()) data_->SetSkinSection(section);
    // The link keeps the procedure that was in place, so unhandled messages go on to it and
    // Restore can put it back.
    link_ = std::make_shared<TLink>(TLink{this, button->WindowProc()});
    // The hook shares the link, so a later layer that wrapped it can still call it after the
    // handler is gone: with Handler cleared, it forwards to Previous.
    button->SetWindowProc(THook{link_});
    // The engine's messages to the button reach the handler first.
    data_->SavedWndProc = THook{link_};
    // The parent repaints the button in its skinned look.
    button->Invalidate();
}

TSkSpeedButtonHandler::~TSkSpeedButtonHandler() {
    // Given back whatever the button's place: the link says whether it lives.
    if (!Detached()) {
        Restore();
        if (TSpeedButton* b = button_.Get()) b->Invalidate();
    }
    // Cleared in every case, so any copy of the hook still held forwards straight to the previous
    // procedure instead of reaching a freed handler.
    link_->Handler = nullptr;
    --g_liveHandlers;
}

int TSkSpeedButtonHandler::LiveCount() { return g_liveHandlers; }

void TSkSpeedButtonHandler::Restore() {
    // Set first, so Proc hands every later message straight to the previous procedure.
    detached_ = true;
    TSpeedButton* b = button_.Get();
    // With the button gone, its WindowProc can't be read; only the data's saved procedure is
    // cleared.
    if (!b) {
        data_->SavedWndProc = nullptr;
        return;
    }
    // Only a procedure still ours is given back: a later layer keeps its own.
    const TWndMethod current = b->WindowProc();
    const THook* hook = current.target<THook>();
    // If a later layer wrapped the hook, the current procedure is not this link's THook and is
    // left in place; that layer still reaches the link, which forwards to Previous once Handler is
    // cleared.
    if (hook && hook->Link == link_) b->SetWindowProc(link_->Previous);
    // The data gets Previous in both cases, so the engine's messages stop passing through the
    // hook.
    data_->SavedWndProc = link_->Previous;
}

void TSkSpeedButtonHandler::CallPrevious(TMessage& m) {
    if (link_->Previous) link_->Previous(m);
}

int TSkSpeedButtonHandler::PaintState() {
    TSpeedButton* b = button_.Get();
    if (!b) return 0;
    const TButtonState state = b->State();
    // Held down in its group (bsExclusive) is drawn the same as being pushed.
    if (state == TButtonState::bsDown || state == TButtonState::bsExclusive) return 2;
    return data_->IsHighlighted() ? 1 : 0;
}

TSkSpeedButtonPlacement TSkSpeedButtonHandler::Placement() {
    TSpeedButton* b = button_.Get();
    if (!b) return {};
    TSize glyph;
    if (b->Glyph.Width() > 0 && b->Glyph.Height() > 0)
        glyph = {b->Glyph.Width() / std::max(1, b->NumGlyphs), b->Glyph.Height()};
    TSize text;
    const std::wstring caption = b->WideText();
    if (!caption.empty()) {
        // The caption is measured in a scratch memory DC with the button's font, wrapped at 255
        // pixels; DT_CALCRECT only sets r's size and draws nothing.
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope font(dc.Get(), b->EffectiveFont().Handle());
        RECT r{0, 0, 255, 0};
        ::DrawTextW(dc.Get(), caption.c_str(), int(caption.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        text = {int(r.right - r.left), int(r.bottom - r.top)};
    }
    // Content shifts when pressed unless an active skin's manager turns the shift off; in the
    // layout table, pressed moves the glyph from 10,12 to 11,13.
    const bool shift =
        PaintState() == 2 && (!data_->IsSkinActive() || !manager_ || manager_->ButtonsOptions.ShiftContentOnClick);
    return SpeedButtonLayout({b->Width(), b->Height()}, glyph, text, int(b->Layout), b->Margin, b->Spacing, shift);
}

bool TSkSpeedButtonHandler::Render() {
    TSpeedButton* b = button_.Get();
    const TSkinTables* skin = data_->Skin();
    // False makes WM_PAINT fall through to the previous procedure's own paint.
    if (!b || !skin || !skin->IsValidSectionIndex(data_->SkinIndex)) return false;
    data_->PrepareCacheImage();
    if (data_->CacheEmpty()) return false;
    const TSkBgCacheRef background = data_->GetParentBgRef();
    const TImageView32 image = data_->CacheImage->View();
    const TRect all(0, 0, image.Width, image.Height);
    const int paintState = PaintState();
    const int state = ButtonSectionState(paintState, skin->Section(data_->SkinIndex).States);
    // The order matters: background, then state frame, caption, glyph, and last the disabled fade
    // over all of it.
    FillFromBackground(image, all, background);
    PaintStateCorners(*data_, background, true, data_->HotPatternIndex, data_->PatternIndex, image, {0, 0}, all,
                      state);
    const TSkSpeedButtonPlacement place = Placement();
    const std::string caption = b->Caption();
    if (!caption.empty()) {
        BitmapDC dc(data_->CacheImage->Handle());
        SelectObjectScope font(dc.Get(), b->EffectiveFont().Handle());
        UINT format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
        if (b->UseRightToLeftReading()) format |= DT_RTLREADING;
        // The text state is capped at 2, whatever state the section yields.
        DrawDataText(dc.Get(), caption, b->Enabled(), false, *data_, format, place.Caption, std::min(state, 2));
        ::GdiFlush();
    }
    if (place.Glyph.Width() > 0) {
        controls::TSkGlyphDrawParams params;
        params.State = paintState;
        controls::FillGlyphBackground(*data_, params);
        params.Glyph = &b->Glyph;
        params.NumGlyphs = std::max(1, b->NumGlyphs);
        params.Enabled = b->Enabled();
        params.Down = paintState == ssPressed;
        // At rest the glyph is toned towards the section's colour while the effect is on.
        params.Grayed = paintState == ssNormal && manager_ && manager_->Effects.DiscoloredGlyphs() && data_->IsSkinActive();
        params.ImgRect = place.Glyph;
        controls::DrawImageListGlyph(params);
    }
    if (!b->Enabled()) {
        ApplyDisabledEffects(image, kDisabledFade, {0, 0}, background, data_->BackgroundColor(0));
    }
    // Repaint sets the flag to ask for a fresh render.
    data_->BgChanged = false;
    return true;
}

void TSkSpeedButtonHandler::Repaint() {
    TSpeedButton* b = button_.Get();
    if (!b) return;
    data_->BgChanged = true;
    b->Repaint();
}

void TSkSpeedButtonHandler::Proc(TMessage& m) {
    TSpeedButton* b = button_.Get();
    // After Restore, or once the button is gone, everything goes to the previous procedure.
    if (!b || detached_) {
        CallPrevious(m);
        return;
    }
    switch (m.Msg) {
        case WM_DESTROY:
            // The button lets go of its skin: the hook goes, the message on.
            Restore();
            CallPrevious(m);
            return;
        case WM_PAINT:
            // The parent paints the button into its DC, at the button's place.
            if (data_->IsSkinActive() && m.WParam && Render()) {
                const HDC dc = reinterpret_cast<HDC>(m.WParam);
                SavedDCState saved(dc);
                CopyCache(*data_, nullptr, dc);
                // Not passed on, so the button's own paint never covers the skinned image.
                m.Result = 0;
                return;
            }
            break;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // The flag is set before the button's own handling and the repaint comes after it, so
            // PaintState sees the new hot state.
            data_->MouseAbove = m.Msg == CM_MOUSEENTER;
            CallPrevious(m);
            Repaint();
            return;
        case SKM_SKINCMD: {
            // Only commands from this handler's manager load, refresh or remove the skin; the
            // others pass to the previous procedure.
            const bool own = reinterpret_cast<TSkinManager*>(m.LParam) == manager_;
            switch (SkinCommandOf(m.WParam)) {
                case SKC_SKINLOADED:
                case SKC_SKINREFRESH:
                    if (!own) break;
                    HandleCommonWindowMessage(m, data_);
                    if (SkinCommandOf(m.WParam) == SKC_SKINREFRESH && b->Showing()) Repaint();
                    return;
                case SKC_SKINREMOVED:
                    // While the button is being destroyed, the removal is passed on without
                    // unhooking; WM_DESTROY or the destructor gives the hook back.
                    if (!own || b->Destroying()) break;
                    HandleCommonWindowMessage(m, data_);
                    Restore();
                    b->Invalidate();
                    return;
                case SKC_ENDUPDATEREDRAW:
                    if (data_->Updating && !data_->RefreshUpdating(true)) Repaint();
                    return;
                // Answered here, so the button reports skinned until the handler detaches.
                case SKC_ISSKINNED: m.Result = 1; return;
                case SKC_REPAINT:
                    data_->Updating = false;
                    Repaint();
                    CallPrevious(m);
                    return;
                default: break;
            }
            break;
        }
        default: break;
    }
    CallPrevious(m);
}

}  // namespace ad::skin::adapters
