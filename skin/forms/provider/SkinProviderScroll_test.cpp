// The skinned scroll bars of a form's own window: the provider keeps a
// scrolling adapter on its form while the form is skinned, which reserves
// and runs the bars while the provider still answers the form's skin
// commands; the adapter goes with the skin and with the skinned frame;
// without the skin's tracks the bars take the system's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/Menus.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"

namespace ad::skin::forms::test {
namespace {

using ad::test::XAt;

using adapters::TSkMainWnd;
using adapters::TSkScrollWnd;

int ClientWidth(HWND wnd) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    return r.right - r.left;
}

// A vertical scroll range the window shows a bar for.
void GiveVerticalRange(HWND wnd) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 20, 0};
    ::SetScrollInfo(wnd, SB_VERT, &info, TRUE);
}

// A horizontal one.
void GiveHorizontalRange(HWND wnd) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 500, 100, 0, 0};
    ::SetScrollInfo(wnd, SB_HORZ, &info, TRUE);
}

// Both ranges given to a skinned form: its adapter shows both bars.
void ShowBothBars(const TSkinnedForm& f, TSkScrollWnd*& adapter) {
    GiveVerticalRange(f.wnd);
    GiveHorizontalRange(f.wnd);
    ad::test::PumpPending();
    adapter = f.provider->Adapters().ScrollAdapter();
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->HorzBar().Visible && adapter->VertBar().Visible);
}

TEST(SkinProviderScroll, AShownSkinnedFormRunsItsOwnBarsThroughTheAdapter) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    GiveVerticalRange(f.wnd);
    ad::test::PumpPending();
    TSkScrollWnd* adapter = f.provider->Adapters().ScrollAdapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(TSkMainWnd::GetAdapter(f.wnd), adapter);
    EXPECT_EQ(adapter->SkinData(), f.provider->SkinData.get()) << "the bars are drawn from the form's own data";
    ASSERT_TRUE(adapter->VertBar().Visible);
    EXPECT_FALSE(adapter->HorzBar().Visible);

    // The bar takes its skinned thickness out of the client area.
    RECT client{};
    ::GetClientRect(f.wnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(f.wnd, &origin);
    const TRect bar = adapter->BarRect(adapter->VertBar());
    EXPECT_EQ(bar.Width(), adapter->ScrollMetric(adapter->VertBar(), true));
    EXPECT_EQ(bar.Left, origin.x + client.right) << "the bar lies right of the client area";
    // The form's border width is its frame's, the bar not counted.
    RECT window{};
    ::GetWindowRect(f.wnd, &window);
    EXPECT_EQ(::SendMessageW(f.wnd, SKM_SKINCMD, SkinCommandWParam(SKC_GETBORDERWIDTH), 0), origin.x - window.left);

    // The provider still answers the form's skin commands.
    EXPECT_EQ(::SendMessageW(f.wnd, SKM_SKINCMD, SkinCommandWParam(SKC_GETPROVIDER), 0),
              reinterpret_cast<LRESULT>(f.provider));
    EXPECT_EQ(::SendMessageW(f.wnd, SKM_SKINCMD, SkinCommandWParam(SKC_HASOWNBG), 0),
              f.provider->HandleMessage(SKM_SKINCMD, SkinCommandWParam(SKC_HASOWNBG), 0));

    // The bar is hit and pressed: the form hears the scroll codes.
    const TPoint middle{bar.Left + bar.Width() / 2, bar.Top + bar.Height() / 2};
    EXPECT_EQ(::SendMessageW(f.wnd, WM_NCHITTEST, 0, MAKELPARAM(middle.X, middle.Y)), LRESULT(HTVSCROLL));
    std::vector<int> codes;
    TWindowSubclass spy(f.wnd, [&](TMessage& m) {
        if (m.Msg == WM_VSCROLL) codes.push_back(LOWORD(m.WParam));
        return false;
    });
    const TPoint downArrow{middle.X, bar.Bottom - 2};
    ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(downArrow.X, downArrow.Y));
    POINT release{downArrow.X, downArrow.Y};
    ::ScreenToClient(f.wnd, &release);
    ::SendMessageW(f.wnd, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    EXPECT_EQ(codes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_NE(::GetCapture(), f.wnd);
    ad::test::SaveScreenshot(f.wnd, "skinned_form_own_scrollbar");
}

// With both bars, the square between them sizes the form (the skin has a
// grip) though the form shows no grip of its own.
TEST(SkinProviderScroll, TheSquareBetweenAFormsTwoBarsSizesIt) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    ASSERT_EQ(f.provider->GripMode, gmNone);
    TSkScrollWnd* adapter = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowBothBars(f, adapter));
    const TRect corner = adapter->CornerRect();
    ASSERT_FALSE(IsEmpty(corner));
    EXPECT_EQ(::SendMessageW(f.wnd, WM_NCHITTEST, 0, MAKELPARAM(corner.Right - 1, corner.Bottom - 1)),
              LRESULT(HTBOTTOMRIGHT));
    // Elsewhere in the bars they answer for themselves.
    const TRect vert = adapter->BarRect(adapter->VertBar());
    EXPECT_EQ(::SendMessageW(f.wnd, WM_NCHITTEST, 0, MAKELPARAM(vert.Left + 2, vert.Top + vert.Height() / 2)),
              LRESULT(HTVSCROLL));
}

// The client offsets place the client area in the form's image: the bars lie
// right of and below it and are no part of the frame before it, nor of the
// title area.
TEST(SkinProviderScroll, AFormsBarsAreNotCountedInTheClientOffsets) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    ASSERT_EQ(f.provider->BorderForm(), nullptr);
    const int titleArea = f.provider->Metrics().TitleAreaHeight();
    TSkScrollWnd* adapter = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowBothBars(f, adapter));
    RECT window{};
    ::GetWindowRect(f.wnd, &window);
    POINT origin{0, 0};
    ::ClientToScreen(f.wnd, &origin);
    EXPECT_EQ(f.provider->Metrics().ClientOffsetX(), origin.x - window.left);
    EXPECT_EQ(f.provider->Metrics().ClientOffsetY(), origin.y - window.top);
    const LRESULT both = ::SendMessageW(f.wnd, SKM_SKINCMD, SkinCommandWParam(SKC_GETCLIENTOFFSET), 0);
    EXPECT_EQ(int(LOWORD(both)), origin.x - window.left);
    EXPECT_EQ(int(HIWORD(both)), origin.y - window.top);
    EXPECT_EQ(f.provider->Metrics().TitleAreaHeight(), titleArea);
}

// A form's own horizontal bar is not taken for more rows of its menu bar.
TEST(SkinProviderScroll, AHorizontalBarIsNoRowOfTheMenuBar) {
    TFormSkinFixture skin;
    TMainMenu* menu = nullptr;
    auto form = ShownFormWithMenu(menu);
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    p->SkinData->HorzScrollData.SetScrollWidth(3 * ::GetSystemMetrics(SM_CYMENU));  // taller than two menu rows
    GiveHorizontalRange(wnd);
    ad::test::PumpPending();
    ASSERT_NE(p->Adapters().ScrollAdapter(), nullptr);
    ASSERT_TRUE(p->Adapters().ScrollAdapter()->HorzBar().Visible);
    ::SendMessageW(wnd, WM_ACTIVATE, WA_ACTIVE, 0);  // the count is measured again
    EXPECT_EQ(p->MenuLine().Count(), 1);
    form->Hide();
}

// The adapter follows the skin and the skinned frame: gone without either
// (the system's bar measured again), back with them; none is left behind.
TEST(SkinProviderScroll, TheAdapterGoesAndComesWithTheSkinAndTheFrame) {
    const int adaptersBefore = TSkMainWnd::LiveCount();
    {
        TSkinnedForm f;
        ASSERT_NE(f.provider, nullptr);
        GiveVerticalRange(f.wnd);
        ad::test::PumpPending();
        ASSERT_NE(f.provider->Adapters().ScrollAdapter(), nullptr);
        const int skinnedClient = ClientWidth(f.wnd);
        struct Step {
            const char* what;
            std::function<void()> act;
            bool adapted;
        } steps[] = {
            {"skin off", [&] { f.skin.Manager->SetActive(false); }, false},
            {"skin on", [&] { f.skin.Manager->SetActive(true); }, true},
            {"frame by the system", [&] { f.provider->SetDrawNonClientArea(false); }, false},
            {"frame by the skin", [&] { f.provider->SetDrawNonClientArea(true); }, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            ad::test::PumpPending();
            EXPECT_EQ(f.provider->Adapters().ScrollAdapter() != nullptr, s.adapted);
            EXPECT_EQ(TSkMainWnd::GetAdapter(f.wnd) != nullptr, s.adapted);
            EXPECT_TRUE(::GetWindowLongPtrW(f.wnd, GWL_STYLE) & WS_VSCROLL);
            if (s.adapted) { EXPECT_EQ(ClientWidth(f.wnd), skinnedClient); }
            // The provider's data still reaches the provider.
            EXPECT_EQ(::SendMessageW(f.wnd, SKM_SKINCMD, SkinCommandWParam(SKC_GETPROVIDER), 0),
                      reinterpret_cast<LRESULT>(f.provider));
        }
    }
    ad::test::PumpPending();
    EXPECT_EQ(TSkMainWnd::LiveCount(), adaptersBefore);
}

// A form whose client scrolls: its vertical position moves as its bar asks.
struct TScrollingForm {
    static constexpr int kMax = 99, kPage = 20;
    TScrollingForm() : scroller(f.wnd, [this](TMessage& m) { return Scroll(m); }) {}

    bool Scroll(TMessage& m) {
        if (m.Msg != WM_VSCROLL) return false;
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(f.wnd, SB_VERT, &info);
        int pos = info.nPos;
        switch (LOWORD(m.WParam)) {
            case SB_LINEUP: pos -= 1; break;
            case SB_LINEDOWN: pos += 1; break;
            case SB_PAGEUP: pos -= kPage; break;
            case SB_PAGEDOWN: pos += kPage; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: pos = HIWORD(m.WParam); break;
            default: break;
        }
        SCROLLINFO to{sizeof to, SIF_POS, 0, 0, 0, std::clamp(pos, 0, kMax - kPage + 1), 0};
        ::SetScrollInfo(f.wnd, SB_VERT, &to, TRUE);
        m.Result = 0;
        return true;
    }

    TSkinnedForm f;
    TWindowSubclass scroller;
};

// Without the skin's scroll tracks a form's own bar still shows its thumb
// where the scroll position puts it, and a drag of that thumb through the X
// server scrolls the form.
TEST(SkinProviderScrollXInput, WithoutTheSkinsTracksAFormsBarShowsItsThumbAndItsDragScrolls) {
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    TScrollingForm s;
    ASSERT_NE(s.f.provider, nullptr);
    s.f.skin.Manager->SetSkinName("NoTracks");
    ad::test::PumpPending();
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, TScrollingForm::kMax, TScrollingForm::kPage, 60, 0};
    ::SetScrollInfo(s.f.wnd, SB_VERT, &info, TRUE);
    ad::test::PumpPending();
    ::RedrawWindow(s.f.wnd, nullptr, nullptr, kRedrawWholeNow);
    ad::test::PumpPending();
    TSkScrollWnd* adapter = s.f.provider->Adapters().ScrollAdapter();
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->VertBar().Visible);

    // The thumb's place from the scroll info and the system's metrics: the
    // arrows as long as the bar is thick, the thumb's length the page's share
    // of the track.
    const TRect bar = adapter->BarRect(adapter->VertBar());
    ::GetScrollInfo(s.f.wnd, SB_VERT, &info);
    const int arrow = bar.Width(), track = bar.Height() - 2 * arrow;
    ASSERT_GT(track, 60);
    const int span = info.nMax - info.nMin + 1;
    const int thumb = std::max(track * int(info.nPage) / span, ::GetSystemMetrics(SM_CYVTHUMB));
    const int thumbTop = arrow + (track - thumb) * (info.nPos - info.nMin) / (span - int(info.nPage));
    RECT window{};
    ::GetWindowRect(s.f.wnd, &window);
    const int x = bar.Left + bar.Width() / 2 - window.left;
    const int thumbMiddle = bar.Top - window.top + thumbTop + thumb / 2;
    const int trackMiddle = bar.Top - window.top + (arrow + thumbTop) / 2;
    const ad::test::TPrintedImage shown = ad::test::WindowPixels(s.f.wnd);
    EXPECT_NE(shown.At(x, thumbMiddle), shown.At(x, trackMiddle)) << "the thumb shows apart from the track";
    ad::test::SaveScreenshot(s.f.wnd, "form_bar_without_tracks");

    // A drag of the thumb, a quarter of the bar down.
    const int before = ::GetScrollPos(s.f.wnd, SB_VERT);
    const int screenX = bar.Left + bar.Width() / 2, from = bar.Top + thumbTop + thumb / 2, to = from + bar.Height() / 4;
    TPointerMarks marks;
    ASSERT_TRUE(RunXToolToEnd("mousemove --sync " + XAt(screenX, from) + " mousedown 1 sleep 0.1 mousemove --sync " +
                              XAt(screenX, (from + to) / 2) + " sleep 0.1 mousemove --sync " + XAt(screenX, to) +
                              " sleep 0.1 mouseup 1"));
    EXPECT_TRUE(ad::test::PumpUntil([&] { return ::GetScrollPos(s.f.wnd, SB_VERT) > before; }, kWaitMs))
        << "the drag scrolls the form";
    // The release has reached the form; the press ends with it.
    marks.WaitReleased({screenX, to}, "at the drag's end");
    ad::test::PumpUntil([&] { return ::GetCapture() != s.f.wnd; }, kWaitMs);
    EXPECT_NE(::GetCapture(), s.f.wnd);
    RunXToolToEnd("mousemove --sync 0 0");
    PostedSoFarHandled();
}

// The pointer going from a hot title button straight on to the form's own
// bar, at once or in steps, through the X server: the button goes out as it
// leaves, whatever the bar makes of the move.
TEST(SkinProviderScrollXInput, AHotTitleButtonGoesOutAsThePointerGoesOnToTheFormsBar) {
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    for (const int steps : {1, 6}) {
        SCOPED_TRACE(steps == 1 ? "at once" : "in steps");
        TSkinnedForm f;
        ASSERT_NE(f.provider, nullptr);
        GiveVerticalRange(f.wnd);
        ::RedrawWindow(f.wnd, nullptr, nullptr, kRedrawWholeNow);
        ad::test::PumpPending();
        TSkScrollWnd* adapter = f.provider->Adapters().ScrollAdapter();
        ASSERT_NE(adapter, nullptr);
        ASSERT_TRUE(adapter->VertBar().Visible);
        const TRect close = f.provider->Captions().Element(ceClose).Rect;
        const TPoint origin = f.provider->Metrics().ImageOrigin();
        const POINT button{origin.X + (close.Left + close.Right) / 2, origin.Y + (close.Top + close.Bottom) / 2};
        const TRect bar = adapter->BarRect(adapter->VertBar());
        const POINT onBar{bar.Left + bar.Width() / 2, bar.Top + bar.Height() / 2};
        HDC screen = ::GetDC(nullptr);
        auto shown = [&] { return ::GetPixel(screen, button.x, button.y); };
        const COLORREF normal = shown();
        ASSERT_TRUE(RunXToolToEnd("mousemove --sync " + ad::test::XAt(button)));
        EXPECT_TRUE(ad::test::PumpUntil([&] { return f.provider->HotElement() == HTCLOSE && shown() != normal; }, kWaitMs))
            << "the close button lights under the pointer";
        std::string path;
        for (int i = 1; i <= steps; ++i)
            path += " mousemove --sync " + ad::test::XAt(button.x + (onBar.x - button.x) * i / steps,
                                                         button.y + (onBar.y - button.y) * i / steps) +
                    " sleep 0.03";
        ASSERT_TRUE(RunXToolToEnd(path));
        EXPECT_TRUE(ad::test::PumpUntil([&] { return f.provider->HotElement() <= 0 && shown() == normal; }, kWaitMs))
            << "the close button stays lit with the pointer on the bar (hot element " << f.provider->HotElement() << ")";
        ::ReleaseDC(nullptr, screen);
        RunXToolToEnd("mousemove --sync 0 0");
        PostedSoFarHandled();
    }
}

}  // namespace
}  // namespace ad::skin::forms::test
