// Helpers for tests that drive real windows with messages.
#include "testsupport/GuiTest.h"

#include <algorithm>

#include <cstdlib>
#include <string>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitMarkers.h"

namespace ad::test {

// A lastClick of 0 means no click was given, so there is nothing to wait out. The unsigned tick
// difference stays right even when GetTickCount wraps, and the wait is bounded by kMarkerWaitMs.
void PumpPastDoubleClickTime(DWORD lastClick) {
    if (!lastClick) return;
    PumpUntil([lastClick] { return ::GetTickCount() - lastClick > ::GetDoubleClickTime(); }, kMarkerWaitMs);
}

// The predicate is tested before each round of pumping, so a condition that already holds returns
// at once without handling any messages. Between rounds the thread sleeps up to 10 ms or until
// input arrives, rather than spinning.
bool PumpUntil(const std::function<bool()>& pred, unsigned timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!pred()) {
        // Once the time is out, pred is asked one last time, so a condition met during the final
        // round still counts as success.
        if (::GetTickCount() - start > timeoutMs) return pred();
        Application->ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpPending() { Application->ProcessMessages(); }

void PostKey(HWND wnd, WORD vk) {
    // The key-down lParam carries a repeat count of 1 and the scan code in bits 16–23. The key-up
    // also sets bits 30 and 31 (3 << 30): the key was down before and is now being released.
    UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    ::PostMessageW(wnd, WM_KEYDOWN, vk, 1 | (static_cast<LPARAM>(scan) << 16));
    ::PostMessageW(wnd, WM_KEYUP, vk, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
}

void SendClick(HWND wnd, int x, int y) {
    LPARAM pos = MAKELPARAM(x, y);
    ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, pos);
}

void MoveMouseTo(POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute input maps 0..65535 across the screen, so the scale divides by the width minus one.
    // On a 1024-pixel-wide screen, x = 1023 gives 65535, the last pixel. The max with 1 keeps a
    // one-pixel screen from dividing by zero.
    const int w = std::max(::GetSystemMetrics(SM_CXSCREEN) - 1, 1), h = std::max(::GetSystemMetrics(SM_CYSCREEN) - 1, 1);
    in.mi.dx = ::MulDiv(screen.x, 65535, w);
    in.mi.dy = ::MulDiv(screen.y, 65535, h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

void InputLeftButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
}

void InputKey(WORD vk, WORD modifier) {
    const auto key = [](WORD code, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = code;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        if (up) in.ki.dwFlags = KEYEVENTF_KEYUP;
        return in;
    };
    // There are at most four events: modifier down, key down, key up, modifier up. They go out in
    // one SendInput call, so the modifier is held around the key.
    INPUT keys[4];
    UINT n = 0;
    if (modifier) keys[n++] = key(modifier, false);
    keys[n++] = key(vk, false);
    keys[n++] = key(vk, true);
    if (modifier) keys[n++] = key(modifier, true);
    ::SendInput(n, keys, sizeof(INPUT));
}

std::string XAt(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

RECT WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return r;
}

POINT CentreOf(HWND wnd) {
    const RECT r = WindowRectOf(wnd);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool ClickThroughDisplay(HWND wnd) { return RunXTool("mousemove --sync " + XAt(CentreOf(wnd)) + " click 1"); }

void InputText(const std::string& text) {
    for (char c : text) {
        // Letter virtual keys are the capitals 'A'..'Z', so lower-case letters are shifted to
        // those codes. Digits and the blank are already their own key codes. The cast keeps high
        // bytes from becoming negative.
        const auto u = static_cast<unsigned char>(c);
        InputKey(u >= 'a' && u <= 'z' ? static_cast<WORD>(u - 'a' + 'A') : static_cast<WORD>(u));
    }
}

LRESULT SendMouse(TWinControl* control, UINT msg, WPARAM keys, int x, int y) {
    // A graphic control has no window of its own, so the message goes to its parent with the point
    // offset by the control's place. A control at (10, 20) clicked at (5, 3) gives the parent (15,
    // 23).
    if (!control->IsGraphicControl()) return ::SendMessageW(control->Handle(), msg, keys, MAKELPARAM(x, y));
    return ::SendMessageW(control->Parent()->Handle(), msg, keys, MAKELPARAM(control->Left() + x, control->Top() + y));
}

void SendClick(TWinControl* control, int x, int y) {
    SendMouse(control, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    SendMouse(control, WM_LBUTTONUP, 0, x, y);
}

void SendDoubleClick(TWinControl* control, int x, int y) {
    // This follows the order the system uses: a full click first, then the second press arrives as
    // WM_LBUTTONDBLCLK, followed by its release.
    SendClick(control, x, y);
    SendMouse(control, WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
    SendMouse(control, WM_LBUTTONUP, 0, x, y);
}

bool WriteBmpFile(const std::string& path, int width, int height, const void* bits) {
    // A positive height marks the rows as bottom-up.
    BITMAPINFOHEADER bh{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Each row is padded to 4 bytes. A width of 5 needs 15 bytes, which rounds up to (15 + 3) & ~3
    // = 16.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u, size = stride * static_cast<DWORD>(height);
    // The pixel data starts right after the two headers, because a 24-bit BMP has no palette.
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof(fh) + sizeof(bh) + size), 0, 0,
                        static_cast<DWORD>(sizeof(fh) + sizeof(bh))};
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof(fh));
    bytes.append(reinterpret_cast<const char*>(&bh), sizeof(bh));
    bytes.append(static_cast<const char*>(bits), size);
    return WriteFileBytes(path, bytes);
}

bool SaveScreenArea(const RECT& area, const std::string& path) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    // An empty or inverted rectangle writes no file and returns false.
    if (w <= 0 || h <= 0) return false;
    WindowDC screen(nullptr);
    OwnedMemoryDC mem(::CreateCompatibleDC(screen.Get()));
    DibSection32 bmp(w, h);
    if (!mem || !bmp) return false;
    {
        // The copy is done inside this block, and GdiFlush ensures the blit has finished before
        // the section's memory is read below.
        SelectObjectScope sel(mem.Get(), bmp.Get());
        ::BitBlt(mem.Get(), 0, 0, w, h, screen.Get(), area.left, area.top, SRCCOPY);
        ::GdiFlush();
    }
    // The file's rows: 24 bits, bottom-up, each padded to 4 bytes.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    std::string rows(stride * static_cast<size_t>(h), '\0');
    for (int y = 0; y < h; ++y) {
        // File row y takes bitmap row h − 1 − y to store the image bottom-up. Each 32-bit pixel's
        // low three bytes are written in order.
        const std::uint32_t* from = bmp.Row(h - 1 - y);
        char* to = rows.data() + stride * static_cast<size_t>(y);
        for (int x = 0; x < w; ++x, to += 3) {
            to[0] = static_cast<char>(from[x]);
            to[1] = static_cast<char>(from[x] >> 8);
            to[2] = static_cast<char>(from[x] >> 16);
        }
    }
    return WriteBmpFile(path, w, h, rows.data());
}

bool SaveClientArea(HWND wnd, const std::string& path) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    // The client rectangle starts at (0, 0), so its right and bottom are the width and height,
    // placed at the client's screen origin.
    return SaveScreenArea({origin.x, origin.y, origin.x + r.right, origin.y + r.bottom}, path);
}

namespace {

// The file a screenshot goes to, or "" when AD_SCREENSHOT_DIR is not set; the
// window is repainted first so the screen shows it whole.
std::string PrepareScreenshot(HWND wnd, const std::string& name) {
    // With no folder set, or an empty one, nothing is repainted or saved.
    const char* folder = std::getenv("AD_SCREENSHOT_DIR");
    if (!folder || !*folder) return {};
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpPending();
    return std::string(folder) + "\\" + name;
}

}  // namespace

void SaveScreenshot(HWND wnd, const std::string& name) {
    const std::string path = PrepareScreenshot(wnd, name);
    if (path.empty()) return;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    SaveScreenArea(r, path);
}

void SaveClientScreenshot(HWND wnd, const std::string& name) {
    const std::string path = PrepareScreenshot(wnd, name);
    if (!path.empty()) SaveClientArea(wnd, path);
}

}  // namespace ad::test
