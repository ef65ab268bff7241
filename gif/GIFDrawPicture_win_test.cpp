// Animated pictures on screen: one painter per picture painting into its
// image bitmap, which Draw copies; the painter ends with the window it shows in.
#include "gif/GIFGraphics.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "gif/testkit/GIFWinTestSupport.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

namespace ad::gif {
namespace {

using giftest::AddFrame;
using giftest::Colours;
using giftest::Rgb;
using giftest::Surface;

// Threads of this process (painter threads among them).
int ThreadCount() {
    OwnedKernelHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 e{};
    e.dwSize = sizeof e;
    int n = 0;
    for (BOOL ok = ::Thread32First(snap.Get(), &e); ok; ok = ::Thread32Next(snap.Get(), &e))
        if (e.th32OwnerProcessID == ::GetCurrentProcessId()) ++n;
    return n;
}

size_t PainterCount(TGifPicture& pic) {
    std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
    return pic.Painters.size();
}

// Three frames of 4 x 4 in colours 1, 2 and 3, 36 ms each, looping for ever.
void Animation(TGifPicture& pic) {
    Colours(pic);
    for (uint8_t c : {1, 2, 3}) AddFrame(pic, 0, 0, 4, 4, std::vector<uint8_t>(16, c), -1, 1);
    auto* loop = new TGIFAppExtNSLoop(pic.Frames.Frames(0));
    pic.Frames.Frames(0)->Extensions.Insert(0, loop);
    pic.DrawFlags = TGIFDrawFlags(gdAsync | gdAnimate | gdLoop);
}

uint32_t ImagePixel(TGifPicture& pic) {
    std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
    auto* shown = dynamic_cast<TGIFImageBitmap*>(pic.ImageBitmap.get());
    if (!shown) return 0xFFFFFFFF;
    COLORREF c = ::GetPixel(shown->DC.Get(), 1, 1);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

TGIFPainter* MainPainterOf(TGifPicture& pic) {
    std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
    return pic.MainPainter;
}

// Counts the painters the picture starts (each begins painting once; a new
// one may sit where the last one was freed, so addresses do not tell).
void CountStarts(TGifPicture& pic, int& starts) {
    pic.OnBeginPaint = [&starts](TGIFPainter*) { ++starts; };
}

COLORREF Ref(const TGIFColor& c) { return RGB(c.Red, c.Green, c.Blue); }

// Reads the window's point (its own DC) while the frames go by, until it has
// shown each of the animation's three colours or the time is up.
bool ShowsEveryFrame(TGifPicture& pic, HWND wnd, int x, int y) {
    std::set<COLORREF> seen;
    return test::PumpUntil([&] {
        seen.insert(test::ShownPixel(wnd, x, y));
        for (uint8_t c : {1, 2, 3})
            if (!seen.count(Ref(pic.Header.ColorMap.Entry(c)))) return false;
        return true;
    }, 3000);
}

// A stretched 40 x 40 image control at 10,10 on a 120 x 90 form.
TImage* StretchedImageOn(TForm& form) {
    form.SetClientSize(120, 90);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(10, 10, 40, 40);
    image->SetStretch(true);
    return image;
}

TEST(GIFDrawPicture, AnImageControlRepaintedAHundredTimesHasOnePainterThatGoesWithIt) {
    GIFRegister();
    const int threadsBefore = ThreadCount();
    auto form = std::make_unique<TForm>(nullptr);
    TImage* image = StretchedImageOn(*form);
    auto graphic = std::make_unique<TGIFGraphic>();
    TGifPicture& pic = graphic->Picture;
    Animation(pic);
    int starts = 0;
    CountStarts(pic, starts);
    image->Picture().SetGraphic(std::move(graphic));
    form->Show();
    ASSERT_TRUE(test::PumpUntil([&] { return ImagePixel(pic) != 0xFFFFFFFF; }));
    for (int i = 0; i < 100; ++i) image->Repaint();
    EXPECT_EQ(PainterCount(pic), 1u);
    EXPECT_LE(ThreadCount(), threadsBefore + 2);  // the painter (and Wine's own helpers, at most one)

    // The painter paints into the image bitmap: the frames' colours follow
    // one another there, and the control shows them.
    std::set<uint32_t> seen;
    test::PumpUntil([&] {
        seen.insert(ImagePixel(pic));
        return seen.size() >= 3;
    });
    for (uint8_t c : {1, 2, 3}) EXPECT_TRUE(seen.count(Rgb(pic.Header.ColorMap.Entry(c)))) << int(c);
    test::SaveClientScreenshot(form->Handle(), "GIFImageControl.bmp");

    // A Draw onto a memory DC, outside any paint, is elsewhere: the painter
    // moves there, and the DC gets the frame it painted first.
    Surface s(8, 8, RGB(0, 0, 0));
    TGraphic* shownGraphic = image->Picture().Graphic();
    const int startsBefore = starts;
    shownGraphic->Draw(s.DC.Get(), TRect{0, 0, 8, 8});
    EXPECT_EQ(s.At(3, 3), ImagePixel(pic));
    EXPECT_EQ(PainterCount(pic), 1u);
    EXPECT_EQ(starts, startsBefore + 1);

    // The control goes with its picture: its painter ends, no thread is left.
    delete image;
    EXPECT_TRUE(test::PumpUntil([&] { return ThreadCount() <= threadsBefore + 1; }, 3000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

// The skin prints a form's controls into a memory DC: a control whose first
// paint is such a print still gets a painter that follows the window it
// shows in (the image has none of its own: its form's), at its place there.
TEST(GIFDrawPicture, AnImageControlFirstPrintedIntoAMemoryDCAnimatesInItsWindow) {
    int starts = 0;
    auto form = std::make_unique<TForm>(nullptr);
    TImage* image = StretchedImageOn(*form);
    form->Show();
    test::PumpPending();
    const HWND wnd = form->Handle();
    int paints = 0;
    TWindowSubclass counter(wnd, [&](TMessage& m) {
        if (m.Msg == WM_PAINT && !m.WParam) ++paints;
        return false;
    });
    auto graphic = std::make_unique<TGIFGraphic>();
    TGifPicture& pic = graphic->Picture;
    Animation(pic);
    CountStarts(pic, starts);
    image->Picture().SetGraphic(std::move(graphic));
    ::ValidateRect(wnd, nullptr);  // the print comes before any paint
    const test::TPrintedImage printed = test::PrintControl(image);
    EXPECT_EQ(printed.At(20, 20), Ref(pic.Header.ColorMap.Entry(1)));  // the first frame
    ASSERT_NE(MainPainterOf(pic), nullptr);
    EXPECT_EQ(starts, 1);

    // As the frames go by the painter invalidates the control's place, whose
    // paints show them; those paints, and the skin's next print, keep the painter.
    EXPECT_TRUE(ShowsEveryFrame(pic, wnd, 10 + 38, 10 + 38));  // its far corner too
    EXPECT_GE(paints, 2);
    test::PrintControl(image);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(PainterCount(pic), 1u);

    // The stretched control grows: its paint into the larger rectangle starts
    // the painter again there, and the new part shows the frames too.
    image->SetBounds(10, 10, 70, 60);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(ShowsEveryFrame(pic, wnd, 10 + 62, 10 + 52));
    EXPECT_EQ(PainterCount(pic), 1u);
    test::SaveClientScreenshot(form->Handle(), "GIFImageControlPrinted.bmp");

    // The painter goes with the window it shows in, before the picture goes.
    form->DestroyHandle();
    EXPECT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 0; }, 3000));
}

// A control without a window of its own that moves at the same size draws
// the same rectangle at another place of its parent's window: its painter
// goes along, painting there (directly) or invalidating there (the image
// bitmap's copy), and leaves the old place to the parent. Moved by its
// bounds, by its alignment, and by its parent scrolling its content.
TEST(GIFDrawPicture, AWindowlessImageControlMovedAtTheSameSizeTakesItsPainterAlong) {
    const struct {
        const char* how;
        std::function<void(TForm&, TImage&)> place, move;
    } moves[] = {
        {"bounds", [](TForm&, TImage&) {}, [](TForm&, TImage& i) { i.SetBounds(60, 40, 40, 40); }},
        {"alignment", [](TForm&, TImage& i) { i.SetAlign(TAlign::alRight); },
         [](TForm& f, TImage&) { f.SetClientSize(170, 90); }},
        {"scrolled parent", [](TForm&, TImage&) {},
         [](TForm& f, TImage& i) {
             ::ScrollWindowEx(f.Handle(), 50, 30, nullptr, nullptr, nullptr, nullptr,
                              SW_INVALIDATE | SW_SCROLLCHILDREN);
             i.SetBounds(i.Left() + 50, i.Top() + 30, i.Width(), i.Height());
         }},
    };
    for (const auto& m : moves) {
        for (bool direct : {false, true}) {
            SCOPED_TRACE(std::string(m.how) + (direct ? ", drawn directly" : ", through the image bitmap"));
            auto form = std::make_unique<TForm>(nullptr);
            TImage* image = StretchedImageOn(*form);
            m.place(*form, *image);
            auto graphic = std::make_unique<TGIFGraphic>();
            TGifPicture& pic = graphic->Picture;
            Animation(pic);
            if (direct) pic.DrawFlags = TGIFDrawFlags(pic.DrawFlags | gdDirectDraw);
            int starts = 0;
            CountStarts(pic, starts);
            image->Picture().SetGraphic(std::move(graphic));
            form->Show();
            const HWND wnd = form->Handle();
            const RECT was = image->BoundsRect();
            ASSERT_TRUE(ShowsEveryFrame(pic, wnd, was.left + 20, was.top + 20));

            m.move(*form, *image);
            const RECT now = image->BoundsRect();
            ASSERT_EQ(now.right - now.left, was.right - was.left);
            ASSERT_EQ(now.bottom - now.top, was.bottom - was.top);
            ASSERT_GE(now.left, was.right) << "the places do not overlap";
            EXPECT_TRUE(ShowsEveryFrame(pic, wnd, now.left + 20, now.top + 20)) << "the new place animates";
            // Four frames' time: the old place shows the form, never a frame.
            const COLORREF frames[] = {Ref(pic.Header.ColorMap.Entry(1)), Ref(pic.Header.ColorMap.Entry(2)),
                                       Ref(pic.Header.ColorMap.Entry(3))};
            int framesAtOldPlace = 0;
            test::PumpUntil([&] {
                const COLORREF c = test::ShownPixel(wnd, was.left + 20, was.top + 20);
                framesAtOldPlace += std::count(std::begin(frames), std::end(frames), c) > 0;
                return false;
            }, 150);
            EXPECT_EQ(framesAtOldPlace, 0) << "the old place is the form's";
            EXPECT_EQ(starts, 1) << "the same painter";
            EXPECT_EQ(PainterCount(pic), 1u);
            form.reset();
        }
    }
}

// A picture of 4 x 4 whose first frame is colour 1 with its left column
// transparent; the second and third frames (with the given disposal) change
// the top-right quarter only, in colours 2 and 3, and the loop goes back to
// the second, so the first frame is never drawn again.
void QuarterAnimation(TGifPicture& pic, int disposal, TGIFDrawFlags more) {
    Colours(pic);
    std::vector<uint8_t> first(16, 1);
    for (int y = 0; y < 4; ++y) first[y * 4] = 0;
    AddFrame(pic, 0, 0, 4, 4, first, 0, 1);
    AddFrame(pic, 2, 0, 2, 2, std::vector<uint8_t>(4, 2), -1, disposal);
    AddFrame(pic, 2, 0, 2, 2, std::vector<uint8_t>(4, 3), -1, disposal);
    pic.Frames.Frames(1)->Extensions.Insert(0, new TGIFAppExtNSLoop(pic.Frames.Frames(1)));
    pic.DrawFlags = TGIFDrawFlags(gdAsync | gdAnimate | gdLoop | gdTransparent | more);
}

// Three points of a quarter animation stretched over r (client coordinates):
// its transparent column, the first frame's colour, the changing quarter.
struct TQuarterPoints {
    POINT clear, kept, changing;
};
TQuarterPoints QuarterPointsAt(const RECT& r) {
    return TQuarterPoints{{r.left + 5, r.top + 30}, {r.left + 15, r.top + 35}, {r.left + 35, r.top + 5}};
}

// A transparent picture follows its windowless control from a place over one
// colour of its parent to a place over another, drawn directly and through
// the image bitmap: at the new place the transparent pixels show the new
// colour (not the old place's, which the painter captured as its background),
// and the whole picture shows, not only the part the frames after the first
// one change.
TEST(GIFDrawPicture, ATransparentPictureFollowingItsControlShowsWholeOverTheNewBackground) {
    const COLORREF left = RGB(0x20, 0x60, 0xA0), right = RGB(0xC0, 0x80, 0x40);
    const struct {
        const char* name;
        int disposal;  // of the frames after the first
    } cases[] = {{"the frames stay", 1}, {"the frames go back to the background", 2}};
    for (const auto& c : cases) {
        for (bool direct : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", drawn directly" : ", through the image bitmap"));
            auto form = std::make_unique<TForm>(nullptr);
            TImage* image = StretchedImageOn(*form);  // 40 x 40 at 10,10: over the left half
            form->SetClientSize(120, 90);
            form->OnPaint = [&](TObject*) {
                form->Canvas.FillRect(TRect{0, 0, 55, 90}, TColor(left));
                form->Canvas.FillRect(TRect{55, 0, 120, 90}, TColor(right));
            };
            auto graphic = std::make_unique<TGIFGraphic>();
            TGifPicture& pic = graphic->Picture;
            QuarterAnimation(pic, c.disposal, direct ? gdDirectDraw : TGIFDrawFlags(0));
            int starts = 0;
            CountStarts(pic, starts);
            image->Picture().SetGraphic(std::move(graphic));
            form->Show();
            const HWND wnd = form->Handle();
            const COLORREF whole = Ref(pic.Header.ColorMap.Entry(1)), second = Ref(pic.Header.ColorMap.Entry(2)),
                           third = Ref(pic.Header.ColorMap.Entry(3));
            const auto changes = [&](const POINT& p) {
                const COLORREF shown = test::ShownPixel(wnd, p.x, p.y);
                return shown == second || shown == third;
            };
            const TQuarterPoints was = QuarterPointsAt(image->BoundsRect());
            ASSERT_TRUE(test::PumpUntil([&] { return changes(was.changing); }));
            EXPECT_EQ(test::ShownPixel(wnd, was.clear.x, was.clear.y), left);
            EXPECT_EQ(test::ShownPixel(wnd, was.kept.x, was.kept.y), whole);

            image->SetBounds(65, 40, 40, 40);  // over the right half
            const TQuarterPoints now = QuarterPointsAt(image->BoundsRect());
            ASSERT_TRUE(test::PumpUntil([&] { return changes(now.changing); })) << "the new place animates";
            // The image bitmap's copy shows at once, with the background the
            // painter takes at its next frame.
            if (!direct) {
                EXPECT_TRUE(test::PumpUntil([&] { return test::ShownPixel(wnd, now.clear.x, now.clear.y) == right; }))
                    << "the new place's background shows through";
            }
            // Four frames' time: what the new place shows of the picture.
            int oldBackground = 0, newBackground = 0, wholeFrame = 0, partOnly = 0, reads = 0;
            test::PumpUntil([&] {
                ++reads;
                const COLORREF clear = test::ShownPixel(wnd, now.clear.x, now.clear.y);
                const COLORREF kept = test::ShownPixel(wnd, now.kept.x, now.kept.y);
                oldBackground += clear == left;
                newBackground += clear == right;
                wholeFrame += kept == whole;
                partOnly += kept == right;
                return false;
            }, 150);
            EXPECT_EQ(oldBackground, 0) << "the old place's background came along (" << reads << " reads)";
            EXPECT_EQ(newBackground, reads) << "the new place's background shows through";
            EXPECT_EQ(partOnly, 0) << "only the frames' part shows";
            EXPECT_EQ(wholeFrame, reads) << "the whole picture shows";
            EXPECT_EQ(starts, 1) << "the same painter";
            test::SaveClientScreenshot(wnd, std::string("GIFFollowedOverTwoColours") + char('0' + c.disposal) +
                                                (direct ? "" : "Bitmap") + ".bmp");
            form.reset();
        }
    }
}

// A transparent picture drawn directly stays at its place while what lies
// under it changes: a paint of its parent there gives it the new background
// (the transparent pixels show the new colour, not the one copied when the
// painter started), and otherwise each frame draws only what it changes (a
// mark drawn over the part the frames never change stays).
TEST(GIFDrawPicture, DirectDrawingTakesTheBackgroundAgainAndDrawsOnlyWhatTheFramesChange) {
    for (int disposal : {1, 2}) {
        SCOPED_TRACE(disposal == 1 ? "the frames stay" : "the frames go back to the background");
        COLORREF under = RGB(0x20, 0x60, 0xA0);
        const COLORREF later = RGB(0xC0, 0x80, 0x40), mark = RGB(0x10, 0xE0, 0x30);
        auto form = std::make_unique<TForm>(nullptr);
        TImage* image = StretchedImageOn(*form);
        form->OnPaint = [&](TObject*) { form->Canvas.FillRect(TRect{0, 0, 120, 90}, TColor(under)); };
        auto graphic = std::make_unique<TGIFGraphic>();
        TGifPicture& pic = graphic->Picture;
        QuarterAnimation(pic, disposal, gdDirectDraw);
        int starts = 0;
        CountStarts(pic, starts);
        image->Picture().SetGraphic(std::move(graphic));
        form->Show();
        const HWND wnd = form->Handle();
        const TQuarterPoints at = QuarterPointsAt(image->BoundsRect());
        const COLORREF second = Ref(pic.Header.ColorMap.Entry(2)), third = Ref(pic.Header.ColorMap.Entry(3));
        const auto changes = [&] {
            const COLORREF shown = test::ShownPixel(wnd, at.changing.x, at.changing.y);
            return shown == second || shown == third;
        };
        ASSERT_TRUE(test::PumpUntil(changes));
        ASSERT_EQ(test::ShownPixel(wnd, at.clear.x, at.clear.y), under);

        under = later;
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // The paint covered the picture; the next frame shows it again.
        const COLORREF whole = Ref(pic.Header.ColorMap.Entry(1));
        ASSERT_TRUE(test::PumpUntil([&] { return test::ShownPixel(wnd, at.kept.x, at.kept.y) == whole; }));
        {
            const WindowDC dc(wnd);
            OwnedBrush brush(::CreateSolidBrush(mark));
            const RECT r{at.kept.x - 1, at.kept.y - 1, at.kept.x + 2, at.kept.y + 2};
            ::FillRect(dc.Get(), &r, brush.Get());
        }
        // Four frames' time.
        int oldBackground = 0, newBackground = 0, markKept = 0, frames = 0, reads = 0;
        test::PumpUntil([&] {
            ++reads;
            const COLORREF clear = test::ShownPixel(wnd, at.clear.x, at.clear.y);
            oldBackground += clear == RGB(0x20, 0x60, 0xA0);
            newBackground += clear == later;
            markKept += test::ShownPixel(wnd, at.kept.x, at.kept.y) == mark;
            frames += changes();
            return false;
        }, 150);
        EXPECT_EQ(oldBackground, 0) << "the background copied at the start came back (" << reads << " reads)";
        EXPECT_EQ(newBackground, reads);
        EXPECT_EQ(markKept, reads) << "a frame drew over what it does not change";
        EXPECT_GT(frames, 0) << "the frames go on";
        EXPECT_EQ(starts, 1) << "the same painter";
        form.reset();
    }
}

// Gives the image control a new picture made by make, whose painters' starts
// are counted in starts; answers the picture.
TGifPicture& GiveAnimation(TImage& image, const std::function<void(TGifPicture&)>& make, int& starts) {
    auto graphic = std::make_unique<TGIFGraphic>();
    TGifPicture& pic = graphic->Picture;
    make(pic);
    CountStarts(pic, starts);
    image.Picture().SetGraphic(std::move(graphic));
    return pic;
}

// A picture of 4 x 4 drawn directly and looping for ever: its first frame
// covers it all in colour 1, its second shows only its far corner in colour 2
// (the rest transparent); both go back to the background once shown.
void CornerAnimation(TGifPicture& pic) {
    Colours(pic);
    AddFrame(pic, 0, 0, 4, 4, std::vector<uint8_t>(16, 1), 0, 2);
    std::vector<uint8_t> corner(16, 0);
    corner[15] = 2;
    AddFrame(pic, 0, 0, 4, 4, corner, 0, 2);
    pic.Frames.Frames(0)->Extensions.Insert(0, new TGIFAppExtNSLoop(pic.Frames.Frames(0)));
    pic.DrawFlags = TGIFDrawFlags(gdAsync | gdAnimate | gdLoop | gdTransparent | gdDirectDraw);
}

// A picture drawn directly takes what a paint of its place drew under it as
// its background, and nothing where the window still shows the picture: a
// paint whose region there is two rectangles apart (the part between them
// still shows a frame), a program drawing it outside any paint, a drawing
// clipped to nothing. Taken, the frame would come back wherever the picture
// goes back to its background (here in each later pass of the loop). The
// form's colour changes before: only a paint shows the new one, and only
// where it reached.
TEST(GIFDrawPicture, DirectDrawingTakesNoBackgroundWhereThePictureStillShows) {
    const COLORREF before = RGB(0x20, 0x60, 0xA0), later = RGB(0xC0, 0x80, 0x40);
    // Each with the window's DC set up as the image control's paint sets up
    // its parent's: the control's corner at the origin.
    const auto drawOn = [](HWND wnd, TGraphic& graphic, bool clipAll) {
        const WindowDC dc(wnd);
        ::SetViewportOrgEx(dc.Get(), 10, 10, nullptr);
        if (clipAll) ::IntersectClipRect(dc.Get(), 0, 0, 0, 0);
        graphic.Draw(dc.Get(), TRect{0, 0, 40, 40});
    };
    const struct {
        const char* how;
        bool paints;
        std::function<void(HWND, TGraphic&)> draw;
    } draws[] = {
        {"a paint through two rectangles apart", true,
         [](HWND wnd, TGraphic&) {
             const RECT left{10, 10, 20, 50}, right{40, 10, 50, 50};
             ::InvalidateRect(wnd, &left, TRUE);
             ::InvalidateRect(wnd, &right, TRUE);
             ::UpdateWindow(wnd);
         }},
        {"a draw outside a paint", false, [&](HWND wnd, TGraphic& g) { drawOn(wnd, g, false); }},
        {"a draw clipped to nothing", false, [&](HWND wnd, TGraphic& g) { drawOn(wnd, g, true); }},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.how);
        COLORREF under = before;
        auto form = std::make_unique<TForm>(nullptr);
        TImage* image = StretchedImageOn(*form);  // 40 x 40 at 10,10
        form->OnPaint = [&](TObject*) { form->Canvas.FillRect(TRect{0, 0, 120, 90}, TColor(under)); };
        int starts = 0;
        TGifPicture& pic = GiveAnimation(*image, CornerAnimation, starts);
        form->Show();
        const HWND wnd = form->Handle();
        const COLORREF first = Ref(pic.Header.ColorMap.Entry(1)), corner = Ref(pic.Header.ColorMap.Entry(2));
        const POINT between{30, 30}, end{45, 45}, strip{15, 30};
        ASSERT_TRUE(test::PumpUntil([&] { return test::ShownPixel(wnd, end.x, end.y) == corner; }));
        // While the first frame shows.
        ASSERT_TRUE(test::PumpUntil([&] { return test::ShownPixel(wnd, between.x, between.y) == first; }));
        under = later;
        d.draw(wnd, *image->Picture().Graphic());

        // Eight frames' time: whenever the second frame shows, the place
        // between shows the form beneath, never the first frame.
        int seconds = 0, ghosts = 0, strips = 0, reads = 0;
        test::PumpUntil([&] {
            ++reads;
            const test::TPrintedImage shown = test::ClientPixels(wnd);
            if (shown.At(end.x, end.y) != corner) return false;
            ++seconds;
            ghosts += shown.At(between.x, between.y) == first;
            strips += shown.At(strip.x, strip.y) == (d.paints ? later : before);
            return false;
        }, 300);
        EXPECT_GT(seconds, 0) << "the frames go on (" << reads << " reads)";
        EXPECT_EQ(ghosts, 0) << "the first frame came back as the background, in " << ghosts << " of " << seconds
                             << " reads of the second";
        EXPECT_EQ(strips, seconds) << "the background where the draw reached";
        EXPECT_EQ(starts, 1) << "the same painter";
        form.reset();
    }
}

// A control over a picture drawn directly (a label, painted after the picture
// in the same paint) stays over it while the frames go by, after the paint
// that started the painter and after a later one.
TEST(GIFDrawPicture, AControlOverADirectlyDrawnPictureStays) {
    const COLORREF box = RGB(0xF0, 0xE0, 0x10);
    auto form = std::make_unique<TForm>(nullptr);
    TImage* image = StretchedImageOn(*form);  // 40 x 40 at 10,10
    auto* label = new TLabel(&*form);
    label->SetParent(&*form);
    label->SetAutoSize(false);
    label->SetBounds(20, 20, 24, 12);
    label->SetParentColor(false);
    label->SetColor(TColor(box));
    label->SetText("A");
    int starts = 0;
    TGifPicture& pic = GiveAnimation(*image, [](TGifPicture& p) {
        Animation(p);
        p.DrawFlags = TGIFDrawFlags(p.DrawFlags | gdDirectDraw);
    }, starts);
    form->Show();
    const HWND wnd = form->Handle();
    const POINT inBox{41, 29}, beside{15, 45};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the first paint" : "after a later paint");
        if (round == 1) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_TRUE(ShowsEveryFrame(pic, wnd, beside.x, beside.y)) << "the frames go on beside the label";
        int kept = 0, reads = 0;
        test::PumpUntil([&] {
            ++reads;
            kept += test::ShownPixel(wnd, inBox.x, inBox.y) == box;
            return false;
        }, 150);
        EXPECT_EQ(kept, reads) << "the label was drawn over";
    }
    test::SaveClientScreenshot(wnd, "GIFDirectUnderALabel.bmp");
    EXPECT_EQ(starts, 1) << "the same painter";
}

// A picture of 4 x 4 whose first frame is colour 1 with its left column
// transparent and whose second changes its top-right quarter to colour 2;
// shown once, through the image bitmap.
void TwoFramesOnce(TGifPicture& pic) {
    Colours(pic);
    std::vector<uint8_t> first(16, 1);
    for (int y = 0; y < 4; ++y) first[y * 4] = 0;
    AddFrame(pic, 0, 0, 4, 4, first, 0, 1);
    AddFrame(pic, 2, 0, 2, 2, std::vector<uint8_t>(4, 2), -1, 1);
    pic.DrawFlags = TGIFDrawFlags(gdAsync | gdAnimate | gdTransparent);
}

// A picture whose painter paints no more (the animation played once, or it
// waits without limit at speed 0) follows its control to a place over
// another colour: the copy of its image bitmap shows the new place's colour
// through the transparent pixels at once, not the old place's.
TEST(GIFDrawPicture, APictureThatPaintsNoMoreMovedShowsTheNewPlacesBackground) {
    const COLORREF left = RGB(0x20, 0x60, 0xA0), right = RGB(0xC0, 0x80, 0x40);
    const struct {
        const char* name;
        int speed;
        std::function<bool(TGifPicture&)> still;
    } cases[] = {
        {"played once", 100, [](TGifPicture& p) { return PainterCount(p) == 0; }},
        {"waits without limit", 0,
         [](TGifPicture& p) {
             TGIFPainter* painter = MainPainterOf(p);
             return painter && painter->HasPainted;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = std::make_unique<TForm>(nullptr);
        TImage* image = StretchedImageOn(*form);  // over the left half
        form->OnPaint = [&](TObject*) {
            form->Canvas.FillRect(TRect{0, 0, 55, 90}, TColor(left));
            form->Canvas.FillRect(TRect{55, 0, 120, 90}, TColor(right));
        };
        int starts = 0;
        TGifPicture& pic = GiveAnimation(*image, [&](TGifPicture& p) {
            TwoFramesOnce(p);
            p.SpeedPercent = c.speed;
        }, starts);
        form->Show();
        const HWND wnd = form->Handle();
        ASSERT_TRUE(test::PumpUntil([&] { return c.still(pic); }));
        const TQuarterPoints was = QuarterPointsAt(image->BoundsRect());
        // The last frame's paint done: the picture's clear quarter shows the form.
        ASSERT_TRUE(test::PumpUntil([&] { return test::ShownPixel(wnd, was.clear.x, was.clear.y) == left; },
                                    test::kMarkerWaitMs))
            << std::hex << test::ShownPixel(wnd, was.clear.x, was.clear.y);

        image->SetBounds(65, 40, 40, 40);  // over the right half
        ::UpdateWindow(wnd);
        const TQuarterPoints now = QuarterPointsAt(image->BoundsRect());
        EXPECT_EQ(test::ShownPixel(wnd, now.kept.x, now.kept.y), Ref(pic.Header.ColorMap.Entry(1)));
        EXPECT_EQ(test::ShownPixel(wnd, now.clear.x, now.clear.y), right) << "the old place's background came along";
        EXPECT_EQ(starts, 1) << "the same painting, not started again";
        form.reset();
    }
}

// A window that draws a picture it does not own.
TGifPicture* g_shownPicture = nullptr;
LRESULT CALLBACK ShowPictureProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        if (g_shownPicture) GIFDrawPicture(*g_shownPicture, dc, RECT{0, 0, 20, 20});
        ::EndPaint(wnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(wnd, msg, wParam, lParam);
}

// A visible 30 x 30 window that draws g_shownPicture at 0,0 - 20,20.
HWND ShowPictureWindow() {
    static const ATOM registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &ShowPictureProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "GifShowPictureTest";
        return ::RegisterClassA(&wc);
    }();
    return ::CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(registered)), "",
                             WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
}

TEST(GIFDrawPicture, APainterStopsWhenItsWindowGoesAndTheNextDrawStartsAgain) {
    TGifPicture pic;
    Animation(pic);
    g_shownPicture = &pic;
    for (int round = 0; round < 2; ++round) {
        HWND wnd = ShowPictureWindow();
        ::UpdateWindow(wnd);
        ASSERT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 1; })) << round;
        ::DestroyWindow(wnd);
        // At its next frame the painter finds the window gone and ends.
        EXPECT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 0; }, 3000)) << round;
        const uint32_t last = ImagePixel(pic);
        // Off the picture, the painter paints no more (its steps ask to run
        // on this thread and find it gone): once a message posted now comes
        // back, what it had asked before has been handled.
        ASSERT_TRUE(test::PumpUntilPostedHandled());
        EXPECT_EQ(ImagePixel(pic), last);
    }
    g_shownPicture = nullptr;
}

TEST(GIFDrawPicture, DirectDrawingIntoAWindowPaintsOnItAfterEachPaintHasEnded) {
    TGifPicture pic;
    Animation(pic);
    pic.DrawFlags = TGIFDrawFlags(pic.DrawFlags | gdDirectDraw);
    int starts = 0;
    CountStarts(pic, starts);
    g_shownPicture = &pic;
    HWND wnd = ShowPictureWindow();
    ::UpdateWindow(wnd);
    ASSERT_NE(MainPainterOf(pic), nullptr);
    // The paint that started the painter has given its DC back: the frames
    // still reach the window.
    EXPECT_TRUE(ShowsEveryFrame(pic, wnd, 10, 10));
    // Later paints of the same place keep the painter, which goes on painting.
    for (int i = 0; i < 3; ++i) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(ShowsEveryFrame(pic, wnd, 10, 10));
    ::DestroyWindow(wnd);
    EXPECT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 0; }, 3000));
    g_shownPicture = nullptr;
}

TEST(GIFDrawPicture, DirectDrawingKeepsOnePainterPerPlace) {
    TGifPicture pic;
    Animation(pic);
    pic.DrawFlags = TGIFDrawFlags(pic.DrawFlags | gdDirectDraw);
    Surface s(16, 8, RGB(0, 0, 0));
    GIFDrawPicture(pic, s.DC.Get(), RECT{0, 0, 8, 8});
    TGIFPainter* first = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
        first = pic.MainPainter;
    }
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 20; ++i) GIFDrawPicture(pic, s.DC.Get(), RECT{0, 0, 8, 8});  // the same place
    EXPECT_EQ(PainterCount(pic), 1u);
    {
        std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
        EXPECT_EQ(pic.MainPainter, first);
    }
    // It paints on the DC itself, at the place given.
    const uint32_t colours[] = {Rgb(pic.Header.ColorMap.Entry(1)), Rgb(pic.Header.ColorMap.Entry(2)),
                                Rgb(pic.Header.ColorMap.Entry(3))};
    EXPECT_TRUE(test::PumpUntil([&] {
        const uint32_t c = s.At(4, 4);
        return c == colours[0] || c == colours[1] || c == colours[2];
    }));
    // Another place: the painter there replaces the first.
    GIFDrawPicture(pic, s.DC.Get(), RECT{8, 0, 16, 8});
    EXPECT_EQ(PainterCount(pic), 1u);
    pic.StopPainters();
    EXPECT_EQ(PainterCount(pic), 0u);
}

// The size of the image bitmap the picture's painter paints into (0 x 0 without one).
SIZE ImageBitmapSize(TGifPicture& pic) {
    std::lock_guard<std::recursive_mutex> lock(pic.CacheLock);
    auto* shown = dynamic_cast<TGIFImageBitmap*>(pic.ImageBitmap.get());
    return shown ? SIZE{shown->Width, shown->Height} : SIZE{0, 0};
}

// A running painter paints a bitmap of the logical screen it started with;
// changing the screen or the frames makes the next paint start it again, at
// the screen's new size.
TEST(GIFDrawPicture, ANewScreenSizeOrFrameStartsThePainterAgainAtTheNewSize) {
    const struct {
        const char* what;
        std::function<void(TGifPicture&)> change;
        SIZE expected;
    } cases[] = {
        {"SetWidth", [](TGifPicture& p) { p.SetWidth(8); }, {8, 4}},
        {"SetHeight", [](TGifPicture& p) { p.SetHeight(6); }, {4, 6}},
        {"Add a frame", [](TGifPicture& p) {
             TGifPicture other;
             Colours(other);
             p.Add(AddFrame(other, 0, 0, 4, 4, std::vector<uint8_t>(16, 2), -1, 1));
         }, {4, 4}},
    };
    for (const auto& c : cases) {
        TGifPicture pic;
        Animation(pic);
        int starts = 0;
        CountStarts(pic, starts);
        g_shownPicture = &pic;
        HWND wnd = ShowPictureWindow();
        ::UpdateWindow(wnd);
        ASSERT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 1; })) << c.what;
        EXPECT_EQ(ImageBitmapSize(pic).cx, 4) << c.what;

        c.change(pic);
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const SIZE now = ImageBitmapSize(pic);
        EXPECT_EQ(now.cx, c.expected.cx) << c.what;
        EXPECT_EQ(now.cy, c.expected.cy) << c.what;
        EXPECT_EQ(starts, 2) << c.what;
        EXPECT_EQ(PainterCount(pic), 1u) << c.what;
        ::DestroyWindow(wnd);
        EXPECT_TRUE(test::PumpUntil([&] { return PainterCount(pic) == 0; }, 3000)) << c.what;
        g_shownPicture = nullptr;
    }
}

}  // namespace
}  // namespace ad::gif
