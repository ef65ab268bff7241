// The extended border: the border window's ownership, place, region, hit
// test, the clicks it hands to the form, stretching by double-click, the
// restore of a maximised form by dragging, and its cost on moves.
#include "skin/forms/SkBorderForm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/WinText.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/testkit/PaintWindowTestWriter.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/TitleDragTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {
namespace {

using ad::test::XAt;

using namespace test;

// A fixture skin with extended borders on, and one shown sizeable form.
struct TBorderedForm {
    explicit TBorderedForm(TFormStyle style = TFormStyle::fsNormal, bool alphaShows = true) {
        // Most cases as on a display that blends layered windows.
        TSkBorderForm::AlphaShowsSeam = alphaShows ? +[] { return true; } : +[] { return false; };
        skin.Manager->SetExtendedBorders(true);
        form = std::make_unique<TForm>(nullptr);
        form->SetFormStyle(style);
        form->SetBounds(120, 110, 320, 220);
        form->SetCaption("Bordered");
        form->Show();
        ad::test::PumpPending();
        wnd = form->Handle();
        provider = ProviderOf(*form);
        border = provider ? provider->BorderForm() : nullptr;
        bwnd = border ? border->Handle() : nullptr;
    }
    ~TBorderedForm() {
        TSkBorderForm::MoveLoopSeam = nullptr;
        form->Hide();
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
    RECT BorderRect() const {
        RECT r{};
        ::GetWindowRect(border->Handle(), &r);
        return r;
    }
    // A screen point at border-window point (x, y).
    LPARAM At(int x, int y) const {
        const RECT r = BorderRect();
        return MAKELPARAM(r.left + x, r.top + y);
    }
    TMargins Shadow() const { return provider->Metrics().ShadowMargins(); }

    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    HWND wnd = nullptr;
    TSkinProvider* provider = nullptr;
    TSkBorderForm* border = nullptr;
    HWND bwnd = nullptr;
};

TEST(SkBorderForm, OwnedLayeredWindowAroundTheForm) {
    TBorderedForm f;
    ASSERT_NE(f.provider, nullptr);
    ASSERT_NE(f.border, nullptr);
    ASSERT_NE(f.bwnd, nullptr);
    EXPECT_EQ(::GetWindow(f.bwnd, GW_OWNER), f.wnd);
    EXPECT_EQ(::GetWindowLongPtrW(f.bwnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_TOPMOST), LONG_PTR(WS_EX_LAYERED));
    EXPECT_TRUE(::IsWindowVisible(f.bwnd));

    // Grown by the shadow and what the skin's frame adds to the system's.
    const TSkinTables* skin = f.skin.Manager->Skin();
    const TMargins shadow = f.Shadow();
    EXPECT_EQ(shadow.Left, skin->ExtBorderInsets.Left);
    EXPECT_GT(shadow.Left, 0);
    RECT window{};
    ::GetWindowRect(f.wnd, &window);
    POINT origin{0, 0};
    ::ClientToScreen(f.wnd, &origin);
    // The system's own frame, as the window has it.
    const int frame = origin.x - window.left, caption = origin.y - window.top - frame;
    const int extraSide = skin->GlobalInfo.BorderWidth - frame;
    const int extraTitle = skin->GlobalInfo.TitleHeight - caption - frame;
    RECT form{};
    ::GetWindowRect(f.wnd, &form);
    const RECT r = f.BorderRect();
    EXPECT_EQ(r.left, form.left - shadow.Left - extraSide);
    EXPECT_EQ(r.top, form.top - shadow.Top - extraTitle);
    EXPECT_EQ(r.right, form.right + shadow.Right + extraSide);
    EXPECT_EQ(r.bottom, form.bottom + shadow.Bottom + extraSide);

    // The form's client shows through the border window's region; the title does not.
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(f.bwnd, region.Get()), ERROR);
    POINT client{f.form->ClientWidth() / 2, f.form->ClientHeight() / 2};
    ::ClientToScreen(f.wnd, &client);
    EXPECT_FALSE(::PtInRegion(region.Get(), client.x - r.left, client.y - r.top));
    EXPECT_TRUE(::PtInRegion(region.Get(), (r.right - r.left) / 2, shadow.Top + 5));
    POINT clientOrigin{0, 0};
    ::ClientToScreen(f.wnd, &clientOrigin);
    EXPECT_EQ(clientOrigin.x - r.left, f.provider->Metrics().ClientOffsetX());
    EXPECT_EQ(clientOrigin.y - r.top, f.provider->Metrics().ClientOffsetY());
}

// A form that gets a border window is shaped once, while still hidden:
// reshaping it once shown would repaint all of it.
TEST(SkBorderForm, TheFormIsShapedWhileHiddenAndNotAgainOnceShown) {
    struct TCall {
        HWND wnd;
        bool visible;
    };
    static std::vector<TCall> calls;
    calls.clear();
    struct TSeam {
        TSkRegionPart::TSetWindowRgn real = TSkRegionPart::SetWindowRegion;
        ~TSeam() { TSkRegionPart::SetWindowRegion = real; }
    } seam;
    TSkRegionPart::SetWindowRegion = [](HWND wnd, HRGN region, BOOL redraw) -> int {
        calls.push_back({wnd, ::IsWindowVisible(wnd) != FALSE});
        return ::SetWindowRgn(wnd, region, redraw);
    };
    // A form with its own provider from the start, as the launcher's windows have.
    TFormSkinFixture skin;
    skin.Manager->SetExtendedBorders(true);
    auto form = std::make_unique<TForm>(nullptr);
    form->Tag = 0x100;  // no provider from the creation hook: its own below
    form->SetBounds(120, 110, 320, 220);
    HWND wnd = form->Handle();
    TSkinProvider* provider = TSkinProvider::CreateRuntime(form.get());
    form->Show();
    ad::test::PumpPending();
    ASSERT_NE(provider->BorderForm(), nullptr);
    ASSERT_NE(provider->BorderForm()->Handle(), nullptr);
    int hidden = 0, shown = 0;
    for (const TCall& c : calls)
        if (c.wnd == wnd) ++(c.visible ? shown : hidden);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 0);
    OwnedRegion now(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(wnd, now.Get()), ERROR);
    OwnedRegion wanted = provider->Region().RegionUnderBorder();
    EXPECT_TRUE(::EqualRgn(now.Get(), wanted.Get())) << "the client and menu line, under the border window";
    form->Hide();
}

// A dialog-style form placed at the screen's centre and shown modally gets
// the border window too: its region leaves the client, and so the controls,
// to the form.
namespace modal {
TForm* form = nullptr;
int clientShown = -1;  // 1: the client's centre lies outside the border's region
void CALLBACK Check(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    TSkinProvider* provider = ProviderOf(*form);
    TSkBorderForm* border = provider ? provider->BorderForm() : nullptr;
    if (border && border->Handle()) {
        RECT r{};
        ::GetWindowRect(border->Handle(), &r);
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        POINT centre{form->ClientWidth() / 2, form->ClientHeight() / 2};
        ::ClientToScreen(form->Handle(), &centre);
        clientShown = ::GetWindowRgn(border->Handle(), region.Get()) != ERROR &&
                      !::PtInRegion(region.Get(), centre.x - r.left, centre.y - r.top);
    }
    form->ModalResult = mrCancel;
}
}  // namespace modal

TEST(SkBorderForm, AModalDialogShowsItsControlsThroughTheBorder) {
    TFormSkinFixture skin;
    TSkBorderForm::AlphaShowsSeam = +[] { return false; };  // as under Wine: no shadow band
    skin.Manager->SetExtendedBorders(true);
    TForm owner(nullptr);
    owner.SetBounds(50, 50, 500, 400);
    owner.Show();
    ad::test::PumpPending();
    TForm form(&owner);
    form.BorderStyle = TFormBorderStyle::bsDialog;
    form.BorderIcons = biSystemMenu;
    form.Position = TPosition::poScreenCenter;
    form.SetClientSize(300, 200);
    form.SetCaption("Dialog");
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(100, 80, 100, 30);
    modal::form = &form;
    modal::clientShown = -1;
    ::SetTimer(nullptr, 0, 300, modal::Check);
    form.ShowModal();
    EXPECT_EQ(modal::clientShown, 1);
    TSkBorderForm::AlphaShowsSeam = nullptr;
}

// Every image handed to a layered window while it is watched, copied as it was.
struct THandedImages {
    struct TImage {
        HWND Wnd;
        int Width, Height;
        std::vector<uint8_t> Pixels;  // top-down rows of Width * 4 bytes
        bool Visible = false;         // the window was shown when it took the image
        int Alpha(int x, int y) const { return Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 4 + 3]; }
    };
    THandedImages() {
        real = MutableSkinBoundFunctions().UpdateLayeredWindow;
        MutableSkinBoundFunctions().UpdateLayeredWindow = &Spy;
        images.clear();
    }
    ~THandedImages() { MutableSkinBoundFunctions().UpdateLayeredWindow = real; }
    std::vector<TImage> To(HWND wnd) const {
        std::vector<TImage> to;
        for (const TImage& i : images)
            if (i.Wnd == wnd) to.push_back(i);
        return to;
    }
    static BOOL WINAPI Spy(HWND wnd, HDC dst, POINT* pos, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) {
        DIBSECTION dib{};
        if (src && ::GetObjectW(::GetCurrentObject(src, OBJ_BITMAP), sizeof dib, &dib) == sizeof dib &&
            dib.dsBm.bmBits && dib.dsBm.bmBitsPixel == 32) {
            TImage image{wnd, dib.dsBm.bmWidth, dib.dsBm.bmHeight, {}, ::IsWindowVisible(wnd) != FALSE};
            image.Pixels.resize(size_t(image.Width) * size_t(image.Height) * 4);
            for (int y = 0; y < image.Height; ++y) {
                const int row = dib.dsBmih.biHeight < 0 ? y : image.Height - 1 - y;
                std::memcpy(&image.Pixels[size_t(y) * size_t(image.Width) * 4],
                            static_cast<const uint8_t*>(dib.dsBm.bmBits) + ptrdiff_t(row) * dib.dsBm.bmWidthBytes,
                            size_t(image.Width) * 4);
            }
            images.push_back(std::move(image));
        }
        return real ? real(wnd, dst, pos, size, src, from, key, blend, flags) : FALSE;
    }
    static inline TUpdateLayeredWindowFn real = nullptr;
    static inline std::vector<TImage> images;
};

// The ways the border window is handed the form's image again.
struct TImageTrigger {
    const char* name;
    void (*act)(TBorderedForm&);
};
const TImageTrigger kImageTriggers[] = {
    {"first show", [](TBorderedForm&) {}},
    {"activation", [](TBorderedForm& f) {
         ::SendMessageW(f.wnd, WM_NCACTIVATE, FALSE, 0);
         ::SendMessageW(f.wnd, WM_NCACTIVATE, TRUE, 0);
     }},
    {"caption button hover", [](TBorderedForm& f) {
         f.provider->SetHotElement(HTCLOSE, true);
         f.provider->SetHotElement(0, true);
     }},
    {"resize", [](TBorderedForm& f) { f.form->SetBounds(130, 120, 360, 250); }},
};

// Some displays (Wine's X11 driver among them) shape a layered window after
// its image's alpha each time the image reaches the screen, whatever region
// the window was given: an opaque client in the image then covers the form's
// controls, and a shadow pixel in the frame's cut corners shows as a patch
// of the shadow's colour.
TEST(SkBorderForm, TheImageHandedOverIsTransparentWhereTheRegionLeavesOut) {
    for (const bool alphaShows : {true, false}) {
        for (const TImageTrigger& trigger : kImageTriggers) {
            SCOPED_TRACE(std::string(trigger.name) + (alphaShows ? ", blending display" : ", no blending"));
            THandedImages handed;
            TBorderedForm f(TFormStyle::fsNormal, alphaShows);
            ASSERT_NE(f.bwnd, nullptr);
            if (std::string(trigger.name) != "first show") THandedImages::images.clear();
            trigger.act(f);
            ad::test::PumpPending();
            const std::vector<THandedImages::TImage> images = handed.To(f.bwnd);
            ASSERT_FALSE(images.empty());
            const THandedImages::TImage& last = images.back();
            const TMargins s = f.Shadow();
            const int cx = f.provider->Metrics().ClientOffsetX() + f.form->ClientWidth() / 2;
            const int cy = f.provider->Metrics().ClientOffsetY() + f.form->ClientHeight() / 2;
            ASSERT_LT(cx, last.Width);
            ASSERT_LT(cy, last.Height);
            for (const THandedImages::TImage& image : images) {
                EXPECT_EQ(image.Alpha(cx, cy), 0);                          // the client
                EXPECT_EQ(image.Alpha(image.Width / 2, s.Top + 3), 255);  // the title
                // The frame's corners that its mask cuts: the shadow where it
                // blends, nothing where it would show as an opaque patch.
                if (!alphaShows) {
                    EXPECT_EQ(image.Alpha(s.Left, s.Top), 0);
                }
            }
        }
    }
}

// The rows of an image, top-down.
std::vector<uint8_t> PixelsOf(const TImageView32& v) {
    std::vector<uint8_t> pixels(size_t(v.Width) * size_t(v.Height) * 4);
    for (int y = 0; y < v.Height; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(v.Width) * 4], v.Pixel(0, y), size_t(v.Width) * 4);
    return pixels;
}

// The same rows in the other order (the spy reads them in the order the
// system reports, which is not the same everywhere).
std::vector<uint8_t> Flipped(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out(pixels.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(height - 1 - y) * row], &pixels[size_t(y) * row], row);
    return out;
}

// Where what the region leaves out (the client) is one colour, the border
// window is handed the form's own image, cleared there only while it is
// handed over; elsewhere a copy of it. The border keeps no image of its own
// then, and the form's image ends as it was either way.
TEST(SkBorderForm, TheFormsOwnImageIsHandedOverWhereItsClientIsOneColour) {
    for (const bool alphaShows : {true, false}) {
        for (const bool oneColour : {true, false}) {
            SCOPED_TRACE(std::string(alphaShows ? "blending display" : "no blending") +
                         (oneColour ? ", client of one colour" : ", a pixel of another colour in the client"));
            THandedImages handed;
            TBorderedForm f(TFormStyle::fsNormal, alphaShows);
            ASSERT_NE(f.bwnd, nullptr);
            ASSERT_FALSE(handed.To(f.bwnd).empty());
            EXPECT_EQ(f.border->HeldImageBytes(), 0u) << "after the first show";
            const TImageView32 view = f.provider->SkinData->CacheImage->View();
            const int cx = f.provider->Metrics().ClientOffsetX() + f.form->ClientWidth() / 2;
            const int cy = f.provider->Metrics().ClientOffsetY() + f.form->ClientHeight() / 2;
            ASSERT_LT(cx, view.Width);
            ASSERT_LT(cy, view.Height);
            if (!oneColour) view.Pixel(cx, cy)[1] ^= 0xFF;
            const std::vector<uint8_t> before = PixelsOf(view);
            THandedImages::images.clear();
            f.border->ShowImage(255);
            const std::vector<THandedImages::TImage> images = handed.To(f.bwnd);
            ASSERT_EQ(images.size(), 1u);
            const THandedImages::TImage& image = images.front();
            ASSERT_EQ(image.Width, view.Width);
            ASSERT_EQ(image.Height, view.Height);
            EXPECT_EQ(PixelsOf(view), before) << "the form's image as it was";
            // The form's image with its client cleared: what the region leaves out.
            std::vector<uint8_t> expected = before;
            const int left = f.provider->Metrics().ClientOffsetX(), top = f.provider->Metrics().ClientOffsetY();
            for (int y = top; y < top + f.form->ClientHeight(); ++y)
                std::memset(&expected[(size_t(y) * size_t(view.Width) + size_t(left)) * 4], 0,
                            size_t(f.form->ClientWidth()) * 4);
            EXPECT_TRUE(image.Pixels == expected || image.Pixels == Flipped(expected, view.Width, view.Height));
            EXPECT_EQ(f.border->HeldImageBytes(), oneColour ? 0u : before.size());
        }
    }
}

// A form skinned while hidden gets its border window then; placed and sized
// before it shows (as the launcher's re-layout does), it keeps that window,
// and its first show hands the window the form's image once, whether the
// form is activated as it shows or before (a control focused in OnShow).
TEST(SkBorderForm, TheFirstShowMakesTheBorderWindowOnceAndHandsItOneImage) {
    for (const bool alphaShows : {true, false}) {
        for (const bool focusOnShow : {false, true}) {
            SCOPED_TRACE(std::string(alphaShows ? "blending display" : "no blending") +
                         (focusOnShow ? ", focused in OnShow" : ""));
            TSkBorderForm::AlphaShowsSeam = alphaShows ? +[] { return true; } : +[] { return false; };
            TFormSkinFixture skin;
            skin.Manager->SetExtendedBorders(true);
            auto form = std::make_unique<TForm>(nullptr);
            form->Tag = 0x100;  // no provider from the creation hook: its own below
            form->SetBounds(120, 110, 320, 220);
            auto* edit = new TEdit(form.get());
            edit->SetParent(form.get());
            edit->SetBounds(10, 10, 100, 24);
            if (focusOnShow) form->OnShow = [edit](TObject*) { edit->SetFocus(); };
            TSkinProvider* provider = TSkinProvider::CreateRuntime(form.get());
            provider->RunDeferredStart();
            ASSERT_NE(provider->BorderForm(), nullptr);
            const HWND made = provider->BorderForm()->Handle();
            ASSERT_NE(made, nullptr);
            form->SetBounds(140, 120, 360, 250);
            EXPECT_EQ(provider->BorderForm()->Handle(), made) << "kept while the form is placed";
            THandedImages handed;
            // Shaped before it shows: shaped once shown, it would be exposed
            // and drawn again piece by piece before the form's first paint.
            // Shown before it takes its image: handed to the hidden window,
            // the image would be held aside and drawn again at the show.
            int shows = 0, shapedShows = 0;
            TWindowSubclass spy(made, [&](TMessage& m) {
                const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
                if (m.Msg == WM_WINDOWPOSCHANGED && (pos->flags & SWP_SHOWWINDOW)) {
                    ++shows;
                    OwnedRegion shape(::CreateRectRgn(0, 0, 0, 0));
                    if (::GetWindowRgn(made, shape.Get()) != ERROR) ++shapedShows;
                }
                return false;
            });
            form->Show();
            ad::test::PumpPending();
            ASSERT_NE(provider->BorderForm(), nullptr);
            EXPECT_EQ(provider->BorderForm()->Handle(), made);
            EXPECT_TRUE(::IsWindowVisible(made));
            EXPECT_EQ(shows, 1);
            EXPECT_EQ(shapedShows, 1);
            ASSERT_EQ(handed.To(made).size(), 1u);
            EXPECT_TRUE(handed.To(made)[0].Visible);
            // Placed round the form where it is now.
            RECT border{}, window{};
            ::GetWindowRect(made, &border);
            ::GetWindowRect(form->Handle(), &window);
            EXPECT_EQ(window.left - border.left, provider->BorderForm()->LeftOffset());
            EXPECT_EQ(window.top - border.top, provider->BorderForm()->TopOffset());
            form->Hide();
            TSkBorderForm::AlphaShowsSeam = nullptr;
        }
    }
}

// The border window activated (the system picks it, the window just above
// the form, as a dialog over the form hides) or given the keyboard hands the
// keyboard on to the form's control that had it, not to the form itself.
TEST(SkBorderForm, TheBorderWindowGivenTheKeyboardHandsItToTheFormsControl) {
    const struct {
        const char* how;
        void (*give)(HWND border);
    } cases[] = {
        {"activated", [](HWND border) { ::SetActiveWindow(border); }},
        {"given the focus", [](HWND border) { ::SetFocus(border); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TBorderedForm f;
        ASSERT_NE(f.bwnd, nullptr);
        auto* edit = new TEdit(f.form.get());
        edit->SetParent(f.form.get());
        edit->SetBounds(10, 10, 100, 24);
        auto* button = new TButton(f.form.get());
        button->SetParent(f.form.get());
        button->SetBounds(10, 50, 75, 25);
        ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetActiveWindow() == f.wnd; }));
        edit->SetFocus();
        c.give(f.bwnd);
        ad::test::PumpPending();
        EXPECT_EQ(::GetActiveWindow(), f.wnd);
        EXPECT_EQ(::GetFocus(), edit->Handle());
    }
}

// The border window, like every overlay, shows no icon anywhere: it takes
// none, not even one given to it (handing one to the system converts it).
TEST(SkBorderForm, TheOverlayTakesNoIcon) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    EXPECT_EQ(::SendMessageW(f.bwnd, WM_GETICON, ICON_BIG, 0), 0);
    TSkGlowForm overlay(nullptr);
    overlay.SetIcon(IconRef(::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))));
    HWND wnd = overlay.Handle();
    EXPECT_EQ(::SendMessageW(wnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0), 0);
}

// What the screen shows: a control of the form, not the border window's image
// of an empty client, once the image has reached the screen. Read from the
// screen on purpose: that is the layered border window composed over the
// form, which neither window's own DC holds.
TEST(SkBorderForm, TheFormsControlsShowOnTheScreenThroughTheBorder) {
    for (const TImageTrigger& trigger : kImageTriggers) {
        SCOPED_TRACE(trigger.name);
        TBorderedForm f(TFormStyle::fsNormal, TSkBorderForm::LayeredAlphaShows());
        ASSERT_NE(f.bwnd, nullptr);
        auto* panel = new TPanel(f.form.get());
        panel->SetParent(f.form.get());
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetParentColor(false);
        panel->SetColor(0x2080E0);
        panel->SetBounds(10, 10, 120, 80);
        ad::test::PumpPending();
        trigger.act(f);
        // The display takes the image when the thread waits: the screen is
        // read until it shows the panel, nothing repainted to help it.
        POINT centre{60, 50};
        ::ClientToScreen(panel->Handle(), &centre);
        COLORREF shown = CLR_INVALID;
        ad::test::PumpUntil(
            [&] {
                HDC screen = ::GetDC(nullptr);
                shown = ::GetPixel(screen, centre.x, centre.y);
                ::ReleaseDC(nullptr, screen);
                return shown == COLORREF(0x2080E0);
            },
            test::kWaitMs);
        EXPECT_EQ(shown, COLORREF(0x2080E0));
    }
}

TEST(SkBorderForm, HitTestOfTheSizingZoneAndTheTitle) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const TMargins s = f.Shadow();
    const RECT r = f.BorderRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int zone = std::max(6, int(f.skin.Manager->Skin()->GlobalInfo.BorderWidth));
    struct Case {
        int x, y, code;
    } cases[] = {
        {s.Left - 1, h / 2, HTLEFT},
        {s.Left - zone, h / 2, HTLEFT},
        {w - s.Right, h / 2, HTRIGHT},
        {w / 2, s.Top - 1, HTTOP},
        {w / 2, h - s.Bottom, HTBOTTOM},
        {s.Left - 1, s.Top - 1, HTTOPLEFT},
        {w - s.Right, s.Top - 1, HTTOPRIGHT},
        {s.Left - 1, h - s.Bottom, HTBOTTOMLEFT},
        {w - s.Right, h - s.Bottom, HTBOTTOMRIGHT},
        {w / 2, s.Top + 4, HTCAPTION},
        {s.Left - zone - 1, h / 2, -1},  // in the shadow, beyond the zone
    };
    for (const Case& c : cases) {
        const LPARAM at = f.At(c.x, c.y);
        EXPECT_EQ(f.border->HitTest({GET_X_LPARAM(at), GET_Y_LPARAM(at)}), c.code) << c.x << "," << c.y;
        // The system hears of the border (19) inside the zone, and of nothing beyond it.
        const LRESULT nc = ::SendMessageW(f.bwnd, WM_NCHITTEST, 0, at);
        EXPECT_EQ(nc, c.code == -1 ? LRESULT(HTTRANSPARENT) : LRESULT(kHitBorder)) << c.x << "," << c.y;
    }
    // The caption buttons lie where the image shows them.
    const TRect close = f.provider->Captions().Element(ceClose).Rect;
    const LPARAM at = f.At((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    EXPECT_EQ(f.border->HitTest({GET_X_LPARAM(at), GET_Y_LPARAM(at)}), HTCLOSE);
}

// Where the display does not blend the shadow the frame's own border sizes:
// the shadow around it, which such a display cannot show as a soft edge,
// belongs to the windows below.
TEST(SkBorderForm, WithoutBlendingThereIsNoShadowAndTheFrameSizes) {
    TBorderedForm f(TFormStyle::fsNormal, false);
    ASSERT_NE(f.bwnd, nullptr);
    const TMargins s = f.Shadow();
    EXPECT_EQ(s.Left + s.Top + s.Right + s.Bottom, 0);  // no opaque band where the shadow would be
    RECT form{};
    ::GetWindowRect(f.wnd, &form);
    const RECT r = f.BorderRect();
    const int extraSide = ExtraBorderWidth(f.border);
    EXPECT_EQ(r.left, form.left - extraSide);
    EXPECT_EQ(r.right, form.right + extraSide);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int depth = std::max(4, int(f.skin.Manager->Skin()->GlobalInfo.BorderWidth));
    struct Case {
        int x, y, code;
    } cases[] = {
        {0, h / 2, HTLEFT},
        {depth - 1, h / 2, HTLEFT},
        {w - 1, h / 2, HTRIGHT},
        {w / 2, h - 1, HTBOTTOM},
        {0, h - 1, HTBOTTOMLEFT},
        {w / 2, 0, HTTOP},
        {w / 2, 8, HTCAPTION},
    };
    for (const Case& c : cases) {
        const LPARAM at = f.At(c.x, c.y);
        EXPECT_EQ(f.border->HitTest({GET_X_LPARAM(at), GET_Y_LPARAM(at)}), c.code) << c.x << "," << c.y;
        EXPECT_EQ(::SendMessageW(f.bwnd, WM_NCHITTEST, 0, at), LRESULT(kHitBorder)) << c.x << "," << c.y;
    }
    // Every pixel handed over is opaque.
    const TImageView32 image = f.provider->SkinData->CacheImage->View();
    EXPECT_EQ(image.Pixel(0, h / 2)[3], 255);
    EXPECT_EQ(image.Pixel(w / 2, 0)[3], 255);
}

TEST(SkBorderForm, ClicksGoToTheFormWhichAsksTheBorder) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const TRect close = f.provider->Captions().Element(ceClose).Rect;
    const LPARAM at = f.At((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    ::SendMessageW(f.bwnd, WM_NCLBUTTONDOWN, HTBORDER, at);
    EXPECT_EQ(f.provider->Captions().Element(ceClose).State, 2);
    EXPECT_TRUE(f.provider->Captions().ElementPressed());
    ::SendMessageW(f.bwnd, WM_NCLBUTTONUP, HTBORDER, at);
    ad::test::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(f.wnd));  // closed (hidden)
    // With the form its border window went.
    EXPECT_TRUE(f.border->Handle() == nullptr || !::IsWindowVisible(f.border->Handle()));
}

TEST(SkBorderForm, DoubleClickOnASideStretchesToTheWorkAreaAndBack) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const TMargins s = f.Shadow();
    const RECT r = f.BorderRect();
    const TRect work = GetWindowWorkArea(f.wnd);
    const int extra = ExtraBorderWidth(f.border);
    const int left = f.form->Left(), width = f.form->Width(), top = f.form->Top(), height = f.form->Height();

    ::SendMessageW(f.bwnd, WM_NCLBUTTONDBLCLK, HTBORDER, f.At(s.Left - 2, (r.bottom - r.top) / 2));
    EXPECT_EQ(f.form->Left(), work.Left + extra);
    EXPECT_EQ(f.form->Width(), work.Width() - 2 * extra);
    EXPECT_EQ(f.form->Top(), top);
    EXPECT_TRUE(f.provider->FormState() & kFsStretchedWidth);
    const RECT after = f.BorderRect();
    EXPECT_EQ(after.right - after.left, f.form->Width() + (r.right - r.left) - width);  // followed the form

    ::SendMessageW(f.bwnd, WM_NCLBUTTONDBLCLK, HTBORDER, f.At(s.Left - 2, (r.bottom - r.top) / 2));
    EXPECT_EQ(f.form->Left(), left);
    EXPECT_EQ(f.form->Width(), width);
    EXPECT_FALSE(f.provider->FormState() & kFsStretchedWidth);

    // The bottom edge: the height from the work area's top (below the extra title) to its bottom.
    const RECT r2 = f.BorderRect();
    ::SendMessageW(f.bwnd, WM_NCLBUTTONDBLCLK, HTBORDER, f.At((r2.right - r2.left) / 2, r2.bottom - r2.top - s.Bottom + 1));
    EXPECT_EQ(f.form->Top(), work.Top + ExtraTitleHeight(f.border));
    EXPECT_EQ(f.form->Top() + f.form->Height(), work.Bottom - extra);
    const RECT r3 = f.BorderRect();
    ::SendMessageW(f.bwnd, WM_NCLBUTTONDBLCLK, HTBORDER, f.At((r3.right - r3.left) / 2, r3.bottom - r3.top - s.Bottom + 1));
    EXPECT_EQ(f.form->Top(), top);
    EXPECT_EQ(f.form->Height(), height);
}

TEST(SkBorderForm, MovesRepositionWithoutNewImagesAndSizesRepaint) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const size_t images = f.border->ImageUpdates();
    const RECT before = f.BorderRect();
    for (int i = 1; i <= 5; ++i) f.form->SetBounds(120 + 7 * i, 110 + 3 * i, 320, 220);
    const RECT moved = f.BorderRect();
    EXPECT_EQ(f.border->ImageUpdates(), images);
    EXPECT_EQ(moved.left - before.left, 35);
    EXPECT_EQ(moved.top - before.top, 15);
    EXPECT_EQ(moved.right - moved.left, before.right - before.left);

    f.form->SetBounds(f.form->Left(), f.form->Top(), 360, 250);
    const RECT sized = f.BorderRect();
    EXPECT_GT(f.border->ImageUpdates(), images);
    EXPECT_EQ(sized.right - sized.left, before.right - before.left + 40);
    EXPECT_EQ(sized.bottom - sized.top, before.bottom - before.top + 30);
}

TEST(SkBorderForm, TheImageHandedOverIsOpaqueFrameAndShadowAround) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const TImageView32 image = f.provider->SkinData->CacheImage->View();
    const TMargins s = f.Shadow();
    // The frame and title are opaque; the shadow band outside them is never opaque.
    EXPECT_EQ(image.Pixel(image.Width / 2, s.Top + 3)[3], 255);
    EXPECT_EQ(image.Pixel(s.Left + 1, image.Height / 2)[3], 255);
    for (int x = 0; x < s.Left; ++x) EXPECT_LT(image.Pixel(x, image.Height / 2)[3], 255) << x;
    for (int y = 0; y < s.Top; ++y) EXPECT_LT(image.Pixel(image.Width / 2, y)[3], 255) << y;
}

// Without a frame of its own (EXBORDER) the skin takes the program's shadow
// images: on a display that blends layered alpha, their margins around the
// form's frame, the shadow in the active and in the inactive image, fading
// outwards on every side. (Where it does not blend, as under Wine, there is
// no shadow: see WithoutBlendingThereIsNoShadowAndTheFrameSizes.)
TEST(SkBorderForm, TheBuiltInShadowFadesOutwardsRoundTheFrameActiveAndInactive) {
    {
        THandedImages handed;
        TBorderedForm f(TFormStyle::fsNormal, true);
        ASSERT_NE(f.bwnd, nullptr);
        const TSkinTables* skin = f.skin.Manager->Skin();
        ASSERT_FALSE(skin->IsValidMaskIndex(skin->CommonMasks.ExBorder));
        ASSERT_TRUE(skin->ExtBorderActive && skin->ExtBorderInactive);
        const TMargins s = f.Shadow();
        EXPECT_EQ(s.Left, skin->ExtBorderInsets.Left);
        EXPECT_EQ(s.Top, skin->ExtBorderInsets.Top);
        EXPECT_EQ(s.Right, skin->ExtBorderInsets.Right);
        EXPECT_EQ(s.Bottom, skin->ExtBorderInsets.Bottom);
        ASSERT_GT(s.Left, 1);
        ASSERT_GT(s.Top, 1);
        // The alpha of the margin's pixels from the frame outwards, on each side.
        auto outwards = [&](const THandedImages::TImage& image, int side) {
            std::vector<int> alpha;
            const int w = image.Width, h = image.Height;
            switch (side) {
            case 0: for (int x = s.Left - 1; x >= 0; --x) alpha.push_back(image.Alpha(x, h / 2)); break;
            case 1: for (int y = s.Top - 1; y >= 0; --y) alpha.push_back(image.Alpha(w / 2, y)); break;
            case 2: for (int x = w - s.Right; x < w; ++x) alpha.push_back(image.Alpha(x, h / 2)); break;
            default: for (int y = h - s.Bottom; y < h; ++y) alpha.push_back(image.Alpha(w / 2, y)); break;
            }
            return alpha;
        };
        int innermost[2] = {0, 0};  // inactive, active: the left margin's pixel next to the frame
        for (const BOOL active : {FALSE, TRUE}) {
            SCOPED_TRACE(active ? "active" : "inactive");
            THandedImages::images.clear();
            ::SendMessageW(f.wnd, WM_NCACTIVATE, active, 0);
            ad::test::PumpPending();
            const std::vector<THandedImages::TImage> images = handed.To(f.bwnd);
            ASSERT_FALSE(images.empty());
            const THandedImages::TImage& image = images.back();
            EXPECT_EQ(image.Alpha(s.Left, image.Height / 2), 255);  // the frame
            for (int side = 0; side < 4; ++side) {
                const std::vector<int> alpha = outwards(image, side);
                EXPECT_GT(alpha.front(), 0) << "side " << side;
                EXPECT_LT(alpha.front(), 255) << "side " << side;
                EXPECT_LT(alpha.back(), alpha.front()) << "side " << side;
                for (size_t i = 1; i < alpha.size(); ++i) EXPECT_LE(alpha[i], alpha[i - 1]) << "side " << side << " " << i;
            }
            innermost[active ? 1 : 0] = outwards(image, 0).front();
        }
        EXPECT_GT(innermost[1], innermost[0]) << "the active shadow is the darker";
    }
}

// A colour (0x00BBGGRR) as an image pixel (0xRRGGBB).
uint32_t ColorToPixel(TColor c) { return (c & 0xFF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16; }

// Over the title band the frame's corners are the form's frame, as they are
// at the bottom: the corners of its border mask (at most 8 pixels square)
// keyed onto the image; what the mask cuts is left to the shadow.
TEST(SkBorderForm, TheFramesCornersOverTheTitleAreTheForms) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    ASSERT_EQ(f.provider->FormActive(), 1);
    const TSkinTables& skin = *f.skin.Manager->Skin();
    const int maskIndex = skin.Section(f.provider->SkinData->SkinIndex).BorderIndex;
    ASSERT_TRUE(skin.IsValidMaskIndex(maskIndex));
    const TSkinMaskData& mask = skin.Mask(maskIndex);
    const TPoint frame = MaskFrameSize(mask);
    const TImageView32 maskImage = skin.MaskImage(mask)->View();
    const TImageView32 image = f.provider->SkinData->CacheImage->View();
    painttest::SaveImageShot(image.Row0, image.Distance, image.Width, image.Height, "BorderFrameCorners.bmp");
    const TMargins s = f.Shadow();
    const TRect inner{s.Left, s.Top, image.Width - s.Right, image.Height - s.Bottom};
    const int cw = std::min(int(mask.WL), 8), ch = std::min(int(mask.WT), 8);
    int compared = 0;
    for (const bool right : {false, true})
        for (const bool bottom : {false, true})
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    // The active frame of the mask, its corner at the image's corner.
                    const int mx = mask.R.Left + frame.X + (right ? frame.X - cw + x : x);
                    const int my = mask.R.Top + (bottom ? frame.Y - ch + y : y);
                    const uint32_t want = GetPixel32(maskImage, mx, my) & 0xFFFFFFu;
                    if (want == kKey) continue;
                    ASSERT_NE(want, ColorToPixel(kActiveTitleColor));
                    const int ix = right ? inner.Right - cw + x : inner.Left + x;
                    const int iy = bottom ? inner.Bottom - ch + y : inner.Top + y;
                    EXPECT_EQ(GetPixel32(image, ix, iy) & 0xFFFFFFu, want)
                        << (right ? "right " : "left ") << (bottom ? "bottom " : "top ") << x << "," << y;
                    ++compared;
                }
    EXPECT_GT(compared, 8);
}

TEST(SkBorderForm, TheHoleUnderTheMouseChangesOnlyWithThePixel) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const RECT r = f.BorderRect();
    const int y = (r.bottom - r.top) / 2;
    const size_t start = f.border->HoleUpdates();
    ::SendMessageW(f.bwnd, WM_MOUSEMOVE, 0, MAKELPARAM(0, y));
    ::SendMessageW(f.bwnd, WM_MOUSEMOVE, 0, MAKELPARAM(0, y));
    ::SendMessageW(f.bwnd, WM_MOUSEMOVE, 0, MAKELPARAM(0, y));
    EXPECT_EQ(f.border->HoleUpdates(), start + 1);
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ::GetWindowRgn(f.bwnd, region.Get());
    EXPECT_FALSE(::PtInRegion(region.Get(), 0, y));
    EXPECT_TRUE(::PtInRegion(region.Get(), 0, y + 1));
    ::SendMessageW(f.bwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, y));
    EXPECT_EQ(f.border->HoleUpdates(), start + 2);
    // Inside the zone the mouse makes no hole.
    ::SendMessageW(f.bwnd, WM_MOUSEMOVE, 0, MAKELPARAM(f.Shadow().Left - 1, y));
    EXPECT_EQ(f.border->HoleUpdates(), start + 2);
}

TEST(SkBorderForm, DraggingAMaximisedFormsCaptionRestoresItUnderTheCursor) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    HWND dragged = nullptr;
    TSkBorderForm::MoveLoopSeam = [&](HWND owner) { dragged = owner; };
    ::ShowWindow(f.wnd, SW_MAXIMIZE);
    ad::test::PumpPending();
    ASSERT_TRUE(::IsZoomed(f.wnd));
    TSkBorderForm* border = f.provider->BorderForm();
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->Handle(), nullptr);
    RECT r{};
    ::GetWindowRect(border->Handle(), &r);
    const TMargins s = f.Shadow();
    const POINT press{(r.left + r.right) / 2, r.top + s.Top + 8};
    ASSERT_EQ(border->HitTest({press.x, press.y}), HTCAPTION);
    ::SendMessageW(border->Handle(), WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
    // A small shake is no drag.
    ::SendMessageW(border->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(press.x + 5, press.y));
    EXPECT_TRUE(::IsZoomed(f.wnd));
    EXPECT_EQ(dragged, nullptr);
    const POINT to{press.x + 40, press.y + 100};
    ::SendMessageW(border->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(to.x, to.y));
    EXPECT_FALSE(::IsZoomed(f.wnd));
    EXPECT_EQ(dragged, f.wnd);
    RECT form{};
    ::GetWindowRect(f.wnd, &form);
    EXPECT_EQ((form.left + form.right) / 2, to.x);
    EXPECT_EQ(form.top, to.y - 8);
}

TEST(SkBorderForm, StayOnTopFormKeepsItsBorderAbove) {
    TBorderedForm f(TFormStyle::fsStayOnTop);
    ASSERT_NE(f.bwnd, nullptr);
    ::SetWindowPos(f.wnd, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ad::test::PumpPending();
    ASSERT_NE(f.border->Handle(), nullptr);
    // Walking down from the border window reaches the form.
    bool below = false;
    for (HWND w = ::GetWindow(f.border->Handle(), GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w == f.wnd) {
            below = true;
            break;
        }
    EXPECT_TRUE(below);
}

TEST(SkBorderForm, SwitchedOffTheFormWearsItsOwnFrameAgain) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    const int before = TSkBorderForm::LiveWindows();
    f.skin.Manager->SetExtendedBorders(false);
    ad::test::PumpPending();
    EXPECT_EQ(f.provider->BorderForm(), nullptr);
    EXPECT_EQ(TSkBorderForm::LiveWindows(), before - 1);
    EXPECT_EQ(f.provider->Metrics().ShadowMargins().Left, 0);
    EXPECT_EQ(f.provider->Metrics().ImageWidth(), f.form->Width());
}

// The frame drawn by the skin again: the border window comes back at once,
// framing the form where it stands, not at the form's next move or show.
TEST(SkBorderForm, TheFrameDrawnAgainBringsTheBorderBackAtOnce) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    // Wine's display driver answers the form's show with exposes that it
    // handles by raising the form over the windows overlapping it, its
    // border window included, with no message to either window; on a busy
    // machine they came after the border was back and left it under the
    // form. They are taken first: once the form and its border have
    // painted, reading the cursor makes the display answer, and its events
    // of the show come before the answer; then the events are handled.
    ASSERT_TRUE(ad::test::PumpUntilPainted(f.wnd));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ASSERT_TRUE(ad::test::PumpDisplayEvents());
    const RECT framed = f.BorderRect();
    f.provider->SetDrawNonClientArea(false);
    ad::test::PumpPending();
    ASSERT_EQ(f.provider->BorderForm(), nullptr);
    // The same for the exposes of the border window's end, as a user's next
    // choice comes after them: handled once the new border stands, Wine
    // raised the form over it in its own order (its handling of an expose
    // puts the window over those it overlaps there, with no message).
    ::GetCursorPos(&cursor);
    ASSERT_TRUE(ad::test::PumpDisplayEvents());
    f.provider->SetDrawNonClientArea(true);
    ad::test::PumpPending();
    TSkBorderForm* border = f.provider->BorderForm();
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->Handle(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(border->Handle()));
    RECT r{};
    ::GetWindowRect(border->Handle(), &r);
    EXPECT_TRUE(::EqualRect(&r, &framed)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    // Directly over the form as the user sees it: hidden windows aside (a
    // thread's hidden windows, Wine's own, go where they are made).
    const auto className = [](HWND wnd) {
        wchar_t name[64] = L"(none)";
        if (wnd) ::GetClassNameW(wnd, name, 64);
        return ad::Narrow(name);
    };
    std::string between;
    HWND below = ::GetWindow(border->Handle(), GW_HWNDNEXT);
    for (; below && below != f.wnd && !::IsWindowVisible(below); below = ::GetWindow(below, GW_HWNDNEXT))
        between += " " + className(below);
    EXPECT_EQ(below, f.wnd) << "below the border: " << className(below) << "; hidden windows passed:" << between;
}

// What the stand-in for DwmEnableBlurBehindWindow was asked (the region copied:
// the caller deletes its own afterwards).
struct TBlurCall {
    HWND Window;
    DWORD Flags;
    BOOL Enable;
    std::shared_ptr<OwnedRegion> Region;
};
std::vector<TBlurCall> g_blurs;

HRESULT WINAPI RecordingBlurBehind(HWND wnd, const void* record) {
    const auto* blur = static_cast<const TDwmBlurBehind*>(record);
    auto copy = std::make_shared<OwnedRegion>();
    if (blur->BlurRegion) {
        copy->Reset(::CreateRectRgn(0, 0, 0, 0));
        ::CombineRgn(copy->Get(), blur->BlurRegion, nullptr, RGN_COPY);
    }
    g_blurs.push_back({wnd, blur->Flags, blur->Enable, copy});
    return E_NOTIMPL;  // as under Wine: nothing else changes
}

TEST(SkBorderForm, BlurBehindFollowsTheSkinAndTheManagerAndSparesTheBlackCorners) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    TSkinTables* skin = f.skin.Manager->Skin();
    ASSERT_NE(skin, nullptr);
    skin->GlobalInfo.FormOffset = 4;
    auto saved = std::exchange(MutableDwmTable().EnableBlurBehindWindow, &RecordingBlurBehind);
    struct TCase {
        const char* name;
        bool allow, skinAsks, blurred;
    } cases[] = {
        {"allowed and asked", true, true, true},
        {"not allowed", false, true, false},
        {"not asked by the skin", true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        f.skin.Manager->Effects.SetAllowAeroBluring(c.allow);
        skin->GlobalInfo.AeroBlur = c.skinAsks;
        g_blurs.clear();
        f.provider->SkinData->BgChanged = true;
        f.border->UpdateBorderWindow(true);
        ASSERT_FALSE(g_blurs.empty());
        const TBlurCall& call = g_blurs.back();
        EXPECT_EQ(call.Window, f.bwnd);
        EXPECT_EQ(call.Enable, c.blurred ? TRUE : FALSE);
        EXPECT_EQ(call.Flags, c.blurred ? DWORD(3) : DWORD(1));
        if (!c.blurred) continue;
        // Inside the shadow margins grown by 1; in the corner squares only
        // where the image is not black.
        const TImageView32 image = f.provider->SkinData->CacheImage->View();
        const TMargins m = f.Shadow();
        const TRect base = Intersect({m.Left - 1, m.Top - 1, image.Width - m.Right + 1, image.Height - m.Bottom + 1},
                                     {0, 0, image.Width, image.Height});
        RECT box{};
        ::GetRgnBox(call.Region->Get(), &box);
        EXPECT_LE(box.right - box.left, base.Width());
        EXPECT_TRUE(::PtInRegion(call.Region->Get(), image.Width / 2, image.Height / 2));
        int cut = 0;
        for (int y = base.Top; y < base.Top + 4; ++y)
            for (int x = base.Left; x < base.Left + 4; ++x) {
                const bool black = (GetPixel32(image, x, y) & 0xFFFFFF) == 0;
                cut += black;
                EXPECT_EQ(::PtInRegion(call.Region->Get(), x, y) != FALSE, !black) << x << "," << y;
            }
        EXPECT_GT(cut, 0);  // the frame's cut corner
    }
    MutableDwmTable().EnableBlurBehindWindow = saved;
    f.skin.Manager->Effects.SetAllowAeroBluring(true);
    skin->GlobalInfo.AeroBlur = false;
}

TEST(SkBorderForm, SoftBordersAreTheSkinsFrameRoundTheImageUnderItsTitle) {
    struct TCase {
        const char* name;
        const char* skin;
        bool alphaShows;
        bool soft;    // the frame lies over the form's own edge
        bool margin;  // the frame's outer part fills the margin round the form
    } cases[] = {
        {"soft skin", "Soft", true, true, true},
        {"ordinary skin", "Forms", true, false, false},
        // No margin where alpha does not blend; the form keeps its edge.
        {"soft skin where alpha does not blend", "Soft", false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBorderedForm f(TFormStyle::fsNormal, c.alphaShows);
        f.skin.Manager->SetSkinName(c.skin);
        ad::test::PumpPending();
        TSkBorderForm* border = f.provider->BorderForm();
        ASSERT_TRUE(border && border->Handle());
        f.provider->SkinData->BgChanged = true;
        border->UpdateBorderWindow(true);
        const TImageView32 image = f.provider->SkinData->CacheImage->View();
        ASSERT_FALSE(image.Empty());
        const uint32_t frame = f.provider->FormActive() ? kSoftFrameActiveColor : kSoftFrameColor;
        auto rgb = [&](int x, int y) { return GetPixel32(image, x, y) & 0xFFFFFF; };
        if (c.soft) painttest::SaveImageShot(image.Row0, image.Distance, image.Width, image.Height, "SoftBorder.bmp");
        const TMargins m = f.Shadow();
        const int midY = image.Height / 2;
        // The frame's strips cover the shadow margin and the form's own edge
        // below them; the title lies over the top strip.
        EXPECT_EQ(rgb(1, midY) == frame, c.margin);
        EXPECT_EQ(rgb(m.Left + 2, midY) == frame, c.soft);
        EXPECT_EQ(rgb(image.Width - m.Right - 2, midY) == frame, c.soft);
        EXPECT_EQ(rgb(image.Width / 2, image.Height - 2) == frame, c.margin);
        EXPECT_NE(rgb(m.Left + 1, m.Top + 1), frame);
    }
}

TEST(SkBorderForm, ShowAndHideCyclesLeaveNothingBehind) {
    TBorderedForm f;
    ASSERT_NE(f.bwnd, nullptr);
    f.form->Hide();
    ad::test::PumpPending();
    const long gdi = LiveGdiObjects();
    const int windows = TSkBorderForm::LiveWindows(), glows = glow::LiveGlowCount();
    for (int i = 0; i < 200; ++i) {
        f.form->Show();
        f.form->Hide();
    }
    ad::test::PumpPending();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkBorderForm::LiveWindows(), windows);
    EXPECT_EQ(glow::LiveGlowCount(), glows);
    f.form->Show();
    ad::test::PumpPending();
    ASSERT_NE(f.provider->BorderForm(), nullptr);
    EXPECT_TRUE(f.provider->BorderForm()->Handle() && ::IsWindowVisible(f.provider->BorderForm()->Handle()));
}

// ---- Under a window manager ----

// In the copy on the window manager's display: a skinned form with extended
// borders asked for, and another program's window (xmessage) over the left
// part of its title, its left edge and its bottom edge. Once that window is
// clicked, the display shows it over the whole frame there. A click on the
// title raises the form and gives it the keyboard in the window manager's
// eyes; a drag on the title ends where the button is let go, and a plain
// click on the title moves nothing.
void FrameStacksAndActivatesWithItsForm(TFormBorderStyle style) {
    TFormSkinFixture skin;
    skin.Manager->SetExtendedBorders(true);
    TForm form(nullptr);
    form.BorderStyle = style;
    form.SetBounds(300, 200, 440, 260);
    form.SetCaption("Framed form");
    form.Show();
    HWND wnd = form.Handle();
    // The window manager has mapped the form and said what frame it adds.
    WaitWindowManagersAnswer(wnd);
    ad::test::PumpUntil(
        [] { return ad::test::HostShellOutput(L"xprop -name 'Framed form' _NET_FRAME_EXTENTS").find("= ") != std::string::npos; },
        kWaitMs);
    const RECT window = ad::test::WindowRectOf(wnd);
    POINT client{0, 0};
    ::ClientToScreen(wnd, &client);
    const POINT title{window.left + 60, client.y - 6}, freeTitle{window.left + 250, client.y - 6};
    const POINT leftEdge{client.x - 2, client.y + 100}, bottomEdge{client.x + 40, client.y + form.ClientHeight() + 1};
    EXPECT_EQ(ad::test::XWindowNameAt(freeTitle.x, freeTitle.y), "Framed form") << "the title is the form's";
    EXPECT_EQ(ad::test::HostShellOutput(L"xprop -name 'Framed form' _NET_FRAME_EXTENTS"),
              "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0")
        << "the window manager frames the form with a title of its own";

    const ad::test::THostProgram over(L"/usr/bin/xmessage -timeout 120 -geometry 260x" +
                                      std::to_wstring(window.bottom - window.top + 160) + L"+" +
                                      std::to_wstring(window.left - 120) + L"+" + std::to_wstring(window.top - 80) +
                                      L" over");
    ASSERT_TRUE(over);
    WaitOtherProgramShown(L"xmessage");
    RunXToolToEnd("mousemove " + XAt(window.left - 100, window.top + 120) + " click 1");
    const std::pair<const char*, POINT> overlapped[] = {{"title", title}, {"left edge", leftEdge}, {"bottom edge", bottomEdge}};
    // Until the window manager has activated and raised xmessage.
    ad::test::PumpUntil(
        [&] {
            if (ad::test::XActiveWindowName() != "xmessage") return false;
            for (const auto& [name, p] : overlapped)
                if (ad::test::XWindowNameAt(p.x, p.y) != "xmessage") return false;
            return true;
        },
        kWaitMs);
    ASSERT_EQ(ad::test::XActiveWindowName(), "xmessage");
    for (const auto& [name, p] : overlapped)
        EXPECT_EQ(ad::test::XWindowNameAt(p.x, p.y), "xmessage") << "the frame's " << name << " shows over it";

    RunXToolToEnd("mousemove " + XAt(freeTitle.x, freeTitle.y) + " click 1");
    // Until the window manager has activated and raised the form.
    ad::test::PumpUntil(
        [&] {
            return ::GetForegroundWindow() == wnd && ad::test::XActiveWindowName() == "Framed form" &&
                   ad::test::XFocusName() == "Framed form";
        },
        kWaitMs);
    EXPECT_EQ(ad::test::XActiveWindowName(), "Framed form") << "after a click on the title";
    EXPECT_EQ(ad::test::XFocusName(), "Framed form") << "after a click on the title";
    EXPECT_EQ(::GetForegroundWindow(), wnd);
    EXPECT_EQ(ad::test::XWindowNameAt(title.x, title.y), "Framed form") << "raised over xmessage";

    const RECT before = ad::test::WindowRectOf(wnd);
    // Until xdotool has ended, its last move (into the form, where the drag
    // should leave it) has reached the program, and the window manager's
    // last answer has been handled.
    const POINT last{freeTitle.x + 200, freeTitle.y + 100};
    TPointerMarks marks;
    RunXToolToEnd("mousemove " + XAt(freeTitle.x, freeTitle.y) + " mousedown 1 sleep 0.3 mousemove " +
                  XAt(freeTitle.x + 20, freeTitle.y + 10) + " sleep 0.2 mousemove " +
                  XAt(freeTitle.x + 60, freeTitle.y + 40) + " sleep 0.3 mouseup 1 sleep 0.3 mousemove " +
                  XAt(freeTitle.x + 160, freeTitle.y + 140) + " sleep 0.3 mousemove " +
                  XAt(last));
    marks.WaitSeen(last, "at the drag's end");
    WaitWindowManagersAnswer(wnd);
    const RECT dragged = ad::test::WindowRectOf(wnd);
    EXPECT_EQ(dragged.left - before.left, 60) << "the drag ends where the button is let go";
    EXPECT_EQ(dragged.top - before.top, 40) << "the drag ends where the button is let go";

    const POINT moved{freeTitle.x + 60, freeTitle.y + 40}, away{moved.x + 120, moved.y + 90};
    DWORD lastClick = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("a click on the title, then the pointer away, " + std::to_string(i + 1));
        // Apart from the last click by more than the double-click time: two
        // clicks at one point of a sizeable form's title within it make a
        // double click there, which maximises the form.
        ad::test::PumpPastDoubleClickTime(lastClick);
        // Until the move away (still over the form) has reached the program
        // and the window manager's last answer has been handled.
        marks.Clear();
        RunXToolToEnd("mousemove " + XAt(moved.x, moved.y) + " click 1 sleep 0.3 mousemove " + XAt(away));
        marks.WaitSeen(away, "away from the title");
        lastClick = ::GetTickCount();  // the click came before the move away
        WaitWindowManagersAnswer(wnd);
        const RECT now = ad::test::WindowRectOf(wnd);
        EXPECT_EQ(now.left, dragged.left);
        EXPECT_EQ(now.top, dragged.top);
        // A window left following the pointer lets go at the next click.
        if (now.left != dragged.left) RunXToolToEnd("click 1");
    }
    form.Hide();
}

TEST(SkBorderFormUnderWindowManager, TheFrameOfASizeableFormStacksAndActivatesWithIt) {
    if (ad::test::RunsInWindowManagerCopy()) FrameStacksAndActivatesWithItsForm(TFormBorderStyle::bsSizeable);
}

TEST(SkBorderFormUnderWindowManager, TheFrameOfADialogStacksAndActivatesWithIt) {
    if (ad::test::RunsInWindowManagerCopy()) FrameStacksAndActivatesWithItsForm(TFormBorderStyle::bsDialog);
}

}  // namespace
}  // namespace ad::skin::forms
