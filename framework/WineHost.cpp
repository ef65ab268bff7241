// Wine is told by the export its ntdll adds.
#include "framework/WineHost.h"

#include <windows.h>

namespace ad {

bool RunsUnderWine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

}  // namespace ad
