// The WWEdit combo adapter: an edit-like control with a drop-down button of
// its own paints as a combo with a scroll-bar-wide button (a simple combo
// box has none), and the list box it makes as its child for its drop-down
// list is skinned as an edit in the EDIT section.
#include "skin/adapters/SkWWComboBoxWnd.h"

#include <gtest/gtest.h>

#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;

TSkAdapterPtr<TSkWWComboBoxWnd> AttachWW(TWinControl* control, TSkinManager& manager) {
    TSkSkinParams params;
    params.Control = control;
    return TSkMainWnd::Create<TSkWWComboBoxWnd>(control->Handle(), nullptr, &manager, params);
}

TEST(SkWWComboBoxWnd, TheButtonIsAScrollBarWideButASimpleComboBoxHasNone) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TForm form(nullptr);
    form.SetBounds(60, 60, 320, 200);
    auto* edit = new TEdit(&form);  // the shape of a WWEdit control: an edit with a button of its own
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 160, 24);
    auto* dropDown = new TComboBox(&form);
    dropDown->SetParent(&form);
    dropDown->SetBounds(10, 50, 160, 24);
    auto* simple = new TComboBox(&form);
    simple->Style = TComboBoxStyle::csSimple;
    simple->SetParent(&form);
    simple->SetBounds(10, 90, 160, 60);
    form.SetActiveControl(simple);  // the buttons measured show their look without the focus
    form.Show();
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        const char* name;
        TWinControl* control;
        bool rightToLeft;
        int width;
    } cases[] = {
        {"an edit-like control", edit, false, w},
        {"read from right to left", edit, true, w},
        {"a drop-down combo box", dropDown, false, w},
        {"a simple combo box", simple, false, 0},
    };
    for (const Case& c : cases) {
        HWND wnd = c.control->Handle();
        const LONG_PTR ex = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, c.rightToLeft ? ex | WS_EX_RTLREADING : ex & ~LONG_PTR(WS_EX_RTLREADING));
        auto adapter = AttachWW(c.control, skin.Manager);
        RECT window{};
        ::GetWindowRect(wnd, &window);
        const int width = window.right - window.left, height = window.bottom - window.top;
        const int left = c.rightToLeft ? 2 : width - c.width - 2;
        EXPECT_EQ(adapter->HasButton(), c.width > 0) << c.name;
        EXPECT_EQ(adapter->ButtonRect(), TRect(left, 2, left + c.width, height - 2)) << c.name;
        if (c.width > 0 && !c.rightToLeft) {
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErasedNow);
            const TRect button = adapter->ButtonRect();
            EXPECT_EQ(ad::test::ShownWindowPixel(wnd, button.Left + 2, button.Top + 2), kComboBtnNormal) << c.name;
        }
        adapter.reset();
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ex);
    }
}

TEST(SkWWComboBoxWnd, TheListBoxItMakesIsSkinnedAsAnEdit) {
    TAdapterSkinFixture skin{ItemViewSkin()};
    TForm form(nullptr);
    form.SetBounds(60, 60, 320, 240);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 150);
    form.Show();
    auto made = CreateAdapter(akWWEdit, edit->Handle(), &skin.Manager, [&] {
        TSkSkinParams params;
        params.Control = edit;
        return params;
    }());
    auto* adapter = dynamic_cast<TSkWWComboBoxWnd*>(made.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->List(), nullptr);
    // The control makes its drop-down list as a child list box.
    auto* list = new TListBox(edit);
    list->SetParent(edit);
    list->SetBounds(0, 30, 150, 80);
    list->Handle();
    ASSERT_EQ(adapter->List(), list->Handle());
    ASSERT_NE(adapter->ListData(), nullptr);
    EXPECT_EQ(adapter->ListData()->SkinSection(), "EDIT");
    ASSERT_NE(adapter->ListAdapter(), nullptr);
    EXPECT_EQ(adapter->ListAdapter()->WindowHandle(), list->Handle());
    ::RedrawWindow(list->Handle(), nullptr, nullptr, kRedrawFrameErasedNow);
    EXPECT_EQ(ad::test::ShownPixel(list->Handle(), 5, 40), kEditColor);
    made.reset();  // the list's adapter and data go with it
    EXPECT_EQ(TSkMainWnd::GetAdapter(list->Handle()), nullptr);
}

}  // namespace
}  // namespace ad::skin::adapters
