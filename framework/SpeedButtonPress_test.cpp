// The speed button's press logic: message sequences and what they did.
#include "framework/SpeedButtonPress.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Messages.h"

namespace ad {
namespace {

// One message, with its expected outcome and the pushed and hot states that follow it.
struct TStep {
    UINT msg;
    int x, y;
    unsigned outcome;
    bool pushed, hot;
};

TEST(SpeedButtonPress, WhatEachMouseSequenceDoes) {
    using P = TSpeedButtonPress;
    // Outcomes are bit flags, so a release over the button expects repaint | click.
    constexpr unsigned none = P::poNone, repaint = P::poRepaint, click = P::poClick;
    // A 30 x 20 button; (40, 5) lies outside it.
    struct Case {
        const char* name;
        bool enabled;
        std::vector<TStep> steps;
    };
    // In the release-elsewhere case, the leave during tracking keeps it hot. The release outside
    // then repaints only because hot is cleared; pushed was already off. (30, 5) is the first
    // column outside, and (29, 19) is the last pixel inside.
    const Case cases[] = {
        {"a click",
         true,
         {{CM_MOUSEENTER, 0, 0, repaint, false, true},
          {WM_LBUTTONDOWN, 5, 5, repaint, true, true},
          {WM_MOUSEMOVE, 6, 6, none, true, true},
          {WM_LBUTTONUP, 6, 6, repaint | click, false, true}}},
        {"moved off and released elsewhere: no click",
         true,
         {{CM_MOUSEENTER, 0, 0, repaint, false, true},
          {WM_LBUTTONDOWN, 5, 5, repaint, true, true},
          {WM_MOUSEMOVE, 40, 5, repaint, false, true},
          {CM_MOUSELEAVE, 0, 0, none, false, true},
          {WM_LBUTTONUP, 40, 5, repaint, false, false}}},
        {"moved off and back: a click",
         true,
         {{WM_LBUTTONDOWN, 5, 5, repaint, true, false},
          {WM_MOUSEMOVE, 30, 5, repaint, false, false},
          {WM_MOUSEMOVE, 29, 19, repaint, true, false},
          {WM_LBUTTONUP, 29, 19, repaint | click, false, false}}},
        {"a double click presses again",
         true,
         {{WM_LBUTTONDOWN, 5, 5, repaint, true, false},
          {WM_LBUTTONUP, 5, 5, repaint | click, false, false},
          {WM_LBUTTONDBLCLK, 5, 5, repaint, true, false},
          {WM_LBUTTONUP, 5, 5, repaint | click, false, false}}},
        {"disabled: neither pressed nor hot",
         false,
         {{CM_MOUSEENTER, 0, 0, none, false, false},
          {WM_LBUTTONDOWN, 5, 5, none, false, false},
          {WM_LBUTTONUP, 5, 5, none, false, false}}},
        {"a release without a press is none",
         true,
         {{WM_MOUSEMOVE, 5, 5, none, false, false}, {WM_LBUTTONUP, 5, 5, none, false, false}}},
        {"hot comes and goes",
         true,
         {{CM_MOUSEENTER, 0, 0, repaint, false, true},
          {CM_MOUSEENTER, 0, 0, none, false, true},
          {CM_MOUSELEAVE, 0, 0, repaint, false, false},
          {CM_MOUSELEAVE, 0, 0, none, false, false}}},
    };
    // Each case starts from a fresh object, so no state carries over from one case to the next.
    for (const Case& c : cases) {
        P press;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const TStep& s = c.steps[i];
            // Checked after each step: the outcome and the resulting pushed and hot states.
            EXPECT_EQ(press.Handle(s.msg, s.x, s.y, 30, 20, c.enabled), s.outcome) << c.name << ", step " << i;
            EXPECT_EQ(press.Pushed(), s.pushed) << c.name << ", step " << i;
            EXPECT_EQ(press.Hot(), s.hot) << c.name << ", step " << i;
        }
    }
}

TEST(SpeedButtonPress, ACancelledPressEndsWithoutAClick) {
    TSpeedButtonPress press;
    press.Handle(CM_MOUSEENTER, 0, 0, 30, 20, true);
    press.Handle(WM_LBUTTONDOWN, 5, 5, 30, 20, true);
    // Pushed and hot were both on, so cancelling asks for a repaint.
    EXPECT_EQ(press.Cancel(), TSpeedButtonPress::poRepaint);
    EXPECT_FALSE(press.Pushed() || press.Tracking() || press.Hot());
    // Tracking ended with the cancel, so a later release is no click.
    EXPECT_EQ(press.Handle(WM_LBUTTONUP, 5, 5, 30, 20, true), TSpeedButtonPress::poNone);
    // Nothing is left to clear, so a second cancel is poNone.
    EXPECT_EQ(press.Cancel(), TSpeedButtonPress::poNone);
}

}  // namespace
}  // namespace ad
