// Wine is told by the export its ntdll adds; its X11 driver's settings are
// read where it reads them, at the program's start.
#include "framework/WineHost.h"

#include <windows.h>

#include <string>

#include "base/StrUtils.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"

namespace ad {

bool RunsUnderWine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

namespace {

bool ReadWineManaged() {
    const std::wstring name = ExtractFileName(WideParamStr(0));
    std::wstring value = ReadRegistryString(HKEY_CURRENT_USER,
                                            L"Software\\Wine\\AppDefaults\\" + name + L"\\X11 Driver", L"Managed");
    if (value.empty()) value = ReadRegistryString(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed");
    if (value.empty()) return true;
    // As the driver reads an option: its first letter.
    const wchar_t c = value.front();
    return c == L'y' || c == L'Y' || c == L't' || c == L'T' || c == L'1';
}

}  // namespace

bool WineHandsWindowsToWindowManager() {
    static const bool managed = RunsUnderWine() && ReadWineManaged();
    return managed;
}

}  // namespace ad
