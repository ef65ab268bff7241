// TSkDialogWnd: the adapter of a standard dialog the program does not own as
// a form. It paints the dialog's frame, title band, icon, caption text and
// caption buttons from the skin's dialog sections, answers the hit test for
// its own buttons, and fills the client with the skin's form colour. The
// window's own system buttons and menu are turned off while the adapter is
// attached: its own system menu shows on the icon and on a right click on the
// caption. With the manager's extended borders and a skin that has them, a
// border window (TSkBorderForm) shows the dialog's frame with the shadow
// round it, over the dialog, and follows it while it is shown.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "framework/Handles.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderOwner.h"
#include "skin/forms/provider/SkHeldCaptionDrag.h"
#include "skin/forms/dialog/SkDialogSysMenu.h"
#include "skin/forms/SkinFormAnimation.h"

namespace ad::skin::forms {

class TSkProvider;
class TSkMoveTimer;
class TSkBorderForm;

class TSkDialogWnd : public adapters::TSkScrollWnd, public TSkBorderOwner {
public:
    // Reads the window's styles and takes the system buttons off.
    void UpdateFromWindow();
    // The own hit test at a point relative to the window's top-left corner:
    // HTERROR on a zoomed dialog's outer edge (a click there is not passed
    // through), 0 where the dialog's own procedure decides.
    LRESULT HitTest(TPoint point);
    // The close button closes (the window has a system menu and its class lets it close).
    bool CanClose() const;
    // The window's styles as they were before the adapter took the system menu off.
    bool HasSysMenu() const { return (style_ & WS_SYSMENU) != 0; }
    bool HasMaxButton() const { return (style_ & WS_MAXIMIZEBOX) != 0; }
    bool HasMinButton() const { return (style_ & WS_MINIMIZEBOX) != 0; }
    bool HasHelpButton() const { return (exStyle_ & WS_EX_CONTEXTHELP) != 0; }
    bool CanMaximize() const;
    bool CanMinimize() const;
    bool CanRestore() const;
    TSkSystemMenu* SystemMenu() const { return systemMenu_.get(); }
    // The system menu at a screen point, its items updated first.
    void ShowSystemMenu(int x, int y);
    // A modal loop of the adapter's runs (its system menu, a blended move):
    // the adapter outlives its window until it ends.
    bool MenuRunning() const { return menuRunning_ || BlendMoving(); }
    // Renders the whole window image into the skin data's cache (kept while
    // size, state and skin stay), and with a border window the border's
    // image round it; false without a skin or a window.
    bool PrepareCache() override;
    // The points of the frame's corners that the window's region cuts (the
    // skin's key colour within 8 pixels of each corner).
    static void ForEachCutCornerPixel(const TImageView32& image, const std::function<void(int x, int y)>& cut);
    // The running or finished show or hide animation (freed after its last
    // frame), and the image a closing dialog grabbed for its hide animation.
    std::unique_ptr<TSkFormAnimationRun> Animation;
    std::unique_ptr<TSkinCacheImage> HideImage;
    bool AnimationRunning() const { return Animation && Animation->Animation && Animation->Animation->Running(); }
    // The client is left to the dialog's own painting (cleared for dialogs
    // with edits, combo boxes or lists).
    bool SkipClientPaint = true;
    int BorderKind = 1;  // 0 modal frame, 2 popup without caption and border, 3 sizeable or other
    TSkProvider* Provider = nullptr;
    // A caption button's rectangle relative to the window, by its hit code
    // (empty when the dialog has no such button).
    TRect ButtonRect(int code) const;
    TRect CloseRect() const { return ButtonRect(HTCLOSE); }
    // The title's height: the skin's (withSkin, when it gives one) or the
    // system caption's; 0 for a window without caption that is not iconic.
    int CaptionHeight(bool withSkin = true) const;
    // The title band with the frame above it: where the client starts.
    int TopOffset() const;
    int BorderWidth() const;
    // Where the client starts in the window image (the child backgrounds' origin).
    int ClientOffsetX() const;
    int ClientOffsetY() const;
    // Times the window image was rendered (a released title cache renders anew).
    // The colour the client is filled with (the body of the dialog's section).
    TColor BackgroundColor() const;
    int CacheBuilds() const { return cacheBuilds_; }
    // A drag by the caption fades the dialog (the manager's BlendOnMoving);
    // true while such a move runs.
    bool BlendMoving() const { return blendTimer_ != nullptr; }
    TSkMoveTimer* BlendTimer() const { return blendTimer_.get(); }
    // Brushes made for WM_CTLCOLORDLG (one, kept while the colour stays).
    int BrushesMade() const { return brushesMade_; }

    // ---- The extended border ----
    TSkBorderForm* BorderForm() const { return borderForm_.get(); }
    // The border wanted: the manager's extended borders on, the skin with
    // shadow images, a framed dialog with a caption, layered windows there.
    bool BorderFormWanted() const;
    // Makes or frees the border as wanted and, while the dialog shows,
    // places it round the dialog (handing it the image when repaint is set).
    void UpdateBorderForm(bool repaint);
    // The shadow's margins round the frame (all 0 without a border window
    // or where layered alpha does not blend).
    TMargins ShadowMargins() const;

    // ---- TSkBorderOwner ----
    HWND Wnd() const override { return WindowHandle(); }
    TSkinManager* Manager() const override { return SkinManager(); }
    const TSkinTables* Skin() const override;
    TSkinCommonData* BorderSkinData() const override { return SkinData(); }
    TSkinCacheImage* BorderImage() const override { return borderImage_.get(); }
    TForm* OwnerForm() const override { return nullptr; }
    uint32_t FormState() const override;
    void SetFormState(uint32_t) override {}
    // The window keeps the skin's title (its client is moved down by what
    // the skin adds): the border adds only the shadow round it.
    TSkFrameLayout FrameLayout() override;
    bool CacheSizeChanged() override;
    uint32_t ImageVersion() const override { return borderImageVersion_; }
    bool ShowAnimationRunning() const override { return AnimationRunning(); }
    bool PaintsBorder() override;
    void UpdateOwnerRegion() override {}
    int ExtHitTest(TPoint) override { return 0; }
    int ElementHitTest(TPoint imagePoint) override;
    bool InSizeGrip(TPoint) override { return false; }
    int HotElement() const override { return hotButton_; }
    void SetHotElement(int code, bool repaint) override;
    void StopButtonAnimations() override {}
    std::vector<TRect> FrameMaskRuns(int width, int height) const override;
    TSkStretchSaved* SavedStretch() override { return nullptr; }
    // A dialog neither snaps nor has glued forms, and hides without animation there.
    void SnapDraggedBorder(int&, int&) override {}
    void FollowDraggedBorder() override {}
    bool HideOnBorder() override { return false; }

    TSkDialogWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                 const adapters::TSkSkinParams& params);

protected:
    ~TSkDialogWnd() override;
    void InitAdapter() override;
    void RestoreWindow() override;
    // The adapter handles messages whether the skin is on or not.
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;

private:
    void DialogProc(TMessage& m);
    // The message shows the hidden window (WM_SHOWWINDOW, or a window
    // position change with SWP_SHOWWINDOW).
    bool ShowsNow(const TMessage& m);
    // ---- The message handlers (frame and client in SkDialogWnd.cpp) ----
    void WMNCPaint(TMessage& m);
    // WM_NCACTIVATE, WM_SETTEXT and WM_ENABLE of a shown dialog: the
    // dialog's own procedure silenced, the title rendered anew.
    void WMTitleChange(TMessage& m);
    void WMWindowPosChanged(TMessage& m);
    void WMNCCalcSize(TMessage& m);
    void WMCreate(TMessage& m);
    void WMSize(TMessage& m);
    void WMPaint(TMessage& m);
    void WMEraseBkgnd(TMessage& m);
    void WMCtlColorDlg(TMessage& m);
    // The caption's mouse (SkDialogMessages.cpp). A click the border window
    // hands on (wParam -1) takes the border's hit code first.
    void TakeBorderHit(TMessage& m);
    void WMNCHitTest(TMessage& m);
    void WMNCLButtonDown(TMessage& m);
    void WMNCLButtonUp(TMessage& m);
    void WMNCRButtonDown(TMessage& m);
    void WMNCRButtonUp(TMessage& m);
    void WMMouseLeave(TMessage& m);
    // The mouse while a caption press is held (TSkHeldCaptionDrag): moves and
    // the release go to it, other buttons and the context menu stay here;
    // false for every other message.
    bool HeldCaptionMouse(TMessage& m);
    // SKM_SKINCMD (SkDialogCommands.cpp): the own answers, then a loaded or
    // refreshed skin's section, client height and border.
    void HandleSkinCommand(TMessage& m);
    void PaintFrame();
    // The window image alone (PrepareCache adds the border's round it).
    bool PrepareWindowImage();
    // The border's image: the window image inside the shadow margins, the
    // shadow painted round it.
    bool ComposeBorderImage();
    void FreeBorderForm();
    bool BlendOnMovingWanted() const;
    // Runs the move loop with the dialog faded; returns when it was dropped.
    void BlendedMove();
    // The dialog fades, and is opaque again (the held caption drag's fade).
    void StartBlend();
    void EndBlend();
    // The private skin commands the dialog answers itself; false for the rest.
    bool AnswerSkinCommand(TMessage& m);
    // Title-state window messages the dialog answers itself; false for the rest.
    bool AnswerWindowMessage(TMessage& m);
    void ReleaseTitleCaches() { cacheValid_ = false; }
    // A skin without a dialog section paints dialogs as forms: the skin data
    // then holds the form's section, and answers its children from it.
    void FallBackToFormSection();
    // The show animation when the manager asks for one; the hide image on a closing command.
    void StartShowAnimation();
    // Shown or hidden: the children adapted, the system's transition unseen, the show animated.
    void WMShowWindow(TMessage& m);
    void GrabHideImage(WPARAM command);
    void PaintCaption(const TImageView32& image, int titleSection, int state);
    void UpdateRegion();
    void SetHotButton(int code);
    HFONT CaptionFont();
    // The window grows (or shrinks) by what the skin's title adds to the
    // system's, so that the client keeps the height its maker gave it.
    void KeepClientHeight();
    // The small icon's size, read once (a system metric is dear under Wine
    // and the hit test asks for it at every mouse move); read again after a
    // settings change.
    TSize SmallIconSize();

    LONG_PTR style_ = 0;
    LONG_PTR exStyle_ = 0;
    bool hadSysMenu_ = false;
    bool isActive_ = true;
    int hotButton_ = 0;
    bool pressed_ = false;
    bool cacheValid_ = false;
    OwnedBrush brush_;
    TColor brushColor_ = clFuchsia;
    int brushesMade_ = 0;
    int cacheBuilds_ = 0;
    OwnedFont captionFont_;
    TSize smallIcon_{-1, -1};
    TPoint regionSize_{-1, -1};  // the window size the region was made for
    bool regionSet_ = false;
    std::unique_ptr<TSkSystemMenu> systemMenu_;
    bool menuRunning_ = false;
    std::unique_ptr<TSkMoveTimer> blendTimer_;
    TSkHeldCaptionDrag captionDrag_;
    int titleDelta_ = 0;      // the height the window was given for the skin's title
    bool restoring_ = false;  // the system's frame comes back: no title of the skin's
    std::unique_ptr<TSkBorderForm> borderForm_;
    std::unique_ptr<TSkinCacheImage> borderImage_;
    uint32_t borderImageVersion_ = 0;
    int composedFrom_ = -1;        // the window image (CacheBuilds) the border image holds
    bool borderUpdating_ = false;  // placing the border moves the dialog in the z-order
};

}  // namespace ad::skin::forms
