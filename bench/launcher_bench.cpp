// Launcher benchmark, run under Wine (scripts/bench-launcher.sh): choosing a
// category of N programs until view 1 shows its first page and until its scan
// has ended, with the GUI thread's longest stall (next to reading the same
// entries the old way, one profile-API call per key); how fast locations of
// each form resolve; the scans of views 3 and 2 with the longest stall;
// building the tray menu and the stall while its icons arrive; importing from
// the desktop, the MUI cache and App Paths; start to first paint next to
// Wine's own Notepad and one plain window, the shares of start-up inside the
// process and the windows and paints it makes; and what each step per program
// costs; clicks and keys during the scan of 5000 programs, each its own file,
// beside the same with no scan. Arguments choose sections (view1 resolve scan
// input tray import start startparts startwindows parts); none runs them all. startwindows:
// startparts, then every window made and every paint message, in order.
// startrequests (only when named): one start-up child with its phases marked
// for the server's log of requests (scripts/bench-start-requests.sh).
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Catalogue.h"
#include "app/StartUp.h"
#include "bench/MessageCensus.h"
#include "bench/PaintCensus.h"
#include "bench/StartCensus.h"
#include "bench/StartTiming.h"
#include "app/forms/ImportSources.h"
#include "app/forms/TADImpro.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/forms/TrayMenuContent.h"
#include "framework/Handles.h"
#include "framework/Graphics.h"
#include "framework/Registry.h"
#include "framework/ShellIcon.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/HostCommand.h"

using namespace ad;
using ad::bench::Median;
using ad::bench::TMessageCensus;
using ad::bench::PrintStartRow;
using ad::bench::StartToFirstPaint;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
double MedianMs(int runs, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        f();
        t.push_back(Ms(Clock::now() - start));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::string TempFolder() {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    std::string base = Narrow(std::wstring(buf, n)) + Format("adbench-%lu\\", ::GetCurrentProcessId());
    ForceDirectories(base + "ADCat");
    return base;
}

void WriteCategory(const std::string& file, int n, const std::string& exe) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += Format("[Program %05d]\r\nLoc=%s\r\nParam=-n %d\r\nDesc=Benchmark entry %d\r\n", i, exe.c_str(), i, i);
    HANDLE h = ::CreateFileW(Widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
}

// The old way: one profile call per key, which re-reads the file each time.
int ReadWithProfileApi(const std::string& file) {
    std::vector<char> names(1 << 20);
    DWORD n = ::GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), file.c_str());
    int available = 0;
    char value[2048];
    for (const char* p = names.data(); p < names.data() + n && *p; p += strlen(p) + 1) {
        ::GetPrivateProfileStringA(p, "Loc", "", value, sizeof value, file.c_str());
        if (FileExists(value)) ++available;
    }
    return available;
}

// --- the GUI thread's stalls --------------------------------------------------

// A thread posts a timestamped message to a window of the GUI thread every
// 10 ms; the window notes how late each one arrives. The longest delay is the
// longest time the GUI thread handled no message.
class StallProbe {
public:
    StallProbe() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AdBenchStallProbe";
        ::RegisterClassW(&wc);
        wnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        poster_ = std::thread([this] {
            while (!stop_) {
                ::PostMessageW(wnd_, WM_APP, static_cast<WPARAM>(Clock::now().time_since_epoch().count()), 0);
                ::Sleep(10);
            }
        });
    }
    ~StallProbe() {
        stop_ = true;
        poster_.join();
        ::DestroyWindow(wnd_);
    }
    void Reset() { worst_ = 0; }
    double WorstMs() const { return worst_; }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg != WM_APP) return ::DefWindowProcW(w, msg, wp, lp);
        auto* self = reinterpret_cast<StallProbe*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
        Clock::time_point sent{Clock::duration(static_cast<Clock::rep>(wp))};
        if (self) self->worst_ = std::max(self->worst_, Ms(Clock::now() - sent));
        return 0;
    }
    HWND wnd_ = nullptr;
    std::thread poster_;
    std::atomic<bool> stop_{false};
    double worst_ = 0;
};

// When the last message PumpUntil handled began, and how long it took.
// The longest since the last reset, with its message and window.
struct TDispatch {
    Clock::time_point start;
    double ms = 0;
    double worst = 0;
    UINT worstMsg = 0;
    std::string worstWindow;
    // While set, what the thread's windows were sent during the longest message.
    TMessageCensus* census = nullptr;
    // While set, every click and key handed out, with its wait (InputSection).
    struct TInputWaits* inputs = nullptr;
    std::map<UINT, std::pair<double, std::string>> worstOf;  // the longest of each message, and its counts
    void Reset() { worst = 0, worstMsg = 0, worstWindow.clear(), worstOf.clear(); }
    std::string Worst() const { return Format("%.1f ms (message 0x%04x, %s)", worst, worstMsg, worstWindow.c_str()); }
};
TDispatch& LastDispatch() {
    static TDispatch last;
    return last;
}

// Clicks and keys as the thread took them: the time the X server gave the
// event (MSG.time, which Wine maps onto the tick count, aligned by the first
// event it read: the benchmark's first input comes while the thread is idle),
// the tick count when the message was handed to its window, and when the
// list's selection followed it. So a wait leaves out how long the tool that
// made the input took to start.
struct TInputWaits {
    struct TEntry {
        DWORD time = 0, dispatched = 0, selected = 0;
        bool scanning = false;
    };
    std::vector<TEntry> entries;
    std::function<bool()> scanning;  // whether the scan runs at the input's handling
    void Note(const MSG& msg) {
        if (msg.message != WM_LBUTTONDOWN && msg.message != WM_KEYDOWN) return;
        entries.push_back({msg.time, ::GetTickCount(), 0, scanning && scanning()});
    }
    // The list's selection changed: the latest input that had no change yet made it.
    void Selected() {
        if (!entries.empty() && !entries.back().selected) entries.back().selected = ::GetTickCount();
    }
};

// Handles messages one at a time until done() holds, so that a state that
// the next message would end (a first page, before the end of its scan) is
// seen; false after 60 s.
template <class F>
bool PumpUntil(TApplication&, F&& done) {
    auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::seconds(60)) return false;
        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        ::TranslateMessage(&msg);
        if (LastDispatch().census) LastDispatch().census->Reset();
        if (LastDispatch().inputs) LastDispatch().inputs->Note(msg);
        LastDispatch().start = Clock::now();
        ::DispatchMessageW(&msg);
        LastDispatch().ms = Ms(Clock::now() - LastDispatch().start);
        if (TDispatch& d = LastDispatch(); d.census && d.ms > d.worstOf[msg.message].first)
            d.worstOf[msg.message] = {d.ms, d.census->Listing()};
        if (TDispatch& d = LastDispatch(); d.ms > d.worst) {
            d.worst = d.ms;
            d.worstMsg = msg.message;
            TWinControl* c = ::IsWindow(msg.hwnd) ? TWinControl::FromHandle(msg.hwnd) : nullptr;
            d.worstWindow = c ? c->Name : "?";
        }
    }
    return true;
}

// Pumps messages for the given time.
void PumpFor(TApplication& app, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    PumpUntil(app, [&] { return Clock::now() >= end; });
}

// Programs with icons of their own: the executables Wine ships.
std::vector<std::string> SystemPrograms() {
    std::vector<std::string> list;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(L"C:\\windows\\system32\\*.exe", &fd);
    if (h == INVALID_HANDLE_VALUE) return list;
    do list.push_back("C:\\windows\\system32\\" + Narrow(fd.cFileName));
    while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return list;
}

void WriteText(const std::string& file, const std::string& text) {
    HANDLE h = ::CreateFileW(Widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
}

// n entries cycling through the given programs.
void WriteMixedCategory(const std::string& file, int n, const std::vector<std::string>& programs) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += Format("[Program %05d]\r\nLoc=%s\r\nDesc=Benchmark entry %d\r\n", i,
                       programs[static_cast<size_t>(i) % programs.size()].c_str(), i);
    WriteText(file, text);
}

void Select(TfrmAppdeck& form, const std::string& name) {
    form.lstCat->SetItemIndex(form.lstCat->Items().IndexOf(name));
    form.lstCatClick(form.lstCat);
}

// --- sections -----------------------------------------------------------------

// View 1: from the click until the first page shows (the scan on the worker
// hands over its first entries), until the scan has ended, and the GUI
// thread's longest stall meanwhile (the click included).
void View1Section(TApplication& app, const std::string& base, const std::string& exe) {
    std::printf("Choosing a category until view 1 shows its first page (median of 5, ms)\n");
    std::printf("%-10s %8s %12s %12s %14s %26s\n", "programs", "click", "first page", "scan ended", "worst stall",
                "profile API, key by key");
    WriteCategory(CategoryFileName(base, "View1One"), 1, exe);
    for (int n : {50, 500, 2000, 5000}) {
        std::string name = Format("Bench%d", n);
        std::string file = CategoryFileName(base, name);
        WriteCategory(file, n, exe);
        std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
        form->Show();
        PumpFor(app, 100);
        StallProbe probe;
        std::vector<double> click, page, ended, stall, arrived, fill;
        for (int run = 0; run < 5; ++run) {
            Select(*form, "View1One");  // each run starts from another page
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            PumpFor(app, 30);
            probe.Reset();
            auto start = Clock::now();
            Select(*form, name);
            click.push_back(Ms(Clock::now() - start));
            PumpUntil(app, [&] { return !form->ViewOne->app[4]->Caption().empty(); });
            page.push_back(Ms(Clock::now() - start));
            arrived.push_back(Ms(LastDispatch().start - start));
            fill.push_back(LastDispatch().ms);
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            ended.push_back(Ms(Clock::now() - start));
            PumpFor(app, 30);
            stall.push_back(probe.WorstMs());
        }
        double peer = MedianMs(n > 500 ? 1 : 5, [&] { ReadWithProfileApi(file); });
        std::printf("%-10d %8.1f %12.1f %12.1f %14.1f %26.1f\n", n, Median(click), Median(page), Median(ended),
                    Median(stall), peer);
        std::printf("%-10s of the first page: the first entries arrive %.1f, the page is filled in %.1f\n", "",
                    Median(arrived), Median(fill));
        // One more choice, counted: what it does to the window's windows until its scan has ended.
        Select(*form, "View1One");
        PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
        PumpFor(app, 30);
        {
            bench::TPaintCensus census;
            Select(*form, name);
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            PumpFor(app, 30);
            const bench::TPaintCensus::TCounts t = census.Total();
            std::printf("%-10s windows made %d, touched %d; paints %d (%d windows twice), erases %d, frames %d, "
                        "shown %d, hidden %d, placed %d, images rebuilt %d\n",
                        "", t.made, census.Windows(), t.paint, census.PaintedTwice(), t.erase, t.ncPaint, t.shown,
                        t.hidden, t.placed, t.rebuilt);
            if (std::getenv("AD_BENCH_LIST")) std::printf("%s", census.Listing().c_str());
        }
        form.reset();
    }
}

void ResolveSection(const std::string& base, const std::string& exe) {
    {
        TRegistry reg;
        reg.OpenKey("Software\\AppdeckBench", true);
        reg.WriteString("Path", exe);
    }
    ::SetEnvironmentVariableW(L"ADBENCH", L"C:\\Tools");
    struct Form {
        const char* what;
        std::string loc;
    } forms[] = {
        {"absolute", exe},
        {"relative", "tools\\app.exe"},
        {"environment", "%ADBENCH%\\app.exe"},
        {"registry", "HKCU>>Software\\AppdeckBench>>Path"},
    };
    std::printf("\nResolving 100k locations (ms)\n");
    for (const Form& f : forms) {
        size_t sink = 0;
        double ms = MedianMs(3, [&] {
            for (int i = 0; i < 100000; ++i) sink += ResolveLocation(f.loc, base).size();
        });
        std::printf("%-12s %10.1f  (%.2f us each)%s\n", f.what, ms, ms / 100.0, sink ? "" : " ");
    }
    TRegistry reg;
    reg.DeleteKey("Software\\AppdeckBench");
}

// Views 3 (report view, small icons) and 2 (large icons): the click itself,
// until the rows show, until the scan has ended, the GUI thread's longest
// stall meanwhile (a full repaint of the list after the scan included), and
// that repaint alone. Then one run more with the messages counted: for each
// kind of message the GUI thread took, its longest handling, with what the
// windows were sent meanwhile and the time each kind took.
void ScanSection(TApplication& app, const std::string& base) {
    std::vector<std::string> programs = SystemPrograms();
    std::printf("\nViews 3 and 2: choosing a category of N programs (%zu different programs cycled; median of 3, ms)\n",
                programs.size());
    std::printf("%-6s %-10s %10s %12s %12s %18s %12s\n", "view", "programs", "click", "first rows", "scan ended",
                "worst GUI stall", "full paint");
    for (int n : {500, 2000, 5000}) WriteMixedCategory(CategoryFileName(base, Format("Scan%d", n)), n, programs);
    WriteMixedCategory(CategoryFileName(base, "Scan1"), 1, programs);
    for (int view : {3, 2}) {
        WriteText(base + "Appdeck.ini", Format("[Settings]\r\nViewStyle=%d\r\n", view));
        std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
        form->Show();
        PumpFor(app, 200);
        StallProbe probe;
        for (int n : {500, 2000, 5000}) {
            std::vector<double> click, first, ended, stall, paint;
            std::string worstMessage;
            for (int run = 0; run < 3; ++run) {
                Select(*form, "Scan1");  // each run starts from another list
                PumpUntil(app, [&] { return !form->Worker->IsWorking() && form->lv2->ItemCount() == 1; });
                PumpFor(app, 50);
                probe.Reset();
                LastDispatch().Reset();
                auto start = Clock::now();
                Select(*form, Format("Scan%d", n));
                click.push_back(Ms(Clock::now() - start));
                PumpUntil(app, [&] { return form->lv2->ItemCount() > 1; });
                first.push_back(Ms(Clock::now() - start));
                PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
                ended.push_back(Ms(Clock::now() - start));
                PumpFor(app, 50);  // the probe's messages posted during the last stretch arrive
                // What each paint of the whole list costs the GUI thread: the list is
                // repainted once more, erased as a covering window would leave it.
                auto painting = Clock::now();
                ::RedrawWindow(form->lv2->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                paint.push_back(Ms(Clock::now() - painting));
                PumpFor(app, 50);
                stall.push_back(probe.WorstMs());
                worstMessage = LastDispatch().Worst();
            }
            std::printf("%-6d %-10d %10.1f %12.1f %12.1f %18.1f %12.1f\n", view, n, Median(click), Median(first),
                        Median(ended), Median(stall), Median(paint));
            std::printf("%-6s %-10s the longest message of the last run: %s\n", "", "", worstMessage.c_str());
            // Once more, counted: what the windows were sent during the longest message.
            Select(*form, "Scan1");
            PumpUntil(app, [&] { return !form->Worker->IsWorking() && form->lv2->ItemCount() == 1; });
            PumpFor(app, 50);
            {
                TMessageCensus census;
                LastDispatch().Reset();
                LastDispatch().census = &census;
                auto clicked = Clock::now();
                Select(*form, Format("Scan%d", n));
                const double clickMs = Ms(Clock::now() - clicked);
                std::printf("%-6s %-10s counted run, the click %.1f ms, sent meanwhile:\n%s", "", "", clickMs,
                            census.Listing().c_str());
                PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
                PumpFor(app, 50);
                LastDispatch().census = nullptr;
            }
            std::printf("%-6s %-10s counted run, its longest message %s\n", "", "", LastDispatch().Worst().c_str());
            for (const auto& [message, worst] : LastDispatch().worstOf)
                if (worst.first >= 5)
                    std::printf("%-6s %-10s message 0x%04x at its longest, %.1f ms, sent meanwhile:\n%s", "", "",
                                message, worst.first, worst.second.c_str());
        }
        form.reset();
    }
    ::DeleteFileW(Widen(base + "Appdeck.ini").c_str());
}

// Input during a long scan: a category of 5000 programs, each its own file
// (links to one program), chosen in views 3 and 2, the window skinned as the
// launcher starts (its built-in skin). While its scan runs, a click on a row
// and then the Down key, through the X server as a hand gives them (xdotool),
// each timed from the tool's start until the list's selection shows it;
// beside them the same input with no scan running. Median and worst of 3 each
// (-1: not seen within 30 s), in how many runs the scan still ran when the
// input was handled, and the scan's length. Then how long input waits, from
// the X server's time of the event (TInputWaits) until the list is handed it
// and until its selection follows: the single inputs above, and a stream of
// clicks (one every 0.4 s) and of keys (one every 0.15 s) across the whole
// scan, beside the same streams with no scan running; with the GUI thread's
// longest stall and longest message during the streams.
void InputSection(TApplication& app, const std::string& base) {
    constexpr int kPrograms = 5000, kRuns = 3, kStreamClicks = 12, kStreamKeys = 30;
    if (::GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES) {
        std::printf("\nInput during a long scan: skipped, xdotool is missing\n");
        return;
    }
    // As the program starts: every form made while a skin manager lives is skinned.
    StartUpUnits(app);
    StartUpProgram();
    const std::string folder = base + "links\\";
    ForceDirectories(folder);
    const std::wstring source = L"C:\\windows\\system32\\winecfg.exe";
    std::string text;
    for (int i = 0; i < kPrograms; ++i) {
        const std::string file = folder + Format("p%05d.exe", i);
        if (!::CreateHardLinkW(Widen(file).c_str(), source.c_str(), nullptr))
            ::CopyFileW(source.c_str(), Widen(file).c_str(), FALSE);
        text += Format("[Program %05d]\r\nLoc=%s\r\n", i, file.c_str());
    }
    WriteText(CategoryFileName(base, "Own5000"), text);
    WriteMixedCategory(CategoryFileName(base, "Scan1"), 1, SystemPrograms());
    std::printf("\nInput during a long scan: %d programs, each its own file; from the input's start (xdotool) until the "
                "list shows it (ms)\n", kPrograms);
    std::printf("%-6s %-8s %14s %14s %14s %14s %12s %10s\n", "view", "input", "idle median", "idle worst",
                "scan median", "scan worst", "in the scan", "scan ends");
    struct TWaitRow {
        TWaitRow(int v, std::string w) : view(v), what(std::move(w)) {}
        int view;
        std::string what;
        TInputWaits idle, scan;
        double stall = 0;
        std::string longest;
    };
    std::vector<TWaitRow> waitRows;
    for (int view : {3, 2}) {
        WriteText(base + "Appdeck.ini", Format("[Settings]\r\nViewStyle=%d\r\n", view));
        std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
        form->Show();
        PumpFor(app, 300);
        TListView* list = form->lv2;
        // The time the list's selection last changed, by the row selected.
        int selectedRow = -1;
        Clock::time_point selectedAt{};
        const auto noticed = list->OnSelectItem;
        list->OnSelectItem = [&](TObject* s, int index, bool selected) {
            if (selected) {
                selectedRow = index, selectedAt = Clock::now();
                if (LastDispatch().inputs) LastDispatch().inputs->Selected();
            }
            noticed(s, index, selected);
        };
        const auto scanning = [&] { return form->Worker->IsWorking(); };
        const auto rowPoint = [&](int row) {
            RECT r{};
            r.left = LVIR_LABEL;
            ::SendMessageW(list->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ::ClientToScreen(list->Handle(), &p);
            return Format("%ld %ld", p.x, p.y);
        };
        TWaitRow singleClick{view, "click"}, singleKey{view, "key"};
        // One input and its wait: the time until the row shows selected (-1: not within 30 s), and whether the scan still ran then.
        const auto timed = [&](const std::string& arguments, int row, bool& duringScan, TInputWaits& waits) {
            selectedRow = -1;
            waits.scanning = scanning;
            LastDispatch().inputs = &waits;
            const auto start = Clock::now();
            test::RunXTool(arguments);
            bool running = false;
            const bool seen = PumpUntil(app, [&] {
                running = scanning();
                return selectedRow == row || Clock::now() - start > std::chrono::seconds(30);
            }) && selectedRow == row;
            LastDispatch().inputs = nullptr;
            duringScan = running;
            PumpFor(app, ::GetDoubleClickTime() + 100);  // no two clicks make a double click
            return seen ? Ms(selectedAt - start) : -1.0;
        };
        struct Figures {
            std::vector<double> idle, scan;
            int inScan = 0;
        } click, key;
        std::vector<double> scanEnds;
        std::string scanWorst;
        // The next row: below in the report view, beside in the icon view.
        const std::string next = view == 3 ? "Down" : "Right";
        const auto chooseWhole = [&] {
            Select(*form, "Own5000");
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            PumpFor(app, 100);
        };
        // The scan of the big category begins: from another list, until its first rows show.
        const auto startScan = [&] {
            Select(*form, "Scan1");
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            PumpFor(app, 100);
            Select(*form, "Own5000");
            PumpUntil(app, [&] { return list->ItemCount() > 20 || !form->Worker->IsWorking(); });
        };
        for (int run = 0; run < kRuns; ++run) {
            // Idle: the whole list there, nothing running.
            chooseWhole();
            bool during = false;
            const int row = 2 + run;
            click.idle.push_back(timed("mousemove " + rowPoint(row) + " click 1", row, during, singleClick.idle));
            key.idle.push_back(timed("key " + next, row + 1, during, singleKey.idle));
            // During the scan: the same once its first rows show.
            Select(*form, "Scan1");
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            PumpFor(app, 100);
            const auto chosen = Clock::now();
            if (run == 0) LastDispatch().Reset();
            Select(*form, "Own5000");
            PumpUntil(app, [&] { return list->ItemCount() > 20 || !form->Worker->IsWorking(); });
            click.scan.push_back(timed("mousemove " + rowPoint(row) + " click 1", row, during, singleClick.scan));
            click.inScan += during;
            key.scan.push_back(timed("key " + next, row + 1, during, singleKey.scan));
            key.inScan += during;
            PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
            scanEnds.push_back(Ms(Clock::now() - chosen));
            if (run == 0) scanWorst = LastDispatch().Worst();
        }
        const auto worst = [](const std::vector<double>& v) {
            return std::find(v.begin(), v.end(), -1.0) != v.end() ? -1.0 : *std::max_element(v.begin(), v.end());
        };
        for (const auto& [what, f] : {std::pair<const char*, Figures*>{"click", &click}, {"key", &key}})
            std::printf("%-6d %-8s %14.1f %14.1f %14.1f %14.1f %10d/%d %10.0f\n", view, what, Median(f->idle),
                        worst(f->idle), Median(f->scan), worst(f->scan), f->inScan, kRuns, Median(scanEnds));
        std::printf("%-6s the longest message during the first scan and its input: %s\n", "", scanWorst.c_str());
        waitRows.push_back(std::move(singleClick));
        waitRows.push_back(std::move(singleKey));

        // The streams: clicks on rows 2 to 7 in turn, or a click on row 2 and then keys.
        std::string clicks;
        for (int i = 0; i < kStreamClicks; ++i)
            clicks += (i ? " sleep 0.4 mousemove " : "mousemove ") + rowPoint(2 + i % 6) + " click 1";
        std::string keys = "key --delay 150";
        for (int i = 0; i < kStreamKeys; ++i) keys += " Down";  // the icon view's Right ends at its row's end
        for (bool isKeys : {false, true}) {
            TWaitRow stream{view, isKeys ? "key stream" : "click stream"};
            const int expected = isKeys ? kStreamKeys : kStreamClicks;
            StallProbe probe;
            for (bool duringScan : {false, true}) {
                if (duringScan) {
                    startScan();
                    probe.Reset();
                    LastDispatch().Reset();
                } else {
                    chooseWhole();
                }
                if (isKeys) {
                    // The keys start from a row chosen with no input waiting.
                    list->SetSelectedIndex(2);
                    ::SetFocus(list->Handle());
                }
                TInputWaits& waits = duringScan ? stream.scan : stream.idle;
                waits.scanning = scanning;
                LastDispatch().inputs = &waits;
                test::RunXTool(isKeys ? keys : clicks);
                const auto start = Clock::now();
                PumpUntil(app, [&] {
                    return (static_cast<int>(waits.entries.size()) >= expected && waits.entries.back().selected) ||
                           Clock::now() - start > std::chrono::seconds(20);
                });
                LastDispatch().inputs = nullptr;
                if (duringScan) {
                    PumpUntil(app, [&] { return !form->Worker->IsWorking(); });
                    PumpFor(app, 50);
                    stream.stall = probe.WorstMs();
                    stream.longest = LastDispatch().Worst();
                }
                PumpFor(app, ::GetDoubleClickTime() + 100);
            }
            waitRows.push_back(std::move(stream));
        }
        list->OnSelectItem = noticed;
        form.reset();
    }
    std::printf("\nInput during a long scan: how long input waits, from the X server's time of the event until the list "
                "is handed it and until its selection follows (ms; scan: the inputs handled while the scan ran)\n");
    std::printf("%-6s %-13s %-5s %5s %14s %14s %16s %16s\n", "view", "input", "when", "n", "handed median",
                "handed worst", "selected median", "selected worst");
    for (const TWaitRow& r : waitRows) {
        for (bool duringScan : {false, true}) {
            std::vector<double> handed, selected;
            int unselected = 0;
            for (const TInputWaits::TEntry& e : (duringScan ? r.scan : r.idle).entries) {
                if (e.scanning != duringScan) continue;
                handed.push_back(static_cast<double>(static_cast<LONG>(e.dispatched - e.time)));
                if (e.selected) selected.push_back(static_cast<double>(static_cast<LONG>(e.selected - e.time)));
                else ++unselected;
            }
            const auto most = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
            std::printf("%-6d %-13s %-5s %5zu %14.0f %14.0f %16.0f %16.0f%s\n", r.view, r.what.c_str(),
                        duringScan ? "scan" : "idle", handed.size(), handed.empty() ? 0.0 : Median(handed), most(handed),
                        selected.empty() ? 0.0 : Median(selected), most(selected),
                        unselected ? Format("  (%d left the selection as it was)", unselected).c_str() : "");
        }
        if (!r.longest.empty())
            std::printf("%-6s %-13s during the scan: worst GUI stall %.1f ms, longest message %s\n", "", "", r.stall,
                        r.longest.c_str());
    }
    ::DeleteFileW(Widen(base + "Appdeck.ini").c_str());
}

// The tray menu for 2000 programs, as 20 categories of 100 and as 100 of 20:
// from the rebuild's request until the menu is whole (a worker reads the
// files, the GUI thread builds the items from what it read), then until the
// worker has fetched every program's icon, with the GUI thread's longest stall
// in each stretch (the rebuild starts while the previous menu's icons are
// still being fetched, as after a quick change); entering tray mode again
// with nothing changed. Beside them, measured in the same run: the GUI
// thread's longest stall while it only waits for as long (what the machine's
// load alone gives), and what reading the files costs when one thread does
// nothing else (the floor the file system sets).
void TraySection(TApplication& app, const std::string& root) {
    std::vector<std::string> programs = SystemPrograms();
    std::printf("\nTray menu for 2000 programs (median of 3, ms)\n");
    std::printf("%-10s %10s %9s %12s %12s %12s %11s %12s\n", "layout", "menu whole", "icons in", "build stall",
                "icons stall", "idle stall", "tray again", "files alone");
    struct Layout {
        int categories, each;
    } layouts[] = {{20, 100}, {100, 20}};
    for (const Layout& l : layouts) {
        std::string base = root + Format("tray%dx%d\\", l.categories, l.each);
        ForceDirectories(base + "ADCat");
        for (int c = 0; c < l.categories; ++c)
            WriteMixedCategory(CategoryFileName(base, Format("Category %03d", c)), l.each, programs);
        std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
        form->Show();
        PumpFor(app, 100);
        auto menuWhole = [&] { return !form->trdMenuRead->IsWorking(); };
        auto allIcons = [&] { return menuWhole() && !form->trdMenuIcons->IsWorking(); };
        std::vector<double> whole, icons, stall, arriving, idle;
        {
            StallProbe probe;
            for (int run = 0; run < 3; ++run) {
                form->CreateMenu();  // the menu the measured rebuild replaces; its icons are still coming
                PumpUntil(app, menuWhole);
                PumpFor(app, 20);
                probe.Reset();
                auto start = Clock::now();
                form->CreateMenu();
                PumpUntil(app, menuWhole);
                whole.push_back(Ms(Clock::now() - start));
                PumpFor(app, 20);  // the probe's messages posted during the build arrive
                stall.push_back(probe.WorstMs());
                probe.Reset();
                PumpUntil(app, allIcons);
                icons.push_back(Ms(Clock::now() - start));
                PumpFor(app, 50);
                arriving.push_back(probe.WorstMs());
                probe.Reset();
                PumpFor(app, static_cast<int>(icons.back()) + 70);
                idle.push_back(probe.WorstMs());
            }
        }
        form->SendToTray();  // builds once more: the catalogue counts as changed at start
        form->CompleteMenu();
        form->trayADClick(form->trayAD);
        PumpUntil(app, allIcons);
        double again = MedianMs(3, [&] {
            form->SendToTray();
            form->trayADClick(form->trayAD);
        });
        std::vector<std::string> names = form->CategoryNames();
        double alone = MedianMs(3, [&] {
            std::vector<TTrayMenuCategory> content;
            ReadTrayMenu(names, base, [] { return false; }, content);
        });
        std::printf("%-10s %10.1f %9.1f %12.1f %12.1f %12.1f %11.1f %12.1f\n",
                    Format("%d x %d", l.categories, l.each).c_str(), Median(whole), Median(icons), Median(stall),
                    Median(arriving), Median(idle), again, alone);
        form.reset();
    }
}

// Import Programs with 300 desktop shortcuts, 2000 MUI cache values and 200
// App Paths keys, all made here and removed again.
void ImportSection(TApplication& app, const std::string& base) {
    const std::string programs = base + "imported\\";
    ForceDirectories(programs);
    auto program = [&](const char* kind, int i) { return programs + Format("%s%04d.exe", kind, i); };
    std::string desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    ::CoInitialize(nullptr);
    for (int i = 0; i < 300; ++i) {
        WriteText(program("link", i), "MZ");
        ComPtr<IShellLinkW> sl;
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, sl.PutVoid());
        sl->SetPath(Widen(program("link", i)).c_str());
        ComPtr<IPersistFile> pf;
        sl->QueryInterface(IID_IPersistFile, pf.PutVoid());
        pf->Save(Widen(desktop + Format("adbench %04d.lnk", i)).c_str(), TRUE);
    }
    {
        TRegistry mui;
        mui.OpenKey(MuiCacheKeys[1], true);
        for (int i = 0; i < 2000; ++i) {
            WriteText(program("mui", i), "MZ");
            mui.WriteString(program("mui", i), Format("Program %d", i));
        }
        TRegistry hklm;
        hklm.SetRootKey(HKEY_LOCAL_MACHINE);
        for (int i = 0; i < 200; ++i) {
            WriteText(program("ap", i), "MZ");
            hklm.OpenKey("\\" + Narrow(AppPathsKey) + Format("\\adbench%04d.exe", i), true);
            hklm.WriteString("", program("ap", i));
        }
    }
    std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base));
    form->Show();
    PumpFor(app, 100);
    std::unique_ptr<TADImpro> dialog(CreateForm<TADImpro>(nullptr, *form));
    dialog->Show();
    dialog->FormActivate(dialog.get());
    for (TCheckBox* box : {dialog->chkDesktop, dialog->chkMUI, dialog->chkAP}) box->SetChecked(true);
    // The three sources alone, then the whole import (sources, adding, the view).
    struct Finder {
        const char* what;
        TImportFinds (*find)(const std::vector<std::string>&);
    } finders[] = {{"desktop shortcuts", &DesktopImports}, {"MUI cache", &MuiCacheImports}, {"App Paths", &AppPathImports}};
    std::printf("\nImport of 300 shortcuts, 2000 MUI cache values and 200 App Paths keys\n");
    for (const Finder& f : finders) {
        auto start = Clock::now();
        size_t found = f.find({}).Files.size();
        std::printf("%-28s %10.1f ms (%zu files)\n", f.what, Ms(Clock::now() - start), found);
    }
    IO_COUNTERS before{}, after{};
    ::GetProcessIoCounters(::GetCurrentProcess(), &before);
    auto start = Clock::now();
    dialog->skBitBtn1->Click();
    double ms = Ms(Clock::now() - start);
    ::GetProcessIoCounters(::GetCurrentProcess(), &after);
    std::string file = CategoryFileName(base, ImportCategory);
    WIN32_FILE_ATTRIBUTE_DATA fa{};
    ::GetFileAttributesExW(Widen(file).c_str(), GetFileExInfoStandard, &fa);
    std::printf("%-28s %10.1f ms\n", "import (click to done)", ms);
    std::printf("%-28s %10d\n", "entries in the category", static_cast<int>(TIniFile(file).ReadSections().size()));
    std::printf("%-28s %10lu bytes\n", "category file", static_cast<unsigned long>(fa.nFileSizeLow));
    std::printf("%-28s %10llu bytes (%llu write calls; 0 when this Wine does not count)\n", "written by the process",
                static_cast<unsigned long long>(after.WriteTransferCount - before.WriteTransferCount),
                static_cast<unsigned long long>(after.WriteOperationCount - before.WriteOperationCount));
    dialog.reset();
    form.reset();
    for (int i = 0; i < 300; ++i) ::DeleteFileW(Widen(desktop + Format("adbench %04d.lnk", i)).c_str());
    // Every value a benchmark made, also those of a run that did not get here.
    std::vector<std::string> values;
    ListRegistryValueNames(HKEY_CURRENT_USER, MuiCacheKeys[1], values);
    TRegistry mui;
    if (mui.OpenKey(MuiCacheKeys[1], false))
        for (const std::string& v : values)
            if (v.find("\\adbench-") != std::string::npos) mui.DeleteValue(v);
    TRegistry hklm;
    hklm.SetRootKey(HKEY_LOCAL_MACHINE);
    for (int i = 0; i < 200; ++i) hklm.DeleteKey("\\" + Narrow(AppPathsKey) + Format("\\adbench%04d.exe", i));
}

void StartSection(const std::string& root) {
    std::string folder = root + "start\\";
    ForceDirectories(folder + "ADCat");
    std::vector<std::string> programs = SystemPrograms();
    for (int c = 0; c < 200; ++c) WriteMixedCategory(CategoryFileName(folder, Format("Category %03d", c)), 10, programs);
    std::string exe = ExtractFilePath(ModuleFileName()) + "Appdeck.exe";
    std::string copy = folder + "Appdeck.exe";
    ::CopyFileW(Widen(exe).c_str(), Widen(copy).c_str(), FALSE);
    // The same program without a catalogue shows what the 200 files cost.
    std::string bare = root + "start-bare\\";
    ForceDirectories(bare);
    std::string bareCopy = bare + "Appdeck.exe";
    ::CopyFileW(Widen(exe).c_str(), Widen(bareCopy).c_str(), FALSE);
    // A plain window of a static program of this build: what any start costs.
    std::string floorExe = "\"" + ExtractFilePath(ModuleFileName()) + "start_floor.exe\"";
    // The same with as many plain system controls as Appdeck has child windows
    // at its first paint (the startwindows section lists them: all but the
    // window, the system's input-method window, the utility window and the
    // border window), after loading the system libraries Appdeck.exe imports:
    // Wine's own cost of those.
    constexpr int kFirstPaintWindows = 40;
    std::string floorChildren = floorExe + Format(" %d", kFirstPaintWindows);
    // The same with the program's manifest: the system's visual styles load at
    // start and every control that wears them opens their data.
    std::string floorStyled =
        "\"" + ExtractFilePath(ModuleFileName()) + "start_floor_styled.exe\"" + Format(" %d", kFirstPaintWindows);
    // The same with what skinning asks of the system for each control and for
    // the window (procedures replaced, properties, visual style off, regions,
    // painting copied from an image, the border window), and nothing else of
    // ours: the floor a skinned window of as many controls stands on.
    std::string floorSkinned = floorStyled + " skinned";
    // The same with the creation hook skinning puts on the thread before the
    // controls are made (each window made passes it) and the keyboard focus
    // given to a control before the window shows, as the main window does.
    std::string floorHooked = floorSkinned + " hooked";
    // Another build to compare with (scripts/bench-launcher.sh sets it from
    // AD_START_BASE): its runs alternate with this build's, on the same catalogue.
    std::string baseCopy;
    wchar_t baseExe[MAX_PATH] = {};
    if (DWORD n = ::GetEnvironmentVariableW(L"AD_START_BASE_EXE", baseExe, MAX_PATH); n > 0 && n < MAX_PATH) {
        baseCopy = folder + "AppdeckBase.exe";
        if (!::CopyFileW(baseExe, Widen(baseCopy).c_str(), FALSE)) baseCopy.clear();
    }
    // More runs than the usual 5 (AD_START_RUNS) steady the medians on a loaded machine.
    int runs = 5;
    if (wchar_t text[16] = {}; ::GetEnvironmentVariableW(L"AD_START_RUNS", text, 16) > 0)
        runs = std::clamp(static_cast<int>(std::wcstol(text, nullptr, 10)), 1, 50);
    std::vector<double> ours, base, empty, peer, floor, floorMany, floorStyledMany, floorSkinnedMany, floorHookedMany;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(StartToFirstPaint("\"" + copy + "\"", folder));
        if (!baseCopy.empty()) base.push_back(StartToFirstPaint("\"" + baseCopy + "\"", folder));
        peer.push_back(StartToFirstPaint("notepad.exe", ""));
        empty.push_back(StartToFirstPaint("\"" + bareCopy + "\"", bare));
        floor.push_back(StartToFirstPaint(floorExe, bare));
        floorMany.push_back(StartToFirstPaint(floorChildren, bare));
        floorStyledMany.push_back(StartToFirstPaint(floorStyled, bare));
        floorSkinnedMany.push_back(StartToFirstPaint(floorSkinned, bare));
        floorHookedMany.push_back(StartToFirstPaint(floorHooked, bare));
    }
    std::printf("\nStart to first paint (median of %d, ms; runs alternate)\n", runs);
    auto row = [](const char* what, const std::vector<double>& runs) { PrintStartRow(what, runs, 30); };
    row("Appdeck, 200 categories", ours);
    if (!base.empty()) row("base build, 200 categories", base);
    row("Appdeck, no catalogue", empty);
    row("Wine Notepad", peer);
    row("one plain window (floor)", floor);
    row(Format("%d plain controls, same DLLs", kFirstPaintWindows).c_str(), floorMany);
    row(Format("%d, same DLLs and manifest", kFirstPaintWindows).c_str(), floorStyledMany);
    row(Format("%d, and skinning's system calls", kFirstPaintWindows).c_str(), floorSkinnedMany);
    row("and the creation hook and focus", floorHookedMany);
    std::printf("ratio to Notepad %.2f (no catalogue %.2f, floor %.2f, floor with controls %.2f, and manifest %.2f,"
                " and skinning's calls %.2f, and the hook and focus %.2f)\n",
                Median(ours) / Median(peer), Median(empty) / Median(peer), Median(floor) / Median(peer),
                Median(floorMany) / Median(peer), Median(floorStyledMany) / Median(peer),
                Median(floorSkinnedMany) / Median(peer), Median(floorHookedMany) / Median(peer));
    if (!base.empty()) {
        // Each run of this build next to the base build's run that followed it:
        // the load the two met was alike, so small changes show here first.
        std::vector<double> paired;
        for (size_t i = 0; i < ours.size() && i < base.size(); ++i) paired.push_back(ours[i] - base[i]);
        std::printf("base build's ratio to Notepad %.2f; this build minus the base, run by run: median %+.0f ms\n",
                    Median(base) / Median(peer), Median(paired));
    }
}

// Where start-up's time goes inside a fresh process, for the window with 200
// categories: from the process's creation to its entry, the program's start-up
// as Appdeck.exe does it (its units, the skin engine's links), the skin load (the
// steps the window takes for it, done first and alone, so the window's own
// load finds the skin made), the window's construction (its controls),
// FormCreate, and showing it until its first paint has ended. Each run is a
// new process (this program with "startparts-child"); median of 5. Then one
// more run counts, through thread hooks (which slow it: its times are not
// taken), the windows made in each phase and the paints all of them received
// until the first paint had ended.
constexpr int kStartTimes = 6, kStartParts = 14;
const char* const kStartPartNames[kStartParts] = {"process creation to entry",
                                                  "program start-up (units, skin links)", "skin load (built-in skin)",
                                                  "window construction (controls)", "FormCreate",
                                                  "show until the first paint has ended",
                                                  "windows made: construction", "windows made: FormCreate",
                                                  "windows made: show", "windows at the first paint",
                                                  "WM_PAINT received", "WM_ERASEBKGND received",
                                                  "WM_NCPAINT received", "windows painted more than once"};

// What a start-up child run gives: its times; the counts (through the
// census's hooks); or its phases marked for the server's log of requests
// (scripts/bench-start-requests.sh): each phase begins with a named event
// "AdStartPhase <name>" made and closed at once.
enum class TChildRun { Times, Count, Marks };

// Writes the times to out, or with Count the counts (and the windows to
// out + ".windows").
void StartPartsChild(TApplication& app, const std::string& folder, const std::string& out, TChildRun run) {
    const bool count = run == TChildRun::Count;
    auto mark = [run](const char* phase) {
        if (run == TChildRun::Marks)
            ::CloseHandle(::CreateEventA(nullptr, FALSE, FALSE, (std::string("AdStartPhase ") + phase).c_str()));
    };
    mark("start-up");
    double parts[kStartParts] = {};
    FILETIME created, exited, kernel, user, now;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimeAsFileTime(&now);
    auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    parts[0] = static_cast<double>(value(now) - value(created)) / 10000.0;
    // As the program starts: its units and the skin engine's links first.
    auto start = Clock::now();
    StartUpUnits(app);
    StartUpProgram();
    parts[1] = Ms(Clock::now() - start);
    start = Clock::now();
    skin::TSkinManager manager(nullptr);
    // Set up as the window's own: the first manager is the one whose class
    // lists pick the controls that get adapters.
    ConfigureLauncherSkinManager(manager);
    parts[2] = Ms(Clock::now() - start);
    std::optional<bench::TStartCensus> census;
    if (count) census.emplace();
    auto phase = [&](int p) {
        if (census) census->Phase(p);
    };
    phase(1);
    mark("construction");
    start = Clock::now();
    std::unique_ptr<TfrmAppdeck> form(new TfrmAppdeck(nullptr, folder));
    auto built = Clock::now();
    phase(2);
    mark("FormCreate");
    form->DoCreate();
    auto created2 = Clock::now();
    phase(3);
    mark("show");
    if (census) census->Watch(form->Handle());
    form->Show();
    ::UpdateWindow(form->Handle());
    app.ProcessMessages();
    auto shown = Clock::now();
    mark("after the first paint");
    // Without its skin (a build of this program that lacks the skin's
    // resource) the window would be timed bare: say so rather than time it.
    if (!skin::forms::TSkinProvider::OfWindow(form->Handle())) {
        WriteText(out, "unskinned\n");
        form.reset();
        ShutDownProgram();
        return;
    }
    parts[3] = Ms(built - start);
    parts[4] = Ms(created2 - built);
    parts[5] = Ms(shown - created2);
    if (census) {
        for (int p = 1; p <= 3; ++p) parts[5 + p] = census->MadeIn(p);
        parts[9] = parts[6] + parts[7] + parts[8];
        parts[10] = census->Total(&bench::TStartCensus::TWindowRecord::paint);
        parts[11] = census->Total(&bench::TStartCensus::TWindowRecord::erase);
        parts[12] = census->Total(&bench::TStartCensus::TWindowRecord::ncPaint);
        parts[13] = census->PaintedTwice();
        WriteText(out + ".windows", census->Listing());
    }
    std::string text;
    for (double p : parts) text += Format("%.1f\n", p);
    WriteText(out, text);
    census.reset();
    form.reset();
    ShutDownProgram();
}

// The start-up child's folder: a catalogue of 200 categories.
std::string StartPartsCatalogue(const std::string& root) {
    std::string folder = root + "startparts\\";
    ForceDirectories(folder + "ADCat");
    std::vector<std::string> programs = SystemPrograms();
    for (int c = 0; c < 200; ++c) WriteMixedCategory(CategoryFileName(folder, Format("Category %03d", c)), 10, programs);
    return folder;
}

// Runs the start-up child once in a process of its own, until it ends.
bool RunStartPartsChild(const std::string& folder, const std::string& out, const char* run) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // No "\" before a closing quote: it would escape the quote.
    std::wstring cmd = Widen("\"" + ModuleFileName() + "\" startparts-child \"" + ExcludeTrailingPathDelimiter(folder) +
                             "\" \"" + out + "\"" + (*run ? " " : "") + run);
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

void StartPartsSection(const std::string& root, bool listWindows) {
    const std::string folder = StartPartsCatalogue(root);
    std::string out = root + "startparts.txt";
    std::vector<double> runs[kStartParts];
    for (int run = 0; run < 6; ++run) {
        const bool count = run == 5;
        if (!RunStartPartsChild(folder, out, count ? "count" : "")) return;
        TStringList lines;
        try {
            lines.LoadFromFile(out);
        } catch (const Exception&) {
            continue;
        }
        if (lines.Count() > 0 && lines[0] == "unskinned") {
            std::printf("\nStart-up inside a fresh process: the window showed without its skin; no figures\n");
            return;
        }
        for (int p = count ? kStartTimes : 0; p < (count ? kStartParts : kStartTimes) && p < lines.Count(); ++p)
            runs[p].push_back(std::atof(lines[p].c_str()));
    }
    std::printf("\nStart-up inside a fresh process, 200 categories (median of 5, ms; then counts)\n");
    for (int p = 0; p < kStartParts; ++p)
        if (!runs[p].empty()) std::printf("%-44s %8.1f\n", kStartPartNames[p], Median(runs[p]));
    if (!listWindows) return;
    TStringList windows;
    try {
        windows.LoadFromFile(out + ".windows");
    } catch (const Exception&) {
        return;
    }
    std::printf("\nThe windows (phase 1 construction, 2 FormCreate, 3 show)\n");
    for (int i = 0; i < windows.Count(); ++i) std::printf("%s\n", windows[i].c_str());
}

// Where the time of a scan and of the tray menu goes: the per-program steps
// alone, 500 times over the cycled programs, next to the shell's shared
// system image index (no icon of its own per row).
void PartsSection() {
    std::vector<std::string> programs = SystemPrograms();
    const int n = 500;
    auto each = [&](auto step) {
        auto start = Clock::now();
        for (int i = 0; i < n; ++i) step(programs[static_cast<size_t>(i) % programs.size()]);
        return Ms(Clock::now() - start) / n * 1000.0;
    };
    std::vector<OwnedIcon> icons;
    double shell = each([&](const std::string& f) { icons.push_back(ShellIcon(f, TShellIconSize::Small)); });
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 64);
    size_t k = 0;
    double add = each([&](const std::string&) { ::ImageList_ReplaceIcon(list, -1, icons[k++].Get()); });
    ::ImageList_Destroy(list);
    k = 0;
    double bitmap = each([&](const std::string&) { OwnedBitmap b = IconToBitmap(IconRef(icons[k++].Get()), 16); });
    double index = each([&](const std::string& f) {
        SHFILEINFOW info{};
        ::SHGetFileInfoW(Widen(f).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    });
    std::printf("\nPer program (us, mean of %d)\n", n);
    std::printf("%-44s %8.0f\n", "shell icon, small (scan worker, tray menu)", shell);
    std::printf("%-44s %8.0f\n", "image list: add the icon (GUI thread, scan)", add);
    std::printf("%-44s %8.0f\n", "icon to menu bitmap (tray menu)", bitmap);
    std::printf("%-44s %8.0f\n", "system image index only (the alternative)", index);

    // Distinct files (copies of the programs, none met before), as a scan of
    // them asks: one at a time, and through their folder, alone and on a pool.
    std::string folder = TempFolder() + "distinct\\";
    ForceDirectories(folder);
    auto copies = [&](const char* prefix) {
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) {
            files.push_back(folder + Format("%s%04d.exe", prefix, i));
            ::CopyFileW(Widen(programs[static_cast<size_t>(i) % programs.size()]).c_str(), Widen(files.back()).c_str(), FALSE);
        }
        return files;
    };
    auto perFile = [&](const std::vector<std::string>& files, auto lookup) {
        auto start = Clock::now();
        lookup(files);
        return Ms(Clock::now() - start) / static_cast<double>(files.size()) * 1000.0;
    };
    double alone = perFile(copies("a"), [](const std::vector<std::string>& files) {
        for (const std::string& f : files) ShellIconIndex(f, TShellIconSize::Small);
    });
    std::printf("%-44s %8.0f\n", "distinct files: ShellIconIndex each", alone);
    for (unsigned threads : {0u, TComThreadPool::DefaultThreads()}) {
        TComThreadPool pool(threads);
        double batched = perFile(copies(threads ? "c" : "b"), [&](const std::vector<std::string>& files) {
            TShellIconIndexes lookup(TShellIconSize::Small);
            for (size_t first = 0; first < files.size(); first += 32)
                lookup.Lookup({files.begin() + first, files.begin() + std::min(files.size(), first + 32)}, pool);
        });
        std::printf("%-44s %8.0f\n", Format("distinct files: by folder, %u helper threads", threads).c_str(), batched);
    }
}

bool Wanted(int argc, char** argv, const char* section) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], section) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    TApplication application;
    application.Initialize();
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "startparts-child") == 0) {
        const TChildRun run = argc == 4                           ? TChildRun::Times
                              : std::strcmp(argv[4], "marks") == 0 ? TChildRun::Marks
                                                                   : TChildRun::Count;
        StartPartsChild(application, IncludeTrailingPathDelimiter(argv[2]), argv[3], run);
        return 0;
    }
    application.Title = "Appdeck benchmark";
    std::string base = TempFolder();
    std::string exe = ModuleFileName();
    if (Wanted(argc, argv, "view1")) View1Section(application, base, exe);
    if (Wanted(argc, argv, "resolve")) ResolveSection(base, exe);
    if (Wanted(argc, argv, "scan")) ScanSection(application, base);
    if (Wanted(argc, argv, "tray")) TraySection(application, base);
    if (Wanted(argc, argv, "import")) ImportSection(application, base);
    // After the others made in this process: it starts the skinning as the program does.
    if (Wanted(argc, argv, "input")) InputSection(application, base);
    if (Wanted(argc, argv, "start")) StartSection(base);
    if (Wanted(argc, argv, "startparts") || Wanted(argc, argv, "startwindows"))
        StartPartsSection(base, argc > 1 && Wanted(argc, argv, "startwindows"));
    if (Wanted(argc, argv, "parts")) PartsSection();
    // Only when named: its figures come from the server's log of requests.
    if (argc > 1 && Wanted(argc, argv, "startrequests"))
        RunStartPartsChild(StartPartsCatalogue(base), base + "startrequests.txt", "marks");
    // The benchmark's folder and everything the sections made in it.
    std::wstring folder = Widen(ExcludeTrailingPathDelimiter(base)) + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = folder.c_str();
    op.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&op);
    std::fflush(stdout);
    return 0;
}
