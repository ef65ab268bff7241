// Selections in the skin, as the windows show them (read from their own
// DCs): a list box's selected item on the selection section, focused and
// not, after the list box changed it without a paint message, and after a
// hue change; a combo's drop-down list and the face of a focused drop-down
// list combo; a report list's selected row, whole or by its first column,
// with the focus and without; never the system's highlight.
#include "skin/adapters/SkListSelection.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Forms.h"
#include "framework/ListView.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::ClientPixels;
using ad::test::TPrintedImage;

RECT ListItemRect(HWND list, int index) {
    RECT r{};
    ::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

void Repaint(HWND wnd) {
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErasedNow);
    ad::test::PumpPending();
}

// The body of an item: near its right end, where no text reaches.
COLORREF ItemBody(HWND list, int index) {
    const RECT r = ListItemRect(list, index);
    return ClientPixels(list).At(r.right - 3, (r.top + r.bottom) / 2);
}

TEST(SkListSelection, AListBoxShowsItsSelectionInTheSkin) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 260);
    auto* box = PlaceControl<TListBox>(form, &form, 10, 10, 200, 160);
    auto* edit = PlaceControl<TEdit>(form, &form, 10, 190, 100, 24);
    for (const char* text : {"Tools", "Games", "Office", "Media"}) box->Items().Add(text);
    form.Show();
    box->SetItemIndex(1);
    HWND list = box->Handle(), other = edit->Handle();
    auto adapter = AttachAdapter<TSkEditWnd>(list, skin.Manager, box);
    ::SetFocus(list);
    Repaint(list);
    ad::test::SaveScreenshot(form.Handle(), "list_box_selection");
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    {
        const TPrintedImage shown = ClientPixels(list);
        const RECT item = ListItemRect(list, 1);
        EXPECT_EQ(shown.At(item.right - 3, (item.top + item.bottom) / 2), ColorToRGB(kSelectionColor));
        EXPECT_GT(ad::test::CountPixels(shown, item, ColorToRGB(kSelectionInk)), 5) << "the caption in the selection's ink";
        EXPECT_EQ(ad::test::CountPixels(shown, item, highlight), 0);
        EXPECT_EQ(ItemBody(list, 0), ColorToRGB(kEditColor));
    }
    // Without the focus: the selection's other state.
    ::SetFocus(other);
    ad::test::PumpPending();
    EXPECT_EQ(ItemBody(list, 1), ColorToRGB(kSelectionUnfocused));
    // A new selection the list box paints at once (no paint message), by the program and by a click.
    ::SetFocus(list);
    ::SendMessageW(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(ItemBody(list, 2), ColorToRGB(kSelectionColor));
    EXPECT_EQ(ItemBody(list, 1), ColorToRGB(kEditColor));
    const RECT third = ListItemRect(list, 3);
    const LPARAM at = MAKELPARAM(third.left + 20, (third.top + third.bottom) / 2);
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(list, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(ItemBody(list, 3), ColorToRGB(kSelectionColor));
    EXPECT_EQ(ItemBody(list, 2), ColorToRGB(kEditColor));
    EXPECT_EQ(ad::test::CountPixels(ClientPixels(list), third, highlight), 0);
    // The printed list shows the same.
    const TPrintedImage printed = PrintClient(list);
    EXPECT_EQ(printed.At(third.right - 3, (third.top + third.bottom) / 2), ColorToRGB(kSelectionColor));
    // A hue change recolours the selection.
    skin.Manager.SetHueOffset(120);
    Repaint(list);
    const TSkinTables& tables = *skin.Manager.Skin();
    const TColor turned = tables.Section(tables.CommonIndexes[csSelection]).Props[1].Color;
    EXPECT_NE(ColorToRGB(turned), ColorToRGB(kSelectionColor));
    EXPECT_EQ(ItemBody(list, 3), ColorToRGB(turned));
}

// Where ink starts after a gap, along the middle rows of an item (client
// coordinates): the places of its words.
std::vector<int> InkStarts(const TPrintedImage& shown, const RECT& item) {
    const COLORREF body = shown.At(item.right - 2, (item.top + item.bottom) / 2);
    std::vector<int> starts;
    bool before = false;
    for (int x = item.left; x < item.right - 2; ++x) {
        bool ink = false;
        for (int y = item.top + 1; y < item.bottom - 1; ++y) ink = ink || shown.At(x, y) != body;
        if (ink && !before) starts.push_back(x);
        before = ink;
    }
    return starts;
}

// A selected item's text stands where the list box writes the same text in
// an item that is not selected: at the tab stops the list box was given.
TEST(SkListSelection, ASelectedItemKeepsTheListBoxsTabStops) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    struct Case {
        const char* name;
        std::vector<int> stops;  // dialog units; none: the list box's default
    };
    const Case cases[] = {{"default stops", {}}, {"a stop every 60 units", {60}}, {"stops at 20 and 110", {20, 110}}};
    for (const Case& c : cases) {
        THostWindow host(360, 160);
        HWND list = host.AddChild(L"LISTBOX", LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 10, 320,
                                  100);
        auto adapter = AttachAdapter<TSkEditWnd>(list, skin.Manager);
        if (!c.stops.empty()) {
            ASSERT_TRUE(::SendMessageW(list, LB_SETTABSTOPS, c.stops.size(),
                                       reinterpret_cast<LPARAM>(const_cast<int*>(c.stops.data()))))
                << c.name;
        }
        for (int i = 0; i < 2; ++i) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"W\tW\tW"));
        ::SendMessageW(list, LB_SETCURSEL, 1, 0);
        Repaint(list);
        const TPrintedImage shown = ClientPixels(list);
        ASSERT_EQ(ItemBody(list, 1), ColorToRGB(kSelectionUnfocused)) << c.name;
        const std::vector<int> plain = InkStarts(shown, ListItemRect(list, 0));
        const std::vector<int> selected = InkStarts(shown, ListItemRect(list, 1));
        ASSERT_EQ(plain.size(), 3u) << c.name;
        ASSERT_EQ(selected.size(), plain.size()) << c.name;
        for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(selected[i], plain[i], 1) << c.name << ", word " << i;
    }
}

// A list box of the class library whose items stop at tabs.
class TTabbedListBox : public TListBox {
public:
    using TListBox::TListBox;
    using TListBox::RecreateWnd;

protected:
    void CreateParams(TCreateParams& p) override {
        TListBox::CreateParams(p);
        p.Style |= LBS_USETABSTOPS;
    }
};

// A class-library list box given its stops as the form is built, before any
// adapter exists: its selected item stands at those stops under the adapter
// that comes when the form shows, under one made again after the skin was
// off, and after its window was made again.
TEST(SkListSelection, AClassLibraryListBoxKeepsTheStopsItWasGivenBeforeTheAdapterCame) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 400, 200);
    auto* box = PlaceControl<TTabbedListBox>(form, &form, 10, 10, 360, 120);
    for (int i = 0; i < 2; ++i) box->Items().Add("W\tW\tW");
    std::vector<int> stops{20, 110};
    ASSERT_TRUE(::SendMessageW(box->Handle(), LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data())));
    box->SetItemIndex(1);
    form.Show();
    auto check = [&](const char* when) {
        HWND list = box->Handle();
        box->SetItemIndex(1);
        Repaint(list);
        const TPrintedImage shown = ClientPixels(list);
        const TColor selection = ::GetFocus() == list ? kSelectionColor : kSelectionUnfocused;
        ASSERT_EQ(ItemBody(list, 1), ColorToRGB(selection)) << when;
        const std::vector<int> plain = InkStarts(shown, ListItemRect(list, 0));
        const std::vector<int> selected = InkStarts(shown, ListItemRect(list, 1));
        ASSERT_EQ(plain.size(), 3u) << when;
        ASSERT_EQ(selected.size(), plain.size()) << when;
        for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(selected[i], plain[i], 1) << when << ", word " << i;
    };
    {
        auto adapter = AttachAdapter<TSkEditWnd>(box->Handle(), skin.Manager, box);
        check("the adapter came after the stops");
    }
    {
        auto adapter = AttachAdapter<TSkEditWnd>(box->Handle(), skin.Manager, box);
        check("a new adapter after the skin was off");
    }
    box->RecreateWnd();
    auto adapter = AttachAdapter<TSkEditWnd>(box->Handle(), skin.Manager, box);
    check("the window made again");
}

TEST(SkListSelection, AComboListShowsItsSelectionInTheSkin) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host{300, 260};
    HWND combo = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 10, 170, 150);
    AddComboItems(combo, 6);
    ::SendMessageW(combo, CB_SETCURSEL, 2, 0);
    auto adapter = AttachAdapter<TSkComboBoxWnd>(combo, skin.Manager);
    ::SetFocus(combo);
    ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ad::test::PumpPending();
    HWND list = adapter->ListWnd();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(::IsWindowVisible(list));
    Repaint(list);
    const RECT item = ListItemRect(list, 2);
    const TPrintedImage shown = ClientPixels(list);
    EXPECT_EQ(shown.At(item.right - 3, (item.top + item.bottom) / 2), ColorToRGB(kSelectionColor));
    EXPECT_EQ(ad::test::CountPixels(shown, item, ::GetSysColor(COLOR_HIGHLIGHT)), 0);
    // The selection follows the mouse over the list, painted at once.
    const RECT next = ListItemRect(list, 4);
    ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(next.left + 20, (next.top + next.bottom) / 2));
    EXPECT_EQ(ItemBody(list, 4), ColorToRGB(kSelectionColor));
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    ad::test::PumpPending();
}

// A focused drop-down list combo of the class library shows its item
// selected: on the selection section, in its ink, as it gains the focus and
// as its item changes by the keyboard; without the focus on its own colour.
TEST(SkListSelection, AFocusedDropDownListShowsItsItemOnTheSelection) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* box = new TComboBox(&form);
    box->Style = TComboBoxStyle::csDropDownList;
    box->SetParent(&form);
    box->SetBounds(10, 10, 170, 24);
    auto* edit = PlaceControl<TEdit>(form, &form, 10, 100, 100, 24);
    for (const char* text : {"Tools", "Games", "Office"}) box->Items().Add(text);
    form.Show();
    box->SetItemIndex(0);
    HWND combo = box->Handle();
    auto adapter = AttachAdapter<TSkComboBoxWnd>(combo, skin.Manager, box);
    ::SetFocus(edit->Handle());
    Repaint(combo);
    // Beside the text, before the button.
    const POINT body{adapter->ButtonRect().Left - 4, 12};
    ASSERT_NE(ClientPixels(combo).At(body.x, body.y), ColorToRGB(kSelectionColor));
    ::SetFocus(combo);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    auto check = [&](const char* when) {
        const TPrintedImage shown = ClientPixels(combo);
        EXPECT_EQ(shown.At(body.x, body.y), ColorToRGB(kSelectionColor)) << when;
        EXPECT_GT(ad::test::CountPixels(shown, RECT{0, 0, body.x, shown.Height}, ColorToRGB(kSelectionInk)), 5) << when;
        EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, highlight), 0) << when;
    };
    check("gaining the focus");
    ::SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(combo, WM_KEYUP, VK_DOWN, 0);
    ASSERT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    check("a key changing the item");
    Repaint(combo);
    check("painted again");
}

// A class-library report list, its rows selected whole or by their first
// column: the selected row in the selection section's state for the focus,
// its text in the selection's ink, the other rows in the list's colour.
TEST(SkListSelection, AReportListShowsItsSelectedRowInTheSkin) {
    for (const bool wholeRow : {true, false}) {
        SCOPED_TRACE(wholeRow ? "whole rows" : "first column");
        TAdapterSkinFixture skin{ItemViewSkin()};
        TForm form(nullptr);
        form.SetBounds(40, 40, 420, 260);
        auto* view = PlaceControl<TListView>(form, &form, 10, 10, 380, 160);
        view->RowSelect = wholeRow;
        view->GridLines = false;
        view->SetViewStyle(TViewStyle::vsReport);
        view->AddColumn("Name", 150);
        view->AddColumn("Path", 180);
        view->OnData = [](TObject*, int index, TListItemData& item) {
            item.Caption = "Program " + std::to_string(index);
            item.SubItems = {"C:\\Programs"};
        };
        auto* edit = PlaceControl<TEdit>(form, &form, 10, 190, 100, 24);
        form.Show();
        view->SetItemCount(6);
        view->SetSelectedIndex(2);
        HWND list = view->Handle();
        auto adapter = AttachAdapter<TSkListViewWnd>(list, skin.Manager, view);
        ::SetFocus(list);
        Repaint(list);
        if (wholeRow) ad::test::SaveScreenshot(form.Handle(), "report_selection");
        RECT row{LVIR_BOUNDS, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
        ::SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        ::SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&label));
        const int middle = (row.top + row.bottom) / 2;
        const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
        {
            const TPrintedImage shown = ClientPixels(list);
            EXPECT_EQ(shown.At(label.right - 3, middle), ColorToRGB(kSelectionColor));
            EXPECT_GT(ad::test::CountPixels(shown, label, ColorToRGB(kSelectionInk)), 5) << "the caption in the selection's ink";
            EXPECT_EQ(ad::test::CountPixels(shown, row, highlight), 0);
            // Beyond the first column: the row's body where the whole row is selected.
            EXPECT_EQ(shown.At(row.right - 3, middle), ColorToRGB(wholeRow ? kSelectionColor : kEditColor));
            EXPECT_EQ(shown.At(label.right - 3, middle + (row.bottom - row.top)), ColorToRGB(kEditColor));
        }
        // The list keeps showing its selection without the focus: in the other state.
        ::SetFocus(edit->Handle());
        Repaint(list);
        {
            const TPrintedImage shown = ClientPixels(list);
            EXPECT_EQ(shown.At(label.right - 3, middle), ColorToRGB(kSelectionUnfocused));
            EXPECT_GT(ad::test::CountPixels(shown, label, ColorToRGB(kSelectionUnfocusedInk)), 5);
            EXPECT_EQ(ad::test::CountPixels(shown, row, ::GetSysColor(COLOR_BTNFACE)), 0);
        }
    }
}

}  // namespace
}  // namespace ad::skin::adapters
