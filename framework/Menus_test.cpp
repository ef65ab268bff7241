// Popup menus: the system menu built from the items, and a popup that is dismissed.
#include "framework/Menus.h"

#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"

namespace ad {
namespace {

// Reads an item's caption by position into a zeroed 128-character buffer, so longer text is cut
// short and a failed call yields an empty string.
std::wstring MenuText(HMENU menu, int pos) {
    wchar_t buf[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(pos), buf, 128, MF_BYPOSITION);
    return buf;
}

// Parsing ignores letter case ("ctrl", "f24"), and every text that names no key gives 0: a key
// past F24, a bad suffix, a bare modifier, an unknown name or empty text.
TEST(ShortCuts, TextNamesTheShortCutItsOwnTextWasWrittenFrom) {
    const struct {
        const char* text;
        WORD shortCut;
    } cases[] = {
        {"Alt+F4", WORD(scAlt | VK_F4)},
        {"ctrl+shift+Del", WORD(scCtrl | scShift | VK_DELETE)},
        {"Ctrl+PgDn", WORD(scCtrl | VK_NEXT)},
        {"F12", VK_F12},
        {"f24", VK_F24},
        {"F25", 0},  // no such key
        {"F1x", 0},
        {"Alt+", 0},        // a modifier without a key
        {"Alt+Nothing", 0},  // no key of that name
        {"", 0},
    };
    // The failing text is streamed into the message so the table row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
    // Round trip: the text written for a shortcut parses back to the same value, for a letter, a
    // digit, a function key and Space under each modifier.
    for (WORD shortCut : {WORD(scCtrl | 'O'), WORD(scShift | VK_F1), WORD(scAlt | VK_SPACE), WORD(scCtrl | '5')})
        EXPECT_EQ(TextToShortCut(ShortCutToText(shortCut)), shortCut) << ShortCutToText(shortCut);
}

TEST(PopupMenu, BuildsTheSystemMenuAndMapsCommandsToItems) {
    TPopupMenu popup(nullptr);
    auto* games = popup.Items().Add("Games");
    auto* chess = games->Add("Chess && Co");
    // A disabled item becomes MF_GRAYED, checked below at position 1 of the sub-menu.
    games->Add("Mines")->Enabled = false;
    // A caption of "-" builds a separator, the top-level item at position 1.
    popup.Items().Add("-");
    auto* restore = popup.Items().Add("Restore");
    restore->Checked = true;
    std::vector<TMenuItem*> commands;
    // BuildMenu fills commands with the items that carry command IDs; the "Games" parent and the
    // separator get none, so three entries remain.
    OwnedMenu menu = popup.BuildMenu(commands);
    // Top level: Games (a sub-menu), the separator and Restore.
    ASSERT_EQ(::GetMenuItemCount(menu.Get()), 3);
    EXPECT_EQ(MenuText(menu.Get(), 0), L"Games");
    HMENU sub = ::GetSubMenu(menu.Get(), 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(::GetMenuItemCount(sub), 2);
    EXPECT_TRUE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(menu.Get(), 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(::GetMenuState(menu.Get(), 2, MF_BYPOSITION) & MF_CHECKED);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], chess);
    EXPECT_EQ(commands[2], restore);
    // A command ID is one past the item's index in commands: Restore sits at index 2 and gets ID
    // 3.
    EXPECT_EQ(::GetMenuItemID(menu.Get(), 2), 3u);

    // Clear removes the sub-items, so Games counts none afterwards.
    games->Clear();
    EXPECT_EQ(games->Count(), 0);
}

// GetObjectW returns 0 for a handle that no longer names a GDI object, so this reports whether the
// bitmap was deleted.
bool BitmapAlive(HBITMAP bitmap) {
    BITMAP bm{};
    return ::GetObjectW(bitmap, sizeof bm, &bm) != 0;
}

TEST(PopupMenu, AnItemShowsItsOwnBitmapAndFreesItWithItself) {
    TPopupMenu popup(nullptr);
    auto* folder = popup.Items().Add("Folder");
    auto* program = folder->Add("Program");
    // The item takes the bitmap into an OwnedBitmap, so the item is responsible for deleting it.
    folder->Bitmap = OwnedBitmap(::CreateBitmap(16, 16, 1, 32, nullptr));
    program->Bitmap = OwnedBitmap(::CreateBitmap(16, 16, 1, 32, nullptr));
    // Raw handles are kept so their state can still be checked once the items are gone.
    HBITMAP folderBitmap = folder->Bitmap.Get(), programBitmap = program->Bitmap.Get();
    {
        // The built menu lives only in this scope, so it is destroyed before the checks that
        // follow.
        std::vector<TMenuItem*> commands;
        OwnedMenu menu = popup.BuildMenu(commands);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // MIIM_BITMAP asks only for hbmpItem; TRUE in the calls below addresses items by position.
        info.fMask = MIIM_BITMAP;
        ASSERT_TRUE(::GetMenuItemInfoW(menu.Get(), 0, TRUE, &info));
        EXPECT_EQ(info.hbmpItem, folderBitmap);
        ASSERT_TRUE(::GetMenuItemInfoW(::GetSubMenu(menu.Get(), 0), 0, TRUE, &info));
        EXPECT_EQ(info.hbmpItem, programBitmap);
    }
    EXPECT_TRUE(BitmapAlive(folderBitmap));  // the system menu only borrowed them
    // Clearing Folder deletes Program and its bitmap, but Folder's own bitmap stays with Folder.
    folder->Clear();
    EXPECT_FALSE(BitmapAlive(programBitmap));
    EXPECT_TRUE(BitmapAlive(folderBitmap));
    // Clearing the top-level items deletes Folder, and its bitmap with it.
    popup.Items().Clear();
    EXPECT_FALSE(BitmapAlive(folderBitmap));
}

TEST(PopupMenu, ADismissedPopupRunsNoItem) {
    TForm form(nullptr);
    form.Show();
    TPopupMenu popup(nullptr);
    int clicks = 0, popups = 0;
    popup.Items().Add("One")->OnClick = [&](TObject*) { clicks++; };
    popup.OnPopup = [&](TObject*) { popups++; };
    popup.PopupComponent = &form;
    // Popup runs a modal menu loop, and the timer's message is handled inside it; EndMenu cancels
    // the menu, so no item is chosen.
    TTimer closer(nullptr);
    closer.SetInterval(50);
    closer.OnTimer = [&](TObject*) { ::EndMenu(); };
    popup.Popup(100, 100);  // returns when the timer ends the menu
    // OnPopup ran once before the menu was shown.
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST(PopupMenu, ItemsCarryThemselvesAndOwnerDrawWhenADrawerIsInstalled) {
    TPopupMenu popup(nullptr);
    auto* open = popup.Items().Add("Open");
    // The shortcut text is appended after a tab, as checked at the end of the loop.
    open->ShortCut = scCtrl | 'O';
    open->Default = true;
    auto* hidden = popup.Items().Add("Hidden");
    // A hidden item is not built at all: it gets neither a menu position nor a command.
    hidden->Visible = false;
    auto* radio = popup.Items().Add("Radio");
    radio->RadioItem = true;
    radio->Checked = true;
    popup.Items().Add("-");
    auto* drawn = popup.Items().Add("Drawn");
    // An item with its own drawer is owner-drawn even when the popup's OwnerDraw is off.
    drawn->OnAdvancedDrawItem = [](TObject*, TCanvas&, const TRect&, TOwnerDrawState) {};

    // Uses EXPECT rather than ASSERT so that a failed read still returns the zeroed info to the
    // caller.
    auto itemInfo = [](HMENU menu, UINT pos) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
        EXPECT_TRUE(::GetMenuItemInfoW(menu, pos, TRUE, &info));
        return info;
    };
    // The same items are built twice, first without and then with OwnerDraw, to show which flags
    // depend on it.
    for (bool ownerDraw : {false, true}) {
        SCOPED_TRACE(ownerDraw);
        popup.OwnerDraw = ownerDraw;
        std::vector<TMenuItem*> commands;
        OwnedMenu menu = popup.BuildMenu(commands);
        ASSERT_EQ(::GetMenuItemCount(menu.Get()), 4);  // the hidden item is left out
        // Open, Radio and Drawn are commands; the separator is not.
        EXPECT_EQ(commands.size(), 3u);
        const MENUITEMINFOW first = itemInfo(menu.Get(), 0), second = itemInfo(menu.Get(), 1),
                            line = itemInfo(menu.Get(), 2), last = itemInfo(menu.Get(), 3);
        // Item data resolves back to the item through FromItemData.
        EXPECT_EQ(TMenuItem::FromItemData(first.dwItemData), open);
        EXPECT_EQ(TMenuItem::FromItemData(second.dwItemData), radio);
        EXPECT_EQ(TMenuItem::FromItemData(last.dwItemData), drawn);
        EXPECT_TRUE(first.fState & MFS_DEFAULT);
        EXPECT_TRUE(second.fType & MFT_RADIOCHECK);
        EXPECT_TRUE(line.fType & MFT_SEPARATOR);
        // The popup's OwnerDraw applies to plain items and to separators alike.
        EXPECT_EQ((first.fType & MFT_OWNERDRAW) != 0, ownerDraw);
        EXPECT_EQ((line.fType & MFT_OWNERDRAW) != 0, ownerDraw);
        EXPECT_TRUE(last.fType & MFT_OWNERDRAW);  // its own drawer, whatever the menu says
        EXPECT_EQ(MenuText(menu.Get(), 0), L"Open\tCtrl+O");
    }
    // Item data of an item that went names nothing.
    const auto data = reinterpret_cast<ULONG_PTR>(drawn);
    // The pointer value is taken first, so after the delete it names an item that no longer
    // exists.
    delete drawn;
    EXPECT_EQ(TMenuItem::FromItemData(data), nullptr);
    // Deleting an item removes it from its parent: five items become four.
    EXPECT_EQ(popup.Items().Count(), 4);
    // MenuIndex counts hidden items too: Open is 0, Hidden 1 and Radio 2.
    EXPECT_EQ(radio->MenuIndex(), 2);
    EXPECT_EQ(radio->GetParentMenu(), &popup);
}

// After an item is drawn, the system draws the arrow of an item that opens a
// sub-menu over it, in its own colours: an item its own event draws keeps the
// system's arrow out (the event draws its own); other items leave it in.
TEST(PopupMenu, TheSystemsSubMenuArrowStaysOffItemsTheirOwnEventDraws) {
    TPopupMenu popup(nullptr);
    popup.OwnerDraw = true;
    auto* drawn = popup.Items().Add("Drawn");
    // Only items that open a sub-menu get the system's arrow, so Drawn and Plain both have one.
    drawn->Add("Inside");
    drawn->OnAdvancedDrawItem = [](TObject*, TCanvas&, const TRect&, TOwnerDrawState) {};
    auto* plain = popup.Items().Add("Plain");
    plain->Add("Inside");
    auto* leaf = popup.Items().Add("Leaf");
    // Leaf shares the drawer but has no sub-menu, so no arrow needs to be kept off it.
    leaf->OnAdvancedDrawItem = drawn->OnAdvancedDrawItem;
    const struct {
        TMenuItem* item;
        bool arrowLeftIn;
    } cases[] = {{drawn, false}, {plain, true}, {leaf, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->Caption);
        // A memory DC with a 100×40 bitmap stands in for the menu's DC.
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        OwnedBitmap bitmap(::CreateCompatibleBitmap(dc.Get(), 100, 40));
        SelectObjectScope selected(dc.Get(), bitmap.Get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.hDC = dc.Get();
        // The item covers rows 10 to 30; point (95,20) lies inside it near the right edge where
        // the arrow goes, and (95,5) lies above it.
        dis.rcItem = {0, 10, 100, 30};
        // The raw item pointer is the item data, just as FromItemData resolved it in the test
        // above.
        dis.itemData = reinterpret_cast<ULONG_PTR>(c.item);
        // The handler is called directly with WM_DRAWITEM and the struct's address in lParam, and
        // it reports whether it handled the message.
        ASSERT_TRUE(TMenuItem::HandleOwnerDrawMessage(WM_DRAWITEM, reinterpret_cast<LPARAM>(&dis)));
        // PtVisible tests the DC's clip region: for Drawn the handler clips out the arrow area so
        // the system's later arrow paint cannot land there.
        EXPECT_EQ(::PtVisible(dc.Get(), 95, 20) != FALSE, c.arrowLeftIn);
        EXPECT_TRUE(::PtVisible(dc.Get(), 95, 5));  // outside the item the DC is untouched
    }
}

// Counts the measuring and drawing of one owner-drawn popup shown until a
// timer ends it, with the given window owning the menu.
struct TOwnerDrawRun {
    // Counts the calls to Measured's measure and draw events and to Plain's measure event.
    int measured = 0, drawn = 0, plainMeasured = 0;
    TRect drawRect;
    int width = 0;
};

// The lambdas capture run by reference, and the popup lives only in this call, so every event runs
// before run is returned by value.
TOwnerDrawRun RunOwnerDrawnPopup(TComponent* popupComponent) {
    TOwnerDrawRun run;
    TPopupMenu popup(nullptr);
    popup.OwnerDraw = true;
    popup.PopupComponent = popupComponent;
    auto* item = popup.Items().Add("Measured");
    // The item itself is the sender, and the canvas has a DC; it asks for 150×30.
    item->OnMeasureItem = [&](TObject* sender, TCanvas& canvas, int& width, int& height) {
        EXPECT_EQ(sender, item);
        EXPECT_NE(canvas.Handle(), nullptr);
        run.measured++;
        width = 150;
        height = 30;
    };
    item->OnAdvancedDrawItem = [&](TObject*, TCanvas& canvas, const TRect& rect, TOwnerDrawState) {
        run.drawn++;
        run.drawRect = rect;
        RECT r = {rect.Left, rect.Top, rect.Right, rect.Bottom};
        ::FillRect(canvas.Handle(), &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    };
    // Drawn by the framework itself: counted through the system menu's own paint.
    auto* plain = popup.Items().Add("Plain");
    // Plain has no drawer of its own, so the framework draws it; its event only adjusts a size the
    // framework has already measured.
    plain->OnMeasureItem = [&](TObject*, TCanvas&, int& width, int&) {
        EXPECT_GT(width, 0);  // the default measure came first
        run.plainMeasured++;
    };
    TTimer closer(nullptr);
    // 150 ms leaves time for the menu to be measured and painted before EndMenu closes it.
    closer.SetInterval(150);
    closer.OnTimer = [&](TObject*) { ::EndMenu(); };
    popup.Popup(100, 100);
    return run;
}

TEST(PopupMenu, AnOwnerDrawnItemIsMeasuredAndDrawnWhateverWindowOwnsTheMenu) {
    TForm form(nullptr);
    form.Show();
    // A null owner leaves the menu to the application window, as the trace says.
    for (TComponent* owner : {static_cast<TComponent*>(&form), static_cast<TComponent*>(nullptr)}) {
        SCOPED_TRACE(owner ? "form" : "application window");
        const TOwnerDrawRun run = RunOwnerDrawnPopup(owner);
        // Each item is measured once per showing.
        EXPECT_EQ(run.measured, 1);
        EXPECT_EQ(run.plainMeasured, 1);
        // Drawing can repeat, so only at least one call is required.
        EXPECT_GE(run.drawn, 1);
        // The height is the 30 that was asked for; the width may grow beyond 150.
        EXPECT_EQ(run.drawRect.Height(), 30);
        EXPECT_GE(run.drawRect.Width(), 150);
    }
}

TEST(MainMenu, AnOwnerDrawnBarItemIsMeasuredByItsForm) {
    TForm form(nullptr);
    TMainMenu bar(&form);
    bar.OwnerDraw = true;
    auto* file = bar.Items().Add("File");
    file->Add("Exit");
    int measured = 0;
    file->OnMeasureItem = [&](TObject*, TCanvas&, int& width, int& height) {
        measured++;
        width = 60;
        height = 18;
    };
    form.SetMenu(&bar);
    form.Show();
    RECT r{};
    // The bar's item rectangle exists only once the shown form has laid out its bar, and laying
    // out the bar measures the item.
    ASSERT_TRUE(::GetMenuItemRect(form.Handle(), bar.Handle(), 0, &r));
    EXPECT_GE(measured, 1);
    EXPECT_GE(r.right - r.left, 60);  // the system adds a little to what the item asked
}

}  // namespace
}  // namespace ad
