// Test kit: a skinned form's frame as a display shows it (its size, where the
// client lies in it, each pixel outside the client), read from the border
// window's image on a bare display or from the screen under a window manager,
// kept in files between the two runs and compared pixel by pixel.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms::test {

// A pixel the window's shape leaves out.
constexpr uint32_t kCut = 0xFF000000u;

// The frame as the display shows it: its size, where the client lies in it,
// and each pixel outside the client (kCut where the shape leaves it out; the
// client's pixels are 0).
struct TShownFrame {
    int Width = 0, Height = 0;
    RECT Client{};
    std::vector<uint32_t> Pixels;

    void Write(const std::string& file) const {
        std::ofstream out(file, std::ios::binary);
        const int32_t head[6] = {Width, Height, Client.left, Client.top, Client.right, Client.bottom};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out.write(reinterpret_cast<const char*>(Pixels.data()), std::streamsize(Pixels.size() * 4));
    }
    static TShownFrame Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        int32_t head[6] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        TShownFrame frame{head[0], head[1], {head[2], head[3], head[4], head[5]}, {}};
        frame.Pixels.resize(size_t(std::max(0, frame.Width * frame.Height)));
        in.read(reinterpret_cast<char*>(frame.Pixels.data()), std::streamsize(frame.Pixels.size() * 4));
        return frame;
    }
};

// The frame of pixels(x, y) (0x00RRGGBB; kCut: left out), shaped by the
// window's region (none: all of it shows).
template <class TPixels>
inline TShownFrame FrameOf(int width, int height, RECT client, HWND shaped, TPixels pixels) {
    TShownFrame frame{width, height, client, std::vector<uint32_t>(size_t(width * height))};
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    const bool hasRegion = ::GetWindowRgn(shaped, region.Get()) != ERROR;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) continue;
            const bool shows = !hasRegion || ::PtInRegion(region.Get(), x, y);
            frame.Pixels[size_t(y * width + x)] = shows ? pixels(x, y) : kCut;
        }
    return frame;
}

// The bare display's: the border window shows the form's whole image (no
// shadow, where layered alpha does not blend), shaped by its own region; the
// image's fully transparent pixels (the frame's cut corners) are no part of
// the frame, whatever a display without a compositor makes of them.
inline TShownFrame FrameOfBorderWindow(TSkinProvider& provider) {
    TSkBorderForm* border = provider.BorderForm();
    EXPECT_TRUE(border && border->Handle()) << "the bare display's frame is the border window's";
    if (!border || !border->Handle() || !provider.SkinData->CacheImage) return {};
    const TImageView32 image = provider.SkinData->CacheImage->View();
    RECT client{};
    ::GetClientRect(provider.Wnd(), &client);
    ::OffsetRect(&client, provider.Metrics().ClientOffsetX(), provider.Metrics().ClientOffsetY());
    return FrameOf(image.Width, image.Height, client, border->Handle(),
                   [&](int x, int y) {
                       const uint32_t pixel = *reinterpret_cast<const uint32_t*>(image.Pixel(x, y));
                       return pixel >> 24 ? pixel & 0xFFFFFFu : kCut;
                   });
}

// The window manager's display: the form's own window as the screen shows
// it (the display's image, read through the screen's DC).
inline TShownFrame FrameOnScreen(HWND wnd) {
    const RECT window = ad::test::WindowRectOf(wnd);
    const int width = window.right - window.left, height = window.bottom - window.top;
    if (width <= 0 || height <= 0) return {};
    DibSection32 image(width, height);
    {
        WindowDC screen(nullptr);
        OwnedMemoryDC memory(::CreateCompatibleDC(screen.Get()));
        SelectObjectScope select(memory.Get(), image.Get());
        ::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), window.left, window.top, SRCCOPY);
        ::GdiFlush();
    }
    RECT client{};
    ::GetClientRect(wnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    return FrameOf(width, height, client, wnd, [&](int x, int y) { return image.Row(y)[x] & 0xFFFFFFu; });
}

inline std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The frame's part a pixel lies in, for the failure text.
inline std::string PartAt(const TShownFrame& f, int x, int y) {
    const bool left = x < f.Client.left, right = x >= f.Client.right;
    if (y < f.Client.top) return left ? "top-left corner" : right ? "top-right corner" : "title";
    if (y >= f.Client.bottom) return left ? "bottom-left corner" : right ? "bottom-right corner" : "bottom border";
    return left ? "left border" : "right border";
}

// Whether two frames are the same in size, client and every pixel.
inline bool SameFrames(const TShownFrame& a, const TShownFrame& b) {
    return a.Width == b.Width && a.Height == b.Height && EqualRect(&a.Client, &b.Client) && a.Pixels == b.Pixels;
}

inline void ExpectSameFrames(const TShownFrame& bare, const TShownFrame& managed) {
    EXPECT_EQ(managed.Client.left, bare.Client.left) << "the left border's width";
    EXPECT_EQ(managed.Client.top, bare.Client.top) << "the title's rows";
    EXPECT_EQ(managed.Width - managed.Client.right, bare.Width - bare.Client.right) << "the right border's width";
    EXPECT_EQ(managed.Height - managed.Client.bottom, bare.Height - bare.Client.bottom) << "the bottom border's rows";
    EXPECT_EQ(managed.Client.right - managed.Client.left, bare.Client.right - bare.Client.left) << "the client's width";
    EXPECT_EQ(managed.Client.bottom - managed.Client.top, bare.Client.bottom - bare.Client.top)
        << "the client's height";
    if (managed.Width != bare.Width || managed.Height != bare.Height) {
        ADD_FAILURE() << "frames of " << bare.Width << " x " << bare.Height << " (bare display, client "
                      << Describe(bare.Client) << ") and " << managed.Width << " x " << managed.Height
                      << " (window manager, client " << Describe(managed.Client) << ")";
        return;
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < bare.Height; ++y)
        for (int x = 0; x < bare.Width; ++x) {
            const uint32_t a = bare.Pixels[size_t(y * bare.Width + x)], b = managed.Pixels[size_t(y * bare.Width + x)];
            if (a == b) continue;
            if (++differing <= 8) {
                char text[160];
                std::snprintf(text, sizeof text, "\n  (%d, %d) in the %s: %08X on the bare display, %08X under the window manager",
                              x, y, PartAt(bare, x, y).c_str(), a, b);
                first += text;
            }
        }
    EXPECT_EQ(differing, 0) << "frame pixels that differ, the first:" << first;
}


// Until a frame shows as expected (on the bare display: the form's image is
// made for its state and the border window shown), or a generous time passes.
constexpr unsigned kFrameSettleMs = 10000;

// Reads forms' frames at the moments a user looks: on the bare display into
// frames, under the window manager from the screen against the bare
// display's frames of the same moments.
class TFrameReader {
public:
    TFrameReader(bool underWindowManager, std::vector<TShownFrame>& frames)
        : managed_(underWindowManager), frames_(frames) {}

    bool UnderWindowManager() const { return managed_; }

    void Look(TForm& form, size_t moment, const std::string& what) {
        SCOPED_TRACE("the frame: " + what);
        HWND wnd = form.Handle();
        TSkinProvider* provider = TSkinProvider::OfWindow(wnd);
        ASSERT_TRUE(provider);
        if (!managed_) {
            ad::test::PumpUntil(
                [&] {
                    TSkBorderForm* border = provider->BorderForm();
                    return border && border->Handle() && ::IsWindowVisible(border->Handle()) &&
                           !provider->SkinData->BgChanged && !::GetUpdateRect(wnd, nullptr, FALSE);
                },
                kFrameSettleMs);
            if (frames_.size() <= moment) frames_.resize(moment + 1);
            frames_[moment] = FrameOfBorderWindow(*provider);
            return;
        }
        ASSERT_LT(moment, frames_.size());
        const TShownFrame& bare = frames_[moment];
        TShownFrame shown;
        // What the window manager gives and what Wine then paints may come
        // late on a loaded machine: the screen is read until it shows the
        // bare display's frame, nothing repainted to help it.
        ad::test::PumpUntil([&] { return SameFrames(bare, shown = FrameOnScreen(wnd)); }, kFrameSettleMs);
        ExpectSameFrames(bare, shown);
    }

    // Under the window manager, until the display has taken a hidden or
    // minimised window away: a restore asked for before the manager has done
    // the minimise would be lost on it.
    void WaitGoneFromDisplay(const std::wstring& caption) {
        if (!managed_) return;
        ad::test::PumpUntil(
            [&] {
                return ad::test::HostShellOutput(L"xwininfo -name '" + caption + L"' | grep -c IsViewable") == "0";
            },
            kFrameSettleMs);
    }

private:
    bool managed_;
    std::vector<TShownFrame>& frames_;
};

inline void WriteFrames(const std::vector<TShownFrame>& frames, const std::string& file) {
    for (size_t i = 0; i < frames.size(); ++i) frames[i].Write(file + "-" + std::to_string(i));
}

inline std::vector<TShownFrame> ReadFrames(const std::string& file, size_t count) {
    std::vector<TShownFrame> frames;
    for (size_t i = 0; i < count; ++i) frames.push_back(TShownFrame::Read(file + "-" + std::to_string(i)));
    return frames;
}

}  // namespace ad::skin::forms::test
