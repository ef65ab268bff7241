// One scale change of a control and of everything inside it, while it runs:
// the controls it set out to scale, each to be scaled once, wherever a
// handler run on the way (a resize handler) has put it by its turn.
#pragma once

#include <vector>

#include "framework/Component.h"

namespace ad {

class TWinControl;

class TScaleRound {
public:
    // Every control inside root (not root itself) as the change begins.
    explicit TScaleRound(TWinControl& root);
    TScaleRound(const TScaleRound&) = delete;
    TScaleRound& operator=(const TScaleRound&) = delete;

    // True once for a control that was inside the root when the change
    // began, which is then taken off the list; false for one made since.
    bool Take(TWinControl* control);
    // A control still to scale that a handler moved from its parent into
    // another one inside root, where its turn was over or never comes;
    // taken off the list. Null when none is left.
    TWinControl* TakeMoved(TWinControl& root);

private:
    struct TEntry {
        TComponentLink<TWinControl> Control;
        const TWinControl* Parent;  // where it was as the change began
    };
    void Collect(TWinControl& control);
    std::vector<TEntry> pending_;
};

}  // namespace ad
