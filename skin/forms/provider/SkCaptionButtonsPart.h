// TSkCaptionButtonsPart: the caption buttons of a skinned form (close, maximise,
// minimise, help, the user's title buttons and a maximised MDI child's three
// buttons in the menu line). It keeps their elements, which one is hot or
// pressed, the text glow masks of the caption, and the saved background of
// the button row; it places the buttons in the title, paints them into the
// provider's window image, fades them between states, glows them, and runs
// their press and release. The provider owns one and routes the non-client
// mouse to it.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "base/Geometry.h"
#include "framework/Forms.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkBorderOwner.h"  // the caption elements' hit codes
#include "skin/forms/provider/SkProviderPart.h"
#include "skin/forms/SkinTitleItems.h"

namespace ad::skin::forms {

class TSkinProvider;
class TSkTitleBarItem;

// The seven caption elements of a provider.
enum TSkCaptionElementId : int { ceClose, ceMax, ceMin, ceHelp, ceMdiClose, ceMdiRestore, ceMdiMin, ceCount };

// One caption element (the close, maximise, minimise, help buttons and the
// three buttons of a maximised MDI child).
struct TSkCaptionElement {
    int State = 0;          // 0 normal, 1 hot, 2 pressed
    int GlowIndex = -1;     // in the global glow list, -1 none
    TRect Rect;             // window-image coordinates; hidden: Right = Left
    int HitCode = 0;
    std::unique_ptr<TSkThreadedTimer> Animation;  // a running state fade
    bool Large = false;     // belongs to a large caption
    int GlyphKind = tbUnused;  // index of the manager's title-glyph masks
};

class TSkCaptionButtonsPart : public TSkProviderPart {
public:
    explicit TSkCaptionButtonsPart(TSkinProvider& owner);
    ~TSkCaptionButtonsPart();

    // ---- Elements and their place in the title ----
    const TSkCaptionElement& Element(TSkCaptionElementId id) const { return elements_[size_t(id)]; }
    TSkCaptionElement& Element(TSkCaptionElementId id) { return elements_[size_t(id)]; }
    // The element answering the hit code (8, 9, 20, 21, 101..103), null for others.
    TSkCaptionElement* ElementByCode(int code);
    // The title button a hit code names (kHitTitleButton + index), or null,
    // and its run-time state.
    const TSkinTitleButton* TitleButtonByCode(int code);
    TSkTitleButtonRun* TitleButtonRunByCode(int code);
    // The same button held for the length of one of its events, or null.
    std::shared_ptr<TSkinTitleButton> HoldTitleButton(int code);
    bool LargeCaptionButtons() const { return largeCaptionButtons_; }
    // Hit codes, glyphs and sizes as the form's border style and the skin give them.
    void InitCaptionElements();
    int ButtonWidth(const TSkCaptionElement& element);
    int ButtonHeight();
    int MDIButtonWidth();
    int MDIButtonHeight();
    int TitleButtonWidth(const TSkinTitleButton& button);
    int ButtonsWidth();
    // One caption element placed right-aligned at x; x moves left past it.
    void PlaceElement(TRect& rect, int width, bool large, int& x);
    // The system buttons and then the user's title buttons placed leftwards
    // from x; x ends left of the last one.
    void PlaceButtons(int& x);

    // ---- Painting into the window image ----
    // The right end of the title rows that SaveButtonArea keeps.
    TRect ButtonAreaRect();
    void SaveButtonArea(int imageWidth, bool flag);
    void RestoreButtonArea(int imageWidth);
    // The saved row forgotten (the image is made anew).
    void ForgetButtonArea();
    void PaintCaptionButtons(int imageWidth);
    void PaintCaptionButton(int id);
    void DrawCaptionElement(const TImageView32& image, const TRect& rect, int glyphKind, int state, bool running,
                            bool enabled);
    void RepaintElement(int id);
    // The caption text's glow mask of a title state (0 inactive, 1 active).
    TGlowMask& TextGlowMask(int state) { return captionGlowMasks_[size_t(state)]; }
    // The caption text's glow masks made again at the next paint.
    void ForgetTextGlowMasks() { captionGlowMasks_ = {}; }

    // ---- Hover, press and release ----
    int HotElement() const { return hotElement_; }
    bool ElementPressed() const { return pressed_; }
    void SetHotElement(int id, bool repaint);
    // The hint of the hot user title button (null while none shows).
    TAppHintWindow* TitleButtonHint() const { return titleButtonHint_.get(); }
    void SetPressedElement(int id);
    // No caption element hot or pressed any more (the hot one repainted).
    void ClearHotElement();
    // The hot element taken as it is, without repainting (a title item pressed).
    void SetHot(int id);
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Nothing hot or pressed, nothing repainted (the skin went).
    void Forget();
    // The left button released over code: the pressed element does its command.
    void ReleaseCaptionElement(int code, TPoint screenPoint);
    // A user title button's mouse event (the left button), at a screen point
    // given in the window image's coordinates, where the button's rectangle lies.
    void FireTitleButton(std::shared_ptr<TSkinTitleButton> button, TMouseEvent TSkinTitleButton::*event,
                         TPoint screenPoint);
    // After a release: no element or title button keeps the pressed look.
    void ReleaseAll();
    // The right button went down on the caption (a release there opens the system menu).
    void SetRightPressed(bool pressed) { rightPressed_ = pressed; }
    bool RightPressed() const { return rightPressed_; }
    void StopButtonAnimations();
    // The glows of the system buttons gone.
    void HideGlows();

private:
    bool ElementEnabled(const TSkCaptionElement& element);
    int GlyphMaskOf(int glyphKind);
    void DrawTitleButtonGlyph(const TImageView32& image, const TSkinTitleButton& button);
    void RestoreButtonBackground(const TRect& rect);
    // What the element of a hit code looks like now; false for none (or the MDI line's).
    bool CaptionElementOf(int id, TRect& rect, int& glyphKind, int& state, bool& enabled,
                          std::unique_ptr<TSkThreadedTimer>*& animation);
    bool CaptionFadeAllowed(int id);
    void StartCaptionFade(int id, const TRect& rect, int glyphKind, int state, bool enabled,
                          std::unique_ptr<TSkThreadedTimer>& animation);
    void CaptionFadeStep(TSkThreadedTimer& timer, const TRect& rect);
    void CopyElementToWindow(const TRect& rect);
    void UpdateCaptionGlow(int id, const TRect& rect, int glyphKind, int state);
    // The title bar item of a hot code while it is still the item that became
    // hot: after a handler deleted that item its code names the next one.
    TSkTitleBarItem* HotItem(int code);

    std::array<TSkCaptionElement, ceCount> elements_;
    int hotElement_ = 0;
    std::shared_ptr<const bool> hotItemLife_;  // the hot title bar item's life token
    bool pressed_ = false;
    bool rightPressed_ = false;
    bool largeCaptionButtons_ = true;
    int titleButtonMask_ = -1;
    std::array<TGlowMask, 2> captionGlowMasks_;
    std::unique_ptr<TSkinCacheImage> buttonArea_;
    TRect buttonAreaRect_;
    std::unique_ptr<TAppHintWindow> titleButtonHint_;
};

}  // namespace ad::skin::forms
