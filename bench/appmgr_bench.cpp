// Application Manager benchmark, run under Wine (scripts/bench-launcher.sh):
// how long its grid fill takes for 10,000 programs in 100 categories (every
// entry), and for the available and the missing entries of one category of
// 2,000, and the window from creation until it shows the filled grid.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/LauncherHost.h"
#include "app/forms/TfrmSD.h"
#include "base/Files.h"
#include "bench/BenchTiming.h"
#include "framework/SysUtils.h"
#include "skin/engine/win/SkinManager.h"

using namespace ad;
using ad::bench::Best;
using ad::bench::Millis;

namespace {

// The main window as the Application Manager sees it.
class BenchHost : public ILauncherHost {
public:
    BenchHost(std::string base, std::vector<std::string> categories)
        : base_(std::move(base)), categories_(std::move(categories)) {}
    std::string BaseFolder() const override { return base_; }
    // Returns the public selected field, which main sets to "Large", so the available and missing
    // modes read the 2,000-entry file while CategoryNames still lists the 100 numbered ones.
    std::string SelectedCategory() override { return selected; }
    std::vector<std::string> CategoryNames() override { return categories_; }
    // Each call the form may make back into its host does nothing here, so a fill never reloads,
    // moves or renames anything between timed runs.
    void ReloadCategory() override {}
    void RequestReload() override {}
    void SelectCategory() override {}
    void CountAvailability() override {}
    void PerformDD(const std::string&) override {}
    void AddPrograms(const std::vector<std::string>&) override {}
    void ListAndSelectCategory(const std::string&) override {}
    void MarkCatalogueChanged() override {}
    void ProgramMoved(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    skin::TSkinManager& SkinManager() override { return skin_; }
    void SetReadOnlyView(bool) override {}
    std::string selected;

private:
    std::string base_;
    std::vector<std::string> categories_;
    // A manager of its own, built with a null owner and handed to the form through SkinManager();
    // no skin is selected on it here.
    skin::TSkinManager skin_{nullptr};
};

std::string TempFolder() {
    wchar_t buf[MAX_PATH + 1];
    // n is the path's length without the terminating null, so the wstring takes exactly the path,
    // which GetTempPathW ends with a backslash.
    DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    std::string base = Narrow(std::wstring(buf, n)) + Format("adbench-sd-%lu\\", ::GetCurrentProcessId());
    ForceDirectories(base + "ADCat");
    return base;
}

// Entries numbered from first; every other one's file exists.
void WriteCategory(const std::string& file, int first, int n, const std::string& exe) {
    // Each entry is a [Program NNNNN] section; odd numbers point at this benchmark's own
    // executable and even ones at a path under C:\nowhere, so a category of 2,000 from 0 has 1,000
    // of each.
    std::string text;
    for (int i = first; i < first + n; ++i)
        text += Format("[Program %05d]\r\nDesc=Benchmark entry %d\r\nLoc=%s\r\nParam=-n %d\r\nHBcmd=p%d\r\n", i, i,
                       i % 2 ? exe.c_str() : "C:\\nowhere\\gone.exe", i, i);
    SaveFileAtomically(file, text.data(), text.size());
}

}  // namespace

int main() {
    std::string base = TempFolder(), exe = ModuleFileName();
    TApplication application;
    application.Initialize();
    std::vector<std::string> categories;
    // 100 categories of 100 entries numbered from c*100, e.g. Category 007 holds 700 to 799, so
    // together they cover 0 to 9,999 without overlap: the 10,000 programs of the all mode.
    for (int c = 0; c < 100; ++c) {
        categories.push_back(Format("Category %03d", c));
        WriteCategory(CategoryFileName(base, categories.back()), c * 100, 100, exe);
    }
    // Large reuses numbers 0 to 1,999 in a file of its own, read only by the modes that take the
    // selected category.
    WriteCategory(CategoryFileName(base, "Large"), 0, 2000, exe);
    BenchHost host(base, categories);
    host.selected = "Large";

    std::printf("Application Manager fill (best of 5, ms)\n");
    // Each mode gets a fresh form whose queued messages are processed after Show, so what showing
    // starts has run before the clock; Tag picks the mode.
    auto fill = [&](int mode, const char* what) {
        std::unique_ptr<TfrmSD> form(CreateForm<TfrmSD>(nullptr, host));
        form->Tag = mode;
        form->Show();
        application.ProcessMessages();
        // All five runs refill the same form, so each refills an already filled grid; the row
        // count printed is that of the last run.
        double ms = Best(5, [&] {
            auto start = std::chrono::steady_clock::now();
            form->FillGrid();
            return Millis(start);
        });
        std::printf("%-52s %8.1f  (%d rows)\n", what, ms, form->SDGrid->Grid.RowCount());
    };
    fill(TfrmSD::mdAll, "all, 10,000 programs in 100 categories");
    fill(TfrmSD::mdAvailable, "available of a category of 2,000");
    fill(TfrmSD::mdNotAvailable, "missing of a category of 2,000");

    // Timed end to end: creation, Show, the queued messages and a forced paint; the form is
    // destroyed when the lambda returns, after Millis has been taken, so destruction is outside
    // the time.
    double shown = Best(3, [&] {
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TfrmSD> form(CreateForm<TfrmSD>(nullptr, host));
        form->Show();
        application.ProcessMessages();  // the deferred fill, then the first paint
        ::UpdateWindow(form->Handle());
        return Millis(start);
    });
    std::printf("%-52s %8.1f\n", "window created, filled (10,000) and painted", shown);
    // The files go first because RemoveDirectoryW removes only empty folders: first ADCat, then
    // the base.
    for (const std::string& c : categories) ::DeleteFileW(Widen(CategoryFileName(base, c)).c_str());
    ::DeleteFileW(Widen(CategoryFileName(base, "Large")).c_str());
    ::RemoveDirectoryW(Widen(base + "ADCat").c_str());
    ::RemoveDirectoryW(Widen(base).c_str());
    return 0;
}
