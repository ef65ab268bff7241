// A control's own popup menu wears the skin when it shows from a context-menu
// request: on the library's skinned controls (their skin data) and on
// adapted ones (the adapter), switched on while the manager is active and
// off while it is not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/Forms.h"
#include "framework/Menus.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/testkit/SkinDataTestKit.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

class TPlainAdapter : public adapters::TSkMainWnd {
protected:
    using TSkMainWnd::TSkMainWnd;
};

void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

// Right-clicks the control (WM_CONTEXTMENU as the system sends it) and
// answers whether its menu was owner-drawn when it showed; -1: no show.
int OwnerDrawnWhenShown(TWinControl& control, TPopupMenu& menu) {
    int seen = -1;
    menu.OnPopup = [&](TObject*) {
        seen = menu.OwnerDraw ? 1 : 0;
        ::SetTimer(nullptr, 0, 30, &EndMenuSoon);
    };
    POINT at{5, 5};
    ::ClientToScreen(control.Handle(), &at);
    ::SendMessageW(control.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control.Handle()),
                   MAKELPARAM(at.x, at.y));
    menu.OnPopup = nullptr;
    return seen;
}

TEST(ContextMenuSkinning, TheControlsMenuIsSkinnedExactlyWhileTheManagerIsActive) {
    struct TCase {
        std::string Name;
        // Makes the control on the form, with what skins it kept alive in keep.
        std::function<TWinControl*(TForm&, TSkinManager&, std::shared_ptr<void>& keep)> Make;
    };
    const TCase cases[] = {
        {"skin data of a skinned control",
         [](TForm& form, TSkinManager&, std::shared_ptr<void>&) -> TWinControl* {
             auto* panel = new datatest::TSkinTestPanel(&form);
             panel->SetParent(&form);
             return panel;
         }},
        {"adapter of a plain control",
         [](TForm& form, TSkinManager& manager, std::shared_ptr<void>& keep) -> TWinControl* {
             auto* panel = new TPanel(&form);
             panel->SetParent(&form);
             adapters::TSkSkinParams params;
             params.Control = panel;
             keep = std::shared_ptr<TPlainAdapter>(
                 adapters::TSkMainWnd::Create<TPlainAdapter>(panel->Handle(), nullptr, &manager, params));
             return panel;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMenuSkinFixture fixture;
        TForm form(nullptr);
        form.SetBounds(100, 100, 300, 200);
        std::shared_ptr<void> keep;
        TWinControl* control = c.Make(form, *fixture.Manager, keep);
        control->SetBounds(10, 10, 120, 80);
        auto* menu = new TPopupMenu(&form);
        menu->Items().Add("One");
        control->SetPopupMenu(menu);
        form.Show();
        ASSERT_FALSE(menu->OwnerDraw);

        EXPECT_EQ(OwnerDrawnWhenShown(*control, *menu), 1);
        EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(menu->Items().Items(0)));

        fixture.Manager->SetActive(false);
        EXPECT_EQ(OwnerDrawnWhenShown(*control, *menu), 0);
        EXPECT_FALSE(TSkinableMenus::HasSkinHandlers(menu->Items().Items(0)));
        form.Hide();
        keep.reset();
    }
}

}  // namespace
}  // namespace ad::skin::forms
