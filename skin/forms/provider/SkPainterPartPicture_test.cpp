// An animated picture in an image control on a skinned form, drawn first into
// the provider's image of the form (which starts at the window's corner, the
// frame and title before the client): it animates at its place in the client.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/ExtCtrls.h"
#include "gif/GIFGraphics.h"
#include "gif/testkit/GIFWinTestSupport.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// Three frames of 4 x 4 in colours 1, 2 and 3, 36 ms each, looping for ever.
void Animation(gif::TGifPicture& pic) {
    gif::giftest::Colours(pic);
    for (uint8_t c : {1, 2, 3}) gif::giftest::AddFrame(pic, 0, 0, 4, 4, std::vector<uint8_t>(16, c), -1, 1);
    auto* loop = new gif::TGIFAppExtNSLoop(pic.Frames.Frames(0));
    pic.Frames.Frames(0)->Extensions.Insert(0, loop);
    pic.DrawFlags = gif::TGIFDrawFlags(gif::gdAsync | gif::gdAnimate | gif::gdLoop);
}

// The form's invalid rectangle once a frame after the first was painted: the
// painter invalidates the picture's place in the window it shows in. Only the
// messages other threads send are handled meanwhile (the painter's steps), so
// no paint takes the rectangle away.
RECT InvalidatedByTheNextFrame(HWND wnd) {
    ::ValidateRect(wnd, nullptr);
    RECT update{};
    const ULONGLONG until = ::GetTickCount64() + 3000;
    MSG msg;
    while (!::GetUpdateRect(wnd, &update, FALSE) && ::GetTickCount64() < until) {
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::Sleep(2);
    }
    return update;
}

TEST(SkinnedFormPicture, AnAnimatedPictureFirstDrawnIntoTheFormsImageAnimatesAtItsPlace) {
    gif::GIFRegister();
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    const int cx = f.provider->Metrics().ClientOffsetX(), cy = f.provider->Metrics().ClientOffsetY();
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, cx) << "a title above the client";
    auto* image = new TImage(f.form.get());
    image->SetParent(f.form.get());
    image->SetBounds(10, 10, 40, 40);
    image->SetStretch(true);
    auto graphic = std::make_unique<gif::TGIFGraphic>();
    gif::TGifPicture& pic = graphic->Picture;
    Animation(pic);
    image->Picture().SetGraphic(std::move(graphic));
    ::ValidateRect(f.wnd, nullptr);  // the form's image comes before any paint

    const std::unique_ptr<TSkinCacheImage> shown = f.provider->Painter().CopyFormImage();
    ASSERT_TRUE(shown);
    const uint8_t* pixel = shown->View().Pixel(cx + 30, cy + 30);
    const gif::TGIFColor first = pic.Header.ColorMap.Entry(1);
    EXPECT_EQ(RGB(pixel[2], pixel[1], pixel[0]), RGB(first.Red, first.Green, first.Blue)) << "the first frame";

    // The next frames are shown where the control lies in the client.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const RECT update = InvalidatedByTheNextFrame(f.wnd);
        EXPECT_EQ(update.left, 10);
        EXPECT_EQ(update.top, 10);
        EXPECT_EQ(update.right, 50);
        EXPECT_EQ(update.bottom, 50);
    }
    delete image;
    ad::test::PumpPending();
}

}  // namespace
}  // namespace ad::skin::forms
