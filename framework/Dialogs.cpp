// The input box.
#include "framework/Dialogs.h"

#include "base/WinText.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

namespace ad {

namespace {

// A modal form of fixed layout: the prompt, a one-line edit holding the default text, and OK and
// Cancel buttons whose ModalResult values end ShowModal with mrOk or mrCancel.
class TInputQueryForm : public TForm {
public:
    TInputQueryForm(const std::string& caption, const std::string& prompt, const std::wstring& value)
        : TForm(nullptr) {
        SetCaption(caption);
        BorderStyle = TFormBorderStyle::bsDialog;
        Position = TPosition::poScreenCenter;
        KeyPreview = true;
        SetClientSize(320, 100);
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetBounds(10, 10, 300, 13);
        label->SetCaption(prompt);
        edit = new TEdit(this);
        edit->SetParent(this);
        edit->SetBounds(10, 30, 300, 21);
        edit->SetWideText(value);
        auto* ok = new TButton(this);
        ok->SetParent(this);
        ok->SetBounds(154, 66, 75, 25);
        ok->SetCaption("OK");
        ok->Default = true;
        ok->ModalResult = mrOk;
        auto* cancel = new TButton(this);
        cancel->SetParent(this);
        cancel->SetBounds(235, 66, 75, 25);
        cancel->SetCaption("Cancel");
        // With Cancel set, Esc answers the box as Cancel does.
        cancel->Cancel = true;
        cancel->ModalResult = mrCancel;
        // On showing, the edit takes the focus with its text selected, so typing replaces the
        // default.
        OnShow = [this](TObject*) {
            edit->SetFocus();
            edit->SelectAll();
        };
    }
    // Read by InputQuery after ShowModal returns, while the form still exists.
    TEdit* edit;
};

}  // namespace

// Without the application's hook, this goes through the wide form, so the box itself edits the
// text whole.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    if (Application && Application->OnInputQuery) return Application->OnInputQuery(caption, prompt, value);
    std::wstring wide = Widen(value);
    if (!InputQuery(caption, prompt, wide)) return false;
    value = Narrow(wide);
    return true;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::wstring& value) {
    if (Application && Application->OnInputQuery) {
        // The hook answers in the code page, so the value is narrowed for it and widened back.
        std::string answer = Narrow(value);
        if (!Application->OnInputQuery(caption, prompt, answer)) return false;
        value = Widen(answer);
        return true;
    }
    TInputQueryForm form(caption, prompt, value);
    // Any result but mrOk leaves value as it was.
    if (form.ShowModal() != mrOk) return false;
    value = form.edit->WideText();
    return true;
}

}  // namespace ad
