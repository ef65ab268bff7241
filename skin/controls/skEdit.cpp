// TSkinEdit: cache, text, frame and the window procedure.
#include "skin/controls/SkinControlPaint.h"
#include "skin/controls/skEdit.h"

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/controls/skLabel.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::controls {

// The label factory gives the bound caption a TSkinEditLabel tied to this edit's BoundLabel, so
// the caption is skinned like the edit. ControlKind is set before FinishLoading(false) so loading
// sees the edit kind.
TSkinEdit::TSkinEdit(TComponent* AOwner)
    : TEdit(AOwner), BoundLabel(&SkinData, [](TSkinBoundLabel& bound) -> std::unique_ptr<TLabel> {
          return std::make_unique<TSkinEditLabel>(&bound);
      }) {
    SkinData.ControlKind = ckSkinEdit;
    SkinData.FinishLoading(false);
}

void TSkinEdit::SetDisabledKind(uint8_t value) {
    // Returning early on the same value avoids a needless invalidation; a new value reaches the
    // picture through DisabledEffectsOf in PrepareCache.
    if (value == disabledKind_) return;
    disabledKind_ = value;
    SkinData.InvalidateOwner(false);
}

int TSkinEdit::FrameWidth() {
    // Without a window there are no rectangles to measure, so a border of 2 is assumed.
    if (!HandleAllocated()) return 2;
    RECT window{}, client{};
    ::GetWindowRect(Handle(), &window);
    ::GetClientRect(Handle(), &client);
    // Half the width lost to the border, assuming equal sides: a 104-pixel window with a 100-pixel
    // client gives 2.
    return ((window.right - window.left) - client.right) / 2;
}

// While enabled and focused, the native edit draws its own client area, so caret and selection
// stay native.
bool TSkinEdit::SystemPaintsClient() { return Enabled() && Focused(); }

bool TSkinEdit::PrepareCache() {
    if (!SkinData.IsSkinActive()) return false;
    // A parent background that is not ready yet means nothing can be composed; the caller then
    // marks the skin data as Updating.
    if (SkinData.AskParentBg().Kind == pbNotReady) return false;
    const TSkBgCacheRef bg = SkinData.GetParentBgRef();
    SkinData.PrepareCacheImage();
    const TImageView32 view = SkinData.CacheImage->View();
    if (view.Empty()) return false;
    // State 1 picks the hot pattern and the highlighted text look, 0 the normal ones.
    const int state = SkinData.IsHighlighted() ? 1 : 0;
    const TRect all{0, 0, view.Width, view.Height};
    PaintStateCorners(SkinData, bg, true, SkinData.HotPatternIndex, SkinData.PatternIndex, view, {0, 0}, all, state);
    {
        // Text goes over the background through a GDI DC. GdiFlush finishes those writes before
        // the disabled effects edit the pixels through the view.
        BitmapDC dc(SkinData.CacheImage->Handle());
        PaintText(dc.Get(), state);
        ::GdiFlush();
    }
    if (!Enabled()) ApplyDisabledEffects(view, DisabledEffectsOf(disabledKind_), {0, 0}, bg, Color());
    SkinData.BgChanged = false;
    return true;
}

void TSkinEdit::PaintText(HDC dc, int state) {
    std::string text = Text();
    if (text.empty()) return;
    // The mask length follows WideText so it counts wide characters rather than bytes of Text.
    if (PasswordChar) text.assign(WideText().size(), char(PasswordChar));
    const int inset = FrameWidth() + 1;
    UINT flags = DT_NOPREFIX | DT_SINGLELINE;
    // Text is inset by one pixel more than the frame, except at the bottom: frame 2 on 100x24
    // gives {3, 3, 97, 22}.
    TRect r{inset, inset, Width() - inset, Height() - FrameWidth()};
    if (UseRightToLeftAlignment()) {
        flags |= DT_RTLREADING | DT_RIGHT;
        r.Right -= 1;
    }
    SelectObjectScope font(dc, EffectiveFont().Handle());
    DrawDataText(dc, text, Enabled(), false, SkinData, flags, r, state);
}

bool TSkinEdit::EnsureCache() {
    // The cache is reused only when it is current and matches the control's size, so a resize
    // alone forces a rebuild.
    if (!SkinData.CacheOutdated() &&
        SkinData.CacheImage->Width() == Width() && SkinData.CacheImage->Height() == Height())
        return true;
    if (PrepareCache()) return true;
    SkinData.Updating = true;
    return false;
}

void TSkinEdit::PaintClient(HDC dc) {
    const int f = FrameWidth();
    // Only the area inside the frame is copied, placed at the client DC's origin.
    SkinData.CacheImage->Draw(dc, 0, 0, {f, f, Width() - f, Height() - f});
}

void TSkinEdit::PaintFrame(HDC dc) {
    const int f = FrameWidth(), w = Width(), h = Height();
    const TSkinCacheImage& cache = *SkinData.CacheImage;
    // The top and bottom strips span the full width, so the side strips leave out the corners.
    cache.Draw(dc, 0, 0, {0, 0, w, f});
    cache.Draw(dc, 0, h - f, {0, h - f, w, h});
    cache.Draw(dc, 0, f, {0, f, f, h - f});
    cache.Draw(dc, w - f, f, {w - f, f, w, h - f});
}

void TSkinEdit::WndProc(TMessage& m) {
    SkinnedWndProc(m);
    // The caption label follows the edit whatever the skin.
    if (!Destroying()) BoundLabel.HandleOwnerMessage(m, this);
}

void TSkinEdit::SkinnedWndProc(TMessage& m) {
    // Skin commands are answered even while the skin is inactive. CACHEVALID reports 0 when the
    // cache was built and 1 when it failed.
    if (m.Msg == SKM_SKINCMD) {
        switch (SkinCommandOf(m.WParam)) {
            case SKC_GETSKININDEX:
                if (const TSkinManager* manager = SkinData.SkinManager(); manager && manager->Skin())
                    m.Result = manager->Skin()->CommonIndexes[csEdit] + 1;
                return;
            case SKC_HASOWNBG: m.Result = 0; return;
            case SKC_CACHEVALID: m.Result = PrepareCache() ? 0 : 1; return;
            default: break;
        }
    }
    // Without an active skin or a window handle the edit behaves as a plain TEdit.
    if (!SkinData.IsSkinActive() || !HandleAllocated()) {
        TEdit::WndProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_PAINT:
            if (SystemPaintsClient()) break;
            PaintOnMessage(m, handle_, [this](HDC dc) {
                if (EnsureCache()) PaintClient(dc);
            });
            return;
        case WM_ERASEBKGND:
            if (SystemPaintsClient()) break;
            // Claiming the erase stops the background being cleared before the cached picture
            // covers it.
            m.Result = 1;
            return;
        case WM_NCPAINT:
            // The skinned frame replaces default non-client painting and is drawn only while the
            // window is visible.
            if (::IsWindowVisible(handle_) && EnsureCache()) {
                WindowDC dc(handle_, WindowDC::WholeWindow{});
                PaintFrame(dc.Get());
            }
            m.Result = 0;
            return;
        case WM_PRINT: {
            // Printing clears Updating and sets BgChanged, so the cache is rebuilt before the
            // frame and client are drawn.
            SkinData.Updating = false;
            SkinData.BgChanged = true;
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            if (!EnsureCache()) return;
            PaintFrame(dc);
            const int f = FrameWidth();
            if (m.LParam & PRF_CLIENT) {
                POINT old{};
                ::SetViewportOrgEx(dc, f, f, &old);
                if (SystemPaintsClient()) {
                    TMessage print{WM_PRINTCLIENT, m.WParam, PRF_CLIENT | PRF_ERASEBKGND, 0};
                    DefaultHandler(print);
                } else {
                    PaintClient(dc);
                }
                ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
            }
            m.Result = 0;
            return;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TEdit::WndProc(m);
            // Focus changes the highlight state and who paints the client, so the whole frame is
            // redrawn.
            SkinData.BgChanged = true;
            ::RedrawWindow(handle_, nullptr, nullptr, kRedrawFrameErased);
            return;
        case CM_COLORCHANGED:
            // A colour change affects the cached picture only when a custom colour is used.
            if (SkinData.CustomColor()) SkinData.BgChanged = true;
            break;
        default: break;
    }
    if (HandleCommonWindowMessage(m, &SkinData)) return;
    TEdit::WndProc(m);
    // These changes run after TEdit has applied them, so the rebuilt cache sees the new text, font
    // or state.
    switch (m.Msg) {
        case WM_SETTEXT:
        case WM_SETFONT:
        case CM_VISIBLECHANGED:
        case CM_ENABLEDCHANGED:
        case CM_TEXTCHANGED:
            SkinData.BgChanged = true;
            ::RedrawWindow(handle_, nullptr, nullptr, kRedrawFrame);
            break;
        // A resize only marks the background as changed; the size check in EnsureCache also forces
        // a rebuild.
        case WM_SIZE: SkinData.BgChanged = true; break;
        default: break;
    }
}

}  // namespace ad::skin::controls
