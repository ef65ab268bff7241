// What a stretch of work does to the calling thread's windows, counted
// through thread hooks and so independent of the machine's load: the windows
// made, and per window the paint messages (WM_PAINT, WM_ERASEBKGND,
// WM_NCPAINT), the shows and hides and the moves or resizes it received, and
// for skinned windows the paints that found their cached image out of date
// (each of them builds the image again). Used by the launcher's benchmarks to
// tell a slower stretch's causes from the load.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ThreadHooks.h"
#include "framework/Controls.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::bench {

class TPaintCensus {
public:
    struct TCounts {
        int made = 0, paint = 0, erase = 0, ncPaint = 0, shown = 0, hidden = 0, placed = 0, rebuilt = 0;
        void Add(const TCounts& o) {
            made += o.made, paint += o.paint, erase += o.erase, ncPaint += o.ncPaint, shown += o.shown,
                hidden += o.hidden, placed += o.placed, rebuilt += o.rebuilt;
        }
    };

    // Hooks the calling thread until the census ends.
    TPaintCensus() = default;
    TPaintCensus(const TPaintCensus&) = delete;
    TPaintCensus& operator=(const TPaintCensus&) = delete;

    TCounts Total() const {
        TCounts t;
        for (const auto& [w, r] : windows_) t.Add(r.counts);
        return t;
    }
    int Windows() const { return static_cast<int>(windows_.size()); }
    // Windows with more than one WM_PAINT.
    int PaintedTwice() const {
        int n = 0;
        for (const auto& [w, r] : windows_) n += r.counts.paint > 1;
        return n;
    }
    // One line per window seen, in the order first seen: its name and counts.
    std::string Listing() const {
        std::vector<const TRecord*> seen;
        for (const auto& [w, r] : windows_) seen.push_back(&r);
        std::sort(seen.begin(), seen.end(), [](const TRecord* a, const TRecord* b) { return a->order < b->order; });
        std::string text;
        for (const TRecord* r : seen) {
            const TCounts& c = r->counts;
            char line[300];
            std::snprintf(line, sizeof line,
                          "    %-24s %-22s made %d paint %d erase %d ncpaint %d shown %d hidden %d placed %d rebuilt %d\n",
                          r->name.c_str(), r->cls.c_str(), c.made, c.paint, c.erase, c.ncPaint, c.shown, c.hidden,
                          c.placed, c.rebuilt);
            text += line;
        }
        return text;
    }

private:
    struct TRecord {
        int order = 0;
        std::string name, cls;
        TCounts counts;
    };
    friend class TThreadHooks<TPaintCensus>;
    TRecord& Of(HWND w) {
        auto [it, added] = windows_.try_emplace(w);
        if (added) {
            it->second.order = static_cast<int>(windows_.size());
            wchar_t cls[64] = {};
            ::GetClassNameW(w, cls, 64);
            char narrow[64] = {};
            ::WideCharToMultiByte(CP_ACP, 0, cls, -1, narrow, sizeof narrow, nullptr, nullptr);
            it->second.cls = narrow;
        }
        if (it->second.name.empty())
            if (TWinControl* c = TWinControl::FromHandle(w)) it->second.name = c->Name;
        return it->second;
    }
    // The skinned window's cached image is out of date when it is painted.
    static bool Outdated(HWND w) {
        skin::TSkinCommonData* data = nullptr;
        if (auto* provider = skin::forms::TSkinProvider::OfWindow(w)) data = provider->SkinData.get();
        else data = skin::SkinDataOfWindow(w);
        return data && (data->BgChanged || !data->CacheImage || data->CacheImage->Empty());
    }
    void Made(HWND w) { ++Of(w).counts.made; }
    void Seen(HWND w, UINT msg, LPARAM lp) {
        switch (msg) {
            case WM_PAINT: {
                TRecord& r = Of(w);
                ++r.counts.paint;
                if (Outdated(w)) ++r.counts.rebuilt;
                break;
            }
            case WM_ERASEBKGND: ++Of(w).counts.erase; break;
            case WM_NCPAINT: ++Of(w).counts.ncPaint; break;
            case WM_WINDOWPOSCHANGED: {
                const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
                if (pos && (pos->flags & SWP_SHOWWINDOW)) ++Of(w).counts.shown;
                if (pos && (pos->flags & SWP_HIDEWINDOW)) ++Of(w).counts.hidden;
                if (pos && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ++Of(w).counts.placed;
                break;
            }
            default: break;
        }
    }
    std::map<HWND, TRecord> windows_;
    TThreadHooks<TPaintCensus> hooks_{*this};  // last: made after what it fills, ended first
};

}  // namespace ad::bench
