// The scroll bars of adapted controls, driven through the X server as a
// hand drives them: with the skin's scroll tracks the bars are the skin's,
// without them the system's, and either way the down arrow, the page area
// and the thumb scroll the control; the pointer leaving a control leaves
// its rows painted and a skinned bar the skin's; a print shows the bars the
// screen shows.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/ListView.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"

namespace ad::skin::forms {
namespace {

using ad::test::XAt;

using adapters::TSkMainWnd;
using adapters::TSkScrollWnd;
using test::TFormSkinFixture;

constexpr TColor kEditColor = 0xE8E8E8, kEditFont = 0x602010;
constexpr TColor kTrackColor = 0x00587898, kArrowColor = 0x00306090, kThumbColor = 0x00904060;

// The form's, the edit's and, with tracks, the scroll bars' sections (tracks,
// arrows and thumbs each of their own colour): for both directions, or for
// the horizontal (horzTracks) or the vertical bar only.
std::vector<uint8_t> BarsSkin(bool horzTracks, bool vertTracks) {
    std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                      "[FORM]\r\nSTATES=2\r\nCOLOR=8421504\r\nHOTCOLOR=8421504\r\n"
                      "[EDIT]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kEditColor) +
                      "\r\nFONTCOLOR=" + std::to_string(kEditFont) + "\r\n";
    auto section = [&](const char* name, TColor colour) {
        ini += std::string("[") + name + "]\r\nSTATES=3\r\nCOLOR=" + std::to_string(colour) + "\r\nHOTCOLOR=" +
               std::to_string(colour) + "\r\nCOLOR2=" + std::to_string(colour) + "\r\n";
    };
    if (horzTracks) {
        for (const char* track : {"SCROLLBAR1H", "SCROLLBAR2H"}) section(track, kTrackColor);
        for (const char* arrow : {"SCROLLBTNLEFT", "SCROLLBTNRIGHT"}) section(arrow, kArrowColor);
        section("SCROLLSLIDERH", kThumbColor);
    }
    if (vertTracks) {
        for (const char* track : {"SCROLLBAR1V", "SCROLLBAR2V"}) section(track, kTrackColor);
        for (const char* arrow : {"SCROLLBTNTOP", "SCROLLBTNBOTTOM"}) section(arrow, kArrowColor);
        section("SCROLLSLIDERV", kThumbColor);
    }
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)}, {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)}});
}

// A skinned form holding a memo and a report list view of 60 lines each.
struct TBarsForm {
    explicit TBarsForm(bool tracks) {
        skin.Write("Bars", BarsSkin(tracks, tracks));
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

// Runs the input, which ends with the button let go at release, and waits
// until the control's first line moved past where it was; then until the
// release has reached the program and the press has ended.
bool Scrolls(HWND wnd, const std::string& input, POINT release) {
    const int before = TopLine(wnd);
    test::TPointerMarks marks;
    if (!test::RunXToolToEnd(input)) return false;
    const bool moved = ad::test::PumpUntil([&] { return TopLine(wnd) > before; }, test::kWaitMs);
    marks.WaitReleased(release, "at the end of the input");
    test::WaitFor([&] { return ::GetCapture() != wnd; }, "the press to end");
    test::PostedSoFarHandled();
    return moved;
}

// The pointer put back in the screen's corner at a test's end, once the
// display has it there and what it brought has run.
void PointerToTheCorner() {
    test::RunXToolToEnd("mousemove --sync 0 0");
    test::PostedSoFarHandled();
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
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.DownArrow) + " click --repeat 3 --delay 120 1",
                                bar.DownArrow))
                << "the down arrow";
            bar = VerticalBarPoints(wnd);
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.PageDown) + " click 1", bar.PageDown))
                << "the page area";
            bar = VerticalBarPoints(wnd);
            const POINT to{bar.Thumb.x, bar.Thumb.y + bar.Length / 4};
            EXPECT_TRUE(Scrolls(wnd, "mousemove --sync " + XAt(bar.Thumb) + " mousedown 1 sleep 0.1 mousemove --sync " +
                                         XAt({to.x, (bar.Thumb.y + to.y) / 2}) + " sleep 0.1 mousemove --sync " +
                                         XAt(to) + " sleep 0.1 mouseup 1",
                                to))
                << "the thumb";
            EXPECT_NE(::GetCapture(), wnd);
        }
    }
    PointerToTheCorner();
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
            const POINT inside{(r.left + r.right) / 2 - 30, (r.top + r.bottom) / 2};
            test::TPointerMarks marks;
            test::RunXToolToEnd("mousemove --sync " + XAt(inside) + " sleep 0.25 mousemove --sync " + XAt(outside));
            // The way in and out: both moves have reached the program, the
            // list has had its leave and the skin's hover check has let it
            // go; then what those brought has been painted.
            marks.WaitSeen(inside, "into the list");
            marks.WaitSeen(outside, "out of the list");
            test::WaitFor([&] { return !test::TracksThePointer(wnd); }, "the list's pointer leave");
            test::WaitFor([&] { return f.skin.Manager->HoverWindow() != wnd; }, "the skin's hover to let the list go");
            test::PaintsDone(f.form->Handle());
            EXPECT_EQ(Differing(ad::test::ClientPixels(wnd), before), 0);
        }
        ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
        ad::test::PumpPending();
        EXPECT_EQ(Differing(ad::test::ClientPixels(wnd), before), 0) << "the whole frame painted";
    }
    PointerToTheCorner();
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

// A child window of a common control class in the form, with the default
// GUI font.
HWND AddCommonChild(TForm& form, const wchar_t* className, DWORD style, int x, int y, int w, int h) {
    HWND child = ::CreateWindowExW(WS_EX_CLIENTEDGE, className, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                   form.Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(child, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    return child;
}

// A skinned form holding every kind of control whose adapter runs scroll
// bars, each with more to show than it has room for: a memo, a list box,
// list views in the four view styles, a tree view, a grid (a window of
// another library that scrolls) and a simple combo box's list.
struct TAllBarsForm {
    TAllBarsForm() {
        skin.Write("Bars", BarsSkin(true, true));
        skin.Manager->SetSkinName("Bars");
        skin.Manager->ThirdParty.SetText(akEdit, "TMemo\nTListBox");
        skin.Manager->ThirdParty.SetText(akListView, "TListView");
        skin.Manager->ThirdParty.SetText(akComboBox, "TComboBox");
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(20, 20, 900, 560);
        constexpr int w = 200, h = 150;
        auto at = [&](int i) { return POINT{10 + (i % 4) * (w + 15), 10 + (i / 4) * (h + 15)}; };
        std::string text;
        for (int i = 1; i <= 60; ++i) text += "Memo line " + std::to_string(i) + " and a tail that runs past the edge\r\n";
        auto* memo = new TMemo(form.get());
        memo->WordWrap = false;
        memo->HorizontalScrollBar = true;
        memo->SetParent(form.get());
        memo->SetBounds(at(0).x, at(0).y, w, h);
        memo->SetText(text);
        Add("memo", memo);
        auto* box = new TListBox(form.get());
        box->SetParent(form.get());
        box->SetBounds(at(1).x, at(1).y, w, h);
        for (int i = 0; i < 60; ++i) box->Items().Add("Item " + std::to_string(i));
        Add("list box", box);
        const std::pair<const char*, TViewStyle> styles[] = {{"report view", TViewStyle::vsReport},
                                                              {"list view", TViewStyle::vsList},
                                                              {"icon view", TViewStyle::vsIcon},
                                                              {"small icon view", TViewStyle::vsSmallIcon}};
        int place = 2;
        for (const auto& [name, style] : styles) {
            auto* list = new TListView(form.get());
            list->SetViewStyle(style);
            list->AddColumn("Name", 150);
            list->AddColumn("Size", 150);
            list->OnData = [](TObject*, int index, TListItemData& item) { item.Caption = "Row " + std::to_string(index); };
            list->SetParent(form.get());
            list->SetBounds(at(place).x, at(place).y, w, h);
            list->SetItemCount(80);
            Add(name, list);
            ++place;
        }
        tree = AddCommonChild(*form, WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS, at(6).x, at(6).y, w, h);
        for (int i = 0; i < 60; ++i) {
            std::wstring item = L"Tree item " + std::to_wstring(i);
            TVINSERTSTRUCTW insert{};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT;
            insert.item.pszText = item.data();
            ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
        }
        Add("tree view", tree);
        grid = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                 at(7).x, at(7).y, w, h, form->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        for (const int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 10, 0};
            ::SetScrollInfo(grid, bar, &si, TRUE);
        }
        Add("grid", grid);
        combo = new TComboBox(form.get());
        combo->Style = TComboBoxStyle::csSimple;
        combo->SetParent(form.get());
        combo->SetBounds(at(8).x, at(8).y, w, h);
        for (int i = 0; i < 40; ++i) combo->Items().Add("Choice " + std::to_string(i));
        form->Show();
        ad::test::PumpPending();
        // The adapters the form's class lists do not name, as an application gives them.
        adapters::TSkSkinParams params;
        treeAdapter = adapters::CreateAdapter(akTreeView, tree, skin.Manager.get(), params);
        gridAdapter = adapters::CreateAdapter(akGrid, grid, skin.Manager.get(), params);
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ::GetComboBoxInfo(combo->Handle(), &info);
        if (!TSkMainWnd::GetAdapter(info.hwndList)) {
            // The list's adapter, as the combo's makes it when the list first asks for its colours.
            adapters::TSkSkinParams listParams;
            listParams.SkinSection = "EDIT";
            listAdapter = TSkMainWnd::Create<adapters::TSkComboListWnd>(info.hwndList, nullptr, skin.Manager.get(),
                                                                         listParams);
        }
        Add("combo list", info.hwndList);
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawWholeNow | RDW_ALLCHILDREN);
        ad::test::PumpPending();
    }
    ~TAllBarsForm() {
        treeAdapter.reset();
        gridAdapter.reset();
        listAdapter.reset();
        form->Hide();
    }
    void Add(const char* name, TWinControl* control) { Add(name, control->Handle()); }
    void Add(const char* name, HWND wnd) { Controls.push_back({name, wnd}); }

    struct TBarsControl {
        const char* Name;
        HWND Wnd;
    };
    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    HWND tree = nullptr, grid = nullptr;
    TComboBox* combo = nullptr;
    adapters::TSkAdapterPtr<TSkMainWnd> treeAdapter, gridAdapter;
    adapters::TSkAdapterPtr<adapters::TSkComboListWnd> listAdapter;
    std::vector<TBarsControl> Controls;
};

bool IsListView(HWND wnd) {
    wchar_t name[32]{};
    ::GetClassNameW(wnd, name, 32);
    return std::wstring(name) == WC_LISTVIEWW;
}

// The skinned bars a window shows, in window coordinates.
std::vector<RECT> SkinnedBarsInWindow(HWND wnd) {
    std::vector<RECT> bars;
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (!adapter) return bars;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    for (const int kind : {SB_HORZ, SB_VERT}) {
        if (!adapter->Bar(kind).Visible) continue;
        const TRect r = adapter->BarRect(adapter->Bar(kind));
        bars.push_back({r.Left - window.left, r.Top - window.top, r.Right - window.left, r.Bottom - window.top});
    }
    return bars;
}

// The pointer over a skinned bar and off it, into the control's rows and
// out of the control, leaves every bar of every adapter with bars as the
// skin painted it: the system's default handling of the pointer's move and
// leave never paints its own bar over the skin's.
TEST(SkSystemBarsXInput, ASkinnedBarStaysTheSkinsWhenThePointerLeavesIt) {
    ASSERT_TRUE(ad::test::RunXTool("mousemove --sync 0 0")) << "xdotool is missing: scripts/test.sh installs it";
    TAllBarsForm f;
    POINT outside{880, 520};  // the form's client, beside and below the controls
    ::ClientToScreen(f.form->Handle(), &outside);
    for (const auto& [name, wnd] : f.Controls) {
        SCOPED_TRACE(name);
        const std::vector<RECT> bars = SkinnedBarsInWindow(wnd);
        ASSERT_FALSE(bars.empty()) << "the control shows a skinned bar: adapter "
                                   << (TSkMainWnd::GetAdapter(wnd) != nullptr) << ", style " << std::hex
                                   << ::GetWindowLongPtrW(wnd, GWL_STYLE);
        RECT window{}, client{};
        ::GetWindowRect(wnd, &window);
        ::GetClientRect(wnd, &client);
        POINT rows{client.right / 2, client.bottom / 2};
        ::ClientToScreen(wnd, &rows);
        auto shownBars = [&] {
            std::vector<ad::test::TPrintedImage> images;
            const ad::test::TPrintedImage all = ad::test::WindowPixels(wnd);
            for (const RECT& b : bars) images.push_back(ad::test::Crop(all, b));
            return images;
        };
        for (const RECT& bar : bars) {
            const bool vertical = bar.bottom - bar.top > bar.right - bar.left;
            SCOPED_TRACE(vertical ? "vertical bar" : "horizontal bar");
            // The first arrow's middle: the same part on every control, away from the thumb.
            const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
            const POINT over{window.left + (vertical ? (bar.left + bar.right) / 2 : bar.left + thickness / 2),
                             window.top + (vertical ? bar.top + thickness / 2 : (bar.top + bar.bottom) / 2)};
            for (const auto& [step, to] : {std::pair{"from the bar into the rows", rows},
                                           std::pair{"from the bar out of the control", outside}}) {
                SCOPED_TRACE(step);
                test::TPointerMarks marks;
                test::RunXToolToEnd("mousemove --sync " + XAt(over));
                // The move has reached the program, the bar's arrow is hot
                // (its hover timer ran) and the frame's paint is done.
                marks.WaitSeen(over, "over the bar");
                const int kind = vertical ? SB_VERT : SB_HORZ;
                test::WaitFor(
                    [&] {
                        const adapters::TSkScrollMouse& m = adapters::ScrollMouse();
                        return m.Window == wnd && m.HotBar == kind && m.HotPart != controls::spNone;
                    },
                    "the bar's arrow to turn hot");
                test::PaintsDone(f.form->Handle());
                // With the pointer over the bar, the content moves a line and
                // back, as a list's does while it fills or the keyboard or the
                // wheel scroll it: the control sets its bars' scroll info
                // anew, which the system answers by drawing its own bars (the
                // skin's go over them again).
                for (const auto& [msg, down, up] : {std::tuple{WM_VSCROLL, SB_LINEDOWN, SB_LINEUP},
                                                    std::tuple{WM_HSCROLL, SB_LINERIGHT, SB_LINELEFT}}) {
                    ::SendMessageW(wnd, msg, down, 0);
                    ::SendMessageW(wnd, msg, up, 0);
                }
                if (IsListView(wnd)) {
                    // A list's rows counted anew, as while it fills.
                    const WPARAM count = WPARAM(::SendMessageW(wnd, LVM_GETITEMCOUNT, 0, 0));
                    ::SendMessageW(wnd, LVM_SETITEMCOUNT, count + 1, LVSICF_NOSCROLL);
                    ::SendMessageW(wnd, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
                }
                test::PaintsDone(f.form->Handle());  // the bars' look, posted once per burst, has run
                const std::vector<ad::test::TPrintedImage> before = shownBars();
                for (const ad::test::TPrintedImage& b : before)
                    ASSERT_GT(ad::test::CountPixels(b, RECT{0, 0, b.Width, b.Height}, kArrowColor), 0) << "the skin's arrows";
                marks.Clear();
                test::RunXToolToEnd("mousemove --sync " + XAt(to));
                // The leave: the move has reached the program and the bar's
                // hover timer has ended; out of the control, the control has
                // had its pointer leave and the skin's hover check has let
                // it go; then what those brought has been painted.
                marks.WaitSeen(to, "off the bar");
                test::WaitFor(
                    [&] {
                        const adapters::TSkScrollMouse& m = adapters::ScrollMouse();
                        return m.Window != wnd || m.HotBar == -1;
                    },
                    "the bar's hover to end");
                if (to.x == outside.x && to.y == outside.y) {
                    test::WaitFor([&] { return !test::TracksThePointer(wnd); }, "the control's pointer leave");
                    test::WaitFor([&] { return f.skin.Manager->HoverWindow() != wnd; },
                                  "the skin's hover to let the control go");
                }
                test::PaintsDone(f.form->Handle());
                const std::vector<ad::test::TPrintedImage> now = shownBars();
                for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(Differing(now[i], before[i]), 0) << "bar " << i;
            }
        }
    }
    PointerToTheCorner();
}

// A skinned form holding a memo with both bars, in a skin with the scroll
// tracks of the horizontal bar, of the vertical one, of both or of none; a
// right-to-left memo keeps its vertical bar on the left.
struct TMemoBarsForm {
    TMemoBarsForm(bool horzTracks, bool vertTracks, TBiDiMode mode = TBiDiMode::bdLeftToRight) {
        skin.Write("Bars", BarsSkin(horzTracks, vertTracks));
        skin.Manager->SetSkinName("Bars");
        skin.Manager->ThirdParty.SetText(akEdit, "TMemo");
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, 360, 300);
        std::string text;
        for (int i = 1; i <= 60; ++i) text += "Memo line " + std::to_string(i) + " and a tail that runs past the edge\r\n";
        memo = new TMemo(form.get());
        memo->WordWrap = false;
        memo->HorizontalScrollBar = true;
        memo->SetBiDiMode(mode);
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 240, 200);
        memo->SetText(text);
        form->Show();
        ad::test::PumpPending();
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawWholeNow | RDW_ALLCHILDREN);
        ad::test::PumpPending();
    }
    ~TMemoBarsForm() { form->Hide(); }

    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
};

// A skin with the tracks of one direction only: one bar is the skin's, the
// other the system's, and the square between them is painted (by the
// adapter, as the corner between two skinned bars), not left as it was.
TEST(SkSystemBars, TheCornerBetweenASkinnedAndASystemBarIsPainted) {
    for (const bool horzSkinned : {true, false}) {
        SCOPED_TRACE(horzSkinned ? "the skin's horizontal bar" : "the skin's vertical bar");
        TMemoBarsForm f(horzSkinned, !horzSkinned);
        HWND wnd = f.memo->Handle();
        auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(adapter->HorzBar().Visible, horzSkinned);
        ASSERT_EQ(adapter->VertBar().Visible, !horzSkinned);
        const TRect skinned = adapter->BarRect(horzSkinned ? adapter->HorzBar() : adapter->VertBar());
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetScrollBarInfo(wnd, horzSkinned ? OBJID_VSCROLL : OBJID_HSCROLL, &info));
        const RECT& system = info.rcScrollBar;
        RECT corner = horzSkinned ? RECT{system.left, skinned.Top, system.right, skinned.Bottom}
                                  : RECT{skinned.Left, system.top, skinned.Right, system.bottom};
        RECT window{};
        ::GetWindowRect(wnd, &window);
        ::OffsetRect(&corner, -window.left, -window.top);
        ASSERT_GT(corner.right - corner.left, 4);
        ASSERT_GT(corner.bottom - corner.top, 4);
        {
            // A trap colour where the corner is; the frame's paint covers it.
            WindowDC dc(wnd, WindowDC::WholeWindow{});
            OwnedBrush trap(::CreateSolidBrush(ad::test::kUnpainted));
            ::FillRect(dc.Get(), &corner, trap.Get());
        }
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        ad::test::PumpPending();
        const auto shown = ad::test::Crop(ad::test::WindowPixels(wnd), corner);
        EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, ad::test::kUnpainted), 0);
        // The bars beside it are the skin's and the system's.
        const auto all = ad::test::WindowPixels(wnd);
        const POINT inSkinned{(skinned.Left + skinned.Right) / 2 - window.left, (skinned.Top + skinned.Bottom) / 2 - window.top};
        EXPECT_NE(all.At(inSkinned.x, inSkinned.y), ad::test::kUnpainted);
        ad::test::SaveScreenshot(f.form->Handle(), horzSkinned ? "corner_skinned_horz.bmp" : "corner_skinned_vert.bmp");
    }
}

// The system's vertical bar of a memo without the skin's tracks shows on
// the screen as the memo prints it, left or right, and its first line shows
// at the top: the frame the skin copies is the window's border, not the
// border and the bar the system keeps beside it.
TEST(SkSystemBars, AMemoWithTheSystemsBarOnEitherSideShowsItsBarAndText) {
    for (const TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        const bool leftBar = mode == TBiDiMode::bdRightToLeft;
        SCOPED_TRACE(leftBar ? "right to left" : "left to right");
        TMemoBarsForm f(false, false, mode);
        HWND wnd = f.memo->Handle();
        ASSERT_EQ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0, leftBar);
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetScrollBarInfo(wnd, OBJID_VSCROLL, &info));
        RECT client{};
        ::GetClientRect(wnd, &client);
        POINT origin{0, 0};
        ::ClientToScreen(wnd, &origin);
        EXPECT_EQ(info.rcScrollBar.right <= origin.x, leftBar) << "the bar's side";
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        ad::test::PumpPending();
        // The bar as the system draws it (less the outer two pixels, which
        // blend with what lies under a themed bar's rounded arrows).
        RECT window{};
        ::GetWindowRect(wnd, &window);
        RECT bar = info.rcScrollBar;
        ::OffsetRect(&bar, -window.left, -window.top);
        ::InflateRect(&bar, -2, -2);
        const auto printed = ad::test::Crop(ad::test::PrintInto(wnd, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT,
                                                                window.right - window.left, window.bottom - window.top),
                                            bar);
        EXPECT_EQ(Differing(ad::test::Crop(ad::test::WindowPixels(wnd), bar), printed), 0) << "the bar";
        // The first line's text shows at the top of the client.
        const RECT firstLine{0, 0, client.right, 12};
        const auto rows = ad::test::Crop(ad::test::ClientPixels(wnd), firstLine);
        const COLORREF back = ColorToRGB(kEditColor);
        EXPECT_GT(rows.Width * rows.Height - ad::test::CountPixels(rows, firstLine, back), 20) << "the first line's ink";
        ad::test::SaveScreenshot(f.form->Handle(), leftBar ? "memo_left_system_bar.bmp" : "memo_right_system_bar.bmp");
    }
}

}  // namespace
}  // namespace ad::skin::forms



