// The edit adapter: colours and frame by focus, the colours and the client
// given back when the skin goes, a print composed once, an empty list box's
// top index, and repeated attach/detach without leaks.
#include "skin/adapters/SkEditWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkGridWnds.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/skConst.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::ShownPixel;

// The width of the skin's vertical bar for every adapter made by AttachEdit. The restore test
// builds its client width from it: with a 17-pixel system bar and 2-pixel edges, the skinned
// client is 17 − 24 + 4 = −3, so 3 pixels narrower than the native one.
constexpr int kBarWidth = 24;

// Passes no skin data of its own, unlike the engine test, where the data comes from the control.
// The control is null for foreign windows, which have no class-library colours to save or apply.
TSkAdapterPtr<TSkEditWnd> AttachEdit(HWND wnd, TSkinManager& manager, TWinControl* control = nullptr) {
    TSkSkinParams params;
    params.Control = control;
    params.VertScrollWidth = kBarWidth;
    return TSkMainWnd::Create<TSkEditWnd>(wnd, nullptr, &manager, params);
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// A memo as other libraries make them: it publishes the colour it takes
// while focused.
class TFocusColorMemo : public TMemo {
public:
    using TMemo::TMemo;
    // The value the restore test expects back once the skin or adapter goes. While attached, the
    // adapter writes the section's normal colour here, and the test checks that colour.
    int64_t FocusColor = 0x00ABCDEF;
    // Only this one path is published. Every other path answers false, so the adapter's lookup of
    // "FocusColor" is the only one that succeeds.
    bool HasPublishedProp(std::string_view path) const override { return path == "FocusColor"; }
    bool GetPublishedOrdProp(std::string_view path, int64_t& value) const override {
        if (path != "FocusColor") return false;
        value = FocusColor;
        return true;
    }
    // The only way anything outside can change FocusColor. The adapter's write of the section
    // colour must come through here.
    bool SetPublishedOrdProp(std::string_view path, int64_t value) override {
        if (path != "FocusColor") return false;
        FocusColor = value;
        return true;
    }
};

// A shown form with a memo of 100 lines and a button to take the focus.
struct TMemoForm {
    // Children are made, parented and sized before Show. Making the button active means the memo
    // starts unfocused, which the focus test relies on when it expects the normal colour at
    // attach. The pump lets the shown form's pending messages settle before a test attaches.
    TMemoForm() {
        form->SetBounds(60, 60, 320, 240);
        memo = new TFocusColorMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 200, 150);
        memo->SetText(Lines(100));
        button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(220, 10, 80, 24);
        form->SetActiveControl(button);  // the memo opens without the focus
        form->Show();
        ad::test::PumpPending();
    }
    // The unique_ptr frees the form when the fixture goes out of scope. The struct's raw pointers
    // own nothing.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    // A list box of the library put on the form.
    TListBox* AddList(int x, int y, int w, int h) {
        // Added after the form is already shown, so the list box gets its window at once. The
        // tests take its Handle right after.
        auto* list = new TListBox(form.get());
        list->SetParent(form.get());
        list->SetBounds(x, y, w, h);
        return list;
    }
    TFocusColorMemo* memo = nullptr;
    TButton* button = nullptr;
};

TEST(SkEditWnd, FocusGivesTheHotColourAndFrameAndLosingItTheNormalOnes) {
    TAdapterSkinFixture skin;
    TMemoForm f;
    auto adapter = AttachEdit(f.memo->Handle(), skin.Manager, f.memo);
    // The size is read before any focus change, so both prints use the same image size.
    const int w = f.memo->Width(), h = f.memo->Height();
    EXPECT_EQ(f.memo->Color(), kEditNormal);
    EXPECT_EQ(f.memo->Font().Color(), kEditFontColor);

    struct Step {
        const char* name;
        TWinControl* focus;
        TColor expected;
    };
    // Focus goes to the memo first, then to the button. The second step proves that losing focus
    // takes the hot colour back, not just that the memo starts normal.
    const Step steps[] = {{"focused", f.memo, kEditHot}, {"focus gone", f.button, kEditNormal}};
    for (const Step& s : steps) {
        ::SetFocus(s.focus->Handle());
        ad::test::PumpPending();
        EXPECT_EQ(f.memo->Color(), s.expected) << s.name;
        // The section has no border mask: the client, in the state's colour, takes the edge.
        const auto shown = PrintInto(f.memo->Handle(), WM_PRINT, PRF_NONCLIENT | PRF_CLIENT, w, h);
        // The middle of the left edge and the middle of the top edge. Both must be in the state's
        // colour, because no frame is drawn over the edge.
        EXPECT_EQ(shown.At(0, h / 2), s.expected) << s.name;
        EXPECT_EQ(shown.At(w / 2, 0), s.expected) << s.name;
    }
}

TEST(SkEditWnd, TheSavedColoursAndTheWholeClientComeBackWhenTheSkinOrTheAdapterGoes) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        bool freeAdapter;  // else the skin is removed
    };
    // A fresh form per case, so the second case starts from its own colours, not from what the
    // first case restored.
    const Case cases[] = {{"skin removed", false}, {"adapter freed while the window lives", true}};
    for (const Case& c : cases) {
        TMemoForm f;
        // Set before attaching, so SaveColors keeps these values, not the defaults, and the test
        // can tell them apart from kEditNormal.
        const TColor ownColor = 0x00123456, ownFont = 0x00654321;
        f.memo->SetColor(ownColor);
        f.memo->Font().SetColor(ownFont);
        // Measured before the adapter comes: the width that must return after either way of
        // letting the skin go.
        RECT native{};
        ::GetClientRect(f.memo->Handle(), &native);

        auto adapter = AttachEdit(f.memo->Handle(), skin.Manager, f.memo);
        RECT skinned{};
        ::GetClientRect(f.memo->Handle(), &skinned);
        // The skin's bar, and the sunken edge the unframed section gives the client.
        EXPECT_EQ(skinned.right, native.right + ::GetSystemMetrics(SM_CXVSCROLL) - kBarWidth +
                                     2 * ::GetSystemMetrics(SM_CXEDGE));
        EXPECT_EQ(f.memo->Color(), kEditNormal) << c.name;
        EXPECT_EQ(f.memo->FocusColor, kEditNormal) << c.name;

        // The two ways to let the skin go. One frees the adapter while the window lives. The other
        // sends the skin command SKC_SKINREMOVED with the manager's address in LPARAM.
        if (c.freeAdapter) adapter.reset();
        else ::SendMessageW(f.memo->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_SKINREMOVED), LPARAM(&skin.Manager));
        EXPECT_EQ(f.memo->Color(), ownColor) << c.name;
        EXPECT_EQ(f.memo->Font().Color(), ownFont) << c.name;
        EXPECT_EQ(f.memo->FocusColor, 0x00ABCDEF) << c.name;
        RECT after{};
        ::GetClientRect(f.memo->Handle(), &after);
        // Right and bottom both match the native client, so the bar and edge widening are fully
        // undone.
        EXPECT_EQ(after.right, native.right) << c.name;
        EXPECT_EQ(after.bottom, native.bottom) << c.name;
    }
}

TEST(SkEditWnd, APrintComposesFrameBarsAndTheControlsOwnPaintingOnce) {
    TAdapterSkinFixture skin;
    THostWindow host;
    // A foreign edit: no class-library control, so no Color property for the adapter to set.
    HWND memo = host.AddChild(L"EDIT", ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 200, 150);
    ::SetWindowTextA(memo, Lines(100).c_str());
    // The spy is made before the adapter. Its count must come to exactly one WM_PAINT or
    // WM_PRINTCLIENT per print, so the edit's own painting is neither skipped nor repeated.
    TSpy below(memo);
    auto adapter = AttachEdit(memo, skin.Manager);
    const int w = 200, h = 150;

    const auto image = PrintInto(memo, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT, w, h);
    int paints = 0;
    // A bool adds as 0 or 1, so this counts the matching messages.
    for (const TMessage& m : below.Seen) paints += m.Msg == WM_PAINT || m.Msg == WM_PRINTCLIENT;
    EXPECT_EQ(paints, 1);
    // The section has no border mask: the edge is the client's, painted by the edit.
    EXPECT_EQ(image.At(0, h / 2), ::GetSysColor(COLOR_WINDOW)) << "client at the edge";
    RECT window{};
    ::GetWindowRect(memo, &window);
    // BarRect is compared after subtracting the screen-based window origin, which turns it into
    // image coordinates. With the window at left 100 and the bar at 276, the sample is at x 178.
    // Two pixels in from the top finds the first arrow, three up from the bottom the second.
    const TRect bar = adapter->BarRect(adapter->VertBar());
    EXPECT_EQ(image.At(bar.Left - window.left + 2, bar.Top - window.top + 2), kArrowNormal) << "first arrow";
    EXPECT_EQ(image.At(bar.Left - window.left + 2, bar.Bottom - window.top - 3), kArrowNormal) << "second arrow";
}

TEST(SkEditWnd, ADisabledEditShowsItsTextFadedFromTheCacheAndAPasswordStaysHidden) {
    TAdapterSkinFixture skin;
    TMemoForm f;
    struct Case {
        const char* name;
        wchar_t password;
    };
    const Case cases[] = {{"plain edit", 0}, {"password edit", L'*'}};
    // The edits stack below the memo, which ends at 160. Each is 24 high and 30 apart, leaving a
    // 6-pixel gap.
    int top = 170;
    std::vector<int> inks;
    for (const Case& c : cases) {
        auto* edit = new TEdit(f.form.get());
        edit->PasswordChar = c.password;
        edit->SetParent(f.form.get());
        edit->SetBounds(10, top, 150, 24);
        top += 30;
        edit->SetText("MMMM");
        // Disabled before the adapter comes, so the first skinned paint already draws the faded
        // state.
        edit->SetEnabled(false);
        auto adapter = AttachEdit(edit->Handle(), skin.Manager, edit);
        ::RedrawWindow(edit->Handle(), nullptr, nullptr, kRedrawNow);
        const TSkinCacheImage& cache = *adapter->SkinData()->CacheImage;
        ASSERT_FALSE(cache.Empty()) << c.name;
        // The text's ink: darker than the cache's faded section around it.
        const uint32_t blank = GetPixel32(cache.View(), cache.Width() - 6, cache.Height() / 2) & 0xFFFFFF;
        int ink = 0;
        // Counts pixels in the left half that differ from the blank. The 3-pixel margin keeps the
        // frame out of the count.
        for (int y = 3; y < cache.Height() - 3; ++y)
            for (int x = 3; x < cache.Width() / 2; ++x) ink += (GetPixel32(cache.View(), x, y) & 0xFFFFFF) != blank;
        EXPECT_GT(ink, 10) << c.name << ": the text is drawn";
        // What the window shows is the cache.
        RECT r{};
        ::GetWindowRect(edit->Handle(), &r);
        // A whole-window DC, so its coordinates match the cache's.
        WindowDC dc(edit->Handle(), WindowDC::WholeWindow{});
        const COLORREF shown = ::GetPixel(dc.Get(), cache.Width() - 6, cache.Height() / 2);
        // The cache keeps red in bits 16–23, while GetPixel's COLORREF keeps red in the low byte.
        // The bytes are swapped before comparing.
        EXPECT_EQ(shown, RGB((blank >> 16) & 0xFF, (blank >> 8) & 0xFF, blank & 0xFF)) << c.name;
        inks.push_back(ink);
    }
    // inks[0] is the plain edit and inks[1] the password edit. The stars must leave less than half
    // the ink of "MMMM".
    EXPECT_LT(inks[1], inks[0] / 2) << "a password shows its stars, not the letters";
}

TEST(SkEditWnd, AnEmptyListBoxOfTheLibraryAnswersNoTopIndex) {
    TAdapterSkinFixture skin;
    TMemoForm f;
    TListBox* empty = f.AddList(220, 50, 80, 60);
    TListBox* filled = f.AddList(220, 120, 80, 60);
    filled->Items().Add("one");
    THostWindow host;
    HWND foreign = host.AddChild(L"LISTBOX", WS_VSCROLL, 0, 10, 10, 80, 60);
    struct Case {
        const char* name;
        HWND wnd;
        TWinControl* control;
        LRESULT expected;
    };
    // Only the class-library list box with no items answers −1. A foreign empty list box keeps the
    // system's answer, 0, because it has no control.
    const Case cases[] = {
        {"empty list box of the library", empty->Handle(), empty, -1},
        {"list box of the library with an item", filled->Handle(), filled, 0},
        {"empty foreign list box", foreign, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The adapter is freed at the end of each iteration, before the next window is attached.
        auto adapter = AttachEdit(c.wnd, skin.Manager, c.control);
        EXPECT_EQ(::SendMessageW(c.wnd, LB_GETTOPINDEX, 0, 0), c.expected) << c.name;
    }
}

TEST(SkEditWnd, AListBoxOfTheLibraryShowsTheSkinsColourUnderAndBesideItsItems) {
    TAdapterSkinFixture skin;
    TMemoForm f;
    TListBox* list = f.AddList(220, 50, 90, 120);
    for (const char* item : {"one", "two", "three"}) list->Items().Add(item);
    auto adapter = AttachEdit(list->Handle(), skin.Manager, list);
    ::RedrawWindow(list->Handle(), nullptr, nullptr, kRedrawFrameErasedNow);
    ad::test::PumpPending();
    RECT client{}, item{};
    ::GetClientRect(list->Handle(), &client);
    ::SendMessageW(list->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(list->Color(), kEditNormal);
    EXPECT_EQ(ShownPixel(list->Handle(), client.right - 3, client.bottom - 3), kEditNormal) << "below the items";
    EXPECT_EQ(ShownPixel(list->Handle(), item.right - 3, (item.top + item.bottom) / 2), kEditNormal) << "beside an item";
    list->SetFocus();
    ad::test::PumpPending();
    EXPECT_EQ(list->Color(), kEditHot);
    EXPECT_EQ(ShownPixel(list->Handle(), client.right - 3, client.bottom - 3), kEditHot) << "focused, below";
    EXPECT_EQ(ShownPixel(list->Handle(), item.right - 3, (item.top + item.bottom) / 2), kEditHot) << "focused, beside";
    // The button takes focus first, so the scroll below is checked in the normal colour, not the
    // hot one.
    f.button->SetFocus();
    // Thirty more items make the list scroll. Paging down checks that the newly exposed area is
    // painted in the skin's colour too.
    for (int i = 0; i < 30; ++i) list->Items().Add("more");
    ::SendMessageW(list->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    ad::test::PumpPending();
    ::GetClientRect(list->Handle(), &client);
    EXPECT_EQ(ShownPixel(list->Handle(), client.right - 3, client.bottom - 3), kEditNormal) << "scrolled";
}

TEST(SkEditWnd, TheEnginesScrollingControlGetsAnAdapterWhileItsSkinIsActive) {
    TAdapterSkinFixture skin;
    TMemoForm f;
    // The control's own scroll data. The manager and section are set, then the section indexes
    // resolved, before IsSkinActive can answer true.
    TSkinScrollWndData data(f.memo, false);
    data.ControlKind = ckEditAdapter;
    data.SetSkinManager(&skin.Manager);
    data.SetSkinSection("EDIT");
    data.ResolveSectionIndexes(false);
    ASSERT_TRUE(data.IsSkinActive());
    TSkAdapterPtr<TSkEditWnd> adapter;
    UpdateEditAdapter(data, adapter);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->SkinData(), &data) << "the control's own data";
    EXPECT_EQ(TSkMainWnd::GetAdapter(f.memo->Handle()), adapter.get());
    TSkEditWnd* first = adapter.get();
    // A second call while the adapter lives must keep the same object, not make a new one.
    UpdateEditAdapter(data, adapter);
    EXPECT_EQ(adapter.get(), first) << "kept while it lives";
    // With the manager inactive, the call frees the adapter and the window no longer maps to any
    // adapter.
    skin.Manager.SetActive(false);
    UpdateEditAdapter(data, adapter);
    EXPECT_EQ(adapter, nullptr) << "freed without a skin";
    EXPECT_EQ(TSkMainWnd::GetAdapter(f.memo->Handle()), nullptr);
}

// Whether an adapter turned the window's visual style off: the system tells
// the window (WM_THEMECHANGED) each time its theme is set.
TEST(SkEditWnd, TheEditFamilyKeepsTheVisualStyleUnlessItIsAComboBoxsSection) {
    // Visual styles need a system whose major version is at least 6.
    ASSERT_GE(OSVersionCode(), 6) << "a system with visual styles";
    TAdapterSkinFixture skin;
    THostWindow host;
    // Skin data given by the engine, without a control: a list view's and another.
    TSkinScrollWndData listViewData(static_cast<TWinControl*>(nullptr), false);
    listViewData.ControlKind = ckListView;
    TSkinScrollWndData otherData(static_cast<TWinControl*>(nullptr), false);
    otherData.ControlKind = ckEditAdapter;
    // Both data objects get the same manager and section, so only their ControlKind differs
    // between the two cases.
    for (TSkinScrollWndData* data : {&listViewData, &otherData}) {
        data->SetSkinManager(&skin.Manager);
        data->SetSkinSection("EDIT");
    }
    enum Kind { Edit, ListView, Grid, ComboList };
    struct Case {
        const char* name;
        Kind kind;
        const wchar_t* cls;
        const char* section;
        bool dialogChild;
        TSkinCommonData* data;
        bool repaint;
        bool turnedOff;
    } cases[] = {
        {"a memo", Edit, L"EDIT", "", false, nullptr, true, false},
        {"a list box", Edit, L"LISTBOX", "", false, nullptr, true, false},
        {"a list view", ListView, L"SysListView32", "", false, nullptr, true, false},
        {"a grid, even in a combo's section", Grid, L"EDIT", "COMBOBOX", false, nullptr, true, false},
        {"an edit in a combo's section", Edit, L"EDIT", "COMBOBOX", false, nullptr, true, true},
        {"a dialog's combo list", Edit, L"LISTBOX", "COMBOBOX", true, nullptr, true, true},
        {"a dialog's list box", Edit, L"LISTBOX", "EDIT", true, nullptr, true, false},
        {"a combo's list", ComboList, L"LISTBOX", "COMBOBOX", false, nullptr, true, true},
        {"a combo's list made without measuring", ComboList, L"LISTBOX", "COMBOBOX", false, nullptr, false, false},
        {"the dialog's section", Edit, L"EDIT", "DIALOG", false, nullptr, true, false},
        {"a list view's data given", Edit, L"EDIT", "", false, &listViewData, true, false},
        {"data without a control given", Edit, L"EDIT", "", false, &otherData, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND wnd = host.AddChild(c.cls, WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 120, 80);
        TSpy below(wnd);
        TSkSkinParams params;
        params.SkinSection = c.section;
        // Set only while the adapter is made, and cleared right after, so later cases and tests
        // see false.
        AdaptingDialogChildren = c.dialogChild;
        TSkAdapterPtr<TSkMainWnd> adapter;
        switch (c.kind) {
            case Edit: adapter = TSkMainWnd::Create<TSkEditWnd>(wnd, c.data, &skin.Manager, params, c.repaint); break;
            case ListView: adapter = TSkMainWnd::Create<TSkListViewWnd>(wnd, c.data, &skin.Manager, params, c.repaint); break;
            case Grid: adapter = TSkMainWnd::Create<TSkGridWnd>(wnd, c.data, &skin.Manager, params, c.repaint); break;
            case ComboList: adapter = TSkMainWnd::Create<TSkComboListWnd>(wnd, c.data, &skin.Manager, params, c.repaint); break;
        }
        AdaptingDialogChildren = false;
        EXPECT_EQ(below.Saw(WM_THEMECHANGED), c.turnedOff);
        // Cleared before the adapter is freed, so the second check sees only what detaching sent.
        below.Seen.clear();
        adapter.reset();
        EXPECT_EQ(below.Saw(WM_THEMECHANGED), c.turnedOff) << "given back as it was taken";
        ::DestroyWindow(wnd);
    }
}

TEST(SkEditWnd, HundredAttachAndDetachCyclesLeaveNoAdapterOrGdiObjectBehind) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND memo = host.AddChild(L"EDIT", ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 150, 100);
    ::SetWindowTextA(memo, Lines(50).c_str());
    HWND list = host.AddChild(L"LISTBOX", WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 170, 10,
                              100, 100);
    for (int i = 0; i < 50; ++i) ::SendMessageW(list, LB_ADDSTRING, 0, LPARAM(L"an item"));
    // One round first: what is made once for the process is made before counting.
    for (HWND wnd : {memo, list}) CreateAdapter(akEdit, wnd, &skin.Manager, {}).reset();
    ad::test::PumpPending();
    const long gdi = LiveGdiObjects();
    const int adapters = TSkMainWnd::LiveCount();
    for (int i = 0; i < 100; ++i) {
        for (HWND wnd : {memo, list}) {
            // akEdit gives a TSkEditWnd for both an edit and a list box, which the dynamic_cast
            // checks on every round.
            auto adapter = CreateAdapter(akEdit, wnd, &skin.Manager, {});
            ASSERT_NE(dynamic_cast<TSkEditWnd*>(adapter.get()), nullptr);
            ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
            PrintInto(wnd, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT, 40, 40);
        }
    }
    // Pending messages are handled first, so anything freed after a message is counted as gone.
    ad::test::PumpPending();
    EXPECT_EQ(TSkMainWnd::LiveCount(), adapters);
    EXPECT_EQ(LiveGdiObjects(), gdi);
}

}  // namespace
}  // namespace ad::skin::adapters
