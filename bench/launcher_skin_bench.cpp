// The launcher's skinned controls under Wine, each next to a peer measured in
// the same run: a full repaint of the main window (every child, painted at
// once) in the program's skin with the controls' caches warm and cold, next to
// the same window with the skin off; and one frame of a skinned button's hover
// fade next to the repaint of a native button that a hover would ask for; and
// a hue change with every window of the launcher open, until all of them have
// repainted, next to repainting them all with the skin off. Prints one table.
// AD_BENCH_PROFILE=N samples the hue changes' stacks and prints the top N
// functions (AD_BENCH_PROFILE_FILE=path keeps every stack; scripts/
// profile-names.py names the program's addresses).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/StartUp.h"
#include "app/forms/LauncherWindows.h"
#include "app/forms/SkinnedControls.h"
#include "app/forms/TfrmAppdeck.h"
#include "base/WinText.h"
#include "bench/BenchTiming.h"
#include "bench/PaintCensus.h"
#include "bench/StackSampler.h"
#include "framework/Forms.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/TempFolder.h"

using namespace ad;
using ad::bench::Best;
using ad::bench::Millis;

namespace {

// The window and every child painted now.
double FullRepaint(HWND wnd) {
    const auto start = std::chrono::steady_clock::now();
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return Millis(start);
}

// Every skinned control's cache (and the form's) is rebuilt at its next paint.
int MarkCachesCold(TForm& form) {
    int marked = 0;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.Components(i);
        skin::TSkinCommonData* data = nullptr;
        if (auto* b = dynamic_cast<TSkinBitBtn*>(c)) data = &b->SkinData;
        else if (auto* p = dynamic_cast<TSkinPanel*>(c)) data = &p->SkinData;
        else if (auto* e = dynamic_cast<TSkinEdit*>(c)) data = &e->SkinData;
        else if (auto* s = dynamic_cast<TSkinScrollBar*>(c)) data = &s->SkinData;
        if (!data) continue;
        data->BgChanged = true;
        ++marked;
    }
    if (auto* provider = skin::forms::TSkinProvider::OfWindow(form.Handle())) provider->SkinData->BgChanged = true;
    return marked;
}

void MainWindowRepaint(const std::string& base) {
    std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
    form->Show();
    Application->ProcessMessages();
    const HWND wnd = form->Handle();
    FullRepaint(wnd);  // warm-up: every cache made
    const double warm = Best(20, [&] { return FullRepaint(wnd); });
    int controls = 0;
    const double cold = Best(20, [&] {
        controls = MarkCachesCold(*form);
        return FullRepaint(wnd);
    });
    form->SkinManager().SetActive(false);
    Application->ProcessMessages();
    FullRepaint(wnd);
    const double off = Best(20, [&] { return FullRepaint(wnd); });
    std::printf("%-52s %9.3f ms %9.3f ms  (ratio %.2f)\n", "main window full repaint, warm caches / skin off", warm, off,
                off > 0 ? warm / off : 0.0);
    std::printf("%-52s %9.3f ms %9.3f ms  (ratio %.2f)\n",
                ("  cold caches (" + std::to_string(controls) + " controls) / skin off").c_str(), cold, off,
                off > 0 ? cold / off : 0.0);
    form.reset();
    Application->ProcessMessages();
}

void HoverFrame() {
    // A manager of its own with fades allowed: the program's turns them off.
    skin::TSkinManager manager(nullptr);
    skin::RegisterBuiltInSkin(manager);
    manager.SetSkinName(skin::kBuiltInSkinName);
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 160);
    form.SetCaption("Hover");
    auto* skinned = new TSkinBitBtn(&form);
    skinned->SetParent(&form);
    skinned->SetBounds(10, 10, 120, 28);
    skinned->SetCaption("Launch");
    auto* native = new TButton(&form);
    native->Tag |= skin::kNoSkinTag;  // the system's own button
    native->SetParent(&form);
    native->SetBounds(10, 50, 120, 28);
    native->SetCaption("Launch");
    form.Show();
    Application->ProcessMessages();

    // The frames of hover fades, each step timed on its own; between fades the
    // mouse leaves and the button is painted in its normal state again.
    int frames = 0;
    double total = 0, best = 1e300;
    for (int fade = 0; fade < 40; ++fade) {
        skinned->Perform(CM_MOUSEENTER, 0, 0);
        skin::TSkThreadedTimer* timer = skinned->SkinData.FadeTimer.get();
        while (timer && timer->Enabled()) {
            const auto t = std::chrono::steady_clock::now();
            timer->Tick();
            const double ms = Millis(t);
            total += ms;
            best = std::min(best, ms);
            ++frames;
        }
        skinned->SkinData.StopFade();
        skinned->Perform(CM_MOUSELEAVE, 0, 0);
        skinned->SkinData.StopFade();
        skinned->SkinData.FadeTimer.reset();  // each fade starts as the first one did
        skinned->Repaint();
        Application->ProcessMessages();
    }
    const double nativeRepaint = Best(200, [&] {
        const auto t = std::chrono::steady_clock::now();
        ::RedrawWindow(native->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return Millis(t);
    });
    if (frames == 0) {
        std::printf("%-52s no fade ran\n", "hover fade frame");
        return;
    }
    std::printf("%-52s %9.3f ms %9.3f ms  (%d frames, mean %.3f ms)\n",
                "hover fade frame of a skinned button / native repaint", best, nativeRepaint, frames, total / frames);
    form.Hide();
    Application->ProcessMessages();
}

// Pumps until no window of the thread waits to be painted.
void PumpUntilPainted() {
    do Application->ProcessMessages();
    while (::GetQueueStatus(QS_PAINT) & QS_PAINT);
}

// The main window and every secondary window open; a hue change until all
// have repainted, next to all of them repainted with the skin off.
void HueChange(const std::string& base) {
    std::unique_ptr<TfrmAppdeck> main(CreateForm<TfrmAppdeck>(nullptr, base));
    main->Show();
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string file = Narrow(self);
    std::vector<std::unique_ptr<TForm>> open;
    std::vector<HWND> windows{main->Handle()};
    for (const TWindowKind& kind : SecondaryWindows()) {
        open.emplace_back(kind.make(*main, file));
        open.back()->Show();
        windows.push_back(open.back()->Handle());
    }
    PumpUntilPainted();
    skin::TSkinManager& manager = main->SkinManager();
    int hue = 0;
    // The whole, the change itself (until the setter returns) and of it the
    // skin's recolouring (until the recoloured skin is loaded), of the best run.
    double change = 1e300, setOfBest = 0, loadOfBest = 0;
    std::chrono::steady_clock::time_point start, loaded;
    const auto previousLoading = manager.OnSkinLoading;
    manager.OnSkinLoading = [&](skin::TSkinManager*) { loaded = std::chrono::steady_clock::now(); };
    // AD_BENCH_PROFILE=N: where the changes' time goes, the top N functions.
    std::optional<bench::TStackSampler> sampler;
    if (std::getenv("AD_BENCH_PROFILE")) sampler.emplace();
    for (int run = 0; run < 10; ++run) {
        hue = (hue + 40) % 360;
        start = loaded = std::chrono::steady_clock::now();
        manager.SetHueOffset(hue);
        const double set = Millis(start);
        const double load = std::chrono::duration<double, std::milli>(loaded - start).count();
        PumpUntilPainted();
        if (const double all = Millis(start); all < change) change = all, setOfBest = set, loadOfBest = load;
    }
    manager.OnSkinLoading = previousLoading;
    if (sampler) sampler->Report(std::atoi(std::getenv("AD_BENCH_PROFILE")));
    // One more change, counted: what it does to the windows until all have repainted.
    // The images handed to the forms' border windows meanwhile.
    auto borderImages = [&] {
        size_t n = 0;
        for (HWND wnd : windows)
            if (auto* provider = skin::forms::TSkinProvider::OfWindow(wnd); provider && provider->BorderForm())
                n += provider->BorderForm()->ImageUpdates();
        return n;
    };
    const size_t imagesBefore = borderImages();
    std::optional<bench::TPaintCensus> census;
    census.emplace();
    manager.SetHueOffset((hue + 40) % 360);
    PumpUntilPainted();
    census->Settle();
    const size_t borderHanded = borderImages() - imagesBefore;
    const bench::TPaintCensus::TCounts hueCounts = census->Total();
    const int hueWindows = census->Windows(), hueTwice = census->PaintedTwice();
    const std::string hueListing = census->Listing() + "  by class:\n" + census->ByClass();
    census.reset();
    manager.SetHueOffset(0);
    PumpUntilPainted();
    manager.SetActive(false);
    PumpUntilPainted();
    const double off = Best(10, [&] {
        const auto start = std::chrono::steady_clock::now();
        for (HWND wnd : windows)
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        PumpUntilPainted();
        return Millis(start);
    });
    census.emplace();
    for (HWND wnd : windows)
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    PumpUntilPainted();
    census->Settle();
    const bench::TPaintCensus::TCounts offCounts = census->Total();
    const int offWindows = census->Windows(), offTwice = census->PaintedTwice();
    const std::string offListing = census->Listing() + "  by class:\n" + census->ByClass();
    census.reset();
    std::printf("%-52s %9.3f ms %9.3f ms  (goal <= 150 ms; ratio %.2f)\n",
                ("hue change, " + std::to_string(windows.size()) + " windows repainted / skin off").c_str(), change,
                off, off > 0 ? change / off : 0.0);
    std::printf("%-52s %9.3f ms\n", "  of it the setter (skin applied, forms redrawn)", setOfBest);
    std::printf("%-52s %9.3f ms\n", "  of that the forms frozen, the skin recoloured", loadOfBest);
    std::printf("%-52s %9zu\n", "  images handed to border windows", borderHanded);
    for (const auto& [what, t, windowsSeen, twice, listing] :
         {std::tuple{"  counted: hue change", hueCounts, hueWindows, hueTwice, &hueListing},
          std::tuple{"  counted: skin off repaint", offCounts, offWindows, offTwice, &offListing}}) {
        std::printf("%s: windows made %d, touched %d; paints %d (%d windows twice), erases %d, frames %d, shown %d, "
                    "hidden %d, placed %d, images rebuilt %d; in paint handlers %.1f ms\n",
                    what, t.made, windowsSeen, t.paint, twice, t.erase, t.ncPaint, t.shown, t.hidden, t.placed,
                    t.rebuilt, t.paintMs);
        if (std::getenv("AD_BENCH_LIST")) std::printf("%s", listing->c_str());
    }
    for (auto& form : open) form->Hide();
    open.clear();
    main.reset();
    Application->ProcessMessages();
}

}  // namespace

int main() {
    TApplication application;
    application.Initialize();
    application.Title = "Appdeck skinned controls benchmark";
    StartUpProgram();
    const test::TempDir base;  // the main window's folder, removed at the end
    std::printf("%-52s %12s %12s\n", "launcher's skinned controls (Wine, best of runs)", "skinned", "peer");
    MainWindowRepaint(base.Path());
    HoverFrame();
    HueChange(base.Path());
    std::fflush(stdout);
    skin::InstallSkinEngineLinks({});
    return 0;
}
