// A sampling profiler for the benchmarks: a thread stops the sampled thread
// about once a millisecond, walks its stack through the modules' unwind
// tables and counts, per function, the samples it was on the stack (inclusive)
// and on top of it (own). Report() prints the functions as module!address
// (the module's preferred base added), for the benchmark's own functions to be
// named with nm (scripts/profile-names.py). Only for finding where a stretch
// of work goes; not timing. Under Wine a thread stopped inside the system's
// Unix side (drawing, the X server) has no stack to walk: such samples count
// as "?" and are lost to the functions above them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/Handles.h"

namespace ad::bench {

class TStackSampler {
public:
    // Samples the calling thread until the sampler ends.
    TStackSampler() {
        HANDLE self = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &self, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        target_.Reset(self);
        thread_.Reset(::CreateThread(nullptr, 0, &Run, this, 0, nullptr));
    }
    ~TStackSampler() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.Get()) ::WaitForSingleObject(thread_.Get(), INFINITE);
        thread_.Reset();
    }
    TStackSampler(const TStackSampler&) = delete;
    TStackSampler& operator=(const TStackSampler&) = delete;

    // The top functions by inclusive samples, with their own samples; stops the sampling.
    void Report(int top) {
        Stop();
        std::vector<std::pair<DWORD64, TCount>> all(counts_.begin(), counts_.end());
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.inclusive > b.second.inclusive; });
        std::printf("  profile: %d samples\n", samples_);
        for (int i = 0; i < top && i < static_cast<int>(all.size()); ++i)
            std::printf("    %6d %6d  %s\n", all[size_t(i)].second.inclusive, all[size_t(i)].second.own,
                        Name(all[size_t(i)].first).c_str());
        // AD_BENCH_PROFILE_FILE: every sample's stack, a line each, innermost first.
        if (const char* path = std::getenv("AD_BENCH_PROFILE_FILE"))
            if (FILE* f = std::fopen(path, "w")) {
                std::map<DWORD64, std::string> names;
                for (const auto& stack : stacks_) {
                    for (DWORD64 a : stack) {
                        auto [it, added] = names.try_emplace(a);
                        if (added) it->second = Name(a);
                        std::fprintf(f, "%s ", it->second.c_str());
                    }
                    std::fprintf(f, "\n");
                }
                std::fclose(f);
            }
    }

private:
    struct TCount {
        int inclusive = 0, own = 0;
    };
    static std::string Name(DWORD64 address) {
        HMODULE module = nullptr;
        if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  reinterpret_cast<LPCWSTR>(address), &module))
            return "?";
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(module, path, MAX_PATH);
        std::wstring w(path);
        w = w.substr(w.find_last_of(L"\\/") + 1);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
        const DWORD64 preferred = address - reinterpret_cast<DWORD64>(module) + nt->OptionalHeader.ImageBase;
        char text[400];
        std::snprintf(text, sizeof text, "%ls!0x%llx", w.c_str(), static_cast<unsigned long long>(preferred));
        return text;
    }
    static DWORD WINAPI Run(void* self) {
        Guarded([&] { static_cast<TStackSampler*>(self)->Loop(); });
        return 0;
    }
    void Loop() {
        while (!stop_) {
            ::Sleep(1);
            if (::SuspendThread(target_.Get()) == DWORD(-1)) continue;
            CONTEXT context{};
            context.ContextFlags = CONTEXT_FULL;
            // Nothing is allocated while the thread stands: it may hold the heap's lock.
            DWORD64 frames[200];
            int depth = 0;
            if (::GetThreadContext(target_.Get(), &context)) depth = Walk(context, frames);
            ::ResumeThread(target_.Get());
            if (depth == 0) continue;
            const std::vector<DWORD64> stack(frames, frames + depth);
            ++samples_;
            ++counts_[stack.front()].own;
            stacks_.push_back(stack);
            std::set<DWORD64> seen(stack.begin(), stack.end());
            for (DWORD64 f : seen) ++counts_[f].inclusive;
        }
    }
    // The functions' starts on the stack, innermost first.
    static int Walk(CONTEXT context, DWORD64 (&stack)[200]) {
        int n = 0;
        for (int depth = 0; depth < 200 && context.Rip; ++depth) {
            DWORD64 base = 0;
            RUNTIME_FUNCTION* entry = ::RtlLookupFunctionEntry(context.Rip, &base, nullptr);
            if (!entry) {  // a leaf without unwind data: its return address is on top of the stack
                stack[n++] = context.Rip;
                context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                context.Rsp += 8;
                if (depth > 0) break;
                continue;
            }
            stack[n++] = base + entry->BeginAddress;
            void* handlerData = nullptr;
            DWORD64 frame = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, entry, &context, &handlerData, &frame, nullptr);
        }
        return n;
    }

    OwnedKernelHandle target_, thread_;
    std::atomic<bool> stop_{false};
    std::map<DWORD64, TCount> counts_;
    std::vector<std::vector<DWORD64>> stacks_;
    int samples_ = 0;
};

}  // namespace ad::bench
