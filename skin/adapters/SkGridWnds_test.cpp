// Grid adapters: colours set through the properties a control publishes
// (others skipped), put back when the adapter goes ("no colour" as the face
// colour), the extended grid's conditional properties, and the track
// position handed to a data grid before it scrolls.
#include "skin/adapters/SkGridWnds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/Color.h"
#include "framework/Forms.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin::adapters {
namespace {

using namespace test;

// A control of another library: it publishes what its map holds.
class TPublishedGrid : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::map<std::string, int64_t, std::less<>> Props;
    bool HasPublishedProp(std::string_view path) const override { return Props.find(path) != Props.end(); }
    bool GetPublishedOrdProp(std::string_view path, int64_t& value) const override {
        const auto it = Props.find(path);
        if (it == Props.end()) return false;
        value = it->second;
        return true;
    }
    bool SetPublishedOrdProp(std::string_view path, int64_t value) override {
        const auto it = Props.find(path);
        if (it == Props.end()) return false;
        it->second = value;
        return true;
    }
};

struct TGridForm {
    TAdapterSkinFixture skin{ItemViewSkin()};
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPublishedGrid* grid = new TPublishedGrid(form.get());
    TGridForm() {
        form->SetBounds(60, 60, 320, 260);
        grid->SetParent(form.get());
        grid->SetBounds(10, 10, 200, 150);
    }
    template <class T>
    TSkAdapterPtr<T> Attach() {
        TSkSkinParams params;
        params.Control = grid;
        auto adapter = TSkMainWnd::Create<T>(grid->Handle(), nullptr, &skin.Manager, params);
        // The manager's refresh applies the skin's colours (a shown grid gets them when it paints).
        ::SendMessageW(grid->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH),
                       reinterpret_cast<LPARAM>(&skin.Manager));
        return adapter;
    }
};

TColor Blend(TColor a, TColor b, int weight) { return TColor(BlendTwoColors(a, b, uint8_t(weight)) & 0xFFFFFF); }

TEST(SkGridWnd, ColoursGoThroughPublishedPropertiesOnlyAndComeBackWithTheAdapter) {
    TGridForm f;
    const int64_t title = 0x123456, line = 0x00AA00;
    f.grid->Props = {{"FixedColor", clBtnFace},
                     {"TitleFont.Color", title},
                     {"ControlLook.FixedGradientFrom", clNone},
                     {"GridLineColor", line}};  // set only with "ControlLook", which it lacks
    auto adapter = f.Attach<TSkGridWnd>();
    const TSkGridPalette p = adapter->Palette();
    struct Case {
        const char* path;
        int64_t skinned, restored;
    };
    const Case cases[] = {
        {"FixedColor", p.Form, clBtnFace},
        {"TitleFont.Color", p.Text, title},
        {"ControlLook.FixedGradientFrom", Blend(p.Form, p.EditBack, 127), clBtnFace},  // no colour comes back as face
        {"GridLineColor", line, line},
    };
    for (const Case& c : cases) EXPECT_EQ(f.grid->Props[c.path], c.skinned) << c.path;
    EXPECT_EQ(f.grid->Props.size(), 4u) << "no property is made up";
    adapter.reset();
    for (const Case& c : cases) EXPECT_EQ(f.grid->Props[c.path], c.restored) << c.path;
}

TEST(SkGridEhWnd, RowColoursAndGroupingColourAreSetOnlyWhereTheirConditionHolds) {
    struct Case {
        const char* name;
        int64_t even, odd, parentColor;
        bool rowsSkinned, groupingSkinned;
    };
    const Case cases[] = {
        {"rows differ, grouping follows its parent", 0x111111, 0x222222, 1, true, true},
        {"rows alike, grouping has its own colour", 0x111111, 0x111111, 0, false, false},
    };
    for (const Case& c : cases) {
        TGridForm f;
        f.grid->Props = {{"EvenRowColor", c.even},
                         {"OddRowColor", c.odd},
                         {"DataGrouping.Color", 0x333333},
                         {"DataGrouping.ParentColor", c.parentColor},
                         {"IndicatorParams.FillStyle", 0}};
        auto adapter = f.Attach<TSkGridEhWnd>();
        const TSkGridPalette p = adapter->Palette();
        EXPECT_EQ(f.grid->Props["EvenRowColor"], c.rowsSkinned ? p.EvenRow : c.even) << c.name;
        EXPECT_EQ(f.grid->Props["OddRowColor"], c.rowsSkinned ? p.OddRow : c.odd) << c.name;
        EXPECT_EQ(f.grid->Props["DataGrouping.Color"], c.groupingSkinned ? Blend(0xFFFFFF, p.Form, 26) : 0x333333)
            << c.name;
        EXPECT_EQ(f.grid->Props["IndicatorParams.FillStyle"], 2) << c.name;
        adapter.reset();
        EXPECT_EQ(f.grid->Props["EvenRowColor"], c.even) << c.name;
        EXPECT_EQ(f.grid->Props["IndicatorParams.FillStyle"], 0) << c.name;
    }
}

TEST(SkGridWnd, ADataGridIsScrolledToTheThumbsTrackPosition) {
    struct Case {
        const char* name;
        bool dataSource;
        int expected;
    };
    for (const Case& c : {Case{"data grid", true, 40}, Case{"plain grid", false, 0}}) {
        TGridForm f;
        if (c.dataSource) f.grid->Props = {{"DataSource", 1}};
        HWND wnd = f.grid->Handle();
        ::SetScrollRange(wnd, SB_VERT, 0, 100, FALSE);
        auto adapter = f.Attach<TSkGridWnd>();
        adapter->VertBar().ScrollInfo.nTrackPos = 40;
        ::SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
        EXPECT_EQ(::GetScrollPos(wnd, SB_VERT), c.expected) << c.name;
    }
}

// A grid with a vertical bar of 100 positions, adapted.
struct TBarGrid : TGridForm {
    HWND wnd = grid->Handle();
    TSkAdapterPtr<TSkGridWnd> adapter;
    explicit TBarGrid(std::function<void(HWND)> below = nullptr) {
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        ::SetScrollRange(wnd, SB_VERT, 0, 100, FALSE);
        ::ShowScrollBar(wnd, SB_VERT, TRUE);
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
        if (below) below(wnd);
        adapter = Attach<TSkGridWnd>();
        form->Show();
        ad::test::PumpPending();
    }
};

LPARAM ClientPoint(HWND wnd, POINT screen) {
    ::ScreenToClient(wnd, &screen);
    return MAKELPARAM(WORD(short(screen.x)), WORD(short(screen.y)));
}

// The left button released over the bar after a press on it ends the bar's
// press and never reaches the grid's cells; any other release is the grid's
// (a drag of its own may have gone onto the bar).
TEST(SkGridWnd, OnlyAReleaseThatEndsAPressOnTheBarStaysFromTheGrid) {
    struct Case {
        const char* name;
        bool press;   // the up-arrow was pressed first
        bool overBar; // where the button comes up
        bool reachesGrid;
    };
    const Case cases[] = {{"press on the arrow, released on the bar", true, true, false},
                          {"press on the arrow, released on the cells", true, false, true},
                          {"released on the bar without a press", false, true, true},
                          {"released on the cells", false, false, true}};
    for (const Case& c : cases) {
        std::unique_ptr<TSpy> spy;
        TBarGrid f([&](HWND wnd) { spy = std::make_unique<TSpy>(wnd); });
        ASSERT_TRUE(f.adapter->VertBar().Visible) << c.name;
        const TRect bar = f.adapter->BarRect(f.adapter->VertBar());
        const POINT arrow{(bar.Left + bar.Right) / 2, bar.Top + 3};
        if (c.press) {
            ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(arrow.x, arrow.y));
            ASSERT_EQ(::GetCapture(), f.wnd) << c.name;
        } else {
            ::SetCapture(f.wnd);  // as a drag of the grid's own holds the mouse
        }
        spy->Seen.clear();
        RECT window{};
        ::GetWindowRect(f.wnd, &window);
        const POINT at = c.overBar ? arrow : POINT{window.left + 20, window.top + 20};
        ::SendMessageW(f.wnd, WM_LBUTTONUP, 0, ClientPoint(f.wnd, at));
        EXPECT_EQ(spy->Saw(WM_LBUTTONUP), c.reachesGrid) << c.name;
        if (c.press) {
            EXPECT_NE(::GetCapture(), f.wnd) << c.name << ": the press is over";
            spy->Seen.clear();
            ::SendMessageW(f.wnd, WM_TIMER, 0xFFFD, 0);
            ::SendMessageW(f.wnd, WM_TIMER, 0xFFFE, 0);
            EXPECT_FALSE(spy->Saw(WM_VSCROLL)) << c.name << ": the arrow repeats no more";
        }
        if (::GetCapture() == f.wnd) ::ReleaseCapture();
    }
}

// Printed, the grid paints its cells at the client's place in the window,
// never over its frame or its skinned bar.
TEST(SkGridWnd, APrintedGridHasItsCellsInsideTheFrameAndBesideTheBar) {
    constexpr COLORREF kCells = RGB(0xC8, 0x10, 0x30);
    std::unique_ptr<TWindowSubclass> painter;
    TBarGrid f([&](HWND wnd) {
        painter = std::make_unique<TWindowSubclass>(wnd, [](TMessage& m) {
            if (m.Msg != WM_PAINT || !m.WParam) return false;
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            OwnedBrush brush(::CreateSolidBrush(kCells));
            const RECT all{-100, -100, 1000, 1000};
            ::FillRect(dc, &all, brush.Get());
            m.Result = 0;
            return true;
        });
    });
    RECT window{}, client{};
    ::GetWindowRect(f.wnd, &window);
    ::GetClientRect(f.wnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(f.wnd, &origin);
    const int left = origin.x - window.left, top = origin.y - window.top;
    const int width = window.right - window.left, height = window.bottom - window.top;
    const auto image = ad::test::PrintInto(f.wnd, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT, width, height);
    EXPECT_EQ(image.At(left, top), kCells);
    EXPECT_EQ(image.At(left + client.right - 1, top + client.bottom - 1), kCells);
    EXPECT_NE(image.At(left + client.right, top + 2), kCells) << "the bar";
    // The section has no border mask: it draws no frame, and the cells reach the window's edge.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}

}  // namespace
}  // namespace ad::skin::adapters
