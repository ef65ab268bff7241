// What a window's start-up does with windows, seen from inside its process:
// the windows made in each phase and, per window, the paints (WM_PAINT,
// WM_ERASEBKGND, WM_NCPAINT) it received, and the windows placed again once
// erased, through thread hooks. Used by the
// launcher's start benchmark to find windows made or painted without need.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/WinText.h"
#include "bench/ThreadHooks.h"
#include "framework/Controls.h"

namespace ad::bench {

class TStartCensus {
public:
    struct TWindowRecord {
        int phase = 0;  // the phase in which it was made
        int order = 0;  // the how-manieth window made
        double at = 0;  // when it was made: ms since the census began
        int paint = 0, erase = 0, ncPaint = 0;
    };

    // Hooks the calling thread until the census ends.
    TStartCensus() = default;
    TStartCensus(const TStartCensus&) = delete;
    TStartCensus& operator=(const TStartCensus&) = delete;

    // The paint log notes when this window comes to need a paint.
    void Watch(HWND wnd) { watched_ = wnd; }
    // Windows made from now on count for this phase.
    void Phase(int phase) { phase_ = phase; }
    int MadeIn(int phase) const {
        int n = 0;
        for (const auto& [w, r] : windows_) n += r.phase == phase;
        return n;
    }
    int Total(int TWindowRecord::*field) const {
        int n = 0;
        for (const auto& [w, r] : windows_) n += r.*field;
        return n;
    }
    // Windows with more than one WM_PAINT or WM_ERASEBKGND.
    int PaintedTwice() const {
        int n = 0;
        for (const auto& [w, r] : windows_) n += r.paint > 1 || r.erase > 1;
        return n;
    }
    // One line per window in the order they were made: when, phase, paints,
    // class and the control's name.
    std::string Listing() const {
        std::vector<std::pair<HWND, TWindowRecord>> made(windows_.begin(), windows_.end());
        std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        std::string text;
        for (const auto& [w, r] : made) {
            wchar_t cls[128] = {};
            ::GetClassNameW(w, cls, 128);
            TWinControl* c = ::IsWindow(w) ? TWinControl::FromHandle(w) : nullptr;
            char line[400];
            std::snprintf(line, sizeof line, "%7.1f ms  phase %d  paint %d erase %d ncpaint %d  %-8s %-22s %s\n", r.at,
                          r.phase, r.paint, r.erase, r.ncPaint, ::IsWindowVisible(w) ? "visible" : "hidden",
                          Narrow(cls).c_str(), c ? c->Name.c_str() : "");
            text += line;
        }
        text += "The paint messages in their order: when, message, window\n";
        for (const TEvent& e : events_) {
            if (!e.wnd) {
                text += e.note + "\n";
                continue;
            }
            TWinControl* c = ::IsWindow(e.wnd) ? TWinControl::FromHandle(e.wnd) : nullptr;
            const char* msg = e.msg == WM_PAINT ? "WM_PAINT" : e.msg == WM_ERASEBKGND ? "WM_ERASEBKGND" : "WM_NCPAINT";
            char line[200];
            std::snprintf(line, sizeof line, "%7.1f ms  %-14s %s\n", e.at, msg, c ? c->Name.c_str() : "?");
            text += line;
        }
        return text;
    }

private:
    double Now() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_).count(); }
    friend class TThreadHooks<TStartCensus>;
    void Made(HWND w) {
        TWindowRecord& r = windows_[w];
        r.phase = phase_;
        r.order = static_cast<int>(windows_.size());
        r.at = Now();
    }
    void Seen(HWND w, UINT msg, LPARAM lParam) {
        auto it = windows_.find(w);
        if (it == windows_.end()) return;
        if (msg == WM_PAINT || msg == WM_ERASEBKGND || msg == WM_NCPAINT) {
            RECT r{};
            const bool dirty = watched_ && ::GetUpdateRect(watched_, &r, FALSE);
            if (dirty != watchedDirty_) {
                char line[160];
                if (dirty)
                    std::snprintf(line, sizeof line, "(the watched window needs a paint: %ld,%ld-%ld,%ld)", r.left,
                                  r.top, r.right, r.bottom);
                else
                    std::snprintf(line, sizeof line, "(the watched window is painted)");
                events_.push_back({Now(), nullptr, 0, line});
            }
            watchedDirty_ = dirty;
            events_.push_back({Now(), w, msg, {}});
        }
        if (w == watched_ && (msg == WM_SIZE || msg == WM_SHOWWINDOW || msg == WM_ACTIVATE)) {
            char line[120];
            std::snprintf(line, sizeof line, "%7.1f ms  (%s to the watched window)", Now(),
                          msg == WM_SIZE ? "WM_SIZE" : msg == WM_SHOWWINDOW ? "WM_SHOWWINDOW" : "WM_ACTIVATE");
            events_.push_back({Now(), nullptr, 0, line});
        }
        if (msg == WM_WINDOWPOSCHANGED && (w == watched_ || it->second.erase > 0)) {
            // A window placed again once it has been erased is erased again.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pos && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
                TWinControl* c = TWinControl::FromHandle(w);
                char line[200];
                std::snprintf(line, sizeof line, "%7.1f ms  (placed: %s at %d,%d %dx%d)", Now(), c ? c->Name.c_str() : "?",
                              pos->x, pos->y, pos->cx, pos->cy);
                events_.push_back({Now(), nullptr, 0, line});
            }
        }
        if (msg == WM_PAINT) ++it->second.paint;
        else if (msg == WM_ERASEBKGND) ++it->second.erase;
        else if (msg == WM_NCPAINT) ++it->second.ncPaint;
    }
    int phase_ = 0;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::map<HWND, TWindowRecord> windows_;
    struct TEvent {
        double at;
        HWND wnd;
        UINT msg;
        std::string note;
    };
    HWND watched_ = nullptr;
    bool watchedDirty_ = false;
    std::vector<TEvent> events_;  // the paint messages in the order they came
    TThreadHooks<TStartCensus> hooks_{*this};  // last: made after what it fills, ended first
};

}  // namespace ad::bench
