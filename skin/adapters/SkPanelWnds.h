// Panel and container adapters: a panel painted in the section its bevels
// choose with its caption; a nested dialog page that shows what lies under
// it; band windows of file dialogs painted as a plain section with a
// skinned edge; and the search field of those dialogs with a skinned frame.
#pragma once

#include "skin/adapters/SkMainWnd.h"

namespace ad::skin::adapters {

// The section a panel's bevels choose (no border style: a bevel-less panel
// lies on its parent).
std::string PanelSection(int bevelOuter, int bevelInner);

class TSkPanelWnd : public TSkMainWnd {
public:
    // Renders the panel (section and caption) into the cache afresh; false
    // while its parent is not ready. Painting reuses the image until it is
    // out of date or a paint was clipped to a part of a see-through panel.
    bool PrepareCache();
    // The panel's client area and border into the DC given or the window's.
    void PaintClient(HDC given);
    void PaintBorder(HDC given);

protected:
    using TSkMainWnd::TSkMainWnd;
    void InitAdapter() override;
    void SkinnedWndProc(TMessage& m) override;

private:
    // The image is out of date, missing or of another size.
    bool CacheOutdated();
    // The last client paint was clipped to a part of the panel.
    bool partlyClipped_ = false;
};

// A window that only holds others (a dialog page inside a dialog, a folder
// browser): what lies under it, its children painting over that.
class TSkTransPanelWnd : public TSkMainWnd {
public:
    void PaintTo(HDC given);

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;
};

// A band painted as its section: what lies inside its frame is copied to
// its client area, its frame strips (with a client edge) to its frame.
class TSkContainerWnd : public TSkMainWnd {
public:
    virtual void Render(HDC given);

protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;
    // The section over the parent when the cache is out of date; false while
    // the parent is not ready.
    bool RefreshCache();
    // The part of the image inside the frame, to the client area.
    void CopyInner(const TSkinCacheImage& image, HDC given);
    int frame_ = 0;
};

// A search field: its own painting inside a 3-pixel skinned frame.
class TSkSearchWnd : public TSkMainWnd {
protected:
    using TSkMainWnd::TSkMainWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;

private:
    void PaintFrame();
};

}  // namespace ad::skin::adapters
