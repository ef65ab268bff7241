// The provider's life on real forms: the deferred start, the inert second
// provider, giving the window back, the setters, labels, skin removal and a
// second skin applied live, and many create/show/close cycles without leaks.
#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "framework/ExtCtrls.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// A shown form the hook leaves alone (Tag 0x100), for providers made by hand.
std::unique_ptr<TForm> UnhookedForm() {
    auto form = std::make_unique<TForm>(nullptr);
    form->Tag = kNoSkinTag;
    form->SetBounds(80, 80, 300, 200);
    form->Show();
    ad::test::PumpPending();
    return form;
}

// The owner is a plain TComponent, so the constructor warns and never attaches; every call below
// must then be a no-op that answers nothing.
TEST(SkinProvider, OnAnythingButAFormItWarnsAndDoesNothing) {
    TFormSkinFixture skin;
    std::vector<std::string> shown;
    // The hook records the warning's text and answers IDOK, so no real message box blocks the
    // test. It is cleared right after construction because the lambda refers to the local vector
    // by reference.
    Application->OnMessageBox = [&](const std::string& text, const std::string&, UINT) {
        shown.push_back(text);
        return IDOK;
    };
    TComponent owner(nullptr);
    auto* provider = new TSkinProvider(&owner);
    Application->OnMessageBox = nullptr;
    EXPECT_EQ(shown, std::vector<std::string>{"TSkinProvider component may be used with forms only!"});
    EXPECT_EQ(provider->OwnerForm(), nullptr);
    EXPECT_FALSE(provider->Skinned());
    // Without an owner form these must not touch any window: HandleMessage answers 0 and the
    // non-client mouse part reports HTNOWHERE for any point.
    provider->StartSkinning();
    provider->PrepareForm();
    EXPECT_EQ(provider->HandleMessage(WM_NCHITTEST), 0);
    EXPECT_EQ(provider->NCMouse().HitTest(TPoint{0, 0}), HTNOWHERE);
}

// A provider made at run time on an unhooked form does not skin it at once. It waits for the
// form's first WM_NCHITTEST, and until then the window keeps its native region and style.
TEST(SkinProvider, ARuntimeProviderWaitsForTheFirstHitTest) {
    TFormSkinFixture skin;
    auto form = UnhookedForm();
    HWND wnd = form->Handle();
    TSkinProvider* provider = TSkinProvider::CreateRuntime(form.get());
    EXPECT_TRUE(provider->DeferredStart());
    EXPECT_FALSE(provider->Skinned());
    // GetWindowRgn answers ERROR while the window has no region, so ERROR here shows the skin's
    // shape is not set yet.
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetWindowRgn(wnd, probe), ERROR);
    EXPECT_TRUE(StyleOf(wnd) & WS_SYSMENU);

    ::SendMessageW(wnd, WM_NCHITTEST, 0, ScreenPoint(wnd, 50, 50));
    // The single hit test started the provider. It is skinned, has taken WS_SYSMENU off the style,
    // and answers the skin command asking for the window's provider with itself.
    EXPECT_FALSE(provider->DeferredStart());
    EXPECT_TRUE(provider->Skinned());
    EXPECT_FALSE(StyleOf(wnd) & WS_SYSMENU);
    EXPECT_EQ(SendSkinCommand(wnd, SKC_GETPROVIDER), reinterpret_cast<LRESULT>(provider));
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
    // The region is only set while the frame is painted, so the pending paint messages are handled
    // before the region is probed again.
    ad::test::PumpPending();
    EXPECT_NE(::GetWindowRgn(wnd, probe), ERROR);
    ::DeleteObject(probe);
    form->Hide();
}

TEST(SkinProvider, ASecondProviderIsInertOnAStartedFormAndReplacesADeferredOne) {
    TFormSkinFixture skin;
    auto form = UnhookedForm();
    HWND wnd = form->Handle();
    // The count is taken as a baseline because the fixture or earlier forms may keep providers
    // alive, so the checks below are relative.
    const int live = TSkinProvider::LiveCount();

    TSkinProvider* deferred = TSkinProvider::CreateRuntime(form.get());
    // A second run-time provider on a form whose first one is still deferred replaces it and frees
    // it, which is why the live count grows by one and not two. After this, deferred is only
    // compared with null.
    TSkinProvider* replacing = TSkinProvider::CreateRuntime(form.get());
    EXPECT_EQ(TSkinProvider::LiveCount(), live + 1) << "the deferred provider was freed";
    EXPECT_NE(deferred, nullptr);
    EXPECT_FALSE(replacing->Inert());
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), replacing);

    // This first hit test is what starts the replacing provider.
    HitAt(wnd, 50, 50);
    ASSERT_TRUE(replacing->Skinned());
    // A provider constructed directly on a form that already has a started one is inert. OfWindow
    // keeps naming the started provider, and deleting the inert one leaves the started one skinned
    // and still hooked.
    auto* inert = new TSkinProvider(form.get());
    EXPECT_TRUE(inert->Inert());
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), replacing);
    delete inert;
    EXPECT_TRUE(replacing->Skinned());
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), replacing);
    // The middle of the form lies in its client area, so a working provider answers HTCLIENT
    // there.
    EXPECT_EQ(HitAt(wnd, form->Width() / 2, form->Height() / 2), HTCLIENT);
    form->Hide();
}

TEST(SkinProvider, FreeingTheProviderGivesTheWindowBackAndKeepsLaterLayers) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    TForm* form = f.form.get();
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    // A layer hooked after the provider sees every message before it.
    std::vector<UINT> seen;
    // The spy returns false so every message passes on to the layers below it. It is installed
    // after the provider, so it sits above the provider's hook.
    TWindowSubclass spy(wnd, [&](TMessage& m) {
        if (m.Msg == WM_USER + 7) seen.push_back(m.Msg);
        return false;
    });
    // Deleting the provider unhooks only its own layer. The window must then report no provider
    // and no skin, while the spy installed later still receives messages.
    delete provider;
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), nullptr);
    EXPECT_FALSE(IsSkinnedWindow(wnd));
    ::SendMessageW(wnd, WM_USER + 7, 0, 0);
    // Exactly one means the message neither got lost nor was delivered twice after the provider
    // left the chain.
    EXPECT_EQ(seen.size(), 1u);
    // The form answers the hit test natively again.
    EXPECT_EQ(HitAt(wnd, form->Width() / 2, form->Height() / 2), HTCLIENT);
}

TEST(SkinProvider, APaintHoldHoldsWhileItLivesAndATakeOverKeepsIt) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    TSkinProvider& p = *f.provider;
    ASSERT_FALSE(p.PaintHeld());
    {
        TSkinProvider::TPaintHold hold(p);
        EXPECT_TRUE(p.PaintHeld());
        // A hold taking over another of the same form (a minimise breaking
        // into a restore): the painting stays held until the last one ends.
        TSkinProvider::TPaintHold animation;
        // Assigning a fresh hold and then moving the first hold over it ends the fresh one. The
        // first hold still lives on inside animation, so the painting stays held.
        animation = TSkinProvider::TPaintHold(p);
        animation = std::move(hold);
        EXPECT_TRUE(p.PaintHeld());
        TSkinProvider::TPaintHold moved(std::move(animation));
        EXPECT_TRUE(p.PaintHeld());
    }
    // All three holds have been destroyed here, and those left empty by the moves release nothing,
    // so the hold ends only once.
    EXPECT_FALSE(p.PaintHeld());
}

TEST(SkinProvider, DrawNonClientAreaOffRemovesTheRegionAndGivesBackTheSystemMenuOnlyWithItsIcon) {
    TFormSkinFixture skin;
    // The second pass leaves biSystemMenu out of BorderIcons, so switching the non-client drawing
    // off must not add a system menu the form never had.
    for (bool withSystemMenu : {true, false}) {
        auto form = std::make_unique<TForm>(nullptr);
        if (!withSystemMenu) form->BorderIcons = biMinimize | biMaximize;
        form->SetBounds(60, 60, 300, 200);
        form->Show();
        ad::test::PumpPending();
        HWND wnd = form->Handle();
        TSkinProvider* provider = ProviderOf(*form);
        ASSERT_NE(provider, nullptr);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
        HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
        // The frame is redrawn first so the skin's region exists. The check after
        // SetDrawNonClientArea(false) then shows the setter removed it.
        ASSERT_NE(::GetWindowRgn(wnd, probe), ERROR) << withSystemMenu;

        provider->SetDrawNonClientArea(false);
        EXPECT_EQ(::GetWindowRgn(wnd, probe), ERROR) << withSystemMenu;
        EXPECT_EQ((StyleOf(wnd) & WS_SYSMENU) != 0, withSystemMenu);
        ::DeleteObject(probe);
        form->Hide();
    }
}

TEST(SkinProvider, SetterRulesOnColoursAndToolWindows) {
    TFormSkinFixture skin;
    {
        auto form = ShownForm();
        TSkinProvider* provider = ProviderOf(*form);
        ASSERT_NE(provider, nullptr);
        // With the skin data's custom colour on, SetUseGlobalColor keeps the form's own colour and
        // the painter paints with it. Once that flag is off, the same call makes the form take the
        // manager's colour and the painter use the skin's background for the current active state.
        provider->SkinData->SetCustomColor(true);
        form->SetColor(0x123456);
        provider->SetUseGlobalColor(true);
        EXPECT_EQ(form->Color(), TColor(0x123456)) << "a custom colour stays";
        EXPECT_EQ(provider->Painter().FormColor(), TColor(0x123456));
        provider->SkinData->SetCustomColor(false);
        provider->SetUseGlobalColor(true);
        EXPECT_EQ(form->Color(), skin.Manager->FormColor());
        EXPECT_EQ(provider->Painter().FormColor(), provider->SkinData->BackgroundColor(provider->FormActive()));
        form->Hide();
    }
    {
        // A sizeable tool window comes up with blending while moving off and with the global
        // colour in use, without any setter being called.
        auto form = ShownForm(TFormBorderStyle::bsSizeToolWin);
        TSkinProvider* provider = ProviderOf(*form);
        ASSERT_NE(provider, nullptr);
        EXPECT_FALSE(provider->AllowBlendOnMoving);
        EXPECT_TRUE(provider->UseGlobalColor());
        form->Hide();
    }
}

TEST(SkinProvider, LabelsTakeTheSkinsTextColourUnlessTheyOptOutAndGetTheirsBack) {
    TFormSkinFixture skin;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 300, 200);
    // This label has its own font and colour, so the skin may recolour it and must be able to give
    // that colour back.
    auto* plain = new TLabel(form.get());
    plain->SetParent(form.get());
    plain->SetParentFont(false);
    plain->Font().SetColor(0x0000FF);
    plain->SetCaption("Plain label");
    plain->SetLeft(20);
    plain->SetTop(60);
    auto* optedOut = new TLabel(form.get());
    optedOut->SetParent(form.get());
    optedOut->SetParentFont(false);
    optedOut->Font().SetColor(0x00FF00);
    // Tagging a label with kNoSkinTag keeps its own colour.
    optedOut->Tag = kNoSkinTag;
    // A control that opts out keeps its labels as they are too.
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->Tag = kNoSkinTag;
    // This label has no tag of its own. Its colour stays only because its parent panel opted out.
    auto* inside = new TLabel(form.get());
    inside->SetParent(panel);
    inside->SetParentFont(false);
    inside->Font().SetColor(0x00FF00);
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    // Skinning gives the plain label the skin's label colour and clears csOpaque, so the form's
    // skinned background shows through behind the text.
    EXPECT_EQ(plain->Font().Color(), skin.Manager->Skin()->LabelTextColor());
    EXPECT_FALSE(plain->ControlStyle & csOpaque);
    // It has no window: its text shows in the skin's colour in the form's.
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const RECT all{0, 0, plain->Width(), plain->Height()};
    // More than 5 pixels in the skin's label colour inside the label's bounds means its text
    // really was drawn in that colour, not only set in the font.
    EXPECT_GT(ad::test::CountPixels(ad::test::ShownControlPixels(plain), all,
                                    ColorToRGB(skin.Manager->Skin()->LabelTextColor())),
              5);
    EXPECT_EQ(optedOut->Font().Color(), TColor(0x00FF00));
    EXPECT_EQ(inside->Font().Color(), TColor(0x00FF00));

    // Without the rule for other controls the labels get their colours back
    // and are not recoloured again.
    skin.Manager->SkinningRules = srStdForms | srStdDialogs;
    // Adapting with false restores the label's saved colour and csOpaque.
    provider->Adapters().AdaptLabels(false);
    EXPECT_EQ(plain->Font().Color(), TColor(0x0000FF));
    EXPECT_TRUE(plain->ControlStyle & csOpaque);
    // With srStdForms | srStdDialogs only, adapting again recolours nothing, so the colour stays
    // the label's own until the full rules are back.
    provider->Adapters().AdaptLabels(true);
    EXPECT_EQ(plain->Font().Color(), TColor(0x0000FF));
    skin.Manager->SkinningRules = kAllSkinningRules;
    provider->Adapters().AdaptLabels(true);
    EXPECT_EQ(plain->Font().Color(), skin.Manager->Skin()->LabelTextColor());

    // Deactivating the manager gives every skinned label its own colour back and leaves the
    // opted-out one as it was.
    skin.Manager->SetActive(false);
    EXPECT_EQ(plain->Font().Color(), TColor(0x0000FF));
    EXPECT_EQ(optedOut->Font().Color(), TColor(0x00FF00));
    form->Hide();
}

TEST(SkinProvider, RemovingTheSkinGivesTheNativeLookBackAndASecondSkinAppliesLive) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    TForm* form = f.form.get();
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    // With the global colour in use, the painter's colour is the skin's, which the fixture sets to
    // kFormColor.
    provider->SetUseGlobalColor(true);
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(wnd, probe), ERROR);
    ASSERT_FALSE(StyleOf(wnd) & WS_SYSMENU);
    const TColor first = provider->Painter().FormColor();
    EXPECT_EQ(first, kFormColor);

    // Switching the skin off must restore the native form. That means no region, WS_SYSMENU back,
    // the clBtnFace colour, and a title-bar hit test that answers exactly as DefWindowProc does at
    // the same point.
    f.skin.Manager->SetActive(false);
    EXPECT_EQ(::GetWindowRgn(wnd, probe), ERROR);
    EXPECT_TRUE(StyleOf(wnd) & WS_SYSMENU);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_FALSE(provider->Skinned());
    EXPECT_EQ(HitAt(wnd, form->Width() / 2, 5), ::DefWindowProcW(wnd, WM_NCHITTEST, 0, ScreenPoint(wnd, form->Width() / 2, 5)));

    // Reactivating with another skin reuses the same provider object, which then paints with the
    // new skin's colour and again hides the native system menu.
    f.skin.Manager->SetActive(true);
    f.skin.Manager->SetSkinName("Other");
    ad::test::PumpPending();
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), provider);
    EXPECT_TRUE(provider->Skinned());
    EXPECT_EQ(provider->Painter().FormColor(), kOtherFormColor);
    EXPECT_FALSE(StyleOf(wnd) & WS_SYSMENU);
    ::DeleteObject(probe);
}

TEST(SkinProvider, AFormsOwnPaintingSeesEveryPaintOfItsWindow) {
    TFormSkinFixture skin;
    auto form = std::make_unique<TForm>(nullptr);
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    form->SetBounds(60, 60, 300, 200);
    form->Show();
    ad::test::PumpPending();
    ASSERT_NE(ProviderOf(*form), nullptr);
    // Three rounds check that the form's OnPaint is not reached only on the first paint. Each
    // immediate redraw must add at least one call.
    for (int i = 1; i <= 3; ++i) {
        const int before = paints;
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawNow);
        EXPECT_GT(paints, before) << "paint " << i;
    }
    form->Hide();
}

// A form skinned as it shows is painted on screen once: its frame image and
// region are made before that paint (a region set inside it makes the system
// paint the whole window again), and the size the first show sends changes
// neither. The form's painting into its frame image does not count.
TEST(SkinProvider, AFormsFirstShowPaintsItOnce) {
    TFormSkinFixture skin;
    // The count of one holds only with desktop composition, so the test is skipped without it.
    if (!IsCompositionEnabled()) GTEST_SKIP() << "without composition the hook repaints the form after its first paint";
    auto form = std::make_unique<TForm>(nullptr);
    int onScreen = 0;
    // A paint is counted only when the canvas DC belongs to the form's own window. Painting into
    // the frame image through another DC adds 0.
    form->OnPaint = [&](TObject*) { onScreen += ::WindowFromDC(form->Canvas.Handle()) == form->Handle(); };
    form->SetBounds(60, 60, 300, 200);
    form->Show();
    ::UpdateWindow(form->Handle());
    ad::test::PumpPending();
    ASSERT_NE(ProviderOf(*form), nullptr);
    EXPECT_EQ(onScreen, 1);
    form->Hide();
}

TEST(SkinProvider, ManyFormsComeAndGoWithoutLeavingAnythingBehind) {
    TFormSkinFixture skin;
    {  // the first form makes what stays for the process (fonts, caches)
        // This warm-up form is made and freed before the baselines are taken, so objects created
        // once per process are not counted as leaks.
        auto form = ShownForm();
        form->Hide();
    }
    ad::test::PumpPending();
    const long gdi = LiveGdiObjects();
    const int providers = TSkinProvider::LiveCount();
    const size_t listed = SkinnedForms().size();
    // Each of the 200 cycles paints the frame and runs a hit test before Close. The pump after
    // Close lets the form's deferred release finish within the same cycle.
    for (int i = 0; i < 200; ++i) {
        auto form = ShownForm();
        ASSERT_NE(ProviderOf(*form), nullptr) << i;
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameNow);
        HitAt(form->Handle(), 10, 10);
        form->Close();
        ad::test::PumpPending();
    }
    ad::test::PumpPending();
    // GDI objects, live providers and the skinned-form list must all be back at their baselines,
    // and the provider list count must be at most one.
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkinProvider::LiveCount(), providers);
    EXPECT_EQ(SkinnedForms().size(), listed);
    EXPECT_LE(ProviderListCount(), 1);
}

TEST(SkinProvider, TheNativeSystemMenuIsPreparedWithTheWindowShownAgainAfterwards) {
    TSkinnedForm f(TFormBorderStyle::bsSingle);
    ASSERT_NE(f.provider, nullptr);
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    // The window's own menu shows without skinned popups.
    f.skin.Manager->SetSkinnedPopups(false);
    // End the menu's modal loop from a timer.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    RECT r{};
    ::GetWindowRect(wnd, &r);
    // ShowSystemMenu returns only once the menu closes. The checks below then read the native menu
    // as it was prepared for that showing.
    provider->SystemMenu().ShowSystemMenu(r.left + 10, r.top + 10);
    ::KillTimer(nullptr, timer);
    // The window must be visible again once the native menu has been shown.
    EXPECT_TRUE(StyleOf(wnd) & WS_VISIBLE);
    HMENU menu = ::GetSystemMenu(wnd, FALSE);
    ASSERT_NE(menu, nullptr);
    // A single-border form cannot be sized; a normal one cannot be restored.
    EXPECT_TRUE(::GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

// Controls are found by their window's id among the components, depth first:
// through a panel that owns its own button before the form's later ones.
TEST(SkinProvider, FindControlByIdSearchesTheComponentsDepthFirst) {
    // FindControlById is static, so this test needs no skin and uses a form the hook leaves alone.
    auto form = UnhookedForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* inner = new TButton(panel);  // owned by the panel, not the form
    inner->SetParent(panel);
    auto* outer = new TButton(form.get());
    outer->SetParent(form.get());
    auto* windowless = new TButton(form.get());  // never given a window
    // Calling Handle() creates the windows, so the system assigns their ids. The windowless button
    // never calls it.
    const int innerId = ::GetDlgCtrlID(inner->Handle()), outerId = ::GetDlgCtrlID(outer->Handle());
    const int panelId = ::GetDlgCtrlID(panel->Handle());
    ASSERT_NE(innerId, outerId);
    struct Case {
        const char* what;
        int id;
        TComponent* in;
        TWinControl* found;
    } cases[] = {
        {"a control its panel owns", innerId, form.get(), inner},
        {"a control the form owns", outerId, form.get(), outer},
        {"the panel", panelId, form.get(), panel},
        {"among the panel's components only", outerId, panel, nullptr},
        {"an id no window has", 0x7FFF, form.get(), nullptr},
        {"no component", innerId, nullptr, nullptr},
    };
    // The search covers only the given component and what it owns. That is why an id owned by the
    // form is not found from the panel, and a null component finds nothing.
    for (const Case& c : cases) EXPECT_EQ(TSkinProvider::FindControlById(c.id, c.in), c.found) << c.what;
    // The search must not force a window on a control that has none.
    EXPECT_FALSE(windowless->HandleAllocated()) << "the search makes no window";

    // Two windows with one id: the one reached first depth first.
    ::SetWindowLongPtrW(outer->Handle(), GWLP_ID, innerId);
    // After outer is given inner's id, inner is returned, because the panel's components are
    // searched before the form's later ones.
    EXPECT_EQ(TSkinProvider::FindControlById(innerId, form.get()), inner);
}

}  // namespace
}  // namespace ad::skin::forms
