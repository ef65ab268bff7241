// The library's message form in a skin: the hook gives it a provider (only
// with the standard dialogs among the skinning rules) and its title is painted
// from the skin; and a colour change of the skin reaches a running message
// form and a skinned standard dialog, whose titles take the new colour (and
// the dialog's client another skin's).
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/StdCtrls.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;
using ad::test::TMessageFormAnswerer;

uint32_t Rgb(TColor c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
uint32_t Shown(HWND wnd, int x, int y) { return Rgb(TColor(ad::test::ShownWindowPixel(wnd, x, y))); }

// A point of plain title background of a skinned form: left of its close
// button, clear of the caption text (which starts at the left).
TPoint TitlePoint(const TSkinProvider& p) {
    const TRect& close = p.Captions().Element(ceClose).Rect;
    return {close.Left - 3, close.Top + 2};
}

constexpr char kLongText[] =
    "Appdeck could not open the quick link because the program it points at is no longer where it was. "
    "Remove the link, or put the program back and try again.";

// What a running message form showed, then answered with its first button.
struct TMessageFormSeen {
    bool Seen = false;
    bool Skinned = false;
    uint32_t Title = 0;
    int Buttons = 0, AdaptedButtons = 0;
};

TMessageFormSeen RunMessageForm(UINT flags) {
    TMessageFormSeen seen;
    TMessageFormAnswerer answerer([&](TMessageForm& form) {
        seen.Seen = true;
        ad::test::PumpPending();  // painted
        if (TSkinProvider* p = TSkinProvider::OfWindow(form.Handle())) {
            seen.Skinned = true;
            const TPoint t = TitlePoint(*p);
            seen.Title = Shown(form.Handle(), t.X, t.Y);
        }
        for (TButton* b : form.Buttons) {
            ++seen.Buttons;
            if (adapters::TSkMainWnd::GetAdapter(b->Handle())) ++seen.AdaptedButtons;
        }
        ::PostMessageW(form.Buttons[0]->Handle(), BM_CLICK, 0, 0);
    });
    Application->MessageBox(kLongText, "Appdeck", flags);
    return seen;
}

TEST(SkinnedMessageForms, AMessageFormIsSkinnedAsAFormUnderTheStandardDialogsRule) {
    TFormSkinFixture skin;
    struct Case {
        const char* name;
        TSkSkinningRules rules;
        bool skinned;
    } cases[] = {
        {"all rules", kAllSkinningRules, true},
        {"standard dialogs only", srStdDialogs, true},
        {"forms and third party, not the standard dialogs", srStdForms | srThirdParty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skin.Manager->SkinningRules = c.rules;
        const TMessageFormSeen seen = RunMessageForm(MB_OKCANCEL | MB_ICONWARNING);
        ASSERT_TRUE(seen.Seen);
        EXPECT_EQ(seen.Skinned, c.skinned);
        if (c.skinned) {
            EXPECT_EQ(seen.Title, Rgb(kActiveTitleColor)) << "the title painted from the skin";
        }
        // Its buttons are standard controls: in the skin with the third-party rule.
        EXPECT_EQ(seen.AdaptedButtons, c.skinned && (c.rules & srThirdParty) ? seen.Buttons : 0);
    }
    PurgeProviderList();
    EXPECT_EQ(ProviderListCount(), 0);
}

TEST(SkinnedMessageForms, AColourChangeReachesARunningMessageForm) {
    TFormSkinFixture skin;
    struct {
        bool skinned = false;
        uint32_t before = 0, after = 0;
    } seen;
    TMessageFormAnswerer answerer([&](TMessageForm& form) {
        ad::test::PumpPending();
        TSkinProvider* p = TSkinProvider::OfWindow(form.Handle());
        seen.skinned = p != nullptr;
        if (p) {
            TPoint t = TitlePoint(*p);
            seen.before = Shown(form.Handle(), t.X, t.Y);
            skin.Manager->SetHueOffset(90);
            ad::test::PumpPending();
            t = TitlePoint(*p);
            seen.after = Shown(form.Handle(), t.X, t.Y);
        }
        ::PostMessageW(form.Buttons[0]->Handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Application->MessageBox(kLongText, "Appdeck", MB_OKCANCEL | MB_ICONWARNING), IDOK);
    ASSERT_TRUE(seen.skinned);
    EXPECT_EQ(seen.before, Rgb(kActiveTitleColor));
    EXPECT_EQ(seen.after, Rgb(ShiftColorHue(90, kActiveTitleColor)));
}

// A visible dialog without owner from an empty template: skinned by the hook.
INT_PTR CALLBACK EmptyDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST(SkinnedMessageForms, AColourOrSkinChangeReachesAnOpenSkinnedDialog) {
    TFormSkinFixture skin;
    struct alignas(4) {
        DLGTEMPLATE Header;
        WORD Menu = 0, Class = 0, Title = 0;
    } t{};
    t.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.Header.x = 20;
    t.Header.y = 20;
    t.Header.cx = 160;
    t.Header.cy = 60;
    HWND wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, &EmptyDialogProc, 0);
    ASSERT_NE(wnd, nullptr);
    ad::test::PumpPending();
    auto* adapter = dynamic_cast<TSkDialogWnd*>(adapters::TSkMainWnd::GetAdapter(wnd));
    ASSERT_NE(adapter, nullptr);
    ::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0);
    ad::test::PumpPending();
    // A point of the title left of the close button, and one of the client
    // (which shows the form section's normal colour).
    const TRect close = adapter->CloseRect();
    const TPoint title{close.Left - 3, adapter->TopOffset() / 2};
    const auto client = [&] { return Rgb(TColor(ad::test::ShownPixel(wnd, 20, 20))); };
    EXPECT_EQ(Shown(wnd, title.X, title.Y), Rgb(kActiveTitleColor));
    EXPECT_EQ(client(), Rgb(kFormColor ^ 0x202020));
    struct Case {
        const char* change;
        std::function<void()> apply;
        TColor title, client;
    } cases[] = {
        {"hue", [&] { skin.Manager->SetHueOffset(90); }, ShiftColorHue(90, kActiveTitleColor),
         ShiftColorHue(90, kFormColor ^ 0x202020)},
        {"hue back", [&] { skin.Manager->SetHueOffset(0); }, kActiveTitleColor, kFormColor ^ 0x202020},
        {"another skin", [&] { skin.Manager->SetSkinName("Other"); }, kActiveTitleColor, kOtherFormColor ^ 0x202020},
    };
    for (const Case& c : cases) {
        c.apply();
        ad::test::PumpPending();
        EXPECT_EQ(Shown(wnd, title.X, title.Y), Rgb(c.title)) << c.change;
        EXPECT_EQ(client(), Rgb(c.client)) << c.change;
    }
    EXPECT_EQ(std::count(SkinnedDialogs().begin(), SkinnedDialogs().end(), wnd), 1);
    ::DestroyWindow(wnd);
    EXPECT_EQ(std::count(SkinnedDialogs().begin(), SkinnedDialogs().end(), wnd), 0) << "a dialog gone is let go";
    PurgeProviderList();
    EXPECT_EQ(ProviderListCount(), 0);
}

TEST(SkinnedMessageForms, OpeningAndClosingMessageFormsLeavesNothingBehind) {
    TFormSkinFixture skin;
    auto cycle = [] {
        const TMessageFormSeen seen = RunMessageForm(MB_YESNOCANCEL | MB_ICONERROR);
        ASSERT_TRUE(seen.Skinned);
        ad::test::PumpPending();
    };
    cycle();  // what a first opening makes once (fonts, cached images) stays
    const long gdi = LiveGdiObjects();
    const int providers = TSkinProvider::LiveCount();
    const int adapterCount = adapters::TSkMainWnd::LiveCount();
    const size_t forms = SkinnedForms().size();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkinProvider::LiveCount(), providers);
    EXPECT_EQ(adapters::TSkMainWnd::LiveCount(), adapterCount);
    EXPECT_EQ(SkinnedForms().size(), forms);
    PurgeProviderList();
    EXPECT_EQ(ProviderListCount(), 0);
}

}  // namespace
}  // namespace ad::skin::forms
