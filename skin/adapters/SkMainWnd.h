// TSkMainWnd: the base of every window adapter. An adapter takes over the
// procedure of one window the skin library did not make (a standard control
// of the class library, a child of another program's window) through the
// subclass chain, keeps the skin data it paints with on the window
// ("SKSDATA") and itself under "SKSBSC", and answers the skin message's
// common commands. Descendants paint; the window keeps its behaviour.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/Controls.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::adapters {

// What the adapter manager tells a new adapter.
struct TSkSkinParams {
    TWinControl* Control = nullptr;  // the class-library control, null for a foreign window
    std::string SkinSection;         // empty: the adapter's default
    bool UseSkinColor = true;        // the skin's colour (the data's CustomColor off)
    bool UseSkinFontColor = true;    // the skin's font colour (CustomFont off)
    int VertScrollWidth = -1, HorzScrollWidth = -1, VertButtonSize = -1, HorzButtonSize = -1;
};

class TSkMainWnd;

// On while a standard dialog's children are being adapted: the adapters
// made then are marked as dialog children.
extern bool AdaptingDialogChildren;

// Frees an adapter: the window gets its procedure back, then the adapter's
// whole RestoreWindow runs once (the most derived one: a destructor could
// only reach its own class's), then the object goes.
struct TSkAdapterFree {
    void operator()(TSkMainWnd* adapter) const;
};
template <class T>
using TSkAdapterPtr = std::unique_ptr<T, TSkAdapterFree>;

class TSkMainWnd {
public:
    // Adapters are made by Create only: their constructors take this key,
    // which no one else can make.
    class TCreateKey {
        friend class TSkMainWnd;
        TCreateKey() = default;
    };

    TSkMainWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
               const TSkSkinParams& params);
    TSkMainWnd(const TSkMainWnd&) = delete;
    TSkMainWnd& operator=(const TSkMainWnd&) = delete;

    // Makes an adapter of class T and attaches it to the window; skinData may
    // be null (the adapter then makes and owns its own).
    // Adapters that measure the window's frame themselves (the scrolling
    // ones) measure it again as they come unless repaint is off.
    template <class T>
    static TSkAdapterPtr<T> Create(HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                                   const TSkSkinParams& params, bool repaint = true) {
        TSkAdapterPtr<T> adapter(new T(TCreateKey(), wnd, skinData, manager, params));
        adapter->repaint_ = repaint;
        adapter->Start(params);
        return adapter;
    }

    // The adapter attached to a window, null when none.
    static TSkMainWnd* GetAdapter(HWND wnd);
    // Adapters alive in the process (leak checks).
    static int LiveCount();

    // The adapter's window procedure, called directly (SendMsg).
    LRESULT SendMsg(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    HWND WindowHandle() const { return wnd_; }
    TSkinCommonData* SkinData() const { return skinData_; }
    TSkinManager* SkinManager() const { return manager_; }
    // The window procedure is given back (the window went or the adapter let go).
    bool Destroyed() const { return destroyed_; }
    bool ColorsApplied() const { return colorsApplied_; }
    const std::string& Caption() const { return caption_; }
    TWinControl* Control() const { return control_.Get(); }
    // Made for a window inside a standard dialog (set by the dialog's children).
    bool InStdDialog = false;

protected:
    // Only TSkAdapterFree destroys an adapter (after its free step).
    virtual ~TSkMainWnd();
    friend struct TSkAdapterFree;

    // The steps descendants change, called in this order while attaching.
    // The base's InitAdapter gives data without a section the adapter's default.
    virtual void InitAdapter();
    // The section an adapter paints with when it is given none (empty: none).
    virtual std::string DefaultSection() const { return {}; }
    // The skin data an adapter makes when it is given none (owned by the adapter).
    virtual std::unique_ptr<TSkinCommonData> CreateSkinData();
    virtual void SaveColors() {}
    // Whether the adapter turns the window's visual style off as it comes
    // (given: the skin data it was given, null when it makes its own): a
    // form's data, a dialog's section, a standard dialog's children and the
    // adapters that keep the style do not, every other adapter does.
    virtual bool TurnsVisualStyleOff(const TSkSkinParams& params, const TSkinCommonData* given) const;
    // Puts back what the adapter changed in the window (its colours); the base
    // takes the skin data off the window when the adapter owns it.
    virtual void RestoreWindow();
    virtual void ApplySkinColors() { colorsApplied_ = true; }
    // The adapter's handling while it skins the window. TSkMainWnd's is the
    // common handling: descendants pass on to it what they leave (and it
    // passes on to the window what it does not take, with CallOldProc).
    virtual void SkinnedWndProc(TMessage& m);
    // The handling while the skin is off or the window has been let go: the
    // common handling, unless an adapter answers some messages then too.
    virtual void UnskinnedWndProc(TMessage& m);
    // An adapter that renders its whole window into the data's cache says so
    // and renders it in RenderWindowImage; WndProc then answers WM_PAINT,
    // WM_PRINT, WM_ERASEBKGND and WM_NCPAINT with the cache.
    virtual bool RendersWholeWindow() const { return false; }
    virtual void RenderWindowImage() {}
    // Sees every message of the window before it is handled, skin on or
    // off; true when the adapter has answered it (m.Result) and it goes no
    // further.
    virtual bool PreviewMessage(TMessage&) { return false; }

    // The message to the procedures below the adapter; m.Result gets the answer.
    void CallOldProc(TMessage& m);
    // The message handled by the procedures below with the window's redraw
    // off around it (the window then paints nothing by itself).
    void CallOldProcSilently(TMessage& m);
    // WM_SETREDRAW sent to the window itself: inside a handler the subclass
    // chain must be entered anew, or the layers below would be skipped for
    // the rest of the message being handled.
    void SetRedraw(bool on) { ::SendMessageW(wnd_, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
    // Readies the data's cache: the section over the parent's background
    // (the hot state when focused), a disabled edit's text; false while the
    // parent is not ready (the data is then marked updating).
    bool PrepareAdapterCache(bool outline);
    // A disabled window's image blended towards what its parent shows under it.
    void BlendDisabledImage(const TImageView32& image);
    // The cache's corners under the border mask's key pixels take what the
    // parent shows there (state picks the mask's column).
    void FillTransparentCorners(int state);
    bool SkinActive() const;
    // Made for a child of a standard dialog: keeps the window's visual style
    // and paints no corners of its own.
    bool DialogChild = false;
    // The data was made by this adapter (not given to it).
    bool OwnsSkinData() const { return ownSkinData_ != nullptr; }
    // The adapter measures the window's frame itself: once it has let go of
    // a live window, the frame is measured again without it.
    void SetReframeOnDetach() { reframeOnDetach_ = true; }
    // The frame is measured again as the adapter comes (Create's repaint).
    bool RepaintAtStart() const { return repaint_; }
    // Expires when the adapter is freed: code that ran the window's handlers
    // (which may turn the skin off) checks it before touching the adapter.
    std::weak_ptr<int> LifeToken() const { return life_; }

private:
    // Every message of the window comes here first. While the skin is off or
    // the window has been let go it goes to UnskinnedWndProc; else the paint
    // messages of an adapter that renders its whole window are answered from
    // the cache (RendersWholeWindow), and the rest goes to SkinnedWndProc.
    void WndProc(TMessage& m);
    void Start(const TSkSkinParams& params);
    // The free step: gives the window back and restores it once.
    void Release();
    void Detach();
    void HandleSkinCommand(TMessage& m);
    void PaintDisabledEditText();

    HWND wnd_;
    TSkinCommonData* skinData_;
    std::unique_ptr<TSkinCommonData> ownSkinData_;
    TSkinManager* manager_;
    TComponentLink<TWinControl> control_;
    std::unique_ptr<TWindowSubclass> subclass_;
    std::string caption_;
    bool destroyed_ = false;
    bool colorsApplied_ = false;
    bool themeTurnedOff_ = false;
    bool reframeOnDetach_ = false;
    bool repaint_ = true;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace ad::skin::adapters
