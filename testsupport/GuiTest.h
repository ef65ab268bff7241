// Helpers for tests that drive real windows with messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Controls.h"
#include "testsupport/HostCommand.h"

namespace ad::test {

// Processes messages until pred() is true or the time runs out; returns pred().
bool PumpUntil(const std::function<bool()>& pred, unsigned timeoutMs = 5000);
// Processes whatever is queued now.
void PumpPending();
// Posts WM_KEYDOWN (and WM_KEYUP) for a virtual key to a window; the
// application's message loop (ProcessMessages or a modal loop) handles it as it
// would a real key press.
void PostKey(HWND wnd, WORD vk);
// Sends a left click at client point (x, y).
void SendClick(HWND wnd, int x, int y);
// A mouse message at point (x, y) of a control: a graphic control, which
// has no window, gets it through its parent's, at its place there.
LRESULT SendMouse(TWinControl* control, UINT msg, WPARAM keys, int x, int y);
// A left click at point (x, y) of a control, through SendMouse.
void SendClick(TWinControl* control, int x, int y);
// Pumps until more than the double-click time has gone by since lastClick (a
// GetTickCount() value taken once the click was given; 0 for none): a click
// given then never pairs with that one into a double click.
void PumpPastDoubleClickTime(DWORD lastClick);
// Two left clicks within the double-click time, as the system sends them to a
// window whose class takes double clicks: down, up, double click, up.
void SendDoubleClick(TWinControl* control, int x, int y);
// Input as the mouse gives it (SendInput): the pointer moves to a screen
// point, or the left button goes down or up where the pointer is. The system
// then sends the hit test, the mouse messages and, once the pointer has left
// a window that asked for it, WM_MOUSELEAVE; pump to have them handled.
void MoveMouseTo(POINT screen);
void InputLeftButton(bool down);
// Keys as the keyboard gives them (SendInput): they reach the window with
// the keyboard focus through the thread's queue, as a hand's keys do. Each
// key goes down and up; with a modifier (VK_MENU for Alt, VK_SHIFT), the
// modifier is held around it. Pump to have them handled.
void InputKey(WORD vk, WORD modifier = 0);
// Types letters, digits and blanks (letters in lower case).
void InputText(const std::string& text);
// A screen point as xdotool's arguments take it: "x y".
std::string XAt(int x, int y);
inline std::string XAt(POINT p) { return XAt(p.x, p.y); }
// A window's rectangle on the screen, and the point in its middle.
RECT WindowRectOf(HWND wnd);
POINT CentreOf(HWND wnd);
// A click as a hand makes it: the pointer moved through the display to the
// middle of the window, then the left button. False: xdotool is missing.
bool ClickThroughDisplay(HWND wnd);
// Writes 24-bit BMP data (bottom-up rows, each padded to 4 bytes) as a file.
bool WriteBmpFile(const std::string& path, int width, int height, const void* bits);
// Writes what the screen shows inside a rectangle of screen coordinates as a
// 24-bit BMP file.
bool SaveScreenArea(const RECT& area, const std::string& path);
// Writes what the screen shows of the window's client area, as it is now.
bool SaveClientArea(HWND wnd, const std::string& path);
// With AD_SCREENSHOT_DIR set, repaints the window and saves what the screen
// shows of it (the whole window, or its client area) as a 24-bit BMP file of
// that name in that folder, for people to look at.
void SaveScreenshot(HWND wnd, const std::string& name);
void SaveClientScreenshot(HWND wnd, const std::string& name);

}  // namespace ad::test
