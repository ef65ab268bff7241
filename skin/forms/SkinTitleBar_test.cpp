// The title bar component alone (measurement, layout by alignment, tabs,
// clicks, drop-downs, change notices) and on a skinned form (hit codes,
// clicks through the non-client messages, the caption beside the items).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "framework/WindowSubclass.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/SkinStretch.h"
#include "skin/forms/SkinTitleBar.h"
#include "skin/engine/win/SkinText.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {
namespace {

using namespace test;

// An item of fixed size (no auto-size).
TSkTitleBarItem* FixedItem(TSkinTitleBar& bar, TSkItemAlign align, int width, int height = 18,
                           TSkBtnStyle style = bsButton) {
    TSkTitleBarItem* item = bar.AddItem();
    item->SetAutoSize(false);
    item->SetStyle(style);
    item->SetAlign(align);
    item->SetWidth(width);
    item->SetHeight(height);
    return item;
}

TEST(SkinTitleBar, OnAnythingButAFormItAborts) {
    TComponent owner(nullptr);
    try {
        TSkinTitleBar bar(&owner);
        FAIL() << "no exception";
    } catch (const EAbort& e) {
        EXPECT_STREQ(e.what(), "TSkinTitleBar component may be used with forms only!");
    }
}

TEST(SkinTitleBar, AutoSizeIsTwiceTheMarginAroundTheContentAndAtLeast16) {
    struct Case {
        TSkBtnStyle style;
        TSize content;
        int margin;
        TSize expected;
    } cases[] = {
        {bsButton, {0, 0}, 3, {16, 16}},   // empty
        {bsButton, {30, 13}, 3, {36, 19}},
        {bsMenu, {30, 13}, 3, {44, 19}},   // the menu button's extra 4 on each side
        {bsTab, {8, 8}, 3, {16, 16}},
        {bsButton, {30, 13}, 0, {30, 16}},
    };
    for (const Case& c : cases) {
        const TSize size = AutoSizeOfItem(c.style, c.content, c.margin);
        EXPECT_EQ(size.cx, c.expected.cx) << c.style << " " << c.content.cx;
        EXPECT_EQ(size.cy, c.expected.cy) << c.style << " " << c.content.cy;
    }

    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* empty = bar.AddItem();
    EXPECT_EQ(empty->Width(), 16);
    EXPECT_EQ(empty->Height(), 16);

    // A caption: its text width in the item's font plus the margins; a tab adds 4.
    TSkTitleBarItem* text = bar.AddItem();
    text->SetCaption("Settings");
    const TSize measured = MeasureFontText(text->FontData.UsedFont(100), "Settings", DT_SINGLELINE | DT_NOPREFIX, 0, false);
    EXPECT_EQ(text->Width(), std::max(16, 6 + measured.cx));
    EXPECT_EQ(text->Height(), std::max(16, 6 + measured.cy));
    text->SetStyle(bsTab);
    EXPECT_EQ(text->Width(), std::max(16, 6 + measured.cx + 4));
    EXPECT_EQ(text->Height(), std::max(16, 6 + measured.cy + 1));

    // A glyph of three frames counts one frame's width, then the spacing before the text.
    auto glyph = std::make_shared<TBitmap32>(3 * 12, 10);
    text->SetStyle(bsButton);
    text->SetGlyph(glyph);
    text->SetNumGlyphs(3);
    EXPECT_EQ(text->Width(), 6 + 12 + 4 + measured.cx);

    // A hidden item keeps its size; a spacer is never resized.
    TSkTitleBarItem* spacer = FixedItem(bar, tbaLeft, 40, 18, bsSpacing);
    spacer->SetAutoSize(true);
    EXPECT_EQ(spacer->Width(), 40);
}

TEST(SkinTitleBar, ItemsAreLaidOutPerAlignmentGroup) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    bar.RightSpacing = 5;
    TSkTitleBarItem* l1 = FixedItem(bar, tbaLeft, 20);
    TSkTitleBarItem* r1 = FixedItem(bar, tbaRight, 30);
    TSkTitleBarItem* c1 = FixedItem(bar, tbaCenter, 40);
    TSkTitleBarItem* l2 = FixedItem(bar, tbaLeft, 25, 20, bsMenu);
    TSkTitleBarItem* s1 = FixedItem(bar, tbaCenterInSpace, 10, 12, bsTab);
    TSkTitleBarItem* r2 = FixedItem(bar, tbaRight, 15, 16, bsInfo);
    TSkTitleBarItem* hidden = FixedItem(bar, tbaLeft, 50);
    hidden->SetVisible(false);

    TSkTitleBarArea area;
    area.Left = 30;
    area.Right = 250;
    area.Top = 2;
    area.Bottom = 28;
    area.CentreY = 15;
    area.TitleWidth = 300;
    bar.ArrangeItems(area);

    // Left group from the left edge; right group ends RightSpacing before the
    // right edge; the centre group is centred between the left edge and the
    // title's width; centre-in-space takes the middle of what the left and
    // right groups leave. Vertically: buttons and infos centred, menus at the
    // top, tabs at the bottom.
    const int rightSum = 5 + 30 + 15;
    const int space = (250 - rightSum) - (30 + 45);
    struct Row {
        TSkTitleBarItem* item;
        TRect expected;
    } rows[] = {
        {l1, {30, 15 - 9, 50, 15 + 9}},
        {l2, {50, 2, 75, 22}},
        {r1, {250 - rightSum, 6, 250 - rightSum + 30, 24}},
        {r2, {250 - rightSum + 30, 7, 250 - rightSum + 45, 23}},
        {c1, {30 + (300 - 30 - 40) / 2, 6, 30 + (300 - 30 - 40) / 2 + 40, 24}},
        {s1, {75 + (space - 10) / 2, 16, 75 + (space - 10) / 2 + 10, 28}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.item->Rect.Left, row.expected.Left) << row.item->Index();
        EXPECT_EQ(row.item->Rect.Top, row.expected.Top) << row.item->Index();
        EXPECT_EQ(row.item->Rect.Right, row.expected.Right) << row.item->Index();
        EXPECT_EQ(row.item->Rect.Bottom, row.expected.Bottom) << row.item->Index();
    }
    EXPECT_TRUE(IsEmpty(hidden->Rect));
}

TEST(SkinTitleBar, ATabDownReleasesTheRestOfItsGroupOnly) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* a = FixedItem(bar, tbaLeft, 20, 18, bsTab);
    TSkTitleBarItem* b = FixedItem(bar, tbaLeft, 20, 18, bsTab);
    TSkTitleBarItem* other = FixedItem(bar, tbaLeft, 20, 18, bsTab);
    a->GroupIndex = b->GroupIndex = 1;
    other->GroupIndex = 2;
    a->SetDown(true);
    other->SetDown(true);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down());
    EXPECT_EQ(b->State(), 2);
    EXPECT_EQ(a->State(), 0);

    // Pressing a tab does the same, and its release is no click.
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    bar.ItemMouseDown(*a, TMouseButton::mbLeft, {}, {});
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(other->Down());
    bar.ItemMouseUp(*a, TMouseButton::mbLeft, {});
    EXPECT_EQ(clicks, 0);
}

TEST(SkinTitleBar, OnlyALeftReleaseAfterALeftPressClicks) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* item = FixedItem(bar, tbaLeft, 20);
    std::vector<std::string> events;
    item->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, item);
        events.push_back("click");
    };
    item->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        events.push_back(b == TMouseButton::mbRight ? "rdown" : "down");
    };
    item->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        events.push_back(b == TMouseButton::mbRight ? "rup" : "up");
    };

    bar.ItemMouseDown(*item, TMouseButton::mbRight, {}, {});
    bar.ItemMouseUp(*item, TMouseButton::mbRight, {});
    bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});  // no press before
    bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {});
    bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {});  // already pressed: nothing
    bar.ItemMouseUp(*item, TMouseButton::mbRight, {});       // a right release keeps the press
    bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});
    EXPECT_EQ(events, (std::vector<std::string>{"rdown", "rup", "up", "down", "rup", "up", "click"}));
    EXPECT_EQ(item->MouseState, 1);

    events.clear();
    item->SetEnabled(false);
    bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {});
    bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});
    EXPECT_TRUE(events.empty());
}

TEST(SkinTitleBar, ADropDownOpensAtTheItemsBottomLeftThenClicks) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* item = FixedItem(bar, tbaLeft, 40, 20, bsMenu);
    TPopupMenu menu(&form);
    item->DropdownMenu = &menu;
    item->Rect = {50, 4, 90, 24};
    std::vector<TPoint> opened;
    int clicks = 0, shownDuringPopup = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    TSkinTitleBar::PopupSeam = [&](TPopupMenu& m, TPoint at) {
        EXPECT_EQ(&m, &menu);
        EXPECT_EQ(m.PopupComponent, &form);
        shownDuringPopup = item->State();
        opened.push_back(at);
    };
    // An empty menu does not open.
    bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {100, 200});
    bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(clicks, 1);

    menu.Items().Add("First");
    bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {100, 200});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (TPoint{150, 224}));
    EXPECT_EQ(shownDuringPopup, 2);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(item->MenuShown);
    bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});  // the press ended with the menu
    EXPECT_EQ(clicks, 2);
    TSkinTitleBar::PopupSeam = nullptr;
}

TEST(SkinTitleBar, DeleteItemRemovesTheItemAtAnIndexAndIgnoresOthers) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* a = FixedItem(bar, tbaLeft, 20);
    TSkTitleBarItem* b = FixedItem(bar, tbaLeft, 30);
    TSkTitleBarItem* c = FixedItem(bar, tbaLeft, 40);
    bar.DeleteItem(-1);
    bar.DeleteItem(3);
    EXPECT_EQ(bar.ItemCount(), 3);
    bar.DeleteItem(1);
    ASSERT_EQ(bar.ItemCount(), 2);
    EXPECT_EQ(bar.Items(0), a);
    EXPECT_EQ(bar.Items(1), c);
    EXPECT_EQ(c->Index(), 1);
    (void)b;
}

// What an item's handler saw of itself. A closure of one pointer lives inside
// the event object, that is inside the item, when the item's own event is
// called: deleting the item then frees the closure under the running handler.
struct TItemProbe {
    TSkTitleBarItem* item = nullptr;
    std::function<void()> action;  // what the handler does to the items
    int calls = 0;
    bool ranFromItem = false;
};

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The handler records whether its closure lies in its item, then runs the
// action; it reads nothing of its closure afterwards.
void ProbeFromHandler(TItemProbe* const* capture) {
    TItemProbe* const p = *capture;
    const uintptr_t self = Address(capture), item = Address(p->item);
    p->ranFromItem = self >= item && self < item + sizeof(TSkTitleBarItem);
    ++p->calls;
    p->action();
}

// Each event of an item may delete the item (a tab that closes itself, the
// replacement taking its place) or every item: the handler that runs is not
// freed under it, and the bar touches neither the deleted item nor the one
// that may have taken its memory.
TEST(SkinTitleBar, AnItemsEventMayDeleteItsItemOrEveryItem) {
    enum TEvent { evPress, evRelease, evClick, evMenuChoice };
    const struct Case {
        const char* name;
        TEvent event;
        bool clearAll;  // every item goes, else the item and a replacement comes
    } cases[] = {
        {"press deletes", evPress, false},
        {"release deletes", evRelease, false},
        {"click deletes", evClick, false},
        {"drop-down choice deletes", evMenuChoice, false},
        {"press clears", evPress, true},
        {"click clears", evClick, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        TSkinTitleBar bar(&form);
        TPopupMenu menu(&form);
        menu.Items().Add("Close");
        // A tab of the group stays down unless something presses another.
        TSkTitleBarItem* keeper = FixedItem(bar, tbaLeft, 20, 18, bsTab);
        keeper->GroupIndex = 1;
        keeper->SetDown(true);
        TSkTitleBarItem* item = FixedItem(bar, tbaLeft, 30, 18, c.event == evMenuChoice ? bsMenu : bsButton);
        if (c.event == evMenuChoice) item->DropdownMenu = &menu;
        bool deleted = false;

        TItemProbe probe;
        probe.item = item;
        TSkTitleBarItem* replacement = nullptr;
        bool reused = false;
        probe.action = [&] {
            deleted = true;
            if (c.clearAll) {
                while (bar.ItemCount() > 0) bar.DeleteItem(0);
                return;
            }
            const uintptr_t was = Address(probe.item);
            bar.DeleteItem(probe.item->Index());
            // A new tab of the group, most likely where the item was.
            replacement = FixedItem(bar, tbaLeft, 30, 18, bsTab);
            replacement->GroupIndex = 1;
            reused = Address(replacement) == was;
        };
        int otherEvents = 0;
        TItemProbe* const capture = &probe;
        const TMouseEvent mouseProbe = [capture](TObject*, TMouseButton, TShiftState, int, int) { ProbeFromHandler(&capture); };
        const TNotifyEvent clickProbe = [capture](TObject*) { ProbeFromHandler(&capture); };
        item->OnMouseDown = c.event == evPress ? mouseProbe : [&](TObject*, TMouseButton, TShiftState, int, int) { ++otherEvents; };
        item->OnMouseUp = c.event == evRelease ? mouseProbe : [&](TObject*, TMouseButton, TShiftState, int, int) { ++otherEvents; };
        item->OnClick = c.event == evClick ? clickProbe : [&](TObject*) { ++otherEvents; };
        TSkinTitleBar::PopupSeam = [&](TPopupMenu&, TPoint) {
            if (c.event == evMenuChoice) ProbeFromHandler(&capture);
        };

        bar.ItemMouseDown(*item, TMouseButton::mbLeft, {}, {});
        if (!deleted) bar.ItemMouseUp(*item, TMouseButton::mbLeft, {});
        TSkinTitleBar::PopupSeam = nullptr;

        EXPECT_TRUE(deleted);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_FALSE(probe.ranFromItem) << "the handler's closure was freed while it ran";
        // The events before the deleting one ran; none after it.
        const int before[] = {0, 1, 2, 1};
        EXPECT_EQ(otherEvents, before[c.event]);
        if (c.clearAll) {
            EXPECT_EQ(bar.ItemCount(), 0);
            continue;
        }
        ASSERT_EQ(bar.ItemCount(), 2);
        ASSERT_NE(replacement, nullptr);
        SCOPED_TRACE(reused ? "the replacement took the item's memory" : "the replacement lies elsewhere");
        EXPECT_TRUE(keeper->Down());
        EXPECT_FALSE(replacement->Down());
        EXPECT_FALSE(replacement->Pressed);
        EXPECT_FALSE(replacement->MenuShown);
        EXPECT_EQ(replacement->MouseState, 0);
    }
}

TEST(SkinTitleBar, ScalingScalesFontsSpacingsAndFixedSizes) {
    TForm form(nullptr);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* fixed = FixedItem(bar, tbaLeft, 40, 20);
    fixed->FontData.Font.SetHeight(-12);
    TSkTitleBarItem* text = bar.AddItem();
    text->SetCaption("Scaled");
    const int before = text->Width();
    bar.ScaleItems(150);
    EXPECT_EQ(bar.ScalePercent(), 150);
    EXPECT_EQ(fixed->Width(), 60);
    EXPECT_EQ(fixed->Height(), 30);
    EXPECT_EQ(fixed->Spacing(), 6);
    EXPECT_EQ(fixed->FontData.Font.Height(), -18);
    EXPECT_GT(text->Width(), before);  // re-measured in the larger system font
    bar.ScaleItems(100);
    EXPECT_EQ(fixed->Width(), 40);
    EXPECT_EQ(text->Width(), before);
}

TEST(SkinTitleBar, ChangesAreToldToTheFormOncePerUpdate) {
    TForm form(nullptr);
    form.Tag = kNoSkinTag;
    form.SetBounds(0, 0, 200, 100);
    HWND wnd = form.Handle();
    int notices = 0;
    TWindowSubclass spy(wnd, [&](TMessage& m) {
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_TITLEBARCHANGED && m.LParam == 1) ++notices;
        return false;
    });
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* item = bar.AddItem();
    EXPECT_EQ(notices, 1);
    item->SetCaption("A");
    item->SetCaption("A");  // unchanged: no notice
    item->FontData.SetGlowSize(3);
    EXPECT_EQ(notices, 3);
    bar.BeginUpdate();
    item->SetCaption("B");
    item->SetWidth(50);
    bar.SetShowCaption(false);
    EXPECT_EQ(notices, 3);
    bar.EndUpdate();
    EXPECT_EQ(notices, 4);
}

TEST(SkinTitleBar, AChangeOfItsImageListReMeasuresTheItemsAndTellsTheForm) {
    TForm form(nullptr);
    form.Tag = kNoSkinTag;
    form.SetBounds(0, 0, 200, 100);
    int notices = 0;
    TWindowSubclass spy(form.Handle(), [&](TMessage& m) {
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_TITLEBARCHANGED && m.LParam == 1) ++notices;
        return false;
    });
    TImageList images(nullptr, 16, 16);
    const IconRef icon(::LoadIconW(nullptr, IDI_APPLICATION));
    ASSERT_EQ(images.AddIcon(icon), 0);
    TSkinTitleBar bar(&form);
    TSkTitleBarItem* item = bar.AddItem();
    item->SetImageIndex(0);
    bar.SetImages(&images);
    EXPECT_EQ(item->Width(), 2 * 3 + 16);
    const int before = notices;
    // The list is made again at a larger size and filled: the bar hears of it.
    images.SetSize(24, 24);
    ASSERT_EQ(images.AddIcon(icon), 0);
    images.Change();
    EXPECT_EQ(item->Width(), 2 * 3 + 24);
    EXPECT_EQ(item->Height(), 2 * 3 + 24);
    EXPECT_EQ(notices, before + 1);
    // A list the bar no longer uses is not heard.
    TImageList other(nullptr, 32, 32);
    bar.SetImages(&other);
    const int after = notices;
    images.Change();
    EXPECT_EQ(notices, after);
}

TEST(SkinTitleBar, TheMenuArrowIsPremultipliedAndItsKeyGoesTransparent) {
    struct Case {
        uint32_t stored, ready;  // 0xAARRGGBB
    } cases[] = {
        {0x00FF00FF, 0x00000000},  // clFuchsia: not arrow
        {0x7FFF00FF, 0x00000000},  // the key whatever its alpha byte
        {0x00000000, 0xFF000000},  // opaque black
        {0x00FFFFFF, 0xFFFEFEFE},  // opaque white: colour * 255 / 256
        {0xFF808080, 0x00000000},  // stored fully transparent
        {0x7F804020, 0x80402010},  // half: alpha 128, colour halved
    };
    TBitmap32 arrow(int(std::size(cases)), 1);
    for (size_t i = 0; i < std::size(cases); ++i) std::memcpy(arrow.View().Pixel(int(i), 0), &cases[i].stored, 4);
    PremultiplyMenuArrow(arrow.View());
    for (size_t i = 0; i < std::size(cases); ++i) {
        uint32_t v;
        std::memcpy(&v, arrow.View().Pixel(int(i), 0), 4);
        EXPECT_EQ(v, cases[i].ready) << i;
    }
}

TEST(SkinTitleBar, NineGridKeepsCornersStretchesTheRestAndSkipsTheKey) {
    // A 6 x 6 source: corners 2 x 2 in colour 1..4, edges 5, centre 6; one key pixel in the centre.
    TBitmap32 source(6, 6);
    const TImageView32 s = source.View();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const int col = x < 2 ? 0 : x < 4 ? 1 : 2, row = y < 2 ? 0 : y < 4 ? 1 : 2;
            uint32_t value = (col != 1 && row != 1) ? uint32_t(1 + (row / 2) * 2 + col / 2) : (col == 1 && row == 1) ? 6u : 5u;
            if (x == 2 && y == 2) value = 0xFF00FF;
            std::memcpy(s.Pixel(x, y), &value, 4);
        }
    TBitmap32 target(20, 12);
    const TImageView32 t = target.View();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const uint32_t bg = 0x77;
            std::memcpy(t.Pixel(x, y), &bg, 4);
        }
    StretchNineGridKeyed(t, s, {1, 1, 19, 11}, 2, 2, 2, 2, {0, 0, 6, 6});
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, t.Pixel(x, y), 4);
        return v;
    };
    EXPECT_EQ(at(0, 0), 0x77u);   // outside
    EXPECT_EQ(at(1, 1), 1u);      // top-left corner
    EXPECT_EQ(at(18, 1), 2u);     // top-right
    EXPECT_EQ(at(1, 10), 3u);     // bottom-left
    EXPECT_EQ(at(18, 10), 4u);    // bottom-right
    EXPECT_EQ(at(10, 1), 5u);     // top edge stretched
    EXPECT_EQ(at(1, 6), 5u);      // left edge
    EXPECT_EQ(at(15, 8), 6u);     // centre
    EXPECT_EQ(at(3, 3), 0x77u);   // the key pixel's stretch left the background
    // Borders wider than the source's own rectangle stay inside the source.
    StretchNineGridKeyed(t, s, {0, 0, 20, 12}, 9, 9, 9, 9, {0, 0, 6, 6});
}

// ---- On a skinned form ----

struct TBarForm {
    TBarForm() {
        bar = new TSkinTitleBar(skinned.form.get());
        button = FixedItem(*bar, tbaLeft, 30, 18);
        info = FixedItem(*bar, tbaLeft, 30, 18, bsInfo);
        off = FixedItem(*bar, tbaLeft, 30, 18);
        off->SetEnabled(false);
        skinned.PaintFrame();
        ad::test::PumpPending();
    }
    // Screen point of the centre of an item.
    LPARAM Centre(const TSkTitleBarItem& item) const {
        return ScreenPoint(skinned.wnd, (item.Rect.Left + item.Rect.Right) / 2, (item.Rect.Top + item.Rect.Bottom) / 2);
    }
    TSkinnedForm skinned;
    TSkinTitleBar* bar;
    TSkTitleBarItem* button;
    TSkTitleBarItem* info;
    TSkTitleBarItem* off;
};

TEST(SkinTitleBarOnForm, ItemsAnswerTheirHitCodesAndClickThroughTheNonClientMessages) {
    TBarForm f;
    ASSERT_NE(f.skinned.provider, nullptr);
    EXPECT_EQ(f.skinned.provider->TitleBar(), f.bar);
    HWND wnd = f.skinned.wnd;
    ASSERT_FALSE(IsEmpty(f.button->Rect));
    // The items start after the icon and lie on the title's centre line.
    EXPECT_GE(f.button->Rect.Left, f.skinned.provider->TitleLayout().IconRect().Right);
    EXPECT_EQ(f.button->Rect.Top, f.skinned.provider->TitleLayout().CentreY() - 9);
    EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, f.Centre(*f.button)), kHitTitleBarItem + 0);
    EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, f.Centre(*f.info)), HTCAPTION);  // never hit
    EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, f.Centre(*f.off)), HTCAPTION);   // disabled

    int clicks = 0, enters = 0, leaves = 0;
    f.button->OnClick = [&](TObject*) { ++clicks; };
    f.button->OnMouseEnter = [&](TObject*) { ++enters; };
    f.button->OnMouseLeave = [&](TObject*) { ++leaves; };
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(f.button->MouseState, 1);
    ::SendMessageW(wnd, WM_NCRBUTTONDOWN, kHitTitleBarItem, f.Centre(*f.button));
    ::SendMessageW(wnd, WM_NCRBUTTONUP, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_EQ(clicks, 0);
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_TRUE(f.button->Pressed);
    EXPECT_TRUE(f.skinned.provider->Captions().ElementPressed());
    ::SendMessageW(wnd, WM_NCLBUTTONUP, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(f.button->Pressed);
    EXPECT_GE(leaves, 1);

    // A release away from the item after a press on it is no click.
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, kHitTitleBarItem, f.Centre(*f.button));
    ::SendMessageW(wnd, WM_NCLBUTTONUP, HTCAPTION, ScreenPoint(wnd, f.skinned.form->Width() / 2, 8));
    EXPECT_EQ(clicks, 1);
}

TEST(SkinTitleBarOnForm, ADoubleClickOnAnItemIsItsSecondPressOnTheFormAndThroughTheBorder) {
    for (const bool borders : {false, true}) {
        SCOPED_TRACE(borders ? "border window" : "form");
        TBarForm f;
        TSkinProvider* provider = f.skinned.provider;
        ASSERT_NE(provider, nullptr);
        TSkBorderForm::AlphaShowsSeam = +[] { return true; };
        if (borders) {
            f.skinned.skin.Manager->SetExtendedBorders(true);
            ad::test::PumpPending();
            ASSERT_TRUE(provider->BorderForm() && provider->BorderForm()->Handle());
        }
        HWND wnd = f.skinned.wnd;
        // On the border window the messages come to it and go on with wParam -1.
        HWND target = borders ? provider->BorderForm()->Handle() : wnd;
        const WPARAM code = borders ? WPARAM(HTBORDER) : WPARAM(kHitTitleBarItem);
        LPARAM at = f.Centre(*f.button);
        if (borders) {
            RECT r{};
            ::GetWindowRect(target, &r);
            at = MAKELPARAM(r.left + (f.button->Rect.Left + f.button->Rect.Right) / 2,
                            r.top + (f.button->Rect.Top + f.button->Rect.Bottom) / 2);
        }
        int clicks = 0;
        f.button->OnClick = [&](TObject*) { ++clicks; };
        auto send = [&](UINT msg) {
            if (borders && msg == WM_NCLBUTTONUP) ::SendMessageW(wnd, msg, WPARAM(-1), at);
            else ::SendMessageW(target, msg, code, at);
        };
        send(WM_NCLBUTTONDOWN);
        send(WM_NCLBUTTONUP);
        send(WM_NCLBUTTONDBLCLK);
        EXPECT_TRUE(f.button->Pressed);
        send(WM_NCLBUTTONUP);
        EXPECT_EQ(clicks, 2);
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
}

// The title items fade on hover, stepped by hand, with the cursor put in.
struct TFadingBar {
    TFadingBar() {
        f.skinned.skin.Manager->Effects.SetAllowAnimation(true);
        TSkItemAnimation::CursorSeam = [this] { return cursor; };
        f.skinned.PaintFrame();
        ad::test::PumpPending();
    }
    ~TFadingBar() {
        TSkItemAnimation::CursorSeam = nullptr;
        f.skinned.skin.Manager->Effects.SetAllowAnimation(false);
    }
    TPoint ScreenCentre(const TSkTitleBarItem& item) const {
        const LPARAM at = f.Centre(item);
        return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    }
    TBarForm f;
    TPoint cursor;
};

TEST(SkinTitleBarOnForm, AHotItemFadesInOverItselfAndOutAgain) {
    TFadingBar b;
    TSkinProvider* provider = b.f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    TSkTitleBarItem& item = *b.f.button;
    HWND wnd = b.f.skinned.wnd;
    b.cursor = b.ScreenCentre(item);
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, b.f.Centre(item));
    ASSERT_TRUE(item.Animation);
    TSkItemAnimation& fade = *item.Animation;
    const int steps = fade.Steps;
    EXPECT_TRUE(fade.FadingIn());
    EXPECT_EQ(fade.Alpha(), 255 / steps);
    EXPECT_TRUE(fade.Enabled());
    HWND glow = fade.Window();
    ASSERT_NE(glow, nullptr);
    // A click-through layered window over the item.
    EXPECT_EQ(::GetWindowLongPtrW(glow, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TRANSPARENT);
    RECT over{};
    ::GetWindowRect(glow, &over);
    EXPECT_EQ(over.left, b.cursor.X - item.Rect.Width() / 2);
    EXPECT_EQ(over.right - over.left, item.Rect.Width());
    // The image under it keeps the normal look while the hot one fades in.
    const TImageView32 image = provider->SkinData->CacheImage->View();
    EXPECT_EQ(GetPixel32(image, item.Rect.Left + 1, item.Rect.Top + 1) & 0xFFFFFF,
              uint32_t(SwapRedBlue(kTitleItemColor)));
    int last = fade.Alpha();
    while (fade.Step()) {
        EXPECT_GT(fade.Alpha(), last);
        last = fade.Alpha();
    }
    EXPECT_EQ(fade.Alpha(), 255);
    EXPECT_FALSE(fade.Enabled());
    EXPECT_NE(fade.Window(), nullptr);  // the hot look stays shown

    // Leaving fades it out from where it was, then the window goes.
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(wnd, b.f.skinned.form->Width() / 2, 8));
    ASSERT_TRUE(item.Animation);
    EXPECT_FALSE(fade.FadingIn());
    EXPECT_LT(fade.Alpha(), 255);
    last = fade.Alpha();
    int more = 0;
    while (fade.Step()) {
        EXPECT_LT(fade.Alpha(), last);
        last = fade.Alpha();
        ++more;
    }
    EXPECT_EQ(more, steps - 2);
    EXPECT_EQ(fade.Window(), nullptr);
    EXPECT_FALSE(::IsWindow(glow));
}

TEST(SkinTitleBarOnForm, AFadeThatEndsWithTheCursorGoneTellsTheFormAndAPressDropsIt) {
    TFadingBar b;
    ASSERT_NE(b.f.skinned.provider, nullptr);
    TSkTitleBarItem& item = *b.f.button;
    HWND wnd = b.f.skinned.wnd;
    b.cursor = b.ScreenCentre(item);
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, b.f.Centre(item));
    ASSERT_TRUE(item.Animation);
    // The cursor left without a message: at the top of the fade the form hears it.
    b.cursor = {-500, -500};
    while (item.Animation->Step()) {
    }
    EXPECT_EQ(item.MouseState, 0);
    EXPECT_FALSE(item.Animation->FadingIn());

    // A press paints the pressed look in the image: no glow stays over it.
    b.cursor = b.ScreenCentre(item);
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, b.f.Centre(item));
    ASSERT_TRUE(item.Animation && item.Animation->Window());
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, kHitTitleBarItem, b.f.Centre(item));
    EXPECT_FALSE(item.Animation);
    ::SendMessageW(wnd, WM_NCLBUTTONUP, kHitTitleBarItem, b.f.Centre(item));
}

TEST(SkinTitleBarOnForm, AMenuButtonDrawsTheProgramsArrowWhenItHasOne) {
    TBarForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    TPopupMenu menu(f.skinned.form.get());
    menu.Items().Add("First");
    f.button->DropdownMenu = &menu;
    // A 5 x 3 arrow of pure red, opaque.
    auto arrow = std::make_unique<TBitmap32>(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t red = 0xFFFF0000;
            std::memcpy(arrow->View().Pixel(x, y), &red, 4);
        }
    f.bar->SetMenuArrow(std::move(arrow));
    f.skinned.PaintFrame();
    ad::test::PumpPending();
    const TImageView32 image = provider->SkinData->CacheImage->View();
    const TRect& r = f.button->Rect;
    const int x = r.Right - f.bar->ItemsMargin - 5 + 2, y = (r.Top + r.Bottom - 3) / 2 + 1;
    EXPECT_EQ(GetPixel32(image, x, y) & 0xFFFFFF, 0xFF0000u);
    // Without it the triangle of the text colour is drawn there instead.
    f.bar->SetMenuArrow(nullptr);
    f.skinned.PaintFrame();
    ad::test::PumpPending();
    EXPECT_NE(GetPixel32(provider->SkinData->CacheImage->View(), x, y) & 0xFFFFFF, 0xFF0000u);
    f.button->DropdownMenu = nullptr;
}

// A hint window that only records what it shows.
std::vector<std::string> gShownHints;
TRect gShownHintRect;
class TRecordingHint : public TAppHintWindow {
public:
    TRect CalcHintRect(int, const std::string&, void*) override { return {0, 0, 60, 18}; }
    void ActivateHintData(const TRect& rect, const std::string& hint, void*) override {
        gShownHints.push_back(hint);
        gShownHintRect = rect;
    }
    void ReleaseHint() override {}
    HWND WindowHandle() override { return nullptr; }
};

TEST(SkinTitleBarOnForm, AnItemsHintShowsWhileItIsHot) {
    TBarForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    f.button->Hint = "Go back";
    gShownHints.clear();
    const THintWindowClass hintClass = Application->HintWindowClass;
    Application->HintWindowClass = [] { return std::unique_ptr<TAppHintWindow>(new TRecordingHint); };
    const int pause = Application->HintPause;
    Application->HintPause = 0;  // at once
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_NE(provider->TitleBar()->ItemHint(), nullptr);
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(f.skinned.wnd, f.skinned.form->Width() / 2, 8));
    EXPECT_EQ(provider->TitleBar()->ItemHint(), nullptr);
    // With a pause, not at once.
    Application->HintPause = 500;
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, f.Centre(*f.button));
    EXPECT_EQ(provider->TitleBar()->ItemHint(), nullptr);
    // An item without a hint shows none.
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(f.skinned.wnd, f.skinned.form->Width() / 2, 8));
    Application->HintPause = 0;
    f.off->SetEnabled(true);
    f.skinned.PaintFrame();
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, kHitTitleBarItem + 2, f.Centre(*f.off));
    EXPECT_EQ(provider->TitleBar()->ItemHint(), nullptr);
    EXPECT_EQ(gShownHints, std::vector<std::string>{"Go back"});
    Application->HintPause = pause;
    Application->HintWindowClass = hintClass;
}

// A user title button with a hint shows it while it is hot, below and right
// of the mouse; it goes when the mouse leaves the button, and a button
// without a hint shows none.
TEST(SkinTitleBarOnForm, AHotTitleButtonShowsItsHintBelowRightOfTheMouse) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    p->TitleSettings().AddTitleButton({});
    p->TitleSettings().AddTitleButton({});
    p->TitleSettings().SetTitleButtonHint(0, "Keep on top");
    p->TitleLayout().Layout();
    f.PaintFrame();
    gShownHints.clear();
    const THintWindowClass hintClass = Application->HintWindowClass;
    Application->HintWindowClass = [] { return std::unique_ptr<TAppHintWindow>(new TRecordingHint); };
    auto centre = [&](int i) {
        const TRect& r = p->TitleSettings().TitleButtons()[size_t(i)].Run.Rect;
        return ScreenPoint(f.wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    const LPARAM at = centre(0);
    ::SetCursorPos(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, kHitTitleButton, at);
    EXPECT_NE(p->Captions().TitleButtonHint(), nullptr);
    EXPECT_EQ(gShownHints, std::vector<std::string>{"Keep on top"});
    EXPECT_EQ(gShownHintRect.Left, cursor.x + 8);
    EXPECT_EQ(gShownHintRect.Top, cursor.y + 16);
    // Moving over the same button shows it no second time.
    ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, kHitTitleButton, at);
    EXPECT_EQ(gShownHints.size(), 1u);
    ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(f.wnd, f.form->Width() / 2, 8));
    EXPECT_EQ(p->Captions().TitleButtonHint(), nullptr);
    ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, kHitTitleButton + 1, centre(1));
    EXPECT_EQ(p->Captions().TitleButtonHint(), nullptr);
    // Hot again, then the skin's hot state is dropped as a whole.
    ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, kHitTitleButton, at);
    EXPECT_NE(p->Captions().TitleButtonHint(), nullptr);
    p->Captions().Forget();
    EXPECT_EQ(p->Captions().TitleButtonHint(), nullptr);
    EXPECT_EQ(gShownHints.size(), 2u);
    Application->HintWindowClass = hintClass;
    p->TitleSettings().ClearTitleButtons();
    p->TitleLayout().Layout();
}

// With a border window the form's image starts at the border window's
// corner: an item's hint area and its drop-down menu are placed from there.
TEST(SkinTitleBarOnForm, WithABorderWindowTheHintAreaAndTheMenuArePlacedFromItsCorner) {
    TBarForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    TSkBorderForm::AlphaShowsSeam = +[] { return true; };
    f.skinned.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    ASSERT_TRUE(provider->BorderForm() && provider->BorderForm()->Handle());
    HWND border = provider->BorderForm()->Handle();
    RECT b{}, w{};
    ::GetWindowRect(border, &b);
    ::GetWindowRect(f.skinned.wnd, &w);
    ASSERT_NE(b.left, w.left) << "the image and the form start apart";
    TSkTitleBarItem& item = *f.button;
    const LPARAM at = MAKELPARAM(b.left + (item.Rect.Left + item.Rect.Right) / 2,
                                 b.top + (item.Rect.Top + item.Rect.Bottom) / 2);

    item.Hint = "Go back";
    const int pause = Application->HintPause;
    Application->HintPause = 500;  // the area is kept while the pause runs
    ::SendMessageW(border, WM_NCMOUSEMOVE, HTBORDER, at);
    EXPECT_EQ(provider->TitleBar()->ItemHintArea(), Offset(item.Rect, b.left, b.top));
    provider->TitleBar()->StopItemHint();
    Application->HintPause = pause;

    TPopupMenu menu(f.skinned.form.get());
    menu.Items().Add("First");
    item.DropdownMenu = &menu;
    std::vector<TPoint> opened;
    TSkinTitleBar::PopupSeam = [&](TPopupMenu&, TPoint p) { opened.push_back(p); };
    ::SendMessageW(border, WM_NCLBUTTONDOWN, HTBORDER, at);
    TSkinTitleBar::PopupSeam = nullptr;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (TPoint{b.left + item.Rect.Left, b.top + item.Rect.Bottom}));
    ::SendMessageW(f.skinned.wnd, WM_NCLBUTTONUP, WPARAM(-1), at);
    TSkBorderForm::AlphaShowsSeam = nullptr;
}

TEST(SkinTitleBarOnForm, TheCaptionStartsAfterTheLeftItemsAndTheBarIsForgottenWhenFreed) {
    TBarForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    EXPECT_GE(provider->TitleLayout().BarTextLeft(), f.off->Rect.Right + 8);
    // A button is painted in its section's colour; a disabled one at half strength over the title.
    f.button->SetCaption("Back");
    f.button->SetAutoSize(true);
    f.off->SetCaption("Off");
    f.skinned.PaintFrame();
    ad::test::PumpPending();
    const TImageView32 image = provider->SkinData->CacheImage->View();
    auto pixel = [&](const TSkTitleBarItem& item) {
        return TColor(GetPixel32(image, item.Rect.Left + 1, item.Rect.Top + 1) & 0xFFFFFF);
    };
    EXPECT_EQ(uint32_t(pixel(*f.button)), uint32_t(SwapRedBlue(kTitleItemColor)));
    EXPECT_NE(uint32_t(pixel(*f.off)), uint32_t(SwapRedBlue(kTitleItemColor)));
    ::SendMessageW(f.skinned.wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, f.Centre(*f.button));
    ad::test::PumpPending();
    EXPECT_EQ(uint32_t(pixel(*f.button)), uint32_t(SwapRedBlue(kTitleItemHotColor)));
    ad::test::SaveScreenshot(f.skinned.wnd, "titlebar_items");
    const LPARAM onButton = f.Centre(*f.button);
    delete f.bar;
    EXPECT_EQ(provider->TitleBar(), nullptr);
    EXPECT_EQ(::SendMessageW(f.skinned.wnd, WM_NCHITTEST, 0, onButton), HTCAPTION);
}


// An item's hover events run as copies too, like its press, release and
// click: each may delete its own item. The handler is not freed under it,
// and the item that then takes the deleted one's code never was hot: when
// the mouse moves on it gets no leave without an enter.
TEST(SkinTitleBarOnForm, AnItemsEventMayDeleteItAndTheNextItemGetsNoStrayLeave) {
    enum TEvent { evEnter, evLeave, evPress, evClick };
    const struct Case {
        const char* name;
        TEvent event;
    } cases[] = {{"enter deletes", evEnter}, {"leave deletes", evLeave}, {"press deletes", evPress},
                 {"click deletes", evClick}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBarForm f;
        TSkinProvider* p = f.skinned.provider;
        ASSERT_NE(p, nullptr);
        HWND wnd = f.skinned.wnd;
        TSkTitleBarItem* first = f.button;
        TSkTitleBarItem* next = f.info;  // takes the first one's code once it goes
        const LPARAM on = f.Centre(*first);
        const LPARAM away = ScreenPoint(wnd, f.skinned.form->Width() / 2, 8);
        bool deleted = false;
        TItemProbe probe;
        probe.item = first;
        probe.action = [&] {
            deleted = true;
            f.bar->DeleteItem(probe.item->Index());
        };
        TItemProbe* const capture = &probe;
        const TNotifyEvent notifyProbe = [capture](TObject*) { ProbeFromHandler(&capture); };
        const TMouseEvent mouseProbe = [capture](TObject*, TMouseButton, TShiftState, int, int) {
            ProbeFromHandler(&capture);
        };
        if (c.event == evEnter) first->OnMouseEnter = notifyProbe;
        if (c.event == evLeave) first->OnMouseLeave = notifyProbe;
        if (c.event == evPress) first->OnMouseDown = mouseProbe;
        if (c.event == evClick) first->OnClick = notifyProbe;
        int nextEnters = 0, nextLeaves = 0;
        next->OnMouseEnter = [&](TObject*) { ++nextEnters; };
        next->OnMouseLeave = [&](TObject*) { ++nextLeaves; };

        ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, on);
        if (c.event == evPress || c.event == evClick) {
            ::SendMessageW(wnd, WM_NCLBUTTONDOWN, kHitTitleBarItem, on);
            ::SendMessageW(wnd, WM_NCLBUTTONUP, ::SendMessageW(wnd, WM_NCHITTEST, 0, on), on);
        }
        ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, away);
        ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(wnd, f.skinned.form->Width() / 2 + 4, 8));

        EXPECT_TRUE(deleted);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_FALSE(probe.ranFromItem) << "the handler's closure was freed while it ran";
        ASSERT_EQ(f.bar->ItemCount(), 2);
        EXPECT_EQ(nextLeaves, nextEnters) << "the next item got a leave without an enter";
        EXPECT_EQ(next->MouseState, 0);
        EXPECT_FALSE(next->Animation) << "the next item fades";
        EXPECT_FALSE(p->Captions().ElementPressed());
        EXPECT_NE(p->HotElement(), kHitTitleBarItem) << "the next item is taken for the hot one";
    }
}

// A title button's press and release name the same point in the same frame:
// the window image's, where the button's rectangle lies (it starts at the
// border window's corner when there is one).
TEST(SkinTitleBarOnForm, ATitleButtonsPressAndReleaseGetThePointInTheWindowImage) {
    for (const bool bordered : {false, true}) {
        SCOPED_TRACE(bordered ? "with a border window" : "without a border window");
        TSkinnedForm f;
        TSkinProvider* p = f.provider;
        ASSERT_NE(p, nullptr);
        if (bordered) {
            TSkBorderForm::AlphaShowsSeam = +[] { return true; };
            f.skin.Manager->SetExtendedBorders(true);
            ad::test::PumpPending();
            ASSERT_TRUE(p->BorderForm() && p->BorderForm()->Handle());
        }
        std::vector<std::string> seen;
        auto at = [](const char* event, int x, int y) {
            return std::string(event) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        };
        TSkinTitleButton button;
        button.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { seen.push_back(at("down", x, y)); };
        button.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { seen.push_back(at("up", x, y)); };
        p->TitleSettings().AddTitleButton(std::move(button));
        p->TitleLayout().Layout();
        f.PaintFrame();
        const TRect r = p->TitleSettings().TitleButtons()[0].Run.Rect;
        ASSERT_FALSE(IsEmpty(r));
        const TPoint inImage{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        const TPoint origin = p->Metrics().ImageOrigin();
        const LPARAM screen = MAKELPARAM(origin.X + inImage.X, origin.Y + inImage.Y);
        // With a border window the press reaches the form through it, and the
        // form asks it for the code of the release.
        if (bordered) ::SendMessageW(p->BorderForm()->Handle(), WM_NCLBUTTONDOWN, HTBORDER, screen);
        else ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, kHitTitleButton, screen);
        ::SendMessageW(f.wnd, WM_NCLBUTTONUP, bordered ? WPARAM(-1) : WPARAM(kHitTitleButton), screen);
        EXPECT_EQ(seen, (std::vector<std::string>{at("down", inImage.X, inImage.Y), at("up", inImage.X, inImage.Y)}));
        p->TitleSettings().ClearTitleButtons();
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
}

}  // namespace
}  // namespace ad::skin::forms
