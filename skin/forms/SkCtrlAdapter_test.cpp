// Adapting a skinned form's controls by the class-name lists: the first list
// naming a class wins, opted-out and vetoed controls stay native, a changed
// section is used, a re-created window is adapted again, and removing the
// skin gives every window its own procedure back; a listed speed button gets
// one handler, made again when its window was, and none once it is gone; a
// form placed inside the form gets a provider of its own.
#include "skin/forms/SkCtrlAdapter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/CheckLst.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/ListView.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "framework/Buttons.h"
#include "framework/RedrawFlags.h"
#include "framework/testkit/StaticTextTestKit.h"
#include "skin/adapters/SkBitBtnWnds.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using adapters::TSkBtnWnd;
using adapters::TSkCheckBoxWnd;
using adapters::TSkMainWnd;
using test::TFormSkinFixture;

// A control of the form, placed on parent (owner and parent may differ).
template <class T>
T* Place(TWinControl* parent, int x, int y, int w, int h, const std::string& caption) {
    // The owner climbs to the nearest form so that the form owns the control and the provider's
    // scan of the form's components finds it. Without a form the parent owns it.
    TComponent* owner = parent;
    while (owner && !dynamic_cast<TForm*>(owner)) owner = owner->Owner();
    auto* control = new T(owner ? owner : parent);
    control->SetParent(parent);
    control->SetBounds(x, y, w, h);
    control->SetCaption(caption);
    return control;
}

// Every control placed this way sits at x 10 and is 120 by 24 pixels.
template <class T>
T* Put(TForm* form, int top, const std::string& caption) {
    return Place<T>(form, 10, top, 120, 24, caption);
}

// The default lists are replaced for buttons and check boxes before the form shows.
TEST(SkCtrlAdapter, TheListsDecideWhichControlsGetWhichAdapter) {
    TFormSkinFixture skin;
    // Both lists name TCheckBox: the earlier one (buttons) wins.
    skin.Manager->ThirdParty.SetText(akButton, "TButton\nTCheckBox");
    skin.Manager->ThirdParty.SetText(akCheckBox, "TCheckBox\nTRadioButton");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 320, 260);
    TButton* button = Put<TButton>(form.get(), 10, "Plain");
    TButton* tagged = Put<TButton>(form.get(), 40, "Tagged");
    // 0x100 is the opt-out bit CanAdapt tests, so this button must stay native.
    tagged->Tag = 0x100;
    TButton* vetoed = Put<TButton>(form.get(), 70, "Vetoed");
    TButton* sectioned = Put<TButton>(form.get(), 100, "Sectioned");
    TCheckBox* check = Put<TCheckBox>(form.get(), 130, "Check");
    TRadioButton* radio = Put<TRadioButton>(form.get(), 160, "Radio");
    TEdit* edit = Put<TEdit>(form.get(), 190, "");
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    // The event is set after the form showed, so the adapters are removed and made again for it to
    // be asked.
    provider->OnSkinItem = [&](TWinControl* item, bool& canBeAdded, std::string& section) {
        if (item == vetoed) canBeAdded = false;
        if (item == sectioned) section = "Custom";
    };
    provider->Adapters().RemoveAdapter();
    provider->Adapters().CreateAdapter();

    auto adapterOf = [](TWinControl* control) { return TSkMainWnd::GetAdapter(control->Handle()); };
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(adapterOf(button)), nullptr);
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(adapterOf(check)), nullptr);  // the first list naming it
    EXPECT_NE(dynamic_cast<TSkCheckBoxWnd*>(adapterOf(radio)), nullptr);
    EXPECT_EQ(adapterOf(tagged), nullptr);
    EXPECT_EQ(adapterOf(vetoed), nullptr);
    EXPECT_EQ(adapterOf(edit), nullptr);  // not listed
    ASSERT_NE(adapterOf(sectioned), nullptr);
    // The section the event chose comes back upper-cased as CUSTOM.
    EXPECT_EQ(adapterOf(sectioned)->SkinData()->SkinSection(), "CUSTOM");
    ASSERT_NE(provider->Adapters().CtrlAdapter(), nullptr);
    // There are four items: button, check, radio and sectioned. The tagged, vetoed and unlisted
    // edit controls left none.
    EXPECT_EQ(provider->Adapters().CtrlAdapter()->ItemCount(), 4);

    // Adapting again adds nothing; a re-created window is adapted again.
    ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), 0);
    // Every adapted window now reports itself skinned, so a second scan adds nothing.
    EXPECT_EQ(provider->Adapters().CtrlAdapter()->ItemCount(), 4);
    const HWND old = button->Handle();
    ::SendMessageW(old, CM_RECREATEWND, 0, 0);
    ad::test::PumpPending();
    ASSERT_NE(button->Handle(), old);
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(adapterOf(button)), nullptr);
    // The stale item was re-attached in place, so the button has an adapter on its new window and
    // the count is still four.
    EXPECT_EQ(provider->Adapters().CtrlAdapter()->ItemCount(), 4);

    // Without the skin every window is its own again.
    skin.Manager->SetActive(false);
    ad::test::PumpPending();
    for (TWinControl* control : std::initializer_list<TWinControl*>{button, check, radio, sectioned}) {
        EXPECT_EQ(adapterOf(control), nullptr) << control->Caption();
        EXPECT_FALSE(IsSkinnedWindow(control->Handle())) << control->Caption();
    }
}

// The second form is shown before the skinned one is made.
TEST(SkCtrlAdapter, AControlTheFormOwnsIsAdaptedAlsoWhenItLiesInAnotherWindow) {
    TFormSkinFixture skin;
    auto other = std::make_unique<TForm>(nullptr);
    other->Tag = 0x100;  // left native: no provider of its own adapts what it holds
    other->SetBounds(400, 60, 200, 120);
    other->Show();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 240, 160);
    TButton* held = Put<TButton>(form.get(), 10, "Held");
    // The form owns the button, but its parent is the other form, so only the scan of owned
    // components reaches it.
    auto* owned = new TButton(form.get());
    owned->SetParent(other.get());
    owned->SetBounds(10, 10, 100, 24);
    owned->SetCaption("Owned");
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(TSkinProvider::OfWindow(other->Handle()), nullptr);
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(TSkMainWnd::GetAdapter(held->Handle())), nullptr);
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(TSkMainWnd::GetAdapter(owned->Handle())), nullptr);
    ASSERT_NE(provider->Adapters().CtrlAdapter(), nullptr);
    // Two items, one held and one owned, show the owned button was not counted twice although it
    // is reached as a component.
    EXPECT_EQ(provider->Adapters().CtrlAdapter()->ItemCount(), 2);
    form.reset();  // the owned button goes with its owner, and its adapter with the provider
    // Deleting the owning form also took the owned button out of the other form.
    EXPECT_EQ(other->ControlCount(), 0);
}

TEST(SkCtrlAdapter, AControlPutIntoAnAdaptedContainerLaterIsAdaptedToo) {
    TFormSkinFixture skin;
    // The group box is listed, so it gets an adapter and later children placed in it can be
    // checked.
    skin.Manager->ThirdParty.SetText(akGroupBox, "TGroupBox");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 300, 200);
    auto* group = Place<TGroupBox>(form.get(), 10, 10, 200, 120, "Group");
    form->Show();
    ad::test::PumpPending();
    ASSERT_NE(TSkMainWnd::GetAdapter(group->Handle()), nullptr);
    // Both buttons come after the form showed, and nothing calls the adapter directly: handling
    // the pending messages alone must adapt them.
    auto* onForm = Place<TButton>(form.get(), 220, 10, 60, 24, "Later");
    auto* inGroup = Place<TButton>(group, 10, 30, 100, 24, "Later");
    ad::test::PumpPending();
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(TSkMainWnd::GetAdapter(onForm->Handle())), nullptr);
    EXPECT_NE(dynamic_cast<TSkBtnWnd*>(TSkMainWnd::GetAdapter(inGroup->Handle())), nullptr);
}

// Every skinned control asks its form to adapt what lies below it when it
// shows: only that part of the form is scanned. A pointer that is not one of
// the form's controls is never followed: the whole form is scanned instead.
TEST(SkCtrlAdapter, AControlAskingForItsChildrenGetsOnlyThoseAdapted) {
    TFormSkinFixture skin;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 320, 220);
    auto* panel = Place<TPanel>(form.get(), 10, 10, 200, 100, "");
    auto* inPanel = Place<TButton>(panel, 10, 10, 100, 24, "In panel");
    auto* onForm = Place<TButton>(form.get(), 10, 130, 100, 24, "On form");
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    auto adapted = [](TWinControl* c) { return TSkMainWnd::GetAdapter(c->Handle()) != nullptr; };
    ASSERT_TRUE(adapted(inPanel));
    ASSERT_TRUE(adapted(onForm));
    auto ask = [&](LPARAM control) {
        ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), control);
    };

    // Each round strips every adapter first, so only what the asked scan adapts is seen.
    provider->Adapters().RemoveAdapter();
    // The panel is one of the form's controls, so only its branch is scanned and the button
    // outside it stays bare.
    ask(reinterpret_cast<LPARAM>(panel));
    EXPECT_TRUE(adapted(inPanel));
    EXPECT_FALSE(adapted(onForm)) << "outside the asking control";

    provider->Adapters().RemoveAdapter();
    // An address that is no control of the form is not followed: the whole form is scanned.
    int notAControl = 0;
    ask(reinterpret_cast<LPARAM>(&notAControl));
    EXPECT_TRUE(adapted(inPanel));
    EXPECT_TRUE(adapted(onForm));

    provider->Adapters().RemoveAdapter();
    // A zero argument also scans the whole form.
    ask(0);
    EXPECT_TRUE(adapted(inPanel));
    EXPECT_TRUE(adapted(onForm));
}

// With the fixture's default lists, buttons are adapted and check boxes are not.
TEST(SkCtrlAdapter, ByDefaultOnlyButtonsAreAdaptedAndFormsComeAndGoCleanly) {
    TFormSkinFixture skin;
    // This is the count of live adapters before any form exists. After twenty forms have each been
    // shown and destroyed it must be the same, so no adapter outlives its form.
    const int adapters = TSkMainWnd::LiveCount();
    for (int i = 0; i < 20; ++i) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(60, 60, 240, 160);
        TButton* button = Put<TButton>(form.get(), 10, "OK");
        TCheckBox* check = Put<TCheckBox>(form.get(), 40, "Check");
        form->Show();
        ad::test::PumpPending();
        EXPECT_NE(TSkMainWnd::GetAdapter(button->Handle()), nullptr);
        EXPECT_EQ(TSkMainWnd::GetAdapter(check->Handle()), nullptr);
    }
    EXPECT_EQ(TSkMainWnd::LiveCount(), adapters);
}

// The form fixture with the adapters' skin loaded.
struct TAdapterFormSkin {
    // The skin bytes are written to a temporary file. The directory is given without its last
    // character, the trailing separator, and the skin is then chosen by name.
    TAdapterFormSkin() {
        const std::vector<uint8_t> bytes = adapters::test::AdapterSkin();
        std::ofstream(dir.Path() + "Adapters.asz", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        skin.Manager->SetSkinDirectory(dir.Path().substr(0, dir.Path().size() - 1));
        skin.Manager->SetSkinName("Adapters");
    }
    TFormSkinFixture skin;
    ad::test::TempDir dir;
};

// The speed-button list is set before the form shows, so the first scan gives the untagged button
// a handler.
TEST(SkCtrlAdapter, ASpeedButtonKeepsOneHandlerWhichIsMadeAgainWhenItLetGoAndGoesWithTheButton) {
    TAdapterFormSkin fixture;
    TSkinManager& manager = *fixture.skin.Manager;
    manager.ThirdParty.SetText(akSpeedButton, "TSpeedButton");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 240, 160);
    auto* button = Put<TSpeedButton>(form.get(), 10, "");
    auto* tagged = Put<TSpeedButton>(form.get(), 40, "");
    tagged->Tag = 0x100;
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    TSkCtrlAdapter* adapter = provider->Adapters().CtrlAdapter();
    ASSERT_NE(adapter, nullptr);
    // The button is sampled at half its width, three pixels down, where the skin's normal colour
    // shows once the handler paints.
    auto centre = [&] { return ad::test::PrintControl(button).At(button->Width() / 2, 3); };
    // The tagged button opted out, so there is only one item.
    EXPECT_EQ(adapter->GraphItemCount(), 1);
    EXPECT_EQ(adapter->HandlerOf(tagged), nullptr);
    EXPECT_EQ(centre(), adapters::test::kSpeedNormal);

    // Reached again, directly and by a new scan: still one item.
    adapter->AddGraphicControl(button);
    ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), 0);
    EXPECT_EQ(adapter->GraphItemCount(), 1);

    // The handler let go (as when the window it lies in goes): the dead item
    // is dropped and the button skinned again.
    button->Perform(WM_DESTROY);
    EXPECT_NE(centre(), adapters::test::kSpeedNormal);
    ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), 0);
    EXPECT_EQ(adapter->GraphItemCount(), 1);
    ASSERT_NE(adapter->HandlerOf(button), nullptr);
    EXPECT_FALSE(adapter->HandlerOf(button)->Detached());
    EXPECT_EQ(centre(), adapters::test::kSpeedNormal);

    // The button goes: so does its item.
    delete button;
    ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), 0);
    EXPECT_EQ(adapter->GraphItemCount(), 0);
    EXPECT_EQ(adapters::TSkSpeedButtonHandler::LiveCount(), 0);
}

// Each case builds its own form. An empty section from the event falls back to FORM, and a null
// one vetoes the inner form.
TEST(SkCtrlAdapter, AFormInsideTheFormGetsAProviderOfItsOwnInTheSectionTheEventsChoose) {
    TFormSkinFixture skin;
    struct Case {
        const char* name;
        const char* section;  // set by the event; null: vetoed
        const char* expected;
    };
    const Case cases[] = {{"default section", "", "FORM"}, {"section from the event", "Dialog", "DIALOG"},
                          {"vetoed", nullptr, nullptr}};
    for (const Case& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(60, 60, 320, 240);
        form->Show();
        ad::test::PumpPending();
        TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
        ASSERT_NE(provider, nullptr) << c.name;
        TForm* inner = nullptr;
        // The event is set before the inner form exists; it acts only on that form and leaves
        // everything else alone.
        provider->OnSkinItem = [&](TWinControl* item, bool& canBeAdded, std::string& section) {
            if (item != inner) return;
            if (c.section) section = c.section;
            else canBeAdded = false;
        };
        // The inner form is made after the outer one showed, so only the explicit scan below can
        // give it a provider.
        inner = new TForm(form.get());
        inner->SetParent(form.get());
        inner->SetBounds(10, 10, 200, 150);
        ::ShowWindow(inner->Handle(), SW_SHOWNA);  // not activated: the creation hook leaves it alone
        ::SendMessageW(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN), 0);
        TSkinProvider* own = TSkinProvider::OfWindow(inner->Handle());
        if (!c.expected) {
            EXPECT_EQ(own, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(own, nullptr) << c.name;
        // The inner form gets a new provider, not the outer form's.
        EXPECT_NE(own, provider) << c.name;
        // An empty section became FORM and Dialog became DIALOG, both upper-cased.
        EXPECT_EQ(own->SkinData->SkinSection(), c.expected) << c.name;
        EXPECT_NE(own->SystemMenu().Menu(), nullptr) << c.name << ": its system menu is made at once";
    }
}

TEST(SkCtrlAdapter, AFormOfAdaptedControlsPaintsThemFromTheSkin) {
    TAdapterFormSkin fixture;
    TFormSkinFixture& skin = fixture.skin;
    skin.Manager->ThirdParty.SetText(akCheckBox, "TCheckBox\nTRadioButton");
    skin.Manager->ThirdParty.SetText(akGroupBox, "TGroupBox");

    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 340, 250);
    form->SetCaption("Adapted controls");
    TButton* ok = Put<TButton>(form.get(), 10, "OK");
    // The OK button is the default button while Cancel is a plain one, and Cancel is the one
    // sampled below.
    ok->Default = true;
    TButton* cancel = Put<TButton>(form.get(), 40, "Cancel");
    TCheckBox* check = Put<TCheckBox>(form.get(), 70, "Check box");
    check->SetChecked(true);
    Put<TRadioButton>(form.get(), 100, "Radio button");
    auto* group = new TGroupBox(form.get());
    group->SetParent(form.get());
    group->SetBounds(150, 10, 170, 120);
    group->SetCaption("Group box");
    auto* inner = new TCheckBox(form.get());
    inner->SetParent(group);
    inner->SetBounds(10, 30, 140, 24);
    inner->SetCaption("Inside the group");
    form->Show();
    ad::test::PumpPending();

    for (TWinControl* c : std::initializer_list<TWinControl*>{ok, cancel, check, group, inner})
        EXPECT_NE(TSkMainWnd::GetAdapter(c->Handle()), nullptr) << c->Caption();
    // Only the client is printed, so pixel (3, mid-height) sits inside the button's face.
    const auto button = ad::test::PrintInto(cancel->Handle(), WM_PRINT, PRF_CLIENT, cancel->Width(), cancel->Height());
    EXPECT_EQ(button.At(3, cancel->Height() / 2), adapters::test::kButtonNormal);
    const auto box = ad::test::PrintInto(group->Handle(), WM_PRINT, PRF_CLIENT, group->Width(), group->Height());
    // Five pixels above the bottom of the group box, at its middle, the skin's group-box colour is
    // expected.
    EXPECT_EQ(box.At(group->Width() / 2, group->Height() - 5), adapters::test::kGroupBoxColor);
    ad::test::SaveScreenshot(form->Handle(), "adapted_controls.bmp");
}

// Foreign static children of a form, as another program's dialog holds
// them: a text, a link, an icon and a sunken-edge icon (from x, y down),
// each with its adapter.
struct TForeignStatics {
    // These are raw child windows, no framework controls, so no scan reaches them. Each gets its
    // adapter directly, and the vector owns the adapters until the struct goes.
    TForeignStatics(HWND form, TSkinManager& manager, int x, int y) : form_(form) {
        // The link class must be registered through the common controls before a SysLink window
        // can be made.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LINK_CLASS};
        ::InitCommonControlsEx(&icc);
        HWND text = Child(L"STATIC", L"A &static with a prefix", SS_LEFT, 0, x, y, 180, 20);
        HWND link = Child(L"SysLink", L"A <a href=\"x\">link</a> in a window", 0, 0, x, y + 30, 180, 20);
        HWND icon = Child(L"STATIC", L"", SS_ICON, 0, x, y + 60, 32, 32);
        ::SendMessageW(icon, STM_SETICON, WPARAM(::LoadIconW(nullptr, IDI_INFORMATION)), 0);
        HWND edge = Child(L"STATIC", L"", SS_ICON, WS_EX_STATICEDGE, x + 50, y + 60, 40, 40);
        ::SendMessageW(edge, STM_SETICON, WPARAM(::LoadIconW(nullptr, IDI_WARNING)), 0);
        adapters::TSkSkinParams params;
        Adapters.push_back(TSkMainWnd::Create<adapters::TSkStaticWnd>(text, nullptr, &manager, params));
        Adapters.push_back(TSkMainWnd::Create<adapters::TSkLinkWnd>(link, nullptr, &manager, params));
        Adapters.push_back(TSkMainWnd::Create<adapters::TSkIconWnd>(icon, nullptr, &manager, params));
        params.SkinSection = "GROUPBOX";  // a framed section of the fixture skin
        Adapters.push_back(TSkMainWnd::Create<adapters::TSkEdgeWnd>(edge, nullptr, &manager, params));
    }
    // Every child gets the stock GUI font, so the adapters draw its text with that font.
    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) const {
        HWND wnd = ::CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, form_, nullptr,
                                     nullptr, nullptr);
        ::SendMessageW(wnd, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        return wnd;
    }
    std::vector<adapters::TSkAdapterPtr<TSkMainWnd>> Adapters;

private:
    HWND form_;
};

TEST(SkCtrlAdapter, AFormWithStaticsLinksIconsBitmapAndSplitButtonsAndSpeedButtonsIsSkinned) {
    TAdapterFormSkin fixture;
    TSkinManager& manager = *fixture.skin.Manager;
    manager.ThirdParty.SetText(akStaticText, "TStaticText");
    manager.ThirdParty.SetText(akBitBtn, "TBitBtn");
    manager.ThirdParty.SetText(akSpeedButton, "TSpeedButton");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 420, 260);
    form->SetCaption("Statics and buttons");
    auto* label = Put<ad::test::TStaticText>(form.get(), 10, "Static text");
    // The glyph has diagonal bands four pixels wide in two colours: (x+y)%8 below 4 picks the
    // first colour, so (1,2) gives 3 and the first colour, while (2,3) gives 5 and the second.
    TBitmap32 glyph(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            *reinterpret_cast<uint32_t*>(glyph.View().Pixel(x, y)) = (x + y) % 8 < 4 ? 0xFF00A000u : 0xFFE0E000u;
    auto* bitBtn = Put<TBitBtn>(form.get(), 40, "Bit button");
    bitBtn->SetGlyph(glyph);
    auto* speed = Put<TSpeedButton>(form.get(), 80, "Speed");
    speed->GroupIndex = 1;
    speed->Glyph = glyph;
    // These bounds replace Put's default size, so the two speed buttons sit side by side.
    speed->SetBounds(10, 80, 90, 28);
    auto* down = Put<TSpeedButton>(form.get(), 80, "Down");
    down->GroupIndex = 2;
    down->SetBounds(110, 80, 90, 28);
    form->Show();
    ad::test::PumpPending();
    // The second button is pressed after the form showed, so the pressed look must follow a state
    // change made after skinning.
    down->SetDown(true);

    // Foreign children of the form, as a dialog would hold them.
    TForeignStatics statics(form->Handle(), manager, 220, 10);
    HWND split = statics.Child(L"BUTTON", L"Split", 0xC /* BS_SPLITBUTTON */, 0, 220, 130, 120, 28);
    // The split button's adapter is held by e until the test ends.
    auto e = TSkMainWnd::Create<adapters::TSkSplitBtnWnd>(split, nullptr, &manager, {});
    ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawChildrenErasedNow);
    ad::test::PumpPending();

    EXPECT_NE(dynamic_cast<adapters::TSkStaticTextWnd*>(TSkMainWnd::GetAdapter(label->Handle())), nullptr);
    EXPECT_NE(dynamic_cast<adapters::TSkBitBtnWnd*>(TSkMainWnd::GetAdapter(bitBtn->Handle())), nullptr);
    ASSERT_NE(TSkinProvider::OfWindow(form->Handle())->Adapters().CtrlAdapter(), nullptr);
    // Two graph items, the glyph button and the pressed one, one per speed button.
    EXPECT_EQ(TSkinProvider::OfWindow(form->Handle())->Adapters().CtrlAdapter()->GraphItemCount(), 2);
    // The pressed colour must appear both when the button is printed and in what the screen
    // actually shows.
    EXPECT_EQ(ad::test::PrintControl(down).At(3, 3), adapters::test::kSpeedPressed);
    EXPECT_EQ(ad::test::ShownControlPixels(down).At(3, 3), adapters::test::kSpeedPressed);
    ad::test::SaveScreenshot(form->Handle(), "adapted_statics_and_buttons.bmp");
}

// Only the edit list is set, naming the memo and the list box, so both get edit adapters.
TEST(SkCtrlAdapter, TheEditListNamesMemosAndListBoxesWhichGetSkinnedFramesAndBars) {
    TAdapterFormSkin fixture;
    fixture.skin.Manager->ThirdParty.SetText(akEdit, "TMemo\nTListBox");

    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 420, 250);
    form->SetCaption("Adapted edits");
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(10, 10, 190, 180);
    std::string text;
    // Sixty lines overflow the memo's height, so its vertical bar must show. The forty list items
    // do the same for the list box.
    for (int i = 1; i <= 60; ++i) text += "Memo line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    auto* list = new TListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(210, 10, 190, 180);
    for (int i = 1; i <= 40; ++i) list->Items().Add("List item " + std::to_string(i));
    list->SetItemIndex(2);
    form->Show();
    ::SetFocus(form->Handle());  // neither has the focus: both frames in their normal state
    ad::test::PumpPending();

    for (TWinControl* c : std::initializer_list<TWinControl*>{memo, list}) {
        auto* adapter = dynamic_cast<adapters::TSkEditWnd*>(TSkMainWnd::GetAdapter(c->Handle()));
        ASSERT_NE(adapter, nullptr) << c->Name;
        ASSERT_TRUE(adapter->VertBar().Visible) << c->Name;
        RECT window{};
        ::GetWindowRect(c->Handle(), &window);
        // The bar rectangle is in screen coordinates. Subtracting the window origin and adding 2
        // samples just inside its first arrow.
        const TRect bar = adapter->BarRect(adapter->VertBar());
        const auto image =
            ad::test::PrintInto(c->Handle(), WM_PRINT, PRF_NONCLIENT | PRF_CLIENT, c->Width(), c->Height());
        EXPECT_EQ(image.At(bar.Left - window.left + 2, bar.Top - window.top + 2), adapters::test::kArrowNormal)
            << c->Name;
        // The edit section has no border mask: the client, in the section's colour, takes the edge.
        EXPECT_EQ(image.At(0, c->Height() / 2), adapters::test::kEditNormal) << c->Name;
    }
    ad::test::SaveScreenshot(form->Handle(), "adapted_edits.bmp");
}

TEST(SkCtrlAdapter, AFormWithOneControlOfEachKindIsSkinnedThroughout) {
    TAdapterFormSkin fixture;
    TSkinManager& manager = *fixture.skin.Manager;
    manager.ThirdParty.SetText(akEdit, "TEdit\nTMemo\nTListBox\nTCheckListBox");
    manager.ThirdParty.SetText(akBitBtn, "TBitBtn");
    manager.ThirdParty.SetText(akCheckBox, "TCheckBox\nTRadioButton");
    manager.ThirdParty.SetText(akComboBox, "TComboBox");
    manager.ThirdParty.SetText(akGroupBox, "TGroupBox");
    manager.ThirdParty.SetText(akListView, "TListView");
    manager.ThirdParty.SetText(akSpeedButton, "TSpeedButton");
    manager.ThirdParty.SetText(akStaticText, "TStaticText");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 640, 420);
    form->SetCaption("One control of each kind");
    // Only windowed controls go into this list. Speed buttons have no window and are checked by
    // the graph-item count instead.
    std::vector<TWinControl*> adapted;
    auto add = [&](TWinControl* control) {
        adapted.push_back(control);
        return control;
    };
    add(Place<TButton>(form.get(), 10, 10, 110, 28, "Button"));
    add(Place<TBitBtn>(form.get(), 130, 10, 110, 28, "Bit button"));
    auto* check = Place<TCheckBox>(form.get(), 10, 50, 110, 24, "Check box");
    add(check);
    check->SetChecked(true);
    add(Place<TRadioButton>(form.get(), 130, 50, 110, 24, "Radio button"));
    add(Place<ad::test::TStaticText>(form.get(), 10, 84, 230, 20, "Static text"));
    add(Place<TEdit>(form.get(), 10, 110, 230, 24, "An edit"));
    auto* combo = Place<TComboBox>(form.get(), 10, 144, 230, 24, "");
    add(combo);
    for (const char* item : {"Combo item 1", "Combo item 2"}) combo->Items().Add(item);
    combo->SetItemIndex(0);
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "Memo line " + std::to_string(i) + "\r\n";
    add(Place<TMemo>(form.get(), 10, 180, 230, 100, text));
    auto* group = Place<TGroupBox>(form.get(), 10, 290, 230, 80, "Group box");
    add(group);
    add(Place<TCheckBox>(group, 10, 30, 200, 24, "Inside the group"));
    auto* list = Place<TListBox>(form.get(), 260, 10, 170, 110, "");
    add(list);
    for (int i = 1; i <= 4; ++i) list->Items().Add("List item " + std::to_string(i));
    auto* checkList = Place<TCheckListBox>(form.get(), 440, 10, 170, 110, "");
    add(checkList);
    for (int i = 1; i <= 3; ++i) checkList->Items().Add("Checked item " + std::to_string(i));
    auto* view = new TListView(form.get());
    view->SetViewStyle(TViewStyle::vsReport);
    view->AddColumn("Name", 150);
    view->AddColumn("Size", 80);
    view->OnData = [](TObject*, int index, TListItemData& item) {
        item.Caption = "Row " + std::to_string(index + 1);
        item.SubItems = {std::to_string((index + 1) * 10) + " KB"};
    };
    view->SetParent(form.get());
    view->SetBounds(260, 130, 350, 140);
    add(view);
    view->SetItemCount(12);
    // This speed button is not added: it has no window to ask for an adapter.
    Place<TSpeedButton>(form.get(), 260, 280, 90, 28, "Speed");
    auto* down = Place<TSpeedButton>(form.get(), 360, 280, 90, 28, "Down");
    down->GroupIndex = 1;
    form->Show();
    ad::test::PumpPending();
    down->SetDown(true);

    TForeignStatics statics(form->Handle(), manager, 460, 280);
    ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawWholeNow);
    ad::test::PumpPending();

    for (TWinControl* control : adapted)
        EXPECT_NE(TSkMainWnd::GetAdapter(control->Handle()), nullptr) << control->ClassName();
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->Adapters().CtrlAdapter(), nullptr);
    // Two speed buttons give two graph items.
    EXPECT_EQ(provider->Adapters().CtrlAdapter()->GraphItemCount(), 2);
    ad::test::SaveScreenshot(form->Handle(), "adapted_one_of_each_kind.bmp");
}

// A skin with the form's and the edit's sections and none for page controls.
std::vector<uint8_t> SkinWithoutPages() {
    // The skin has form and edit sections only, so a listed page control finds no section of its
    // own.
    const std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                            "[FORM]\r\nSTATES=2\r\nCOLOR=8421504\r\nHOTCOLOR=8421504\r\n"
                            "[EDIT]\r\nSTATES=1\r\nCOLOR=15263976\r\nFONTCOLOR=6299664\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)}, {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)}});
}

// A form of this size with a page control of two pages, of that size, at its
// top left corner.
struct TTwoPageForm {
    // The sheets are owned by the form and placed in the page control, so a scan of the form's
    // components reaches them.
    TTwoPageForm(TSize form, TSize pages)
        : Form(std::make_unique<TForm>(nullptr)), Pages(new TPageControl(Form.get())) {
        Form->SetBounds(60, 60, form.cx, form.cy);
        Pages->SetParent(Form.get());
        Pages->SetBounds(8, 8, pages.cx, pages.cy);
        for (TTabSheet*& sheet : Sheets) {
            sheet = new TTabSheet(Form.get());
            sheet->SetPageControl(Pages);
            sheet->SetCaption("Page");
        }
    }
    std::unique_ptr<TForm> Form;
    TPageControl* Pages;
    TTabSheet* Sheets[2] = {};
};

// Without a page-control section the page control stays as the system draws
// it, but the controls on a page shown later take their own sections, as
// those on the first page did when the form showed.
TEST(SkCtrlAdapter, ControlsOnAPageShownLaterTakeTheirSectionsWithoutAPageControlSection) {
    TFormSkinFixture skin;
    skin.Write("NoPages", SkinWithoutPages());
    skin.Manager->SetSkinName("NoPages");
    skin.Manager->ThirdParty.SetText(akEdit, "TEdit\nTMemo");
    skin.Manager->ThirdParty.SetText(akPageControl, "TPageControl");
    TTwoPageForm twoPages({380, 300}, {340, 240});
    // The binding names the fixture's form, page control and sheets.
    auto& [form, pages, sheets] = twoPages;
    TEdit* edit = Place<TEdit>(sheets[0], 10, 10, 150, 22, "");
    TMemo* memo = Place<TMemo>(sheets[1], 10, 10, 200, 120, "");
    pages->SetActivePage(sheets[0]);
    form->Show();
    ad::test::PumpPending();
    ASSERT_NE(TSkinProvider::OfWindow(form->Handle()), nullptr);
    TSkMainWnd* pageAdapter = TSkMainWnd::GetAdapter(pages->Handle());
    ASSERT_NE(pageAdapter, nullptr);
    // The page control has an adapter, but its skin data is inactive because the skin has no
    // section for it.
    ASSERT_FALSE(pageAdapter->SkinData()->IsSkinActive()) << "the skin has no section for it";
    EXPECT_NE(dynamic_cast<adapters::TSkEditWnd*>(TSkMainWnd::GetAdapter(edit->Handle())), nullptr);
    // The memo's window does not exist until its page shows, so the first scan cannot adapt it.
    ASSERT_FALSE(memo->HandleAllocated()) << "made when its page shows";

    // Showing the second page makes the memo's window, which must then be adapted with its own
    // section.
    pages->SetActivePage(sheets[1]);
    ad::test::PumpPending();
    ASSERT_TRUE(memo->HandleAllocated());
    EXPECT_NE(dynamic_cast<adapters::TSkEditWnd*>(TSkMainWnd::GetAdapter(memo->Handle())), nullptr);
    EXPECT_TRUE(IsSkinnedWindow(memo->Handle()));
}

// A skin with the form's, the button's and the edit's sections (the edit
// without a border mask) and no scroll sections.
std::vector<uint8_t> SkinWithoutBars() {
    const std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                            "[FORM]\r\nSTATES=2\r\nCOLOR=8421504\r\nHOTCOLOR=8421504\r\n"
                            "[BUTTON]\r\nSTATES=3\r\nUSESTATE2=1\r\nCOLOR=" + std::to_string(adapters::test::kButtonNormal) +
                            "\r\nHOTCOLOR=" + std::to_string(adapters::test::kButtonHot) +
                            "\r\nCOLOR2=" + std::to_string(adapters::test::kButtonPressed) + "\r\n"
                            "[EDIT]\r\nSTATES=1\r\nCOLOR=15263976\r\nFONTCOLOR=6299664\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)}, {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)}});
}

// What a window shows of its vertical bar, where the system places it.
ad::test::TPrintedImage ShownVerticalBar(HWND wnd) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetScrollBarInfo(wnd, OBJID_VSCROLL, &info)) return {};
    RECT window{};
    ::GetWindowRect(wnd, &window);
    // The system reports the bar in screen coordinates; it is moved into window coordinates before
    // cropping.
    const RECT bar{info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top,
                   info.rcScrollBar.right - window.left, info.rcScrollBar.bottom - window.top};
    return ad::test::Crop(ad::test::WindowPixels(wnd), bar);
}

// Without the skin's scroll sections a memo's and a list view's bars are the
// system's, as a control that is never skinned shows them: the adapters of
// controls made when their page shows draw none over them (nor in another
// section's colours), and their clients take the frame the edit section
// does not draw.
TEST(SkCtrlAdapter, WithoutScrollSectionsTheControlsOnAPageShownLaterShowTheSystemsBars) {
    TFormSkinFixture skin;
    skin.Write("NoBars", SkinWithoutBars());
    skin.Manager->SetSkinName("NoBars");
    skin.Manager->ThirdParty.SetText(akEdit, "TMemo");
    skin.Manager->ThirdParty.SetText(akListView, "TListView");
    skin.Manager->ThirdParty.SetText(akPageControl, "TPageControl");
    TTwoPageForm twoPages({560, 420}, {530, 370});
    auto& [form, pages, sheets] = twoPages;
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Memo line " + std::to_string(i) + "\r\n";
    auto listView = [&](int x, int y) {
        auto* view = new TListView(form.get());
        view->SetViewStyle(TViewStyle::vsReport);
        view->AddColumn("Name", 150);
        view->OnData = [](TObject*, int index, TListItemData& item) { item.Caption = "Row " + std::to_string(index); };
        view->SetParent(sheets[1]);
        view->SetBounds(x, y, 240, 140);
        view->SetItemCount(60);
        return view;
    };
    // The same controls twice: skinned, and never skinned (Tag bit 0x100).
    TWinControl* skinned[2] = {Place<TMemo>(sheets[1], 10, 10, 240, 140, text), listView(10, 160)};
    TWinControl* plain[2] = {Place<TMemo>(sheets[1], 260, 10, 240, 140, text), listView(260, 160)};
    // kNoSkinTag keeps the right column native as the reference.
    for (TWinControl* control : plain) control->Tag = kNoSkinTag;
    pages->SetActivePage(sheets[0]);
    form->Show();
    ad::test::PumpPending();
    pages->SetActivePage(sheets[1]);
    ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawWholeNow);
    ad::test::PumpPending();

    // These are the button section's three colours, which must not appear anywhere in the bar.
    const COLORREF buttonColours[] = {ColorToRGB(adapters::test::kButtonNormal), ColorToRGB(adapters::test::kButtonHot),
                                      ColorToRGB(adapters::test::kButtonPressed)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "memo" : "list view");
        HWND wnd = skinned[i]->Handle();
        auto* adapter = dynamic_cast<adapters::TSkEditWnd*>(TSkMainWnd::GetAdapter(wnd));
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(TSkMainWnd::GetAdapter(plain[i]->Handle()), nullptr);
        EXPECT_FALSE(adapter->VertBar().Visible) << "the bar is left to the system";
        // Its arrow buttons as the system draws them (their rounded corners
        // aside, which blend with what lies under them): the bar itself is
        // as long as the client, which takes the edge (see below).
        const ad::test::TPrintedImage shown = ShownVerticalBar(wnd), reference = ShownVerticalBar(plain[i]->Handle());
        ASSERT_GT(reference.Width, 0);
        ASSERT_EQ(shown.Width, reference.Width);
        // The comparison skips 2 pixels at each edge for the rounded corners. With an arrow height
        // of 17 it compares rows 2 to 14 at the top and the same rows counted from the bottom.
        const int arrow = ::GetSystemMetrics(SM_CYVSCROLL), inset = 2;
        ASSERT_GE(shown.Height, 2 * arrow);
        ASSERT_GE(reference.Height, 2 * arrow);
        int differing = 0, compared = 0;
        // Each top arrow row is compared, and so is the matching row counted up from the bottom
        // arrow, so both arrows must match the reference pixel for pixel.
        for (int y = inset; y < arrow - inset; ++y)
            for (int x = inset; x < shown.Width - inset; ++x) {
                differing += shown.At(x, y) != reference.At(x, y);
                differing += shown.At(x, shown.Height - 1 - y) != reference.At(x, reference.Height - 1 - y);
                compared += 2;
            }
        EXPECT_EQ(differing, 0) << "of " << compared << " arrow pixels";
        // Nothing of the bar in another section's colours.
        for (const COLORREF colour : buttonColours)
            EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, colour), 0);
        // The edit section has no border mask: the client takes the sunken edge.
        RECT window{}, client{};
        ::GetWindowRect(wnd, &window);
        ::GetClientRect(wnd, &client);
        // The client reaches the window's bottom and stops only at the bar, so the control draws
        // no frame of its own.
        EXPECT_EQ(client.bottom, window.bottom - window.top);
        EXPECT_EQ(client.right, window.right - window.left - ::GetSystemMetrics(SM_CXVSCROLL));
    }
    ad::test::SaveScreenshot(form->Handle(), "system_bars_without_scroll_sections.bmp");
}

}  // namespace
}  // namespace ad::skin::forms
