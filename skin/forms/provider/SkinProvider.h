// TSkinProvider: the per-form skinning object. It hooks the form's window
// (through the subclass chain), keeps the whole skinned window image (frame,
// title, caption buttons, menu line, background) in the cache of its skin
// data, and answers the non-client messages from it: hit test, caption
// buttons, activation look, sizing and region. Every form gets one at its
// first activation through the window-creation hook (SkinHook.h), which
// makes it with CreateRuntime; skinning then starts at the first non-client
// hit test, non-client paint or show notice.
//
// The provider itself coordinates: its members live in SkinProvider.cpp
// (life, setters, the paint hold), SkinProviderGeometry.cpp (window, style,
// frame layout), SkinProviderMessages.cpp (the window procedure: a message map),
// SkinProviderFrameMessages.cpp (activation, position, size, show, child and
// system-command handlers) and SkinProviderSkinChange.cpp (a skin change as
// the form plays it). Everything else is a part it owns (TSkProviderPart,
// SkProviderPart.h), each holding its own state:
//   SkFrameMetricsPart.h     the window's state, caption, borders and image sizes
//   SkPainterPart.h      the window image and its copy to the window (paint,
//                        erase, non-client paint, print), the own sections
//   SkCaptionButtonsPart.h   the caption buttons, their state, glows and press
//   SkTitleLayoutPart.h      the title's rows, icon, buttons, text and font
//   SkTitleBarItemsPart.h    the title bar's items hit, painted, faded, pressed
//                        (the bar, SkinTitleBar.h, keeps them and their hint)
//   SkMenuLinePart.h         the main-menu bar skinned, measured and painted
//   SkRegionPart.h       the window region and its freeze
//   SkCoversPart.h       the title cover and the disabled form's cover
//   SkAnimationsPart.h   the animations' timer and run, minimise and restore,
//                        the show and hide checks, the looks kept for them
//   SkMDIParentPart.h        an MDI parent's support (SkinMDIForm.h) and Window menu
//   SkSnapPart.h         snapping and glued forms
//   SkMovesPart.h        outline moving and sizing, the blended move, the
//                        size a border double-click stretched from
//   SkAdaptersPart.h     the labels, the controls' window adapters, the form's
//                        own scroll bars and its menus
//   SkSystemMenuPart.h   the skinned system menu
//   SkNonClientMousePart.h   the hit test and the non-client mouse messages
//   SkSkinCommandsPart.h the skin's commands, the parent background, the
//                        skin editor's records
//   SkBorderPart.h       the border window, made, updated and freed
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/TextStyle.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkBorderOwner.h"
#include "skin/forms/provider/SkCaptionButtonsPart.h"
#include "skin/forms/SkCtrlAdapter.h"
#include "skin/forms/provider/SkAdaptersPart.h"
#include "skin/forms/provider/SkAnimationsPart.h"
#include "skin/forms/provider/SkBorderPart.h"
#include "skin/forms/provider/SkCoversPart.h"
#include "skin/forms/provider/SkMovesPart.h"
#include "skin/forms/provider/SkPainterPart.h"
#include "skin/forms/provider/SkRegionPart.h"
#include "skin/forms/provider/SkSystemMenuPart.h"
#include "skin/forms/provider/SkSkinCommandsPart.h"
#include "skin/forms/provider/SkSnapPart.h"
#include "skin/forms/provider/SkMDIParentPart.h"
#include "skin/forms/provider/SkFrameMetricsPart.h"
#include "skin/forms/provider/SkMenuLinePart.h"
#include "skin/forms/provider/SkNonClientMousePart.h"
#include "skin/forms/provider/SkTitleBarItemsPart.h"
#include "skin/forms/provider/SkTitleLayoutPart.h"
#include "skin/forms/SkinSystemMenu.h"
#include "skin/forms/SkinTitleItems.h"
#include "skin/forms/SkinTitleSettings.h"

namespace ad::skin::forms {

class TSkBorderForm;
class TSkinTitleBar;

enum TSkinGripMode { gmNone, gmRightBottom };
enum TSkinResizeMode { rmStandard, rmBorder };

using TSkAfterAnimation = std::function<void(int kind)>;  // 0 showing, 1 hiding
using TSkNCHitTest = std::function<void(TObject* sender, TPoint point, int& code)>;

class TSkinProvider : public TComponent, public TSkinProviderLink, public TSkBorderOwner {
public:
    // Holds the form's painting while it lives: the form paints nothing (its
    // paints are taken) while it goes to the taskbar or is animated away or
    // back. Whichever hold ends gives the painting back; a hold that takes
    // over another one of the same form (a minimise interrupting a restore)
    // keeps it held. A hold whose provider is gone does nothing.
    class TPaintHold {
    public:
        TPaintHold() = default;
        explicit TPaintHold(TSkinProvider& provider);
        ~TPaintHold();
        TPaintHold(TPaintHold&& other) noexcept;
        TPaintHold& operator=(TPaintHold&& other) noexcept;
        TPaintHold(const TPaintHold&) = delete;
        TPaintHold& operator=(const TPaintHold&) = delete;

    private:
        void Release();
        TSkinProvider* provider_ = nullptr;
        std::weak_ptr<int> alive_;
    };
    bool PaintHeld() const { return noPaint_; }

    // Streamed constructor: owner must be a form (else the provider stays
    // without a form and does nothing).
    explicit TSkinProvider(TComponent* owner);
    // The provider the creation hook makes: skinning waits for the first
    // non-client hit test, non-client paint or show notice.
    static TSkinProvider* CreateRuntime(TForm* form);
    ~TSkinProvider() override;
    TSkinProvider(const TSkinProvider&) = delete;
    TSkinProvider& operator=(const TSkinProvider&) = delete;

    // The provider of a form window (SKC_GETPROVIDER), null when none answers.
    static TSkinProvider* OfWindow(HWND wnd);
    // The provider of the form that owns component (walking the owners).
    static TSkinProvider* OfControl(TComponent* component);
    // The first windowed control among component's components, searched
    // depth first, whose window has the dialog control id; null when none.
    static TWinControl* FindControlById(int id, TComponent* component);
    // Live providers of the process (leak checks).
    static int LiveCount();
    // The form's working provider (not an inert second one), or null.
    static TSkinProvider* OfForm(const TForm* form);

    // ---- Published properties ----
    bool AllowAnimation = true;
    bool AllowExtBorders() const { return allowExtBorders_; }
    void SetAllowExtBorders(bool value);
    bool AllowBlendOnMoving = true;
    bool AllowSkin3rdParty = true;
    // The form's own class-name lists for window adapters; while they name
    // nothing the manager's lists are used.
    TSkThirdPartyList ThirdParty = TSkThirdPartyList::None();
    bool HasOwnThirdParty() const { return ThirdParty.HasAny(); }
    TSkSkinItemEvent OnSkinItem;
    TSkSkinItemExEvent OnSkinItemEx;
    bool DrawNonClientArea() const { return drawNonClientArea_; }
    void SetDrawNonClientArea(bool value);
    bool DrawClientArea = true;
    bool MakeSkinMenu = false;
    bool ScreenSnap = false;
    bool ShowAppIcon() const { return showAppIcon_; }
    void SetShowAppIcon(bool value);
    bool UseGlobalColor() const { return useGlobalColor_; }
    void SetUseGlobalColor(bool value);
    TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TAlignment value);
    uint8_t DisabledBlendValue = 255;
    TColor DisabledBlendColor = 0;
    std::vector<std::string> GluedForms;
    std::unique_ptr<TSkinScrollWndData> SkinData;
    TSkinGripMode GripMode = gmNone;
    TSkinResizeMode ResizeMode = rmStandard;
    int SnapBuffer = 10;
    TSkSysSubMenu SysSubMenu;
    TSkinTitleBar* TitleBar() const { return titleBar_; }
    void SetTitleBar(TSkinTitleBar* value);
    // The title icon, the user's title buttons, the added title and the
    // header band: changed through their setters, each of which repaints the
    // frame when the value changes (not while the skin data loads).
    TSkinTitleSettings& TitleSettings() { return titleSettings_; }
    const TSkinTitleSettings& TitleSettings() const { return titleSettings_; }
    const std::string& TitleSkin() const { return titleSkin_; }
    void SetTitleSkin(const std::string& value);
    const std::string& MenuLineSkin() const { return menuLine_.SkinSection(); }
    void SetMenuLineSkin(const std::string& value) { menuLine_.SetSkinSection(value); }
    TSkAfterAnimation OnAfterAnimation;
    TSkNCHitTest OnExtHitTest;

    // ---- Life ----
    TForm* OwnerForm() const override { return form_; }
    bool DeferredStart() const { return deferredStart_; }
    bool Inert() const { return inert_; }
    void AfterCreate();
    void AfterLoad();
    void StartSkinning();
    void PrepareForm();
    // Clears DeferredStart and starts skinning (the first hit test, paint or show).
    void RunDeferredStart();
    // The form's window was made again: the provider hooks the new one and
    // makes anew what it kept on the old one (frame, region, system menu
    // style, scroll adapter, child adapters). Nothing when it is already on
    // the form's window.
    void FollowNewWindow();
    // The form's skin data has its section: the provider paints the form.
    bool Skinned() const;
    TSkinManager* Manager() const override;
    // The manager's skin while it is active, else null.
    const TSkinTables* Skin() const override;
    // Expires when the provider is freed: a caller that sent a message which
    // may have freed the form checks it before going on.
    std::weak_ptr<int> AliveToken() const { return aliveToken_; }

    // ---- TSkinProviderLink ----
    TWinControl* Form() override { return form_; }
    bool PaintsOwnTitleBar() const override { return titleBar_.Get() != nullptr; }
    bool IsMDIForm() const override { return form_ && form_->FormStyle() == TFormStyle::fsMDIForm; }
    bool HasExtendedBorder() const override { return border_.Form() != nullptr; }
    TPoint ClientOffset() const override;
    TSkinManager* LinkedManager() override { return Manager(); }
    // The skin change as this form plays it (SkinProviderSkinChange.cpp).
    void SnapshotForSkinChange() override;
    void FreezeForSkinChange() override;
    bool ThawAfterSkinChange() override;
    void FinishSkinChange(bool animate) override;
    // The form in its new look: frame, region, window and border redrawn.
    void ShowNewLook();
    // Runs the message through the provider's window procedure.
    void HandleMessage(TMessage& m) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // ---- Colours, labels, system menu ----
    // The labels, the controls' window adapters, the form's scroll bars and
    // its menus adapted to the skin.
    TSkAdaptersPart& Adapters() { return adapters_; }
    // The skinned system menu, the style bit and the menu popped up.
    TSkSystemMenuPart& SystemMenu() { return systemMenu_; }
    // The skinned main-menu line (its bar, rows and painting).
    TSkMenuLinePart& MenuLine() { return menuLine_; }
    void RefreshNonClient();

    // ---- Form state (engine-facing) ----
    uint32_t FormState() const override { return formState_; }
    // Stores the flags; alignment is suspended while 0x100 or 0x400 is set.
    void SetFormState(uint32_t flags) override;
    // Moving and sizing its own ways: the blended move, the outline and the
    // place a border double-click stretched the form from.
    TSkMovesPart& Moves() { return moves_; }

    // ---- MDI parent ----
    // The MDI support (made on demand), the menu line's hits and the Window menu.
    TSkMDIParentPart& MDIParent() { return mdiParent_; }

    // ---- Snapping and glued forms ----
    // Snapping to other forms and the work area, and the glued forms.
    TSkSnapPart& Snap() { return snap_; }

    // ---- Metrics, layout and hit test ----
    // The frame's measures: state, caption, borders, image and client offsets.
    TSkFrameMetricsPart& Metrics() { return metrics_; }
    const TSkFrameMetricsPart& Metrics() const { return metrics_; }
    // The title's rows, icon, caption text's room and caption font.
    TSkTitleLayoutPart& TitleLayout() { return titleLayout_; }
    const TSkTitleLayoutPart& TitleLayout() const { return titleLayout_; }
    // The caption buttons (their elements, state, painting and press).
    TSkCaptionButtonsPart& Captions() { return captions_; }
    const TSkCaptionButtonsPart& Captions() const { return captions_; }
    // The caption buttons as the border window reaches them.
    int HotElement() const override { return captions_.HotElement(); }
    void SetHotElement(int id, bool repaint) override { captions_.SetHotElement(id, repaint); }
    void StopButtonAnimations() override { captions_.StopButtonAnimations(); }
    HWND Wnd() const override;  // the form's window, null before it exists
    LONG_PTR Style() const;

    // ---- Title-bar items ----
    // The title bar's items: their hit codes, painting, fades and mouse.
    TSkTitleBarItemsPart& TitleBarItems() { return titleBarItems_; }

    // ---- Region ----
    // The form's window region (its mask rectangles, making and setting it).
    TSkRegionPart& Region() { return region_; }
    const TSkRegionPart& Region() const { return region_; }
    // The rows the frame's border and title masks cut from a frame of the
    // given size (its corners), in frame coordinates.
    std::vector<TRect> FrameMaskRuns(int width, int height) const override {
        return region_.FrameMaskRuns(width, height);
    }

    // ---- Painting ----
    // The window image, its copying to the window and the paint messages.
    TSkPainterPart& Painter() { return painter_; }
    const TSkPainterPart& Painter() const { return painter_; }
    bool PrepareCache() override { return painter_.PrepareCache(); }
    bool CacheSizeChanged() override { return painter_.CacheSizeChanged(); }
    uint32_t ImageVersion() const override { return painter_.ImageVersion(); }
    int FormActive() const { return formActive_; }
    void SetFormActive(int active) { formActive_ = active; }

    // ---- Window procedure (SkinProviderMessages.cpp) ----
    void WndProc(TMessage& m);
    // Passes the message to the form's previous window procedure.
    void CallPrevious(TMessage& m);
    // The messages answered in every state; true when the message is done.
    bool HandleInEveryState(TMessage& m);
    // The window procedure of a form without the skin (yet).
    void WndProcUnskinned(TMessage& m);
    // The form is being hidden while it shows, and its hide animation applies.
    bool UnskinnedHideAnimationWanted(const WINDOWPOS* pos);
    void WMStyleChanged(TMessage& m);
    void WMActivateApp(TMessage& m);
    // The caption and menu fonts, the background and a running minimise
    // follow the system's new settings.
    void WMSettingChange(TMessage& m);
    void WMSetIcon(TMessage& m);
    void WMDwmSendIconicThumbnail(TMessage& m);
    void WMDwmSendIconicLivePreviewBitmap(TMessage& m);
    // The session ends once the running form animations have.
    void WMQueryEndSession(TMessage& m);
    // The form's window is made again: the provider follows it (SkinProvider.cpp).
    void CMRecreateWnd(TMessage& m);
    // Frame handlers (SkinProviderFrameMessages.cpp).
    // Minimised, a top-level form is the stub the system shows for it (under
    // Wine without a window manager, a small caption at the screen's bottom
    // left, which a double click restores): the system paints it and answers
    // its mouse, and no region cut from the normal frame shapes it. An MDI
    // child's stub is the skin's own, inside its parent.
    bool ShowsSystemStub();
    // The stub's paint, activation, caption text and mouse messages go to the
    // system; true when the message was one of them.
    bool HandleStubMessage(TMessage& m);
    void WMActivate(TMessage& m);
    void WMNCActivate(TMessage& m);
    // An activation (WM_ACTIVATE) of a form whose title still looks inactive.
    void TakeActivation();
    void WMWindowPosChanging(TMessage& m);
    void WMWindowPosChanged(TMessage& m);
    // The window took a new size: the frame's image and shape follow it.
    void FollowWindowSize();
    void WMSize(TMessage& m);
    // The caption buttons, glows, border window and glued forms follow a move.
    void WMMove(TMessage& m);
    void WMShowWindow(TMessage& m);
    void CMShowingChanged(TMessage& m);
    void CMControlListChange(TMessage& m);
    void CMVisibleChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void WMParentNotify(TMessage& m);
    void WMSysCommand(TMessage& m);

    // ---- Form animations (SkinFormAnimation.h) ----
    bool ShowAnimationRunning() const override { return animations_.ShowRunning(); }
    // The running animations (the timer, the show, hide or skin-change run),
    // their start and the show flag, whether the show and hide animations
    // apply, and the looks kept for the hide animation and a skin change.
    TSkAnimationsPart& Animations() { return animations_; }

    // ---- TSkBorderOwner: what the border window reads (SkinProviderGeometry.cpp) ----
    TSkinCommonData* BorderSkinData() const override { return SkinData.get(); }
    TSkinCacheImage* BorderImage() const override { return SkinData ? SkinData->CacheImage.get() : nullptr; }
    // The form's metrics with its border window, read from the frame metrics.
    TSkFrameLayout FrameLayout() override;
    bool PaintsBorder() override;
    void UpdateOwnerRegion() override { region_.UpdateFormRegion(false, true); }
    int ExtHitTest(TPoint screenPoint) override { return ncMouse_.ExtHitTest(screenPoint); }
    int ElementHitTest(TPoint imagePoint) override { return ncMouse_.ElementHitTest(imagePoint); }
    bool InSizeGrip(TPoint imagePoint) override { return ncMouse_.InSizeGrip(imagePoint); }
    TSkStretchSaved* SavedStretch() override { return &moves_.SavedStretch(); }
    void SnapDraggedBorder(int& x, int& y) override { snap_.SnapDraggedBorder(x, y); }
    void FollowDraggedBorder() override { snap_.MoveGluedForms(true); }
    bool HideOnBorder() override { return animations_.HideOnBorder(); }

    // ---- Companions ----
    TSkBorderForm* BorderForm() const { return border_.Form(); }
    // The border window: whether the form wears one, its making and freeing.
    TSkBorderPart& Border() { return border_; }
    // The non-client hit test and mouse (hover, press, release, double-click).
    TSkNonClientMousePart& NCMouse() { return ncMouse_; }
    // The title cover and the disabled form's cover.
    TSkCoversPart& Covers() { return covers_; }
    // The skin commands, the parent background and the skin editor's records.
    TSkSkinCommandsPart& SkinCommands() { return skinCommands_; }

protected:
    // The provider's data and subclass on the form (not for an inert provider).
    void Hook();
    void Unhook();

    // ---- State (read and written by the member files) ----
    TForm* form_ = nullptr;
    std::unique_ptr<TWindowSubclass> subclass_;
    bool deferredStart_ = false;
    bool inert_ = false;
    bool drawNonClientArea_ = true;
    bool allowExtBorders_ = true;
    bool showAppIcon_ = true;
    bool useGlobalColor_ = true;
    TAlignment captionAlignment_ = taLeftJustify;
    std::string titleSkin_;
    // A title setting changed: the frame is painted anew.
    TSkinTitleSettings titleSettings_{[this] {
        if (!SkinData || SkinData->Loading) return;
        SkinData->BgChanged = true;
        if (form_ && form_->Visible() && Skinned()) painter_.RepaintFrame();
    }};
    TComponentLink<TSkinTitleBar> titleBar_;

    int formActive_ = 1;
    bool noPaint_ = false;
    uint32_t formState_ = 0;

    TRect lastClientRect_;
    int savedRestoreState_ = 0;  // 0 none, 1 normal, 2 iconic, 3 zoomed

    // ---- Message handling: helpers and state ----
    // Message handling helpers (SkinProviderMessages.cpp, SkinProviderFrameMessages.cpp).
    void WMSetText(TMessage& m);

    bool inSetText_ = false;
    // Gone with the provider: a handler that sent a message which may have
    // freed the form (and with it the provider) checks it before going on.
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
    TSkFrameMetricsPart metrics_{*this};
    TSkCaptionButtonsPart captions_{*this};
    TSkMenuLinePart menuLine_{*this};
    TSkTitleLayoutPart titleLayout_{*this};
    TSkRegionPart region_{*this};
    TSkCoversPart covers_{*this};
    TSkAnimationsPart animations_{*this};
    TSkPainterPart painter_{*this};
    TSkTitleBarItemsPart titleBarItems_{*this};
    TSkMDIParentPart mdiParent_{*this};
    TSkSnapPart snap_{*this};
    TSkMovesPart moves_{*this};
    TSkAdaptersPart adapters_{*this};
    TSkSystemMenuPart systemMenu_{*this};
    TSkNonClientMousePart ncMouse_{*this};
    TSkSkinCommandsPart skinCommands_{*this};
    // Last: the border window goes first, before everything it reads.
    TSkBorderPart border_{*this};
};

// The skin editor's commands to the form it talks to: wParam 1 closes it,
// 3 passes the message on with wParam 0, 4 answers 1.
constexpr UINT SKM_EDITORCMD = 0xA400;
// The system asked whether the session may end (WM_QUERYENDSESSION came).
bool SkinSessionEnding();

// The window that the skin editor sends its skin to (WM_COPYDATA); null: none.
HWND SkinEditorLinkWindow();
void SetSkinEditorLinkWindow(HWND wnd);

}  // namespace ad::skin::forms
