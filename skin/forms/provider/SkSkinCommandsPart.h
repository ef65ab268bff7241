// TSkSkinCommandsPart: the skin commands (SKM_SKINCMD) a skinned form
// answers: those of every state, those of an unskinned form and those of a
// skinned one; what the form does when a skin is loaded, refreshed or
// removed, the parent background it gives its children, its alpha, and the
// skin editor's records (WM_COPYDATA) it takes over.
// The provider owns one.
#pragma once

#include <windows.h>

#include "framework/Controls.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkSkinCommandsPart : public TSkProviderPart {
public:
    explicit TSkSkinCommandsPart(TSkinProvider& owner);
    ~TSkSkinCommandsPart();

    // The commands answered in every state; true when the command is done.
    bool HandleSkinCommandFirst(TMessage& m);
    // The commands of a form not skinned yet; true when the command is done.
    bool HandleSkinCommandUnskinned(TMessage& m);
    // The commands of a skinned form (the rest go to the previous procedure).
    void HandleSkinCommandSkinned(TMessage& m);
    // WM_COPYDATA: a skin editor's record for the form it talks to.
    void HandleCopyData(TMessage& m);
    // SKM_EDITORCMD: the skin editor's commands to the form it talks to.
    void HandleEditorCommand(TMessage& m);

private:
    // The command came from the form's own manager.
    bool OwnManager(LPARAM lParam);
    void ReinitAfterSkinLoaded();
    void RemoveSkinFromForm();
    void RefreshSkin();
    void AnswerParentBg(TSkParentBgRequest& request);
    void SetFormAlpha(int alpha);
};

}  // namespace ad::skin::forms
