// The skinned system menu: its items mirrored from the window's own system
// menu, what they show and allow by border style, icons and window state,
// the commands they send, the extra sub-menu's place, the skinned popup the
// provider shows; and the skin list: its items, columns and check mark, made
// again without doubling, and the skin a click selects.
#include "skin/forms/SkinSystemMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/WindowSubclass.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"

namespace ad::skin::forms {
namespace {

// The item of a menu by name (null when there is none).
TMenuItem* ItemNamed(TMenu& menu, const std::string& name) {
    // Searches only the menu's top-level items and returns the first whose Name matches, so items
    // inside a sub-menu such as ac_SubMenu are never found here.
    for (int i = 0; i < menu.Items().Count(); ++i)
        if (menu.Items().Items(i)->Name == name) return menu.Items().Items(i);
    return nullptr;
}

// Names of a menu's items in order ("-" for an unnamed separator, the caption for other unnamed items).
std::vector<std::string> ItemNames(TMenu& menu) {
    std::vector<std::string> names;
    for (int i = 0; i < menu.Items().Count(); ++i) {
        const TMenuItem* item = menu.Items().Items(i);
        // An item counts as unnamed only when its Name is empty; the Caption then stands in, which
        // is how the appended extra item shows up as "Always on &top" in the expected order.
        names.push_back(!item->Name.empty() ? item->Name : item->Caption);
    }
    return names;
}

// A plain form (no skin) of a border style and icons, shown.
std::unique_ptr<TForm> PlainForm(TFormBorderStyle style, TBorderIcons icons) {
    // With no owner, the returned unique_ptr alone owns the form, so each test case destroys its
    // form when the pointer goes out of scope.
    auto form = std::make_unique<TForm>(nullptr);
    form->BorderStyle = style;
    form->BorderIcons = icons;
    form->SetBounds(60, 60, 300, 200);
    form->SetCaption("System menu");
    form->Show();
    // Queued messages from Show are handled here, before the caller reads the handle and the
    // window's system menu.
    ad::test::PumpPending();
    return form;
}

// The WM_SYSCOMMANDs a window receives, kept from it (no move loop, no closing).
struct TCommandSpy {
    explicit TCommandSpy(HWND wnd)
        : subclass(wnd, [this](TMessage& m) {
              // Returning false for any other message lets it go on to the window as usual.
              if (m.Msg != WM_SYSCOMMAND) return false;
              // The four low bits of a WM_SYSCOMMAND wParam are used by the system, so they are
              // masked off; only then can the value be compared with SC_ constants or a custom
              // command id.
              commands.push_back(m.WParam & 0xFFF0);
              return true;
          }) {}
    // The vector is declared before the subclass, so it already exists when the subclass starts
    // pushing into it and outlives the subclass at destruction.
    std::vector<WPARAM> commands;
    TWindowSubclass subclass;
};

TEST(SkinSystemMenu, ItemsShowAndAllowByBorderStyleIconsWindowStateAndTheWindowsOwnClose) {
    using S = TFormBorderStyle;
    constexpr TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
    // How the test alters the window's own system menu before the skinned copy is built: the
    // native Close item is left alone, greyed, or removed.
    enum Native { kKept, kCloseGreyed, kCloseDeleted };
    // Per item, in the order Restore, Move, Size, Minimize, Maximize, Close:
    // '-' hidden, 'x' shown but disabled, 'o' shown and enabled.
    const struct Case {
        const char* name;
        S style;
        TBorderIcons icons;
        int show;  // SW_ state
        Native native;
        // The two string literals join into six characters; the split only sets Close's character
        // apart from the five window-state items.
        const char* items;
    } cases[] = {
        {"sizeable", S::bsSizeable, all, SW_SHOWNORMAL, kKept, "xoooo" "o"},
        {"sizeable, maximised", S::bsSizeable, all, SW_MAXIMIZE, kKept, "oxooo" "o"},
        {"sizeable, minimised", S::bsSizeable, all, SW_MINIMIZE, kKept, "ooxxo" "o"},
        {"single", S::bsSingle, all, SW_SHOWNORMAL, kKept, "xoxoo" "o"},
        {"sizeable, no boxes", S::bsSizeable, biSystemMenu, SW_SHOWNORMAL, kKept, "xoo--" "o"},
        {"dialog", S::bsDialog, all, SW_SHOWNORMAL, kKept, "-o---" "o"},
        {"tool window", S::bsToolWindow, all, SW_SHOWNORMAL, kKept, "-o---" "o"},
        {"sizeable tool window", S::bsSizeToolWin, all, SW_SHOWNORMAL, kKept, "-oo--" "o"},
        {"close greyed", S::bsSizeable, all, SW_SHOWNORMAL, kCloseGreyed, "xoooo" "x"},
        {"close deleted", S::bsSizeable, all, SW_SHOWNORMAL, kCloseDeleted, "xoooo" "-"},
    };
    // In the same order as each case's item characters, so names[i] is judged by c.items[i].
    const char* names[] = {"skIR", "skIM", "skIS", "skIN", "skIX", "skIC"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = PlainForm(c.style, c.icons);
        HWND wnd = form->Handle();
        HMENU native = ::GetSystemMenu(wnd, FALSE);
        ASSERT_NE(native, nullptr);
        // A greyed native Close is expected to read 'x', and a deleted one '-', while the other
        // five items keep their usual state.
        if (c.native == kCloseGreyed) ::EnableMenuItem(native, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        if (c.native == kCloseDeleted) ::DeleteMenu(native, SC_CLOSE, MF_BYCOMMAND);
        ::ShowWindow(wnd, c.show);
        TSkinSystemMenu menu(form.get());
        menu.UpdateItems(false);
        // rfind with a start position of 0 succeeds only at the start, so this checks that the
        // name begins with "skSysMenu".
        EXPECT_EQ(menu.Name.rfind("skSysMenu", 0), 0u) << menu.Name;
        for (int i = 0; i < 6; ++i) {
            const TMenuItem* item = ItemNamed(menu, names[i]);
            ASSERT_NE(item, nullptr) << names[i];
            // Hiddenness wins: a hidden item reads '-' whatever its Enabled, so 'x' and 'o'
            // describe visible items only.
            const char seen = !item->Visible ? '-' : item->Enabled ? 'o' : 'x';
            EXPECT_EQ(seen, c.items[i]) << names[i];
        }
        // The form is hidden before the next case; the unique_ptr then destroys it at the end of
        // the iteration.
        form->Hide();
    }
}

TEST(SkinSystemMenu, CaptionsAreTheWindowsOwnWithTheShortcutCutAndAnExtraItemPostsItsCommand) {
    auto form = PlainForm(TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biMaximize);
    HWND wnd = form->Handle();
    HMENU native = ::GetSystemMenu(wnd, FALSE);
    ASSERT_NE(native, nullptr);
    // A command id of the test's own choosing, appended below a separator so the skinned menu has
    // one non-system item to copy.
    constexpr UINT kOnTop = 0x0120;
    ::AppendMenuW(native, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(native, MF_STRING, kOnTop, L"Always on &top\tCtrl+T");
    TSkinSystemMenu menu(form.get());
    menu.UpdateItems(false);
    // Only the appended string counts as extra: the separator and the six SC_ items are left out
    // of the count.
    EXPECT_EQ(menu.ExtraCount(), 1) << "separators and system commands are not copied";
    const struct {
        const char* name;
        UINT command;
    } commands[] = {{"skIR", SC_RESTORE}, {"skIM", SC_MOVE},     {"skIS", SC_SIZE},
                    {"skIN", SC_MINIMIZE}, {"skIX", SC_MAXIMIZE}, {"skIC", SC_CLOSE}};
    for (const auto& c : commands) {
        wchar_t text[256] = {};
        // The expected caption is read from the window's own menu, so the check holds for whatever
        // language the system uses.
        ASSERT_GT(::GetMenuStringW(native, c.command, text, 256, MF_BYCOMMAND), 0) << c.name;
        std::wstring caption = text;
        // Text after a tab is the shortcut: "Always on &top\tCtrl+T", for example, would split
        // into the caption "Always on &top" and the keys "Ctrl+T".
        const size_t tab = caption.find(L'\t');
        const std::wstring keys = tab == std::wstring::npos ? L"" : caption.substr(tab + 1);
        if (tab != std::wstring::npos) caption.resize(tab);
        const TMenuItem* item = ItemNamed(menu, c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->Caption, Narrow(caption)) << c.name;
        EXPECT_EQ(item->Tag, intptr_t(c.command)) << c.name;
        // Only Close's shortcut is compared, as the keys parsed from the native caption through
        // TextToShortCut.
        if (c.command == SC_CLOSE) {
            EXPECT_EQ(item->ShortCut, TextToShortCut(Narrow(keys)));
        }
    }
    // Restore .. Maximize, a line, the extra item, a line, Close.
    const std::vector<std::string> order = {"skIR", "skIM", "skIS", "skIN", "skIX", "-", "Always on &top", "-", "skIC"};
    ASSERT_EQ(ItemNames(menu), order);
    // Index 6 is the seventh entry of the order just checked: the extra item between the two
    // lines.
    TMenuItem* extra = menu.Items().Items(6);
    EXPECT_EQ(extra->Tag, intptr_t(kOnTop));
    // The shortcut comes from the text after the tab in the appended caption.
    EXPECT_EQ(extra->ShortCut, WORD(scCtrl | 'T'));

    TCommandSpy spy(wnd);
    extra->Click();
    // Click posts the extra command, so the spy sees nothing until the queue is pumped, and
    // exactly one command afterwards.
    EXPECT_TRUE(spy.commands.empty()) << "posted, not sent";
    ad::test::PumpPending();
    EXPECT_EQ(spy.commands, std::vector<WPARAM>{kOnTop});
    // Each of the six sends its own command at once.
    for (const auto& c : commands) {
        // Cleared before each click so the check sees only that item's command; no pump is needed,
        // since these six are sent and arrive during Click.
        spy.commands.clear();
        ItemNamed(menu, c.name)->Click();
        EXPECT_EQ(spy.commands, std::vector<WPARAM>{c.command}) << c.name;
    }
    form->Hide();
}

TEST(SkinSystemMenu, TheExtraSubMenuStandsFirstLastOrAboveClose) {
    test::TSkinnedForm f(TFormBorderStyle::bsSizeable);
    ASSERT_NE(f.provider, nullptr);
    TPopupMenu extra(nullptr);
    // The first extra item gets a child so the test can show that copying goes down into sub-items
    // as well.
    extra.Items().Add("One")->Name = "One";
    extra.Items().Items(0)->Add("Inner")->Name = "Inner";
    extra.Items().Add("Two")->Name = "Two";
    f.provider->SysSubMenu.Caption = "More";
    f.provider->SysSubMenu.PopupMenu = &extra;
    using P = TSkMenuItemPos;
    const std::vector<std::string> commands = {"skIR", "skIM", "skIS", "skIN", "skIX", "-"};
    // Joins two name lists into one expected order.
    auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
        std::vector<std::string> all = std::move(before);
        all.insert(all.end(), after.begin(), after.end());
        return all;
    };
    const struct {
        P position;
        std::vector<std::string> order;
    } cases[] = {
        {P::ipTop, with({"ac_SubMenu", "ac_TopDiv"}, with(commands, {"skIC"}))},
        {P::ipBeforeClose, with(commands, {"ac_SubMenu", "ac_TopDiv", "skIC"})},
        {P::ipBottom, with(commands, {"skIC", "ac_BtmDiv", "ac_SubMenu"})},
    };
    TSkinSystemMenu* menu = f.provider->SystemMenu().Menu();
    ASSERT_NE(menu, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        f.provider->SysSubMenu.Position = c.position;
        // Rebuilt on each round, so each order comes from the position just set and not from the
        // previous round's items.
        menu->UpdateItems(true);
        EXPECT_EQ(ItemNames(*menu), c.order);
        const TMenuItem* sub = ItemNamed(*menu, "ac_SubMenu");
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->Caption, "More");
        ASSERT_EQ(sub->Count(), 2);
        // Copies carry the source item's name with "Copy" appended, at both levels.
        EXPECT_EQ(sub->Items(0)->Name, "OneCopy");
        ASSERT_EQ(sub->Items(0)->Count(), 1);
        EXPECT_EQ(sub->Items(0)->Items(0)->Name, "InnerCopy");
    }
    // Without a caption there is no sub-menu.
    f.provider->SysSubMenu.Caption.clear();
    menu->UpdateItems(true);
    EXPECT_EQ(ItemNamed(*menu, "ac_SubMenu"), nullptr);
    // The provider holds a plain pointer to the local popup menu, so it is cleared before that
    // menu goes out of scope.
    f.provider->SysSubMenu.PopupMenu = nullptr;
}

// What the open system menu showed, read by a timer that then ends it.
struct TOpenSystemMenu {
    bool seen = false;
    bool adapted = false;
};

// ShowSystemMenu returns only when the menu closes. The timer polls every 10 ms while the menu is
// open, and ends it on the first tick that finds the popup window, or after 300 ticks without one,
// so the call returns either way.
TOpenSystemMenu OpenSystemMenu(TSkinProvider& provider, HWND wnd) {
    TOpenSystemMenu open;
    TTimer closer(nullptr);
    closer.SetInterval(10);
    int ticks = 0;
    closer.OnTimer = [&](TObject*) {
        HWND popup = test::OpenPopupWindow();
        if (popup || ++ticks > 300) {
            open.seen = popup != nullptr;
            // The popup is counted as skinned when it carries the skin adapter's window property.
            open.adapted = popup && ::GetPropW(popup, kSkinAdapterProp) != nullptr;
            ::EndMenu();
        }
    };
    RECT r{};
    ::GetWindowRect(wnd, &r);
    provider.SystemMenu().ShowSystemMenu(r.left + 10, r.top + 10);
    return open;
}

TEST(SkinSystemMenu, TheProviderShowsTheSkinnedMenuWithSkinnedPopupsAndTheWindowsOwnWithout) {
    test::TSkinnedForm f(TFormBorderStyle::bsSizeable);
    ASSERT_NE(f.provider, nullptr);
    TSkinableMenus* menus = DefaultSkinableMenus();
    ASSERT_NE(menus, nullptr);
    // The first half needs skinned popups to be on at the start.
    ASSERT_TRUE(f.skin.Manager->SkinnedPopups());
    const TOpenSystemMenu open = OpenSystemMenu(*f.provider, f.wnd);
    EXPECT_TRUE(open.seen);
    EXPECT_TRUE(open.adapted) << "the popup window is skinned";
    TSkinSystemMenu* menu = f.provider->SystemMenu().Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->OwnerDraw);
    // Each top-level item must carry the skin's draw handlers; the index names the failing item.
    for (int i = 0; i < menu->Items().Count(); ++i)
        EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(menu->Items().Items(i))) << i;
    EXPECT_EQ(menu->PopupComponent, nullptr) << "the form is the menu's window only while it shows";

    // Without skinned popups the window's own menu shows, not owner-drawn.
    f.skin.Manager->SetSkinnedPopups(false);
    const TOpenSystemMenu native = OpenSystemMenu(*f.provider, f.wnd);
    EXPECT_TRUE(native.seen);
    EXPECT_FALSE(native.adapted);
    // The manager's popup setting is put back to the state the test began with.
    f.skin.Manager->SetSkinnedPopups(true);
}

TEST(SkinItems, ListTheSkinsInColumnsOfTwentyWithTheCurrentOneChecked) {
    ad::test::TempDir dir;
    // 45 files, Skin00.asz to Skin44.asz. The two-digit numbers keep name order and index order
    // the same, so Skin03 is item 3.
    for (int i = 0; i < 45; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Skin%02d.asz", i);
        std::ofstream(dir.Path() + name) << "x";
    }
    TSkinManager manager(nullptr);
    manager.SetActive(false);  // names only: no skin is loaded
    // The temporary folder's path ends in a separator, which is cut before it is set as the skin
    // directory.
    manager.SetSkinDirectory(dir.Path().substr(0, dir.Path().size() - 1));
    manager.SetSkinName("Skin03");
    TPopupMenu menu(nullptr);
    menu.Items().Add("Restore");
    for (int round = 0; round < 2; ++round) {  // made again, the list is not doubled
        SCOPED_TRACE(round);
        AddSkinItems(menu, manager);
        // The skin list and a line go above the existing "Restore", and a second call replaces
        // them instead of adding a second copy, so the count stays 3.
        ASSERT_EQ(menu.Items().Count(), 3);
        TMenuItem* list = menu.Items().Items(0);
        EXPECT_EQ(list->Name, "SkinSelectItem");
        EXPECT_TRUE(menu.Items().Items(1)->IsLine());
        EXPECT_EQ(menu.Items().Items(2)->Caption, "Restore");
        ASSERT_EQ(list->Count(), 45);
        for (int i = 0; i < 45; ++i) {
            const TMenuItem* item = list->Items(i);
            EXPECT_EQ(item->Name, "SkinSelectItem" + std::to_string(i));
            EXPECT_TRUE(item->RadioItem);
            // A new column starts every twenty items: items 0 to 19, 20 to 39 and 40 to 44, so
            // only items 20 and 40 carry mbBreak.
            EXPECT_EQ(item->Break == TMenuBreak::mbBreak, i == 20 || i == 40) << i;
            EXPECT_EQ(item->Checked, i == 3) << i;
        }
    }
}

TEST(SkinItems, AClickSelectsTheSkinItsCaptionNames) {
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"&Foo (internal)", "Foo"},
        {"F&oo", "Foo"},
        {"Foo (internal) 2", "Foo (internal) 2"},  // the marker counts at the end only
        {"(internal)", "(internal)"},
    };
    for (const auto& c : cases) EXPECT_EQ(SkinNameOfItemCaption(c.caption), c.name) << c.caption;

    ad::test::TempDir dir;
    std::ofstream(dir.Path() + "Bar.asz") << "x";
    TSkinManager manager(nullptr);
    manager.SetActive(false);
    manager.SetSkinDirectory(dir.Path().substr(0, dir.Path().size() - 1));
    TPopupMenu menu(nullptr);
    AddSkinItems(menu, manager);
    ASSERT_EQ(menu.Items().Items(0)->Count(), 1);
    TMenuItem* item = menu.Items().Items(0)->Items(0);
    EXPECT_EQ(item->Caption, "Bar");
    // The caption is changed after the list is built, which shows that a click takes the skin name
    // from the item's current caption and not from the file found.
    item->Caption = "&Foo (internal)";  // as a stored skin's item reads
    item->Click();
    EXPECT_EQ(manager.SkinName(), "Foo");
}

}  // namespace
}  // namespace ad::skin::forms
