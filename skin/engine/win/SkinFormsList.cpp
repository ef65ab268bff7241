// The skinned-forms list, the form broadcasts and the skin-change animation phases.
#include "skin/engine/win/SkinFormsList.h"

#include <algorithm>
#include <map>

#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin {

namespace {

std::vector<TForm*>& List() {
    static std::vector<TForm*> forms;
    return forms;
}

std::vector<HWND>& Dialogs() {
    static std::vector<HWND> dialogs;
    return dialogs;
}

bool DialogListed(HWND wnd) { return std::find(Dialogs().begin(), Dialogs().end(), wnd) != Dialogs().end(); }

// A skin command a hidden listed dialog missed: the message's wParam and the manager.
struct TMissedCommand {
    WPARAM WParam;
    LPARAM Manager;
};

std::map<HWND, std::vector<TMissedCommand>>& Missed() {
    static std::map<HWND, std::vector<TMissedCommand>> missed;
    return missed;
}

// The commands that change a window's skin state; a dialog that missed
// them while hidden hears them when it shows.
bool ChangesSkinState(int command) {
    return command == SKC_SKINLOADED || command == SKC_SKINREMOVED || command == SKC_SKINREFRESH;
}

// Keeps a command a hidden dialog missed, when its manager sent it: the
// latest state counts, so a removal replaces all before it, a load replaces
// the loads and refreshes since the last removal, a refresh the refreshes.
void NoteMissed(HWND wnd, const TMessage& m) {
    const int command = SkinCommandOf(m.WParam);
    if (m.Msg != SKM_SKINCMD || !ChangesSkinState(command) || !::IsWindow(wnd)) return;
    const auto* data = reinterpret_cast<const TSkinCommonData*>(SendSkinCommand(wnd, SKC_GETSKINDATA));
    if (!data || reinterpret_cast<LPARAM>(data->SkinManager()) != m.LParam) return;
    std::vector<TMissedCommand>& missed = Missed()[wnd];
    std::erase_if(missed, [&](const TMissedCommand& c) {
        const int kept = SkinCommandOf(c.WParam);
        if (command == SKC_SKINREMOVED) return true;
        if (command == SKC_SKINLOADED) return kept != SKC_SKINREMOVED;
        return kept == SKC_SKINREFRESH;
    });
    missed.push_back({m.WParam, m.LParam});
}

// The shown listed dialogs whose skin data takes its skin from manager.
std::vector<HWND> ShownDialogsOf(TSkinManager& manager) {
    std::vector<HWND> shown;
    for (HWND wnd : Dialogs()) {
        if (!::IsWindow(wnd) || !::IsWindowVisible(wnd)) continue;
        const auto* data = reinterpret_cast<const TSkinCommonData*>(SendSkinCommand(wnd, SKC_GETSKINDATA));
        if (data && data->SkinManager() == &manager) shown.push_back(wnd);
    }
    return shown;
}

bool Listed(TForm* form) { return std::find(List().begin(), List().end(), form) != List().end(); }

// Whether the form is still known: among the application's components or listed.
bool StillThere(TForm* form) {
    if (Listed(form)) return true;
    if (!Application) return false;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (Application->Components(i) == form) return true;
    return false;
}

void SendToFormAndChildren(TForm* form, TMessage& m) {
    if (!form->HandleAllocated()) return;
    ::SendMessageW(form->Handle(), m.Msg, m.WParam, m.LParam);
    // A handler may have freed the form meanwhile: only a form still known goes on.
    if (StillThere(form) && !form->Destroying()) BroadcastToChildren(form, m);
}

bool ApplicationMinimized() {
    return Application && Application->MainForm && Application->MainForm->HandleAllocated() &&
           ::IsIconic(Application->MainForm->Handle());
}

// The provider behind a listed form's skin data, when it takes its skin from manager.
TSkinProviderLink* ProviderOf(TForm* form, TSkinManager& manager) {
    if (!Listed(form) || form->Destroying() || !form->HandleAllocated()) return nullptr;
    const auto* data = reinterpret_cast<const TSkinCommonData*>(SendSkinCommand(form->Handle(), SKC_GETSKINDATA));
    TSkinProviderLink* link = data ? data->Provider : nullptr;
    return link && link->LinkedManager() == &manager ? link : nullptr;
}

// The skin change holds child repaints back (the animation-running flag)
// from its first phase to its last; set here only when the change set it.
bool& SkinChangeRunning() {
    static bool running = false;
    return running;
}

void HoldRepaintsForSkinChange(const TSkinManager& manager) {
    // Already held (by another animation): that one lets it go.
    if (!manager.IsDefault() || SkinChangeRunning() || SkinAnimationRunning()) return;
    SkinChangeRunning() = true;
    SetSkinAnimationRunning(true);
}

}  // namespace

void AddSkinnedForm(TForm* form) {
    if (form) List().push_back(form);
}

void RemoveSkinnedForm(TForm* form) {
    // Every entry goes (a form listed twice must not stay behind once freed).
    std::erase(List(), form);
}

const std::vector<TForm*>& SkinnedForms() { return List(); }

void AddSkinnedDialog(HWND wnd) {
    if (wnd && !DialogListed(wnd)) Dialogs().push_back(wnd);
}

void RemoveSkinnedDialog(HWND wnd) {
    std::erase(Dialogs(), wnd);
    Missed().erase(wnd);
}

void SendMissedSkinCommands(HWND wnd) {
    const auto found = Missed().find(wnd);
    if (found == Missed().end()) return;
    const std::vector<TMissedCommand> missed = std::move(found->second);
    Missed().erase(found);
    // A dialog let go on the way (a removal) hears nothing after it, as a shown one.
    for (const TMissedCommand& c : missed)
        if (DialogListed(wnd) && ::IsWindow(wnd)) ::SendMessageW(wnd, SKM_SKINCMD, c.WParam, c.Manager);
}

void ForgetMissedSkinCommands(const TSkinManager* manager) {
    const LPARAM from = reinterpret_cast<LPARAM>(manager);
    for (auto& [wnd, missed] : Missed())
        std::erase_if(missed, [&](const TMissedCommand& c) { return c.Manager == from; });
}

const std::vector<HWND>& SkinnedDialogs() { return Dialogs(); }

void ForEachSkinnedForm(TSkinManager& manager, const std::function<void(TSkinProviderLink& provider)>& proc) {
    const std::vector<TForm*> forms = List();  // handlers may change the list
    for (TForm* form : forms) {
        TSkinProviderLink* link = ProviderOf(form, manager);
        if (!link) continue;
        const HWND wnd = form->Handle();
        if (!::IsWindowVisible(wnd) || ::IsIconic(wnd) || (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD)) continue;
        proc(*link);
    }
}

void BroadcastToForms(TMessage& m) {
    if (Application) {
        // Last to first; the count is read again at every step, because a
        // handler may free forms (and so shrink the list under the walk).
        // Forms move down when earlier ones go: each is visited once.
        std::vector<TForm*> visited;
        for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
            if (i >= Application->ComponentCount()) continue;
            auto* form = dynamic_cast<TForm*>(Application->Components(i));
            if (!form || form->Destroying() || !form->HandleAllocated() || Listed(form)) continue;
            if (std::find(visited.begin(), visited.end(), form) != visited.end()) continue;
            visited.push_back(form);
            if (IsSkinnedWindow(form->Handle())) continue;
            SendToFormAndChildren(form, m);
        }
    }
    BroadcastToSkinnedForms(m);
}

void BroadcastToSkinnedForms(TMessage& m) {
    const std::vector<TForm*> forms = List();
    for (TForm* form : forms)
        if (Listed(form) && !form->Destroying()) SendToFormAndChildren(form, m);
    // The skinned dialogs that show; a hidden one keeps what changes its skin
    // state and hears it when it shows (SendMissedSkinCommands).
    const std::vector<HWND> dialogs = Dialogs();  // handlers may change the list
    for (HWND wnd : dialogs) {
        if (!DialogListed(wnd)) continue;
        if (::IsWindowVisible(wnd)) ::SendMessageW(wnd, m.Msg, m.WParam, m.LParam);
        else NoteMissed(wnd, m);
    }
}

bool SkinChangeAnimated(const TSkinManager& manager) {
    return manager.ExtendedBorders() && manager.Skin() && LayeredWindowsAvailable() &&
           manager.AnimEffects.SkinChanging.Active && manager.Effects.AllowAnimation() && !manager.InBatch() &&
           !ApplicationMinimized();
}

void SkinChangeAnimation(TSkinManager& manager) {
    if (SkinLoading() || !SkinChangeAnimated(manager)) return;
    HoldRepaintsForSkinChange(manager);
    ForEachSkinnedForm(manager, [](TSkinProviderLink& link) { link.SnapshotForSkinChange(); });
}

namespace {
void FreezeShownForms(TSkinManager& manager) {
    HoldRepaintsForSkinChange(manager);
    ForEachSkinnedForm(manager, [](TSkinProviderLink& link) { link.FreezeForSkinChange(); });
}
}  // namespace

void FreezeFormsForSkinChange(TSkinManager& manager) {
    if (SkinChangeAnimated(manager)) FreezeShownForms(manager);
}

void FreezeFormsForColorChange(TSkinManager& manager) {
    // An animated change freezes them itself when the skin is applied.
    if (!manager.Skin() || manager.InBatch() || ApplicationMinimized() || SkinChangeAnimated(manager)) return;
    FreezeShownForms(manager);
}

void FinishSkinChangeAnimation(TSkinManager& manager, bool animate) {
    // Only what the change held back is let go (another animation may hold it too).
    if (manager.IsDefault() && SkinChangeRunning()) {
        SkinChangeRunning() = false;
        SetSkinAnimationRunning(false);
    }
    // Every frozen form draws again before any of them animates.
    std::vector<TForm*> frozen;
    for (TForm* form : std::vector<TForm*>(List()))
        if (TSkinProviderLink* link = ProviderOf(form, manager); link && link->ThawAfterSkinChange())
            frozen.push_back(form);
    // Forms frozen for a change that is not animated (a colour change) come
    // up in their new look at once.
    animate = animate && SkinChangeAnimated(manager);
    // Forms that only kept an image (the skin never came) drop it here too.
    for (TForm* form : std::vector<TForm*>(List()))
        if (TSkinProviderLink* link = ProviderOf(form, manager))
            link->FinishSkinChange(animate && !ApplicationMinimized() &&
                                   std::find(frozen.begin(), frozen.end(), form) != frozen.end());
    // The dialogs are not frozen, but the change held their repaint back too.
    for (HWND wnd : ShownDialogsOf(manager))
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
}

}  // namespace ad::skin
