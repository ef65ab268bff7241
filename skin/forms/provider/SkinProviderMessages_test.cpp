// The provider's message table on real forms: a menu bar that comes after
// the skin, and the rows that only keep state, seen through the provider's
// members and a spy below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms::test {
namespace {

constexpr TColor kMenuLineColor = 0x50A050;  // red and blue equal: one value as TColor and 0xRRGGBB

uint32_t CachePixel(TSkinProvider& p, int x, int y) {
    return GetPixel32(p.SkinData->CacheImage->View(), x, y) & 0xFFFFFFu;
}

// The items of the window's menu bar that the system leaves to their owner.
int OwnerDrawnBarItems(HWND wnd) {
    HMENU bar = ::GetMenu(wnd);
    int count = 0;
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        if (::GetMenuItemInfoW(bar, UINT(i), TRUE, &info) && (info.fType & MFT_OWNERDRAW) &&
            TMenuItem::FromItemData(info.dwItemData))
            ++count;
    }
    return count;
}

// What the window shows at window point (x, y), frame included.
COLORREF WindowPixel(HWND wnd, int x, int y) {
    HDC dc = ::GetWindowDC(wnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(wnd, dc);
    return c;
}

class SkinProviderMessages : public ::testing::Test {
protected:
    SkinProviderMessages() {
        Skin.Write("MenuLine", FormSkin(true, kFormColor, false,
                                        "[MENULINE]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kMenuLineColor) + "\r\n"));
        Skin.Manager->SetSkinName("MenuLine");
    }
    // A shown form with a menu bar (File, Help), its frame painted.
    static std::unique_ptr<TForm> PaintedFormWithMenu() {
        TMainMenu* menu = nullptr;
        auto form = ShownFormWithMenu(menu);
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
        return form;
    }
    // A shown form in a skin whose frame is drawn on a border window.
    std::unique_ptr<TForm> BorderedForm() {
        Skin.Manager->SetSkinName("Soft");
        Skin.Manager->SetExtendedBorders(true);
        return ShownForm();
    }
    TFormSkinFixture Skin;
};

TEST_F(SkinProviderMessages, AMenuBarGivenToASkinnedFormIsPaintedAndDrawnByTheSkin) {
    auto form = ShownForm();
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    auto* menu = new TMainMenu(form.get());
    TMenuItem* file = menu->Items().Add("&File");
    file->Add("&Open");
    menu->Items().Add("&Help");
    form->SetMenu(menu);
    ad::test::PumpPending();
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);

    EXPECT_TRUE(p->MenuLine().Skinned());
    EXPECT_TRUE(menu->OwnerDraw);
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(file));
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 2) << "the bar is made again with owner-drawn items";
    // The band right of the last item shows the menu line's section.
    RECT window{}, help{};
    ::GetWindowRect(wnd, &window);
    ASSERT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), 1, &help));
    ASSERT_TRUE(p->SkinData->CacheImage);
    EXPECT_EQ(CachePixel(*p, help.right - window.left + 4, help.top - window.top + 2), uint32_t(kMenuLineColor));
    ad::test::SaveScreenshot(wnd, "skinned_fixture_menu_added");

    // Without the skin the system draws the bar again.
    Skin.Manager->SetActive(false);
    ad::test::PumpPending();
    EXPECT_FALSE(p->MenuLine().Skinned());
    EXPECT_FALSE(menu->OwnerDraw);
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 0);
}

// Without skinned popups the menu items are the system's: the skin paints no
// menu line into the form's image, and the system draws its bar over the
// skinned frame.
TEST_F(SkinProviderMessages, WithoutSkinnedPopupsTheSystemDrawsTheMenuBar) {
    Skin.Manager->SetSkinnedPopups(false);
    auto form = PaintedFormWithMenu();
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    RECT window{}, last{};
    ::GetWindowRect(wnd, &window);
    HMENU bar = ::GetMenu(wnd);
    ASSERT_TRUE(::GetMenuItemRect(wnd, bar, UINT(::GetMenuItemCount(bar) - 1), &last));
    const int x = last.right - window.left + 4, y = (last.top + last.bottom) / 2 - window.top;
    ASSERT_TRUE(p->SkinData->CacheImage);
    EXPECT_NE(CachePixel(*p, x, y), uint32_t(kMenuLineColor)) << "no menu line in the image";
    const COLORREF shown = WindowPixel(wnd, x, y);
    EXPECT_TRUE(shown == ::GetSysColor(COLOR_MENU) || shown == ::GetSysColor(COLOR_MENUBAR))
        << std::hex << shown << ": the system's bar";
    ad::test::SaveScreenshot(wnd, "skinned_fixture_system_menu_bar");
    // With skinned popups the skin paints the line again.
    Skin.Manager->SetSkinnedPopups(true);
    p->RefreshNonClient();
    ad::test::PumpPending();
    EXPECT_EQ(CachePixel(*p, x, y), uint32_t(kMenuLineColor));
}

// The system draws a bar item hot under the mouse, and normal again only
// when the mouse moves on over what it handles itself: a caption button
// taking the hover has the skin draw the item normal again.
TEST_F(SkinProviderMessages, ABarItemDrawnHotIsDrawnNormalWhenACaptionButtonTakesTheHover) {
    constexpr TColor kHotItemColor = 0x3030C0;
    Skin.Write("MenuItems", FormSkin(true, kFormColor, false,
                                     "[MENULINE]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kMenuLineColor) +
                                         "\r\n[MENUITEM]\r\nSTATES=2\r\nCOLOR=" + std::to_string(kMenuLineColor) +
                                         "\r\nHOTCOLOR=" + std::to_string(kHotItemColor) + "\r\n"));
    Skin.Manager->SetSkinName("MenuItems");
    auto form = PaintedFormWithMenu();
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->MenuLine().Skinned());
    HMENU bar = ::GetMenu(wnd);
    RECT window{}, screen{};
    ::GetWindowRect(wnd, &window);
    ASSERT_TRUE(::GetMenuItemRect(wnd, bar, 0, &screen));
    const RECT item{screen.left - window.left, screen.top - window.top, screen.right - window.left,
                    screen.bottom - window.top};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(::GetMenuItemInfoW(bar, 0, TRUE, &info));
    auto shown = [&] { return WindowPixel(wnd, item.left + 2, item.top + 2); };
    auto drawItem = [&](UINT state) {
        HDC dc = ::GetWindowDC(wnd);
        DRAWITEMSTRUCT dis{ODT_MENU, 0, info.wID, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(bar), dc, item,
                           info.dwItemData};
        ::SendMessageW(wnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        ::ReleaseDC(wnd, dc);
    };
    const COLORREF normal = ColorToRGB(kMenuLineColor), hot = ColorToRGB(kHotItemColor);
    ASSERT_EQ(shown(), normal);
    const TRect close = p->Captions().Element(ceClose).Rect;
    const LPARAM onClose = ScreenPoint(wnd, (close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    const LPARAM onCaption = ScreenPoint(wnd, form->Width() / 2, 8);
    drawItem(ODS_HOTLIGHT);
    EXPECT_EQ(shown(), hot);
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCLOSE, onClose);
    EXPECT_EQ(shown(), normal) << "drawn normal again";
    // Drawn normal by the system meanwhile: nothing is left to draw.
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, onCaption);
    drawItem(ODS_HOTLIGHT);
    drawItem(0);
    drawItem(ODS_HOTLIGHT);
    HDC dc = ::GetWindowDC(wnd);
    DRAWITEMSTRUCT stray{ODT_MENU, 0, info.wID, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(bar), dc, item, 0};
    ::SendMessageW(wnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&stray));  // an item of no menu of ours
    ::ReleaseDC(wnd, dc);
    EXPECT_EQ(shown(), hot);
    ::SendMessageW(wnd, WM_NCMOUSEMOVE, HTCLOSE, onClose);
    EXPECT_EQ(shown(), normal);
}

TEST_F(SkinProviderMessages, AChangedBarIsSkinnedAgainButTheRebuildsOwnNoticeIsNot) {
    TMainMenu* menu = nullptr;
    auto form = ShownFormWithMenu(menu);
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
    ASSERT_TRUE(p->MenuLine().Skinned());
    // A rebuild by the provider holds painting: its notice leaves the line skinned.
    EXPECT_TRUE(p->MenuLine().Rebuild());
    EXPECT_TRUE(p->MenuLine().Skinned());
    // An item added by the program: the next frame paint skins the new bar.
    menu->Items().Add("&Tools");
    menu->Rebuild();
    EXPECT_FALSE(p->MenuLine().Skinned());
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
    EXPECT_TRUE(p->MenuLine().Skinned());
    EXPECT_EQ(OwnerDrawnBarItems(wnd), 3);
}

// A shown skinned form with a spy below its provider: what gets through is
// recorded; the messages named in Swallow stop there (a context menu would
// otherwise open its modal loop).
struct TSpiedForm {
    explicit TSpiedForm(std::vector<UINT> swallow = {}) : Swallow(std::move(swallow)) {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(60, 60, 320, 220);
        Form->SetCaption("Skinned form");
        Spy = std::make_unique<TWindowSubclass>(Form->Handle(), [this](TMessage& m) {
            Seen.push_back({m.Msg, m.WParam});
            if (std::find(Swallow.begin(), Swallow.end(), m.Msg) == Swallow.end()) return false;
            m.Result = 0;
            return true;
        });
        Form->Show();
        ad::test::PumpPending();
        Provider = ProviderOf(*Form);
        Seen.clear();
    }
    HWND Wnd() const { return Form->Handle(); }
    // The wParam the message reached the spy with, -1 when it did not.
    WPARAM Reached(UINT msg) const {
        for (const auto& [seen, wParam] : Seen)
            if (seen == msg) return wParam;
        return WPARAM(-1);
    }

    std::vector<UINT> Swallow;
    std::unique_ptr<TForm> Form;
    std::unique_ptr<TWindowSubclass> Spy;
    std::vector<std::pair<UINT, WPARAM>> Seen;
    TSkinProvider* Provider = nullptr;
};

TMenuItem* SystemMenuItem(TSkinProvider& p, const std::string& name) {
    TMenuItem& items = p.SystemMenu().Menu()->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (items.Items(i)->Name == name) return items.Items(i);
    return nullptr;
}

TEST_F(SkinProviderMessages, WhatEachRowAnswersAndPassesOn) {
    constexpr WPARAM kNone = WPARAM(-1);
    struct Row {
        const char* name;
        UINT msg;
        WPARAM wParam;
        LRESULT result;   // the provider's answer
        WPARAM passedOn;  // the wParam the previous procedure got, kNone: not passed on
        std::function<void(TSpiedForm&)> before, after;
    };
    HMENU oldBar = nullptr;
    const Row rows[] = {
        {"editor asks", SKM_EDITORCMD, 4, 1, kNone, nullptr, nullptr},
        {"editor passes on", SKM_EDITORCMD, 3, 0, 0, nullptr, nullptr},
        {"end of session", WM_QUERYENDSESSION, 0, 0, 0, nullptr,
         [](TSpiedForm&) { EXPECT_TRUE(SkinSessionEnding()); }},
        {"menu loop", WM_EXITMENULOOP, 0, 0, 0, nullptr, nullptr},
        {"mouse enters", CM_MOUSEENTER, 0, 0, 0, [this](TSpiedForm&) { Skin.Manager->SetHoverWindow(nullptr); },
         [this](TSpiedForm& f) { EXPECT_EQ(Skin.Manager->HoverWindow(), f.Wnd()); }},
        {"context menu", WM_CONTEXTMENU, 0, 0, 0,
         [](TSpiedForm& f) {
             auto* popup = new TPopupMenu(f.Form.get());
             popup->Items().Add("Item");
             f.Form->SetPopupMenu(popup);  // made after the skin came, not yet skinned
             popup->OwnerDraw = false;
         },
         [](TSpiedForm& f) {
             EXPECT_TRUE(f.Form->PopupMenu()->OwnerDraw);
             EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(f.Form->PopupMenu()->Items().Items(0)));
         }},
        {"system colours", WM_SYSCOLORCHANGE, 0, 0, 0,
         [&oldBar](TSpiedForm& f) {
             auto* menu = new TMainMenu(f.Form.get());
             menu->Items().Add("&File");
             f.Form->SetMenu(menu);
             ::RedrawWindow(f.Wnd(), nullptr, nullptr, kRedrawFrameNow);
             ASSERT_TRUE(f.Provider->MenuLine().Skinned());
             oldBar = ::GetMenu(f.Wnd());
         },
         [&oldBar](TSpiedForm& f) {
             EXPECT_NE(::GetMenu(f.Wnd()), oldBar) << "the bar is made again";
             EXPECT_EQ(OwnerDrawnBarItems(f.Wnd()), 1);
             EXPECT_TRUE(f.Provider->MenuLine().Skinned());
         }},
        {"activation refreshes the system menu", WM_ACTIVATE, WA_ACTIVE, 0, WA_ACTIVE,
         [](TSpiedForm& f) {
             ::EnableMenuItem(::GetSystemMenu(f.Wnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
         },
         [](TSpiedForm& f) {
             TMenuItem* close = SystemMenuItem(*f.Provider, "skIC");
             ASSERT_NE(close, nullptr);
             EXPECT_FALSE(close->Enabled);
         }},
        {"style without a system menu", WM_STYLECHANGED, WPARAM(GWL_STYLE), 0, WPARAM(GWL_STYLE),
         [](TSpiedForm& f) { f.Form->BorderIcons = f.Form->BorderIcons & ~biSystemMenu; },
         [](TSpiedForm& f) {
             TMenuItem* close = SystemMenuItem(*f.Provider, "skIC");
             ASSERT_NE(close, nullptr);
             EXPECT_FALSE(close->Visible) << "the system menu is made again";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSpiedForm f({WM_CONTEXTMENU, WM_QUERYENDSESSION});
        ASSERT_NE(f.Provider, nullptr);
        ASSERT_NE(f.Provider->SystemMenu().Menu(), nullptr);
        if (row.before) row.before(f);
        f.Seen.clear();
        STYLESTRUCT style{DWORD(::GetWindowLongW(f.Wnd(), GWL_STYLE)), DWORD(::GetWindowLongW(f.Wnd(), GWL_STYLE))};
        const LPARAM lParam = row.msg == WM_STYLECHANGED ? reinterpret_cast<LPARAM>(&style) : 0;
        EXPECT_EQ(::SendMessageW(f.Wnd(), row.msg, row.wParam, lParam), row.result);
        EXPECT_EQ(f.Reached(row.msg), row.passedOn);
        if (row.after) row.after(f);
    }
}

// A step run once from the message loop (a thread timer's tick).
std::function<void()> gLoopStep;
void CALLBACK RunLoopStep(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (auto step = std::exchange(gLoopStep, nullptr)) step();
}

// The end of the session waits for a running animation, handling messages;
// a form freed meanwhile is left alone after the wait: neither its provider
// nor the form is used again. Their memory is handed out anew and filled, so
// a use would crash rather than read the old contents.
TEST_F(SkinProviderMessages, AFormFreedWhileTheSessionEndWaitsIsNotUsedAfterTheWait) {
    auto form = ShownForm();
    HWND wnd = form->Handle();
    ASSERT_NE(ProviderOf(*form), nullptr);
    auto running = std::make_unique<TAnimationRunningScope>();
    std::vector<std::unique_ptr<char[]>> reused;
    bool freed = false;
    gLoopStep = [&] {
        form.reset();
        freed = true;
        for (size_t size : {sizeof(TSkinProvider), sizeof(TForm)})
            for (int i = 0; i < 32; ++i) {
                reused.push_back(std::make_unique<char[]>(size));
                std::memset(reused.back().get(), 0xA5, size);
            }
        running.reset();  // the animation ends: the wait is over
    };
    ::SetTimer(nullptr, 0, 1, &RunLoopStep);
    const LRESULT answer = ::SendMessageW(wnd, WM_QUERYENDSESSION, 0, 0);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(answer, TRUE) << "a window that is gone does not hold the session";
    gLoopStep = nullptr;
}

TEST_F(SkinProviderMessages, TheSkinEditorsCloseCommandClosesTheForm) {
    TSpiedForm f;
    ASSERT_NE(f.Provider, nullptr);
    ::SendMessageW(f.Wnd(), SKM_EDITORCMD, 1, 0);
    ad::test::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(f.Wnd()));
    EXPECT_EQ(f.Reached(SKM_EDITORCMD), WPARAM(-1));
}

TEST_F(SkinProviderMessages, TheSkinEditorFollowsTheFormToItsNewWindow) {
    TSpiedForm f;
    ASSERT_NE(f.Provider, nullptr);
    HWND old = f.Wnd();
    SetSkinEditorLinkWindow(old);
    f.Spy.reset();  // it belongs to the old window
    ::SendMessageW(old, CM_RECREATEWND, 0, 0);  // what RecreateWnd sends
    EXPECT_NE(f.Form->Handle(), old);
    EXPECT_EQ(SkinEditorLinkWindow(), f.Form->Handle());
    SetSkinEditorLinkWindow(nullptr);
}

}  // namespace
}  // namespace ad::skin::forms::test

namespace ad::skin::forms::test {
namespace {

TEST_F(SkinProviderMessages, AFormShownBeforeItsSkinStartsTakesTheManagersScale) {
    Skin.Manager->SetScaleMode(sm125);
    auto form = std::make_unique<TForm>(nullptr);
    form->Tag = kNoSkinTag;  // its provider made here, waiting for its start
    form->SetBounds(80, 80, 300, 200);
    ASSERT_NE(Skin.Manager->ScaleInt(100), 100);
    TSkinProvider* provider = TSkinProvider::CreateRuntime(form.get());
    ASSERT_TRUE(provider->DeferredStart());
    HWND wnd = form->Handle();
    ::SendMessageW(wnd, CM_VISIBLECHANGED, 1, 0);  // what showing sends first, before the skin starts
    EXPECT_EQ(form->Width(), ::MulDiv(300, Skin.Manager->ScaleInt(100), 100));
    EXPECT_EQ(SendSkinCommand(wnd, SKC_GETSCALE), Skin.Manager->ScaleInt(100));
    // Told again, it stays as it is.
    ::SendMessageW(wnd, CM_VISIBLECHANGED, 1, 0);
    EXPECT_EQ(form->Width(), ::MulDiv(300, Skin.Manager->ScaleInt(100), 100));
}

// A form inside another form, each with its own provider, takes a new scale
// once, with its host, whichever of the two the skinned forms list names
// first; and comes back exactly.
TEST_F(SkinProviderMessages, AFormInsideAnotherTakesAScaleOnceWhicheverIsListedFirst) {
    for (const bool insideListedFirst : {true, false}) {
        SCOPED_TRACE(insideListedFirst ? "inside listed first" : "host listed first");
        Skin.Manager->SetScaleMode(sm100);
        auto host = std::make_unique<TForm>(nullptr);
        host->SetBounds(80, 80, 400, 300);
        auto inside = std::make_unique<TForm>(nullptr);
        inside->BorderStyle = TFormBorderStyle::bsNone;
        inside->SetBounds(10, 10, 200, 100);
        // Their providers made here, in the order wanted.
        host->Tag = inside->Tag = kNoSkinTag;
        for (TForm* f : insideListedFirst ? std::vector<TForm*>{inside.get(), host.get()}
                                          : std::vector<TForm*>{host.get(), inside.get()})
            ASSERT_NE(TSkinProvider::CreateRuntime(f), nullptr);
        host->Handle();
        inside->Handle();
        const auto& listed = SkinnedForms();
        const auto at = [&](const TForm* f) { return std::find(listed.begin(), listed.end(), f) - listed.begin(); };
        ASSERT_EQ(at(inside.get()) < at(host.get()), insideListedFirst);
        inside->SetParent(host.get());

        Skin.Manager->SetScaleMode(sm125);
        const int percent = Skin.Manager->ScaleInt(100);
        ASSERT_NE(percent, 100);
        EXPECT_EQ(inside->Width(), ::MulDiv(200, percent, 100));
        EXPECT_EQ(inside->Height(), ::MulDiv(100, percent, 100));
        EXPECT_EQ(SendSkinCommand(inside->Handle(), SKC_GETSCALE), percent);
        EXPECT_EQ(SendSkinCommand(host->Handle(), SKC_GETSCALE), percent);

        Skin.Manager->SetScaleMode(sm100);
        EXPECT_EQ(inside->Width(), 200);
        EXPECT_EQ(inside->Height(), 100);
        inside.reset();
    }
}

// A form inside another whose window is gone (taken out and put back while
// hidden) takes a new scale once, with its host, though it cannot answer
// for its scale; shown later in a new window, it stays at that scale. That
// window is a top-level one owned by the host's: its place stays, there and back.
TEST_F(SkinProviderMessages, AFormInsideAnotherWithoutAWindowTakesAScaleOnce) {
    Skin.Manager->SetScaleMode(sm100);
    auto host = std::make_unique<TForm>(nullptr);
    host->SetBounds(80, 80, 400, 300);
    host->Tag = kNoSkinTag;
    ASSERT_NE(TSkinProvider::CreateRuntime(host.get()), nullptr);
    auto* beside = MakeControl<TPanel>(host.get(), host.get(), "beside", 10, 10, 50, 50);
    auto inside = std::make_unique<TForm>(nullptr);
    inside->BorderStyle = TFormBorderStyle::bsNone;
    inside->SetBounds(62, 10, 200, 100);
    inside->Tag = kNoSkinTag;
    ASSERT_NE(TSkinProvider::CreateRuntime(inside.get()), nullptr);
    host->Handle();
    inside->SetParent(host.get());
    inside->SetParent(nullptr);  // its window goes
    inside->SetParent(host.get());  // hidden: no window is made
    ASSERT_FALSE(inside->HandleAllocated());
    inside->SetBounds(62, 10, 200, 100);  // two pixels right of the panel

    Skin.Manager->SetScaleMode(sm150);
    const int percent = Skin.Manager->ScaleInt(100);
    ASSERT_EQ(percent, 150);
    EXPECT_EQ(inside->Width(), 300);
    EXPECT_EQ(inside->Height(), 150);
    EXPECT_EQ(beside->BoundsRect().right, 90);
    // Its window will be a top-level one owned by the host's: its place on the screen stays.
    EXPECT_EQ(inside->Left(), 62);
    EXPECT_EQ(inside->Top(), 10);

    host->Show();
    inside->Show();
    ad::test::PumpPending();
    ASSERT_TRUE(inside->HandleAllocated());
    EXPECT_EQ(inside->Width(), 300);
    EXPECT_EQ(inside->Height(), 150);

    Skin.Manager->SetScaleMode(sm100);
    EXPECT_EQ(inside->Width(), 200);
    EXPECT_EQ(inside->Height(), 100);
    EXPECT_EQ(inside->Left(), 62);
    inside->Hide();
    host->Hide();
    inside.reset();
}

// A form whose window is gone keeps its scale with its provider, which
// answers for it while no window does: with no window and nothing around it,
// it takes a new scale once; shown again in a window the skin is not on yet,
// it is not scaled again.
TEST_F(SkinProviderMessages, AFormWithoutAnAnsweringWindowIsScaledFromItsProvidersScale) {
    enum TWay { wyNoWindow, wyNewWindow };
    const struct {
        const char* Name;
        TWay Way;
    } ways[] = {{"no window, no host", wyNoWindow}, {"shown again in a new window", wyNewWindow}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        Skin.Manager->SetScaleMode(sm100);
        auto form = std::make_unique<TForm>(nullptr);
        form->BorderStyle = TFormBorderStyle::bsNone;
        form->Tag = kNoSkinTag;
        form->SetBounds(80, 80, 200, 100);
        ASSERT_NE(TSkinProvider::CreateRuntime(form.get()), nullptr);
        form->Show();
        ad::test::PumpPending();
        Skin.Manager->SetScaleMode(sm125);
        ASSERT_EQ(Skin.Manager->ScaleInt(100), 125);
        ASSERT_EQ(form->Width(), 250);
        form->Hide();
        form->DestroyHandle();
        ASSERT_FALSE(form->HandleAllocated());
        if (way.Way == wyNoWindow) {
            Skin.Manager->SetScaleMode(sm150);
            EXPECT_EQ(form->Width(), 300) << "scaled from 100 %";
            EXPECT_EQ(form->Height(), 150);
            form->Show();
            ad::test::PumpPending();
            EXPECT_EQ(form->Width(), 300) << "shown, scaled again";
            EXPECT_EQ(form->Height(), 150);
        } else {
            form->Show();
            ad::test::PumpPending();
            EXPECT_EQ(form->Width(), 250) << "shown, scaled again";
            EXPECT_EQ(form->Height(), 125);
        }
        form->Hide();
        form.reset();
    }
    Skin.Manager->SetScaleMode(sm100);
}

TEST_F(SkinProviderMessages, TheApplicationComingBackBringsAShownBorderWindowUpToDate) {
    auto form = BorderedForm();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->BorderForm(), nullptr);
    ASSERT_TRUE(::IsWindowVisible(p->BorderForm()->Handle()));
    struct Case {
        bool minimizingAnimated;
        WPARAM activating;
        bool updated;
    } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimizingAnimated << " " << c.activating);
        Skin.Manager->AnimEffects.Minimizing.Active = c.minimizingAnimated;
        p->SkinData->BgChanged = true;  // an image to hand over when the window is updated
        const size_t before = p->BorderForm()->ImageUpdates();
        ::SendMessageW(form->Handle(), WM_ACTIVATEAPP, c.activating, 0);
        EXPECT_EQ(p->BorderForm()->ImageUpdates() > before, c.updated);
        p->SkinData->BgChanged = false;
    }
}

TEST_F(SkinProviderMessages, ALayeredStyleChangeUpdatesTheBorderWindow) {
    auto form = BorderedForm();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->BorderForm(), nullptr);
    const DWORD ex = DWORD(::GetWindowLongW(form->Handle(), GWL_EXSTYLE)) & ~DWORD(WS_EX_LAYERED);
    struct Case {
        const char* name;
        WPARAM which;
        DWORD changed;
        uint32_t state;
        bool updated;
    } cases[] = {
        {"layered", WPARAM(GWL_EXSTYLE), WS_EX_LAYERED, 0, true},
        {"another extended bit", WPARAM(GWL_EXSTYLE), WS_EX_TOOLWINDOW, 0, false},
        {"while minimising", WPARAM(GWL_EXSTYLE), WS_EX_LAYERED, kFsMinimizing, false},
        {"disabled blend", WPARAM(GWL_EXSTYLE), WS_EX_LAYERED, kFsDisabledBlend, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->SkinData->BgChanged = true;  // an image to hand over when the window is updated
        const uint32_t state = p->FormState();
        p->SetFormState(state | c.state);
        const size_t before = p->BorderForm()->ImageUpdates();
        STYLESTRUCT change{ex, ex | c.changed};
        ::SendMessageW(form->Handle(), WM_STYLECHANGED, c.which, reinterpret_cast<LPARAM>(&change));
        p->SetFormState(state);
        EXPECT_EQ(p->BorderForm()->ImageUpdates() > before, c.updated);
        p->SkinData->BgChanged = false;
    }
}

// Whether the window clips its children or siblings changes nothing its frame
// shows (a form shown for the first time stops clipping its children for the
// show): the frame image is not made again. Other style bits repaint it.
TEST_F(SkinProviderMessages, ClippingChildrenOrSiblingsLeavesTheFrameImage) {
    auto form = BorderedForm();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    const DWORD style = DWORD(::GetWindowLongW(form->Handle(), GWL_STYLE));
    struct Case {
        const char* name;
        DWORD changed;
        bool repainted;
    } cases[] = {
        {"clip children", WS_CLIPCHILDREN, false},
        {"clip siblings", WS_CLIPSIBLINGS, false},
        {"both", WS_CLIPCHILDREN | WS_CLIPSIBLINGS, false},
        {"maximise box", WS_MAXIMIZEBOX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ad::test::PumpPending();
        const uint32_t version = p->ImageVersion();
        STYLESTRUCT change{style, style ^ c.changed};
        ::SendMessageW(form->Handle(), WM_STYLECHANGED, WPARAM(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
        EXPECT_EQ(p->ImageVersion() != version, c.repainted);
    }
}

TEST_F(SkinProviderMessages, ActivationRepaintsTheChildrenOfAHeaderBandWithAnActiveLook) {
    auto header = [](int states) {
        return FormSkin(true, kFormColor, false,
                        "[FORMHEADER]\r\nSTATES=" + std::to_string(states) + "\r\nCOLOR=3158064\r\nHOTCOLOR=6316128\r\n");
    };
    Skin.Write("Header1", header(1));
    Skin.Write("Header2", header(2));
    struct Case {
        const char* skin;
        int bandHeight;
        int repaints;
    } cases[] = {{"Header2", 24, 1}, {"Header2", 0, 0}, {"Header1", 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skin << " " << c.bandHeight);
        Skin.Manager->SetSkinName(c.skin);
        auto form = ShownForm();
        auto* panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 40, 100, 40);
        ad::test::PumpPending();
        TSkinProvider* p = ProviderOf(*form);
        ASSERT_NE(p, nullptr);
        p->TitleSettings().SetFormHeaderHeight(c.bandHeight);
        int repaints = 0;
        TWindowSubclass spy(panel->Handle(), [&](TMessage& m) {
            if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_ENDUPDATEREDRAW) ++repaints;
            return false;
        });
        ::SendMessageW(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(repaints, c.repaints);
    }
}

// The end of a move or size loop tells every shown glow window to repaint,
// but only from a form whose frame is drawn on a border window.
TEST_F(SkinProviderMessages, TheEndOfAMoveTellsTheGlowWindowsOfABorderedFormToRepaint) {
    Skin.Write("SoftGlows", FormSkin(true, kFormColor, true, "", true));
    for (const bool bordered : {true, false}) {
        SCOPED_TRACE(bordered);
        Skin.Manager->SetSkinName("SoftGlows");
        Skin.Manager->SetExtendedBorders(bordered);
        auto form = ShownForm();
        HWND wnd = form->Handle();
        TSkinProvider* p = ProviderOf(*form);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->BorderForm() != nullptr, bordered);
        TSkinCommonData data(form.get(), false);
        data.SetSkinManager(Skin.Manager.get());
        RECT r{};
        ::GetWindowRect(wnd, &r);
        data.GlowIndex = glow::CreateGlowFromFrames({r.left + 10, r.top + 40, r.left + 60, r.top + 70},
                                                    p->Skin()->CommonMasks.TitleGlows[tbClose].Masks, &data, wnd,
                                                    255, 0);
        const std::vector<HWND> glows = glow::GlowWindows();
        ASSERT_EQ(glows.size(), 1u);
        std::vector<int> heard;
        TWindowSubclass spy(glows[0], [&](TMessage& m) {
            if (m.Msg == SKM_SKINCMD) heard.push_back(SkinCommandOf(m.WParam));
            return false;
        });
        ::SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
        EXPECT_EQ(heard, bordered ? std::vector<int>{SKC_REPAINT} : std::vector<int>{});
        EXPECT_TRUE(::IsWindowVisible(glows[0]));  // the glow stays where it is
        ClearAllGlows(true);
        form->Hide();
    }
}

// What the end of a move or size loop does for the glows, read from the glow
// windows' own DCs: a shown glow whose picture was painted over shows its
// glow again; a hidden one is not told anything.
TEST_F(SkinProviderMessages, TheEndOfAMoveRepaintsTheShownGlowsOnly) {
    Skin.Write("SoftGlows", FormSkin(true, kFormColor, true, "", true));
    Skin.Manager->SetSkinName("SoftGlows");
    Skin.Manager->SetExtendedBorders(true);
    auto form = ShownForm();
    HWND wnd = form->Handle();
    TSkinProvider* p = ProviderOf(*form);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->BorderForm(), nullptr);
    TSkinCommonData shownData(form.get(), false), hiddenData(form.get(), false);
    shownData.SetSkinManager(Skin.Manager.get());
    hiddenData.SetSkinManager(Skin.Manager.get());
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const std::vector<int>& masks = p->Skin()->CommonMasks.TitleGlows[tbClose].Masks;
    shownData.GlowIndex = glow::CreateGlowFromFrames({r.left + 10, r.top + 40, r.left + 60, r.top + 70}, masks,
                                                     &shownData, wnd, 255, 0);
    hiddenData.GlowIndex = glow::CreateGlowFromFrames({r.left + 100, r.top + 40, r.left + 150, r.top + 70}, masks,
                                                      &hiddenData, wnd, 255, 0);
    TSkGlowEffect* shown = glow::GlowAt(shownData.GlowIndex);
    TSkGlowEffect* hidden = glow::GlowAt(hiddenData.GlowIndex);
    ASSERT_TRUE(shown && shown->GlowForm && hidden && hidden->GlowForm);
    HWND shownWnd = shown->GlowForm->Handle(), hiddenWnd = hidden->GlowForm->Handle();
    ::ShowWindow(hiddenWnd, SW_HIDE);
    std::vector<int> hiddenHeard;
    TWindowSubclass spy(hiddenWnd, [&](TMessage& m) {
        if (m.Msg == SKM_SKINCMD) hiddenHeard.push_back(SkinCommandOf(m.WParam));
        return false;
    });
    // A layered window's own DC reads nothing back here (GetPixel answers
    // CLR_INVALID) and the screen blends each picture over the last: the
    // pictures are read where they are handed over.
    static std::vector<std::pair<HWND, uint32_t>> handed;  // window, the picture's centre pixel
    handed.clear();
    const TUpdateLayeredWindowFn real = std::exchange(
        MutableSkinBoundFunctions().UpdateLayeredWindow,
        +[](HWND to, HDC, POINT*, SIZE*, HDC source, POINT*, COLORREF, BLENDFUNCTION*, DWORD) -> BOOL {
            DIBSECTION dib{};
            uint32_t centre = 0;
            if (source && ::GetObjectW(::GetCurrentObject(source, OBJ_BITMAP), sizeof dib, &dib) == sizeof dib &&
                dib.dsBm.bmBits && dib.dsBm.bmBitsPixel == 32) {
                const int w = dib.dsBm.bmWidth, h = std::abs(dib.dsBm.bmHeight);
                const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
                centre = bits[size_t(h / 2) * size_t(w) + size_t(w / 2)];
            }
            handed.emplace_back(to, centre);
            return TRUE;
        });
    ::SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
    ad::test::PumpPending();
    MutableSkinBoundFunctions().UpdateLayeredWindow = real;
    const TImageView32 picture = shown->GlowBitmap->View();
    const uint32_t glowCentre = GetPixel32(picture, picture.Width / 2, picture.Height / 2);
    ASSERT_EQ(handed.size(), 1u) << "one picture, to the shown glow";
    EXPECT_EQ(handed[0].first, shownWnd);
    EXPECT_EQ(handed[0].second, glowCentre) << "its own glow";
    EXPECT_TRUE(hiddenHeard.empty()) << "nothing is sent to a hidden glow";
    EXPECT_FALSE(::IsWindowVisible(hiddenWnd));
    ClearAllGlows(true);
    form->Hide();
}

}  // namespace
}  // namespace ad::skin::forms::test
