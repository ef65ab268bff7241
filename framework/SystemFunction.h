// Run-time binding of a system library's function, for libraries that only a
// rarely used feature needs: linked in, such a library (and what it loads in
// turn) costs every start of the program its load and initialisation (under
// Wine tens of milliseconds each). The library is loaded from the system
// folder only (a portable program's own folder may hold anything) when the
// function is first asked for, and kept for the process.
#pragma once

#include <windows.h>

namespace ad {

// Null when the library or the function is missing.
template <class F>
F SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);  // kept for the process
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace ad
