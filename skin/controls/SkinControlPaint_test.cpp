// The non-client paint a skinned control answers itself: only a child
// window with nothing outside its client area.
#include "skin/controls/SkinControlPaint.h"

#include <gtest/gtest.h>

#include "skin/controls/SkinControlsTestKit.h"
#include "skin/controls/skBitBtn.h"
#include "skin/controls/skLabel.h"
#include "skin/controls/skPanel.h"

namespace ad::skin::controls {
namespace {

using namespace test;

// The test hands AnswerEmptyNonClientPaint messages it builds itself: only WM_NCPAINT to a child
// with no border, client edge or scroll bar is answered; every other window and message is left
// for the system.
TEST(SkinControlPaint, OnlyAFramelessChildAnswersItsNonClientPaint) {
    TControlsFormFixture f;
    struct TCase {
        const char* what;
        DWORD style, exStyle;
        bool child, answered;
    };
    const TCase cases[] = {
        {"plain child", WS_CHILD | WS_VISIBLE, 0, true, true},
        {"bordered child", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, true, false},
        {"sunken child", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, true, false},
        {"child with a scroll bar", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, true, false},
        {"top-level popup", WS_POPUP, 0, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Children are created on the fixture's form; the popup gets no parent, so it is a
        // top-level window.
        HWND wnd = ::CreateWindowExW(c.exStyle, L"STATIC", L"", c.style, 10, 10, 80, 40,
                                     c.child ? f.Form.Handle() : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        // Result starts at 7 as a marker: an answered paint sets it to 0, and an unanswered one
        // must leave the 7 unchanged.
        TMessage m{WM_NCPAINT, 1, 0, 7};
        EXPECT_EQ(AnswerEmptyNonClientPaint(m, wnd), c.answered);
        EXPECT_EQ(m.Result, c.answered ? 0 : 7);
        // Any message other than WM_NCPAINT is declined, even for the plain child.
        TMessage other{WM_PAINT, 0, 0, 7};
        EXPECT_FALSE(AnswerEmptyNonClientPaint(other, wnd));
        ::DestroyWindow(wnd);
    }
    // The skinned controls of the launcher's window have no frame of their own.
    for (TWinControl* control : std::initializer_list<TWinControl*>{
             f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run"), f.Add<TSkinPanel>(nullptr, 10, 50, 120, 60),
             f.Add<TSkinLabel>(nullptr, 10, 120, 90, 20, "Label")}) {
        // The same message as the plain child's; each skinned control must be answered.
        TMessage m{WM_NCPAINT, 1, 0, 7};
        EXPECT_TRUE(AnswerEmptyNonClientPaint(m, control->Handle()));
    }
}

}  // namespace
}  // namespace ad::skin::controls
