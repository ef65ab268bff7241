// The skin manager's plain settings that skinned controls read: the form and
// state animations, the button events that animate, the skinning rules, the
// buttons' and labels' support and the memory-or-speed choice (the effects and
// options whose setters act live with the manager). Portable.
#pragma once

#include "skin/engine/image/SkinFadeMath.h"

namespace ad::skin {

enum TSkAnimType : int { atFading, atAero, atDropDown };

struct TSkFormAnimation {
    bool Active = true;
    int Time = 0;
    TSkAnimType Mode = atAero;
};

struct TSkBlendOnMoving {
    bool Active = false;
    int BlendValue = 170;
    int Time = 1000;
};

struct TSkButtonsAnimation {
    TSkButtonEvents Events = kAllButtonEvents;
};

struct TSkAnimEffects {
    TSkFormAnimation FormShow, FormHide, DialogShow, DialogHide, PageChange;
    TSkFormAnimation Minimizing{true, 120, atAero};
    TSkFormAnimation SkinChanging{true, 100, atFading};
    TSkBlendOnMoving BlendOnMoving;
    TSkButtonsAnimation Buttons;
};

enum TSkOptimizingPriority : int { opSpeed, opMemory };

// Which windows the creation hook skins: the program's forms, standard
// dialogs (and the message dialog form), and foreign controls inside forms.
enum TSkSkinningRule : unsigned { srStdForms = 1, srStdDialogs = 2, srThirdParty = 4 };
using TSkSkinningRules = unsigned;
constexpr TSkSkinningRules kAllSkinningRules = srStdForms | srStdDialogs | srThirdParty;

struct TSkButtonsSupport {
    bool ShowFocusRect = true;
    bool ShiftContentOnClick = true;
};

struct TSkLabelsSupport {
    bool TransparentAlways = true;
};

}  // namespace ad::skin
