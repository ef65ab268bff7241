// The launcher's start in its skin under Wine, each figure next to a peer
// measured in the same run: from creating the process until its main window
// is shown and painted (the program waits for input), with a catalogue of
// 1,000 programs, skinned next to the same program with its skin manager
// switched off before the window shows, and next to Wine's Notepad; then the
// working set once the window has painted, skinned next to unskinned, and
// what the skin holds of it (the skin's images, the window images of the
// forms, what the main window's border keeps of its own and the skinned
// controls), and how often the main window and its
// skinned buttons paint as it shows, skinned and not. Prints one table. The program measured is
// launcher_start_child.exe beside this one (a windows program: a console
// program never counts as waiting for input).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "base/Exception.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "bench/StartTiming.h"
#include "framework/SysUtils.h"
#include "testsupport/TempFolder.h"

using namespace ad;
using ad::bench::Median;
using ad::bench::PrintStartRow;
using ad::bench::StartToFirstPaint;

namespace {

constexpr int kCategories = 10, kPerCategory = 100;
constexpr int kRuns = 7;

double MiB(uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// ---- the measuring side ------------------------------------------------------

// The program measured, beside this one.
std::string ChildPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return ExtractFilePath(Narrow(path)) + "launcher_start_child.exe";
}

// Runs the child to its report and reads it; all 0 when it failed.
std::vector<uint64_t> MemoryReport(const std::string& self, const std::string& mode, const std::string& folder) {
    const std::string file = folder + "memory-" + mode + ".txt";
    ::DeleteFileW(Widen(file).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = Widen("\"" + self + "\" " + mode + " \"" + ExcludeTrailingPathDelimiter(folder) +
                             "\" \"" + file + "\"");
    std::vector<uint64_t> values(10, 0);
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

int main() {
    const test::TempDir temp;
    const std::string folder = temp.Path();
    // On a command line without its closing backslash, which would escape the quote.
    const std::string argument = ExcludeTrailingPathDelimiter(folder);
    WriteCatalogue(folder);
    const std::string self = ChildPath();
    auto child = [&](const char* mode) { return "\"" + self + "\" " + mode + " \"" + argument + "\""; };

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
    auto row = [](const char* what, const std::vector<double>& runs) { PrintStartRow(what, runs, 34); };
    row("Appdeck skinned", skinned);
    row("Appdeck, skin off", unskinned);
    row("Wine Notepad", notepad);
    std::printf("skinned / skin off %.2f (goal <= 1.10); skinned / Notepad %.2f\n",
                Median(skinned) / Median(unskinned), Median(skinned) / Median(notepad));

    const std::vector<uint64_t> on = MemoryReport(self, "skinned", folder);
    const std::vector<uint64_t> off = MemoryReport(self, "unskinned", folder);
    std::printf("\nWorking set once the main window has painted (MiB)\n");
    std::printf("%-34s %8.1f\n", "Appdeck skinned", MiB(on[0]));
    std::printf("%-34s %8.1f\n", "Appdeck, skin off", MiB(off[0]));
    std::printf("%-34s %8.1f\n", "difference", MiB(on[0]) - MiB(off[0]));
    std::printf("%-34s %8.1f\n", "  the skin's images", MiB(on[2]));
    std::printf("%-34s %8.1f\n", "  the main window's image", MiB(on[3]));
    std::printf("%-34s %8.1f\n", "  its border window's own image", MiB(on[9]));
    std::printf("%-34s %8.1f   (%d controls)\n", "  the skinned controls' images", MiB(on[4]), int(on[5]));
    std::printf("\nPaints while the main window shows      skinned  skin off\n");
    std::printf("%-34s %8d %8d\n", "  the main window", int(on[6]), int(off[6]));
    std::printf("%-34s %8d %8d   (%d buttons that painted)\n", "  its skinned buttons, in all", int(on[8]),
                int(off[8]), int(on[7]));
    return 0;
}
