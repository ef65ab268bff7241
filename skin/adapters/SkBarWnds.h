// Bar adapters: the status bar (its section, each part framed by the
// skin's panel mask or parted by dividers, texts cut with "..." to their
// part, the size grip from the skin's grip image), a dialog's size grip,
// and a dialog's toolbar (tool-button states, divider separators, images,
// drop-down arrows, captions).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/engine/win/SkinCacheImage.h"

namespace ad::skin::adapters {

// A status-bar part's text as the bar holds it: a leading tab centres it,
// two right-align it; the text without those tabs.
struct TStatusPartText {
    std::string Text;
    UINT Alignment = DT_LEFT;
};
TStatusPartText SplitPartAlignment(const std::string& raw);

class TSkStatusBarWnd : public TSkMainWnd {
public:
    // The parts' rectangles (one over the whole bar in simple mode).
    std::vector<TRect> PartRects();
    // Renders the bar into the cache.
    void PrepareCache();

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "STATUSBAR"; }
    void SkinnedWndProc(TMessage& m) override;
    bool RendersWholeWindow() const override { return true; }
    void RenderWindowImage() override { PrepareCache(); }

private:
    void DrawPart(const TImageView32& image, int index, const TRect& rect, bool last, bool simple);
};

// A size grip: the skin's grip image over the parent; every point of it
// sizes the window from its bottom-right corner.
class TSkSizerWnd : public TSkMainWnd {
public:
    void PrepareCache();

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;
    bool RendersWholeWindow() const override { return true; }
    void RenderWindowImage() override { PrepareCache(); }
};

// The state a dialog toolbar button is drawn in: 0 disabled or normal, 2
// pressed, 1 under the cursor.
int ToolButtonState(BYTE tbState, bool cursorInside);

// The image and caption (TB_GETBUTTONTEXTA) of the toolbar's button index
// drawn into its piece (the whole button) in the state (pressed ones shifted
// by a pixel): the image from the list of the custom-draw state drawState
// (CDIS_*) where the button's layout puts it, the caption below it.
void DrawToolButtonFace(const TSkMainWnd& adapter, TSkinCacheImage& piece, int index, const TBBUTTON& button,
                        int state, int section, UINT drawState);

// A dialog's toolbar: a band (see TSkContainerWnd) with its buttons.
class TSkToolBarWnd : public TSkContainerWnd {
public:
    // Renders the toolbar (the section and every button) to the DC given.
    void Render(HDC given) override;

protected:
    using TSkContainerWnd::TSkContainerWnd;
    std::string DefaultSection() const override;
    void SkinnedWndProc(TMessage& m) override;

private:
    void DrawButton(const TImageView32& target, int index, TPoint origin);
};

}  // namespace ad::skin::adapters
