// The form's own handlers run in the middle of the provider's work: a title
// item's leave as the pointer goes, the form's activation as a caption press
// is held. Whatever such a handler does (frees the form, turns the skin off,
// resizes the form, changes its style), the provider and the form's scroll
// adapter touch nothing freed afterwards, and what the handler did stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinTitleBar.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/AllocationMeter.h"
#include "testsupport/GuiTest.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {
namespace {

using namespace test;

// A shown skinned form with two title items and the form's own vertical bar.
struct THandlerForm {
    THandlerForm() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(80, 80, 360, 240);
        form->SetCaption("Handlers");
        auto* bar = new TSkinTitleBar(form.get());
        for (TSkTitleBarItem** item : {&first, &second}) {
            *item = bar->AddItem();
            (*item)->SetAutoSize(false);
            (*item)->SetAlign(tbaLeft);
            (*item)->SetWidth(30);
            (*item)->SetHeight(18);
        }
        form->Show();
        ad::test::PumpPending();
        wnd = form->Handle();
        provider = ProviderOf(*form);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 20, 0};
        ::SetScrollInfo(wnd, SB_VERT, &info, TRUE);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
    }
    ~THandlerForm() {
        if (form) form->Hide();
    }
    LPARAM Centre(const TSkTitleBarItem& item) const {
        return ScreenPoint(wnd, (item.Rect.Left + item.Rect.Right) / 2, (item.Rect.Top + item.Rect.Bottom) / 2);
    }
    // The first item hot, as the pointer rests on it.
    void HoverFirst() const { ::SendMessageW(wnd, WM_NCMOUSEMOVE, kHitTitleBarItem, Centre(*first)); }

    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    HWND wnd = nullptr;
    TSkinProvider* provider = nullptr;
    TSkTitleBarItem* first = nullptr;
    TSkTitleBarItem* second = nullptr;
};

RECT ClientOnScreen(HWND wnd) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(SkinProviderHandlerLife, WhatAHandlerDoesMidwayIsNeitherTrodOnNorUndone) {
    enum TEffect { efFree, efSkinOff, efResize, efStyle };
    const struct {
        const char* Name;
        TEffect Effect;
    } effects[] = {{"frees the form", efFree},
                   {"turns the skin off", efSkinOff},
                   {"resizes the form", efResize},
                   {"changes the form's style", efStyle}};
    // Each way runs the handler: true for the form's activation, else the first item's leave.
    const struct {
        const char* Name;
        bool Activation;
        std::function<void(THandlerForm&)> Run;
    } ways[] = {
        {"the pointer goes on to the caption", false,
         [](THandlerForm& f) {
             ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(f.wnd, f.form->Width() / 2, 8));
         }},
        {"the pointer goes into the client", false,
         [](THandlerForm& f) { ::SendMessageW(f.wnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20)); }},
        {"the pointer leaves the window past the form's bar", false,
         [](THandlerForm& f) { ::SendMessageW(f.wnd, WM_NCMOUSELEAVE, 0, 0); }},
        {"a system command", false, [](THandlerForm& f) { ::SendMessageW(f.wnd, WM_SYSCOMMAND, SC_ARRANGE, 0); }},
        {"a double click on the next item", false,
         [](THandlerForm& f) {
             ::SendMessageW(f.wnd, WM_NCLBUTTONDBLCLK, kHitTitleBarItem + 1, f.Centre(*f.second));
         }},
        {"a held caption press activates the form", true,
         [](THandlerForm& f) {
             const LPARAM caption = ScreenPoint(f.wnd, f.form->Width() / 2, 8);
             f.provider->Moves().HoldCaptionDrag({GET_X_LPARAM(caption), GET_Y_LPARAM(caption)});
         }},
    };
    for (const auto& way : ways)
        for (const auto& effect : effects) {
            SCOPED_TRACE(std::string(way.Name) + ", and the handler " + effect.Name);
            THandlerForm f;
            ASSERT_NE(f.provider, nullptr);
            ASSERT_NE(f.provider->Adapters().ScrollAdapter(), nullptr);
            ASSERT_TRUE(f.provider->Adapters().ScrollAdapter()->VertBar().Visible);
            std::unique_ptr<TForm> other;
            if (way.Activation) {
                // Another form is the active one: the press activates this one.
                other = std::make_unique<TForm>(nullptr);
                other->SetBounds(500, 80, 200, 120);
                other->Show();
                ad::test::PumpPending();
                ASSERT_NE(::GetActiveWindow(), f.wnd);
            } else {
                f.HoverFirst();
                ASSERT_EQ(f.provider->HotElement(), kHitTitleBarItem);
            }
            const RECT bounds{80, 80, 80 + 400, 80 + 270};
            int ran = 0;
            const TNotifyEvent handler = [&](TObject*) {
                if (ran++) return;
                switch (effect.Effect) {
                    case efFree: f.form.reset(); break;
                    case efSkinOff: f.skin.Manager->SetActive(false); break;
                    case efResize: f.form->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left,
                                                     bounds.bottom - bounds.top); break;
                    case efStyle:
                        ::SetWindowLongPtrW(f.wnd, GWL_STYLE, StyleOf(f.wnd) & ~LONG_PTR(WS_MAXIMIZEBOX));
                        ::SetWindowPos(f.wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
                        break;
                }
            };
            if (way.Activation) f.form->OnActivate = handler;
            else f.first->OnMouseLeave = handler;

            ad::test::FreedMemoryWatch watch;
            way.Run(f);
            const int written = watch.WrittenAfterFree();
            EXPECT_EQ(ran, 1) << "the handler ran";
            EXPECT_EQ(written, 0) << "memory written to after it was freed";
            if (other) other->Hide();
            if (::GetCapture()) ::ReleaseCapture();
            if (!f.form) {
                EXPECT_FALSE(::IsWindow(f.wnd));
                continue;
            }
            ASSERT_TRUE(::IsWindow(f.wnd));
            ad::test::PumpPending();
            EXPECT_TRUE(StyleOf(f.wnd) & WS_VSCROLL) << "the form's bar is in its style";
            if (effect.Effect == efStyle) {
                EXPECT_FALSE(StyleOf(f.wnd) & WS_MAXIMIZEBOX) << "the style change is undone";
            }
            if (effect.Effect == efResize) {
                const RECT now = ad::test::WindowRectOf(f.wnd);
                EXPECT_TRUE(::EqualRect(&now, &bounds)) << "the form keeps the size its handler gave it";
            }
            // The client is where the frame the window has now puts it: a
            // frame measured while the bar was out of the style left no room for it.
            const RECT client = ClientOnScreen(f.wnd);
            ::SetWindowPos(f.wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            const RECT measured = ClientOnScreen(f.wnd);
            EXPECT_TRUE(::EqualRect(&client, &measured))
                << "client right " << client.right << ", " << measured.right << " with the frame measured again";
        }
}

}  // namespace
}  // namespace ad::skin::forms
