// TTrayIcon: an icon with a tip in the notification area. The shell's mouse
// messages reach it through its owner form's window, which it hooks through
// the subclass chain, and become the component's events.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/Menus.h"
#include "framework/WindowSubclass.h"

namespace ad {

class TUtilityWindow;

class TTrayIcon : public TComponent {
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;  // removes the icon and unhooks the owner's window

    const std::string& Tip() const { return tip_; }
    void SetTip(const std::string& tip);
    HICON Icon() const { return icon_.Get(); }
    void SetIcon(IconRef icon);  // copies the icon
    TPopupMenu* PopupMenu = nullptr;

    TNotifyEvent OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp;

    // False when the icon cannot be shown: no notification area, or one that
    // refused it.
    bool AddIcon();
    bool DeleteIcon();
    // Whether the icon shows: added and not deleted since. A notification
    // area made again (the shell started anew) gets it again.
    bool IconShown() const { return shown_; }
    bool NotifyShell(DWORD command);
    // The record NotifyShell hands to the shell.
    NOTIFYICONDATAW NotifyData();
    int IconId() const { return iconId_; }
    // The icon's rectangle on the screen as the shell tells it, or else the
    // notification area's window under the pointer; none when neither is known.
    std::optional<RECT> IconRect(POINT pointer);
    UINT CallbackMessage() const { return WM_USER + static_cast<UINT>(iconId_); }
    // Brings the owner form back from the tray: shown, restored when it was
    // minimised, and the foreground window with the keyboard.
    void ShowOwner();
    // Whether the last restore or tray menu still sees to the keyboard: asks
    // for it again should it go, or keeps a window that holds it.
    bool SeesToTheKeyboard() const { return keyboardReturn_ || keptWindow_; }

private:
    class TKeyboardReturn;

    void Hook();
    bool HandleOwnerMessage(TMessage& m);
    // The window that held the keyboard while the menu showed, kept for a
    // moment after a click elsewhere ended the menu, or the one that took it
    // as the owner came back (null: none kept).
    void KeepKeyboardWindow(std::unique_ptr<TUtilityWindow> window);
    UINT_PTR KeptWindowTimer() const;
    static constexpr UINT kKeptWindowMs = 500;

    TForm* form_;
    int iconId_ = 1;
    bool shown_ = false;
    std::string tip_;
    OwnedIcon icon_;
    std::unique_ptr<TWindowSubclass> hook_;
    std::unique_ptr<TUtilityWindow> keptWindow_;
    // After ShowOwner under Wine, a moment while the display gives the owner
    // the keyboard (null: no watch).
    std::unique_ptr<TKeyboardReturn> keyboardReturn_;
};

}  // namespace ad
