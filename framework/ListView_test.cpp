// The list view's image lists: the control never destroys them, and a shared
// list (the shell's) is shown but never changed.
#include "framework/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Forms.h"
#include "framework/ShellIcon.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/ListViewTestKit.h"

namespace ad {
namespace {

TEST(ListView, ItsWindowLeavesTheImageListsItShows) {
    auto form = std::make_unique<TForm>(nullptr);
    auto* images = new TImageList(form.get(), 16, 16);
    ASSERT_EQ(images->AddIcon(IconRef(::LoadIconW(nullptr, IDI_APPLICATION))), 0);
    auto* list = new TListView(form.get());
    list->SetParent(form.get());
    list->SetSmallImages(images);
    list->SetLargeImages(images);
    HWND wnd = list->Handle();
    ASSERT_TRUE(::IsWindow(wnd));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageW(wnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images->Handle());
    delete list;  // its window goes; the list's owner is the form
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(::ImageList_GetImageCount(images->Handle()), 1);
}

TEST(ListView, ASharedImageListIsShownButNeverChanged) {
    for (TShellIconSize size : {TShellIconSize::Small, TShellIconSize::Large}) {
        HIMAGELIST system = ShellImageList(size);
        ASSERT_NE(system, nullptr);
        int count = ::ImageList_GetImageCount(system);
        ASSERT_GT(count, 0);
        {
            TImageList shared(nullptr, system);
            EXPECT_TRUE(shared.Shared());
            EXPECT_EQ(shared.Width(), ::GetSystemMetrics(size == TShellIconSize::Small ? SM_CXSMICON : SM_CXICON));
            EXPECT_EQ(shared.AddIcon(IconRef(::LoadIconW(nullptr, IDI_APPLICATION))), -1);
            shared.Clear();
            EXPECT_EQ(shared.Count(), count);
        }
        EXPECT_EQ(::ImageList_GetImageCount(system), count);  // not destroyed with the component
    }
}

// A paint of a list of icons asks the owner only for the rows it shows,
// however many rows the list holds and however the count grew (the rows of a
// scan arrive in groups; a new choice starts again from few), and every row
// has a place of its own.
TEST(ListView, APaintOfIconsAsksOnlyForTheRowsItShows) {
    for (TViewStyle style : {TViewStyle::vsIcon, TViewStyle::vsSmallIcon}) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 400, 300);
        auto* list = new TListView(&form);
        list->SetParent(&form);
        list->SetBounds(0, 0, 380, 280);
        list->SetViewStyle(style);
        int asked = 0;
        list->OnData = [&](TObject*, int index, TListItemData& item) {
            ++asked;
            item.Caption = "Program " + std::to_string(index);
        };
        form.Show();
        HWND wnd = list->Handle();
        for (int count : {50, 2000, 2500, 10, 3000}) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << ", " << count << " rows");
            list->SetItemCount(count);
            ::UpdateWindow(wnd);
            asked = 0;
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EXPECT_GT(asked, 0);
            EXPECT_LT(asked, 200);
            POINT first{}, last{};
            ASSERT_TRUE(::SendMessageW(wnd, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first)));
            ASSERT_TRUE(::SendMessageW(wnd, LVM_GETITEMPOSITION, count - 1, reinterpret_cast<LPARAM>(&last)));
            EXPECT_GT(last.y, first.y);
        }
    }
}

// Icons shown, then the report view: between the column header and the
// first row the list's background shows, not what the icons left there,
// with the rows kept and with the list emptied after the change. Read from
// the list's own DC, as its paints left it.
TEST(ListView, TheReportViewLeavesNothingOfTheIconsUnderItsHeader) {
    for (bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "rows kept");
        TForm form(nullptr);
        form.SetBounds(0, 0, 400, 300);
        auto* images = new TImageList(&form, 32, 32);
        ASSERT_EQ(images->AddIcon(IconRef(::LoadIconW(nullptr, IDI_APPLICATION))), 0);
        auto* list = new TListView(&form);
        list->SetParent(&form);
        list->SetBounds(0, 0, 380, 280);
        list->AddColumn("Name", 150);
        list->SetLargeImages(images);
        list->SetSmallImages(images);
        list->OnData = [](TObject*, int index, TListItemData& item) {
            item.Caption = "Program " + std::to_string(index);
            item.ImageIndex = 0;
        };
        list->SetItemCount(20);
        form.Show();
        HWND wnd = list->Handle();
        ::UpdateWindow(wnd);
        list->SetViewStyle(TViewStyle::vsReport);
        ::UpdateWindow(wnd);
        const std::optional<RECT> band = test::BandUnderHeader(wnd);
        ASSERT_TRUE(band);
        if (emptied) {
            list->SetItemCount(0);
            ::UpdateWindow(wnd);
        }
        EXPECT_EQ(test::OffBackgroundPixels(wnd, *band), 0) << "rows " << band->top << " to " << band->bottom - 1;
    }
}

// The messages the calling thread's windows are sent while it lives (only
// the given one when one is given).
class TSentCount {
public:
    explicit TSentCount(UINT only = 0)
        : hook_(::SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, ::GetCurrentThreadId())) {
        count_ = 0;
        only_ = only;
    }
    ~TSentCount() { ::UnhookWindowsHookEx(hook_); }
    TSentCount(const TSentCount&) = delete;
    TSentCount& operator=(const TSentCount&) = delete;
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l) {
        if (code == HC_ACTION && (!only_ || reinterpret_cast<const CWPSTRUCT*>(l)->message == only_)) ++count_;
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline int count_ = 0;
    static inline UINT only_ = 0;
    HHOOK hook_;
};

// Choosing a row of a long report list (the end of a scan chooses one) moves
// the selection and the focus from the row that held them, without a visit
// to every row of the list: the messages it costs do not grow with the rows.
// A list filling the form, its rows named "Program <index>".
TListView* NumberedList(TForm& form) {
    form.SetBounds(0, 0, 400, 300);
    auto* list = new TListView(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 380, 280);
    list->AddColumn("Name", 150);
    list->OnData = [](TObject*, int index, TListItemData& item) { item.Caption = "Program " + std::to_string(index); };
    return list;
}

TEST(ListView, ChoosingARowOfALongListTouchesOnlyTheRowsThatChange) {
    TForm form(nullptr);
    TListView* list = NumberedList(form);
    list->AddColumn("Location", 150);
    list->SetViewStyle(TViewStyle::vsReport);
    constexpr int kRows = 5000;
    list->SetItemCount(kRows);
    form.Show();
    HWND wnd = list->Handle();
    ::UpdateWindow(wnd);
    struct TStep {
        int row;         // chosen
        int selected;    // then selected and focused (-1: none selected)
    };
    const TStep steps[] = {{0, 0}, {4000, 4000}, {4000, 4000}, {17, 17}, {-1, -1}, {kRows - 1, kRows - 1}};
    for (const TStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "row " << step.row);
        int sent = 0;
        {
            TSentCount count;
            list->SetSelectedIndex(step.row);
            sent = count.Count();
        }
        EXPECT_LT(sent, 200);
        EXPECT_EQ(list->SelectedIndex(), step.selected);
        EXPECT_EQ(::SendMessageW(wnd, LVM_GETSELECTEDCOUNT, 0, 0), step.selected >= 0 ? 1 : 0);
        const int focused = int(::SendMessageW(wnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        if (step.selected >= 0) EXPECT_EQ(focused, step.selected);
        else EXPECT_EQ(focused, -1);
    }
}

// A count the list already holds is not handed to the window again (Wine's
// report view lays its scroll bars and header out anew at each one), and the
// rows are painted again all the same: their data may have changed.
TEST(ListView, TheSameCountAgainIsNotHandedToTheWindow) {
    for (TViewStyle style : {TViewStyle::vsReport, TViewStyle::vsIcon}) {
        SCOPED_TRACE(style == TViewStyle::vsReport ? "report" : "icons");
        TForm form(nullptr);
        TListView* list = NumberedList(form);
        list->SetViewStyle(style);
        list->SetItemCount(3);
        form.Show();
        HWND wnd = list->Handle();
        ::UpdateWindow(wnd);
        const struct {
            int count;
            int sent;  // LVM_SETITEMCOUNT messages
        } steps[] = {{3, 0}, {0, 1}, {0, 0}, {-5, 0}, {40, 1}, {40, 0}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "count " << step.count);
            int sent = 0;
            {
                TSentCount count(LVM_SETITEMCOUNT);
                list->SetItemCount(step.count);
                sent = count.Count();
            }
            EXPECT_EQ(sent, step.sent);
            EXPECT_EQ(list->ItemCount(), std::max(step.count, 0));
            EXPECT_EQ(::SendMessageW(wnd, LVM_GETITEMCOUNT, 0, 0), std::max(step.count, 0));
            EXPECT_TRUE(::GetUpdateRect(wnd, nullptr, FALSE));
            ::UpdateWindow(wnd);
        }
    }
}

// The rows of a list of icons arrive in groups (a scan hands them over as it
// finds them): after each count the vertical range reaches the last row, so
// that the bar, End, the wheel and the arrows get to every row.
TEST(ListView, TheScrollRangeOfIconsReachesTheLastRowAfterEachCount) {
    for (TViewStyle style : {TViewStyle::vsIcon, TViewStyle::vsSmallIcon}) {
        TForm form(nullptr);
        TListView* list = NumberedList(form);
        list->SetViewStyle(style);
        form.Show();
        HWND wnd = list->Handle();
        for (int count : {32, 60, 61, 200, 10, 0, 400}) {
            SCOPED_TRACE(testing::Message() << (style == TViewStyle::vsIcon ? "icons" : "small icons") << ", " << count
                                            << " rows");
            list->SetItemCount(count);
            EXPECT_TRUE(test::VerticalRangeReachesLastRow(wnd));
        }
    }
}

// A caller that holds the list's drawing off for a batch of changes keeps
// that hold through every new count: drawing comes back on with the
// caller's own WM_SETREDRAW, and the range then reaches the last row. Without
// a hold, drawing is on again after each count.
TEST(ListView, ACountGivenWhileTheCallerHoldsDrawingOffKeepsTheHold) {
    for (TViewStyle style : {TViewStyle::vsIcon, TViewStyle::vsSmallIcon}) {
        SCOPED_TRACE(style == TViewStyle::vsIcon ? "icons" : "small icons");
        TForm form(nullptr);
        TListView* list = NumberedList(form);
        list->SetViewStyle(style);
        list->SetItemCount(10);
        form.Show();
        HWND wnd = list->Handle();
        std::vector<WPARAM> redraws;  // what reaches the window
        TWindowSubclass spy(wnd, [&](TMessage& m) {
            if (m.Msg == WM_SETREDRAW) redraws.push_back(m.WParam);
            return false;
        });
        ::SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
        for (int count : {60, 200, 61}) list->SetItemCount(count);
        EXPECT_EQ(std::count(redraws.begin(), redraws.end(), WPARAM(TRUE)), 0) << "drawing stays off";
        ::SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
        EXPECT_TRUE(test::VerticalRangeReachesLastRow(wnd));
        redraws.clear();
        list->SetItemCount(400);
        EXPECT_TRUE(redraws.empty() || redraws.back() == TRUE) << "on again after a count given without a hold";
        EXPECT_TRUE(test::VerticalRangeReachesLastRow(wnd));
    }
}

TEST(ImageList, EveryRegisteredUserHearsEachChangeUntilItLeaves) {
    TImageList list(nullptr, 16, 16);
    int first = 0, second = 0, plain = 0;
    list.OnChange = [&] { ++plain; };
    {
        TChangeLink a, b;
        a.OnChange = [&] { ++first; };
        b.OnChange = [&] { ++second; };
        list.RegisterChanges(a);
        list.RegisterChanges(b);
        list.RegisterChanges(a);  // once is enough
        EXPECT_EQ(a.Sender(), &list);
        list.Change();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        list.UnRegisterChanges(a);
        EXPECT_EQ(a.Sender(), nullptr);
        list.Change();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 2);
    }  // b leaves by going
    list.Change();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(plain, 3);

    // A user that makes another leave while being told: the one that left hears nothing more.
    TChangeLink late;
    {
        TImageList gone(nullptr, 16, 16);
        TChangeLink leaver;
        int lateTold = 0;
        leaver.OnChange = [&] { gone.UnRegisterChanges(late); };
        late.OnChange = [&] { ++lateTold; };
        gone.RegisterChanges(leaver);
        gone.RegisterChanges(late);
        gone.Change();
        EXPECT_EQ(lateTold, 0);
        gone.RegisterChanges(late);
    }  // a link outlives its list: it has no sender any more
    EXPECT_EQ(late.Sender(), nullptr);
}

// A scale change of the form brings the report's columns along, the width
// the user gave one too, and going back to 100 % gives each width again; the
// header grows with the font.
TEST(ListView, AScaleChangeBringsTheColumnsAlongAndBackExactly) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* list = new TListView(&form);
    list->SetParent(&form);
    list->SetBounds(4, 4, 380, 250);
    list->SetViewStyle(TViewStyle::vsReport);
    list->AddColumn("Name", 120);
    list->AddColumn("Path", 80);
    list->AddColumn("Size", 51);
    HWND wnd = list->Handle();
    ::SendMessageW(wnd, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(101, 0));  // as the user drags it
    auto widths = [wnd] {
        std::vector<int> out;
        for (int k = 0; k < 3; ++k) out.push_back(static_cast<int>(::SendMessageW(wnd, LVM_GETCOLUMNWIDTH, k, 0)));
        return out;
    };
    auto headerHeight = [wnd] {
        RECT r{};
        ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(wnd, LVM_GETHEADER, 0, 0)), &r);
        return r.bottom - r.top;
    };
    const std::vector<int> at100 = widths();
    ASSERT_EQ(at100, (std::vector<int>{120, 101, 51}));
    const int header100 = headerHeight();
    form.ChangeScale(150, 100);
    EXPECT_EQ(widths(), (std::vector<int>{180, 152, 77}));
    EXPECT_GT(headerHeight(), header100);
    form.ChangeScale(100, 150);
    EXPECT_EQ(widths(), at100);
    EXPECT_EQ(headerHeight(), header100);
    // Scaled while the list shows icons, the columns come along all the same.
    list->SetViewStyle(TViewStyle::vsIcon);
    form.ChangeScale(150, 100);
    list->SetViewStyle(TViewStyle::vsReport);
    EXPECT_EQ(widths(), (std::vector<int>{180, 152, 77}));
}

}  // namespace
}  // namespace ad
