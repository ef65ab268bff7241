// A colour change of the loaded skin (hue, saturation, brightness) with
// skinned forms open, each with a border window, a panel and a button: the
// forms are held from drawing while the skin is applied, every window shows
// the new colours afterwards and its border one new image of the new look
// without being moved or restacked, a button keeps its shape through it but
// not through a change of skin, and repeated changes leave no GDI object
// behind; controls repaint into the images they had and the focus is asked
// of the system once for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/FocusWindow.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "skin/controls/skBitBtn.h"
#include "skin/controls/skPanel.h"
#include "skin/controls/testkit/SkinControlsTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::controls {
namespace {

using namespace test;
using forms::TSkinProvider;

constexpr TColor kTintedFormColor = 0x70B0D0;  // a form colour a hue change moves

// Hand-overs of images to layered windows, by window, and of each the pixel
// at the point asked for that window (image coordinates).
std::vector<HWND> g_handedTo;
std::map<HWND, POINT> g_pixelAsked;
std::vector<COLORREF> g_handedPixels;
BOOL WINAPI CountingUpdateLayeredWindow(HWND wnd, HDC, POINT*, SIZE*, HDC src, POINT* from, COLORREF, BLENDFUNCTION*,
                                        DWORD) {
    g_handedTo.push_back(wnd);
    if (const auto asked = g_pixelAsked.find(wnd); asked != g_pixelAsked.end() && src && from)
        g_handedPixels.push_back(::GetPixel(src, from->x + asked->second.x, from->y + asked->second.y));
    return TRUE;
}

// Form skinning through the window-creation hook, the controls' fixture
// skin, and two skinned forms with extended borders: a sizeable main window
// and a dialog, each with a panel holding a button.
class SkinColorChange : public ::testing::Test {
protected:
    SkinColorChange() {
        TSkinEngineLinks links;
        forms::AddFormSkinningLinks(links);
        InstallSkinEngineLinks(links);
        skin_ = std::make_unique<TControlsSkinFixture>(kTintedFormColor);
        Manager().SetExtendedBorders(true);
        saved_ = std::exchange(MutableSkinBoundFunctions().UpdateLayeredWindow, &CountingUpdateLayeredWindow);
        Open(main_, TFormBorderStyle::bsSizeable, 40, "Main");
        Open(dialog_, TFormBorderStyle::bsDialog, 420, "Dialog");
        ad::test::PumpPending();
    }
    ~SkinColorChange() override {
        main_.Hide();
        dialog_.Hide();
        ad::test::PumpPending();
        MutableSkinBoundFunctions().UpdateLayeredWindow = saved_;
        skin_.reset();
        InstallSkinEngineLinks({});
    }

    TSkinManager& Manager() { return *skin_->Manager; }

    void Open(TForm& form, TFormBorderStyle style, int left, const char* caption) {
        form.BorderStyle = style;
        form.SetBounds(left, 60, 340, 220);
        form.SetCaption(caption);
        auto* panel = new TSkinPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 200, 100);
        auto* button = new TSkinBitBtn(&form);
        button->SetParent(panel);
        button->SetBounds(10, 10, 90, 30);
        button->SetCaption("Run");
        button->SetTabStop(false);  // the focus stays off it: its face shows the section's normal state
        form.Show();
        panels_.push_back(panel);
        buttons_.push_back(button);
    }

    static TSkinProvider& ProviderOf(TForm& form) {
        TSkinProvider* p = TSkinProvider::OfWindow(form.Handle());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The colour of the skin's section now, as painted (0x00RRGGBB like the printed pixels).
    COLORREF SectionColour(const char* section) {
        const TSkinTables& skin = *Manager().Skin();
        return Rgb(skin.Section(skin.SectionIndexOf(section)).Props[0].Color);
    }
    // A client pixel of the form, from its provider's image.
    static COLORREF FormPixel(TForm& form) {
        TSkinProvider& p = ProviderOf(form);
        const uint32_t px =
            GetPixel32(p.SkinData->CacheImage->View(), p.Metrics().ClientOffsetX() + form.ClientWidth() - 5,
                       p.Metrics().ClientOffsetY() + form.ClientHeight() - 5);
        return COLORREF(((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF));
    }

    // The pixel of the form's image at p (image coordinates), as a colour reference.
    static COLORREF ImagePixel(TForm& form, POINT p) {
        const uint32_t px = GetPixel32(ProviderOf(form).SkinData->CacheImage->View(), p.x, p.y);
        return COLORREF(((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16));
    }

    std::unique_ptr<TControlsSkinFixture> skin_;
    TUpdateLayeredWindowFn saved_ = nullptr;
    TForm main_{nullptr}, dialog_{nullptr};
    std::vector<TSkinPanel*> panels_;
    std::vector<TSkinBitBtn*> buttons_;
};

TEST_F(SkinColorChange, EveryWindowTakesTheNewColoursAfterDrawingWasHeldForTheChange) {
    TForm* forms[] = {&main_, &dialog_};
    for (TForm* form : forms) {
        ASSERT_TRUE(ProviderOf(*form).BorderForm()) << form->Caption();
        ASSERT_TRUE(ProviderOf(*form).BorderForm()->Handle()) << form->Caption();
    }
    struct TChange {
        const char* what;
        std::function<void(TSkinManager&)> apply;
    } changes[] = {
        {"hue", [](TSkinManager& m) { m.SetHueOffset(120); }},
        {"saturation", [](TSkinManager& m) { m.SetSaturation(-60); }},
        {"brightness", [](TSkinManager& m) { m.SetBrightness(-30); }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.what);
        const COLORREF formBefore = FormPixel(main_), panelBefore = Printed(panels_[0]).At(180, 80);
        // While the skin is recoloured and applied, the forms do not draw.
        std::vector<bool> frozen;
        bool held = false;
        Manager().OnSkinLoading = [&](TSkinManager*) {
            for (TForm* form : forms) frozen.push_back((ProviderOf(*form).FormState() & forms::kFsFrozen) != 0);
            held = SkinAnimationRunning();
        };
        g_handedTo.clear();
        change.apply(Manager());
        Manager().OnSkinLoading = nullptr;
        EXPECT_EQ(frozen, std::vector<bool>({true, true}));
        EXPECT_TRUE(held);
        EXPECT_FALSE(SkinAnimationRunning());
        ad::test::PumpPending();

        EXPECT_NE(FormPixel(main_), formBefore);
        EXPECT_NE(Printed(panels_[0]).At(180, 80), panelBefore);
        for (TForm* form : forms) {
            EXPECT_FALSE(ProviderOf(*form).FormState() & forms::kFsFrozen) << form->Caption();
            EXPECT_TRUE(::IsWindowVisible(form->Handle())) << form->Caption();
            EXPECT_EQ(FormPixel(*form), SectionColour("FORM")) << form->Caption();
            const HWND border = ProviderOf(*form).BorderForm()->Handle();
            EXPECT_GE(std::count(g_handedTo.begin(), g_handedTo.end(), border), 1) << form->Caption();
        }
        for (TSkinPanel* panel : panels_) EXPECT_EQ(Printed(panel).At(180, 80), SectionColour("PANEL"));
        for (TSkinBitBtn* button : buttons_) EXPECT_EQ(Printed(button).At(2, 2), SectionColour("BUTTON"));
        ad::test::SaveScreenshot(main_.Handle(), std::string("skin_colour_change_") + change.what);
    }
}

// The shown window below wnd in the z-order, passing over hidden windows and
// other processes' windows: the suites run side by side, their windows share
// the desktop's order, and activation between them can move our forms.
HWND NextShownWindowOfThisProcess(HWND wnd) {
    for (HWND next = ::GetWindow(wnd, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT)) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(next, &process);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(next)) return next;
    }
    return nullptr;
}

// One colour change after another (the second and later ones included):
// each border window is handed exactly one image, made of the new look (the
// title band's pixel is the form's image's), and is neither moved nor
// restacked, as its form stayed where it was.
TEST_F(SkinColorChange, EachBorderTakesOneImageOfTheNewLookAndStaysInPlace) {
    TForm* forms[] = {&main_, &dialog_};
    struct TBorder {
        TForm* form;
        HWND wnd;
        POINT title;  // the middle of the title band, in the image
        RECT place;
        HWND below;  // the shown window under it before the changes
        int positionChanges = 0;
        std::unique_ptr<TWindowSubclass> spy;
    };
    // A first change puts each border back above its form where activation
    // in other processes' windows (the suites run side by side) moved the
    // forms while they were shown; the changes measured below follow it.
    Manager().SetHueOffset(45);
    ad::test::PumpPending();
    std::vector<TBorder> borders;
    for (TForm* form : forms) {
        TSkinProvider& p = ProviderOf(*form);
        ASSERT_TRUE(p.BorderForm() && p.BorderForm()->Handle()) << form->Caption();
        EXPECT_EQ(NextShownWindowOfThisProcess(p.BorderForm()->Handle()), form->Handle()) << form->Caption();
        TBorder b{form, p.BorderForm()->Handle(),
                  {p.SkinData->CacheImage->Width() / 2, p.Metrics().ClientOffsetY() / 2}, {},
                  NextShownWindowOfThisProcess(p.BorderForm()->Handle()), 0, nullptr};
        ::GetWindowRect(b.wnd, &b.place);
        borders.push_back(std::move(b));
    }
    for (TBorder& b : borders) {
        g_pixelAsked[b.wnd] = b.title;
        int* changes = &b.positionChanges;
        b.spy = std::make_unique<TWindowSubclass>(b.wnd, [changes](TMessage& m) {
            if (m.Msg == WM_WINDOWPOSCHANGING || m.Msg == WM_WINDOWPOSCHANGED) ++*changes;
            return false;
        });
    }
    const std::function<void(TSkinManager&)> changes[] = {
        [](TSkinManager& m) { m.SetHueOffset(90); },  [](TSkinManager& m) { m.SetHueOffset(200); },
        [](TSkinManager& m) { m.SetSaturation(-50); }, [](TSkinManager& m) { m.SetBrightness(20); },
        [](TSkinManager& m) { m.SetHueOffset(300); },
    };
    int number = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(++number);
        for (TBorder& b : borders) b.positionChanges = 0;
        g_handedTo.clear();
        g_handedPixels.clear();
        change(Manager());
        ad::test::PumpPending();
        for (TBorder& b : borders) {
            SCOPED_TRACE(b.form->Caption());
            EXPECT_EQ(std::count(g_handedTo.begin(), g_handedTo.end(), b.wnd), 1);
            EXPECT_EQ(b.positionChanges, 0);
            RECT now{};
            ::GetWindowRect(b.wnd, &now);
            EXPECT_TRUE(::EqualRect(&now, &b.place));
            EXPECT_EQ(NextShownWindowOfThisProcess(b.wnd), b.below);
        }
        // Images in the order the borders took them, one pixel each.
        ASSERT_EQ(g_handedPixels.size(), g_handedTo.size());
        for (size_t i = 0; i < g_handedTo.size(); ++i)
            for (TBorder& b : borders)
                if (g_handedTo[i] == b.wnd) {
                    EXPECT_EQ(g_handedPixels[i], ImagePixel(*b.form, b.title)) << b.form->Caption();
                }
    }
    borders.clear();
    g_pixelAsked.clear();
}

// A colour change keeps a shaped button's region; a skin whose section has
// no frame mask takes it away, and the framed skin gives it back.
TEST_F(SkinColorChange, OnlyAChangeOfSkinReshapesAButton) {
    skin_->AddSkin("Unframed", ControlsSkin(kTintedFormColor, false));
    TSkinBitBtn* button = buttons_[0];
    button->SkinData.SetSkinSection("FRAMEDBUTTON");
    struct Case {
        const char* change;
        std::function<void(TSkinManager&)> apply;
        bool cornerCut;
    } cases[] = {
        {"before", [](TSkinManager&) {}, true},
        {"hue", [](TSkinManager& m) { m.SetHueOffset(60); }, true},
        {"a skin without the mask", [](TSkinManager& m) { m.SetSkinName("Unframed"); }, false},
        {"the framed skin again", [](TSkinManager& m) { m.SetSkinName("Controls"); }, true},
    };
    for (const Case& c : cases) {
        c.apply(Manager());
        ad::test::PumpPending();
        ::RedrawWindow(main_.Handle(), nullptr, nullptr, kRedrawChildrenNow);
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        const bool shaped = ::GetWindowRgn(button->Handle(), region.Get()) != ERROR;
        EXPECT_EQ(shaped && !::PtInRegion(region.Get(), 0, 0), c.cornerCut) << c.change;
        if (shaped) {
            EXPECT_TRUE(::PtInRegion(region.Get(), button->Width() / 2, button->Height() / 2)) << c.change;
        }
    }
}

// A colour change repaints every control in its new colours into the image
// it had (no new bitmap for a control whose size stayed), and the repaint of
// every window asks the system for the focus at most once, however many
// controls paint a focused look or not.
TEST_F(SkinColorChange, ControlsRepaintIntoTheirOwnImagesAndTheFocusIsAskedOnce) {
    Manager().SetHueOffset(20);
    ad::test::PumpPending();
    std::vector<TSkinCommonData*> controls;
    for (TSkinPanel* panel : panels_) controls.push_back(&panel->SkinData);
    for (TSkinBitBtn* button : buttons_) controls.push_back(&button->SkinData);
    std::vector<HBITMAP> images;
    for (TSkinCommonData* data : controls) {
        ASSERT_TRUE(data->CacheImage && !data->CacheImage->Empty());
        images.push_back(data->CacheImage->Handle());
    }
    const COLORREF panelBefore = Printed(panels_[0]).At(180, 80);
    const long queries = SystemFocusQueries();
    Manager().SetHueOffset(140);
    ad::test::PumpPending();
    // Another process's window may take the activation meanwhile: one more question.
    EXPECT_LE(SystemFocusQueries() - queries, 2);
    for (size_t i = 0; i < controls.size(); ++i) {
        ASSERT_TRUE(controls[i]->CacheImage);
        EXPECT_EQ(controls[i]->CacheImage->Handle(), images[i]) << i;
    }
    EXPECT_NE(Printed(panels_[0]).At(180, 80), panelBefore);
    EXPECT_EQ(Printed(panels_[0]).At(180, 80), SectionColour("PANEL"));
    EXPECT_EQ(Printed(buttons_[0]).At(2, 2), SectionColour("BUTTON"));
}

TEST_F(SkinColorChange, RepeatedHueChangesLeaveNoGdiObjectBehind) {
    Manager().SetHueOffset(10);
    ad::test::PumpPending();
    const long before = LiveGdiObjects();
    for (int i = 1; i <= 60; ++i) {
        Manager().SetHueOffset(10 + i * 6);
        ad::test::PumpPending();
    }
    EXPECT_EQ(LiveGdiObjects(), before);
}

}  // namespace
}  // namespace ad::skin::controls
