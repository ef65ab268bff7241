// What a stretch of work does to the calling thread's windows, counted
// through thread hooks and so independent of the machine's load: the windows
// made, and per window the paint messages (WM_PAINT, WM_ERASEBKGND,
// WM_NCPAINT), the shows and hides and the moves or resizes it received, and
// for skinned windows the paints that found their cached image out of date
// (each of them builds the image again). Used by the launcher's benchmarks to
// tell a slower stretch's causes from the load. The time spent in each
// window's paint handlers (WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, less what
// other windows' paint handlers took inside them) is summed too: a sent
// message's until its handler returns, a dispatched one's until the thread
// takes its next message (or Settle()) - for where a repaint's time goes,
// window by window and class by class. It depends on the load, and the
// hooks' own cost under Wine falls on it (a window's handlers that send many
// messages look dearer): compare classes between two runs, not with a clock.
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
        double paintMs = 0;  // in its paint handlers
        void Add(const TCounts& o) {
            made += o.made, paint += o.paint, erase += o.erase, ncPaint += o.ncPaint, shown += o.shown,
                hidden += o.hidden, placed += o.placed, rebuilt += o.rebuilt, paintMs += o.paintMs;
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
    // Ends the timing of a dispatched paint still open (the last one taken).
    void Settle() {
        while (!open_.empty()) Close();
    }
    // One line per window class, most paint time first: windows, paints, images
    // rebuilt and the time in their paint handlers.
    std::string ByClass() const {
        std::map<std::string, std::pair<int, TCounts>> classes;
        for (const auto& [w, r] : windows_) {
            auto& [n, c] = classes[r.cls];
            ++n;
            c.Add(r.counts);
        }
        std::vector<std::pair<std::string, std::pair<int, TCounts>>> sorted(classes.begin(), classes.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.second.second.paintMs > b.second.second.paintMs; });
        std::string text;
        for (const auto& [cls, entry] : sorted) {
            char line[200];
            std::snprintf(line, sizeof line, "    %-24s windows %3d paints %3d rebuilt %3d  %8.3f ms\n", cls.c_str(),
                          entry.first, entry.second.paint, entry.second.rebuilt, entry.second.paintMs);
            text += line;
        }
        return text;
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
                          "    %-24s %-22s made %d paint %d erase %d ncpaint %d shown %d hidden %d placed %d rebuilt %d %.3f ms\n",
                          r->name.c_str(), r->cls.c_str(), c.made, c.paint, c.erase, c.ncPaint, c.shown, c.hidden,
                          c.placed, c.rebuilt, c.paintMs);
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
    struct TOpen {
        HWND w;
        UINT msg;
        LONGLONG start, nested;
    };
    static bool PaintKind(UINT msg) { return msg == WM_PAINT || msg == WM_ERASEBKGND || msg == WM_NCPAINT; }
    static LONGLONG Now() {
        LARGE_INTEGER t;
        ::QueryPerformanceCounter(&t);
        return t.QuadPart;
    }
    // The innermost open handler ends: its own time goes to its window, all of it to the one around it.
    void Close() {
        const TOpen e = open_.back();
        open_.pop_back();
        const LONGLONG elapsed = Now() - e.start;
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        Of(e.w).counts.paintMs += double(elapsed - e.nested) * 1000.0 / double(f.QuadPart);
        if (!open_.empty()) open_.back().nested += elapsed;
    }
    void Taken(HWND, UINT) { Settle(); }  // what the last dispatched message started has ended
    void Returned(HWND w, UINT msg) {
        if (PaintKind(msg) && !open_.empty() && open_.back().w == w && open_.back().msg == msg) Close();
    }
    void Made(HWND w) { ++Of(w).counts.made; }
    void Seen(HWND w, UINT msg, LPARAM lp) {
        if (PaintKind(msg)) open_.push_back({w, msg, Now(), 0});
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
    std::vector<TOpen> open_;  // paint handlers running, innermost last
    TThreadHooks<TPaintCensus> hooks_{*this};  // last: made after what it fills, ended first
};

}  // namespace ad::bench
