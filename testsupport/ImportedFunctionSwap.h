// Replaces, for an object's lifetime, a function the test executable imports
// from a system library: its calls through the import table come to the
// replacement (the library's own calls do not). For tests that count or hold
// what the code under test asks of the system.
#pragma once

#include <windows.h>

namespace ad::test {

class ImportedFunctionSwap {
public:
    ImportedFunctionSwap(const char* library, const char* name, void* replacement) {
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        const void* original = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(library), name));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); original && d->Name;
             ++d)
            for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t)
                if (reinterpret_cast<void*>(t->u1.Function) == original) {
                    slot_ = reinterpret_cast<void**>(&t->u1.Function);
                    saved_ = Write(replacement);
                    return;
                }
    }
    ~ImportedFunctionSwap() {
        if (slot_) Write(saved_);
    }
    ImportedFunctionSwap(const ImportedFunctionSwap&) = delete;
    ImportedFunctionSwap& operator=(const ImportedFunctionSwap&) = delete;
    bool Swapped() const { return slot_ != nullptr; }

private:
    void* Write(void* value) {
        DWORD was = 0;
        ::VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &was);
        void* old = *slot_;
        *slot_ = value;
        ::VirtualProtect(slot_, sizeof(void*), was, &was);
        return old;
    }
    void** slot_ = nullptr;
    void* saved_ = nullptr;
};

}  // namespace ad::test
