// Wine is told by the export its ntdll adds; its X11 driver's settings are
// read where it reads them, at the program's start.
#include "framework/WineHost.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/StrUtils.h"
#include "framework/Forms.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"

namespace ad {

bool RunsUnderWine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

namespace {

// An option of the X11 driver's as the driver reads it from one key: a
// value of any type decides by its first UTF-16 unit (a single byte: none).
// The driver reads a value into a 2048-byte record, 12 of them its header:
// a value without data or longer than the rest counts as not there.
std::optional<bool> DriverOption(HKEY root, const std::wstring& key, const std::wstring& name) {
    constexpr size_t kLongest = 2048 - 12;
    const std::optional<std::vector<BYTE>> data = ReadRegistryData(root, key, name);
    if (!data || data->empty() || data->size() > kLongest) return std::nullopt;
    const wchar_t c = data->size() >= 2 ? wchar_t((*data)[0] | (*data)[1] << 8) : L'\0';
    return c == L'y' || c == L'Y' || c == L't' || c == L'T' || c == L'1';
}

}  // namespace

bool WineManagedSetting(HKEY root, const std::wstring& program) {
    if (const auto own = DriverOption(root, L"Software\\Wine\\AppDefaults\\" + program + L"\\X11 Driver", L"Managed"))
        return *own;
    return DriverOption(root, L"Software\\Wine\\X11 Driver", L"Managed").value_or(true);
}

bool WineHandsWindowsToWindowManager() {
    static const bool managed =
        RunsUnderWine() && WineManagedSetting(HKEY_CURRENT_USER, ExtractFileName(WideParamStr(0)));
    return managed;
}

void TakeMessageTimeNow() {
    static const UINT now = ::RegisterWindowMessageW(L"Appdeck.MessageTimeNow");
    ::PostThreadMessageW(::GetCurrentThreadId(), now, 0, 0);
    MSG msg;
    ::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), now, now, PM_REMOVE);
}

void RequestKeyboard(HWND window) {
    ::SetForegroundWindow(window);
    const HWND focus = ::GetFocus();
    ::SetFocus(nullptr);
    if (focus) {
        ::SetFocus(focus);
        return;
    }
    // Nothing had the keyboard: one of our forms gives it where it keeps it.
    if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(window)); form && form->CanFocus())
        form->TakeKeyboard();
    else
        ::SetFocus(window);
}

void SendRequestsNow() {
    POINT pointer;
    ::GetCursorPos(&pointer);
}

}  // namespace ad
