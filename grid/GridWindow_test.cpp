// The report grid in a real window: border style, scroll bars, header
// clicks, mouse selection with modifiers, keys, the wheel, invalidation, and
// pixels painted into a memory DC. With AD_GRID_SHOTS set to a folder, the
// painted grids are also saved there as bitmaps to look at.
#include "grid/GridWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "base/TextFileEncoding.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/testkit/PrintTestKit.h"
#include "grid/DrawRoutines.h"
#include "grid/GdiCanvas.h"
#include "testsupport/AllocationMeter.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

AD_DEFINE_ALLOCATION_METER()

namespace ad::grid {
namespace {

// A round glyph of radius 5 in a 12 x 12 image, outside it the key colour.
TBitmap32 Disc(std::uint32_t rgb) {
    TBitmap32 image(12, 12);
    TImageView32 v = image.View();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool in = std::hypot(x - 5.5, y - 5.5) <= 5.2;
            std::uint32_t px = in ? (0xFF000000u | rgb) : 0xFFFF00FFu;
            std::memcpy(v.Pixel(x, y), &px, 4);
        }
    return image;
}

class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, 480, 320);
        grid = new TReportGridWindow(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 8, 440, 260);
        TReportGrid& g = grid->Grid;
        auto* name = g.Columns().AddNew<TRgTextColumn>();
        name->Header.SetCaption(u"Program");
        name->SetWidth(160);
        auto* size = g.Columns().AddNew<TRgNumberColumn>();
        size->Header.SetCaption(u"Size");
        size->SetWidth(90);
        size->SetFormatMask("#,##0");
        size->SortType = stNumeric;
        auto* rate = g.Columns().AddNew<TRgRateColumn>();
        rate->Header.SetCaption(u"Rating");
        rate->SetWidth(100);
        rate->SetGlyph(Disc(0xFFC000));
        rate->SetEmptyGlyph(Disc(0xD0D0D0));
        rate->SetTransparent(true);
        rate->SetOptions(rate->Options() | coEditing);
        g.SetOptions(goHeader | goGrid | goSelectFullRow | goMultiSelect);
        const char16_t* names[] = {u"Notepad", u"Calculator", u"Paint", u"Browser", u"Terminal", u"Archive"};
        const char16_t* sizes[] = {u"2048", u"512", u"65536", u"1048576", u"128", u"4096"};
        g.BeginUpdate();
        for (int r = 0; r < 6; ++r) {
            int row = g.AddRow(1);
            g.SetCellText(0, row, names[r]);
            g.SetCellText(1, row, sizes[r]);
            g.SetCellText(2, row, Latin1ToUtf16(std::to_string(r % 6)));
        }
        g.EndUpdate(true);
        form->Show();
        wnd = grid->Handle();
        test::PumpPending();
    }
    void TearDown() override { form.reset(); }

    void Send(UINT msg, WPARAM wp, int x, int y) { ::SendMessageW(wnd, msg, wp, MAKELPARAM(x, y)); }
    void Click(int x, int y, WPARAM keys = 0) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y);
        Send(WM_LBUTTONUP, keys, x, y);
    }
    // Real input through the system's queue: the pointer to a client point,
    // a button's press or release; each handled before the next.
    void PointAt(POINT client) {
        ::ClientToScreen(wnd, &client);
        test::MoveMouseTo(client);
        ASSERT_TRUE(test::PumpUntilInputTaken()) << "the pointer's move did not reach the grid's thread";
    }
    void Button(DWORD flag) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flag;
        ::SendInput(1, &in, sizeof in);
        ASSERT_TRUE(test::PumpUntilInputTaken()) << "the button did not reach the grid's thread";
    }
    // Row r's middle, in client coordinates (rows of 16 plus a line under 18 of header).
    int RowY(int r) { return grid->Grid.GetRowTop(r) + 8; }
    // Each drag of the grid's own: where it starts, where the mouse goes to
    // start it, and how to see it running.
    struct TDragCase {
        const char* name;
        POINT down, to;
        std::function<bool()> running;
    };
    std::vector<TDragCase> DragCases() {
        TReportGrid& g = grid->Grid;
        TRgCustomColumn* program = g.Columns().Item(0);
        TRgCustomColumn* size = g.Columns().Item(1);
        const int programEdge = program->ClientLeft() + program->Width();
        const int sizeMiddle = size->ClientLeft() + size->Width() / 2;
        const int rowBorder = g.GetRowTop(1) + g.GetRowHeight(1) - 1;
        return {
            {"header press", {sizeMiddle, 5}, {sizeMiddle + 1, 5}, [&g] { return g.PressedColumn() == 1; }},
            {"column move", {program->ClientLeft() + 20, 5}, {sizeMiddle + 30, 6}, [&g] { return g.MovingColumn(); }},
            {"column resize", {programEdge, 5}, {programEdge + 40, 5}, [&g] { return g.ResizingColumn() == 0; }},
            {"row resize", {5, rowBorder}, {5, rowBorder + 30}, [&g] { return g.ResizingRow() == 1; }},
            {"row move", {program->ClientLeft() + 20, RowY(0)}, {program->ClientLeft() + 20, RowY(3)},
             [&g] { return g.MovingRow(); }},
        };
    }

    // The grid allowing each of those drags, and what one did: a header
    // click, a sort, a column moved or sized, row 1 sized, a row moved (the
    // first cell changed, or counted).
    struct TDragEffects {
        TDragEffects(const TDragEffects&) = delete;
        TDragEffects& operator=(const TDragEffects&) = delete;
        explicit TDragEffects(TReportGrid& grid)
            : g(grid), program(grid.Columns().Item(0)), size(grid.Columns().Item(1)) {
            g.SetOptions(g.Options() | goIndicator | goRowResizing | goRowMoving);
            test::PumpPending();
            height1 = g.GetRowHeight(1);
            g.OnHeaderClick = [this](TRgCustomGridControl*, int) { ++headerClicks; };
            g.OnAfterRowMove = [this](TRgCustomGridControl*, int, int) { ++rowMoves; };
        }
        ~TDragEffects() {
            g.OnHeaderClick = nullptr;
            g.OnAfterRowMove = nullptr;
        }
        // No drag of the grid's runs.
        void ExpectNoneRunning(const char* name) const {
            EXPECT_EQ(g.PressedColumn(), -1) << name;
            EXPECT_FALSE(g.MovingColumn() || g.MovingRow()) << name;
            EXPECT_EQ(g.ResizingColumn(), -1) << name;
            EXPECT_EQ(g.ResizingRow(), -1) << name;
        }
        // Nothing done since the first cell showed first.
        void ExpectNone(const char* name, const std::u16string& first) const {
            EXPECT_EQ(headerClicks, 0) << name;
            EXPECT_FALSE(size->Sorted()) << name;
            EXPECT_EQ(g.Columns().Positions(0), program) << name;
            EXPECT_EQ(program->Width(), 160) << name;
            EXPECT_EQ(g.GetRowHeight(1), height1) << name;
            EXPECT_EQ(rowMoves, 0) << name;
            EXPECT_EQ(g.GetCellText(0, 0), first) << name;
        }
        TReportGrid& g;
        TRgCustomColumn* program;
        TRgCustomColumn* size;
        int height1 = 0, headerClicks = 0, rowMoves = 0;
    };

    // The client area painted into a memory bitmap; pixels as 0x00BBGGRR.
    struct TShot {
        int Width = 0, Height = 0;
        std::vector<std::uint32_t> Pixels;
        TColor At(int x, int y) const {
            std::uint32_t p = Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
            return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    };
    TShot Shoot(const char* name = nullptr) {
        TSize size = grid->ClientSize();
        TShot shot{size.cx, size.cy, {}};
        DibSection32 bitmap(size.cx, size.cy);
        HDC screen = ::GetDC(nullptr);
        OwnedMemoryDC dc(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        {
            SelectObjectScope select(dc.Get(), bitmap.Get());
            SelectObjectScope font(dc.Get(), ::GetStockObject(DEFAULT_GUI_FONT));
            grid->PaintTo(dc.Get());
            ::GdiFlush();
        }
        shot.Pixels.assign(bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount());
        if (const char* folder = std::getenv("AD_GRID_SHOTS"); folder && name) SaveBmp(shot, std::string(folder) + "/" + name + ".bmp");
        return shot;
    }
    static void SaveBmp(const TShot& shot, const std::string& file) {
        BITMAPFILEHEADER fh{};
        BITMAPINFOHEADER ih{};
        ih.biSize = sizeof(ih);
        ih.biWidth = shot.Width;
        ih.biHeight = -shot.Height;
        ih.biPlanes = 1;
        ih.biBitCount = 32;
        DWORD bytes = static_cast<DWORD>(shot.Pixels.size() * 4);
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof(fh) + sizeof(ih);
        fh.bfSize = fh.bfOffBits + bytes;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
        out.write(reinterpret_cast<const char*>(&ih), sizeof(ih));
        std::vector<std::uint32_t> opaque = shot.Pixels;
        for (auto& px : opaque) px |= 0xFF000000u;
        out.write(reinterpret_cast<const char*>(opaque.data()), bytes);
    }

    std::unique_ptr<TForm> form;
    TReportGridWindow* grid = nullptr;
    HWND wnd = nullptr;
};

TEST_F(GridWindowTest, BorderStyleRecreatesTheWindow) {
    EXPECT_TRUE(::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_FALSE(::GetClassLongW(wnd, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW));
    grid->Grid.SetBorderStyle(bsNone);
    EXPECT_FALSE(::GetWindowLongW(grid->Handle(), GWL_EXSTYLE) & WS_EX_STATICEDGE);
    grid->Grid.SetBorderStyle(bsSingle);
    EXPECT_TRUE(::GetWindowLongW(grid->Handle(), GWL_EXSTYLE) & WS_EX_STATICEDGE);
}

TEST_F(GridWindowTest, ScrollInformationFollowsTheRows) {
    TReportGrid& g = grid->Grid;
    g.BeginUpdate();
    g.AddRow(194);
    g.EndUpdate(true);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(wnd, SB_VERT, &si));
    int fit = g.FullyVisibleRowCount();
    EXPECT_EQ(si.nMax, 200);
    EXPECT_EQ(static_cast<int>(si.nPage), fit + 1);
    EXPECT_EQ(fit, (grid->ClientSize().cy - 18) / 17);
    ::SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ::SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(100, 100));
    EXPECT_EQ(g.TopRow(), 2);
    si.fMask = SIF_POS;
    ::GetScrollInfo(wnd, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 2);
}

TEST_F(GridWindowTest, HeaderClicksSortTheRows) {
    TReportGrid& g = grid->Grid;
    Click(200, 8);  // the Size header
    EXPECT_EQ(g.GetCellText(0, 0), u"Terminal");
    Click(200, 8);
    EXPECT_EQ(g.GetCellText(0, 0), u"Browser");
    EXPECT_EQ(g.Columns().Item(1)->SortKind, skDescending);
}

TEST_F(GridWindowTest, MouseSelectionWithModifiers) {
    TReportGrid& g = grid->Grid;
    Click(40, RowY(1));
    Click(40, RowY(3), MK_CONTROL);
    EXPECT_EQ(g.SelectedCount(), 2);
    Click(40, RowY(5), MK_SHIFT);
    EXPECT_EQ(g.SelectedCount(), 3);  // 3, 4 and 5: rows outside the range lose their selection
    EXPECT_FALSE(g.IsRowSelected(1));
    Click(40, RowY(0));
    EXPECT_EQ(g.SelectedCount(), 1);
    EXPECT_EQ(g.GetSelectedRow(), 0);
}

TEST_F(GridWindowTest, KeysNavigateAndSelectAll) {
    TReportGrid& g = grid->Grid;
    ::SetFocus(wnd);
    Click(40, RowY(0));
    ::SendMessageW(wnd, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(wnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(g.GetSelectedRow(), 2);
    ::SendMessageW(wnd, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(g.GetSelectedRow(), 5);
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    BYTE saved[256];
    std::memcpy(saved, keys, sizeof keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(wnd, WM_KEYDOWN, 'A', 0);
    ::SetKeyboardState(saved);
    EXPECT_EQ(g.SelectedCount(), 6);
}

// Type-to-search and SearchColumn compare as the system does without case,
// in every script: lower-case letters typed find names in capitals.
TEST_F(GridWindowTest, TypedTextFindsRowsWhateverTheCaseInAnyScript) {
    TReportGrid& g = grid->Grid;
    TRgCustomColumn* name = g.Columns().Item(0);
    name->SetOptions(name->Options() | coSearchColumn);
    const char16_t* names[] = {u"\u0416\u0423\u041a", u"\u03a9MEGA", u"\u00c9LAN", u"\u0110URO"};
    for (const char16_t* text : names) g.SetCellText(0, g.AddRow(1), text);  // rows 6 to 9
    const struct {
        std::u16string text;
        int row;
        bool typed;  // else searched by call
    } cases[] = {
        {u"\u0436\u0443", 6, true},  // Cyrillic
        {u"\u03c9me", 7, true},       // Greek
        {u"\u00e9l", 8, false},       // Latin-1
        {u"\u0111u", 9, false},       // Latin Extended-A
        {u"calc", 1, true},
    };
    ::SetFocus(wnd);
    DWORD lastTyped = ::GetTickCount() - 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        g.SelectCell(0, 0, false, true, 0);
        if (c.typed) {
            // The typed text starts afresh once 700 ms of the grid's clock
            // (the system's tick count) have passed since the last key.
            ASSERT_TRUE(test::PumpUntil([&] { return ::GetTickCount() - lastTyped >= 700; }, test::kMarkerWaitMs));
            for (char16_t ch : c.text) ::SendMessageW(wnd, WM_CHAR, ch, 1);
            lastTyped = ::GetTickCount();
            EXPECT_EQ(g.SearchBuffer(), c.text);
        } else {
            EXPECT_TRUE(g.SearchColumn(0, c.text, false));
        }
        EXPECT_EQ(g.GetSelectedRow(), c.row);
    }
    EXPECT_FALSE(g.SearchColumn(0, u"\u0436\u0443\u043a\u0430", true));  // longer than the cell
}

// A dragged column dropped from the top down to the cell area (the input row
// included) moves; dropped lower, on the cells, it is hidden.
TEST_F(GridWindowTest, AColumnDroppedAboveTheCellsMovesAndOnThemHides) {
    TReportGrid& g = grid->Grid;
    const int header = g.HeaderSize();
    const struct {
        bool input;
        int dropY;  // below the header
        bool moved;
    } cases[] = {
        {false, 4, false},  // on the first row
        {true, 12, true},   // on the input row
        {true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + " " + std::to_string(c.dropY));
        g.SetOptions(goHeader | goGrid | goCanHideColumn | (c.input ? goInput : 0u));
        TRgCustomColumn* name = g.Columns().Item(0);
        name->SetVisible(true);
        name->SetPosition(0);
        const int y = header + c.dropY;
        ASSERT_EQ(y < g.GetRowsRect().Top, c.moved);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 5);
        Send(WM_MOUSEMOVE, MK_LBUTTON, 320, y);  // the right half of "Rating"
        Send(WM_LBUTTONUP, 0, 320, y);
        EXPECT_EQ(name->Visible(), c.moved);
        EXPECT_EQ(name->Position(), c.moved ? 2 : 0);
    }
}

TEST_F(GridWindowTest, RatingClicksUnlessReadOnly) {
    TReportGrid& g = grid->Grid;
    int left = g.Columns().Item(2)->ClientLeft();
    // Row 0 holds 0: its block of 5 glyphs of 12 starts at the cell's left.
    Click(left + 12 * 3 + 4, RowY(0));
    EXPECT_EQ(g.Cell(2, 0)->AsInteger(), 4);
    g.ReadOnly = true;
    Click(left + 4, RowY(0));
    EXPECT_EQ(g.Cell(2, 0)->AsInteger(), 4);
}

TEST_F(GridWindowTest, EndUpdateInvalidatesTheClient) {
    TReportGrid& g = grid->Grid;
    ::ValidateRect(wnd, nullptr);
    g.BeginUpdate();
    g.SetCellText(0, 0, u"Changed");
    RECT r{};
    EXPECT_FALSE(::GetUpdateRect(wnd, &r, FALSE));
    g.EndUpdate(true);
    ASSERT_TRUE(::GetUpdateRect(wnd, &r, FALSE));
    RECT client{};
    ::GetClientRect(wnd, &client);
    EXPECT_TRUE(::EqualRect(&r, &client));
    // Deleting a row repaints what moved up, down to the rows' bottom.
    ::ValidateRect(wnd, nullptr);
    g.DeleteRow(1);
    ASSERT_TRUE(::GetUpdateRect(wnd, &r, FALSE));
    EXPECT_LE(r.top, g.GetRowTop(1));
}

TEST_F(GridWindowTest, PaintedPixels) {
    TReportGrid& g = grid->Grid;
    ::SetFocus(wnd);
    g.SetSelectedRow(1);
    TShot shot = Shoot("grid-default");
    TColor highlight = static_cast<TColor>(::GetSysColor(COLOR_HIGHLIGHT));
    int y1 = RowY(1);
    EXPECT_EQ(shot.At(150, y1), highlight);                          // away from the text
    EXPECT_EQ(shot.At(150, RowY(2)), static_cast<TColor>(::GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(shot.At(159, RowY(3)), static_cast<TColor>(::GetSysColor(COLOR_BTNFACE)));  // right - 1: the grid line
    // Rating row 3 holds 3: the third glyph's centre is set, the fourth's empty.
    int left = g.Columns().Item(2)->ClientLeft();
    // Opaque glyph pixels come out within one step of the glyph's colour.
    auto closeTo = [](TColor a, TColor b) {
        return std::abs(RedOf(a) - RedOf(b)) <= 1 && std::abs(GreenOf(a) - GreenOf(b)) <= 1 &&
               std::abs(BlueOf(a) - BlueOf(b)) <= 1;
    };
    EXPECT_TRUE(closeTo(shot.At(left + 2 * 12 + 6, RowY(3)), RGBColor(0xFF, 0xC0, 0x00)));
    EXPECT_TRUE(closeTo(shot.At(left + 3 * 12 + 6, RowY(3)), RGBColor(0xD0, 0xD0, 0xD0)));
    // Unfocused: the inactive selection colour (aoHideSelection is off here).
    g.SetAppearanceOptions(0);
    ::SetFocus(nullptr);
    EXPECT_EQ(Shoot().At(150, y1), static_cast<TColor>(::GetSysColor(COLOR_BTNFACE)));

    // Another header style, with the indicator and a sorted column.
    ::SetFocus(wnd);
    g.SetHeaderStyle(hsVista);
    g.SetOptions(g.Options() | goIndicator);
    g.Columns().Item(1)->SetSorted(true);
    TShot vista = Shoot("grid-vista");
    int sortedLeft = g.Columns().Item(1)->ClientLeft();
    EXPECT_EQ(vista.At(sortedLeft + 5, 0), TColor(0xF0DCAF));
    EXPECT_EQ(vista.At(g.Columns().Item(0)->ClientLeft() + 150, 12), TColor(0xF0F0F0));
    g.SetHeaderStyle(hsOffice2010);
    Shoot("grid-office2010");
}

TEST_F(GridWindowTest, PrintsIntoAGivenDC) {
    ::SetFocus(wnd);
    grid->Grid.SetSelectedRow(1);
    const TSize size = grid->ClientSize();
    for (UINT msg : {UINT(WM_PRINTCLIENT), UINT(WM_PAINT)}) {
        const test::TPrintedImage printed = test::PrintInto(wnd, msg, PRF_CLIENT | PRF_ERASEBKGND, size.cx, size.cy);
        EXPECT_EQ(printed.At(150, RowY(1)), ::GetSysColor(COLOR_HIGHLIGHT)) << msg;
        EXPECT_EQ(printed.At(150, RowY(2)), ::GetSysColor(COLOR_WINDOW)) << msg;
        EXPECT_EQ(printed.At(159, RowY(3)), ::GetSysColor(COLOR_BTNFACE)) << msg;  // the grid line
    }
}

TEST_F(GridWindowTest, CaptionOnlyWithoutRows) {
    TReportGrid& g = grid->Grid;
    g.SetCaption(u"No programs");
    g.ClearRows();
    TShot empty = Shoot("grid-empty");
    TColor window = static_cast<TColor>(::GetSysColor(COLOR_WINDOW));
    int dark = 0;
    for (int x = 0; x < empty.Width; ++x)
        for (int y = 22; y < 40; ++y)
            if (empty.At(x, y) != window && empty.At(x, y) != static_cast<TColor>(::GetSysColor(COLOR_BTNFACE))) ++dark;
    EXPECT_GT(dark, 20);  // the caption's letters
}

TEST_F(GridWindowTest, HintOverACellWhoseTextDoesNotFit) {
    TReportGrid& g = grid->Grid;
    g.SetCellText(0, 1, u"A program name far too long for its column");
    ::SetForegroundWindow(form->Handle());
    ::SetActiveWindow(form->Handle());
    test::PumpPending();
    auto hintShown = [&] {
        TAppHintWindow* hint = grid->HintWindow();
        HWND h = hint ? hint->WindowHandle() : nullptr;
        return h && ::IsWindowVisible(h);
    };
    Send(WM_MOUSEMOVE, 0, 20, RowY(0));  // "Notepad" fits
    EXPECT_FALSE(hintShown());
    Send(WM_MOUSEMOVE, 0, 20, RowY(1));
    ASSERT_TRUE(hintShown());
    // Over the cell's top left corner, as wide as the text needs.
    RECT r{};
    ::GetWindowRect(grid->HintWindow()->WindowHandle(), &r);
    POINT corner{0, g.GetRowTop(1)};
    ::ClientToScreen(wnd, &corner);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    EXPECT_GT(r.right - r.left, 160);
    Send(WM_MOUSEMOVE, 0, 20, RowY(2));  // "Paint" fits again
    EXPECT_FALSE(hintShown());
    Send(WM_MOUSEMOVE, 0, 20, RowY(1));
    EXPECT_TRUE(hintShown());
    Send(WM_KEYDOWN, VK_DOWN, 0, 0);
    EXPECT_FALSE(hintShown());
}

// A name the system's code page cannot hold shows whole in the hint (not
// with question marks); one it holds still goes through it.
TEST_F(GridWindowTest, AHintShowsTextOutsideTheCodePageWhole) {
    TReportGrid& g = grid->Grid;
    ::SetForegroundWindow(form->Handle());
    ::SetActiveWindow(form->Handle());
    test::PumpPending();
    struct Case { const char* name; std::u16string text; };
    const Case cases[] = {
        {"outside the code page", u"\u4E2D\u6587 \u0416\u0414 a program name far too long for its column"},
        {"inside it", u"Caf\u00E9 \u00C9t\u00E9, a program name far too long for its column"},
    };
    for (const Case& c : cases) {
        g.SetCellText(0, 1, c.text);
        Send(WM_MOUSEMOVE, 0, 20, RowY(0));
        Send(WM_MOUSEMOVE, 0, 20, RowY(1));
        TAppHintWindow* hint = grid->HintWindow();
        ASSERT_TRUE(hint && hint->WindowHandle() && ::IsWindowVisible(hint->WindowHandle())) << c.name;
        wchar_t shown[256] = {};
        ::GetWindowTextW(hint->WindowHandle(), shown, 256);
        EXPECT_TRUE(std::u16string(reinterpret_cast<const char16_t*>(shown)) == c.text) << c.name;
    }
}

TEST_F(GridWindowTest, OfficeStylesFrameTheWindow) {
    TReportGrid& g = grid->Grid;
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    auto borderPixel = [&] {
        HDC screen = ::GetDC(nullptr);
        OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, w, h));
        OwnedMemoryDC dc(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        SelectObjectScope select(dc.Get(), bitmap.Get());
        RECT all{0, 0, w, h};
        ::FillRect(dc.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        grid->PaintBorder(dc.Get());
        COLORREF c = ::GetPixel(dc.Get(), w / 2, 0);
        return static_cast<TColor>(c);
    };
    // The system's own edge needs nothing of ours; visual styles draw the
    // themed list-view border.
    if (g.BorderLook() == blEdge) EXPECT_EQ(borderPixel(), clWhite);
    else EXPECT_EQ(g.BorderLook(), blThemed);
    g.SetHeaderStyle(hsOffice2010);
    EXPECT_EQ(wnd, grid->Handle());  // the window stays
    EXPECT_EQ(borderPixel(), ColorToRGB(TRgCustomGridControl::OfficeBorderColor()));
    // The frame is one pixel: the client area starts right inside it.
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    EXPECT_EQ(origin.y - wr.top, ::GetSystemMetrics(SM_CYBORDER));
}

// A 12 x 12 image: a green square on a magenta key colour.
TBitmap32 GreenSquare() {
    TBitmap32 image(12, 12);
    TImageView32 v = image.View();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool in = x >= 2 && x < 10 && y >= 2 && y < 10;
            std::uint32_t px = in ? 0xFF00A000u : 0xFFFF00FFu;
            std::memcpy(v.Pixel(x, y), &px, 4);
        }
    return image;
}

TEST_F(GridWindowTest, SlidesTreeAndGlyphs) {
    TReportGrid& g = grid->Grid;
    auto closeTo = [](TColor a, TColor b) {
        return std::abs(RedOf(a) - RedOf(b)) <= 2 && std::abs(GreenOf(a) - GreenOf(b)) <= 2 &&
               std::abs(BlueOf(a) - BlueOf(b)) <= 2;
    };
    // Header and footer glyphs.
    g.SetOptions(goHeader | goGrid | goSelectFullRow | goFooter);
    TRgCustomColumn* name = g.Columns().Item(0);
    name->Header.SetGlyph(GreenSquare());
    name->Header.SetDisplayMode(dmTextAndImage);
    g.Columns().Item(1)->Footer.SetGlyph(GreenSquare());
    g.Columns().Item(1)->Footer.SetDisplayMode(dmImageOnly);
    g.Columns().Item(1)->Footer.SetAlignment(taCenter);
    TShot glyphs = Shoot("grid-glyphs");
    int top = (g.HeaderSize() - 12) / 2;
    EXPECT_TRUE(closeTo(glyphs.At(3 + 6, top + 6), 0x00A000)) << std::hex << glyphs.At(9, top + 6);
    EXPECT_FALSE(closeTo(glyphs.At(3 + 1, top + 6), 0x00A000));  // the key colour is clear
    TRect footer = g.GetFooterRect();
    int fx = g.Columns().Item(1)->ClientLeft() + (90 - 1 - 14) / 2 + 6, fy = footer.Top + 4 + (footer.Height() - 4 - 1 - 12) / 2 + 6;
    EXPECT_TRUE(closeTo(glyphs.At(fx, fy), 0x00A000)) << std::hex << glyphs.At(fx, fy);

    // A tree with three levels in the first column.
    g.SetOptions(goHeader | goGrid | goSelectFullRow);
    name->TreeColumn = true;
    int child = g.AddChildRow(0);
    g.SetCellText(0, child, u"Plug-ins");
    int grandchild = g.AddChildRow(child);
    g.SetCellText(0, grandchild, u"Spell check");
    g.SetCellText(0, g.AddChildRow(child, true), u"Themes");
    g.SetCellText(0, g.AddChildRow(0, true), u"Help");
    TShot tree = Shoot("grid-tree");
    TRect cell;
    g.GetCellRect(0, 0, cell);
    TRect button = TreeButtonRect(cell, 0);
    EXPECT_EQ(tree.At(button.Left, button.Top + 4), ColorToRGB(clGrayText));                  // the button's frame
    EXPECT_EQ(tree.At(button.Left + 4, button.Top + 4), ColorToRGB(clWindowText));            // its minus
    g.GetCellRect(0, grandchild, cell);
    int mid = cell.Top + cell.Height() / 2;
    EXPECT_EQ(tree.At(TreeLevelRect(cell, 2).Left + TreeIndent / 2, mid), ColorToRGB(clGrayText));
    EXPECT_EQ(tree.At(TreeLevelRect(cell, 0).Left + TreeIndent / 2, mid), ColorToRGB(clGrayText));  // on to "Calculator"
    // Collapsing the root by its button hides the subtree.
    g.GetCellRect(0, 0, cell);
    Click(TreeButtonRect(cell, 0).Left + 4, TreeButtonRect(cell, 0).Top + 4);
    EXPECT_FALSE(g.IsRowShown(child));
    Click(TreeButtonRect(cell, 0).Left + 4, TreeButtonRect(cell, 0).Top + 4);
    EXPECT_TRUE(g.IsRowShown(grandchild));

    // The slides view: each row a slide with its cells at their slide bounds.
    name->TreeColumn = false;
    g.SetGridStyle(gsSlides);
    g.SetSlideSize(56);
    name->SlideBounds.SetLeft(90);
    name->SlideBounds.SetTop(8);
    name->SlideBounds.SetWidth(200);
    name->SlideCaption = "Program";
    name->SlideCaptionLocation = clLeft;
    TRgCustomColumn* size = g.Columns().Item(1);
    size->SlideBounds.SetLeft(90);
    size->SlideBounds.SetTop(30);
    size->SlideCaption = "Size";
    size->SlideCaptionLocation = clLeft;
    TRgCustomColumn* rating = g.Columns().Item(2);
    rating->SlideBounds.SetLeft(300);
    rating->SlideBounds.SetTop(24);
    rating->SlideCaption = "Rating";
    ::SetFocus(wnd);
    g.SelectCell(0, 1, false, true, 0);
    TShot slides = Shoot("grid-slides");
    TRect slide = g.GetRowRect(1);
    EXPECT_EQ(slides.At(slide.Left + 2, slide.Top + 20), ColorToRGB(g.SelectionColor));  // the frame
    EXPECT_EQ(slides.At(slide.Left + 3, slide.Top + 20), ColorToRGB(g.SelectionColor));
    TRect rate;
    ASSERT_TRUE(g.GetCellRect(2, 4, rate));
    EXPECT_EQ(rate.Left, 300);
    EXPECT_GE(rate.Top, g.GetRowRect(4).Top);
}

TEST_F(GridWindowTest, DraggedColumnShowsItsHeaderAndTheDropArrows) {
    TReportGrid& g = grid->Grid;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 5);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 320, 6);  // the right half of "Rating": after it
    test::PumpPending();
    ASSERT_NE(grid->DragBox(), nullptr);
    HWND box = grid->DragBox()->Handle();
    EXPECT_TRUE(::IsWindowVisible(box));
    RECT r{};
    ::GetWindowRect(box, &r);
    POINT mouse{320, 6};
    ::ClientToScreen(wnd, &mouse);
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, g.HeaderSize());
    EXPECT_EQ(r.left, mouse.x - 80);
    EXPECT_EQ(r.bottom, mouse.y + 4);
    // The box paints the column's header with a black line along its bottom and right.
    HDC screen = ::GetDC(nullptr);
    OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, 160, g.HeaderSize()));
    OwnedMemoryDC dc(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    {
        SelectObjectScope select(dc.Get(), bitmap.Get());
        ::SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        EXPECT_EQ(::GetPixel(dc.Get(), 80, g.HeaderSize() - 1), 0u);
        EXPECT_EQ(::GetPixel(dc.Get(), 159, 8), 0u);
        EXPECT_NE(::GetPixel(dc.Get(), 80, 8), 0u);
    }
    // The arrows stand at the right edge of "Rating", above and below the header.
    POINT edge{350, 0};
    ::ClientToScreen(wnd, &edge);
    for (TDragArrow* arrow : {grid->DownArrow(), grid->UpArrow()}) {
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(::IsWindowVisible(arrow->Handle()));
        ::GetWindowRect(arrow->Handle(), &r);
        EXPECT_EQ(r.left, edge.x - 4);
        EXPECT_EQ(r.top, arrow->PointsUp() ? edge.y + g.HeaderSize() - 1 : edge.y - 12);
        EXPECT_EQ(r.right - r.left, 9);
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(::GetWindowRgn(arrow->Handle(), region.Get()), ERROR);  // shaped as an arrow
    }
    Send(WM_MOUSEMOVE, MK_LBUTTON, 60, 6);  // its own place: the arrows go
    EXPECT_FALSE(::IsWindowVisible(grid->DownArrow()->Handle()));
    Send(WM_MOUSEMOVE, MK_LBUTTON, 320, 6);
    Send(WM_LBUTTONUP, 0, 320, 6);
    EXPECT_FALSE(::IsWindowVisible(box));
    EXPECT_FALSE(::IsWindowVisible(grid->UpArrow()->Handle()));
    EXPECT_EQ(g.Columns().Positions(2), g.Columns().Item(0));
}

// Another window taking the mouse ends each drag of the grid's own, as the
// system's controls end theirs: without its effect (no click, sort, move or
// new size), the drag box gone, and the release that follows does nothing.
TEST_F(GridWindowTest, ADragEndsWithoutItsEffectWhenAnotherWindowTakesTheMouse) {
    TReportGrid& g = grid->Grid;
    TDragEffects effects(g);  // its handlers count into it
    TRgCustomColumn* program = effects.program;
    const int programEdge = program->ClientLeft() + program->Width();
    const std::vector<TDragCase> cases = DragCases();
    for (const TDragCase& c : cases) {
        const std::u16string first = g.GetCellText(0, 0);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, c.down.x, c.down.y);
        Send(WM_MOUSEMOVE, MK_LBUTTON, c.to.x, c.to.y);
        ASSERT_TRUE(c.running()) << c.name;
        ASSERT_EQ(::GetCapture(), wnd) << c.name;
        ::SetCapture(form->Handle());
        EXPECT_FALSE(c.running()) << c.name;
        effects.ExpectNoneRunning(c.name);
        if (grid->DragBox()) {
            EXPECT_FALSE(::IsWindowVisible(grid->DragBox()->Handle())) << c.name;
        }
        ::ReleaseCapture();
        Send(WM_MOUSEMOVE, 0, c.to.x, c.to.y);
        Send(WM_LBUTTONUP, 0, c.to.x, c.to.y);
        effects.ExpectNone(c.name, first);
    }
    // The grid letting the mouse go itself ends a drag with its effect.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, programEdge, 5);
    Send(WM_MOUSEMOVE, MK_LBUTTON, programEdge + 40, 5);
    Send(WM_LBUTTONUP, 0, programEdge + 40, 5);
    EXPECT_EQ(program->Width(), 200);
}

// The right button pressed while the left one drags (real input, through the
// system's queue) ends the drag without its effect and does nothing else: no
// click, sort, move, new size or selection, the drag box gone, the mouse let
// go; releasing the left button afterwards over the grid does nothing either.
TEST_F(GridWindowTest, ARightPressDuringADragEndsItWithoutItsEffect) {
    TReportGrid& g = grid->Grid;
    TDragEffects effects(g);  // its handlers count into it
    TRgCustomColumn* program = effects.program;
    int cellClicks = 0;
    const std::vector<TDragCase> cases = DragCases();
    for (const TDragCase& c : cases) {
        const std::u16string first = g.GetCellText(0, 0);
        PointAt(c.down);
        Button(MOUSEEVENTF_LEFTDOWN);
        PointAt(c.to);
        ASSERT_TRUE(c.running()) << c.name;
        const int current = g.CurrentRow();
        g.OnCellClick = [&](TRgCustomGridControl*, int, int) { ++cellClicks; };
        Button(MOUSEEVENTF_RIGHTDOWN);
        EXPECT_FALSE(c.running()) << c.name;
        EXPECT_NE(::GetCapture(), wnd) << c.name;
        if (grid->DragBox()) {
            EXPECT_FALSE(::IsWindowVisible(grid->DragBox()->Handle())) << c.name;
        }
        Button(MOUSEEVENTF_RIGHTUP);
        PointAt(POINT{c.to.x + 2, c.to.y});
        Button(MOUSEEVENTF_LEFTUP);
        g.OnCellClick = nullptr;
        effects.ExpectNoneRunning(c.name);
        effects.ExpectNone(c.name, first);
        EXPECT_EQ(g.CurrentRow(), current) << c.name;
        EXPECT_EQ(cellClicks, 0) << c.name;
    }
    // A right press with no drag running still selects the cell under it.
    PointAt(POINT{program->ClientLeft() + 20, RowY(4)});
    Button(MOUSEEVENTF_RIGHTDOWN);
    Button(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(g.CurrentRow(), 4);
}

// The right button pressed before a drag of the left one began and let go
// during it (real input): the drag goes on holding the mouse, and the left
// release ends it with its effect.
TEST_F(GridWindowTest, ARightReleaseDuringADragThatBeganWithItHeldLeavesTheDragRunning) {
    TReportGrid& g = grid->Grid;
    TDragEffects effects(g);  // its handlers count into it
    const size_t count = DragCases().size();
    for (size_t k = 0; k < count; ++k) {
        const TDragCase c = DragCases()[k];  // where the last one's effect left things
        PointAt(c.down);
        Button(MOUSEEVENTF_RIGHTDOWN);
        Button(MOUSEEVENTF_LEFTDOWN);
        PointAt(c.to);
        ASSERT_TRUE(c.running()) << c.name;
        Button(MOUSEEVENTF_RIGHTUP);
        EXPECT_TRUE(c.running()) << c.name;
        EXPECT_EQ(::GetCapture(), wnd) << c.name;
        PointAt(POINT{c.to.x + 2, c.to.y});
        Button(MOUSEEVENTF_LEFTUP);
        effects.ExpectNoneRunning(c.name);
        EXPECT_NE(::GetCapture(), wnd) << c.name;
    }
    EXPECT_EQ(effects.headerClicks, 1);
    EXPECT_EQ(effects.rowMoves, 1);
    EXPECT_NE(effects.program->Width(), 160);
    int resized = 0;  // the row moved since
    for (int r = 0; r < g.RowCount(); ++r) resized += g.GetRowHeight(r) != effects.height1;
    EXPECT_EQ(resized, 1);
}

// A scale change of the form brings the grid along: its font and the
// columns' and headers' own, the row, header, input, footer and slide sizes,
// every row's height (one of its own too), the column widths and slide
// bounds; the rows stay tall enough for the grown text, and going back to
// 100 % gives every value again.
TEST_F(GridWindowTest, AScaleChangeBringsRowsColumnsAndFontsAlongAndBackExactly) {
    TReportGrid& g = grid->Grid;
    TRgCustomColumn* size = g.Columns().Item(1);
    TRgCustomColumn* rate = g.Columns().Item(2);
    size->SetFont(FontSpec{u"Tahoma", -13, 0, clWindowText});
    rate->Header.SetFont(FontSpec{u"Tahoma", -9, 0, clWindowText});
    g.SetRowHeight(2, 31);
    g.SetFooterSize(17);
    g.Columns().Item(0)->SlideBounds.SetWidth(101);
    struct TValues {
        std::vector<int> v;
        bool operator==(const TValues&) const = default;
    };
    auto values = [&] {
        TValues out;
        out.v = {g.Font().Height, size->Font().Height, rate->Header.Font().Height, g.RowSize(), g.HeaderSize(),
                 g.InputSize(), g.FooterSize(), g.SlideSize()};
        for (int r = 0; r < g.RowCount(); ++r) out.v.push_back(g.GetRowHeight(r));
        for (int k = 0; k < g.Columns().Count(); ++k) {
            const TRgCustomColumn* c = g.Columns().Item(k);
            const TRgSlideBounds& b = c->SlideBounds;
            out.v.insert(out.v.end(), {c->Font().Height, c->Width(), c->MinWidth, b.Left(), b.Top(), b.Right(), b.Bottom()});
        }
        return out;
    };
    const TValues at100 = values();
    ASSERT_EQ(g.Font().Height, -11);
    form->ChangeScale(150, 100);
    const TValues at150 = values();
    ASSERT_EQ(at150.v.size(), at100.v.size());
    for (size_t k = 0; k < at100.v.size(); ++k) EXPECT_EQ(at150.v[k], ::MulDiv(at100.v[k], 150, 100)) << "value " << k;
    // The grown text fits its row: the font's cell height against the row.
    {
        HDC screen = ::GetDC(nullptr);
        OwnedFont font(::CreateFontW(g.Font().Height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
        TEXTMETRICW tm{};
        {
            SelectObjectScope select(screen, font.Get());
            ::GetTextMetricsW(screen, &tm);
        }
        ::ReleaseDC(nullptr, screen);
        EXPECT_LE(tm.tmHeight, g.RowSize());
        EXPECT_LE(tm.tmHeight, g.HeaderSize());
    }
    Shoot("ScaledTo150");  // with AD_GRID_SHOTS set, to look at
    // A row added at the new scale takes the new row size.
    const int added = g.AddRow(1);
    EXPECT_EQ(g.GetRowHeight(added), g.RowSize());
    g.DeleteRow(added);
    form->ChangeScale(100, 150);
    EXPECT_EQ(values(), at100);
}


// A width change moves the right-anchored slides with the right edge: one
// anchored right only moves, one anchored on both sides grows; a slide
// anchored left stays. Narrowing again gives every bound back.
TEST_F(GridWindowTest, RightAnchoredSlidesFollowAWidthChange) {
    TReportGrid& g = grid->Grid;
    g.SetGridStyle(gsSlides);
    TRgSlideBounds& moves = g.Columns().Item(0)->SlideBounds;
    TRgSlideBounds& grows = g.Columns().Item(1)->SlideBounds;
    TRgSlideBounds& stays = g.Columns().Item(2)->SlideBounds;
    g.Columns().Item(0)->SlideAnchors = akTop | akRight;
    g.Columns().Item(1)->SlideAnchors = akLeft | akTop | akRight;
    moves.SetLeft(300);
    moves.SetWidth(80);
    grows.SetLeft(10);
    grows.SetWidth(200);
    stays.SetLeft(220);
    stays.SetWidth(60);
    test::PumpPending();
    auto bounds = [](const TRgSlideBounds& b) { return std::vector<int>{b.Left(), b.Top(), b.Width(), b.Height()}; };
    const std::vector<std::vector<int>> before{bounds(moves), bounds(grows), bounds(stays)};
    const int clientWidth = grid->ClientSize().cx;
    grid->SetBounds(grid->Left(), grid->Top(), grid->Width() + 37, grid->Height());
    test::PumpPending();
    ASSERT_EQ(grid->ClientSize().cx, clientWidth + 37);
    EXPECT_EQ(moves.Left(), 337);
    EXPECT_EQ(moves.Width(), 80);
    EXPECT_EQ(grows.Left(), 10);
    EXPECT_EQ(grows.Width(), 237);
    EXPECT_EQ(bounds(stays), before[2]);
    Shoot("SlidesWider");  // with AD_GRID_SHOTS set, to look at
    grid->SetBounds(grid->Left(), grid->Top(), grid->Width() - 37, grid->Height());
    test::PumpPending();
    EXPECT_EQ((std::vector<std::vector<int>>{bounds(moves), bounds(grows), bounds(stays)}), before);
}

// A grid scrolled to its last row and then made taller brings rows scrolled
// out at the top back while whole rows fit below the last one: the last row
// stays at the bottom, with less than a row of space under it, and the bar
// stays at its end. Rows of mixed heights and a hidden row among them.
TEST_F(GridWindowTest, AGridScrolledToTheEndAndMadeTallerShowsMoreRowsAbove) {
    TReportGrid& g = grid->Grid;
    g.BeginUpdate();
    for (int r = 0; r < 40; ++r) g.SetCellText(0, g.AddRow(1), u"More");
    g.EndUpdate(true);
    for (int r : {20, 31, 44}) g.SetRowHeight(r, 27);
    g.SetRowShown(37, false);
    test::PumpPending();
    // Scrolled to the middle, a taller grid only shows more rows below.
    g.ScrollToRow(24);
    test::PumpPending();
    const int middleTop = g.TopRow();
    ASSERT_GT(middleTop, 0);
    grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), grid->Height() + 40);
    test::PumpPending();
    EXPECT_EQ(g.TopRow(), middleTop);
    grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), grid->Height() - 40);
    const int last = g.RowCount() - 1;
    g.ScrollToRow(last);
    test::PumpPending();
    // The space under the last row, and the step of the shown row just above the top row.
    auto spaceBelowLast = [&] { return g.GetRowsRect().Bottom - (g.GetRowTop(last) + g.GetRowHeight(last) + g.LineWidths().RowSpacing - g.LineWidths().TopHighlight); };
    auto stepAboveTop = [&] {
        int r = g.TopRow() - 1;
        while (r >= 0 && !g.IsRowShown(r)) --r;
        return r < 0 ? INT_MAX : g.GetRowHeight(r) + g.LineWidths().RowSpacing;
    };
    ASSERT_EQ(g.LastFullyVisibleRow(), last);
    const int topBefore = g.TopRow();
    for (int grow : {5, 40, 61, 3, 130}) {
        SCOPED_TRACE(grow);
        grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), grid->Height() + grow);
        test::PumpPending();
        EXPECT_EQ(g.LastFullyVisibleRow(), last);
        EXPECT_GE(spaceBelowLast(), 0);
        EXPECT_LT(spaceBelowLast(), stepAboveTop());
        EXPECT_EQ(g.VertBar.Position(), g.GetShownRowCount() - g.FullyVisibleRowCount());
    }
    EXPECT_LT(g.TopRow(), topBefore);
    Shoot("TallerAtTheEnd");  // with AD_GRID_SHOTS set, to look at
}

// Two auto-size columns beside a fixed one keep their widths through scale
// changes there and back, again and again; the grid's window too.
TEST_F(GridWindowTest, AutoSizeColumnsComeBackAfterScaleChanges) {
    TReportGrid& g = grid->Grid;
    g.SetOptions(g.Options() | goIndicator);
    g.Columns().Item(0)->SetOptions(g.Columns().Item(0)->Options() | coAutoSize);
    g.Columns().Item(2)->SetOptions(g.Columns().Item(2)->Options() | coAutoSize);
    g.Columns().Item(0)->SetWidth(173);
    test::PumpPending();
    auto widths = [&] {
        std::vector<int> out{grid->Width(), grid->Height()};
        for (int k = 0; k < g.Columns().Count(); ++k) out.push_back(g.Columns().Item(k)->Width());
        return out;
    };
    const std::vector<int> at100 = widths();
    for (int round = 0; round < 2; ++round) {
        form->ChangeScale(150, 100);
        test::PumpPending();
        // The auto-size columns fill the client at the new scale too.
        EXPECT_EQ(g.Columns().TotalWidth() + g.IndicatorSize(), grid->ClientSize().cx) << "round " << round;
        form->ChangeScale(100, 150);
        test::PumpPending();
        EXPECT_EQ(widths(), at100) << "round " << round;
    }
}

// A grid scrolled to its last row keeps it at the bottom through scale
// changes up and down: rows scrolled out at the top come back only as far as
// whole rows at their new heights fit below the last one.
TEST_F(GridWindowTest, AGridScrolledToTheEndKeepsItsLastRowThroughScaleChanges) {
    TReportGrid& g = grid->Grid;
    g.BeginUpdate();
    for (int r = 0; r < 40; ++r) g.SetCellText(0, g.AddRow(1), u"More");
    g.EndUpdate(true);
    const int last = g.RowCount() - 1;
    g.ScrollToRow(last);
    test::PumpPending();
    ASSERT_EQ(g.LastFullyVisibleRow(), last);
    auto spaceBelowLast = [&] {
        return g.GetRowsRect().Bottom - (g.GetRowTop(last) + g.GetRowHeight(last) + g.LineWidths().RowSpacing -
                                         g.LineWidths().TopHighlight);
    };
    const struct {
        int M, D;
    } scales[] = {{125, 100}, {100, 125}, {150, 100}, {100, 150}};
    for (const auto& scale : scales) {
        SCOPED_TRACE(std::to_string(scale.D) + " % to " + std::to_string(scale.M) + " %");
        form->ChangeScale(scale.M, scale.D);
        test::PumpPending();
        EXPECT_EQ(g.LastFullyVisibleRow(), last) << "rows " << g.TopRow() << " on, space below the last "
                                                 << spaceBelowLast();
        EXPECT_GE(spaceBelowLast(), 0);
        EXPECT_LT(spaceBelowLast(), g.RowSize() + g.LineWidths().RowSpacing) << "a whole row above would fit";
        EXPECT_EQ(g.VertBar.Position(), g.GetShownRowCount() - g.FullyVisibleRowCount());
    }
}

// A resize handler may free the grid's window, run by a resize of its own or
// by a scale change: nothing of the window is touched afterwards.
TEST_F(GridWindowTest, AResizeHandlerMayFreeTheGridWindow) {
    const struct {
        const char* Name;
        std::function<void(TReportGridWindow&)> Resize;
    } ways[] = {
        {"resized", [](TReportGridWindow& w) { w.SetBounds(w.Left(), w.Top(), w.Width() + 30, w.Height() + 20); }},
        {"scaled", [](TReportGridWindow& w) { w.ChangeScale(150, 100); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        auto* doomed = new TReportGridWindow(form.get());
        doomed->SetParent(form.get());
        doomed->SetBounds(20, 20, 200, 120);
        doomed->Grid.Columns().AddNew<TRgTextColumn>()->SetWidth(80);
        for (int r = 0; r < 12; ++r) doomed->Grid.SetCellText(0, doomed->Grid.AddRow(1), u"Row");
        ASSERT_TRUE(doomed->Handle());
        test::PumpPending();
        int ran = 0;
        doomed->OnResize = [&](TObject*) {
            if (ran++) return;
            delete doomed;
            doomed = nullptr;
        };
        test::FreedMemoryWatch watch;
        way.Resize(*doomed);
        EXPECT_EQ(watch.WrittenAfterFree(), 0) << "memory written to after it was freed";
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(doomed, nullptr);
        delete doomed;
    }
}

}  // namespace
}  // namespace ad::grid
