// The provider's message table on real forms: a menu bar that comes after
// the skin, and the rows that only keep state, seen through the provider's
// members and a spy below it.
#include <gtest/gtest.h>

#include "framework/Menus.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/forms/SkinFormsTestKit.h"
#include "skin/forms/SkinMenus.h"

namespace ad::skin::forms::test {
namespace {

constexpr TColor kMenuLineColor = 0x50A050;  // red and blue equal: one value as TColor and 0xRRGGBB

uint32_t CachePixel(TSkinProvider& p, int x, int y) {
    return GetPixel32(p.SkinData->CacheImage->View(), x, y) & 0xFFFFFFu;
}

// The items of the window's menu bar that the system leaves to their owner.
int OwnerDrawnBarItems(HWND wnd) {
    HMENU bar = ::GetMenu(wnd);
    int count = 0;
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        if (::GetMenuItemInfoW(bar, UINT(i), TRUE, &info) && (info.fType & MFT_OWNERDRAW) &&
            TMenuItem::FromItemData(info.dwItemData))
            ++count;
    }
    return count;
}

class SkinProviderMessages : public ::testing::Test {
protected:
    SkinProviderMessages() {
        Skin.Write("MenuLine", FormSkin(true, kFormColor, false,
                                        "[MENULINE]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kMenuLineColor) + "\r\n"));
        Skin.Manager->SetSkinName("MenuLine");
    }
    TFormSkinFixture Skin;
};

TEST_F(SkinProviderMessages, AMenuBarGivenToASkinnedFormIsPaintedAndDrawnByTheSkin) {
    auto form = ShownForm();
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    auto* menu = new TMainMenu(form.get());
    TMenuItem* file = menu->Items().Add("&File");
    file->Add("&Open");
    menu->Items().Add("&Help");
    form->SetMenu(menu);
    ad::test::PumpPending();
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

    EXPECT_TRUE(p->MenuLineSkinned());
    EXPECT_TRUE(menu->OwnerDraw);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(file));
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 2) << "the bar is made again with owner-drawn items";
    // The band right of the last item shows the menu line's section.
    RECT window{}, help{};
    ::GetWindowRect(wnd, &window);
    ASSERT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), 1, &help));
    ASSERT_TRUE(p->SkinData->CacheImage);
    EXPECT_EQ(CachePixel(*p, help.right - window.left + 4, help.top - window.top + 2), uint32_t(kMenuLineColor));

    // Without the skin the system draws the bar again.
    Skin.Manager->SetActive(false);
    ad::test::PumpPending();
    EXPECT_FALSE(p->MenuLineSkinned());
    EXPECT_FALSE(menu->OwnerDraw);
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 0);
}

TEST_F(SkinProviderMessages, AChangedBarIsSkinnedAgainButTheRebuildsOwnNoticeIsNot) {
    TMainMenu* menu = nullptr;
    auto form = ShownFormWithMenu(menu);
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(p->MenuLineSkinned());
    // A rebuild by the provider holds painting: its notice leaves the line skinned.
    EXPECT_TRUE(p->RebuildMenu());
    EXPECT_TRUE(p->MenuLineSkinned());
    // An item added by the program: the next frame paint skins the new bar.
    menu->Items().Add("&Tools");
    menu->Rebuild();
    EXPECT_FALSE(p->MenuLineSkinned());
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(p->MenuLineSkinned());
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 3);
}

}  // namespace
}  // namespace ad::skin::forms::test
