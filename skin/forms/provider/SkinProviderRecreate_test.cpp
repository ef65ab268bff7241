// A skinned form whose window is made again (what a style change needing a
// new window does): the provider follows the form to its new window, which
// answers for it, wears the skin's frame and title, takes caption clicks and
// has the form's scroll adapter; nothing of the old window is left behind.
#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/SkinHook.h"

namespace ad::skin::forms::test {
namespace {

// A form whose window is made again as the framework does it.
class TRecreatableForm : public TForm {
public:
    using TForm::TForm;
    void Recreate() { RecreateWnd(); }
};

// Starts skinning, composes the image anew and paints the frame.
void ComposeAndPaint(TSkinProvider& p) {
    HWND wnd = p.OwnerForm()->Handle();
    ::SendMessageW(wnd, WM_NCHITTEST, 0, ScreenPoint(wnd, 1, 1));
    p.SkinData->BgChanged = true;
    ASSERT_TRUE(p.PrepareCache());
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// A point of plain title background (window coordinates): left of the
// minimise button, clear of the caption text.
TPoint TitlePoint(TSkinProvider& p) {
    const TRect& min = p.Captions().Element(ceMin).Rect;
    return {min.Left - 3, min.Top + 2};
}

LPARAM CentreOf(HWND wnd, const TRect& r) { return ScreenPoint(wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// What the form's window shows and answers as a skinned window of provider p.
void ExpectSkinnedWindow(TSkinProvider& p, HWND wnd) {
    ASSERT_EQ(::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_GETPROVIDER), 0), reinterpret_cast<LRESULT>(&p))
        << "the window answers for its provider";
    ComposeAndPaint(p);
    const TPoint t = TitlePoint(p);
    EXPECT_EQ(ad::test::ShownWindowPixel(wnd, t.X, t.Y), COLORREF(kActiveTitleColor)) << "the skin's active title";
    // The frame mask's grey edge on the left, half-way down.
    RECT r{};
    ::GetWindowRect(wnd, &r);
    EXPECT_EQ(ad::test::ShownWindowPixel(wnd, 1, (r.bottom - r.top) / 2), COLORREF(0x808080)) << "the skin's frame";
    // The frame mask's cut corner is outside the window's region.
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(wnd, region.Get()), ERROR) << "the skin's window region";
    EXPECT_FALSE(::PtInRegion(region.Get(), 0, 0));
    EXPECT_TRUE(::PtInRegion(region.Get(), t.X, t.Y));
    // The scroll adapter sits on this window.
    ASSERT_NE(p.Adapters().ScrollAdapter(), nullptr);
    EXPECT_EQ(p.Adapters().ScrollAdapter()->WindowHandle(), wnd);
    EXPECT_FALSE(p.Adapters().ScrollAdapter()->Destroyed());
    // The caption buttons are the skin's: hit, hot and pressed.
    const TRect close = p.Captions().Element(ceClose).Rect;
    EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, CentreOf(wnd, close)), LRESULT(HTCLOSE));
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCLOSE, CentreOf(wnd, close));
    EXPECT_EQ(p.Captions().HotElement(), HTCLOSE);
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCLOSE, CentreOf(wnd, close));
    EXPECT_EQ(p.Captions().Element(ceClose).State, 2);
}

TEST(SkinProviderRecreate, TheProviderFollowsTheFormToItsNewWindowShownOrHidden) {
    TFormSkinFixture skin;
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "made again while hidden" : "made again while shown");
        const int providers = TSkinProvider::LiveCount();
        auto form = std::make_unique<TRecreatableForm>(nullptr);
        form->SetBounds(60, 60, 320, 220);
        form->SetCaption("Skinned form");
        auto* button = new TButton(form.get());  // adapted: the manager's button list names it
        button->SetParent(form.get());
        button->SetBounds(10, 120, 100, 24);
        button->SetCaption("Button");
        form->Show();
        ad::test::PumpPending();
        TSkinProvider* p = ProviderOf(*form);
        ASSERT_NE(p, nullptr);
        ComposeAndPaint(*p);
        ASSERT_NE(adapters::TSkMainWnd::GetAdapter(button->Handle()), nullptr);
        const long gdi = LiveGdiObjects();

        HWND old = form->Handle();
        if (hidden) {
            form->Hide();
            ad::test::PumpPending();
        }
        form->Recreate();
        HWND wnd = form->Handle();
        ASSERT_NE(wnd, old);
        EXPECT_FALSE(::IsWindow(old));
        EXPECT_EQ(::IsWindowVisible(wnd) != FALSE, !hidden);
        if (hidden) form->Show();
        ad::test::PumpPending();
        ActivateAgain(wnd);
        EXPECT_EQ(TSkinProvider::OfWindow(wnd), p);
        EXPECT_EQ(TSkinProvider::LiveCount(), providers + 1) << "no second provider for the form";

        ExpectSkinnedWindow(*p, wnd);
        EXPECT_FALSE(StyleOf(wnd) & WS_SYSMENU) << "the skin draws the caption buttons, not the system";
        // The form's controls were made again with it: their new windows are adapted.
        const adapters::TSkMainWnd* adapter = adapters::TSkMainWnd::GetAdapter(button->Handle());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->WindowHandle(), button->Handle());
        if (!hidden) ad::test::SaveScreenshot(wnd, "skinned_form_recreated");
        EXPECT_EQ(LiveGdiObjects(), gdi) << "nothing of the old window left behind";
        // Released inside, the close button closes (hides) the form.
        ::SendMessageW(wnd, WM_NCLBUTTONUP, HTCLOSE, CentreOf(wnd, p->Captions().Element(ceClose).Rect));
        ad::test::PumpPending();
        EXPECT_FALSE(::IsWindowVisible(wnd));

        form.reset();
        ad::test::PumpPending();
        EXPECT_EQ(TSkinProvider::LiveCount(), providers);
    }
}

// With extended borders the frame is drawn on a border window owned by the
// form's window: it went with the old window and comes again for the new one.
TEST(SkinProviderRecreate, TheBorderWindowComesAgainOwnedByTheNewWindow) {
    TFormSkinFixture skin;
    skin.Manager->SetSkinName("Soft");
    skin.Manager->SetExtendedBorders(true);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "made again while hidden" : "made again while shown");
        auto form = std::make_unique<TRecreatableForm>(nullptr);
        form->SetBounds(60, 60, 320, 220);
        form->Show();
        ad::test::PumpPending();
        TSkinProvider* p = ProviderOf(*form);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->BorderForm(), nullptr);
        const long gdi = LiveGdiObjects();
        if (hidden) form->Hide();
        form->Recreate();
        if (hidden) form->Show();
        ad::test::PumpPending();
        HWND wnd = form->Handle();
        ASSERT_EQ(TSkinProvider::OfWindow(wnd), p);
        ASSERT_NE(p->BorderForm(), nullptr);
        HWND border = p->BorderForm()->Handle();
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(::GetWindow(border, GW_OWNER), wnd);
        EXPECT_TRUE(::IsWindowVisible(border));
        EXPECT_EQ(LiveGdiObjects(), gdi);
        form->Hide();
    }
}

}  // namespace
}  // namespace ad::skin::forms::test
