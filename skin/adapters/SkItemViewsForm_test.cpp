// A window holding a list view, a tree view and combo boxes, adapted with
// the fixture skin: what a person looks at (saved as a screenshot when
// AD_SCREENSHOT_DIR is set), and the skin's colours where the form's image
// shows each control.
#include <gtest/gtest.h>

#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::ShownPixel;

// Inserts a text-only item as the last child of parent (TVI_ROOT for a top-level item) and returns
// the handle the tree gives back. The const_cast is needed only because TVITEMW's pszText is a
// non-const pointer.
HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// All controls are built and filled before any adapter is made, so each adapter attaches to a
// window that already has its columns, items and selection, and one whole redraw then paints
// everything in the skin.
TEST(SkItemViewsForm, AListTreeAndCombosShowTheSkin) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    THostWindow host{620, 380};
    HWND list = AddChild(host.Handle(), WC_LISTVIEWW, LVS_REPORT, 10, 10, 360, 200);
    AddColumn(list, 0, L"Name", 140);
    AddColumn(list, 1, L"Size", 90, LVCFMT_RIGHT);
    AddColumn(list, 2, L"Kind", 100);
    // The header belongs to the list view, so its handle comes from LVM_GETHEADER rather than from
    // AddChild.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    // The first column's format is read before HDF_SORTUP is added, so its existing format bits
    // survive. Setting fmt to HDF_SORTUP alone would drop them.
    HDITEMW sorted{};
    sorted.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&sorted));
    sorted.fmt |= HDF_SORTUP;
    ::SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&sorted));
    // Forty rows are more than the 200-pixel-high list shows at once.
    AddItems(list, 40);

    HWND tree = AddChild(host.Handle(), WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 390, 10,
                         210, 200);
    // One root with three children, expanded so that all four rows show.
    HTREEITEM root = AddTreeItem(tree, TVI_ROOT, L"Programs");
    for (const wchar_t* name : {L"Editors", L"Games", L"Tools"}) AddTreeItem(tree, root, name);
    ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));

    HWND dropList = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 225, 170, 150);
    HWND dropDown = AddChild(host.Handle(), WC_COMBOBOXW, CBS_DROPDOWN, 200, 225, 170, 150);
    HWND simple = AddChild(host.Handle(), WC_COMBOBOXW, CBS_SIMPLE, 390, 225, 210, 110);
    // Each combo gets six items with the second one selected, so every face has text to show.
    for (HWND combo : {dropList, dropDown, simple}) {
        AddComboItems(combo, 6);
        ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
    }

    // The adapters are kept in variables until the test ends, so the skin stays on while the
    // pixels are read.
    auto listAdapter = TSkMainWnd::Create<TSkListViewWnd>(list, nullptr, &skin.Manager, {});
    auto treeAdapter = TSkMainWnd::Create<TSkTreeViewWnd>(tree, nullptr, &skin.Manager, {});
    std::vector<TSkAdapterPtr<TSkComboBoxWnd>> combos;
    for (HWND combo : {dropList, dropDown, simple})
        combos.push_back(TSkMainWnd::Create<TSkComboBoxWnd>(combo, nullptr, &skin.Manager, {}));
    ::RedrawWindow(host.Handle(), nullptr, nullptr, kRedrawWholeNow);
    ad::test::PumpPending();
    ad::test::SaveScreenshot(host.Handle(), "item_view_adapters");

    // Column 2's own rectangle; its bottom-right corner 3 pixels in lies beyond its caption, so
    // only the section's face shows there.
    RECT column{};
    ::SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(ShownPixel(header, column.right - 3, column.bottom - 3), kHeaderNormal);
    RECT client{};
    ::GetClientRect(tree, &client);
    // The tree's bottom-right corner lies below its four rows, where only the control's background
    // shows.
    EXPECT_EQ(ShownPixel(tree, client.right - 5, client.bottom - 5), kEditColor);
    // ButtonRect is measured from the window's top-left corner, not its client area. It is
    // therefore offset by the window rectangle into screen coordinates and then turned into client
    // coordinates for ShownPixel.
    const TRect button = combos[0]->ButtonRect();
    RECT frame{};
    ::GetWindowRect(dropList, &frame);
    POINT inside{frame.left + button.Left + 2, frame.top + button.Top + 2};
    ::ScreenToClient(dropList, &inside);
    EXPECT_EQ(ShownPixel(dropList, inside.x, inside.y), kComboBtnNormal);
}

}  // namespace
}  // namespace ad::skin::adapters
