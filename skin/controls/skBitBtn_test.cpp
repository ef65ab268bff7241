// The skinned bitmap button: its painting state, caption and focus-frame
// colours, the region cut from its mask's key-coloured corners, printing
// without leaks, and the glyph it draws.
#include "skin/controls/skBitBtn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "skin/controls/testkit/SkinControlsTestKit.h"
#include "skin/controls/skAlphaImageList.h"
#include "skin/engine/testkit/PngTestWriter.h"
#include "skin/controls/skGlyphPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "framework/Handles.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "framework/GraphicControl.h"
#include "framework/Themes.h"
#include "skin/controls/skPanel.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/forms/SkinHook.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/PaintHooks.h"

namespace ad::skin::controls {
namespace {

using namespace test;

RECT AsRect(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

TEST(SkinBitBtn, CurrentStateFollowsTheTable) {
    struct Case {
        const char* name;
        const char* section;
        std::function<void(TSkinBitBtn&)> arrange;
        int expectedPaintState;
    };
    const Case cases[] = {
        {"Down latches pressed with the mouse away", "BUTTON",
         [](TSkinBitBtn& b) { b.SetDown(true); }, 2},
        {"a press the mouse left shows hot (it took the focus), not pressed", "BUTTON",
         [](TSkinBitBtn& b) {
             SendMessageW(b.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             b.SkinData.MouseAbove = false;
         },
         1},
        {"a Space press shows pressed", "BUTTON",
         [](TSkinBitBtn& b) { SendMessageW(b.Handle(), WM_KEYDOWN, VK_SPACE, 0); }, 2},
        {"Default on a four-state section paints the default state", "BUTTON",
         [](TSkinBitBtn& b) { b.Default = true; }, 3},
        {"Default on a three-state section paints the hot state", "BUTTON3",
         [](TSkinBitBtn& b) { b.Default = true; }, 1},
        {"Default on a one-state section paints its only state", "BUTTON1",
         [](TSkinBitBtn& b) { b.Default = true; }, 0},
        {"the mouse over it paints hot", "BUTTON",
         [](TSkinBitBtn& b) { SendMessageW(b.Handle(), CM_MOUSEENTER, 0, 0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TControlsFormFixture f;
        auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
        b->SkinData.SetSkinSection(c.section);
        b->SkinData.ChooseSection();
        SetFocus(f.Form.Handle());  // nothing owner-drawn holds the focus
        c.arrange(*b);
        EXPECT_EQ(b->PaintState(), c.expectedPaintState);
        SendMessageW(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ReleaseCapture();
    }
}

// A quick second click comes as a double click: it presses the button again
// (pressed look included) and clicks, as the first did.
TEST(SkinBitBtn, ASecondQuickClickPressesAndClicksAgain) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, ">>");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    SendMessageW(b->Handle(), CM_MOUSEENTER, 0, 0);
    ad::test::SendClick(b, 5, 5);
    ad::test::SendMouse(b, WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 5);
    EXPECT_EQ(b->PaintState(), 2);
    EXPECT_EQ(Printed(b).At(b->Width() / 2, 2), Rgb(kButtonPressed));
    ad::test::SendMouse(b, WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->PaintState(), 1);  // hot again under the mouse
    for (int i = 0; i < 9; ++i) ad::test::SendDoubleClick(b, 5, 5);
    EXPECT_EQ(clicks, 20);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A left press holds the application's hints back until its release or the
// loss of the capture, and gives back the setting from before it; a right
// press leaves them alone.
TEST(SkinBitBtn, APressHoldsHintsBackUntilItEnds) {
    ASSERT_NE(Application, nullptr);
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
    struct Case {
        const char* name;
        bool before;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"released, hints on", true, [&] { ad::test::SendMouse(b, WM_LBUTTONUP, 0, 5, 5); }},
        {"released, hints off", false, [&] { ad::test::SendMouse(b, WM_LBUTTONUP, 0, 5, 5); }},
        {"capture lost", true, [&] { SetCapture(f.Form.Handle()); }},
    };
    for (const Case& c : cases) {
        Application->ShowHint = c.before;
        ad::test::SendMouse(b, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
        EXPECT_FALSE(Application->ShowHint) << c.name;
        c.end();
        EXPECT_EQ(Application->ShowHint, c.before) << c.name;
        ReleaseCapture();
    }
    Application->ShowHint = true;
    ad::test::SendMouse(b, WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
    EXPECT_TRUE(Application->ShowHint) << "a right press";
    ad::test::SendMouse(b, WM_RBUTTONUP, 0, 5, 5);
    EXPECT_TRUE(Application->ShowHint);
}

// A windowless child that fills itself in lime.
class TLimeSpot : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint(HDC dc, const RECT&) override {
        const RECT r = ClientRect();
        OwnedBrush lime(::CreateSolidBrush(RGB(0, 255, 0)));
        ::FillRect(dc, &r, lime.Get());
    }
};

// A state fade blends towards the button's new image with its graphic
// children in it: they stay on the face while it fades.
TEST(SkinBitBtn, AFadeBlendsTowardsAFaceThatHoldsItsGraphicChildren) {
    TControlsFormFixture f;
    f.Manager->Effects.SetAllowAnimation(true);
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
    auto* spot = new TLimeSpot(&f.Form);
    spot->SetParent(b);
    spot->SetBounds(4, 4, 8, 8);
    ::UpdateWindow(b->Handle());
    b->SkinData.BgChanged = true;
    StartStateFade(&b->SkinData, kFadeToState, FadeStep, false);
    ASSERT_NE(b->SkinData.FadeTimer, nullptr);
    ASSERT_TRUE(b->SkinData.FadeTimer->TargetImage);
    const TImageView32 target = b->SkinData.FadeTimer->TargetImage->View();
    EXPECT_EQ(GetPixel32(target, 7, 7) & 0xFFFFFF, 0x00FF00u);  // the child
    EXPECT_NE(GetPixel32(target, 20, 2) & 0xFFFFFF, 0x00FF00u);  // the face beside it
    b->SkinData.StopFade();
}

TEST(SkinBitBtn, DownRepaintsOnlyOnAChangeAndClicksNothing) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    UpdateWindow(b->Handle());
    ValidateRect(b->Handle(), nullptr);
    b->SetDown(false);
    EXPECT_FALSE(GetUpdateRect(b->Handle(), nullptr, FALSE));

    b->SetDown(true);
    const auto image = Printed(b);
    EXPECT_EQ(image.At(b->Width() / 2, 2), Rgb(kButtonPressed));
    EXPECT_EQ(clicks, 0);
}

// A button shown again, disabled or enabled again paints its face once, with
// its window's other paints, in the look its state has then; nothing is
// painted inside the change itself (view 1 shows fifteen buttons when a
// category's first page arrives, view 3 disables fourteen row actions at a
// category choice, and each such paint was one of its own on top of the
// paint the change asks for).
TEST(SkinBitBtn, ShownOrEnabledItPaintsOnceWithTheOtherPaints) {
    struct TChange {
        const char* name;
        std::function<void(TSkinBitBtn&)> before, change;
        std::optional<TColor> middle;  // the face's colour at the top middle afterwards, when known
    };
    const TChange changes[] = {
        {"shown again, pressed while hidden",
         [](TSkinBitBtn& b) {
             b.SetVisible(false);
             ad::test::PumpPending();
             b.SetDown(true);
         },
         [](TSkinBitBtn& b) { b.SetVisible(true); }, kButtonPressed},
        {"disabled", [](TSkinBitBtn&) {}, [](TSkinBitBtn& b) { b.SetEnabled(false); }, std::nullopt},
        {"enabled again",
         [](TSkinBitBtn& b) {
             b.SetEnabled(false);
             ad::test::PumpPending();
         },
         [](TSkinBitBtn& b) { b.SetEnabled(true); }, kButtonNormal},
    };
    for (const TChange& c : changes) {
        SCOPED_TRACE(c.name);
        TControlsFormFixture f;
        auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
        ad::test::PumpPending();
        c.before(*b);
        const auto before = Printed(b).Pixels;
        ad::test::TPaintHooks paints;
        c.change(*b);
        EXPECT_EQ(paints.Of(b->Handle()), 0) << "painted inside the change";
        ad::test::PumpPending();
        EXPECT_EQ(paints.Of(b->Handle()), 1);
        const auto shown = ad::test::ShownAgainstFreshPaint(b, 0);
        EXPECT_EQ(shown.Count, 0) << "first at " << shown.X << "," << shown.Y;
        if (c.middle) {
            EXPECT_EQ(Printed(b).At(b->Width() / 2, 2), Rgb(*c.middle));
        } else {
            EXPECT_TRUE(Printed(b).Pixels != before) << "the look changed";
        }
    }
}

TEST(SkinBitBtn, CaptionIsInTheFontColourOfTheState) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
    const auto normal = Printed(b);
    const RECT caption = AsRect(b->CaptionRect());
    EXPECT_GT(CountColour(normal, caption, kButtonFont), 0);
    EXPECT_EQ(normal.At(1, 1), Rgb(kButtonNormal));

    SendMessageW(b->Handle(), CM_MOUSEENTER, 0, 0);
    const auto hot = Printed(b);
    EXPECT_GT(CountColour(hot, caption, kButtonHotFont), 0);
    EXPECT_EQ(CountColour(hot, caption, kButtonFont), 0);
    EXPECT_EQ(hot.At(1, 1), Rgb(kButtonHot));
}

// The frame reads the font colour of the section's last state: on a
// one-state section that is the normal state, not one past the end.
TEST(SkinBitBtn, FocusFrameOnAOneStateSectionTakesItsOnlyFontColour) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    b->FocusMargin = 3;
    b->SkinData.SetSkinSection("BUTTON1");
    b->SetFocus();
    ASSERT_TRUE(b->Focused());
    const auto image = Printed(b);
    const TRect c = b->CaptionRect();
    const int frameTop = c.Top - b->FocusMargin;
    const RECT topEdge{c.Left - b->FocusMargin - 1, frameTop, c.Right + b->FocusMargin + 1, frameTop + 1};
    EXPECT_GT(CountColour(image, topEdge, kButtonFont), 0);

    f.Form.SetFocus();
    const auto unfocused = Printed(b);
    EXPECT_EQ(CountColour(unfocused, topEdge, kButtonFont), 0);
}

TEST(SkinBitBtn, KeyColouredCornersLieOutsideTheRegion) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
    b->SkinData.SetSkinSection("FRAMEDBUTTON");
    UpdateWindow(f.Form.Handle());
    UpdateWindow(b->Handle());
    OwnedRegion region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(b->Handle(), region.Get()), ERROR);
    const int w = b->Width(), h = b->Height();
    for (POINT corner : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}, POINT{1, 0}})
        EXPECT_FALSE(PtInRegion(region.Get(), corner.x, corner.y)) << corner.x << "," << corner.y;
    EXPECT_TRUE(PtInRegion(region.Get(), 2, 0));
    EXPECT_TRUE(PtInRegion(region.Get(), w / 2, h / 2));
}

TEST(SkinBitBtn, RepeatedPrintingKeepsTheGdiCountFlat) {
    TControlsFormFixture f;
    auto* framed = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Framed");
    framed->SkinData.SetSkinSection("FRAMEDBUTTON");
    auto* plain = f.Add<TSkinBitBtn>(nullptr, 10, 50, 90, 30, "Plain");
    Printed(framed);
    Printed(plain);
    const long before = LiveGdiObjects();
    for (int i = 0; i < 100; ++i) {
        Printed(framed);  // a print rebuilds the region and must not keep it
        Printed(plain);
    }
    EXPECT_EQ(LiveGdiObjects(), before);
    EXPECT_EQ(framed->PendingRegion(), nullptr);
}

// A glyph strip of count images, each filled with its own colour and alpha.
TBitmap32 Strip(int count, int side, const std::vector<uint32_t>& argb) {
    TBitmap32 strip(side * count, side);
    const TImageView32 v = strip.View();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side * count; ++x) std::memcpy(v.Pixel(x, y), &argb[size_t(x / side)], 4);
    return strip;
}

TEST(SkinBitBtn, ZeroAlphaGlyphIsKeyedNotInvisible) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    TBitmap32 glyph = Strip(1, 16, {0x000000FFu});  // blue, alpha 0
    SetPixel32(glyph.View(), 0, 15, 0x00FF00FF);   // the key in the bottom-left corner
    b->SetGlyph(glyph);
    const auto image = Printed(b);
    const TRect g = b->GlyphRect();
    EXPECT_EQ(image.At(g.Left + 8, g.Top + 8), RGB(0, 0, 255));
    EXPECT_EQ(image.At(g.Left, g.Top + 15), Rgb(kButtonNormal));  // the key pixel shows the body
}

TEST(SkinBitBtn, BlendMixesTheGlyphWithTheBody) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));  // opaque blue
    b->SetBlend(50);
    const auto image = Printed(b);
    const TRect g = b->GlyphRect();
    const COLORREF mixed = image.At(g.Left + 8, g.Top + 8);
    const int body = kButtonNormal & 0xFF;  // a grey: every channel alike
    EXPECT_NEAR(GetRValue(mixed), body / 2, 2);
    EXPECT_NEAR(GetBValue(mixed), (255 + body) / 2, 2);
}

TEST(SkinBitBtn, GlyphColourToneTonesEvenWhenHot) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));
    SendMessageW(b->Handle(), CM_MOUSEENTER, 0, 0);
    const auto hot = Printed(b);
    const TRect g = b->GlyphRect();  // placed by the paint
    const COLORREF plain = hot.At(g.Left + 8, g.Top + 8);
    EXPECT_NEAR(GetBValue(plain), 255, 2);
    EXPECT_EQ(GetGValue(plain), 0);
    b->SetGlyphColorTone(0x00FF00);
    const COLORREF toned = Printed(b).At(g.Left + 8, g.Top + 8);
    EXPECT_GT(std::abs(int(GetGValue(toned)) - int(GetGValue(plain))) +
                  std::abs(int(GetBValue(toned)) - int(GetBValue(plain))),
              60);
}

// The discoloured-glyphs effect switched on the manager reaches the shown
// buttons of the program's forms at once: the glyph at rest is painted toned
// on screen, and back.
TEST(SkinBitBtn, TheDiscolouredGlyphsEffectRepaintsTheShownButtons) {
    TControlsSkinFixture skin;
    TForm form(Application);
    form.SetBounds(40, 40, 200, 100);
    form.Show();
    auto* b = new TSkinBitBtn(&form);
    b->SetParent(&form);
    b->SetBounds(10, 10, 120, 40);
    b->SetCaption("Run");
    b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));  // opaque blue
    ad::test::PumpPending();
    const TRect g = b->GlyphRect();  // placed by the paint
    ASSERT_GT(g.Width(), 0);
    auto blueOnScreen = [&] {
        const COLORREF c = ad::test::ShownControlPixels(b).At((g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2);
        return GetBValue(c) > 0xF0 && GetRValue(c) < 0x10 && GetGValue(c) < 0x10;
    };
    ASSERT_TRUE(blueOnScreen());
    skin.Manager->Effects.SetDiscoloredGlyphs(true);
    ad::test::PumpPending();
    EXPECT_FALSE(blueOnScreen());
    skin.Manager->Effects.SetDiscoloredGlyphs(false);
    ad::test::PumpPending();
    EXPECT_TRUE(blueOnScreen());
    form.Hide();
}

TEST(SkinBitBtn, AnImageListGlyphOnlyForAnIndexInsideTheList) {
    TControlsFormFixture f;
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(pngtest::SolidRgba(255, 0, 0)));
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));  // the streamed glyph: blue
    b->SetImages(&list);
    b->SetImageIndex(0);
    auto image = Printed(b);
    TRect g = b->GlyphRect();
    EXPECT_NEAR(GetRValue(image.At(g.Left + 8, g.Top + 8)), 255, 2);
    EXPECT_EQ(GetBValue(image.At(g.Left + 8, g.Top + 8)), 0);
    b->SetImageIndex(list.ItemCount());  // one past the end: the glyph bitmap again
    image = Printed(b);
    g = b->GlyphRect();
    EXPECT_NEAR(GetBValue(image.At(g.Left + 8, g.Top + 8)), 255, 2);
    b->SetImages(nullptr);
}

// A glyph without alpha whose key (its bottom-left pixel) is red: the red
// pixels show the body, the others the glyph.
TEST(SkinBitBtn, AKeyedGlyphLeavesOutItsKeyColourNotItsMirror) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    TBitmap32 glyph = Strip(1, 16, {0x000000FFu});  // blue pixels, alpha 0
    for (int x = 0; x < 16; ++x) SetPixel32(glyph.View(), x, 15, 0x00FF0000);  // the bottom row red: the key
    b->SetGlyph(glyph);
    const auto image = Printed(b);
    const TRect g = b->GlyphRect();
    EXPECT_EQ(image.At(g.Left + 8, g.Top + 8), RGB(0, 0, 255));
    EXPECT_EQ(image.At(g.Left + 8, g.Top + 15), Rgb(kButtonNormal));
}

// Buttons sharing one image list all hear its changes, also after one of them went.
TEST(SkinBitBtn, EveryButtonOfASharedImageListHearsItsChanges) {
    TControlsFormFixture f;
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(pngtest::SolidRgba(255, 0, 0)));
    auto* first = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "One");
    auto* second = f.Add<TSkinBitBtn>(nullptr, 10, 60, 120, 40, "Two");
    auto* third = f.Add<TSkinBitBtn>(nullptr, 10, 110, 120, 40, "Three");
    for (TSkinBitBtn* b : {first, second, third}) {
        b->SetImages(&list);
        b->SetImageIndex(1);  // not there yet: no glyph
    }
    delete third;
    auto settle = [&] {
        for (TSkinBitBtn* b : {first, second}) {
            UpdateWindow(b->Handle());
            ValidateRect(b->Handle(), nullptr);
        }
    };
    settle();
    ASSERT_TRUE(list.AddImageFromStream(pngtest::SolidRgba(0, 0, 255)));
    for (TSkinBitBtn* b : {first, second}) {
        SCOPED_TRACE(b->Caption());
        EXPECT_TRUE(GetUpdateRect(b->Handle(), nullptr, FALSE));
        const auto image = Printed(b);
        const TRect g = b->GlyphRect();
        EXPECT_NEAR(GetBValue(image.At(g.Left + 8, g.Top + 8)), 255, 2);
    }
    first->SetImages(nullptr);  // it leaves; the other still hears
    settle();
    list.Change();
    EXPECT_FALSE(GetUpdateRect(first->Handle(), nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(second->Handle(), nullptr, FALSE));
}

// A 16 x 16 icon: the left half opaque red, the right half transparent.
OwnedIcon HalfRedIcon() {
    DibSection32 colour(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) colour.Row(y)[x] = x < 8 ? 0xFFFF0000u : 0;
    OwnedBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
    ICONINFO info{TRUE, 0, 0, mask.Get(), colour.Get()};
    return OwnedIcon(CreateIconIndirect(&info));
}

TEST(SkinBitBtn, APlainImageListsGlyphLeavesItsTransparentPartToTheBody) {
    TControlsFormFixture f;
    TImageList list(nullptr, 16, 16);
    OwnedIcon icon = HalfRedIcon();
    ASSERT_EQ(list.AddIcon(IconRef(icon.Get())), 0);
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 120, 40, "Run");
    b->SetImages(&list);
    b->SetImageIndex(0);
    EXPECT_EQ(b->GlyphWidth(), 16);
    const auto image = Printed(b);
    const TRect g = b->GlyphRect();
    EXPECT_EQ(image.At(g.Left + 3, g.Top + 8), RGB(255, 0, 0));
    EXPECT_EQ(image.At(g.Left + 12, g.Top + 8), Rgb(kButtonNormal));  // no key colour left behind
    b->SetImages(nullptr);
}

// The caption is measured once and again only when what it is measured for
// changes: its text, its font's shape, the room it has.
TEST(SkinBitBtn, TheCaptionBlockFollowsTextFontAndWidth) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 200, 60, "Run");
    b->Font().SetSize(8);
    Printed(b);
    TRect last = b->CaptionRect();
    struct Step {
        const char* what;
        std::function<void()> change;
        int wider, taller;  // the sign of the caption block's change
    } steps[] = {
        {"nothing", [] {}, 0, 0},
        {"a longer text", [b] { b->SetCaption("Run the program"); }, 1, 0},
        {"a larger font", [b] { b->Font().SetSize(14); }, 1, 1},
        {"only the font colour", [b] { b->Font().SetColor(clRed); }, 0, 0},
        {"a narrower button that wraps", [b] {
             b->SetWordWrap(true);
             b->SetBounds(10, 10, 90, 60);
         }, -1, 1},
        {"the short text again", [b] { b->SetCaption("Run"); }, -1, -1},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Printed(b);
        const TRect now = b->CaptionRect();
        EXPECT_EQ(sign(now.Width() - last.Width()), step.wider);
        EXPECT_EQ(sign(now.Height() - last.Height()), step.taller);
        last = now;
    }
}

TEST(SkinBitBtn, AlignmentsPlaceTheGlyphAndCaptionBlock) {
    struct Case {
        const char* name;
        TAlignment align;
        TVerticalAlignment valign;
        std::function<void(const TSkinBitBtn&, const TRect& glyph)> check;
    };
    const Case cases[] = {
        {"left", taLeftJustify, taVerticalCenter,
         [](const TSkinBitBtn&, const TRect& g) { EXPECT_EQ(g.Left, 0); }},
        {"right", taRightJustify, taVerticalCenter,
         [](const TSkinBitBtn& b, const TRect&) { EXPECT_EQ(b.CaptionRect().Right, b.Width()); }},
        {"top", taCenter, taAlignTop, [](const TSkinBitBtn&, const TRect& g) { EXPECT_EQ(g.Top, 0); }},
        {"bottom", taCenter, taAlignBottom,
         [](const TSkinBitBtn& b, const TRect& g) { EXPECT_EQ(g.Bottom, b.Height()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TControlsFormFixture f;
        auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 160, 50, "Run");
        b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));
        b->SetAlignment(c.align);
        b->SetVerticalAlignment(c.valign);
        const auto image = Printed(b);
        const TRect g = b->GlyphRect();
        c.check(*b, g);
        EXPECT_NEAR(GetBValue(image.At(g.Left + 8, g.Top + 8)), 255, 2);
    }
}

TEST(SkinBitBtn, WhatItHoldsMovesWithItsFaceWhilePressed) {
    TControlsFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 160, 50, "Run");
    auto* child = new TLabel(&f.Form);
    child->SetParent(b);
    child->SetBounds(4, 4, 20, 12);
    b->SetDown(true);
    EXPECT_TRUE(b->ChildrenShifted());
    EXPECT_EQ(child->Left(), 5);
    EXPECT_EQ(child->Top(), 5);
    b->SetDown(false);
    EXPECT_FALSE(b->ChildrenShifted());
    EXPECT_EQ(child->Left(), 4);
    EXPECT_EQ(child->Top(), 4);

    f.Manager->ButtonsOptions.ShiftContentOnClick = false;
    b->SetDown(true);
    EXPECT_EQ(child->Left(), 4);
}

TEST(SkinBitBtn, WithoutASkinTheGlyphIsBlendedOnTheFace) {
    TPlainFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(10, 10, 120, 40);
    b->SetCaption("Run");
    b->SetGlyph(Strip(1, 16, {0xFF0000FFu}));  // opaque blue
    auto print = [&] { return ad::test::PrintInto(b->Handle(), WM_PRINTCLIENT, PRF_CLIENT, 120, 40); };
    auto image = print();
    const TRect g = b->GlyphRect();
    EXPECT_NEAR(GetBValue(image.At(g.Left + 8, g.Top + 8)), 255, 1);
    EXPECT_EQ(GetRValue(image.At(g.Left + 8, g.Top + 8)), 0);
    const COLORREF face = image.At(g.Left - 2, g.Top + 8);  // the face beside the glyph
    b->SetBlend(50);
    image = print();
    const COLORREF mixed = image.At(g.Left + 8, g.Top + 8);
    EXPECT_NEAR(GetRValue(mixed), GetRValue(face) / 2, 2);
    EXPECT_NEAR(GetBValue(mixed), (255 + GetBValue(face)) / 2, 2);
    // Blend is how far the glyph fades, on the face as in the skin's cache: 20 leaves four fifths of it.
    b->SetBlend(20);
    const COLORREF faded = print().At(g.Left + 8, g.Top + 8);
    EXPECT_NEAR(GetRValue(faded), GetRValue(face) * 20 / 100, 3);
    EXPECT_NEAR(GetBValue(faded), (255 * 80 + GetBValue(face) * 20) / 100, 3);
}

TEST(SkinBitBtn, WithoutASkinADefaultFocusedButtonLooksDefault) {
    TPlainFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(10, 10, 90, 30);
    auto* other = f.Add<TSkinBitBtn>(10, 50, 90, 30);
    b->SetCaption("OK");
    other->SetCaption("OK");
    b->Default = true;
    b->SetFocus();
    auto print = [](TSkinBitBtn* button) {
        return ad::test::PrintInto(button->Handle(), WM_PRINTCLIENT, PRF_CLIENT, 90, 30);
    };
    const auto image = print(b);
    EXPECT_FALSE(image.Pixels == print(other).Pixels);  // the defaulted look, not the normal one
    if (!ControlsThemed()) {
        EXPECT_EQ(image.At(45, 0), GetSysColor(COLOR_WINDOWFRAME));
    }
}

// The classic face: a default or focused button gets the window-frame line around its edge.
TEST(SkinBitBtn, TheClassicFaceFramesADefaultButton) {
    struct Case {
        const char* name;
        bool isDefault, focused, selected;
        bool framed;
    };
    const Case cases[] = {
        {"plain", false, false, false, false},
        {"default", true, false, false, true},
        {"focused", false, true, false, true},
        {"pressed default", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibSection32 dib(60, 24);
        OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
        SelectObjectScope selected(dc.Get(), dib.Get());
        const RECT all{0, 0, 60, 24};
        FillRect(dc.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
        DrawClassicButtonFace(dc.Get(), all, c.selected, false, c.isDefault, c.focused, true);
        GdiFlush();
        const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
        const uint32_t top = dib.Row(0)[30] & 0xFFFFFF;
        const uint32_t expected = (GetRValue(frame) << 16) | (GetGValue(frame) << 8) | GetBValue(frame);
        EXPECT_EQ(top == expected, c.framed);
    }
}
TEST(SkinBitBtn, GlyphCellByStateAndStandardOrder) {
    struct Case {
        const char* name;
        int state, count;
        bool enabled, stdOrder;
        int cell;
    };
    const Case cases[] = {
        {"pressed on a four-image strip", 2, 4, true, false, 2},
        {"default beyond a two-image strip takes the last", 3, 2, true, false, 1},
        {"standard order: pressed on two images shows the first", 2, 2, true, true, 0},
        {"standard order: disabled shows the second", 0, 2, false, true, 1},
        {"standard order: hot shows the first", 1, 4, true, true, 0},
        {"one image whatever the state", 2, 1, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphCellIndex(c.state, c.count, c.enabled, c.stdOrder), c.cell) << c.name;
}

TEST(SkinBitBtn, WithoutASkinItDrawsItselfAtTheSameSize) {
    TPlainFormFixture f;
    auto* b = f.Add<TSkinBitBtn>(10, 10, 90, 30);
    b->SetCaption("Run");
    EXPECT_FALSE(b->SkinData.IsSkinActive());
    EXPECT_EQ(GetWindowLongW(b->Handle(), GWL_STYLE) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(b->Width(), 90);
    EXPECT_EQ(b->Height(), 30);
    const auto image = ad::test::PrintInto(b->Handle(), WM_PRINTCLIENT, PRF_CLIENT, 90, 30);
    EXPECT_NE(image.At(0, 15), image.At(45, 15));  // an edge around its face
    // The test program's standard controls are classic: so is the button's face.
    ASSERT_FALSE(ControlsThemed());
    EXPECT_EQ(image.At(45, 3), GetSysColor(COLOR_BTNFACE));
}
// A latched button keeps showing its state when the skin is not there.
TEST(SkinBitBtn, WithoutASkinDownLooksPressed) {
    TPlainFormFixture f;
    auto* latched = f.Add<TSkinBitBtn>(10, 10, 90, 30);
    auto* pushed = f.Add<TSkinBitBtn>(10, 50, 90, 30);
    auto* up = f.Add<TSkinBitBtn>(10, 90, 90, 30);
    for (TSkinBitBtn* b : {latched, pushed, up}) b->SetCaption("OEC");
    latched->SetDown(true);
    SendMessageW(pushed->Handle(), BM_SETSTATE, TRUE, 0);
    auto print = [](TSkinBitBtn* b) { return ad::test::PrintInto(b->Handle(), WM_PRINTCLIENT, PRF_CLIENT, 90, 30); };
    const auto latchedImage = print(latched), pushedImage = print(pushed), upImage = print(up);
    EXPECT_TRUE(latchedImage.Pixels == pushedImage.Pixels) << "latched down paints as pushed";
    EXPECT_FALSE(latchedImage.Pixels == upImage.Pixels) << "latched down paints unlike up";
}

using ad::test::ShownPixel;

// Forms skinned through the window-creation hook, with buttons whose frame
// has key-coloured corners: on the form and on a panel of the main form,
// whose windows are made before it shows, the same on a dialog shown later
// whose windows are made as it shows, and one put on the main form once it is
// shown (that one takes its shape as it first paints, as before).
TEST(SkinBitBtn, AButtonShapedBeforeItsFormShowsPaintsOnceOverThePaintedParent) {
    TSkinEngineLinks links;
    forms::AddFormSkinningLinks(links);
    InstallSkinEngineLinks(links);
    {
        TControlsSkinFixture skin;
        struct Placed {
            TSkinBitBtn* Button;
            TColor Under;  // the parent's colour under the cut corners
            bool Hidden;   // placed while its form is hidden
        };
        std::vector<Placed> placed;
        auto addButton = [&](TForm& form, TWinControl* parent, int x, int y, TColor under) {
            auto* b = new TSkinBitBtn(&form);
            b->SetBounds(x, y, 90, 30);
            b->SetParent(parent);
            b->SetCaption("Run");
            b->SkinData.SetSkinSection("FRAMEDBUTTON");
            b->SetTabStop(false);  // no focus look: the paints counted are the show's
            if (form.HandleAllocated()) b->Handle();
            placed.push_back({b, under, !form.Showing()});
        };
        // With windowMade the windows are made before the form shows; else
        // as it shows, with their final sizes.
        auto build = [&](TForm& form, int left, const char* caption, bool windowMade) {
            form.SetBounds(left, 60, 320, 200);
            form.SetCaption(caption);
            if (windowMade) form.Handle();
            addButton(form, &form, 10, 10, kFormColor);
            addButton(form, &form, 110, 10, kFormColor);
            auto* panel = new TSkinPanel(&form);
            panel->SetParent(&form);
            panel->SetBounds(10, 60, 200, 80);
            addButton(form, panel, 10, 10, kPanelColor);
        };
        TForm main(nullptr), dialog(nullptr);
        ad::test::TPaintHooks paints;
        build(main, 40, "Main", true);
        main.Show();
        ad::test::PumpPending();
        build(dialog, 400, "Dialog", false);
        dialog.Show();
        ad::test::PumpPending();
        // Each form paints once for its show, and not again under its buttons' corners.
        EXPECT_EQ(paints.Of(main.Handle()), 1);
        EXPECT_EQ(paints.Of(dialog.Handle()), 1);
        addButton(main, &main, 210, 10, kFormColor);
        ad::test::PumpPending();
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            SCOPED_TRACE(testing::Message() << "button " << i);
            if (p.Hidden) {
                EXPECT_EQ(paints.Of(p.Button->Handle()), 1) << "shown with its form, it paints once";
            }
            OwnedRegion region(CreateRectRgn(0, 0, 0, 0));
            ASSERT_NE(GetWindowRgn(p.Button->Handle(), region.Get()), ERROR);
            const int w = p.Button->Width(), h = p.Button->Height();
            for (POINT corner : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}}) {
                EXPECT_FALSE(PtInRegion(region.Get(), corner.x, corner.y)) << corner.x << "," << corner.y;
                EXPECT_EQ(ShownPixel(p.Button->Handle(), corner.x, corner.y), Rgb(p.Under))
                    << "the parent shows at " << corner.x << "," << corner.y;
            }
            EXPECT_EQ(ShownPixel(p.Button->Handle(), w / 2, h - 6), Rgb(kButtonNormal)) << "the face";
        }
        dialog.Hide();
        main.Hide();
        ad::test::PumpPending();
    }
    InstallSkinEngineLinks({});
}

// A button whose form was shown once, changed while the form is shown or
// hidden: the region follows its new size, or goes with a section without a
// key-cornered mask, and what the form shows again is right.
TEST(SkinBitBtn, TheShapeFollowsChangesWhetherTheFormIsShownOrHidden) {
    struct Case {
        const char* Name;
        bool WhileHidden;
        int Width, Height;
        const char* Section;
        bool Shaped;
    };
    const Case cases[] = {
        {"wider while shown", false, 140, 30, "FRAMEDBUTTON", true},
        {"wider while hidden", true, 140, 30, "FRAMEDBUTTON", true},
        {"taller while hidden", true, 90, 44, "FRAMEDBUTTON", true},
        {"unframed while shown", false, 90, 30, "BUTTON", false},
        {"unframed while hidden", true, 90, 30, "BUTTON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TControlsFormFixture f;
        auto* b = f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run");
        b->SkinData.SetSkinSection("FRAMEDBUTTON");
        b->SetTabStop(false);  // shown again, the form gives it no focus: its normal face shows
        ad::test::PumpPending();
        UpdateWindow(f.Form.Handle());
        if (c.WhileHidden) f.Form.Hide();
        b->SetBounds(10, 10, c.Width, c.Height);
        b->SkinData.SetSkinSection(c.Section);
        if (c.WhileHidden) f.Form.Show();
        ad::test::PumpPending();
        UpdateWindow(f.Form.Handle());
        OwnedRegion region(CreateRectRgn(0, 0, 0, 0));
        const int kind = GetWindowRgn(b->Handle(), region.Get());
        ASSERT_EQ(kind != ERROR, c.Shaped);
        const POINT end{c.Width - 1, c.Height - 1};
        const COLORREF corner = ShownPixel(b->Handle(), end.x, end.y);
        if (c.Shaped) {
            EXPECT_FALSE(PtInRegion(region.Get(), end.x, end.y));
            EXPECT_TRUE(PtInRegion(region.Get(), end.x - 3, end.y - 3));
            EXPECT_EQ(corner, ShownPixel(f.Form.Handle(), 300, 200)) << "the form shows under the far corner";
        } else {
            EXPECT_EQ(corner, Rgb(kButtonNormal)) << "the whole button shows";
        }
    }
}

}  // namespace
}  // namespace ad::skin::controls
