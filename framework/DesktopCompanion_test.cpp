// The companion thread sits on the desktop of the thread that made it, also
// when that thread has moved to another desktop, and ends with the object;
// the application object keeps one under Wine.
#include "framework/DesktopCompanion.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/Forms.h"
#include "framework/WineHost.h"

namespace ad {
namespace {

// The object the handle names (two handles to one desktop differ).
std::wstring DesktopName(HDESK desktop) {
    wchar_t name[128] = {};
    DWORD size = 0;
    if (!::GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name, &size)) return L"";
    return name;
}

TEST(DesktopCompanion, WaitsOnTheDesktopOfTheThreadThatMadeIt) {
    const HDESK ours = ::GetThreadDesktop(::GetCurrentThreadId());
    DWORD id = 0;
    {
        TDesktopCompanion companion;
        id = companion.ThreadId();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(DesktopName(::GetThreadDesktop(id)), DesktopName(ours));
    }
    const OwnedKernelHandle ended(::OpenThread(SYNCHRONIZE, FALSE, id));
    EXPECT_TRUE(!ended || ::WaitForSingleObject(ended.Get(), 0) == WAIT_OBJECT_0) << "the thread outlived the object";

    // A thread on a desktop of its own (no window made there).
    const std::wstring name = L"AppdeckCompanion" + std::to_wstring(::GetCurrentProcessId());
    const HDESK other = ::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_TRUE(other);
    std::wstring seen;
    std::thread([&] {
        if (!::SetThreadDesktop(other)) return;
        TDesktopCompanion companion;
        for (int i = 0; i < 50 && ::GetThreadDesktop(companion.ThreadId()) != other; ++i) ::Sleep(10);
        seen = DesktopName(::GetThreadDesktop(companion.ThreadId()));
    }).join();
    EXPECT_EQ(seen, name);
    ::CloseDesktop(other);
}

// Under Wine the program counts as a user of its desktop with a second
// thread there: the application object has one from Initialize on (the
// test program's main made it). Measured without it: a program with one
// thread on the desktop lost the desktop and its notification area some
// 5 s after another program's Explorer window closed.
TEST(DesktopCompanion, TheApplicationKeepsOneUnderWine) {
    if (!RunsUnderWine()) GTEST_SKIP() << "Wine's desktops only";
    ASSERT_TRUE(Application);
    const DWORD id = Application->DesktopCompanionThread();
    ASSERT_NE(id, 0u);
    EXPECT_NE(id, ::GetCurrentThreadId());
    EXPECT_EQ(DesktopName(::GetThreadDesktop(id)), DesktopName(::GetThreadDesktop(::GetCurrentThreadId())));
}

}  // namespace
}  // namespace ad
