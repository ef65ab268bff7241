// The controls one scale change set out to scale, taken once each.
#include "framework/ScaleRound.h"

#include <algorithm>

#include "framework/Controls.h"

namespace ad {

TScaleRound::TScaleRound(TWinControl& root) { Collect(root); }

// Walks depth-first, recording each child with the parent it has now; a child being destroyed is
// skipped together with everything inside it.
void TScaleRound::Collect(TWinControl& control) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TWinControl* child = control.Controls(i);
        if (child->Destroying()) continue;
        pending_.push_back({child, &control});
        Collect(*child);
    }
}

// A linear search; a null control matches no entry, and the first match is erased, so taking the
// same control again gives false.
bool TScaleRound::Take(TWinControl* control) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const TEntry& e) { return control && e.Control.Get() == control; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

TWinControl* TScaleRound::TakeMoved(TWinControl& root) {
    // True when the root is anywhere on the control's chain of parents.
    const auto inside = [&](const TWinControl* c) {
        for (const TWinControl* p = c->Parent(); p; p = p->Parent())
            if (p == &root) return true;
        return false;
    };
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        TWinControl* c = it->Control.Get();
        // Skips dead or dying controls, controls still under their recorded parent, and controls
        // moved out of root; those entries stay on the list.
        if (!c || c->Destroying() || c->Parent() == it->Parent || !inside(c)) continue;
        pending_.erase(it);
        return c;
    }
    return nullptr;
}

}  // namespace ad
