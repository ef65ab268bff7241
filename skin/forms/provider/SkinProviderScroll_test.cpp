// The skinned scroll bars of a form's own window: the provider keeps a
// scrolling adapter on its form while the form is skinned, which reserves
// and runs the bars while the provider still answers the form's skin
// commands; the adapter goes with the skin and with the skinned frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/Menus.h"
#include "framework/WindowSubclass.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms::test {
namespace {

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

}  // namespace
}  // namespace ad::skin::forms::test
