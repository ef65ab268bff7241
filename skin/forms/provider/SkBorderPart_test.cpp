// The frame a skinned form shows with extended borders, on a bare display (a
// border window carries it) and under a window manager (the form wears it in
// its own window): the skin's border widths and title height either way, as
// the screen shows it when shown, restored, resized and after a skin change.
#include "skin/forms/provider/SkBorderPart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/MessageForm.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/ShownFrameTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// Where the bare display's run leaves its frames for the run under the window manager.
constexpr const wchar_t* kFramesVariable = L"AD_SHOWN_FRAMES";

// Skins of other border widths and title heights than the system's frame
// (BORDERWIDTH, TITLEHEIGHT), with and without corner masks, one with a
// gradient form section, on forms of each framed style.
struct TFrameCase {
    const char* Skin;
    int Border, Title;
    TFormBorderStyle Style;
    bool Masks = true;
    const char* FormKeys = "";
    TFormStyle FormStyle = TFormStyle::fsNormal;
};
const TFrameCase kFrameCases[] = {
    {"B4T30", 4, 30, TFormBorderStyle::bsSizeable},
    {"B6T34", 6, 34, TFormBorderStyle::bsSingle},
    {"B6T30", 6, 30, TFormBorderStyle::bsDialog},
    {"B2T24", 2, 24, TFormBorderStyle::bsSizeable},  // narrower and lower than the system's
    {"B5T26", 5, 26, TFormBorderStyle::bsToolWindow, false},
    {"B6T34G", 6, 34, TFormBorderStyle::bsSizeable, true, kFormGradientKeys},
    {"B4T28M", 4, 28, TFormBorderStyle::bsSizeable, true, "", TFormStyle::fsMDIForm},
};

// The moments a user looks at the frame, in the order a form goes through them.
const char* const kMoments[] = {"shown", "restored from minimised", "resized", "skin changed and back"};

// A form of the case through each moment (and then the client size it takes).
void LookAtFrames(const TFrameCase& c, TFrameReader& reader) {
    TFormSkinFixture skin;
    skin.Write(c.Skin, FormSkin(c.Masks, kFormColor, false, c.FormKeys, false, c.Title, true, c.Border));
    skin.Manager->SetSkinName(c.Skin);
    skin.Manager->SetExtendedBorders(true);
    TForm form(nullptr);
    form.BorderStyle = c.Style;
    if (c.FormStyle != TFormStyle::fsNormal) form.SetFormStyle(c.FormStyle);
    form.SetBounds(200, 150, 360, 240);
    form.SetCaption("Framed form");
    form.Show();
    HWND wnd = form.Handle();
    ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetForegroundWindow() == wnd; }, kFrameSettleMs));
    reader.Look(form, 0, kMoments[0]);

    ::ShowWindow(wnd, SW_MINIMIZE);
    ASSERT_TRUE(ad::test::PumpUntil([&] { return ::IsIconic(wnd) != FALSE; }, kFrameSettleMs));
    reader.WaitGoneFromDisplay(L"Framed form");
    ::ShowWindow(wnd, SW_RESTORE);
    ASSERT_TRUE(ad::test::PumpUntil(
        [&] { return !::IsIconic(wnd) && ::IsWindowVisible(wnd) && ::GetForegroundWindow() == wnd; }, kFrameSettleMs));
    reader.Look(form, 1, kMoments[1]);

    const RECT before = ad::test::WindowRectOf(wnd);
    form.SetBounds(before.left, before.top, before.right - before.left + 40, before.bottom - before.top + 30);
    ad::test::PumpUntil([&] { return ad::test::WindowRectOf(wnd).right == before.right + 40; }, kFrameSettleMs);
    reader.Look(form, 2, kMoments[2]);

    skin.Manager->SetSkinName("Other");
    ad::test::PumpPending();
    skin.Manager->SetSkinName(c.Skin);
    reader.Look(form, 3, kMoments[3]);

    // A client size asked for is what the client gets, whatever the frame.
    form.SetClientSize(320, 200);
    ad::test::PumpUntil([&] { return form.ClientWidth() == 320 && form.ClientHeight() == 200; }, kFrameSettleMs);
    EXPECT_EQ(form.ClientWidth(), 320);
    EXPECT_EQ(form.ClientHeight(), 200);
    form.Hide();
}

// The bare display's run keeps each case's frames in files and runs the test
// again under the window manager, which reads the screen at the same moments
// and compares what it shows with them.
TEST(SkBorderPartUnderWindowManager, TheFrameIsTheSkinsAsOnTheBareDisplay) {
    const std::wstring folder = ad::test::EnvironmentValue(kFramesVariable);
    if (folder.empty()) {
        ad::test::TempDir files;
        for (const TFrameCase& c : kFrameCases) {
            SCOPED_TRACE(std::string("bare display, skin ") + c.Skin);
            std::vector<TShownFrame> frames;
            TFrameReader reader(false, frames);
            LookAtFrames(c, reader);
            ASSERT_EQ(frames.size(), std::size(kMoments));
            WriteFrames(frames, files.File(c.Skin));
        }
        ::SetEnvironmentVariableW(kFramesVariable, Widen(files.Path()).c_str());
        ad::test::RunsInWindowManagerCopy();
        ::SetEnvironmentVariableW(kFramesVariable, nullptr);
        return;
    }
    ASSERT_TRUE(ad::test::RunsInWindowManagerCopy());
    for (const TFrameCase& c : kFrameCases) {
        SCOPED_TRACE(std::string("a skin of ") + std::to_string(c.Border) + "-pixel borders and a " +
                     std::to_string(c.Title) + "-pixel title (" + c.Skin + ")");
        std::vector<TShownFrame> frames = ReadFrames(Narrow(folder) + c.Skin, std::size(kMoments));
        TFrameReader reader(true, frames);
        LookAtFrames(c, reader);
    }
}

// A change made while the form is minimised (another skin, the frame option
// off or on, the skin off or on; from the normal and the maximised state) is
// the frame it wears once restored, round the client it had. Each step waits
// for the window manager's answer, as a user's next click would: a restore
// asked before the manager has taken the window off the display is undone by
// Wine once the manager's iconic state reaches it, skinned or not.
TEST(SkBorderPartUnderWindowManager, AChangeWhileMinimisedIsTheFrameWornAtTheRestore) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    struct TChange {
        const char* What;
        std::function<void(TSkinManager&)> Before, Make;
        int Top;  // the title band worn after it; 0: the system's frame
        bool Maximised = false;
    };
    const auto none = [](TSkinManager&) {};
    const TChange changes[] = {
        {"another skin", none, [](TSkinManager& m) { m.SetSkinName("B2T24"); }, 24},
        {"the frame option off", none, [](TSkinManager& m) { m.SetExtendedBorders(false); }, 0},
        {"the frame option on", [](TSkinManager& m) { m.SetExtendedBorders(false); },
         [](TSkinManager& m) { m.SetExtendedBorders(true); }, 34},
        {"the skin off", none, [](TSkinManager& m) { m.SetActive(false); }, 0},
        {"the skin on", [](TSkinManager& m) { m.SetActive(false); }, [](TSkinManager& m) { m.SetActive(true); }, 34},
        {"maximised, another skin", none, [](TSkinManager& m) { m.SetSkinName("B2T24"); }, 24, true},
        {"maximised, the skin off", none, [](TSkinManager& m) { m.SetActive(false); }, 0, true},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.What);
        TFormSkinFixture skin;
        skin.Write("B6T34", FormSkin(true, kFormColor, false, "", false, 34, true, 6));
        skin.Write("B2T24", FormSkin(true, kFormColor, false, "", false, 24, true, 2));
        skin.Manager->SetSkinName("B6T34");
        skin.Manager->SetExtendedBorders(true);
        change.Before(*skin.Manager);
        TForm form(nullptr);
        form.SetBounds(200, 150, 360, 240);
        form.SetCaption("Minimised form");
        form.Show();
        HWND wnd = form.Handle();
        ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == wnd; }, "the form to be active"));
        form.SetClientSize(320, 200);
        if (change.Maximised) {
            ::ShowWindow(wnd, SW_MAXIMIZE);
            ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(wnd) != FALSE; }, "the form to be maximised"));
        }
        ASSERT_TRUE(WaitWindowManagersAnswer(wnd));
        ::ShowWindow(wnd, SW_MINIMIZE);
        ASSERT_TRUE(WaitFor([&] { return ::IsIconic(wnd) && XGeometryOf(L"Minimised form").empty(); },
                            "the window manager to take the minimised form off the display"));
        change.Make(*skin.Manager);
        ad::test::PumpPending();
        ::ShowWindow(wnd, SW_RESTORE);
        ASSERT_TRUE(WaitFor([&] { return !::IsIconic(wnd); }, "the restore"));
        ASSERT_TRUE(WaitWindowManagersAnswer(wnd));
        ASSERT_FALSE(::IsIconic(wnd)) << "restored and shown";
        EXPECT_EQ(::IsZoomed(wnd) != FALSE, change.Maximised);
        TSkinProvider* provider = ProviderOf(form);
        const TMargins* worn = provider ? provider->Border().WornFrame() : nullptr;
        EXPECT_EQ(worn ? worn->Top : 0, change.Top);
        RECT window{}, client{};
        ::GetWindowRect(wnd, &window);
        ::GetClientRect(wnd, &client);
        POINT origin{0, 0};
        ::ClientToScreen(wnd, &origin);
        const int top = origin.y - window.top, left = origin.x - window.left;
        if (change.Top) {
            EXPECT_EQ(top, change.Top) << "the title band above the client";
            EXPECT_EQ(left, worn ? worn->Left : -1) << "the worn border left of the client";
            EXPECT_EQ(window.right - window.left - client.right, 2 * left) << "the worn borders beside the client";
        } else {
            EXPECT_LT(top, 30) << "the system's frame";
        }
        if (!change.Maximised) {
            EXPECT_EQ(client.right, 320) << "the client keeps its size";
            EXPECT_EQ(client.bottom, 200);
        } else {
            EXPECT_GT(client.right, 320) << "the maximised client";
            EXPECT_GT(client.bottom, 200);
        }
        form.Hide();
    }
}

// The size each top-level window of the thread had as it showed, read from
// the window's own WM_WINDOWPOSCHANGED while the recorder lives.
class TShowSizes {
public:
    TShowSizes() : hook_(::SetWindowsHookExW(WH_CALLWNDPROCRET, &Proc, nullptr, ::GetCurrentThreadId())) {
        current_ = this;
    }
    ~TShowSizes() { current_ = nullptr; }
    TShowSizes(const TShowSizes&) = delete;
    TShowSizes& operator=(const TShowSizes&) = delete;

    // The size the window showed at (0 x 0: not seen showing).
    SIZE Of(HWND wnd) const {
        for (size_t i = 0; i < count_; ++i)
            if (shown_[i].Wnd == wnd) return shown_[i].Size;
        return SIZE{};
    }

private:
    struct TShown {
        HWND Wnd;
        SIZE Size;
    };
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current_ && call->message == WM_WINDOWPOSCHANGED && !::GetParent(call->hwnd)) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
            if ((pos->flags & SWP_SHOWWINDOW) && current_->count_ < std::size(current_->shown_))
                current_->shown_[current_->count_++] = {call->hwnd, SIZE{pos->cx, pos->cy}};
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline TShowSizes* current_ = nullptr;
    OwnedHook hook_;
    TShown shown_[16]{};
    size_t count_ = 0;
};

// Calls a check once a top-level window of a title shows, from a timer of the
// thread (a modal form's loop runs it too).
class TWhenShown {
public:
    TWhenShown(const wchar_t* title, std::function<void(HWND)> check) : title_(title), check_(std::move(check)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 30, &Tick);
    }
    ~TWhenShown() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    TWhenShown(const TWhenShown&) = delete;
    TWhenShown& operator=(const TWhenShown&) = delete;
    bool Seen() const { return seen_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TWhenShown* self = current_;
        if (!self || self->seen_) return;
        const HWND wnd = ::FindWindowW(nullptr, self->title_);
        if (!wnd || !::IsWindowVisible(wnd)) return;
        self->seen_ = true;
        self->check_(wnd);
    }
    static inline TWhenShown* current_ = nullptr;
    const wchar_t* title_;
    std::function<void(HWND)> check_;
    UINT_PTR timer_ = 0;
    bool seen_ = false;
};

// A form is taken by the skin before its window first shows, however it is
// shown (activated, without activation, as a modal dialog, as a message box):
// the window manager is handed it in the skin's frame, at the size it keeps,
// and the manager's answers leave it there. Taken at its activation instead,
// the window was mapped in the system's frame and put on the skin's after; the
// manager's late answer to the first size could leave the window at a size of
// the system's frame, the skin's frame round a client too small for what the
// form laid out (a question box cut short).
TEST(SkBorderPartUnderWindowManager, AFormShowsInTheSkinsFrameFromItsFirstAppearance) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TFormSkinFixture skin;
    skin.Write("B4T28", FormSkin(true, kFormColor, false, "", false, 28, true, 4));
    skin.Manager->SetSkinName("B4T28");
    skin.Manager->SetExtendedBorders(true);
    TShowSizes sizes;
    // What the window showed at and what it has once the manager has answered.
    const auto look = [&](HWND wnd) {
        ASSERT_TRUE(ad::test::WindowManagerCaughtUp()) << "the window manager did not answer";
        ad::test::PumpDisplayEvents();
        TSkinProvider* provider = TSkinProvider::OfWindow(wnd);
        ASSERT_TRUE(provider) << "the form is skinned";
        EXPECT_TRUE(provider->Border().WornFrame()) << "the form wears the skin's frame";
        const SIZE shown = sizes.Of(wnd);
        const RECT now = ad::test::WindowRectOf(wnd);
        EXPECT_EQ(shown.cx, now.right - now.left) << "the width it showed at";
        EXPECT_EQ(shown.cy, now.bottom - now.top) << "the height it showed at";
    };
    const struct {
        const char* How;
        TFormBorderStyle Style;
        std::function<void(TForm&)> Show;
    } cases[] = {
        {"shown", TFormBorderStyle::bsSizeable,
         [&](TForm& form) {
             form.Show();
             ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetForegroundWindow() == form.Handle(); }, kFrameSettleMs));
             look(form.Handle());
         }},
        {"shown without activation", TFormBorderStyle::bsSingle,
         [&](TForm& form) {
             form.ShowNoActivate();
             ASSERT_TRUE(::IsWindowVisible(form.Handle()));
             look(form.Handle());
         }},
        {"a modal dialog", TFormBorderStyle::bsDialog,
         [&](TForm& form) {
             TWhenShown modal(L"Framed form", [&](HWND wnd) {
                 look(wnd);
                 form.ModalResult = mrOk;
             });
             form.ShowModal();
             EXPECT_TRUE(modal.Seen());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        TForm form(nullptr);
        form.BorderStyle = c.Style;
        form.SetBounds(200, 150, 360, 240);
        form.SetCaption("Framed form");
        c.Show(form);
        form.Hide();
    }
    SCOPED_TRACE("a message box");
    bool answered = false;
    ad::test::TMessageFormAnswerer answerer([&](TMessageForm& box) {
        look(box.Handle());
        answered = true;
        box.ModalResult = mrNo;
    });
    ShowMessageForm(L"Delete the program's entry?", "Appdeck", MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(answered);
}

// A maximised form wearing the frame keeps the band of the skin's TITLEHEIGHT
// (its MAXHEIGHT is a border window's): its title's icon, caption and buttons
// stay centred in that band, where they were before it was maximised.
TEST(SkBorderPartUnderWindowManager, AMaximisedFormKeepsItsTitleCentredInTheBandItWears) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TFormSkinFixture skin;
    skin.Write("B4T30M22", FormSkin(true, kFormColor, false, "", false, 30, true, 4, 22));
    skin.Manager->SetSkinName("B4T30M22");
    skin.Manager->SetExtendedBorders(true);
    TForm form(nullptr);
    form.SetBounds(200, 150, 360, 240);
    form.SetCaption("Maximised form");
    form.Show();
    HWND wnd = form.Handle();
    ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetForegroundWindow() == wnd; }, kFrameSettleMs));
    TSkinProvider* provider = ProviderOf(form);
    ASSERT_TRUE(provider && provider->Border().WornFrame());
    provider->TitleLayout().Layout();
    const int normalCentre = provider->TitleLayout().CentreY();
    const TRect normalIcon = provider->TitleLayout().IconRect();
    ::ShowWindow(wnd, SW_MAXIMIZE);
    ASSERT_TRUE(ad::test::PumpUntil([&] { return ::IsZoomed(wnd) != FALSE; }, kFrameSettleMs));
    ad::test::PumpPending();
    ASSERT_TRUE(provider->Border().WornFrame()) << "the maximised form wears the skin's frame";
    EXPECT_EQ(provider->Border().WornFrame()->Top, 30);
    provider->TitleLayout().Layout();
    EXPECT_EQ(provider->TitleLayout().CentreY(), normalCentre);
    EXPECT_EQ(provider->TitleLayout().IconRect().Top, normalIcon.Top);
    EXPECT_EQ(provider->TitleLayout().IconRect().Bottom, normalIcon.Bottom);
    form.Hide();
}

// A form with a main menu wearing the frame: its menu line is the band below
// the worn title, the items' captions show in that band (as the screen shows
// them, nothing repainted), and a real click on an item, on the band's
// middle or its lowest row, opens that item's menu below the band.
TEST(SkBorderPartUnderWindowManager, TheMenuLinesItemsShowAndOpenInTheBandBelowTheTitle) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    TFormSkinFixture skin;
    skin.Write("B6T34", FormSkin(true, kFormColor, false, "", false, 34, true, 6));
    skin.Manager->SetSkinName("B6T34");
    skin.Manager->SetExtendedBorders(true);
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    menu->Items().Add("&File")->Add("&Open");
    menu->Items().Add("&Help")->Add("&About");
    form.SetMenu(menu);
    form.BorderStyle = TFormBorderStyle::bsSingle;
    form.SetBounds(200, 150, 360, 240);
    form.SetCaption("Menu form");
    form.Show();
    HWND wnd = form.Handle();
    ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetForegroundWindow() == wnd; }, kFrameSettleMs));
    TSkinProvider* provider = ProviderOf(form);
    ASSERT_TRUE(provider && provider->Border().WornFrame());
    const TMargins worn = *provider->Border().WornFrame();
    ASSERT_EQ(worn.Top, 34);
    // The band: from the worn title's bottom to the client's top.
    const RECT window = ad::test::WindowRectOf(wnd);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(wnd, &clientOrigin);
    const int bandTop = worn.Top, bandBottom = clientOrigin.y - window.top;
    EXPECT_GE(bandBottom - bandTop, provider->MenuLine().Height()) << "a row of the menu line";
    EXPECT_LE(bandBottom - bandTop, provider->MenuLine().Height() + 2);

    // The system's menu bar and its items lie in the band (the system keeps
    // a row above its items).
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(::GetMenuBarInfo(wnd, OBJID_MENU, 0, &bar));
    EXPECT_LE(std::abs(bar.rcBar.top - window.top - bandTop), 1) << "the menu bar's top";
    EXPECT_EQ(bar.rcBar.left - window.left, worn.Left);
    RECT items[2]{};
    for (UINT i = 0; i < 2; ++i) {
        ASSERT_TRUE(::GetMenuItemRect(wnd, menu->Handle(), i, &items[i]));
        EXPECT_GE(items[i].top - window.top, bandTop) << "item " << i;
        EXPECT_LE(items[i].bottom - window.top, bandBottom) << "item " << i;
    }

    // Each item's caption shows in the band, centred where the item lies.
    struct TInk {
        int Top = -1, Bottom = -1;
    };
    auto inkOf = [&](const TShownFrame& shown, const RECT& item) {
        TInk ink;
        const int right = shown.Width - worn.Right - 2;
        for (int y = bandTop; y < bandBottom; ++y) {
            const uint32_t band = shown.Pixels[size_t(y * shown.Width + right)];
            for (int x = item.left - window.left; x < item.right - window.left; ++x)
                if (shown.Pixels[size_t(y * shown.Width + x)] != band) {
                    if (ink.Top < 0) ink.Top = y;
                    ink.Bottom = y + 1;
                    break;
                }
        }
        return ink;
    };
    auto centred = [&](const TInk& ink, const RECT& item) {
        const int top = item.top - window.top, bottom = item.bottom - window.top;
        return ink.Top >= top && ink.Bottom <= bottom && std::abs((ink.Top + ink.Bottom) - (top + bottom)) <= 4;
    };
    TShownFrame shown;
    ad::test::PumpUntil(
        [&] {
            shown = FrameOnScreen(wnd);
            return shown.Height >= bandBottom && centred(inkOf(shown, items[0]), items[0]) &&
                   centred(inkOf(shown, items[1]), items[1]);
        },
        kFrameSettleMs);
    ASSERT_GE(shown.Height, bandBottom);
    for (int i = 0; i < 2; ++i) {
        const TInk ink = inkOf(shown, items[i]);
        EXPECT_TRUE(centred(ink, items[i])) << "item " << i << ": ink on rows " << ink.Top << " to " << ink.Bottom
                                  << ", the band " << bandTop << " to " << bandBottom;
    }

    // A click through the X server opens the item's menu: the popup's place
    // is read from inside the menu's loop, which the click then ends.
    struct TClick {
        const char* Where;
        int Item, Row;  // the row in window coordinates
    };
    const TClick clicks[] = {
        {"the band's lowest row under the first item", 0, bandBottom - 1},
        {"the band's middle under the second item", 1, (bandTop + bandBottom) / 2},
        {"the first item's top row", 0, int(items[0].top - window.top)},
    };
    static RECT opened;
    for (const TClick& click : clicks) {
        SCOPED_TRACE(click.Where);
        opened = RECT{};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (!popup || !::IsWindowVisible(popup)) return;
            ::GetWindowRect(popup, &opened);
            ::EndMenu();
        });
        const RECT& item = items[click.Item];
        ASSERT_TRUE(ad::test::RunXTool("mousemove --sync " + ad::test::XAt((item.left + item.right) / 2, window.top + click.Row) +
                                       " click 1"));
        const bool open = ad::test::PumpUntil([&] { return opened.right > opened.left; }, kFrameSettleMs);
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(open) << "the click opens the item's menu";
        if (open) {
            EXPECT_NEAR(opened.left, item.left, 3) << "the menu of the item clicked";
            EXPECT_GE(opened.top, window.top + bandBottom - 1) << "the menu opens below the band";
        }
        ad::test::PumpUntil([] { HWND p = ::FindWindowW(L"#32768", nullptr); return !p || !::IsWindowVisible(p); },
                            kFrameSettleMs);
    }
    ad::test::RunXTool("mousemove --sync 0 0");
    form.Hide();
}

}  // namespace
}  // namespace ad::skin::forms
