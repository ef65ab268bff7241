// The program launcher_skin_start_bench measures: the launcher started as
// Appdeck.exe starts it, with its catalogue in a given folder, skinned or with
// its skin manager switched off before the window shows.
//   launcher_start_child skinned|unskinned <folder> [<report file>]
// With a report file it shows the window, lets it paint, writes the working
// set and what the skin holds of it there (its border window's own image
// too), and how often the window and its skinned buttons painted while it
// showed, and ends.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/forms/TfrmAppdeck.h"
#include "base/StrUtils.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "skin/controls/skBitBtn.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/PaintHooks.h"

using namespace ad;

namespace {

uint64_t ImageBytes(const TBitmap32* b) { return b ? uint64_t(b->Width()) * uint64_t(b->Height()) * 4 : 0; }
uint64_t ImageBytes(const skin::TSkinCacheImage* i) { return i ? uint64_t(i->Width()) * uint64_t(i->Height()) * 4 : 0; }

// The skin's own images: the master bitmap, the image files and the masks'
// own bitmaps (each once), the extended border's images.
uint64_t SkinImageBytes(const skin::TSkinTables& skin) {
    std::vector<const TBitmap32*> seen;
    uint64_t total = 0;
    auto add = [&](const TBitmap32* b) {
        if (!b || std::find(seen.begin(), seen.end(), b) != seen.end()) return;
        seen.push_back(b);
        total += ImageBytes(b);
    };
    add(skin.MasterBitmap.get());
    for (const skin::TSkinImageFile& f : skin.ImageFiles) add(f.Bitmap.get());
    for (const skin::TSkinMaskData& m : skin.Masks()) add(m.Bmp.get());
    add(skin.ExtBorderActive.get());
    add(skin.ExtBorderInactive.get());
    return total;
}

struct TCacheBytes {
    uint64_t forms = 0, controls = 0;
    int controlCount = 0;
};

BOOL CALLBACK AddChildCache(HWND wnd, LPARAM lp) {
    auto* bytes = reinterpret_cast<TCacheBytes*>(lp);
    auto* data = reinterpret_cast<skin::TSkinCommonData*>(skin::SendSkinCommand(wnd, skin::SKC_GETSKINDATA));
    if (data && data->CacheImage) {
        bytes->controls += ImageBytes(data->CacheImage.get());
        ++bytes->controlCount;
    }
    return TRUE;
}

int Run(const std::string& mode, const std::string& folder, const std::string& report) {
    TApplication application;
    application.Initialize();
    StartUpUnits(application);
    application.Title = "Appdeck";
    StartUpProgram();
    auto* form = ad::CreateForm<TfrmAppdeck>(&application, folder);
    application.MainForm = form;
    if (mode == "unskinned") form->SkinManager().SetActive(false);
    if (report.empty()) {
        application.Run();
        return 0;
    }
    int formPaints = 0, buttons = 0, buttonPaints = 0;
    {
        const test::TPaintHooks paints;
        form->Show();
        for (int i = 0; i < 50; ++i) {
            application.ProcessMessages();
            ::Sleep(10);
        }
        formPaints = paints.Of(form->Handle());
        for (const auto& [wnd, count] : paints.All()) {
            if (!dynamic_cast<skin::controls::TSkinBitBtn*>(TWinControl::FromHandle(wnd))) continue;
            ++buttons;
            buttonPaints += count;
        }
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters);
    TCacheBytes caches;
    uint64_t borderBytes = 0;
    if (auto* provider = skin::forms::TSkinProvider::OfWindow(form->Handle());
        provider && provider->SkinData && provider->SkinData->CacheImage) {
        caches.forms += ImageBytes(provider->SkinData->CacheImage.get());
        if (const skin::forms::TSkBorderForm* border = provider->BorderForm()) borderBytes = border->HeldImageBytes();
    }
    ::EnumChildWindows(form->Handle(), &AddChildCache, reinterpret_cast<LPARAM>(&caches));
    const skin::TSkinTables* skin = form->SkinManager().Active() ? form->SkinManager().Skin() : nullptr;
    std::ofstream out(report);
    out << counters.WorkingSetSize << ' ' << counters.PrivateUsage << ' ' << (skin ? SkinImageBytes(*skin) : 0) << ' '
        << caches.forms << ' ' << caches.controls << ' ' << caches.controlCount << ' ' << formPaints << ' '
        << buttons << ' ' << buttonPaints << ' ' << borderBytes << '\n';
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (ParamCount() < 2) return 2;
    return Run(ParamStr(1), IncludeTrailingPathDelimiter(ParamStr(2)), ParamCount() >= 3 ? ParamStr(3) : "");
}
