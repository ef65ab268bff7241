// TSkSystemMenuPart: the system menu of a skinned form. It keeps the skinned
// system menu (made when the form is prepared for the skin), sets the
// window's system-menu style bit as the skin draws the frame or not, and
// pops the menu up at a screen point: the skinned one with skinned popups,
// else the window's own, its items enabled as the form allows. The provider
// owns one.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin {
class TSkinManager;
}

namespace ad::skin::forms {

class TSkinProvider;
class TSkinSystemMenu;

class TSkSystemMenuPart : public TSkProviderPart {
public:
    explicit TSkSystemMenuPart(TSkinProvider& owner);
    ~TSkSystemMenuPart();

    // The skinned system menu made (once; nothing when it exists).
    void Make();
    // The skinned system menu (null until the form is prepared for the skin).
    TSkinSystemMenu* Menu() const { return menu_.get(); }
    // The menu gone (the provider is freed).
    void Free();

    void UpdateSysMenuStyle(bool skinned);
    // The system menu at a screen point: the skinned one with skinned popups,
    // else the window's own, prepared by the form's state.
    void ShowSystemMenu(int x, int y);
    // The window's own system menu items enabled as the form allows.
    void PrepareNativeSystemMenu(HMENU menu);
    // The system menu at a screen point (through SystemMenuSeam when set).
    void ShowSystemMenuAt(int x, int y);
    // The taskbar asks for the system menu (SKM_TASKBARSYSMENU): shown at the point in lParam.
    void WMTaskbarSysMenu(TMessage& m);

    // Tests see where the system menu would open instead of its modal loop.
    static inline std::function<void(TSkinProvider*, TPoint)> SystemMenuSeam;

private:
    void ShowSkinnedSystemMenu(TSkinManager& manager, int x, int y);

    std::unique_ptr<TSkinSystemMenu> menu_;
};

}  // namespace ad::skin::forms
