// Every message the calling thread's windows are sent or take during a
// stretch of work, counted per window and message through thread hooks (the
// notices a window sends its parent counted by their code), with the time
// spent in the sent ones: in all (what they sent on included) and on their
// own. The counts tell what one long message of the GUI thread does apart
// from the machine's load; the times only share it out. Used by the
// launcher's benchmark to break down the longest message of a scan.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/Controls.h"
#include "framework/ExceptionBarrier.h"
#include "framework/Handles.h"

namespace ad::bench {

class TMessageCensus {
public:
    TMessageCensus() {
        Self() = this;
        const DWORD thread = ::GetCurrentThreadId();
        sent_.Reset(::SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, thread));
        returned_.Reset(::SetWindowsHookExW(WH_CALLWNDPROCRET, &Returned, nullptr, thread));
        got_.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &Got, nullptr, thread));
    }
    ~TMessageCensus() {
        for (OwnedHook* h : {&sent_, &returned_, &got_}) h->Reset();
        Self() = nullptr;
    }
    TMessageCensus(const TMessageCensus&) = delete;
    TMessageCensus& operator=(const TMessageCensus&) = delete;

    // Counting starts (again) from nothing.
    void Reset() {
        counts_.clear();
        open_.clear();
        topLevel_ = 0;
    }
    // The counts, the most time first: one line each, at most max lines.
    std::string Listing(size_t max = 14) const {
        std::vector<std::pair<const TKey*, const TCount*>> seen;
        for (const auto& [key, count] : counts_) seen.emplace_back(&key, &count);
        std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second->all, a.second->n) > std::tie(b.second->all, b.second->n);
        });
        char total[80];
        std::snprintf(total, sizeof total, "    %.2f ms in the messages sent at the top level\n", topLevel_);
        std::string text = std::string(total) + "     count  all ms  own ms  window                   message\n";
        for (size_t i = 0; i < seen.size() && i < max; ++i) {
            const TKey& k = *seen[i].first;
            const TCount& c = *seen[i].second;
            char line[200];
            std::snprintf(line, sizeof line, "    %6d %7.2f %7.2f  %-24s 0x%04x", c.n, c.all, c.own, k.window.c_str(), k.msg);
            text += line;
            if (k.code) text += " code " + std::to_string(k.code);
            text += "\n";
        }
        return text;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct TKey {
        std::string window;
        UINT msg = 0;
        int code = 0;
        bool operator<(const TKey& o) const { return std::tie(window, msg, code) < std::tie(o.window, o.msg, o.code); }
    };
    struct TCount {
        int n = 0;
        double all = 0, own = 0;
    };
    // A sent message being handled: its start, and the time of the ones it sent on.
    struct TOpen {
        TKey key;
        Clock::time_point start;
        double inner = 0;
    };
    static TMessageCensus*& Self() {
        static TMessageCensus* self = nullptr;
        return self;
    }
    const std::string& WindowName(HWND w) {
        auto [it, added] = names_.try_emplace(w);
        if (added || it->second.empty()) {
            if (TWinControl* c = TWinControl::FromHandle(w); c && !c->Name.empty()) {
                it->second = c->Name;
            } else {
                wchar_t cls[64] = {};
                ::GetClassNameW(w, cls, 64);
                char narrow[64] = {};
                ::WideCharToMultiByte(CP_ACP, 0, cls, -1, narrow, sizeof narrow, nullptr, nullptr);
                it->second = narrow;
            }
        }
        return it->second;
    }
    TKey KeyOf(HWND w, UINT msg, LPARAM lp) {
        int code = 0;
        if (msg == WM_NOTIFY && lp) code = static_cast<int>(reinterpret_cast<const NMHDR*>(lp)->code);
        return TKey{WindowName(w), msg, code};
    }
    static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && Self())
            Guarded([&] {
                const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
                TMessageCensus& s = *Self();
                s.open_.push_back(TOpen{s.KeyOf(m->hwnd, m->message, m->lParam), Clock::now(), 0});
            });
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK Returned(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && Self())
            Guarded([&] {
                TMessageCensus& s = *Self();
                if (s.open_.empty()) return;
                TOpen done = std::move(s.open_.back());
                s.open_.pop_back();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - done.start).count();
                TCount& c = s.counts_[done.key];
                ++c.n, c.all += ms, c.own += ms - done.inner;
                if (!s.open_.empty()) s.open_.back().inner += ms;
                else s.topLevel_ += ms;
            });
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK Got(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && wp == PM_REMOVE && Self())
            Guarded([&] {
                const auto* m = reinterpret_cast<const MSG*>(lp);
                ++Self()->counts_[Self()->KeyOf(m->hwnd, m->message, m->lParam)].n;
            });
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }

    std::map<TKey, TCount> counts_;
    std::vector<TOpen> open_;
    double topLevel_ = 0;
    std::map<HWND, std::string> names_;
    OwnedHook sent_, returned_, got_;
};

}  // namespace ad::bench
