// The creation hook's form branch on real windows: a form gets its provider
// at its first activation, never at creation; opted-out, excluded and
// overlay forms and the framework's utility windows never get one.
#include <gtest/gtest.h>

#include "framework/UtilityWindow.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// A form whose window class has the given name. (Window class names compare
// without letter case: "tapplication" cannot be registered beside
// "TApplication" in one process, so the letter case is tested on the names.)
class TNamedForm : public TForm {
public:
    // The constructor stores only the pointer, so the class name must stay alive until the window
    // is created; the tests pass string literals.
    TNamedForm(const wchar_t* className) : TForm(nullptr), className_(className) {}

protected:
    // The base parameters come first and only the class name is replaced, so the form keeps its
    // usual window parameters while the hook sees the chosen class name.
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.WinClassName = className_;
    }

private:
    const wchar_t* className_;
};

TEST(SkinHook, AFormGetsItsProviderAtItsFirstActivationNotAtCreation) {
    TFormSkinFixture skin;
    TForm form(nullptr);
    form.SetBounds(60, 60, 300, 200);
    // Asking for the handle creates the window without showing it, so the hook has seen the
    // window's creation before the checks below.
    HWND wnd = form.Handle();
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), nullptr);
    EXPECT_FALSE(IsSkinnedWindow(wnd));

    form.Show();
    // The activation that Show causes arrives through the queue, so the provider can only be
    // checked after the pending messages are handled.
    ad::test::PumpPending();
    TSkinProvider* provider = TSkinProvider::OfWindow(wnd);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->OwnerForm(), &form);
    EXPECT_TRUE(provider->Skinned());

    // Later activations leave the form alone, and the transient object goes at the next one.
    ActivateAgain(wnd);
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), provider);
    EXPECT_LE(ProviderListCount(), 1);
    form.Hide();
}

// The Tag opts a form out by bit 0x100 alone: 0x301 & 0x100 = 0x100, so that form is skipped,
// while 0x200 & 0x100 = 0, so that form is skinned like a plain one.
TEST(SkinHook, OptedOutExcludedAndOverlayFormsGetNoProvider) {
    TFormSkinFixture skin;
    struct Case {
        const char* name;
        const wchar_t* className;
        intptr_t tag;
        bool skinned;
    } cases[] = {
        {"plain form", L"TPlainForm", 0, true},
        {"Tag 0x100", L"TPlainForm", 0x100, false},
        {"Tag with bit 0x100 among others", L"TPlainForm", 0x301, false},
        {"Tag without bit 0x100", L"TPlainForm", 0x200, true},
        {"excluded class", L"TApplication", 0, false},
        {"excluded class, another", L"TcxGridFilterPopup", 0, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new form object, so no provider attached in an earlier case carries
        // over.
        TNamedForm form(c.className);
        form.Tag = c.tag;
        form.SetBounds(60, 60, 240, 160);
        form.Show();
        ad::test::PumpPending();
        // The case's name goes into the failure message, so a failing row can be told apart from
        // the others.
        EXPECT_EQ(TSkinProvider::OfWindow(form.Handle()) != nullptr, c.skinned) << c.name;
        form.Hide();
    }
}

TEST(SkinHook, TheManagersRulesSayWhichKindsOfFormAreSkinned) {
    TFormSkinFixture skin;
    struct Case {
        const wchar_t* className;
        TSkSkinningRules rules;
        bool skinned;
    } cases[] = {
        {L"TPlainForm", srStdForms, true},      {L"TPlainForm", srStdDialogs | srThirdParty, false},
        {L"TMessageForm", srStdDialogs, true},  {L"TMessageForm", srStdForms | srThirdParty, false},
    };
    for (const Case& c : cases) {
        // The rules are set before the form is created and shown because the hook reads them at
        // the form's first activation.
        skin.Manager->SkinningRules = c.rules;
        TNamedForm form(c.className);
        form.SetBounds(60, 60, 240, 160);
        form.Show();
        ad::test::PumpPending();
        EXPECT_EQ(TSkinProvider::OfWindow(form.Handle()) != nullptr, c.skinned)
            << (c.className[1] == 'M' ? "message form" : "form") << " with rules " << c.rules;
        form.Hide();
    }
}

TEST(SkinHook, AFormActivatedWhileItIsBuiltIsSkinnedAtALaterActivation) {
    TFormSkinFixture skin;
    TForm form(nullptr);  // loading until created (DoCreate) or shown
    form.SetBounds(60, 60, 240, 160);
    HWND wnd = form.Handle();
    // Without DoCreate or Show the form is still loading, and this precondition is what the rest
    // of the test relies on.
    ASSERT_TRUE(form.ControlState() & csLoading);
    ::ShowWindow(wnd, SW_SHOW);  // the window activates behind the form's back
    ad::test::PumpPending();
    EXPECT_EQ(TSkinProvider::OfWindow(wnd), nullptr);
    // Ending the load is not enough by itself: the provider appears only at the activation that
    // follows.
    form.DoCreate();
    ActivateAgain(wnd);
    EXPECT_NE(TSkinProvider::OfWindow(wnd), nullptr);
    ::ShowWindow(wnd, SW_HIDE);
}

TEST(SkinHook, TheGlowFormAndTheFrameworksUtilityWindowsAreNeverSkinned) {
    TFormSkinFixture skin;
    TSkGlowForm glow(nullptr);
    glow.SetBounds(10, 10, 50, 50);
    HWND glowWnd = glow.Handle();
    EXPECT_EQ(glow.Tag & kNoSkinTag, kNoSkinTag);
    EXPECT_EQ(::GetWindowLongPtrW(glowWnd, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    // HTTRANSPARENT lets mouse input pass through the glow window to whatever lies under it.
    EXPECT_EQ(::SendMessageW(glowWnd, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
    // Showing the window without activation never reaches the activation path, so the explicit
    // attach below is the only route left to test.
    glow.ShowNoActivate();
    EXPECT_TRUE(::IsWindowVisible(glowWnd));
    EXPECT_FALSE(AttachProviderToWindow(glowWnd));
    EXPECT_EQ(TSkinProvider::OfWindow(glowWnd), nullptr);
    glow.Hide();
    EXPECT_FALSE(::IsWindowVisible(glowWnd));

    // The handler returns false for every message, so the utility window handles nothing itself.
    TUtilityWindow utility([](UINT, WPARAM, LPARAM, LRESULT&) { return false; });
    // The result of the attach is ignored; only whether the window ends up skinned is checked.
    AttachProviderToWindow(utility.Handle());
    EXPECT_FALSE(IsSkinnedWindow(utility.Handle()));
    AttachProviderToWindow(Application->Handle());
    EXPECT_FALSE(IsSkinnedWindow(Application->Handle()));
}

TEST(SkinHook, WithoutAManagerNothingIsSkinnedAndRemovingTheHooksFreesTheList) {
    {
        TFormSkinFixture skin;
        auto form = ShownForm();
        EXPECT_NE(ProviderOf(*form), nullptr);
        // Dropping the manager inside the fixture's scope must empty the provider list at once,
        // before the fixture itself is destroyed.
        skin.Manager.reset();
        EXPECT_EQ(ProviderListCount(), 0);
        form->Hide();
    }
    // The fixture is gone by this point, so this form is created and activated with no manager at
    // all.
    TForm form(nullptr);
    form.SetBounds(60, 60, 200, 120);
    form.Show();
    ad::test::PumpPending();
    EXPECT_EQ(TSkinProvider::OfWindow(form.Handle()), nullptr);
    form.Hide();
}

TEST(SkinHook, ExcludedNamesCompareCaseSensitively) {
    struct Case {
        const char* name;
        bool excluded;
    } cases[] = {{"TApplication", true},  {"TfcPopup", true},          {"TcxComboBoxPopupWindow", true},
                 {"TcxCustomPopupWindow", true}, {"TdxPopupEditForm", true}, {"TcxDateEditPopupWindow", true},
                 {"TcxGridFilterPopup", true}, {"tapplication", false}, {"TApplicationX", false},
                 {"", false}, {nullptr, false}};
    // A null name is printed as "null" so that the failure message never streams a null pointer.
    for (const Case& c : cases) EXPECT_EQ(IsExcludedFormClass(c.name), c.excluded) << (c.name ? c.name : "null");
}

}  // namespace
}  // namespace ad::skin::forms
