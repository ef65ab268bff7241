// Test kit: a control in a window of the system's static class, as the
// static texts of dialogs and of other libraries are (the class library's
// label has no window): its colours and clicks come to its parent as
// notifications, which the parent reflects to it.
#pragma once

#include <windows.h>

#include "framework/Controls.h"

namespace ad::test {

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner) : TWinControl(owner) { SetParentColor(true); }
    // The static's own style bits (SS_*), set before the window is made.
    DWORD StaticStyle = SS_LEFTNOWORDWRAP;

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        p.BaseClassName = L"STATIC";
        p.Style |= SS_NOTIFY | StaticStyle;
    }
    bool CNCommand(WORD code) override {
        if (code != STN_CLICKED) return false;
        Click();
        return true;
    }
    // The text in the font's colour over the control's colour.
    HBRUSH CNCtlColor(HDC dc) override {
        HBRUSH brush = TWinControl::CNCtlColor(dc);
        ::SetBkMode(dc, TRANSPARENT);
        return brush;
    }
};

}  // namespace ad::test
