// Constants of the skin engine read once from the system: the OS version code,
// a cache of window metrics, and the captions of skinned system menus and
// dialogs, taken from the system's own libraries so they follow its language.
#pragma once

#include <windows.h>

#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ad::skin {

// The OS major version, except that version 6.2 gives 8.
int OSVersionCodeOf(DWORD major, DWORD minor);
int OSVersionCode();  // of the running system, read once

// System metrics read once at start-up. ScrollArrowWidth is rescaled by the
// skin manager's scaling (SetScrollArrowWidth keeps its half beside it).
struct TSkinMetrics {
    int ScrollArrowWidth = 0;      // SM_CXHSCROLL
    int HalfScrollArrowWidth = 0;  // ScrollArrowWidth / 2
    int FrameWidth = 0;            // SM_CXFRAME
    int DlgFrameWidth = 0;         // SM_CXDLGFRAME
    int CaptionHeight = 0;         // SM_CYCAPTION
    int SmallCaptionHeight = 0;    // SM_CYSMCAPTION
};
TSkinMetrics& SkinMetrics();
void SetScrollArrowWidth(int width);

// Captions of skinned system menus and dialogs.
struct TSkinCaptions {
    // From the system's libraries (with a fallback each).
    std::string OK, Cancel, Help, Close;
    std::string AddToCustomColors, DefineColors, AdditionalColors, Decimal;
    std::string Root, Create;
    std::string Restore, Size, Move, Maximize, Minimize;
    std::string FileOpen, SelectDirectory;
    std::string Red, Green, Blue, Color;
    std::string Font, FontColor;
    // The program's own texts.
    std::string Hex = "Hex - ";
    std::string InvalidDate = "Invalid date";
    std::string AvailableStyles = "Available styles";
    std::string Internal = "(internal)";
    std::string SkinDirectory = "Directory with skins:";
    std::string SelectSkin = "Select skin";
    std::string SkinPreview = "Skin preview";
    std::string FrameAdapterMisplaced = "TSkinFrameAdapter adapter must be placed on the handled frame";
    std::string Calculator = "Calculator";
};

// One caption taken from a library's string table: the string with Suffix
// appended when the library has it, else Fallback (without the suffix).
struct TCaptionSource {
    const wchar_t* Library;
    UINT Id;
    const char* Suffix;
    const char* Fallback;
    std::string TSkinCaptions::*Field;
};

// The table of captions read from the system's libraries.
std::span<const TCaptionSource> SystemCaptionSources();
// Fills the fields of the sources: each library is loaded as a data file once,
// read and freed in turn. A library that cannot be loaded gives the fallbacks.
void ReadCaptions(std::span<const TCaptionSource> sources, TSkinCaptions& captions);

// Captions of a table of sources, each library read when a caption of it is
// first asked for; safe to use from any thread. A caption no source names is
// the program's own text.
class TCaptionStore {
public:
    explicit TCaptionStore(std::span<const TCaptionSource> sources);
    TCaptionStore(const TCaptionStore&) = delete;
    TCaptionStore& operator=(const TCaptionStore&) = delete;

    const std::string& Get(std::string TSkinCaptions::*field);
    // Every caption, every library read.
    const TSkinCaptions& All();
    // How many libraries have been read so far.
    int LibrariesRead();

private:
    void ReadLibraryOf(size_t row);  // under lock_

    std::span<const TCaptionSource> sources_;
    std::mutex lock_;
    TSkinCaptions captions_;
    std::vector<bool> read_;  // by row of sources_: its library has been read
    int librariesRead_ = 0;
};

// The captions of the system's table: one caption, reading only its library
// on first use, or all of them.
const std::string& SkinCaption(std::string TSkinCaptions::*field);
const TSkinCaptions& SkinCaptions();

}  // namespace ad::skin
