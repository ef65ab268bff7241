// TSkTakenKeys: while one lives, the thread's keys go to its handler and no
// further, as the system's move loop keeps them: neither the focused control
// nor the form sees them (no Esc reaches a dialog's Cancel). Keys with Alt go
// on, as that loop lets them. The outline move and the held caption press
// take the keys this way while they hold the mouse; one at a time per thread
// (each holds the mouse capture).
#pragma once

#include <windows.h>

#include <functional>

#include "framework/Handles.h"

namespace ad::skin::forms {

class TSkTakenKeys {
public:
    // onKeyDown: a key's press (repeats included); it may free this object.
    explicit TSkTakenKeys(std::function<void(WORD key)> onKeyDown);
    ~TSkTakenKeys();
    TSkTakenKeys(const TSkTakenKeys&) = delete;
    TSkTakenKeys& operator=(const TSkTakenKeys&) = delete;

private:
    static LRESULT CALLBACK KeyHook(int code, WPARAM key, LPARAM info);

    std::function<void(WORD)> onKeyDown_;
    TSkTakenKeys* previous_;
    OwnedHook hook_;
};

}  // namespace ad::skin::forms
