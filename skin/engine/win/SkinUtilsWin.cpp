// Windows helpers of the skin engine (see SkinUtilsWin.h).
#include "skin/engine/win/SkinUtilsWin.h"

#include <windowsx.h>

#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "base/StrUtils.h"
#include "framework/SysUtils.h"
#include "framework/Themes.h"
#include "skin/engine/image/SkinTypes.h"

namespace ad::skin {

std::string ApplicationFolder() { return ExtractFilePath(ModuleFileName()); }

// An empty name is false without asking the file system.
bool DirExists(const std::string& dirName) { return !dirName.empty() && DirectoryExists(dirName); }

namespace {

// Copies the found entry's narrowed name and its attributes into the fields that callers read.
void TakeEntry(TDirSearch& search) {
    search.Name = Narrow(search.Data.cFileName);
    search.Attr = search.Data.dwFileAttributes;
}

}  // namespace

// On failure the handle stays empty, and Name and Attr keep whatever they held before.
bool DirSearchFirst(const std::string& mask, TDirSearch& search) {
    search.Handle.Reset(::FindFirstFileW(Widen(mask).c_str(), &search.Data));
    if (!search.Handle) return false;
    TakeEntry(search);
    return true;
}

bool DirSearchNext(TDirSearch& search) {
    // Both a failed step and a search that was never opened reset the handle, so every later call
    // also returns false.
    if (!search.Handle || !::FindNextFileW(search.Handle.Get(), &search.Data)) {
        search.Handle.Reset();
        return false;
    }
    TakeEntry(search);
    return true;
}

void DirSearchClose(TDirSearch& search) { search.Handle.Reset(); }

// Every failure gives 0, so a stored 0 cannot be told apart from a missing value. Values above
// INT_MAX come out negative through the cast; for example, 0xFFFFFFFF gives -1.
int ReadRegistryInteger(HKEY root, const std::string& key, const std::string& name) {
    OwnedKey k;
    if (::RegOpenKeyExW(root, Widen(key).c_str(), 0, KEY_READ, k.Put()) != ERROR_SUCCESS) return 0;
    DWORD type = 0, value = 0, size = sizeof(value);
    if (::RegQueryValueExW(k.Get(), Widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return 0;
    return static_cast<int>(value);
}

namespace {

bool NonClientMetrics(NONCLIENTMETRICSW& ncm) {
    // The structure is zeroed and cbSize is set before the query, as SPI_GETNONCLIENTMETRICS
    // requires.
    ncm = {};
    ncm.cbSize = sizeof(ncm);
    return ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0) != FALSE;
}

}  // namespace

int CaptionFontHeight() {
    NONCLIENTMETRICSW ncm;
    // This is lfHeight exactly as stored in the LOGFONT, so it may be negative.
    return NonClientMetrics(ncm) ? ncm.lfCaptionFont.lfHeight : 0;
}

OwnedFont CreateCaptionFont() {
    NONCLIENTMETRICSW ncm;
    return NonClientMetrics(ncm) ? OwnedFont(::CreateFontIndirectW(&ncm.lfCaptionFont)) : OwnedFont();
}

BOOL(WINAPI* SystemParametersSeam)(UINT, UINT, void*, UINT) = ::SystemParametersInfoW;

bool WindowAnimationOn() {
    // The fields are cbSize and iMinAnimate, and any nonzero iMinAnimate counts as on.
    ANIMATIONINFO ai{sizeof(ai), 0};
    return SystemParametersSeam(SPI_GETANIMATION, sizeof(ai), &ai, 0) && ai.iMinAnimate != 0;
}

void SetWindowAnimation(bool on) {
    ANIMATIONINFO ai{sizeof(ai), on ? 1 : 0};
    // The result is ignored, and with no winIni flags the change is not written to the user
    // profile.
    SystemParametersSeam(SPI_SETANIMATION, sizeof(ai), &ai, 0);
}

bool (*ThemesActiveSeam)() = nullptr;

bool ThemesActive() { return ThemesActiveSeam ? ThemesActiveSeam() : ThemeLibrary().IsThemed(); }

bool IsControlPaintable(TWinControl* control) {
    // The null and parent checks come first, so a null control returns false before anything else
    // is read.
    return control && control->Parent() && control->HandleAllocated() && !control->Destroying() &&
           !(control->ControlState() & (csLoading | csCreating));
}

TForm* GetMenuOwnerForm(const TComponent* menu) {
    // The climb starts at the menu's owner, never at the menu itself, and follows owners until it
    // reaches a form.
    for (TComponent* owner = menu ? menu->Owner() : nullptr; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner)) return form;
    return nullptr;
}

UINT TextFlagsForAlignment(const TWinControl* control, TAlignment alignment) {
    const bool rtl = control && control->UseRightToLeftAlignment();
    UINT flags = DT_EXPANDTABS | DT_VCENTER;
    switch (alignment) {
        // For example, taRightJustify on a right-to-left control gives DT_LEFT, DT_EXPANDTABS and
        // DT_VCENTER, and DT_RTLREADING is added only when the control also reads right to left.
        case taLeftJustify: flags |= rtl ? DT_RIGHT : DT_LEFT; break;
        case taRightJustify: flags |= rtl ? DT_LEFT : DT_RIGHT; break;
        case taCenter: flags |= DT_CENTER; break;
    }
    if (control && control->UseRightToLeftReading()) flags |= DT_RTLREADING;
    return flags;
}

bool OSIsXPOrNewer() {
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof(v);
    if (!::GetVersionExW(&v)) return false;
    // For example, 5.0 gives false, while 5.1 and 6.0 give true; a failed query also gives false.
    return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion > 0);
}

bool IsWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
    // The export is looked up once per process; if it is missing, the answer is false.
    static const IsWow64ProcessFn isWow64Process = [] {
        HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        return kernel ? reinterpret_cast<IsWow64ProcessFn>(
                            reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")))
                      : nullptr;
    }();
    BOOL wow64 = FALSE;
    return isWow64Process && isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

void PumpMessagesFor(unsigned milliseconds) {
    // The elapsed time is found by unsigned DWORD subtraction, so it stays right when the tick
    // count wraps.
    DWORD start = ::GetTickCount();
    for (;;) {
        if (Application) {
            Application->ProcessMessages();
        } else {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the outer loop
                    return;
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        // The check follows at least one round, so a value of 0 still processes the messages
        // already pending. Between rounds the loop waits at most 1 ms for new input.
        if (::GetTickCount() - start >= milliseconds) return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

namespace {

void ShowBox(const std::string& text, UINT icon) {
    // The application's box shows its title; without an application, the box is owned by the
    // active window and has an empty caption.
    if (Application) {
        Application->MessageBox(text, Application->Title, MB_OK | icon);
        return;
    }
    ::MessageBoxW(::GetActiveWindow(), Widen(text).c_str(), L"", MB_OK | icon);
}

}  // namespace

void ShowWarning(const std::string& text) { ShowBox(text, MB_ICONWARNING); }
void ShowError(const std::string& text) { ShowBox(text, MB_ICONERROR); }

TMessage BuildMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result) {
    return TMessage{msg, wParam, lParam, result};
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so a packed x of 0xFFFB comes out as -5.
TPoint PointFromCoords(LPARAM coords) { return {GET_X_LPARAM(coords), GET_Y_LPARAM(coords)}; }

TRect GraphicBoundsRect(const TPicture& picture) { return {0, 0, picture.Width(), picture.Height()}; }

TRect ControlSizeRect(const TWinControl& control) { return {0, 0, control.Width(), control.Height()}; }

TRect RectSizeRect(const TRect& r) { return {0, 0, r.Width(), r.Height()}; }

TPoint BitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm)) return {};
    // The height is made positive because top-down DIBs report a negative height.
    return {bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

TPoint ControlPosition(const TWinControl& control) { return {control.Left(), control.Top()}; }

}  // namespace ad::skin
