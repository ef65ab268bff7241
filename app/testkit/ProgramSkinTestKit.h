// Test kit: the program's start-up and a default skin manager wearing the
// built-in skin as the launcher sets it up (its class lists), without
// animations, for tests of windows in the program's own skin.
#pragma once

#include "app/StartUp.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::test {

struct TProgramSkin {
    TProgramSkin() {
        StartUpProgram();
        manager.Effects.SetAllowAnimation(false);
        SetLauncherClassLists(manager);
        skin::RegisterBuiltInSkin(manager);
        manager.SetSkinName(skin::kBuiltInSkinName);
    }
    skin::TSkinManager manager{nullptr};
};

}  // namespace ad::test
