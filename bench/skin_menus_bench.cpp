// The tray menu's cost under Wine: a popup of 2,000 programs (20 categories
// of 100, and 100 of 20) opened with one category's sub-menu, from the call
// to the sub-menu on screen (the owner's first idle notice after it opened),
// skinned next to unskinned in the same run; then the same popup opened again
// (its items' measures and frames kept). The skin is the program's built-in
// one. Rounds (the argument, 9 by default) alternate the three openings; the
// table gives their medians, every skinned run and the text measurements
// each opening made.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/SkinBenchSetup.h"
#include "framework/Forms.h"
#include "framework/Menus.h"
#include "skin/forms/SkinMenus.h"

using namespace ad;
using namespace ad::skin;
using namespace ad::skin::forms;
using ad::bench::Millis;

namespace {

// Categories of programs, with a column break every 25 as the tray's.
void FillTray(TPopupMenu& popup, int categories, int programs) {
    popup.Items().Clear();
    for (int c = 0; c < categories; ++c) {
        TMenuItem* category = popup.Items().Add("Category " + std::to_string(c));
        for (int p = 0; p < programs; ++p) {
            TMenuItem* item = category->Add("Program " + std::to_string(c) + "-" + std::to_string(p));
            if (p > 0 && p % 25 == 0) item->Break = TMenuBreak::mbBarBreak;
        }
    }
}

// Hears the owner's idle notices of an open menu through a plain swap of the
// owner's window procedure, outside the skin's (which takes them): a subclass
// through the system's chain would cost every item's measure and draw message
// two property look-ups more, server calls under Wine.
class TMenuIdleSpy {
public:
    TMenuIdleSpy(HWND owner, std::function<void(HWND)> onIdle) : owner_(owner), onIdle_(std::move(onIdle)) {
        Current() = this;
        old_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMenuIdleSpy::Proc)));
    }
    ~TMenuIdleSpy() {
        ::SetWindowLongPtrW(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        Current() = nullptr;
    }
    TMenuIdleSpy(const TMenuIdleSpy&) = delete;
    TMenuIdleSpy& operator=(const TMenuIdleSpy&) = delete;

private:
    static TMenuIdleSpy*& Current() {
        static TMenuIdleSpy* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        TMenuIdleSpy* self = Current();
        if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
            self->onIdle_(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return ::CallWindowProcW(self->old_, wnd, msg, wParam, lParam);
    }

    HWND owner_;
    std::function<void(HWND)> onIdle_;
    WNDPROC old_ = nullptr;
};

// Opens the popup with its first category's sub-menu and returns the time
// until that sub-menu is on screen.
double OpenWithSubmenu(TForm& owner, TPopupMenu& popup) {
    int idles = 0;
    std::chrono::steady_clock::time_point start;
    double ms = 0;
    TMenuIdleSpy spy(owner.Handle(), [&](HWND menu) {
        if (++idles == 1) {  // the popup shows: select the first category and open it
            ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            ::PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 0);
        } else if (ms == 0) {
            ms = Millis(start);
            ::EndMenu();
        }
    });
    start = std::chrono::steady_clock::now();
    popup.Popup(20, 20);
    Application->ProcessMessages();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TApplication application;
    auto manager = ad::bench::StartBuiltInSkin();
    if (!manager) return 1;
    auto* menus = dynamic_cast<TSkinableMenus*>(manager->SkinableMenus());
    if (!menus) return 1;
    TForm owner(nullptr);
    owner.SetBounds(0, 0, 200, 100);
    owner.Show();
    Application->ProcessMessages();

    std::printf("tray menu of 2,000 programs under Wine: medians of %d alternating rounds (ms)\n", rounds);
    std::printf("%-34s %9s %10s %7s %9s   %s\n", "", "skinned", "unskinned", "ratio", "measures", "skinned runs");
    for (const auto& [categories, programs] : {std::pair{20, 100}, std::pair{100, 20}}) {
        TPopupMenu popup(nullptr);
        popup.PopupComponent = &owner;
        FillTray(popup, categories, programs);
        std::vector<double> plain, first, again;
        int firstMeasures = 0, againMeasures = 0;
        for (int round = 0; round < rounds; ++round) {
            manager->SetSkinnedPopups(false);
            menus->SetMenuSkinned(&popup, false);
            plain.push_back(OpenWithSubmenu(owner, popup));
            manager->SetSkinnedPopups(true);
            menus->SkinChanged();  // a first opening: nothing of the skin's kept
            menus->SetMenuSkinned(&popup, true);
            const int before = menus->TextMeasureCount();
            first.push_back(OpenWithSubmenu(owner, popup));
            firstMeasures = menus->TextMeasureCount() - before;
            again.push_back(OpenWithSubmenu(owner, popup));
            againMeasures = menus->TextMeasureCount() - before - firstMeasures;
        }
        // One row: the median against the unskinned median, then every skinned run.
        const double unskinned = ad::bench::Median(plain);
        const auto row = [&](const char* what, const std::vector<double>& runs, int measures) {
            const double m = ad::bench::Median(runs);
            char name[64];
            std::snprintf(name, sizeof name, "%d x %d, %s", categories, programs, what);
            std::printf("%-34s %9.1f %10.1f %7.2f %9d   (", name, m, unskinned, unskinned > 0 ? m / unskinned : 0.0,
                        measures);
            for (size_t k = 0; k < runs.size(); ++k) std::printf(k ? " %.0f" : "%.0f", runs[k]);
            std::printf(")\n");
        };
        row("first opening", first, firstMeasures);
        row("opened again", again, againMeasures);
    }
    manager.reset();
    InstallSkinEngineLinks({});
    return 0;
}
