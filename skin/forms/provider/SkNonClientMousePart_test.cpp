// The non-client mouse on a user title button: its press and release events
// name the button as Sender and may change the title buttons while they run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// What a title button's handler saw of itself. The button holds the only
// reference to a watched glyph: the glyph goes exactly when the button does.
struct THandlerProbe {
    std::function<void()> action;  // what the handler does to the title buttons
    std::weak_ptr<TBitmap32> buttonGlyph;
    int calls = 0;
    bool freedWhileRunning = false;
};

// A hint window that shows nothing.
class TSilentHint : public TAppHintWindow {
public:
    TRect CalcHintRect(int, const std::string&, void*) override { return {0, 0, 60, 18}; }
    void ActivateHintData(const TRect&, const std::string&, void*) override {}
    void ReleaseHint() override {}
    HWND WindowHandle() override { return nullptr; }
};

// A handler that runs probe's action and records whether the button it ran
// for went with it. It reads nothing of its closure after the action.
TMouseEvent ProbingHandler(THandlerProbe* probe) {
    return [probe](TObject*, TMouseButton, TShiftState, int, int) {
        THandlerProbe* const p = probe;  // from here on only locals
        ++p->calls;
        p->action();
        p->freedWhileRunning = p->buttonGlyph.expired();
    };
}

// Either event of a title button may add title buttons or clear them (the
// button and its events leave the list) while it runs: the button it names
// as Sender is not freed under it, the form goes on answering the mouse, and
// the buttons are what the handler left.
TEST(SkNonClientMousePart, ATitleButtonsEventMayAddOrClearTheTitleButtons) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    TSkinTitleSettings& title = p->TitleSettings();
    const THintWindowClass hintClass = Application->HintWindowClass;
    Application->HintWindowClass = [] { return std::unique_ptr<TAppHintWindow>(new TSilentHint); };
    const struct Case {
        const char* name;
        bool onPress;  // OnMouseDown, else OnMouseUp
        bool clear;    // ClearTitleButtons, else AddTitleButton several times
    } cases[] = {
        {"press adds", true, false},
        {"press clears", true, true},
        {"release adds", false, false},
        {"release clears", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        title.ClearTitleButtons();
        THandlerProbe probe;
        const size_t added = c.clear ? 0 : 8;
        probe.action = [&title, &c, added] {
            if (c.clear) title.ClearTitleButtons();
            for (size_t i = 0; i < added; ++i) title.AddTitleButton({});
        };
        TSkinTitleButton button;
        button.Hint = "Pin";
        button.Glyph = std::make_shared<TBitmap32>();
        probe.buttonGlyph = button.Glyph;
        (c.onPress ? button.OnMouseDown : button.OnMouseUp) = ProbingHandler(&probe);
        title.AddTitleButton(std::move(button));
        p->TitleLayout().Layout();
        f.PaintFrame();
        const TRect r = title.TitleButtons()[0].Run.Rect;
        ASSERT_FALSE(IsEmpty(r));
        const LPARAM at = ScreenPoint(f.wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(::SendMessageW(f.wnd, WM_NCHITTEST, 0, at), kHitTitleButton);

        ::SendMessageW(f.wnd, WM_NCMOUSEMOVE, kHitTitleButton, at);
        EXPECT_NE(p->Captions().TitleButtonHint(), nullptr);
        ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, kHitTitleButton, at);
        ::SendMessageW(f.wnd, WM_NCLBUTTONUP, kHitTitleButton, at);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_FALSE(probe.freedWhileRunning);
        EXPECT_EQ(title.TitleButtons().size(), c.clear ? 0u : 1u + added);
        // Nothing stays pressed or hot, no hint stays up, and the form
        // answers the mouse again.
        EXPECT_FALSE(p->Captions().ElementPressed());
        EXPECT_EQ(p->HotElement(), 0);
        EXPECT_EQ(p->Captions().TitleButtonHint(), nullptr);
        for (const TSkinTitleButton& b : title.TitleButtons()) EXPECT_EQ(b.Run.State, 0);
        const int expected = c.clear ? HTCAPTION : kHitTitleButton;
        EXPECT_EQ(::SendMessageW(f.wnd, WM_NCHITTEST, 0, at), expected);
        f.PaintFrame();
    }
    title.ClearTitleButtons();
    Application->HintWindowClass = hintClass;
}

// One handler serves two title buttons: each press and release names the
// button it happened on as Sender.
TEST(SkNonClientMousePart, ATitleButtonsEventsNameTheButtonAsSender) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    TSkinTitleSettings& title = p->TitleSettings();
    title.ClearTitleButtons();
    std::vector<std::pair<const void*, std::string>> seen;  // Sender and the event
    auto handler = [&seen](const char* event) {
        return [&seen, event](TObject* sender, TMouseButton, TShiftState, int, int) {
            seen.emplace_back(sender, event);
        };
    };
    for (const char* name : {"Pin", "Roll"}) {
        TSkinTitleButton button;
        button.Name = name;
        button.OnMouseDown = handler("down");
        button.OnMouseUp = handler("up");
        title.AddTitleButton(std::move(button));
    }
    p->TitleLayout().Layout();
    f.PaintFrame();
    for (size_t i = 0; i < 2; ++i) {
        const TSkinTitleButton& button = title.TitleButtons()[i];
        SCOPED_TRACE(button.Name);
        const TRect r = button.Run.Rect;
        ASSERT_FALSE(IsEmpty(r));
        const LPARAM at = ScreenPoint(f.wnd, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        const WPARAM code = WPARAM(kHitTitleButton + int(i));
        ASSERT_EQ(WPARAM(::SendMessageW(f.wnd, WM_NCHITTEST, 0, at)), code);
        seen.clear();
        ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, code, at);
        ::SendMessageW(f.wnd, WM_NCLBUTTONUP, code, at);
        const std::vector<std::pair<const void*, std::string>> expected = {{&button, "down"}, {&button, "up"}};
        EXPECT_EQ(seen, expected);
        // The handler tells the buttons apart by what it is given.
        ASSERT_FALSE(seen.empty());
        const auto* sender = dynamic_cast<const TSkinTitleButton*>(static_cast<const TObject*>(seen[0].first));
        ASSERT_NE(sender, nullptr);
        EXPECT_EQ(sender->Name, button.Name);
    }
    title.ClearTitleButtons();
}

}  // namespace
}  // namespace ad::skin::forms
