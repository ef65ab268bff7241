// The process-wide list of forms that carry a skin provider, and the
// broadcasts of the private skin message that reach every skinned window
// through it: to the application's forms and their children, and to the
// listed forms. Also the phases of the animated skin change.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "framework/Forms.h"
#include "skin/engine/win/SkinEngineLinks.h"

namespace ad::skin {

void AddSkinnedForm(TForm* form);
// Takes every entry of form out of the list (nothing for an unlisted form).
void RemoveSkinnedForm(TForm* form);
const std::vector<TForm*>& SkinnedForms();

// The standard dialogs the form skinning adapted (windows that are not the
// program's forms): listed while their adapter is attached, so that the
// broadcasts and the repaint after a skin change reach them too.
void AddSkinnedDialog(HWND wnd);
void RemoveSkinnedDialog(HWND wnd);
const std::vector<HWND>& SkinnedDialogs();
class TSkinManager;
// The broadcasts pass hidden dialogs by; what changes their skin state (a
// skin loaded, refreshed or removed by their manager) is kept for them, the
// latest state only. A dialog about to show hears it here, in order, so that
// it shows in the skin on screen; it stops once the dialog is let go.
void SendMissedSkinCommands(HWND wnd);
// A manager that goes takes what it sent with it.
void ForgetMissedSkinCommands(const TSkinManager* manager);

// The message to the application's forms from the last to the first (those
// not being destroyed and not skinned themselves) and their children, then
// to the listed forms, then to the listed dialogs that show (which pass it
// on to their children themselves). Forms freed and dialogs let go by a handler on the
// way are not visited.
void BroadcastToForms(TMessage& m);
// The message to every listed form not being destroyed and its children.
void BroadcastToSkinnedForms(TMessage& m);

class TSkinManager;

// For every listed form that is visible, top-level, not minimised and has a
// window, whose provider takes its skin from manager: proc(provider).
void ForEachSkinnedForm(TSkinManager& manager, const std::function<void(TSkinProviderLink& provider)>& proc);

// The skin-change animation of a manager's forms, in three phases around a
// change of skin. It runs only with extended borders in effect, the skin-
// changing animation and animations allowed, outside a batch and while the
// application is not minimised (SkinChangeAnimated tells).
bool SkinChangeAnimated(const TSkinManager& manager);
// Before the new skin loads: every shown form of the manager with a border
// window keeps an image of its old look; the animation-running flag is set.
void SkinChangeAnimation(TSkinManager& manager);
// After loading, before the skin is applied: every shown form of the manager
// is frozen (drawing off), those with a kept image showing it on their border.
void FreezeFormsForSkinChange(TSkinManager& manager);
// Before a colour change of the loaded skin (hue, saturation, brightness):
// every shown form of the manager is frozen as above, so that the change's
// broadcasts only renew the windows' state and each form draws once, with its
// children, when FinishSkinChangeAnimation lets it go. An animated change is
// left to FreezeFormsForSkinChange.
void FreezeFormsForColorChange(TSkinManager& manager);
// After the skin is applied: the flag goes, every frozen form draws again and
// changes into its new look (animated when asked), and every shown listed
// dialog of the manager draws again, frame and children. Also ends a change
// whose skin never came: every kept image is dropped and nothing stays frozen.
void FinishSkinChangeAnimation(TSkinManager& manager, bool animate);

}  // namespace ad::skin
