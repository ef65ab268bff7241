// The skinned menus: switching menus on and off, measuring with a fixed
// font and its cache, the extra line, and drawing items onto a memory DC.
#include "skin/forms/SkinMenus.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using namespace test;

TEST(SkinableMenus, SwitchingAPopupInstallsAndRemovesOnlyTheSkinsHandlers) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    TPopupMenu popup(nullptr);
    auto* plain = popup.Items().Add("Plain");
    auto* own = popup.Items().Add("Own");
    auto* sub = plain->Add("Sub");
    int ownDraws = 0;
    own->OnAdvancedDrawItem = [&](TObject*, TCanvas&, const TRect&, TOwnerDrawState) { ownDraws++; };

    menus.SetMenuSkinned(&popup, true);
    EXPECT_TRUE(popup.OwnerDraw);
    EXPECT_TRUE(popup.MenuAnimation & maNone);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(plain));
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(sub));
    EXPECT_TRUE(own->OnMeasureItem);  // the skin measures it, its own event draws it

    menus.SetMenuSkinned(&popup, false);
    EXPECT_FALSE(popup.OwnerDraw);
    EXPECT_FALSE(popup.MenuAnimation & maNone);
    EXPECT_FALSE(plain->OnMeasureItem || plain->OnAdvancedDrawItem);
    EXPECT_FALSE(sub->OnAdvancedDrawItem);
    ASSERT_TRUE(own->OnAdvancedDrawItem);  // never the skin's to remove
    TCanvas canvas;
    own->OnAdvancedDrawItem(own, canvas, {}, 0);
    EXPECT_EQ(ownDraws, 1);

    // With skinned popups off a popup is switched on without owner drawing.
    fixture.Manager->SetSkinnedPopups(false);
    menus.SetMenuSkinned(&popup, true);
    EXPECT_FALSE(popup.OwnerDraw);
}

TEST(SkinableMenus, TheManagerSwitchesTheApplicationsMenusWithTheSkinAndSkinnedPopups) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    EXPECT_TRUE(menus.Active());
    auto* popup = new TPopupMenu(Application);  // found through the application's components
    auto* item = popup->Items().Add("Item");
    menus.SyncActive();
    menus.SetActive(true);
    EXPECT_TRUE(popup->OwnerDraw);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(item));
    fixture.Manager->SetSkinnedPopups(false);
    EXPECT_FALSE(menus.Active());
    EXPECT_FALSE(popup->OwnerDraw);
    EXPECT_FALSE(TSkinableMenus::HasSkinHandlers(item));
    fixture.Manager->SetSkinnedPopups(true);
    EXPECT_TRUE(popup->OwnerDraw);
    fixture.Manager->SetActive(false);
    EXPECT_FALSE(menus.Active());
    EXPECT_FALSE(TSkinableMenus::HasSkinHandlers(item));
    delete popup;
}

// A fixed-pitch font as the menu font: sizes follow from the character width.
struct TFixedMenuFont {
    explicit TFixedMenuFont(TSkinManager& manager) {
        TFont font;
        font.SetName("Courier New");
        font.SetPitch(TFontPitch::fpFixed);
        font.SetHeight(-13);
        manager.MenuSupport.SetFont(font);
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope selected(dc.Get(), manager.MenuSupport.MenuFontOverride()->Handle());
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc.Get(), &tm);
        CharWidth = tm.tmAveCharWidth;
        LineHeight = tm.tmHeight;
    }
    int CharWidth = 0, LineHeight = 0;
};

TEST(SkinableMenus, MeasuresItemsByKindWithTheMenuFont) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    const TFixedMenuFont font(*fixture.Manager);
    ASSERT_GT(font.CharWidth, 0);
    TPopupMenu popup(nullptr);
    const int m = menus.Margin, s = menus.Spacing, cw = font.CharWidth, lh = font.LineHeight;
    auto* open = popup.Items().Add("Open");
    open->ShortCut = scCtrl | 'O';
    popup.Items().Add("-");
    popup.Items().Add("-Title-");
    auto* big = popup.Items().Add("Big");
    big->Bitmap = OwnedBitmap(::CreateBitmap(24, 30, 1, 32, nullptr));
    struct Case {
        int index;
        int width, height;
    } cases[] = {
        // "Open", a tab to the eighth column, "Ctrl+O"; two glyph widths, three margins and the spacing.
        {0, 14 * cw + 2 * 16 + 3 * m + s, std::max(lh, 16) + 2 * m + 2},
        {1, 1, 2},
        {2, 5 * cw, lh + 2 * m + 3},  // a caption item: the word without its hyphens
        {3, 3 * cw + 2 * 24 + 3 * m + s, std::max(lh, 30) + 2 * m + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(popup.Items().Items(c.index)->Caption);
        int width = 0, height = 0;
        menus.MeasureItem(popup.Items().Items(c.index), width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(SkinableMenus, AnItemIsMeasuredOncePerTextAndFont) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    TFixedMenuFont font(*fixture.Manager);
    TPopupMenu popup(nullptr);
    for (int i = 0; i < 50; ++i) popup.Items().Add("Program " + std::to_string(i));
    auto measureAll = [&] {
        for (int i = 0; i < popup.Items().Count(); ++i) {
            int w = 0, h = 0;
            menus.MeasureItem(popup.Items().Items(i), w, h);
        }
    };
    measureAll();
    const int first = menus.TextMeasureCount();
    EXPECT_EQ(first, 50);
    measureAll();
    measureAll();
    EXPECT_EQ(menus.TextMeasureCount(), first);  // answered from the cache
    popup.Items().Items(3)->Caption = "Renamed";
    measureAll();
    EXPECT_EQ(menus.TextMeasureCount(), first + 1);
    TFont bigger;
    bigger.SetHeight(-20);
    fixture.Manager->MenuSupport.SetFont(bigger);  // another font: every item again
    measureAll();
    EXPECT_EQ(menus.TextMeasureCount(), first + 1 + 50);
}

TEST(SkinableMenus, TheExtraLineIsAskedForUnlessTheFirstItemSelectsSkins) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    fixture.Manager->MenuSupport.UseExtraLine = true;
    int asked = 0;
    fixture.Manager->OnGetMenuExtraLineData = [&](TMenuItem*, std::string&, std::string& caption, OwnedBitmap&,
                                                  bool&) {
        asked++;
        caption = "&Appdeck";
    };
    for (const char* firstName : {"Programs", "SkinSelectItem"}) {
        SCOPED_TRACE(firstName);
        menus.ClearMenuCache();
        asked = 0;
        TPopupMenu popup(nullptr);
        auto* first = popup.Items().Add("First");
        first->Name = firstName;
        int withLine = 0, h = 0;
        menus.MeasureItem(first, withLine, h);
        const bool line = std::string(firstName) != "SkinSelectItem";
        EXPECT_EQ(asked, line ? 1 : 0);
        TSkPopupCache* entry = menus.GetPopupCache(first, nullptr, false);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(menus.ExtraLineWidth(entry), line ? fixture.Manager->MenuSupport.ExtraLineWidth : 0);
        if (line) {
            EXPECT_EQ(entry->LineCaption, "Appdeck");
        }
        // The band widens the items of the first column only.
        fixture.Manager->MenuSupport.UseExtraLine = false;
        int without = 0;
        menus.MeasureItem(first, without, h);
        fixture.Manager->MenuSupport.UseExtraLine = true;
        EXPECT_EQ(withLine - without, line ? fixture.Manager->MenuSupport.ExtraLineWidth : 0);
    }
}

// An item drawn through the framework's owner-draw path onto a memory DC:
// the message goes to owner, the window the menu shows for, when one is given.
struct TDrawnItem {
    TDrawnItem(TMenuItem* item, UINT state, int width, int height, HWND owner = nullptr)
        : dib(width, height), dc(::CreateCompatibleDC(nullptr)) {
        selected.emplace(dc.Get(), dib.Get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemState = state;
        dis.hDC = dc.Get();
        dis.rcItem = {0, 0, width, height};
        dis.itemData = reinterpret_cast<ULONG_PTR>(item);
        Taken = owner ? ::SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)) != 0
                      : TMenuItem::HandleOwnerDrawMessage(WM_DRAWITEM, reinterpret_cast<LPARAM>(&dis));
    }
    TColor Pixel(int x, int y) const { return TColor(::GetPixel(dc.Get(), x, y)); }
    DibSection32 dib;
    OwnedMemoryDC dc;
    std::optional<SelectObjectScope> selected;
    bool Taken = false;
};

TEST(SkinableMenus, DrawsItemStatesCheckGlyphsAndDisabledItemsFromTheSkin) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    TPopupMenu popup(nullptr);
    auto* checked = popup.Items().Add("Checked");
    checked->Checked = true;
    auto* disabled = popup.Items().Add("Disabled");
    disabled->Enabled = false;
    menus.SetMenuSkinned(&popup, true);
    int w = 0, h = 0;
    menus.MeasureItem(checked, w, h);
    const int checkX = menus.Margin + (16 - kCheckSize) / 2 + kCheckSize / 2, checkY = h / 2;
    struct Case {
        UINT state;
        TColor background, check;
    } cases[] = {{0, kItemNormal, kCheckNormal}, {ODS_SELECTED, kItemSelected, kCheckSelected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TDrawnItem drawn(checked, c.state, w, h);
        ASSERT_TRUE(drawn.Taken);
        EXPECT_EQ(drawn.Pixel(w - 2, h / 2), c.background);  // right of the text and the shortcut
        EXPECT_EQ(drawn.Pixel(checkX, checkY), c.check);
        // Text leaves no see-through pixels (a layered popup would show what lies behind).
        ::GdiFlush();
        size_t clear = 0;
        for (size_t i = 0; i < drawn.dib.PixelCount(); ++i) clear += (drawn.dib.Bits()[i] >> 24) != 0xFF;
        EXPECT_EQ(clear, 0u);
    }
    // A disabled item is blended towards the frame's pixels under it.
    TDrawnItem grey(disabled, ODS_GRAYED, w, h);
    const TColor px = grey.Pixel(w - 2, h / 2);
    EXPECT_NE(px, kItemNormal);
    EXPECT_EQ(px & 0xFF, ((kItemNormal & 0xFF) * 100 + (kMenuFrame & 0xFF) * 156) >> 8);
    EXPECT_EQ(menus.PopupCacheCount(), 1);  // one frame for the popup, keyed by its first item
}

TEST(SkinableMenus, SeparatorsAndCaptionItemsTakeTheirSections) {
    TMenuSkinFixture fixture;
    TSkinableMenus& menus = fixture.Menus();
    TPopupMenu popup(nullptr);
    auto* line = popup.Items().Add("-");
    auto* caption = popup.Items().Add("-Games-");
    menus.SetMenuSkinned(&popup, true);
    const int w = 120;
    TDrawnItem separator(line, 0, w, 2);
    EXPECT_EQ(separator.Pixel(w - menus.Margin - 1, 0), kDivider);
    EXPECT_NE(separator.Pixel(w - menus.Margin - 1, 1), kDivider);
    TDrawnItem title(caption, 0, w, 20);
    EXPECT_EQ(title.Pixel(2, 2), kCaptionItem);
}

// The frame's icon column (the ICOLINE section, as wide as the text start:
// margin, picture and spacing) runs down beside the items: an item whose
// normal state lets the frame through shows it, and the frame beside it; a
// selected item covers both; a separator's line starts after it.
TEST(SkinableMenus, TheIconColumnShowsBesideItemsThatLetTheFrameThrough) {
    TMenuSkinFixture fixture({.SeeThroughItems = true});
    TSkinableMenus& menus = fixture.Menus();
    TPopupMenu popup(nullptr);
    auto* restore = popup.Items().Add("Restore");
    auto* line = popup.Items().Add("-");
    auto* close = popup.Items().Add("Close");
    menus.SetMenuSkinned(&popup, true);
    int w = 0, h = 0;
    menus.MeasureItem(restore, w, h);
    w = menus.PopupWidth(&popup.Items());  // the items' width in the popup
    const int column = menus.Margin + 16 + menus.Spacing;
    struct Point {
        int x, y;
        TColor colour;
    };
    const struct Case {
        const char* name;
        TMenuItem* item;
        UINT state;
        int height;
        std::vector<Point> points;
    } cases[] = {
        {"normal", restore, 0, h, {{0, h / 2, kIcoLine}, {column - 1, 0, kIcoLine}, {column, 0, kMenuFrame}, {w - 2, h / 2, kMenuFrame}}},
        {"last", close, 0, h, {{0, h - 1, kIcoLine}, {column - 1, h / 2, kIcoLine}, {w - 2, h - 1, kMenuFrame}}},
        {"selected", restore, ODS_SELECTED, h, {{0, h / 2, kItemSelected}, {column - 1, 0, kItemSelected}, {w - 2, h / 2, kItemSelected}}},
        {"separator", line, 0, 2, {{0, 0, kIcoLine}, {column - 1, 1, kIcoLine}, {column, 1, kMenuFrame}, {w - menus.Margin - 1, 0, kDivider}}},
    };
    for (const Case& c : cases) {
        TDrawnItem drawn(c.item, c.state, w, c.height);
        ASSERT_TRUE(drawn.Taken) << c.name;
        for (const Point& p : c.points)
            EXPECT_EQ(drawn.Pixel(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
}

// A picture of two colours, left and right half, that no skin section has.
constexpr TColor kGlyphLeft = 0x2060A0, kGlyphRight = 0xA06020;
OwnedBitmap TwoColourGlyph(int size) {
    DibSection32 dib(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TColor c = x < size / 2 ? kGlyphLeft : kGlyphRight;  // 0x00BBGGRR to the DIB's 0xAARRGGBB
            dib.Bits()[y * size + x] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        }
    return dib.Release();
}

// A popup the form owns, made after the skin came and filled later still, as
// the launcher makes its tray menu: the form switches it to the skin when it
// is activated, and the items added since get the skin's drawing when their
// popup opens for the form. Measured and drawn through the form's window,
// each item shows the skin's state colours, its picture as it is (never
// inverted) and a gap between picture and text.
TEST(SkinableMenus, AFormsPopupMadeAndFilledLaterIsDrawnByTheSkin) {
    TMenuSkinFixture fixture({.Form = true});
    TSkinableMenus& menus = fixture.Menus();
    TForm form(nullptr);
    auto* popup = new TPopupMenu(&form);  // the manager's switch-on did not see it
    auto* early = popup->Items().Add("Early");
    form.SetBounds(60, 60, 240, 160);
    form.Show();
    ad::test::PumpPending();
    ASSERT_NE(TSkinProvider::OfWindow(form.Handle()), nullptr);
    EXPECT_TRUE(popup->OwnerDraw);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(early));

    auto* category = popup->Items().Add("Tools");
    auto* program = category->Add("Editor");
    program->Bitmap = TwoColourGlyph(16);
    std::vector<TMenuItem*> commands;
    OwnedMenu built = popup->BuildMenu(commands);
    HMENU sub = ::GetSubMenu(built.Get(), 1);
    ::SendMessageW(form.Handle(), WM_INITMENUPOPUP, WPARAM(built.Get()), 0);
    ::SendMessageW(form.Handle(), WM_INITMENUPOPUP, WPARAM(sub), 1);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(category));
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(program));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA;
    ASSERT_TRUE(::GetMenuItemInfoW(sub, 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(info.hbmpItem, nullptr) << "the system never draws the picture itself";
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(program));

    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemData = info.dwItemData;
    ASSERT_TRUE(::SendMessageW(form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
    int w = 0, h = 0;
    menus.MeasureItem(program, w, h);
    EXPECT_EQ(int(mis.itemWidth), w);
    EXPECT_EQ(int(mis.itemHeight), h);
    const int glyphTop = (h - 16) / 2, glyphLeft = std::min(3, glyphTop);
    const int textLeft = 16 + 2 * menus.Margin + menus.Spacing;
    ASSERT_GT(textLeft, glyphLeft + 16);
    struct Case {
        UINT state;
        TColor background;
    } cases[] = {{0, kItemNormal}, {ODS_SELECTED, kItemSelected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TDrawnItem drawn(program, c.state, w, h, form.Handle());
        ASSERT_TRUE(drawn.Taken);
        EXPECT_EQ(drawn.Pixel(w - 2, h / 2), c.background);
        EXPECT_EQ(drawn.Pixel(glyphLeft, glyphTop), kGlyphLeft);
        EXPECT_EQ(drawn.Pixel(glyphLeft + 15, glyphTop + 15), kGlyphRight);
        EXPECT_EQ(drawn.Pixel(glyphLeft + 16, glyphTop), c.background);
        // Between the picture and the text only the background shows; the text begins after it.
        int firstText = w;
        for (int y = 0; y < h; ++y)
            for (int x = glyphLeft + 16; x < w - 2; ++x)
                if (drawn.Pixel(x, y) != c.background) firstText = std::min(firstText, x);
        EXPECT_GE(firstText, textLeft);
        EXPECT_LT(firstText, w / 2);
    }
}

}  // namespace
}  // namespace ad::skin::forms
