// The scroll bars of adapted controls, driven through the X server as a
// hand drives them: with the skin's scroll tracks the bars are the skin's,
// without them the system's, and either way the down arrow, the page area
// and the thumb scroll the control; the pointer leaving a control leaves
// its rows painted; a print shows the bars the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/ListView.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using ad::test::XAt;

using adapters::TSkMainWnd;
using adapters::TSkScrollWnd;
using test::TFormSkinFixture;

constexpr TColor kEditColor = 0xE8E8E8, kEditFont = 0x602010;
constexpr TColor kTrackColor = 0x00587898, kArrowColor = 0x00306090, kThumbColor = 0x00904060;

// The form's, the edit's and, with tracks, the scroll bars' sections (tracks,
// arrows and thumbs each of their own colour).
std::vector<uint8_t> BarsSkin(bool tracks) {
    std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                      "[FORM]\r\nSTATES=2\r\nCOLOR=8421504\r\nHOTCOLOR=8421504\r\n"
                      "[EDIT]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kEditColor) +
                      "\r\nFONTCOLOR=" + std::to_string(kEditFont) + "\r\n";
    auto section = [&](const char* name, TColor colour) {
        ini += std::string("[") + name + "]\r\nSTATES=3\r\nCOLOR=" + std::to_string(colour) + "\r\nHOTCOLOR=" +
               std::to_string(colour) + "\r\nCOLOR2=" + std::to_string(colour) + "\r\n";
    };
    if (tracks) {
        for (const char* track : {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"}) section(track, kTrackColor);
        for (const char* arrow : {"SCROLLBTNLEFT", "SCROLLBTNTOP", "SCROLLBTNRIGHT", "SCROLLBTNBOTTOM"})
            section(arrow, kArrowColor);
        for (const char* thumb : {"SCROLLSLIDERH", "SCROLLSLIDERV"}) section(thumb, kThumbColor);
    }
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)}, {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)}});
}

// A skinned form holding a memo and a report list view of 60 lines each.
struct TBarsForm {
    explicit TBarsForm(bool tracks) {
        skin.Write("Bars", BarsSkin(tracks));
        skin.Manager->SetSkinName("Bars");
        skin.Manager->ThirdParty.SetText(akEdit, "TMemo");
        skin.Manager->ThirdParty.SetText(akListView, "TListView");
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, 560, 320);
        std::string text;
        for (int i = 1; i <= 60; ++i) text += "Memo line " + std::to_string(i) + "\r\n";
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 240, 220);
        memo->SetText(text);
        list = new TListView(form.get());
        list->SetViewStyle(TViewStyle::vsReport);
        list->AddColumn("Name", 150);
        list->OnData = [](TObject*, int index, TListItemData& item) { item.Caption = "Row " + std::to_string(index); };
        list->SetParent(form.get());
        list->SetBounds(270, 10, 240, 220);
        list->SetItemCount(60);
        form->Show();
        ad::test::PumpPending();
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawWholeNow);
        ad::test::PumpPending();
    }
    ~TBarsForm() { form->Hide(); }

    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
    TListView* list = nullptr;
};

// Where a control's content stands: the position of its vertical bar, which
// the control keeps as it scrolls.
int TopLine(HWND wnd) { return ::GetScrollPos(wnd, SB_VERT); }

// Screen points of a vertical bar's parts, as the bar shown now places them.
struct TBarPoints {
    POINT DownArrow{}, PageDown{}, Thumb{};
    int Length = 0;  // of the bar
};

TBarPoints VerticalBarPoints(HWND wnd) {
    TBarPoints p;
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (adapter && adapter->VertBar().Visible) {
        adapter->RefreshScrollInfo(false);
        const TRect bar = adapter->BarRect(adapter->VertBar());
        const controls::TScrollGeometry g = adapter->Geometry(adapter->VertBar(), bar);
        const int x = (bar.Left + bar.Right) / 2;
        p.DownArrow = {x, bar.Top + (g.SecondArrow.Top + g.SecondArrow.Bottom) / 2};
        p.PageDown = {x, bar.Top + (g.Thumb.Bottom + g.SecondArrow.Top) / 2};
        p.Thumb = {x, bar.Top + (g.Thumb.Top + g.Thumb.Bottom) / 2};
        p.Length = bar.Height();
        return p;
    }
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetScrollBarInfo(wnd, OBJID_VSCROLL, &info)) return p;
    const RECT& bar = info.rcScrollBar;
    const int x = (bar.left + bar.right) / 2, length = bar.bottom - bar.top;
    // The arrows are as long as the bar is thick (the system's report of
    // their length is not to be trusted everywhere).
    const int arrow = bar.right - bar.left;
    p.DownArrow = {x, bar.bottom - arrow / 2};
    p.PageDown = {x, bar.top + (info.xyThumbBottom + length - arrow) / 2};
    p.Thumb = {x, bar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    p.Length = length;
    return p;
}

// Runs the input and waits until the control's first line moved past where it was.
bool Scrolls(HWND wnd, const std::string& input) {
    const int before = TopLine(wnd);
    if (!ad::test::RunXTool(input)) return false;
    const bool moved = ad::test::PumpUntil([&] { return TopLine(wnd) > before; }, 2500);
    // The rest of the input: the press ends.
    ad::test::PumpUntil([&] { return ::GetCapture() != wnd; }, 2000);
    ad::test::PumpUntil([] { return false; }, 100);
    return moved;
}

// Arrow, page area and thumb each scroll the memo and the list view, with
// the skin's bars and with the system's; the skin's bars are drawn only
// with its tracks.
TEST(SkSystemBarsXInput, ArrowPageAndThumbScrollWithOrWithoutTheSkinsTracks) {
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    for (const bool tracks : {true, false}) {
        SCOPED_TRACE(tracks ? "the skin's bars" : "the system's bars");
        TBarsForm f(tracks);
        for (TWinControl* control : {static_cast<TWinControl*>(f.memo), static_cast<TWinControl*>(f.list)}) {
            SCOPED_TRACE(control == f.memo ? "memo" : "list view");
            HWND wnd = control->Handle();
            auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
            ASSERT_NE(adapter, nullptr);
            EXPECT_EQ(adapter->VertBar().Visible, tracks);
            ::SendMessageW(wnd, EM_SETSEL, 0, 0);  // the memo's caret, which its focus brings into view
            ::SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
            ad::test::PumpPending();
            ASSERT_EQ(TopLine(wnd), 0);
            TBarPoints bar = VerticalBarPoints(wnd);
            ASSERT_GT(bar.Length, 0);
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.DownArrow) + " click --repeat 3 --delay 120 1"))
                << "the down arrow";
            bar = VerticalBarPoints(wnd);
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.PageDown) + " click 1")) << "the page area";
            bar = VerticalBarPoints(wnd);
            const POINT to{bar.Thumb.x, bar.Thumb.y + bar.Length / 4};
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.Thumb) + " mousedown 1 sleep 0.1 mousemove --sync " +
                                         XAt({to.x, (bar.Thumb.y + to.y) / 2}) + " sleep 0.1 mousemove --sync " +
                                         XAt(to) + " sleep 0.1 mouseup 1"))
                << "the thumb";
            EXPECT_NE(::GetCapture(), wnd);
        }
    }
    ad::test::RunXTool("mousemove --sync 0 0");
    ad::test::PumpUntil([] { return false; }, 200);
}

// How many pixels of two images of one size differ.
int Differing(const ad::test::TPrintedImage& a, const ad::test::TPrintedImage& b) {
    if (a.Width != b.Width || a.Height != b.Height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) n += a.Pixels[i] != b.Pixels[i];
    return n;
}

// The pixels of an image that are not its background (the colour of its
// bottom-right pixel, below the last row): the rows' text.
int Ink(const ad::test::TPrintedImage& image) {
    const COLORREF back = image.At(image.Width - 1, image.Height - 1);
    return image.Width * image.Height - ad::test::CountPixels(image, RECT{0, 0, image.Width, image.Height}, back);
}

// The list view keeps its rows painted when the pointer leaves it (the
// skin's hover notice repaints its frame) and when its frame is painted
// whole, with the skin's bars and with the system's.
TEST(SkSystemBarsXInput, ThePointerLeavingAListLeavesItsRowsPainted) {
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    for (const bool tracks : {true, false}) {
        SCOPED_TRACE(tracks ? "the skin's bars" : "the system's bars");
        TBarsForm f(tracks);
        HWND wnd = f.list->Handle();
        RECT r{};
        ::GetWindowRect(wnd, &r);
        POINT outside{260, 250};  // the form's client, beside and below the controls
        ::ClientToScreen(f.form->Handle(), &outside);
        const ad::test::TPrintedImage before = ad::test::ClientPixels(wnd);
        ASSERT_GT(Ink(before), 100) << "the rows' text";
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ad::test::RunXTool("mousemove --sync " + XAt({(r.left + r.right) / 2 - 30, (r.top + r.bottom) / 2}) +
                               " sleep 0.25 mousemove --sync " + XAt(outside));
            ad::test::PumpUntil([] { return false; }, 700);  // the way in and out, and the hover's timer
            EXPECT_EQ(Differing(ad::test::ClientPixels(wnd), before), 0);
        }
        ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
        ad::test::PumpPending();
        EXPECT_EQ(Differing(ad::test::ClientPixels(wnd), before), 0) << "the whole frame painted";
    }
    ad::test::RunXTool("mousemove --sync 0 0");
    ad::test::PumpUntil([] { return false; }, 200);
}

// The vertical bar's rectangle in window coordinates, as it shows.
RECT VerticalBarInWindow(HWND wnd) {
    RECT window{};
    ::GetWindowRect(wnd, &window);
    RECT bar{};
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (adapter && adapter->VertBar().Visible) {
        const TRect skinned = adapter->BarRect(adapter->VertBar());
        bar = {skinned.Left, skinned.Top, skinned.Right, skinned.Bottom};
    } else {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        if (!::GetScrollBarInfo(wnd, OBJID_VSCROLL, &info)) return {};
        bar = info.rcScrollBar;
    }
    ::OffsetRect(&bar, -window.left, -window.top);
    return bar;
}

// A print of the memo and the list view shows their bars as the screen
// does: the skin's, or without its tracks the system's.
TEST(SkSystemBars, APrintShowsTheBarsTheScreenShows) {
    for (const bool tracks : {true, false}) {
        SCOPED_TRACE(tracks ? "the skin's bars" : "the system's bars");
        TBarsForm f(tracks);
        for (TWinControl* control : {static_cast<TWinControl*>(f.memo), static_cast<TWinControl*>(f.list)}) {
            SCOPED_TRACE(control == f.memo ? "memo" : "list view");
            HWND wnd = control->Handle();
            ::SendMessageW(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);  // a thumb away from the top
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            ad::test::PumpPending();
            // The bar less its outer two pixels: a themed list view draws its
            // frame there, and the arrows' rounded corners blend with what
            // lies under them.
            RECT bar = VerticalBarInWindow(wnd);
            ASSERT_GT(bar.bottom - bar.top, 40);
            ::InflateRect(&bar, -2, -2);
            RECT window{};
            ::GetWindowRect(wnd, &window);
            const auto printed = ad::test::Crop(ad::test::PrintInto(wnd, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT,
                                                                    window.right - window.left, window.bottom - window.top),
                                                bar);
            const auto shown = ad::test::Crop(ad::test::WindowPixels(wnd), bar);
            EXPECT_EQ(ad::test::CountPixels(printed, RECT{0, 0, printed.Width, printed.Height}, ad::test::kUnpainted), 0)
                << "the bar left out of the print";
            EXPECT_EQ(Differing(printed, shown), 0);
        }
        ad::test::SaveScreenshot(f.form->Handle(), tracks ? "skinned_bars.bmp" : "system_bars.bmp");
    }
}

}  // namespace
}  // namespace ad::skin::forms



