// Tab and page adapters: a tab control painted from the skin (the page
// frame in "PAGECONTROL" by tab side, "TRANSPARENT" without tabs; every tab
// from the skin's tab masks, the one under the mouse hot, the selected one
// last and larger; side tabs with their text turned), its scroll arrows
// adapted as an up-down, and the pages of a page control showing the
// control's skinned background.
#pragma once

#include <optional>
#include <string>

#include "base/Geometry.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkSpinWnds.h"
#include "skin/engine/image/SkinAlphaDraw.h"

namespace ad::skin::adapters {

enum TSkTabPosition : int { tpTop = 0, tpBottom = 1, tpLeft = 2, tpRight = 3 };

// The section of the page frame: "TRANSPARENT" without tabs; a section
// other than "PAGECONTROL" as it is; "PAGECONTROL" with its tab side.
std::string TabFrameSection(const std::string& section, bool hasTabs, int position);

class TSkTabControlWnd : public TSkMainWnd {
public:
    // The page area (the display rectangle, its top raised by 2).
    virtual TRect PageRect();
    // Where the page frame is painted: the window, its tab side cut to the page.
    virtual TRect TabRowEdge();
    int TabPosition() const;
    int TabStyle() const;  // 0 tabs, 1 buttons, 2 flat buttons
    int TabCount() const;
    // A tab's rectangle as painted: larger when it is the selected one.
    TRect TabRect(int index, bool active);
    // Renders the control into the cache and copies it (with the selected
    // tab on top) to the DC given or the window's.
    void PaintTo(HDC given);
    TSkSpinWnd* Arrows() const { return arrows_.get(); }
    // The tab under the mouse, drawn hot (-1 none).
    int HotTab() const { return hotTab_; }

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "PAGECONTROL"; }
    void InitAdapter() override;
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;
    // The skin commands the control answers while its manager is active,
    // skinned or not; true when the message was one and is done.
    bool TabSkinCommand(TMessage& m);
    // The arrows' adapter made for the control's up-down child, or dropped.
    void RefreshArrows();

private:
    void RebuildCache();
    int RowOf(int index, int rows);
    // Draws one tab into target (state 0 normal, 1 hot, 2 selected) over
    // the cache under it.
    void DrawTab(const TImageView32& target, int index, int state);
    // The tab painted over a copy of what target holds under it (place: where
    // it goes in target); false when the tab does not show.
    bool PaintTabPiece(const TImageView32& target, int index, int state, TSkinCacheImage& piece, TRect& place);
    void DrawTabContent(HDC dc, int index, int state, int section, const TRect& rect);
    // The tab under the mouse follows it; the control repaints when it changes.
    void SetHotTab(int index);
    TSkAdapterPtr<TSkSpinWnd> arrows_;
    TPoint lastSize_;
    int hotTab_ = -1;
};

class TSkPageControlWnd : public TSkTabControlWnd {
public:
    // Every page of the control without an adapter gets one.
    void AdaptPages();

protected:
    using TSkTabControlWnd::TSkTabControlWnd;
    // The pages' adapters go with the control's.
    ~TSkPageControlWnd() override;
    void InitAdapter() override;
    void SkinnedWndProc(TMessage& m) override;
    // Without a section of its own the control stays as the system draws it,
    // but the controls of a page it shows take their own sections.
    void UnskinnedWndProc(TMessage& m) override;
};

class TSkPageWnd : public TSkMainWnd {
public:
    // Paints what the control shows under the page: straight from the
    // control's image where that holds the whole page, without an image of
    // the page's own (a copy of the control's would cost as much memory
    // again as the page covers); else from the page's copy of it.
    void PaintTo(HDC given);

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;
    // WM_NCDESTROY: the layer lets go of the window and the adapter goes.
    bool PageGoes(TMessage& m);

private:
    // The control's image under the page, where it holds all of the page's
    // client area in rows top-down; nullopt otherwise.
    std::optional<TSkBgCacheRef> ControlImageUnder();
};

// The page adapters alive (each goes with its page's window).
int PageAdapterCount();

}  // namespace ad::skin::adapters
