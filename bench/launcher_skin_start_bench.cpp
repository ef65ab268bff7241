// The launcher's start in its skin under Wine, each figure next to a peer
// measured in the same run: from creating the process until its main window
// is shown and painted (the program waits for input), with a catalogue of
// 1,000 programs, skinned next to the same program with its skin manager
// switched off before the window shows, and next to Wine's Notepad; then the
// working set once the window has painted, skinned next to unskinned, and
// what the skin holds of it (the skin's images, the window images of the
// forms and the skinned controls). Prints one table.
//
// The program measured is this executable started again with
//   --child skinned|unskinned <folder> [<report file>]
// which starts the launcher as Appdeck.exe does (with the catalogue in
// <folder>) and, with a report file, writes its memory figures there and ends.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/StartUp.h"
#include "app/forms/TfrmAppdeck.h"
#include "base/Exception.h"
#include "base/WinText.h"
#include "bench/StartTiming.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "gif/GIFGraphics.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/skPNGGraphic.h"
#include "testsupport/TempFolder.h"

using namespace ad;
using ad::bench::Median;
using ad::bench::StartToFirstPaint;

namespace {

constexpr int kCategories = 10, kPerCategory = 100;
constexpr int kRuns = 7;

double MiB(uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// ---- the program measured ---------------------------------------------------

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

int RunChild(const std::string& mode, const std::string& folder, const std::string& report) {
    TApplication application;
    application.Initialize();
    skin::PNGRegister();
    gif::GIFRegister();
    application.Title = "Appdeck";
    StartUpProgram();
    auto* form = ad::CreateForm<TfrmAppdeck>(&application, folder);
    application.MainForm = form;
    if (mode == "unskinned") form->SkinManager().SetActive(false);
    if (report.empty()) {
        application.Run();
        return 0;
    }
    form->Show();
    for (int i = 0; i < 50; ++i) {
        application.ProcessMessages();
        ::Sleep(10);
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters);
    TCacheBytes caches;
    if (auto* data = reinterpret_cast<skin::TSkinCommonData*>(
            skin::SendSkinCommand(form->Handle(), skin::SKC_GETSKINDATA));
        data && data->CacheImage)
        caches.forms += ImageBytes(data->CacheImage.get());
    ::EnumChildWindows(form->Handle(), &AddChildCache, reinterpret_cast<LPARAM>(&caches));
    const skin::TSkinTables* skin = form->SkinManager().Active() ? form->SkinManager().Skin() : nullptr;
    std::ofstream out(report);
    out << counters.WorkingSetSize << ' ' << counters.PrivateUsage << ' ' << (skin ? SkinImageBytes(*skin) : 0) << ' '
        << caches.forms << ' ' << caches.controls << ' ' << caches.controlCount << '\n';
    return 0;
}

// ---- the measuring side ------------------------------------------------------

std::string SelfPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Narrow(path);
}

// Runs the child to its report and reads it; all 0 when it failed.
std::vector<uint64_t> MemoryReport(const std::string& self, const std::string& mode, const std::string& folder) {
    const std::string file = folder + "memory-" + mode + ".txt";
    ::DeleteFileW(Widen(file).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = Widen("\"" + self + "\" --child " + mode + " \"" + folder + "\" \"" + file + "\"");
    std::vector<uint64_t> values(6, 0);
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return values;
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::ifstream in(file);
    for (uint64_t& v : values) in >> v;
    return values;
}

void WriteCatalogue(const std::string& folder) {
    ForceDirectories(folder + "ADCat");
    for (int c = 0; c < kCategories; ++c) {
        std::string text;
        for (int i = 0; i < kPerCategory; ++i)
            text += Format("[Program %03d-%03d]\r\nLoc=C:\\windows\\system32\\notepad.exe\r\nDesc=Entry %d\r\n", c, i,
                           i);
        std::ofstream(CategoryFileName(folder, Format("Category %02d", c)), std::ios::binary) << text;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") return RunChild(argv[2], argv[3], argc >= 5 ? argv[4] : "");

    const test::TempDir temp;
    const std::string folder = temp.Path();
    WriteCatalogue(folder);
    const std::string self = SelfPath();
    auto child = [&](const char* mode) { return "\"" + self + "\" --child " + mode + " \"" + folder + "\""; };

    // Runs alternate, so that a change in the machine's load meets all three.
    std::vector<double> skinned, unskinned, notepad;
    StartToFirstPaint(child("skinned"));  // warm-up: the files in the system's cache
    for (int run = 0; run < kRuns; ++run) {
        skinned.push_back(StartToFirstPaint(child("skinned")));
        unskinned.push_back(StartToFirstPaint(child("unskinned")));
        notepad.push_back(StartToFirstPaint("notepad.exe"));
    }
    std::printf("Start to first painted main window, %d programs (median of %d runs, ms; runs alternate)\n",
                kCategories * kPerCategory, kRuns);
    auto row = [](const char* what, const std::vector<double>& runs) {
        std::printf("%-34s %8.0f   (runs:", what, Median(runs));
        for (double v : runs) std::printf(" %.0f", v);
        std::printf(")\n");
    };
    row("Appdeck skinned", skinned);
    row("Appdeck, skin off", unskinned);
    row("Wine Notepad", notepad);
    std::printf("skinned / skin off %.2f (goal <= 1.10); skinned / Notepad %.2f\n",
                Median(skinned) / Median(unskinned), Median(skinned) / Median(notepad));

    const std::vector<uint64_t> on = MemoryReport(self, "skinned", folder);
    const std::vector<uint64_t> off = MemoryReport(self, "unskinned", folder);
    std::printf("\nWorking set once the main window has painted (MiB)\n");
    std::printf("%-34s %8.1f   (private %.1f)\n", "Appdeck skinned", MiB(on[0]), MiB(on[1]));
    std::printf("%-34s %8.1f   (private %.1f)\n", "Appdeck, skin off", MiB(off[0]), MiB(off[1]));
    std::printf("%-34s %8.1f\n", "difference", MiB(on[0]) - MiB(off[0]));
    std::printf("%-34s %8.1f\n", "  the skin's images", MiB(on[2]));
    std::printf("%-34s %8.1f   (and as much again in its border window)\n", "  the main window's image", MiB(on[3]));
    std::printf("%-34s %8.1f   (%d controls)\n", "  the skinned controls' images", MiB(on[4]), int(on[5]));
    return 0;
}
