// The non-client mouse on a user title button: its press and release events
// may change the title buttons while they run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// What a title button's handler saw of itself. The handler's closure is small
// enough to live inside the button's event object, so it lies in the list's
// storage when the list's own event is called: a list that grows past its
// room or is cleared then frees the closure under the running handler.
struct THandlerProbe {
    const TSkinTitleSettings* title = nullptr;
    std::function<void()> action;  // what the handler does to the title buttons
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

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A handler that runs probe's action and records whether the storage it ran
// from went with it. It reads nothing of its closure after the action.
TMouseEvent ProbingHandler(THandlerProbe* probe) {
    return [probe](TObject*, TMouseButton, TShiftState, int, int) {
        THandlerProbe* const p = probe;  // from here on only locals
        const uintptr_t self = Address(&probe);
        const TSkinTitleButtons& list = p->title->TitleButtons();
        const uintptr_t first = Address(list.data());
        const uintptr_t end = Address(list.data() + list.size());
        const bool fromList = self >= first && self < end;
        const size_t index = fromList ? (self - first) / sizeof(TSkinTitleButton) : 0;
        ++p->calls;
        p->action();
        const TSkinTitleButtons& now = p->title->TitleButtons();
        p->freedWhileRunning = fromList && (Address(now.data()) != first || index >= now.size());
    };
}

// Either event of a title button may add title buttons (the list moves) or
// clear them (the button and its events go) while it runs: the handler that
// runs is not freed under it, the form goes on answering the mouse, and the
// buttons are what the handler left.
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
        bool clear;    // ClearTitleButtons, else AddTitleButton until the list moves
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
        probe.title = &title;
        size_t added = 0;
        if (c.clear) {
            probe.action = [&title] { title.ClearTitleButtons(); };
        } else {
            probe.action = [&title, &added] {
                const size_t room = title.TitleButtons().capacity();
                while (title.TitleButtons().size() <= room) {
                    title.AddTitleButton({});
                    ++added;
                }
            };
        }
        TSkinTitleButton button;
        button.Hint = "Pin";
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

}  // namespace
}  // namespace ad::skin::forms
