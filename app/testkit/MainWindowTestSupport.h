// For the tests of windows the main window opens modally: the main window
// with one category of one program shown in the report view with its row
// selected, and a timer that acts on the modal window while its loop runs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/forms/TfrmAppdeck.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WhileModal.h"

namespace ad::test {

// The name of the control with the keyboard focus (a window inside a
// control, a combo box's edit, counts as the control), or what has it.
inline std::string FocusName() {
    const HWND focus = ::GetFocus();
    if (!focus) return "(nothing)";
    for (HWND w = focus; w; w = ::GetParent(w))
        if (TWinControl* c = TWinControl::FromHandle(w)) return dynamic_cast<TForm*>(c) ? "(the form)" : c->Name;
    return "(a foreign window)";
}


// Handles the thread's messages one at a time while the worker runs, calling
// afterEach() after each: a state that the next message ends is seen.
inline void DispatchOneByOneWhileWorking(TBackgroundWorker* worker, const std::function<void()>& afterEach) {
    while (worker->IsWorking()) {
        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        afterEach();
    }
}

// Pumps messages until the tray menu is built and its workers have ended
// (every program item has its icon); false after 20 s.
inline bool WaitForTrayMenu(TfrmAppdeck& main) {
    return PumpUntil([&] { return !main.trdMenuRead->IsWorking() && !main.trdMenuIcons->IsWorking(); }, 20000);
}

// The visible menu windows (the tray menu and its open submenus), in screen
// coordinates; empty when none shows.
inline RECT OpenMenusRect() {
    RECT all{};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            wchar_t name[16] = {};
            ::GetClassNameW(w, name, 16);
            RECT r{};
            if (std::wstring(name) == L"#32768" && ::IsWindowVisible(w) && ::GetWindowRect(w, &r))
                ::UnionRect(reinterpret_cast<RECT*>(lp), reinterpret_cast<RECT*>(lp), &r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// Opens the main window's tray menu with its first category shown, calls save
// once the submenu shows (or after about two seconds), and ends the menu. The
// menu's loop holds the thread meanwhile; a timer drives it.
inline void SaveOpenTrayMenu(TfrmAppdeck& f, std::function<void()> save) {
    int ticks = 0;
    WhileModal driver([&] {
        HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
        if (!menuWindow) return false;
        if (ticks++ == 0) {
            PostKey(menuWindow, VK_DOWN);
            PostKey(menuWindow, VK_RIGHT);
            return false;
        }
        RECT one{};
        ::GetWindowRect(menuWindow, &one);
        const RECT all = OpenMenusRect();
        const bool submenuShows = all.right - all.left > one.right - one.left;
        if (!submenuShows && ticks < 100) return false;
        save();
        ::EndMenu();
        return true;
    });
    f.TMPop->PopupComponent = &f;
    f.TMPop->Popup(20, 20);
}

// The main window over a fresh folder with the category "Tools" holding one
// program entry, shown in the report view with that row selected.
class OneProgramMainWindow {
public:
    // entry: the section's lines after "[name]"; its location must exist (the
    // view lists available programs only).
    TfrmAppdeck& Open(const std::string& name, const std::string& entry) {
        ForceDirectories(base.File("ADCat"));
        WriteFileBytes(base.File("ADCat\\Tools.dat"), "[" + name + "]\r\n" + entry);
        WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\nViewStyle=3\r\n");
        form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
        form->Show();
        PumpPending();
        form->lstCat->SetItemIndex(form->lstCat->Items().IndexOf("Tools"));
        form->lstCatClick(form->lstCat);
        EXPECT_TRUE(PumpUntil([&] { return form->lv2->ItemCount() == 1 && !form->Worker->IsWorking(); }));
        return *form;
    }
    ~OneProgramMainWindow() {
        form.reset();
        PumpPending();
    }

    TempDir base;
    std::unique_ptr<TfrmAppdeck> form;
};

}  // namespace ad::test
