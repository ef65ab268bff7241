// Every window of the launcher in the program's skin: each form has its
// provider, each control the skin data or adapter its class is given, the
// form's background shows the skin's colour and follows a hue change, the
// lists select in the skin's selection colour, and opening and closing the
// windows leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/forms/InfoGrid.h"
#include "app/forms/LauncherWindows.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "framework/Handles.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkSpeedButtonHandler.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "skin/controls/skLabel.h"
#include "skin/controls/testkit/SkinControlsTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

using skin::forms::TSkinProvider;

uint32_t Rgb(TColor c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// Every windowed control the component owns, at any depth.
void CollectControls(TComponent* owner, std::vector<TWinControl*>& out) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* w = dynamic_cast<TWinControl*>(c)) out.push_back(w);
        CollectControls(c, out);
    }
}

// Client points of the form, on a coarse grid, where no child window lies:
// there the form's own background shows.
std::vector<POINT> BarePoints(TForm& form) {
    std::vector<POINT> points;
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    for (int y = 4; y < client.bottom - 4; y += 9)
        for (int x = 4; x < client.right - 4; x += 9) {
            if (::ChildWindowFromPointEx(form.Handle(), POINT{x, y}, CWP_SKIPINVISIBLE) != form.Handle()) continue;
            points.push_back(POINT{x, y});
            if (points.size() == 4) return points;
        }
    return points;
}

class LauncherWindowsSkin : public ::testing::Test {
protected:
    void SetUp() override {
        exe = test::FixturePath("echoargs.exe");
        main_ = &window.Open("Tool", "Loc=" + exe + "\r\n");
    }
    TfrmAppdeck& Main() { return *main_; }

    // The provider's cache pixel at a client point of the form.
    static uint32_t FormPixel(TSkinProvider& p, POINT pt) {
        return skin::GetPixel32(p.SkinData->CacheImage->View(), p.Metrics().ClientOffsetX() + pt.x,
                                p.Metrics().ClientOffsetY() + pt.y) &
               0xFFFFFFu;
    }
    static uint32_t FormColour(TSkinProvider& p) {
        const skin::TSkinTables& skin = *p.Skin();
        return Rgb(skin.Section(skin.SectionIndexOf(p.SkinData->SkinSection())).Props[0].Color);
    }

    // The form answers for its provider and every control of a listed class,
    // or of the skin's own, is skinned.
    void ExpectSkinned(TForm& form, const std::string& name) {
        const LRESULT answer = skin::SendSkinCommand(form.Handle(), skin::SKC_GETPROVIDER);
        TSkinProvider* provider = TSkinProvider::OfWindow(form.Handle());
        ASSERT_NE(provider, nullptr) << name;
        EXPECT_EQ(answer, reinterpret_cast<LRESULT>(provider)) << name;
        EXPECT_TRUE(provider->Skinned()) << name;
        std::vector<TWinControl*> controls;
        CollectControls(&form, controls);
        int listed = 0;
        for (TWinControl* c : controls) {
            // A graphic control (a speed button) has no window: it is asked through its handler.
            if ((!c->HandleAllocated() && !c->IsGraphicControl()) || !c->Parent()) continue;
            // The skin's own controls carry their data, labels excepted: they
            // ask the manager when they paint.
            const std::string cls = c->ClassName();
            const bool ownSkin = cls.rfind("TSkin", 0) == 0 && !dynamic_cast<skin::controls::TSkinCustomLabel*>(c);
            // A listed control gets an adapter where its kind has one.
            const auto kind = Main().SkinManager().ThirdParty.KindOf(cls);
            const bool adapted =
                kind && (*kind == skin::akSpeedButton || skin::adapters::AdapterClassTable()[size_t(*kind)]);
            if (!ownSkin && !adapted) continue;
            ++listed;
            const bool skinned = c->IsGraphicControl() ? skin::SendControlCommand(c, skin::SKC_ISSKINNED) == 1
                                                       : skin::IsSkinnedWindow(c->Handle());
            if (kind && skinned) adaptedClasses.insert(cls);
            EXPECT_TRUE(skinned) << name << ": " << c->Name << " (" << cls << ")";
        }
        EXPECT_GT(listed, 0) << name;
    }

    // The main window in the tests' skin: a flat colour of its own for each
    // section and state.
    void UseFixtureSkin() {
        const std::vector<uint8_t> bytes = skin::controls::test::ControlsSkin();
        ASSERT_TRUE(test::WriteFileBytes(skins_.File("Fixture.asz"), std::string(bytes.begin(), bytes.end())));
        Main().SkinManager().SetSkinDirectory(skins_.Path().substr(0, skins_.Path().size() - 1));
        Main().SkinManager().SetSkinName("Fixture");
    }

    test::OneProgramMainWindow window;
    std::string exe;
    std::set<std::string> adaptedClasses;

private:
    test::TempDir skins_;
    TfrmAppdeck* main_ = nullptr;
};

TEST_F(LauncherWindowsSkin, EveryWindowWearsTheSkinAndFollowsAHueChange) {
    std::vector<std::unique_ptr<TForm>> open;
    std::vector<TForm*> forms{&Main()};
    for (const TWindowKind& kind : SecondaryWindows()) {
        open.emplace_back(kind.make(Main(), exe));
        open.back()->Show();
        forms.push_back(open.back().get());
    }
    test::PumpPending();
    std::vector<std::string> names{"Main"};
    for (const TWindowKind& kind : SecondaryWindows()) names.push_back(kind.name);

    struct TSample {
        TSkinProvider* provider;
        std::vector<POINT> points;
        std::vector<uint32_t> before;
    };
    std::vector<TSample> samples;
    for (size_t i = 0; i < forms.size(); ++i) {
        ExpectSkinned(*forms[i], names[i]);
        TSkinProvider* p = TSkinProvider::OfWindow(forms[i]->Handle());
        if (!p) continue;
        ASSERT_TRUE(p->PrepareCache()) << names[i];
        TSample s{p, BarePoints(*forms[i]), {}};
        EXPECT_FALSE(s.points.empty()) << names[i] << ": no bare background to look at";
        for (POINT pt : s.points) {
            s.before.push_back(FormPixel(*p, pt));
            EXPECT_EQ(s.before.back(), FormColour(*p)) << names[i] << " at " << pt.x << "," << pt.y;
        }
        samples.push_back(std::move(s));
    }

    // The lists reach every standard control class the launcher places.
    const std::set<std::string> standard{"TListBox",  "TListView", "TCheckBox",         "TRadioButton",
                                         "TComboBox", "TGroupBox", "TEdit",             "TMemo",
                                         "TIntEdit",  "TCheckListBox", "TReportGridWindow", "TSpeedButton"};
    for (const std::string& cls : standard) EXPECT_TRUE(adaptedClasses.count(cls)) << cls << " is not adapted anywhere";

    Main().SkinManager().SetHueOffset(120);
    test::PumpPending();
    for (size_t i = 0; i < samples.size(); ++i) {
        TSample& s = samples[i];
        ASSERT_TRUE(s.provider->PrepareCache()) << names[i];
        for (size_t k = 0; k < s.points.size(); ++k) {
            const uint32_t now = FormPixel(*s.provider, s.points[k]);
            EXPECT_NE(now, s.before[k]) << names[i] << ": the hue change left the background as it was";
            EXPECT_EQ(now, FormColour(*s.provider)) << names[i];
        }
    }
    Main().SkinManager().SetHueOffset(0);
    for (auto& f : open) f->Hide();
}

// The window starts in view 3: the buttons of view 1's first slot get their
// windows when the program fills it, and wear the skin as those made at start.
TEST_F(LauncherWindowsSkin, ControlsShownAfterStartWearTheSkinToo) {
    ASSERT_FALSE(Main().ViewOne->run[0]->HandleAllocated());
    ASSERT_FALSE(Main().ViewOne->pinButtons[0]->HandleAllocated());
    Main().vs1->Click();
    test::PumpPending();
    ASSERT_TRUE(Main().ViewOne->run[0]->HandleAllocated());
    ASSERT_TRUE(Main().ViewOne->pinButtons[0]->HandleAllocated());
    ExpectSkinned(Main(), "Main in view 1");
}

// A slot's picture, texts and launch button get their windows only once a
// program fills the slot. Made after a hue change (the window starts in view
// 3: view 1 never showed a program), they look as the controls made at start:
// the texts on the slot's colour turned by the new hue, and the launch button
// as a button made at start.
TEST_F(LauncherWindowsSkin, ASlotFilledAfterAHueChangeLooksAsTheControlsMadeAtStart) {
    namespace fixture = skin::controls::test;
    UseFixtureSkin();
    TfrmAppdeck& f = Main();
    test::PumpPending();
    TViewOnePage& view = *f.ViewOne;
    for (TWinControl* c : std::initializer_list<TWinControl*>{view.pic[0], view.app[0], view.des[0], view.run[0]})
        ASSERT_FALSE(c->HandleAllocated()) << c->Name;
    f.SkinManager().SetHueOffset(120);
    test::PumpPending();
    // The slot is a lowered panel.
    const COLORREF turned = fixture::Rgb(skin::ShiftColorHue(120, fixture::kPanelLowColor));
    ASSERT_NE(turned, fixture::Rgb(fixture::kPanelLowColor));

    f.vs1->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return view.run[0]->HandleAllocated() && view.app[0]->Showing(); }));
    test::PumpPending();
    EXPECT_EQ(view.app[0]->Caption(), "Tool");
    // A point of the slot between its picture and its texts, and points of
    // the texts clear of their letters (at their right ends).
    const int between = (view.pic[0]->Left() + view.pic[0]->Width() + view.app[0]->Left()) / 2;
    const COLORREF slot = test::ShownPixel(view.slot[0]->Handle(), between, view.slot[0]->Height() / 2);
    EXPECT_EQ(slot, turned) << std::hex << slot;
    for (TSkinLabel* text : {view.app[0], view.des[0]}) {
        const COLORREF shown = test::ShownControlPixels(text).At(text->Width() - 3, text->Height() / 2);
        EXPECT_EQ(shown, slot) << text->Name << " shows " << std::hex << shown;
    }
    // A point of the face clear of the caption, next to the same point of a
    // button made at start.
    EXPECT_EQ(test::ShownPixel(view.run[0]->Handle(), 2, 2), test::ShownPixel(f.BitBtn1->Handle(), 2, 2));
    const auto d = test::ShownAgainstFreshPaint(view.app[0]);
    EXPECT_EQ(d.Count, 0) << "first at " << d.X << "," << d.Y;
    f.SkinManager().SetHueOffset(0);
}

// In a skin whose button states each have their own colour, the row
// actions of view 3 look as they work: the enabled ones in the button's
// colour while a row is chosen, blended as disabled ones when the choice is
// cleared, and enabled again for the next choice; each shows what it paints
// afresh in that state.
TEST_F(LauncherWindowsSkin, RowActionsLookEnabledWithAChosenRowAndDisabledWithout) {
    namespace fixture = skin::controls::test;
    UseFixtureSkin();
    TfrmAppdeck& f = Main();
    std::vector<TSkinBitBtn*> actions;
    for (TSkinBitBtn* b : {f.button5, f.btnft, f.button7, f.button9, f.btnProp, f.btnedit, f.btnremove, f.btnAppPath,
                           f.btnCS, f.btnCLoc, f.btnVirTot, f.btnHash})
        if (b->OnClick) actions.push_back(b);
    ASSERT_FALSE(actions.empty());
    auto choose = [&](int row) {
        f.lv2->SetSelectedIndex(row);
        f.lv2Click(f.lv2);
        test::PumpPending();
    };
    // A point of the face, clear of the caption.
    auto face = [](TSkinBitBtn* b) { return test::ShownPixel(b->Handle(), 2, 2); };
    for (const int row : {0, -1, 0}) {
        SCOPED_TRACE(row < 0 ? "no row chosen" : "a row chosen");
        choose(row);
        for (TSkinBitBtn* b : actions) {
            ASSERT_EQ(b->Enabled(), row >= 0) << b->Name;
            const COLORREF shown = face(b);
            const bool enabledLook = shown == fixture::Rgb(fixture::kButtonNormal) ||
                                     shown == fixture::Rgb(fixture::kButtonHot);
            EXPECT_EQ(enabledLook, row >= 0) << b->Name << " shows " << std::hex << shown;
            const auto d = test::ShownAgainstFreshPaint(b->Handle());
            EXPECT_EQ(d.Count, 0) << b->Name << ": first at " << d.X << "," << d.Y;
        }
    }
}

// The category list and the program list select in the skin's selection
// colour (with the focus), not in the system's highlight, as the window shows
// them.
TEST_F(LauncherWindowsSkin, TheListsSelectInTheSkinsSelectionColour) {
    const skin::TSkinTables& tables = *Main().SkinManager().Skin();
    const int selection = tables.CommonIndexes[skin::csSelection];
    ASSERT_TRUE(tables.IsValidSectionIndex(selection));
    const COLORREF focused = ColorToRGB(tables.Section(selection).Props[1].Color);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_NE(focused, highlight);
    Main().vs3->Click();
    Main().lstCat->SetItemIndex(0);
    test::PumpPending();
    struct Case {
        const char* name;
        HWND wnd;
        UINT rectMessage;
    } cases[] = {{"category list", Main().lstCat->Handle(), LB_GETITEMRECT},
                 {"program list", Main().lv2->Handle(), LVM_GETITEMRECT}};
    for (const Case& c : cases) {
        RECT item{};
        // The program list fills when its category's programs are read.
        ASSERT_TRUE(test::PumpUntil(
            [&] {
                item = RECT{LVIR_BOUNDS, 0, 0, 0};
                return ::SendMessageW(c.wnd, c.rectMessage, 0, reinterpret_cast<LPARAM>(&item)) > 0;
            }))
            << c.name;
        if (c.wnd == Main().lv2->Handle()) Main().lv2->SetSelectedIndex(0);
        ::SetFocus(c.wnd);
        ::RedrawWindow(c.wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::PumpPending();
        const test::TPrintedImage shown = test::ClientPixels(c.wnd);
        // Near the row's shown right end (the program list's row runs beyond its client).
        const int x = std::min<int>(item.right, shown.Width) - 3;
        EXPECT_EQ(shown.At(x, (item.top + item.bottom) / 2), focused) << c.name;
        EXPECT_EQ(test::CountPixels(shown, item, highlight), 0) << c.name;
    }
}

// Ten cycles per window here; scripts/leaks-launcher-skin.sh asks for more
// through AD_SKIN_CYCLES (200 take minutes, too long for every test run).
TEST_F(LauncherWindowsSkin, OpeningAndClosingEveryWindowLeavesNothingBehind) {
    const char* asked = std::getenv("AD_SKIN_CYCLES");
    const int kCycles = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 10;
    std::printf("%d open/close cycles per window\n", kCycles);
    auto cycle = [&](const TWindowKind& kind) {
        std::unique_ptr<TForm> form(kind.make(Main(), exe));
        form->Show();
        test::PumpPending();
        form->Hide();
        form.reset();
        test::PumpPending();
    };
    for (const TWindowKind& kind : SecondaryWindows()) {
        cycle(kind);  // what a first opening makes once (fonts, cached images) stays
        const long gdi = LiveGdiObjects();
        const int providers = TSkinProvider::LiveCount();
        const int adapters = skin::adapters::TSkMainWnd::LiveCount();
        const int handlers = skin::adapters::TSkSpeedButtonHandler::LiveCount();
        const size_t forms = skin::SkinnedForms().size();
        for (int i = 0; i < kCycles; ++i) cycle(kind);
        EXPECT_EQ(LiveGdiObjects(), gdi) << kind.name;
        EXPECT_EQ(TSkinProvider::LiveCount(), providers) << kind.name;
        EXPECT_EQ(skin::adapters::TSkMainWnd::LiveCount(), adapters) << kind.name;
        EXPECT_EQ(skin::adapters::TSkSpeedButtonHandler::LiveCount(), handlers) << kind.name;
        EXPECT_EQ(skin::SkinnedForms().size(), forms) << kind.name;
    }
}

// The skinned form's whole image, frame and children included, as the
// provider composes it, into the screenshot folder as a 24-bit BMP file.
void SaveFormImage(TForm& form, const std::string& name) {
    TSkinProvider* p = TSkinProvider::OfWindow(form.Handle());
    ASSERT_NE(p, nullptr) << name;
    std::unique_ptr<skin::TSkinCacheImage> image = p->Painter().CopyFormImage();
    ASSERT_TRUE(image && !image->Empty()) << name;
    const int w = image->Width(), h = image->Height();
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    std::string rows(stride * size_t(h), '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = skin::GetPixel32(image->View(), x, h - 1 - y);
            char* to = rows.data() + stride * size_t(y) + size_t(x) * 3;
            to[0] = char(c), to[1] = char(c >> 8), to[2] = char(c >> 16);
        }
    EXPECT_TRUE(test::WriteBmpFile(std::string(std::getenv("AD_SCREENSHOT_DIR")) + "\\" + name, w, h, rows.data()));
}

// The tray menu with its first category open, as the screen shows it: the
// program goes to the tray, the menu opens and is saved, and the window
// comes back.
void SaveTrayMenu(TfrmAppdeck& main, const std::string& path) {
    main.CatalogueChanged = true;
    main.SendToTray();
    test::SaveOpenTrayMenu(main, [&] { EXPECT_TRUE(test::SaveScreenArea(test::OpenMenusRect(), path)); });
    main.trayADClick(main.trayAD);
    test::PumpPending();
}

// Saves every window as the user sees it in the skin (scripts/screenshot.sh
// --all sets the folder, --fixture-skin the skin): the main window in its three views and the tray
// menu as the screen shows them, then each secondary window's image as its skin composes it (the
// screen of the private display lags behind a window that has just opened).
// Support Us' Contribution memo (the Unicode memo) is adapted as a memo is:
// the same adapter, its frame and scroll bars painted by the skin, not the
// system's bars beside the skinned ones elsewhere.
TEST_F(LauncherWindowsSkin, TheUnicodeMemoIsAdaptedAsAMemoIs) {
    std::unique_ptr<TfrmSUS> form(CreateForm<TfrmSUS>(nullptr));
    form->Show();
    form->PageControl1->SetActivePage(form->tabContributor);
    test::PumpPending();
    uni::TUniMemo* memo = form->mContribution;
    ASSERT_TRUE(memo->HandleAllocated());
    ASSERT_TRUE(::GetWindowLongPtrW(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(::IsWindowUnicode(memo->Handle()));
    EXPECT_TRUE(skin::IsSkinnedWindow(memo->Handle()));
    // A class library memo in the same place gets the same kind of adapter.
    auto* plain = MakeControl<TMemo>(form.get(), memo->Parent(), "plainMemo", memo->Left(), memo->Top(),
                                     memo->Width(), memo->Height());
    test::PumpPending();
    ASSERT_TRUE(plain->HandleAllocated());
    TSkinProvider* provider = TSkinProvider::OfWindow(form->Handle());
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->Adapters().CtrlAdapter(), nullptr);
    const skin::adapters::TSkMainWnd* uniAdapter = provider->Adapters().CtrlAdapter()->AdapterOf(memo);
    const skin::adapters::TSkMainWnd* plainAdapter = provider->Adapters().CtrlAdapter()->AdapterOf(plain);
    ASSERT_NE(uniAdapter, nullptr);
    ASSERT_NE(plainAdapter, nullptr);
    EXPECT_EQ(typeid(*uniAdapter), typeid(*plainAdapter));
    EXPECT_TRUE(skin::IsSkinnedWindow(plain->Handle()));
    form->Hide();
}

// The report grid and the Unicode memo set their scroll info themselves as
// the program fills and moves them (the grid outside any message of its
// window): their bars show the skin afterwards, with the pointer away.
TEST_F(LauncherWindowsSkin, TheGridsAndTheUnicodeMemosBarsStayTheSkinsAsTheProgramScrollsThem) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(60, 60, 540, 300);
    grid::TReportGridWindow* window = infowin::MakeInfoGrid(form.get(), form.get(), "grid", 10, 10, 250, 200);
    grid::TReportGrid& g = window->Grid;
    infowin::AddTextColumn(g, u"Name", 400, grid::stAlphabetic, true);
    g.AddRow(3);
    auto* memo = MakeControl<uni::TUniMemo>(form.get(), form.get(), "memo", 270, 10, 250, 200);
    form->Show();
    test::PumpPending();
    test::MoveMouseTo({::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1});
    const struct {
        const char* name;
        TWinControl* control;
        std::function<void()> scroll;
    } cases[] = {
        {"grid: rows added below the sight", window, [&] { g.AddRow(100); }},
        {"grid: a row far down chosen", window, [&] { g.SetSelectedRow(90); }},
        {"grid: scrolled to the first row", window, [&] { g.ScrollToRow(0); }},
        {"grid: scrolled right", window, [&] { window->HorzScrollBar.SetPosition(100); }},
        {"memo: lines added", memo,
         [&] {
             for (int i = 0; i < 60; ++i) memo->Lines().Add(u"line");
         }},
        {"memo: the caret to the first line", memo, [&] { memo->SetSelStart(0); }},
        {"memo: a new text", memo, [&] { memo->SetText(std::wstring(2000, L'x')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.scroll();
        const HWND wnd = c.control->Handle();
        EXPECT_TRUE(test::PumpUntil([&] { return skin::adapters::test::BarPixelsOffTheSkin(wnd) == 0; }, 3000))
            << skin::adapters::test::BarPixelsOffTheSkin(wnd);
    }
}

TEST_F(LauncherWindowsSkin, Screenshots) {
    if (!std::getenv("AD_SCREENSHOT_DIR")) GTEST_SKIP() << "no screenshot folder given";
    // AD_SCREENSHOT_SKIN=fixture: in the test skin whose every section and
    // state has a colour of its own, to see which element painted what.
    test::TempDir skins;
    if (const char* skin = std::getenv("AD_SCREENSHOT_SKIN"); skin && std::string(skin) == "fixture") {
        const std::vector<uint8_t> bytes = skin::controls::test::ControlsSkin();
        ASSERT_TRUE(test::WriteFileBytes(skins.File("Fixture.asz"), std::string(bytes.begin(), bytes.end())));
        Main().SkinManager().SetSkinDirectory(skins.Path().substr(0, skins.Path().size() - 1));
        Main().SkinManager().SetSkinName("Fixture");
        test::PumpPending();
    }
    const std::pair<TSpeedButton*, const char*> views[] = {
        {Main().vs1, "main_view1"}, {Main().vs2, "main_view2"}, {Main().vs3, "main_view3"}};
    for (auto [button, name] : views) {
        test::SendClick(button, 5, 5);
        test::PumpPending();
        test::SaveScreenshot(Main().Handle(), std::string(name) + ".bmp");
    }
    SaveTrayMenu(Main(), std::string(std::getenv("AD_SCREENSHOT_DIR")) + "\\tray_menu.bmp");
    for (const TWindowKind& kind : SecondaryWindows()) {
        std::unique_ptr<TForm> form(kind.make(Main(), exe));
        form->Show();
        test::PumpPending();
        SaveFormImage(*form, std::string(kind.name) + ".bmp");
        form->Hide();
    }
    // The program's message box, as the removal of an entry asks.
    test::TMessageFormAnswerer answerer([&](TMessageForm& form) {
        test::PumpPending();
        SaveFormImage(form, "message_box.bmp");
        ::PostMessageW(form.Buttons.back()->Handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Application->MessageBox("Are you sure you want to remove \"Notes\" ?", Application->Title,
                                      MB_YESNO | MB_ICONQUESTION),
              IDNO);
}

}  // namespace
}  // namespace ad
