// Tests of the skin engine's system constants: version code, metrics cache and
// the captions read from the system's libraries with their fallbacks.
#include "skin/engine/win/skConst.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"

namespace ad::skin {
namespace {

TEST(skConst, VersionCode) {
    struct Case { DWORD major, minor; int code; };
    // Covers both branches of OSVersionCodeOf, with 6.2 the only pair moved away from its major
    // version.
    const Case cases[] = {{5, 1, 5}, {6, 0, 6}, {6, 1, 6}, {6, 2, 8}, {6, 3, 6}, {10, 0, 10}};
    for (const Case& c : cases) EXPECT_EQ(OSVersionCodeOf(c.major, c.minor), c.code) << c.major << "." << c.minor;
    // Only a lower bound is checked for the running system, since its actual version depends on
    // the machine.
    EXPECT_GE(OSVersionCode(), 5);
}

TEST(skConst, MetricsAreReadOnceAndArrowWidthKeepsItsHalf) {
    TSkinMetrics& m = SkinMetrics();
    // These equalities hold only until SetScrollArrowWidth changes the cached width, which is why
    // they are checked first.
    EXPECT_EQ(m.ScrollArrowWidth, GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_EQ(m.HalfScrollArrowWidth, m.ScrollArrowWidth / 2);
    EXPECT_EQ(m.FrameWidth, GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(m.DlgFrameWidth, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(m.CaptionHeight, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(m.SmallCaptionHeight, GetSystemMetrics(SM_CYSMCAPTION));
    for (int v : {m.ScrollArrowWidth, m.HalfScrollArrowWidth, m.FrameWidth, m.DlgFrameWidth, m.CaptionHeight,
                  m.SmallCaptionHeight})
        EXPECT_GT(v, 0);
    // The cache is process-wide, so the old width is kept and restored afterwards.
    const int saved = m.ScrollArrowWidth;
    SetScrollArrowWidth(25);
    EXPECT_EQ(SkinMetrics().ScrollArrowWidth, 25);
    // 25 / 2 rounds down to 12.
    EXPECT_EQ(SkinMetrics().HalfScrollArrowWidth, 12);
    SetScrollArrowWidth(saved);
}

// What the system's library holds for an id, or nothing.
bool SystemString(const wchar_t* library, UINT id, std::string& text) {
    // Reads the string the same way ReadLibrary does, so the expectations follow the running
    // system's language instead of fixed English text.
    OwnedModule m(LoadLibraryExW(library, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    wchar_t buffer[512];
    int n = m ? LoadStringW(m.Get(), id, buffer, 512) : 0;
    // A missing library and a missing id both return false, so the caller then expects the
    // fallback.
    if (n <= 0) return false;
    text = Narrow(std::wstring_view(buffer, static_cast<size_t>(n)));
    return true;
}

TEST(skConst, SystemCaptionsAreTheSystemsStringsOrTheFallbacks) {
    // One caption at a time (its library read on demand), then all at once.
    for (const TCaptionSource& s : SystemCaptionSources()) {
        SCOPED_TRACE(Narrow(s.Library) + " " + std::to_string(s.Id));
        // Each lookup goes through the shared store, so a library is loaded only on its first
        // caption.
        const std::string& value = SkinCaption(s.Field);
        // Both branches must give text, because no fallback in the table is empty.
        EXPECT_FALSE(value.empty());
        std::string text;
        if (SystemString(s.Library, s.Id, text))
            EXPECT_EQ(value, text + s.Suffix);
        else
            EXPECT_EQ(value, s.Fallback);
    }
    const TSkinCaptions& c = SkinCaptions();
    // Once All has read the remaining libraries, every field must still match what the per-field
    // lookup returned.
    for (const TCaptionSource& s : SystemCaptionSources()) EXPECT_EQ(c.*s.Field, SkinCaption(s.Field));
    std::string ok;
    EXPECT_EQ(c.OK, SystemString(L"user32.dll", 800, ok) ? ok : "OK");
    // Fields that no table row names keep their defaults.
    EXPECT_EQ(c.Calculator, "Calculator");
    EXPECT_EQ(c.InvalidDate, "Invalid date");
    EXPECT_EQ(c.Hex, "Hex - ");
}

TEST(skConst, FallbackWithoutSuffixForMissingLibraryOrId) {
    // Rows 0 and 2 share a missing library, and row 1 uses an id user32 is expected to lack. Row 3
    // exists and carries an odd fallback, so the result shows which path ran.
    const TCaptionSource table[] = {
        {L"no-such-library-here.dll", 800, ":", "Red :", &TSkinCaptions::Red},
        {L"user32.dll", 65000, " - ", "Decimal - ", &TSkinCaptions::Decimal},
        {L"no-such-library-here.dll", 801, "", "Cancel", &TSkinCaptions::Cancel},
        {L"comdlg32.dll", 1049, ":", "Fallback", &TSkinCaptions::Root},  // found: the suffix is appended
    };
    TSkinCaptions c;
    // Stale values prove ReadCaptions overwrites fields even when it falls back.
    c.Red = c.Decimal = c.Cancel = "stale";
    ReadCaptions(table, c);
    EXPECT_EQ(c.Red, "Red :");
    EXPECT_EQ(c.Decimal, "Decimal - ");
    EXPECT_EQ(c.Cancel, "Cancel");
    std::string red;
    // Root is filled from the Red row's id, which shows that the Field pointer, not the id, picks
    // the target. The suffix is added only on success.
    EXPECT_EQ(c.Root, SystemString(L"comdlg32.dll", 1049, red) ? red + ":" : "Fallback");
}

// Two libraries, one of them missing, with their rows interleaved.
constexpr TCaptionSource kStoreTable[] = {
    {L"no-such-library-here.dll", 800, ":", "Red :", &TSkinCaptions::Red},
    {L"user32.dll", 800, "", "OK", &TSkinCaptions::OK},
    {L"no-such-library-here.dll", 801, "", "Cancel", &TSkinCaptions::Cancel},
    {L"user32.dll", 65000, " - ", "Decimal - ", &TSkinCaptions::Decimal},
};

TEST(skConst, StoreReadsALibraryOnFirstUseOfOneOfItsCaptions) {
    // The store keeps only a span, so the table is a static array that outlives it.
    TCaptionStore store(kStoreTable);
    EXPECT_EQ(store.LibrariesRead(), 0);
    // Internal is in no row, so asking for it loads nothing.
    EXPECT_EQ(store.Get(&TSkinCaptions::Internal), "(internal)");  // the program's own: no library
    EXPECT_EQ(store.LibrariesRead(), 0);
    std::string ok;
    EXPECT_EQ(store.Get(&TSkinCaptions::OK), SystemString(L"user32.dll", 800, ok) ? ok : "OK");
    EXPECT_EQ(store.LibrariesRead(), 1);
    // Decimal's row is in user32, which was already read with OK. So the count stays 1 even though
    // its id falls back.
    EXPECT_EQ(store.Get(&TSkinCaptions::Decimal), "Decimal - ");  // read with OK: no such id
    EXPECT_EQ(store.LibrariesRead(), 1);
    EXPECT_EQ(store.Get(&TSkinCaptions::Cancel), "Cancel");  // the missing library's fallbacks
    // Red and Cancel share one missing library, so the count rises once for both.
    EXPECT_EQ(store.Get(&TSkinCaptions::Red), "Red :");
    EXPECT_EQ(store.LibrariesRead(), 2);
    const TSkinCaptions& all = store.All();
    // All finds every row marked and loads nothing new.
    EXPECT_EQ(store.LibrariesRead(), 2);
    EXPECT_EQ(all.Red, "Red :");
    EXPECT_EQ(all.Decimal, "Decimal - ");
    // Font has no row in this table, so this store leaves it empty; the system table plays no
    // part.
    EXPECT_TRUE(all.Font.empty());  // no row of the table
}

TEST(skConst, StoreReadsEachLibraryOnceAcrossThreads) {
    TCaptionStore store(kStoreTable);
    std::vector<std::thread> threads;
    std::vector<std::string> seen(8);
    // Eight threads over four rows, so each row is asked for twice and both libraries are raced
    // for.
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&store, &seen, t] {
            Guarded([&] { seen[t] = store.Get(kStoreTable[t % std::size(kStoreTable)].Field); });
        });
    for (std::thread& t : threads) t.join();
    // Exactly two loads show the lock keeps any library from being read twice.
    EXPECT_EQ(store.LibrariesRead(), 2);
    const TSkinCaptions& all = store.All();
    // Each thread's copy must match the final store, so no thread read a field before its library
    // was filled.
    for (size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t], all.*kStoreTable[t % std::size(kStoreTable)].Field);
}

}  // namespace
}  // namespace ad::skin
