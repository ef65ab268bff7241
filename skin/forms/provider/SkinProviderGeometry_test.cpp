// The provider's metrics and hit test on real forms, at points computed from
// its layout and the system metrics; and the pure size rules.
#include <gtest/gtest.h>

#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/skConst.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/AllocationMeter.h"

AD_DEFINE_ALLOCATION_METER()

namespace ad::skin::forms {
namespace {

using namespace test;

// Integer division rounds toward zero, so a rect with Left 10 and Right 15 gives X 12; the cases
// below use this as a point well inside each button or icon.
TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Every expected point is taken from the provider's own layout or from the system metrics after
// the frame is painted, so the test checks that the hit test agrees with what was laid out rather
// than with fixed pixels.
TEST(SkinProviderGeometry, HitTestAnswersEachPartOfTheFrameAtPointsFromTheLayout) {
    TSkinnedForm f(TFormBorderStyle::bsSizeable, 360, 240);
    ASSERT_NE(f.provider, nullptr);
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    // With the grip at the right bottom, the "grip" case below must answer HTBOTTOMRIGHT while the
    // point just left of it stays client.
    provider->GripMode = gmRightBottom;
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
    provider->PrepareCache();

    RECT wr{}, cr{};
    ::GetWindowRect(wnd, &wr);
    ::GetClientRect(wnd, &cr);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(wnd, &clientOrigin);
    // w and h are the outer window size, so (0,0) and (w-1,h-1) are the outermost corner pixels
    // that the edge and corner cases probe.
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // The "caption" case uses frame + 2, which places the point two rows below the system's sizing
    // border.
    const int frame = ::GetSystemMetrics(SM_CXFRAME);
    // This is the client's first row in window coordinates: with a window top of 100 and a client
    // origin at 131 it is 31, so row 30 must answer HTCAPTION and row 31 HTCLIENT.
    const int clientTop = clientOrigin.y - wr.top;
    TSkCaptionButtonsPart& captions = provider->Captions();
    // The close button must be kButtonW wide, so the centres below come from the skin's buttons;
    // otherwise the test stops here.
    ASSERT_EQ(captions.ButtonWidth(captions.Element(ceClose)), kButtonW) << "the skin's buttons are used";
    const TPoint close = Centre(provider->Captions().Element(ceClose).Rect);
    const TPoint max = Centre(provider->Captions().Element(ceMax).Rect);
    const TPoint min = Centre(provider->Captions().Element(ceMin).Rect);
    const TPoint icon = Centre(provider->TitleLayout().IconRect());
    const TPoint grip = provider->Metrics().GripPosition();
    // A non-empty icon rect and a grip in the right half make sure the "icon" and "grip" cases
    // probe real parts rather than points at the origin.
    ASSERT_FALSE(IsEmpty(provider->TitleLayout().IconRect()));
    ASSERT_GT(grip.X, w / 2);

    // Each case names a part, a point relative to the window's top left and the code expected
    // there; a failure prints all three.
    struct Case {
        const char* part;
        int x, y;
        LRESULT code;
    } cases[] = {
        {"close", close.X, close.Y, HTCLOSE},
        {"maximise", max.X, max.Y, HTMAXBUTTON},
        {"minimise", min.X, min.Y, HTMINBUTTON},
        {"icon", icon.X, icon.Y, HTSYSMENU},
        {"caption", w / 2, frame + 2, HTCAPTION},
        {"last caption row", w / 2, clientTop - 1, HTCAPTION},
        {"first client row", w / 2, clientTop, HTCLIENT},
        {"client", w / 2, h / 2, HTCLIENT},
        {"left edge", 0, h / 2, HTLEFT},
        {"right edge", w - 1, h / 2, HTRIGHT},
        {"top edge", w / 2, 0, HTTOP},
        {"bottom edge", w / 2, h - 1, HTBOTTOM},
        {"top left", 0, 0, HTTOPLEFT},
        {"top right", w - 1, 0, HTTOPRIGHT},
        {"bottom left", 0, h - 1, HTBOTTOMLEFT},
        {"bottom right", w - 1, h - 1, HTBOTTOMRIGHT},
        {"grip", grip.X + 2, grip.Y + 2, HTBOTTOMRIGHT},
        {"left of the grip", grip.X - 2, grip.Y + 2, HTCLIENT},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(wnd, c.x, c.y), c.code) << c.part << " at " << c.x << "," << c.y;

    // A greyed close item makes the close button part of the caption.
    ::EnableMenuItem(::GetSystemMenu(wnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(HitAt(wnd, close.X, close.Y), HTCAPTION);
    ::EnableMenuItem(::GetSystemMenu(wnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    // Re-enabling the item brings HTCLOSE back, so the state of the system menu is expected to be
    // read again at each hit test rather than kept from the first one.
    EXPECT_EQ(HitAt(wnd, close.X, close.Y), HTCLOSE);
}

// The meter is created only after PaintFrame, so the layout's own allocations are not counted; the
// 5000 hit tests (1000 rounds of 5 points) must allocate 0 bytes.
TEST(SkinProviderGeometry, TheHitTestAllocatesNothing) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    const TPoint close = Centre(f.provider->Captions().Element(ceClose).Rect);
    const int points[][2] = {{close.X, close.Y}, {5, 5}, {0, 100}, {160, 10}, {160, 120}};
    ad::test::AllocationMeter meter;
    for (int i = 0; i < 1000; ++i)
        for (const auto& p : points) HitAt(f.wnd, p[0], p[1]);
    EXPECT_EQ(meter.Bytes(), 0u);
}

// When maximised, every edge and corner point must avoid the whole range of sizing codes from
// HTLEFT through HTBOTTOMRIGHT; the form is restored at the end.
TEST(SkinProviderGeometry, AMaximisedFormAnswersNoBorderCodes) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    HWND wnd = f.wnd;
    ::ShowWindow(wnd, SW_MAXIMIZE);
    // Pending messages are pumped so that the maximise has completed before IsZoomed is checked.
    ad::test::PumpPending();
    ASSERT_TRUE(::IsZoomed(wnd));
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    for (auto [x, y] : {std::pair{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}, {0, 0}, {w - 1, h - 1}}) {
        const LRESULT code = HitAt(wnd, x, y);
        EXPECT_FALSE(code >= HTLEFT && code <= HTBOTTOMRIGHT) << x << "," << y << " answered " << code;
    }
    ::ShowWindow(wnd, SW_RESTORE);
}

// The form's WM_GETMINMAXINFO answer must put the window one system frame beyond the work area on
// every side: with a 1920-pixel-wide work area and a frame of 4, the position is -4 and the width
// is 1928.
TEST(SkinProviderGeometry, TheMaximisedFormCoversTheWorkAreaWithItsFrameOutside) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    HWND wnd = f.wnd;
    MINMAXINFO info{};
    ::SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // SM_CXFRAME is used for both axes, so the vertical checks expect the same frame width as the
    // horizontal ones.
    const int a = ::GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(info.ptMaxPosition.x, -a);
    EXPECT_EQ(info.ptMaxPosition.y, -a);
    EXPECT_EQ(info.ptMaxSize.x, monitor.rcWork.right - monitor.rcWork.left + 2 * a);
    EXPECT_EQ(info.ptMaxSize.y, monitor.rcWork.bottom - monitor.rcWork.top + 2 * a);
}

// A hidden window of the given frame style that answers SKC_GETBORDERWIDTH
// with answer (0: as one that does not know), keeping the default it was
// asked with (-1: not asked).
struct TAskedWindow {
    // The window has no WS_VISIBLE, so it stays hidden; spy is initialised with wnd, and this
    // works because wnd is declared before spy and so is created first.
    TAskedWindow(DWORD style, LRESULT answer)
        : wnd(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | style, 0, 0, 200, 150, nullptr, nullptr, nullptr,
                                nullptr)),
          spy(wnd, [this, answer](TMessage& m) {
              // Every message other than the border-width skin command returns false here; only
              // that command is answered.
              if (m.Msg != SKM_SKINCMD || SkinCommandOf(m.WParam) != SKC_GETBORDERWIDTH) return false;
              // The LParam the caller sent is the default it offered; it is kept so the test can
              // compare it with the frame the code is expected to ask with.
              asked = m.LParam;
              m.Result = answer;
              return true;
          }) {}
    // The window is destroyed in the destructor body, which runs before the spy member is
    // destroyed.
    ~TAskedWindow() { ::DestroyWindow(wnd); }
    HWND wnd;
    // -1 means that the command never arrived.
    LPARAM asked = -1;
    TWindowSubclass spy;
};

// Under a border window the skin's BORDERWIDTH counts when asked for; without
// it the window is asked for its frame (with the system's as the default),
// except a thin frame of a skin whose soft borders are the border window's.
TEST(SkinProviderGeometry, UnderABorderWindowTheWindowIsAskedForItsFrame) {
    TFormSkinFixture skin;
    // Extended borders are switched on so the shown form gets a border window, which the cases
    // below pass to FormBorderWidth.
    skin.Manager->SetExtendedBorders(true);
    auto form = ShownForm();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    const TSkBorderForm* border = provider->BorderForm();
    ASSERT_NE(border, nullptr);
    // This is the default expected for a sizeable frame: SM_CXFRAME plus the padded border when
    // OSVersionCode() is above 7.
    const int frame = ::GetSystemMetrics(SM_CXFRAME) + (OSVersionCode() > 7 ? ::GetSystemMetrics(SM_CXPADDEDBORDER) : 0);
    const int thin = ::GetSystemMetrics(SM_CXDLGFRAME);
    struct Case {
        const char* what;
        DWORD style;
        bool withBorder, useSkin;
        LRESULT answer;
        int width;
        LPARAM askedWith;  // -1: not asked
    };
    // Each case gets a fresh window, so asked starts at -1 and records only that case's question.
    auto check = [&](const Case& c) {
        TAskedWindow w(c.style, c.answer);
        EXPECT_EQ(FormBorderWidth(w.wnd, c.withBorder ? border : nullptr, c.useSkin), c.width) << c.what;
        EXPECT_EQ(w.asked, c.askedWith) << c.what;
    };
    // For example, "sizeable, no answer" asks with frame and, because the window answers 0, gets
    // frame back; "sizeable, asked" gets the window's 9 instead; without a border window or with
    // the skin's width, nothing is asked.
    const Case hard[] = {
        {"sizeable, no border window", WS_THICKFRAME, false, false, 9, ::GetSystemMetrics(SM_CXFRAME), -1},
        {"sizeable, the skin's width", WS_THICKFRAME, true, true, 9, 6, -1},
        {"sizeable, asked", WS_THICKFRAME, true, false, 9, 9, frame},
        {"sizeable, no answer", WS_THICKFRAME, true, false, 0, frame, frame},
        {"thin, no border window", WS_BORDER, false, false, 9, thin, -1},
        {"thin, asked", WS_BORDER, true, false, 9, 9, thin},
        {"frameless", 0, true, false, 9, 0, -1},
    };
    for (const Case& c : hard) check(c);

    // Soft borders (BORDERMODE 1): a thin frame is the system's.
    skin.Manager->SetSkinName("Soft");
    ad::test::PumpPending();
    // The border window is read again after the skin change instead of reusing the pointer from
    // before it.
    border = provider->BorderForm();
    ASSERT_NE(border, nullptr);
    // With soft borders a thin frame is given the system's thin width without asking, while a
    // sizeable frame is still asked.
    const Case soft[] = {
        {"thin, soft borders", WS_BORDER, true, false, 9, thin, -1},
        {"sizeable, soft borders, asked", WS_THICKFRAME, true, false, 9, 9, frame},
    };
    for (const Case& c : soft) check(c);
    form->Hide();
}

// With its border window the maximised form keeps room for the taller
// skinned title at every WM_GETMINMAXINFO, the ones while it is zoomed too;
// a form maximising with the system's border (NativeBordersMaximized) has none.
TEST(SkinProviderGeometry, AZoomedFormKeepsTheRoomForItsTallerTitle) {
    TFormSkinFixture skin;
    skin.Manager->SetExtendedBorders(true);
    auto form = ShownForm();
    HWND wnd = form->Handle();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->BorderForm(), nullptr);
    // extra is how much taller the skin's maximised caption is than the system's; the expected top
    // is extra - a, so with extra 7 and a frame of 4 it is 3.
    const int extra = provider->Metrics().ExtraCaptionHeight(true);
    ASSERT_GT(extra, 0) << "the skin's title is taller than the system's";
    const int a = ::GetSystemMetrics(SM_CXFRAME);
    // Each call sends a new WM_GETMINMAXINFO, so the answer reflects the form's state at that
    // moment, zoomed or not.
    auto maxTop = [&] {
        MINMAXINFO info{};
        ::SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return int(info.ptMaxPosition.y);
    };
    EXPECT_EQ(maxTop(), extra - a);
    ::ShowWindow(wnd, SW_MAXIMIZE);
    ad::test::PumpPending();
    ASSERT_TRUE(::IsZoomed(wnd));
    ASSERT_NE(provider->BorderForm(), nullptr) << "a maximised form keeps its border window";
    EXPECT_TRUE(provider->Metrics().ExtBordersAllowed());
    EXPECT_EQ(maxTop(), extra - a) << "asked again while zoomed";
    // Asking for native borders while zoomed withdraws the extended borders, and restoring the
    // form allows them again.
    skin.Manager->Options.SetNativeBordersMaximized(true);
    EXPECT_FALSE(provider->Metrics().ExtBordersAllowed()) << "zoomed with the system's border asked for";
    ::ShowWindow(wnd, SW_RESTORE);
    ad::test::PumpPending();
    ASSERT_FALSE(::IsZoomed(wnd));
    ASSERT_NE(provider->BorderForm(), nullptr);
    EXPECT_TRUE(provider->Metrics().ExtBordersAllowed());

    // A maximise command under way (state 0x80000) with the system's border.
    provider->SetFormState(provider->FormState() | kFsMaximizing);
    EXPECT_EQ(maxTop(), -a);
    EXPECT_FALSE(provider->Metrics().ExtendedTitle());
    provider->SetFormState(provider->FormState() & ~kFsMaximizing);
    EXPECT_EQ(maxTop(), extra - a);
    // The option is reset so that it does not stay set on the shared skin manager.
    skin.Manager->Options.SetNativeBordersMaximized(false);
    form->Hide();
}

TEST(SkinProviderGeometry, SizesFollowTheSystemFrameAndTheSkinWhereItCounts) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    // The skin's BORDERWIDTH (6) counts only with a border window.
    EXPECT_EQ(FormBorderWidth(wnd, nullptr, true), ::GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(provider->Metrics().CaptionHeight(), ::GetSystemMetrics(SM_CYCAPTION));
    // MAXHEIGHT 0 in the skin: the maximised title is as high as TITLEHEIGHT.
    EXPECT_EQ(provider->Metrics().TitleHeightOfSkin(true), 30);
    EXPECT_EQ(provider->Metrics().TitleHeightOfSkin(false), 30);
    // Client offsets are where the client area really lies.
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    EXPECT_EQ(provider->Metrics().ClientOffsetX(), origin.x - wr.left);
    EXPECT_EQ(provider->Metrics().ClientOffsetY(), origin.y - wr.top);
    // The skin command packs the X offset into the low word and the Y offset into the high word.
    EXPECT_EQ(SendSkinCommand(wnd, SKC_GETCLIENTOFFSET),
              MAKELONG(origin.x - wr.left, origin.y - wr.top));
    EXPECT_EQ(provider->Metrics().ImageWidth(), wr.right - wr.left);

    // Hidden user title buttons keep their room in the title.
    const int before = provider->Captions().ButtonsWidth();
    provider->TitleSettings().AddTitleButton({});
    provider->TitleSettings().AddTitleButton({});
    provider->TitleSettings().SetTitleButtonVisible(1, false);
    const int buttonWidth = provider->Captions().TitleButtonWidth(provider->TitleSettings().TitleButtons()[0]);
    EXPECT_EQ(provider->Captions().ButtonsWidth(), before + 6 + 2 * buttonWidth);
    // Layout must run before Run.Rect is read, since the new buttons only get their rects from it.
    provider->TitleLayout().Layout();
    const TRect& shown = provider->TitleSettings().TitleButtons()[0].Run.Rect;
    EXPECT_EQ(shown.Width(), buttonWidth);
    // A user button answers kHitTitleButton plus its index, and a disabled one answers HTCAPTION.
    EXPECT_EQ(HitAt(wnd, Centre(shown).X, Centre(shown).Y), kHitTitleButton + 0);
    provider->TitleSettings().SetTitleButtonEnabled(0, false);
    EXPECT_EQ(HitAt(wnd, Centre(shown).X, Centre(shown).Y), HTCAPTION);
    // The buttons are cleared and the title laid out again so that the provider's title holds no
    // user buttons afterwards.
    provider->TitleSettings().ClearTitleButtons();
    provider->TitleLayout().Layout();
}

TEST(SkinProviderGeometry, TheMenuBarAnswersAsTheMenuBetweenCaptionAndClient) {
    TFormSkinFixture skin;
    TMainMenu* menu = nullptr;
    auto form = ShownFormWithMenu(menu);
    HWND wnd = form->Handle();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->MenuLine().HasLine());
    // One menu line is expected, one pixel lower than SM_CYMENU.
    EXPECT_EQ(provider->MenuLine().Height(), ::GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_EQ(provider->MenuLine().Count(), 1);
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    const int clientTop = origin.y - wr.top;
    // The caption's bottom is taken as the system frame plus the caption height, so every row from
    // there down to the client's first row must answer HTMENU.
    const int captionBottom = ::GetSystemMetrics(SM_CXFRAME) + provider->Metrics().CaptionHeight();
    EXPECT_EQ(HitAt(wnd, 160, captionBottom - 1), HTCAPTION);
    for (int y = captionBottom; y < clientTop; ++y) EXPECT_EQ(HitAt(wnd, 160, y), HTMENU) << "row " << y;
    EXPECT_EQ(HitAt(wnd, 160, clientTop), HTCLIENT);
    ad::test::SaveScreenshot(wnd, "SkinnedFormWithMenu.bmp");
    form->Hide();
}

// A form with help and a system menu but no minimise or maximise button has two system buttons:
// the help button sits at least 6 pixels left of close, and close uses its lone glyph.
TEST(SkinProviderGeometry, AFormOfferingHelpShowsAHelpButtonLeftOfTheOthers) {
    TFormSkinFixture skin;
    auto form = std::make_unique<TForm>(nullptr);
    form->BorderIcons = biSystemMenu | biHelp;
    form->BorderStyle = TFormBorderStyle::bsSingle;
    form->SetBounds(60, 60, 300, 200);
    form->Show();
    ad::test::PumpPending();
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    provider->TitleLayout().Layout();
    EXPECT_EQ(provider->Metrics().SysButtonCount(), 2);
    const TRect help = provider->Captions().Element(ceHelp).Rect, close = provider->Captions().Element(ceClose).Rect;
    ASSERT_FALSE(IsEmpty(help));
    EXPECT_LE(help.Right + 6, close.Left);
    EXPECT_EQ(provider->Captions().Element(ceClose).GlyphKind, tbCloseAlone) << "no maximise or minimise button";
    EXPECT_EQ(HitAt(form->Handle(), Centre(help).X, Centre(help).Y), HTHELP);
    form->Hide();
}

// SysCaptionHeightFor is a pure rule: tool windows use the small caption unless iconic, and every
// other style uses the normal caption.
TEST(SkinProviderGeometry, ToolWindowsUseTheSmallCaptionUnlessMinimised) {
    const int small = ::GetSystemMetrics(SM_CYSMCAPTION), normal = ::GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        TFormBorderStyle style;
        bool iconic;
        int height;
    } cases[] = {{TFormBorderStyle::bsToolWindow, false, small},   {TFormBorderStyle::bsSizeToolWin, false, small},
                 {TFormBorderStyle::bsToolWindow, true, normal},   {TFormBorderStyle::bsSizeable, false, normal},
                 {TFormBorderStyle::bsDialog, false, normal}};
    for (const Case& c : cases) EXPECT_EQ(SysCaptionHeightFor(c.style, c.iconic), c.height) << int(c.style);
}

// The table pins the bands: heights from -100 to 8 give 1, 9 to 16 give 8, 17 to 33 give 16, 34 to
// 48 give 24, and 49 or more give 32, as does -101.
TEST(SkinProviderGeometry, IconSizesByCaptionHeight) {
    struct Case {
        int h, size;
    } cases[] = {{-101, 32}, {-100, 1}, {0, 1}, {8, 1},   {9, 8},   {16, 8},  {17, 16},
                 {33, 16},   {34, 24},  {48, 24}, {49, 32}, {200, 32}};
    for (const Case& c : cases) EXPECT_EQ(IconSizeFor(c.h), c.size) << c.h;
}

// A tool window gets small buttons, no icon and no maximise button, which leaves close as its only
// system button, and close still answers HTCLOSE.
TEST(SkinProviderGeometry, SmallCaptionsPlaceTheSmallButtonsAndNoIcon) {
    TFormSkinFixture skin;
    auto form = ShownForm(TFormBorderStyle::bsToolWindow, 240, 160);
    TSkinProvider* provider = ProviderOf(*form);
    ASSERT_NE(provider, nullptr);
    provider->TitleLayout().Layout();
    EXPECT_FALSE(provider->Captions().LargeCaptionButtons());
    EXPECT_EQ(provider->Captions().Element(ceClose).GlyphKind, tbSmallClose);
    EXPECT_TRUE(IsEmpty(provider->TitleLayout().IconRect()));
    EXPECT_TRUE(IsEmpty(provider->Captions().Element(ceMax).Rect)) << "a tool window shows no maximise button";
    EXPECT_EQ(provider->Metrics().SysButtonCount(), 1);
    const TPoint close = Centre(provider->Captions().Element(ceClose).Rect);
    EXPECT_EQ(HitAt(form->Handle(), close.X, close.Y), HTCLOSE);
    form->Hide();
}

}  // namespace
}  // namespace ad::skin::forms
