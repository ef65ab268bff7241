// Forms and the application: modal loops, dialog keys, key preview, closing,
// deferred release and the exception barrier, driven through real windows.
#include "framework/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/WineHost.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

namespace ad {
namespace {

using test::PostKey;
using test::PumpUntil;

// Collects what reaches the application's error box during a test.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() : saved_(Application->OnException) {
        Application->OnException = [this](TObject*, const std::exception_ptr& e) {
            messages.push_back(TApplication::ExceptionMessage(e));
        };
    }
    ~ErrorBoxRecorder() { Application->OnException = saved_; }
    std::vector<std::string> messages;

private:
    TExceptionEvent saved_;
};

// A small dialog: an edit, an OK button (default) and a Cancel button.
class TTestDialog : public TForm {
public:
    explicit TTestDialog(TComponent* owner) : TForm(owner) {
        SetCaption("Test dialog");
        BorderStyle = TFormBorderStyle::bsDialog;
        KeyPreview = true;
        SetClientSize(300, 120);
        edit = new TEdit(this);
        edit->SetParent(this);
        edit->SetBounds(10, 10, 200, 21);
        ok = new TButton(this);
        ok->SetParent(this);
        ok->SetCaption("OK");
        ok->SetBounds(10, 80, 75, 25);
        ok->Default = true;
        ok->OnClick = [this](TObject*) { okClicks++; };
        cancel = new TButton(this);
        cancel->SetParent(this);
        cancel->SetCaption("Cancel");
        cancel->SetBounds(100, 80, 75, 25);
        cancel->ModalResult = mrCancel;
    }
    TEdit* edit;
    TButton* ok;
    TButton* cancel;
    int okClicks = 0;
};

TEST(Forms, ButtonModalResultEndsTheModalLoopAndReenablesOtherWindows) {
    TForm owner(nullptr);
    owner.SetCaption("Owner");
    owner.Show();
    TTestDialog dlg(nullptr);
    dlg.ok->ModalResult = mrOk;
    ::PostMessageW(dlg.ok->Handle(), BM_CLICK, 0, 0);
    bool ownerDisabledDuringLoop = false;
    dlg.OnShow = [&](TObject*) { ownerDisabledDuringLoop = !::IsWindowEnabled(owner.Handle()); };
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(dlg.okClicks, 1);
    EXPECT_TRUE(ownerDisabledDuringLoop);
    EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(::IsWindowVisible(dlg.Handle()));
    EXPECT_FALSE(dlg.Modal());
}

TEST(Forms, DialogKeysInAModalForm) {
    struct Case {
        const char* name;
        WORD key;
        bool removeCancelButton;
        int expectedResult;
        int expectedOkClicks;
    } cases[] = {
        {"Enter in an edit presses the default button", VK_RETURN, false, mrOk, 1},
        {"Esc presses the cancel button", VK_ESCAPE, false, mrCancel, 0},
        {"Esc closes a key-preview dialog without a cancel button", VK_ESCAPE, true, mrCancel, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDialog dlg(nullptr);
        dlg.ok->ModalResult = mrOk;
        if (c.removeCancelButton) dlg.cancel->Cancel = false, dlg.cancel->Hide();
        else dlg.cancel->Cancel = true;
        PostKey(dlg.edit->Handle(), c.key);
        EXPECT_EQ(dlg.ShowModal(), c.expectedResult);
        EXPECT_EQ(dlg.okClicks, c.expectedOkClicks);
    }
}

TEST(Forms, KeyPreviewSeesKeysFirstAndCanConsumeThem) {
    TTestDialog dlg(nullptr);
    dlg.ok->ModalResult = mrOk;
    std::vector<WORD> formKeys, editKeys;
    dlg.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        formKeys.push_back(key);
        if (key == 'X') key = 0;  // consumed: the edit never sees it
    };
    dlg.edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { editKeys.push_back(key); };
    PostKey(dlg.edit->Handle(), 'X');
    PostKey(dlg.edit->Handle(), 'Y');
    ::PostMessageW(dlg.ok->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(formKeys, (std::vector<WORD>{'X', 'Y'}));
    EXPECT_EQ(editKeys, (std::vector<WORD>{'Y'}));
}

// Runs each step from a thread timer, one per tick, while a modal loop (or a
// test's pump) runs: what a person does one after another at a dialog.
class TSteps {
public:
    explicit TSteps(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 40, &TSteps::Tick);
    }
    ~TSteps() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    TSteps(const TSteps&) = delete;
    TSteps& operator=(const TSteps&) = delete;
    bool Done() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TSteps* self = current_;
        if (!self || self->busy_ || self->Done()) return;
        self->busy_ = true;
        self->steps_[self->next_++]();
        self->busy_ = false;
    }
    static inline TSteps* current_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// A main window: a button first in the tab order, a list and another button.
class TFocusForm : public TForm {
public:
    explicit TFocusForm(TComponent* owner) : TForm(owner) {
        SetCaption("Focus");
        SetBounds(60, 60, 360, 240);
        first = MakeControl<TButton>(this, this, "first", 10, 10, 75, 25, "First");
        list = MakeControl<TListBox>(this, this, "list", 10, 45, 150, 120);
        for (const char* item : {"Games", "Office", "Tools", "Utilities"}) list->Items().Add(item);
        last = MakeControl<TButton>(this, this, "last", 180, 10, 75, 25, "Last");
    }
    TButton* first;
    TListBox* list;
    TButton* last;
};

// Another form shown and active while act runs; hidden after.
void WhileAnotherFormIsActive(const std::function<void()>& act) {
    TForm other(nullptr);
    other.SetCaption("Other");
    other.SetBounds(120, 120, 200, 120);
    other.Show();
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == other.Handle(); }));
    act();
    other.Hide();
}

TEST(Forms, AFormActivatedAgainGivesTheFocusBackToTheControlThatHadIt) {
    struct Case {
        const char* name;
        std::function<void(TFocusForm& main)> leaveAndComeBack;
    } cases[] = {
        {"a modal form closes",
         [](TFocusForm&) {
             TTestDialog dlg(nullptr);
             dlg.cancel->Cancel = true;
             PostKey(dlg.edit->Handle(), VK_ESCAPE);
             EXPECT_EQ(dlg.ShowModal(), mrCancel);
         }},
        {"a message box closes",
         [](TFocusForm&) {
             TSteps answer({[] { PostKey(::GetFocus(), VK_RETURN); }});
             EXPECT_EQ(Application->MessageBox("Remove the entry?", "Focus", MB_OKCANCEL), IDOK);
         }},
        {"another window was active",
         [](TFocusForm& main) { WhileAnotherFormIsActive([&] { ::SetActiveWindow(main.Handle()); }); }},
        {"hidden and shown again (the tray)",
         [](TFocusForm& main) {
             main.Hide();
             test::PumpPending();
             main.Show();
         }},
        // The form given the keyboard (by a window of the form's, such as a
        // skin's border, handing it on; a press on a skinned title).
        {"the form given the keyboard", [](TFocusForm& main) { main.TakeKeyboard(); }},
        {"another window was active, then the form given the keyboard",
         [](TFocusForm& main) { WhileAnotherFormIsActive([&] { main.TakeKeyboard(); }); }},
        {"the keyboard asked for again with no window focused",
         [](TFocusForm& main) {
             ::SetFocus(nullptr);
             RequestKeyboard(main.Handle());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFocusForm main(nullptr);
        main.Show();
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == main.Handle(); }));
        main.list->SetItemIndex(1);
        for (TWinControl* had : {static_cast<TWinControl*>(main.last), static_cast<TWinControl*>(main.list)}) {
            SCOPED_TRACE(had->Name);
            had->SetFocus();
            test::PumpPending();
            c.leaveAndComeBack(main);
            PumpUntil([&] { return ::GetActiveWindow() == main.Handle() && ::GetFocus() != main.Handle(); }, 500);
            EXPECT_EQ(::GetActiveWindow(), main.Handle());
            EXPECT_EQ(::GetFocus(), had->Handle()) << "the focus is back where it was";
        }
        // Down, as the keyboard sends it to the focus, moves the list's selection.
        PostKey(::GetFocus(), VK_DOWN);
        test::PumpPending();
        EXPECT_EQ(main.list->ItemIndex(), 2);
        main.Hide();
    }
}

// Fields in a panel, each after its label, then three buttons.
class TFieldsForm : public TForm {
public:
    explicit TFieldsForm(TComponent* owner) : TForm(owner) {
        SetCaption("Fields");
        BorderStyle = TFormBorderStyle::bsDialog;
        SetBounds(80, 80, 340, 180);
        panel = MakeControl<TPanel>(this, this, "panel", 0, 0, 330, 70);
        nameLabel = MakeControl<TLabel>(this, panel, "nameLabel", 10, 13, 0, 0, "&Name");
        name = MakeControl<TEdit>(this, panel, "name", 80, 10, 240, 21);
        pathLabel = MakeControl<TLabel>(this, panel, "pathLabel", 10, 43, 0, 0, "&Path");
        path = MakeControl<TEdit>(this, panel, "path", 80, 40, 240, 21);
        nameLabel->SetFocusControl(name);
        pathLabel->SetFocusControl(path);
        ok = MakeControl<TButton>(this, this, "ok", 10, 110, 75, 25, "OK");
        apply = MakeControl<TButton>(this, this, "apply", 90, 110, 75, 25, "Apply");
        close = MakeControl<TButton>(this, this, "close", 245, 110, 75, 25, "Close");
        close->ModalResult = mrClose;
    }
    TPanel* panel;
    TLabel *nameLabel, *pathLabel;
    TEdit *name, *path;
    TButton *ok, *apply, *close;
};

// Shows the form and waits until it is active and the focus settled.
bool ShowAndSettle(TForm& form) {
    form.Show();
    return PumpUntil([&] { return ::GetActiveWindow() == form.Handle() && ::GetFocus() != form.Handle(); }, 1000);
}

TEST(FormFocus, AShownFormFocusesItsActiveControlElseItsFirstControlInTabOrder) {
    struct Case {
        const char* name;
        std::function<void(TFieldsForm&)> describe;
        TEdit* TFieldsForm::*typedInto;  // null: a button gets the focus
        TButton* TFieldsForm::*button;
    } cases[] = {
        {"none named: the first in tab order, inside the panel", [](TFieldsForm&) {}, &TFieldsForm::name, nullptr},
        {"the active control", [](TFieldsForm& f) { f.SetActiveControl(f.path); }, &TFieldsForm::path, nullptr},
        {"an active button", [](TFieldsForm& f) { f.SetActiveControl(f.apply); }, nullptr, &TFieldsForm::apply},
        {"an active control that cannot take the focus: the first",
         [](TFieldsForm& f) {
             f.SetActiveControl(f.path);
             f.path->SetEnabled(false);
         },
         &TFieldsForm::name, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFieldsForm form(nullptr);
        c.describe(form);
        EXPECT_TRUE(ShowAndSettle(form)) << "the focus stayed on the form";
        TWinControl* expected = c.typedInto ? static_cast<TWinControl*>(form.*c.typedInto) : form.*c.button;
        EXPECT_EQ(::GetFocus(), expected->Handle());
        EXPECT_EQ(form.ActiveControl(), expected);
        if (c.typedInto) {
            // What the user types lands there.
            test::InputText("tools");
            test::PumpPending();
            EXPECT_EQ((form.*c.typedInto)->Text(), "tools");
        }
        form.Hide();
    }
}

TEST(FormFocus, AModalFormOpensOnItsActiveButtonAndEnterPressesIt) {
    TFieldsForm form(nullptr);
    form.SetActiveControl(form.close);
    HWND focusAtOpen = nullptr;
    TSteps steps({
        [&] { focusAtOpen = ::GetFocus(); },
        [&] { test::InputKey(VK_RETURN); },
        [&] { form.ModalResult = mrCancel; },  // in case Enter went nowhere
    });
    EXPECT_EQ(form.ShowModal(), mrClose);
    EXPECT_EQ(focusAtOpen, form.close->Handle());
}

TEST(FormFocus, SettingTheActiveControlOfAnActiveFormFocusesItAndTheFocusFollowsTheUser) {
    TFieldsForm form(nullptr);
    ASSERT_TRUE(ShowAndSettle(form));
    form.SetActiveControl(form.apply);
    EXPECT_EQ(::GetFocus(), form.apply->Handle());
    test::InputKey(VK_TAB);
    test::PumpPending();
    EXPECT_EQ(::GetFocus(), form.close->Handle());
    EXPECT_EQ(form.ActiveControl(), form.close);
    // A control of another form, or one without a window, is refused.
    TFieldsForm other(nullptr);
    EXPECT_THROW(form.SetActiveControl(other.name), EInvalidOperation);
    EXPECT_THROW(form.SetActiveControl(form.nameLabel), EInvalidOperation);
    form.Hide();
}

// A control of the form by its name.
TWinControl* Named(TForm& form, const char* name) { return dynamic_cast<TWinControl*>(form.FindComponent(name)); }

TEST(FormFocus, ALabelsAcceleratorFocusesItsFocusControl) {
    struct Case {
        const char* name;
        const char* from;
        WORD key, modifier;
        std::function<void(TFieldsForm&)> prepare;
        const char* focusAfter;
        const char* nameText;  // what the name field holds afterwards
    } cases[] = {
        {"Alt with the letter, from another field", "name", 'P', VK_MENU, nullptr, "path", ""},
        {"Alt with the letter, from a button", "ok", 'N', VK_MENU, nullptr, "name", ""},
        {"the letter alone while a button has the focus", "apply", 'P', 0, nullptr, "path", ""},
        {"the letter alone in a field is typed", "name", 'P', 0, nullptr, "name", "p"},
        {"a focus control that is disabled stays unfocused", "name", 'P', VK_MENU,
         [](TFieldsForm& f) { f.path->SetEnabled(false); }, "name", ""},
        {"a label without a focus control does nothing", "ok", 'N', VK_MENU,
         [](TFieldsForm& f) { f.nameLabel->SetFocusControl(nullptr); }, "ok", ""},
        {"a disabled label does nothing", "ok", 'N', VK_MENU, [](TFieldsForm& f) { f.nameLabel->SetEnabled(false); },
         "ok", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFieldsForm form(nullptr);
        if (c.prepare) c.prepare(form);
        ASSERT_TRUE(ShowAndSettle(form));
        Named(form, c.from)->SetFocus();
        test::PumpPending();
        test::InputKey(c.key, c.modifier);
        test::PumpPending();
        EXPECT_EQ(::GetFocus(), Named(form, c.focusAfter)->Handle()) << "the focus should be on " << c.focusAfter;
        EXPECT_EQ(form.name->Text(), c.nameText);
        EXPECT_EQ(form.path->Text(), "");
        form.Hide();
    }
}

TEST(FormFocus, ALabelsFocusControlLinkClearsWhenTheControlGoes) {
    TFieldsForm form(nullptr);
    delete form.path;
    EXPECT_EQ(form.pathLabel->FocusControl(), nullptr);
    ASSERT_TRUE(ShowAndSettle(form));
    test::InputKey('P', VK_MENU);
    test::PumpPending();
    EXPECT_EQ(::GetFocus(), form.name->Handle());
    form.Hide();
}

// An arrow key on a control that takes none moves the focus to the next
// (Right, Down) or previous (Left, Up) control of the same parent in tab
// order, round from one end to the other; a control that takes arrows keeps them.
TEST(FormFocus, ArrowKeysOnAControlThatTakesNoneMoveTheFocusInTabOrder) {
    TForm form(nullptr);
    form.SetCaption("Arrows");
    form.SetBounds(80, 80, 420, 200);
    auto* one = MakeControl<TButton>(&form, &form, "one", 10, 10, 75, 25, "One");
    auto* two = MakeControl<TButton>(&form, &form, "two", 90, 10, 75, 25, "Two");
    auto* off = MakeControl<TButton>(&form, &form, "off", 170, 10, 75, 25, "Off");
    off->SetEnabled(false);
    auto* gone = MakeControl<TButton>(&form, &form, "gone", 170, 10, 75, 25, "Gone");
    gone->Hide();
    auto* check = MakeControl<TCheckBox>(&form, &form, "check", 250, 10, 90, 25, "Check");
    auto* panel = MakeControl<TPanel>(&form, &form, "panel", 10, 50, 200, 50);
    auto* inner1 = MakeControl<TButton>(&form, panel, "inner1", 10, 10, 75, 25, "Inner 1");
    auto* inner2 = MakeControl<TButton>(&form, panel, "inner2", 100, 10, 75, 25, "Inner 2");
    auto* edit = MakeControl<TEdit>(&form, &form, "edit", 10, 120, 200, 21);
    edit->SetText("abc");
    ASSERT_TRUE(ShowAndSettle(form));
    const struct {
        TWinControl* from;
        WORD key;
        TWinControl* to;
    } cases[] = {
        {one, VK_RIGHT, two},
        {two, VK_DOWN, check},  // past the disabled and the hidden button, and the panel
        {check, VK_RIGHT, edit},
        {check, VK_UP, two},
        {two, VK_LEFT, one},
        {one, VK_UP, edit},     // round to the other end
        {edit, VK_LEFT, edit},  // the edit's caret takes them
        {edit, VK_DOWN, edit},
        {inner1, VK_RIGHT, inner2},  // the controls beside it in its panel
        {inner2, VK_DOWN, inner1},
        {inner1, VK_LEFT, inner2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from->Name << " key " << c.key);
        if (dynamic_cast<TButton*>(c.from)) test::SendClick(c.from, 5, 5);  // a click focuses the button
        else c.from->SetFocus();
        test::PumpPending();
        ASSERT_EQ(::GetFocus(), c.from->Handle());
        test::InputKey(c.key);
        test::PumpPending();
        EXPECT_EQ(::GetFocus(), c.to->Handle()) << "focus on " << c.to->Name;
    }
    form.Hide();
}

// A dialog with a combo box: keys pressed while its list is open.
TEST(Forms, EnterAndEscWithAComboBoxListOpenBelongToTheComboBox) {
    struct Case {
        TComboBoxStyle style;
        bool keyPreview;
        WORD key;
        int itemAfter;  // -1: not checked
    } cases[] = {
        {TComboBoxStyle::csDropDownList, false, VK_RETURN, 2},
        {TComboBoxStyle::csDropDownList, false, VK_ESCAPE, -1},
        {TComboBoxStyle::csDropDownList, true, VK_RETURN, 2},
        {TComboBoxStyle::csDropDownList, true, VK_ESCAPE, -1},
        {TComboBoxStyle::csDropDown, false, VK_RETURN, 2},
        {TComboBoxStyle::csDropDown, false, VK_ESCAPE, -1},
        {TComboBoxStyle::csDropDown, true, VK_RETURN, 2},
        {TComboBoxStyle::csDropDown, true, VK_ESCAPE, -1},
    };
    // An open list follows the pointer over it: the X pointer, wherever a
    // test before left it, goes out of the way first.
    if (test::RunXTool("mousemove 1270 1010"))
        PumpUntil([] {
            POINT at{};
            return ::GetCursorPos(&at) && at.x == 1270 && at.y == 1010;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << (c.keyPreview ? ", key preview" : "")
                                        << (c.key == VK_RETURN ? ", Enter" : ", Esc"));
        TTestDialog dlg(nullptr);
        dlg.KeyPreview = c.keyPreview;
        dlg.ok->ModalResult = mrOk;
        dlg.cancel->Cancel = true;
        int formKeyPresses = 0;
        dlg.OnKeyPress = [&](TObject*, wchar_t& key) {
            if (key == VK_ESCAPE || key == VK_RETURN) ++formKeyPresses;
        };
        auto* combo = MakeControl<TComboBox>(&dlg, &dlg, "combo", 10, 40, 150, 21);
        combo->Style = c.style;
        for (const char* item : {"10 Seconds", "15 Seconds", "20 Seconds", "30 Seconds"}) combo->Items().Add(item);
        combo->SetItemIndex(1);
        struct {
            bool opened = false, openAfter = true, modalAfter = false, focusKept = false;
            int itemAfter = -1;
        } seen;
        const auto dropped = [&] { return ::SendMessageW(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
        TSteps steps({
            [&] {
                combo->SetFocus();
                PostKey(::GetFocus(), VK_F4);  // opens the list
            },
            [&] {
                seen.opened = dropped();
                PostKey(::GetFocus(), VK_DOWN);  // the next item in the list
            },
            [&] { PostKey(::GetFocus(), c.key); },
            [&] {
                seen.openAfter = dropped();
                seen.modalAfter = dlg.ModalResult == mrNone;
                seen.itemAfter = combo->ItemIndex();
                // Now the dialog's cancel key. Should another window have
                // taken the activation, the focus is no window of the
                // dialog's and the key would reach none, leaving the dialog
                // open for ever: it goes to the dialog itself then, which
                // ends it, and the test fails on the lost focus at once.
                HWND focus = ::GetFocus();
                seen.focusKept = focus && (focus == dlg.Handle() || ::IsChild(dlg.Handle(), focus));
                PostKey(seen.focusKept ? focus : dlg.Handle(), VK_ESCAPE);
            },
        });
        EXPECT_EQ(dlg.ShowModal(), mrCancel);
        EXPECT_TRUE(steps.Done());
        EXPECT_TRUE(seen.focusKept) << "another window took the activation";
        EXPECT_TRUE(seen.opened);
        EXPECT_FALSE(seen.openAfter) << "the key closed the list";
        EXPECT_TRUE(seen.modalAfter) << "and left the dialog open";
        EXPECT_EQ(dlg.okClicks, 0) << "the default button was not pressed";
        if (c.itemAfter >= 0) {
            EXPECT_EQ(seen.itemAfter, c.itemAfter) << "Enter picks the item";
        }
        EXPECT_EQ(formKeyPresses, 0) << "the key preview did not see the list's key";
    }
}

// A button's mnemonic alone presses it while a button has the focus (as Alt
// with it does anywhere); in an edit the letter is typed.
TEST(Forms, APlainLetterIsAButtonsMnemonicOnlyWhileAButtonHasTheFocus) {
    TTestDialog dlg(nullptr);
    dlg.ok->ModalResult = mrOk;
    auto* apply = MakeControl<TButton>(&dlg, &dlg, "apply", 190, 80, 75, 25, "&Apply");
    int applyClicks = 0;
    apply->OnClick = [&](TObject*) { ++applyClicks; };
    struct {
        std::string typed;
        int clicksAfterTyping = -1, clicksAfterLetter = -1, clicksAfterOtherLetter = -1;
    } seen;
    TSteps steps({
        [&] {
            dlg.edit->SetFocus();
            PostKey(::GetFocus(), 'A');
        },
        [&] {
            seen.typed = dlg.edit->Text();
            seen.clicksAfterTyping = applyClicks;
            dlg.cancel->SetFocus();
            PostKey(::GetFocus(), 'Q');  // no button's
        },
        [&] {
            seen.clicksAfterOtherLetter = applyClicks;
            PostKey(::GetFocus(), 'A');
        },
        [&] {
            seen.clicksAfterLetter = applyClicks;
            ::PostMessageW(dlg.ok->Handle(), BM_CLICK, 0, 0);
        },
    });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(seen.typed, "a");
    EXPECT_EQ(seen.clicksAfterTyping, 0);
    EXPECT_EQ(seen.clicksAfterOtherLetter, 0);
    EXPECT_EQ(seen.clicksAfterLetter, 1);
}

TEST(Forms, CloseQueryCanRefuseAndOnCloseCanCancel) {
    TTestDialog dlg(nullptr);
    int queries = 0, closes = 0;
    dlg.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    dlg.OnClose = [&](TObject*, TCloseAction& action) {
        if (++closes == 1) action = TCloseAction::caNone;
    };
    // WM_CLOSE three times: refused by CloseQuery, cancelled by OnClose, then closed.
    for (int i = 0; i < 3; ++i) ::PostMessageW(dlg.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 3);
    EXPECT_EQ(closes, 2);
}

TEST(Forms, ShowModalOnAVisibleFormRaises) {
    TForm f(nullptr);
    f.Show();
    EXPECT_THROW(f.ShowModal(), EInvalidOperation);
}

TEST(Forms, ReleaseFreesTheFormAfterTheCurrentMessage) {
    bool destroyed = false;
    struct TFlagForm : TForm {
        TFlagForm(bool& flag) : TForm(nullptr), flag_(flag) {}
        ~TFlagForm() override { flag_ = true; }
        bool& flag_;
    };
    auto* f = new TFlagForm(destroyed);
    auto* b = new TButton(f);
    b->SetParent(f);
    b->OnClick = [f](TObject*) {
        f->Release();
        f->SetCaption("still alive inside the handler");
    };
    f->Show();
    ::SendMessageW(b->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

bool IconAlive(HICON icon) {
    ICONINFO ii{};
    if (!::GetIconInfo(icon, &ii)) return false;
    OwnedBitmap color(ii.hbmColor), mask(ii.hbmMask);
    return true;
}

TEST(Forms, AnOwnedIconGoesWithTheFormOrItsReplacementABorrowedOneStays) {
    auto windowIcon = [](TForm& f) {
        return reinterpret_cast<HICON>(::SendMessageW(f.Handle(), WM_GETICON, ICON_BIG, 0));
    };
    HICON shared = ::LoadIconW(nullptr, IDI_INFORMATION);
    OwnedIcon lent(::CopyIcon(shared));
    HICON owned = ::CopyIcon(shared);
    HICON second = ::CopyIcon(shared);
    {
        TForm f(nullptr);
        f.SetIcon(OwnedIcon(owned));
        f.Show();
        EXPECT_EQ(windowIcon(f), owned);
        // Handed over once, as the big icon: the small one is the system's, made from it.
        EXPECT_EQ(::SendMessageW(f.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
        f.SetIcon(lent);  // lent: the caller keeps it
        EXPECT_EQ(windowIcon(f), lent.Get());
        EXPECT_FALSE(IconAlive(owned));
        f.SetIcon(OwnedIcon(second));
        EXPECT_EQ(windowIcon(f), second);
        EXPECT_TRUE(IconAlive(lent.Get()));
    }
    EXPECT_FALSE(IconAlive(second));
    EXPECT_TRUE(IconAlive(lent.Get()));
}

// Forms that note their destruction in a registry of live objects: a form
// deleted twice, or a pending release that touches a deleted form, shows there.
class TLiveForm : public TForm {
public:
    TLiveForm() : TForm(nullptr) { Live().insert(this); }
    ~TLiveForm() override {
        if (Live().erase(this) == 0) ++DestroyedTwice();
        ++Destroyed();
    }
    static std::set<const void*>& Live() {
        static std::set<const void*> live;
        return live;
    }
    static int& Destroyed() {
        static int n = 0;
        return n;
    }
    static int& DestroyedTwice() {
        static int n = 0;
        return n;
    }
};

TEST(Forms, AReleasedFormIsFreedOnceHoweverItIsReleasedOrDeleted) {
    struct Case {
        const char* name;
        int releases;
        bool deletedBeforeTheReleaseRuns;
    } cases[] = {
        {"released once", 1, false},
        {"released twice", 2, false},
        {"released, then deleted", 1, true},
        {"released twice, then deleted", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLiveForm::Destroyed() = 0;
        TLiveForm::DestroyedTwice() = 0;
        auto* f = new TLiveForm;
        f->Show();
        for (int i = 0; i < c.releases; ++i) f->Release();
        if (c.deletedBeforeTheReleaseRuns) delete f;
        EXPECT_TRUE(PumpUntil([] { return TLiveForm::Destroyed() > 0; }));
        test::PumpPending();  // whatever else the releases posted
        EXPECT_EQ(TLiveForm::Destroyed(), 1);
        EXPECT_EQ(TLiveForm::DestroyedTwice(), 0);
        EXPECT_TRUE(TLiveForm::Live().empty());
    }
}

TEST(Forms, ClientSizeAndScreenCentre) {
    TForm f(nullptr);
    f.BorderStyle = TFormBorderStyle::bsSingle;
    f.Position = TPosition::poScreenCenter;
    f.SetClientSize(400, 300);
    f.Show();
    RECT client;
    ::GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    RECT area;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT win;
    ::GetWindowRect(f.Handle(), &win);
    EXPECT_NEAR((win.left + win.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((win.top + win.bottom) / 2, (area.top + area.bottom) / 2, 1);
    wchar_t cls[64];
    ::GetClassNameW(f.Handle(), cls, 64);
    EXPECT_STREQ(cls, L"TForm");
}

// A scale change: the form keeps its place and scales its client size, with
// or without a window; its controls scale their edges (controls that meet
// still meet), aligned ones are placed again in the new client, and font
// heights scale where they are a control's own, while ParentFont still
// follows the form's.
TEST(Forms, ChangeScaleScalesTheClientSizeTheControlsEdgesAndTheirFonts) {
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow);
        TForm f(nullptr);
        f.SetBounds(20, 30, 300, 200);
        f.SetClientSize(302, 198);
        auto* top = MakeControl<TPanel>(&f, &f, "top", 0, 0, 10, 26);
        top->SetAlign(TAlign::alTop);
        auto* left = MakeControl<TButton>(&f, &f, "left", 6, 34, 50, 22);
        auto* right = MakeControl<TButton>(&f, &f, "right", 56, 34, 50, 22);  // meets left
        right->Font().SetHeight(-14);
        auto* rest = MakeControl<TMemo>(&f, &f, "rest", 0, 0, 10, 10);
        rest->SetAlign(TAlign::alClient);
        if (withWindow) f.Handle();
        const int frameWidth = f.Width() - 302, frameHeight = f.Height() - 198;
        const int formFont = f.Font().Height();
        const bool formParentFont = f.ParentFont();

        f.ChangeScale(125, 100);

        EXPECT_EQ(f.Left(), 20);
        EXPECT_EQ(f.Top(), 30);
        EXPECT_EQ(f.Width(), 378 + frameWidth);  // 377.5
        EXPECT_EQ(f.Height(), 248 + frameHeight);  // 247.5
        if (withWindow) {
            EXPECT_EQ(f.ClientWidth(), 378);
            EXPECT_EQ(f.ClientHeight(), 248);
        }
        EXPECT_EQ(top->BoundsRect().bottom, 33);  // 32.5
        EXPECT_EQ(top->Width(), f.ClientWidth());
        EXPECT_EQ(left->BoundsRect().left, 8);     // 7.5
        EXPECT_EQ(left->BoundsRect().right, 70);  // 70
        EXPECT_EQ(right->BoundsRect().left, 70);
        EXPECT_EQ(right->BoundsRect().right, 133);  // 132.5
        EXPECT_EQ(rest->Top(), 33);                 // under the top panel
        EXPECT_EQ(f.Font().Height(), MulDiv(formFont, 125, 100));
        EXPECT_EQ(f.ParentFont(), formParentFont);
        EXPECT_TRUE(left->ParentFont());
        EXPECT_EQ(left->EffectiveFont().Height(), f.Font().Height());
        EXPECT_FALSE(right->ParentFont());
        EXPECT_EQ(right->Font().Height(), -18);  // 17.5
        EXPECT_FALSE(f.AlignDisabled());
    }
}

// A panel made in one fixed place while that place is free: a panel freed
// and another made next lies where the first one lay, as a heap that hands a
// freed block to the next request of its size may do any time.
class TSamePlacePanel : public TPanel {
public:
    using TPanel::TPanel;
    static void* operator new(size_t size) {
        if (size > sizeof(place_) || std::exchange(taken_, true)) return ::operator new(size);
        return place_;
    }
    static void operator delete(void* p) {
        if (p == place_) taken_ = false;
        else ::operator delete(p);
    }
    void ChangeScale(int M, int D) override {
        ++scaled;
        TPanel::ChangeScale(M, D);
    }
    int scaled = 0;

private:
    alignas(std::max_align_t) static inline unsigned char place_[sizeof(TPanel) + 64];
    static inline bool taken_ = false;
};

// A handler run by the scale of one control may free a later sibling (and
// make another): the scale goes on with the controls that are still there
// and leaves alone what it did not start with.
TEST(Forms, AControlFreedByAnEarlierSiblingsResizeIsNotScaled) {
    TForm f(nullptr);
    f.SetBounds(20, 30, 300, 200);
    auto* first = MakeControl<TPanel>(&f, &f, "first", 10, 10, 40, 40);
    auto* doomed = new TSamePlacePanel(&f);
    doomed->SetParent(&f);
    doomed->SetBounds(60, 10, 40, 40);
    auto* last = MakeControl<TPanel>(&f, &f, "last", 110, 10, 40, 40);
    f.Handle();
    TSamePlacePanel* replacement = nullptr;
    first->OnResize = [&](TObject*) {
        if (!doomed) return;
        delete std::exchange(doomed, nullptr);
        replacement = new TSamePlacePanel(&f);
        replacement->SetParent(&f);
        replacement->SetBounds(75, 13, 50, 50);  // placed for the new scale
    };

    f.ChangeScale(125, 100);

    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->scaled, 0);
    EXPECT_EQ(replacement->BoundsRect().left, 75);
    EXPECT_EQ(replacement->BoundsRect().right, 125);
    EXPECT_EQ(first->BoundsRect().right, 63);  // 62.5
    EXPECT_EQ(last->BoundsRect().left, 138);   // 137.5
    EXPECT_EQ(f.ControlCount(), 3);
}

// The control being scaled, or its parent, freed by the control's own
// resize handler (run by its new bounds): the scale stops there for what is
// gone and touches nothing that took its place (a panel made next where the
// freed one lay), while the form's other controls still come along.
TEST(Forms, AControlFreedByItsOwnResizeDuringTheScaleIsLeftAlone) {
    for (const bool parentFreed : {false, true}) {
        SCOPED_TRACE(parentFreed ? "its parent freed" : "itself freed");
        TForm f(nullptr);
        f.SetBounds(20, 30, 300, 200);
        auto* doomed = new TSamePlacePanel(&f);
        doomed->SetParent(&f);
        doomed->SetBounds(60, 10, 80, 80);
        auto* inner = MakeControl<TPanel>(&f, doomed, "inner", 10, 10, 40, 40);
        auto* last = MakeControl<TPanel>(&f, &f, "last", 150, 10, 40, 40);
        f.Handle();
        void* const place = doomed;
        TSamePlacePanel* replacement = nullptr;
        (parentFreed ? static_cast<TWinControl*>(inner) : doomed)->OnResize = [&](TObject*) {
            if (!doomed) return;
            delete std::exchange(doomed, nullptr);
            replacement = new TSamePlacePanel(&f);
            replacement->SetParent(&f);
            replacement->SetBounds(75, 13, 50, 50);  // placed for the new scale
            replacement->SetParentFont(false);
            replacement->Font().SetHeight(-20);
        };

        f.ChangeScale(125, 100);

        ASSERT_NE(replacement, nullptr);
        ASSERT_EQ(static_cast<void*>(replacement), place) << "made where the freed one lay";
        EXPECT_EQ(replacement->scaled, 0);
        EXPECT_EQ(replacement->BoundsRect().left, 75);
        EXPECT_EQ(replacement->BoundsRect().top, 13);
        EXPECT_EQ(replacement->BoundsRect().right, 125);
        EXPECT_EQ(replacement->Font().Height(), -20);
        EXPECT_FALSE(replacement->AlignDisabled());
        EXPECT_EQ(last->BoundsRect().left, 188);  // 187.5
        EXPECT_FALSE(f.AlignDisabled());
    }
}

// Controls taken elsewhere by a handler while the scale runs (a panel's
// resize moving its children over to a neighbour and back) are scaled once
// each: the one moved from a panel already scaled into one still to come,
// and the one moved the other way.
TEST(Forms, AControlMovedByAHandlerDuringTheScaleIsScaledOnce) {
    TForm f(nullptr);
    f.SetBounds(20, 30, 300, 200);
    auto* done = MakeControl<TPanel>(&f, &f, "done", 10, 10, 100, 100);   // scaled first
    auto* coming = MakeControl<TPanel>(&f, &f, "coming", 120, 10, 100, 100);
    auto* forward = MakeControl<TPanel>(&f, done, "forward", 10, 10, 20, 20);
    auto* back = MakeControl<TPanel>(&f, coming, "back", 10, 10, 20, 20);
    f.Handle();
    bool moved = false;
    done->OnResize = [&](TObject*) {
        if (std::exchange(moved, true)) return;
        forward->SetParent(coming);
        back->SetParent(done);
    };

    f.ChangeScale(125, 100);

    ASSERT_TRUE(moved);
    ASSERT_EQ(forward->Parent(), coming);
    ASSERT_EQ(back->Parent(), done);
    for (TWinControl* c : {forward, back}) {
        SCOPED_TRACE(c->Name);
        EXPECT_EQ(c->BoundsRect().left, 13);    // 12.5
        EXPECT_EQ(c->BoundsRect().top, 13);
        EXPECT_EQ(c->BoundsRect().right, 38);   // 37.5
        EXPECT_EQ(c->BoundsRect().bottom, 38);
    }
    EXPECT_EQ(coming->BoundsRect().left, 150);
}

// A form given a parent before its window is made gets a top-level window
// owned by the parent's: it keeps its place on the screen through a scale,
// with or without that window yet, while its size follows the scale.
TEST(Forms, AFormOwnedByAnotherKeepsItsPlaceOnTheScreenThroughAScale) {
    enum TWindow { wnNone, wnOwned };
    const struct {
        const char* Name;
        TWindow Window;
        int Left, Top;
    } cases[] = {{"no window yet", wnNone, 62, 10}, {"a window owned by the parent's", wnOwned, 62, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm host(nullptr);
        host.SetBounds(20, 30, 500, 300);
        auto* before = MakeControl<TPanel>(&host, &host, "before", 10, 10, 50, 50);
        TForm inside(nullptr);
        inside.BorderStyle = TFormBorderStyle::bsNone;
        inside.SetParent(&host);
        inside.SetBounds(62, 10, 200, 100);
        if (c.Window == wnOwned) {
            host.Handle();
            inside.Handle();
            ASSERT_EQ(::GetAncestor(inside.Handle(), GA_PARENT), ::GetDesktopWindow());
            ASSERT_EQ(::GetWindow(inside.Handle(), GW_OWNER), host.Handle());
        }

        host.ChangeScale(150, 100);

        EXPECT_EQ(before->BoundsRect().right, 90);
        EXPECT_EQ(inside.Left(), c.Left) << "moved across the screen";
        EXPECT_EQ(inside.Top(), c.Top);
        EXPECT_EQ(inside.Width(), 300);
        EXPECT_EQ(inside.Height(), 150);
    }
}

// A form shown leaves its children to be erased in their own first paint
// (the show erasing them one by one first would ask the system for each
// child's update region and device context twice), a child's child too, and
// clips its children again by the time anything paints. Shown hidden again
// and once more, it does the same.
TEST(Forms, AShownFormsChildrenAreErasedInTheirOwnFirstPaint) {
    TForm f(nullptr);
    f.SetClientSize(300, 200);
    auto* panel = new TPanel(&f);
    panel->SetParent(&f);
    panel->SetBounds(10, 10, 150, 100);
    auto* inner = new TPanel(&f);
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 60, 40);
    auto* button = new TButton(&f);
    button->SetParent(&f);
    button->SetBounds(180, 10, 75, 25);
    struct TSpy {
        explicit TSpy(const char* n) : name(n) {}
        const char* name;
        int erased = 0, erasedOutsidePaint = 0, painting = 0;
        bool formClipped = true;  // the form clipped its children at each paint
        std::unique_ptr<TWindowSubclass> hook;
    };
    TSpy spies[] = {TSpy("panel"), TSpy("inner"), TSpy("button")};
    TWinControl* children[] = {panel, inner, button};
    for (size_t i = 0; i < std::size(spies); ++i) {
        TSpy& spy = spies[i];
        spy.hook = std::make_unique<TWindowSubclass>(children[i]->Handle(), [&spy, &f](TMessage& m) {
            if (m.Msg == WM_ERASEBKGND) {
                ++spy.erased;
                if (!spy.painting) ++spy.erasedOutsidePaint;
            }
            if (m.Msg != WM_PAINT) return false;
            spy.formClipped = spy.formClipped && (::GetWindowLongPtrW(f.Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
            ++spy.painting;
            m.Result = spy.hook->CallNext(m);
            --spy.painting;
            return true;
        });
    }
    for (int show = 0; show < 2; ++show) {
        for (TSpy& spy : spies) spy.erased = spy.erasedOutsidePaint = 0;
        f.Show();
        ::UpdateWindow(f.Handle());
        test::PumpPending();
        for (const TSpy& spy : spies) {
            EXPECT_GE(spy.erased, 1) << spy.name << ", show " << show;
            EXPECT_EQ(spy.erasedOutsidePaint, 0) << spy.name << ", show " << show;
            EXPECT_TRUE(spy.formClipped) << spy.name << ", show " << show;
        }
        EXPECT_TRUE(::GetWindowLongPtrW(f.Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
        f.Hide();
    }
}

// The main form shown by the application is painted before anything else is
// taken from the queue: none of its windows is left waiting for its first paint.
TEST(Forms, TheMainFormAndItsWindowsArePaintedWhenItFirstShows) {
    TForm f(nullptr);
    f.SetClientSize(300, 200);
    auto* panel = new TPanel(&f);
    panel->SetParent(&f);
    panel->SetBounds(10, 10, 150, 100);
    auto* button = new TButton(&f);
    button->SetParent(panel);
    button->SetBounds(10, 10, 75, 25);
    TForm* saved = Application->MainForm;
    Application->MainForm = &f;
    Application->ShowMainForm();
    Application->MainForm = saved;
    ASSERT_TRUE(::IsWindowVisible(f.Handle()));
    for (TWinControl* c : {static_cast<TWinControl*>(&f), static_cast<TWinControl*>(panel),
                           static_cast<TWinControl*>(button)})
        EXPECT_FALSE(::GetUpdateRect(c->Handle(), nullptr, FALSE)) << c->ClassName();
}

TEST(ExceptionBarrier, ExceptionsInHandlersReachTheErrorBoxAndTheProgramGoesOn) {
    ErrorBoxRecorder errors;
    TForm f(nullptr);
    auto* b = new TButton(&f);
    b->SetParent(&f);
    b->OnClick = [](TObject*) { throw Exception("Button handler failed"); };
    auto* timer = new TTimer(&f);
    timer->SetInterval(10);
    timer->OnTimer = [timer](TObject*) {
        timer->SetEnabled(false);
        throw std::runtime_error("timer failed");
    };
    f.OnPaint = [](TObject*) { throw EConvertError("paint failed"); };
    f.Show();
    ::SendMessageW(b->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return errors.messages.size() >= 3; }));
    EXPECT_EQ(errors.messages[0], "Button handler failed");
    std::sort(errors.messages.begin() + 1, errors.messages.end());
    EXPECT_EQ(errors.messages[1], "paint failed");
    EXPECT_EQ(errors.messages[2], "timer failed");
    // The failed paint was not asked for again and again.
    test::PumpPending();
    EXPECT_EQ(errors.messages.size(), 3u);
}

TEST(ExceptionBarrier, AFailingOnCreateIsShownAndTheFormIsStillMade) {
    ErrorBoxRecorder errors;
    struct TFailingForm : TForm {
        explicit TFailingForm(TComponent* owner) : TForm(owner) {
            OnCreate = [](TObject*) { throw Exception("Error creating system registry entry"); };
        }
    };
    std::unique_ptr<TFailingForm> f(CreateForm<TFailingForm>(nullptr));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"Error creating system registry entry"}));
    f->Show();
    EXPECT_TRUE(f->Showing());
}

TEST(ExceptionBarrier, AnExceptionOnAnotherThreadIsShownOnTheGuiThread) {
    ErrorBoxRecorder errors;
    DWORD reportedOn = 0;
    Application->OnException = [&](TObject*, const std::exception_ptr& e) {
        reportedOn = ::GetCurrentThreadId();
        errors.messages.push_back(TApplication::ExceptionMessage(e));
    };
    std::thread worker([] { Guarded([] { throw Exception("worker failed"); }); });
    worker.join();
    EXPECT_TRUE(errors.messages.empty());
    ASSERT_TRUE(PumpUntil([&] { return !errors.messages.empty(); }));
    EXPECT_EQ(errors.messages[0], "worker failed");
    EXPECT_EQ(reportedOn, ::GetCurrentThreadId());
}

// --- Application hints -----------------------------------------------------------

// What the hint windows of the tests were asked to do; two window classes, so
// that changing the class shows in which window the hint lands.
struct HintLog {
    int made = 0;
    std::vector<std::string> shown;  // "<window kind>:<hint>"
    TRect lastRect;
    void* lastData = nullptr;
    int released = 0;
};
HintLog hintLog;

template <char Kind>
class TRecordingHintWindow : public TAppHintWindow {
public:
    TRect CalcHintRect(int, const std::string& AHint, void*) override {
        return TRect{0, 0, 10 * static_cast<int>(AHint.size()), 16};
    }
    void ActivateHintData(const TRect& Rect, const std::string& AHint, void* AData) override {
        hintLog.shown.push_back(std::string(1, Kind) + ":" + AHint);
        hintLog.lastRect = Rect;
        hintLog.lastData = AData;
    }
    void ReleaseHint() override { ++hintLog.released; }
    HWND WindowHandle() override { return nullptr; }
};
template <char Kind>
std::unique_ptr<TAppHintWindow> MakeRecordingHintWindow() {
    ++hintLog.made;
    return std::make_unique<TRecordingHintWindow<Kind>>();
}

// Sets the application's hint settings for a test and restores them after.
class HintSettings {
public:
    HintSettings() : class_(Application->HintWindowClass), pause_(Application->HintPause) {
        hintLog = HintLog{};
        Application->HintWindowClass = &MakeRecordingHintWindow<'A'>;
        Application->HintPause = 1;
    }
    ~HintSettings() {
        Application->CancelHint();
        Application->HintWindowClass = class_;
        Application->HintPause = pause_;
        Application->OnShowHint = nullptr;
    }

private:
    THintWindowClass class_;
    int pause_;
};

// A panel that answers the hint-show message as a test tells it.
class THintPanel : public TPanel {
public:
    using TPanel::TPanel;
    std::function<LRESULT(THintInfo&)> onHintShow;
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_HINTSHOW && onHintShow) {
            m.Result = onHintShow(*reinterpret_cast<THintInfo*>(m.LParam));
            return;
        }
        TPanel::WndProc(m);
    }
};

TEST(ApplicationHint, TheShortHintShowsWhenTheMouseRestsOnAControl) {
    HintSettings settings;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    // The pointer rests away from the form, so only the posted moves count.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    form.Hint = "Form hint|The form's long hint";
    auto* withHint = new TButton(&form);
    withHint->SetParent(&form);
    withHint->Hint = "Start|Starts the program";
    auto* without = new TButton(&form);
    without->SetParent(&form);
    without->SetBounds(0, 40, 80, 24);
    form.Show();

    ::PostMessageW(withHint->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    ASSERT_TRUE(PumpUntil([] { return !hintLog.shown.empty(); }));
    EXPECT_EQ(hintLog.shown, (std::vector<std::string>{"A:Start"}));
    EXPECT_EQ(Application->Hint, "Starts the program");
    EXPECT_EQ(hintLog.lastRect.Width(), 50);
    EXPECT_EQ(hintLog.lastRect.Height(), 16);

    // Moving on the same control shows nothing again; a key hides the hint.
    ::PostMessageW(withHint->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostKey(withHint->Handle(), VK_SHIFT);
    test::PumpPending();
    EXPECT_EQ(hintLog.shown.size(), 1u);
    EXPECT_GE(hintLog.released, 1);

    // A control without a hint shows its parent's; the window is made at most once
    // (one left by an earlier test is used again).
    ::PostMessageW(without->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    ASSERT_TRUE(PumpUntil([] { return hintLog.shown.size() == 2; }));
    EXPECT_EQ(hintLog.shown[1], "A:Form hint");
    EXPECT_EQ(Application->Hint, "The form's long hint");
    EXPECT_LE(hintLog.made, 1);

    // Hints switched off: nothing shows, the long hint is still known.
    Application->ShowHint = false;
    ::PostMessageW(withHint->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    ASSERT_TRUE(test::PumpUntilPostedHandled());
    // A timer of the hint's pause set after the move ticks: a hint timer the
    // move started would have fired before it.
    ASSERT_TRUE(test::PumpUntilTimerTicked(static_cast<UINT>(std::max(Application->HintPause, 1))));
    Application->ShowHint = true;
    EXPECT_EQ(hintLog.shown.size(), 2u);
    EXPECT_EQ(Application->Hint, "Starts the program");
}

TEST(ApplicationHint, TheControlAndTheHandlerCanChangeOrCancelTheHint) {
    HintSettings settings;
    TForm form(nullptr);
    auto* panel = new THintPanel(&form);
    panel->SetParent(&form);
    panel->Hint = "Panel|long";
    form.Show();
    static int marker = 0;
    const POINT at{100, 200};

    struct Case {
        const char* name;
        std::function<LRESULT(THintInfo&)> control;
        TShowHintEvent handler;
        std::vector<std::string> shown;
        int newWindows = -1;  // windows made for the case (-1: not checked)
    };
    const std::vector<Case> cases = {
        {"as it is", nullptr, nullptr, {"A:Panel"}},
        {"same window again", nullptr, nullptr, {"A:Panel"}, 0},
        {"control changes text, window and data",
         [](THintInfo& i) {
             EXPECT_EQ(i.HintStr, "Panel");
             i.HintStr = "Marked";
             i.HintWindowClass = &MakeRecordingHintWindow<'B'>;
             i.HintData = &marker;
             return LRESULT{0};
         },
         nullptr, {"B:Marked"}, 1},
        {"control refuses", [](THintInfo&) { return LRESULT{1}; }, nullptr, {}},
        {"handler sees the control's change and replaces the text",
         [](THintInfo& i) {
             i.HintStr = "Marked";
             return LRESULT{0};
         },
         [](std::string& s, bool&, THintInfo& i) {
             EXPECT_EQ(s, "Marked");
             EXPECT_EQ(i.HintControl->Hint, "Panel|long");
             s = "Handler";
         },
         {"A:Handler"}, 1},
        {"handler refuses", nullptr, [](std::string&, bool& canShow, THintInfo&) { canShow = false; }, {}},
        {"handler empties the text", nullptr, [](std::string& s, bool&, THintInfo&) { s.clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hintLog.shown.clear();
        hintLog.lastData = nullptr;
        const int made = hintLog.made;
        panel->onHintShow = c.control;
        Application->OnShowHint = c.handler;
        Application->ActivateHint(panel, at);
        EXPECT_EQ(hintLog.shown, c.shown);
        if (!c.shown.empty()) {
            EXPECT_EQ(hintLog.lastRect.Left, at.x);
            EXPECT_GT(hintLog.lastRect.Top, at.y);
            EXPECT_EQ(hintLog.lastData, c.shown[0] == "B:Marked" ? &marker : nullptr);
        }
        // A window is made when the class changes, else the last one is used.
        if (c.newWindows >= 0) {
            EXPECT_EQ(hintLog.made - made, c.newWindows);
        }
    }

    // Without a window class no hint shows.
    Application->HintWindowClass = nullptr;
    hintLog.shown.clear();
    panel->onHintShow = nullptr;
    Application->OnShowHint = nullptr;
    Application->ActivateHint(panel, at);
    EXPECT_TRUE(hintLog.shown.empty());
}

TEST(ApplicationHint, ShortAndLongParts) {
    struct Case {
        const char* hint;
        const char* shortPart;
        const char* longPart;
    };
    for (const Case& c : {Case{"", "", ""}, Case{"Both", "Both", "Both"}, Case{"Short|Long", "Short", "Long"},
                          Case{"|Long", "", "Long"}, Case{"a|b|c", "a", "b|c"}}) {
        EXPECT_EQ(GetShortHint(c.hint), c.shortPart) << c.hint;
        EXPECT_EQ(GetLongHint(c.hint), c.longPart) << c.hint;
    }
}

}  // namespace
}  // namespace ad

namespace ad {
namespace {

TEST(FormSeams, ShowNoActivateLeavesTheActiveFormActive) {
    TForm first(nullptr), overlay(nullptr);
    first.Show();
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == first.Handle(); }));
    int shows = 0;
    overlay.OnShow = [&](TObject*) { ++shows; };
    overlay.ShowNoActivate();
    test::PumpPending();
    EXPECT_TRUE(::IsWindowVisible(overlay.Handle()));
    EXPECT_TRUE(overlay.Visible());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(::GetActiveWindow(), first.Handle());
}

TEST(FormSeams, TheOverlayOwnerIsAHiddenTopLevelWindowThatOwnsWindows) {
    const HWND owner = Application->OverlayOwner();
    ASSERT_TRUE(::IsWindow(owner));
    EXPECT_EQ(Application->OverlayOwner(), owner);
    EXPECT_NE(owner, Application->Handle());
    EXPECT_FALSE(::IsWindowVisible(owner));
    EXPECT_EQ(::GetAncestor(owner, GA_PARENT), ::GetDesktopWindow());  // not message-only
    const HWND owned = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owned);
    EXPECT_EQ(::GetWindow(owned, GW_OWNER), owner);
    ::DestroyWindow(owned);
}

TEST(FormSeams, StayOnTopAlphaBlendAndTheHelpButtonReachTheWindow) {
    auto exStyle = [](TForm& f) { return ::GetWindowLongPtrW(f.Handle(), GWL_EXSTYLE); };
    TForm form(nullptr);
    form.SetFormStyle(TFormStyle::fsStayOnTop);  // before the window
    form.SetAlphaBlendValue(128);
    form.SetAlphaBlend(true);
    EXPECT_TRUE(exStyle(form) & WS_EX_TOPMOST);
    ASSERT_TRUE(exStyle(form) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_TRUE(flags & LWA_ALPHA);
    form.SetAlphaBlendValue(200);  // with the window
    ::GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags);
    EXPECT_EQ(alpha, 200);
    form.SetAlphaBlend(false);
    EXPECT_FALSE(exStyle(form) & WS_EX_LAYERED);
    form.SetFormStyle(TFormStyle::fsNormal);
    EXPECT_FALSE(exStyle(form) & WS_EX_TOPMOST);
    EXPECT_EQ(form.AlphaBlendValue(), 200);

    struct Case {
        const char* name;
        TFormBorderStyle border;
        TBorderIcons icons;
        bool help;
    };
    for (const Case& c : {Case{"dialog", TFormBorderStyle::bsDialog, biSystemMenu | biHelp, true},
                          Case{"sizeable with min and max", TFormBorderStyle::bsSizeable,
                               biSystemMenu | biMinimize | biMaximize | biHelp, false},
                          Case{"sizeable without them", TFormBorderStyle::bsSizeable, biSystemMenu | biHelp, true},
                          Case{"no system menu", TFormBorderStyle::bsDialog, biHelp, false},
                          Case{"dialog without help", TFormBorderStyle::bsDialog, biSystemMenu, false}}) {
        TForm f(nullptr);
        f.BorderStyle = c.border;
        f.BorderIcons = c.icons;
        EXPECT_EQ((exStyle(f) & WS_EX_CONTEXTHELP) != 0, c.help) << c.name;
    }
}

}  // namespace
}  // namespace ad

namespace ad {
namespace {

TEST(FormMenu, TheMenuBarShowsItsItemsAndTheirClicksComeThroughTheForm) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    TMenuItem* file = menu->Items().Add("&File");
    int opened = 0;
    TMenuItem* open = file->Add("&Open");
    open->OnClick = [&](TObject*) { ++opened; };
    menu->Items().Add("&Help")->Add("&About");
    std::vector<UINT> notices;
    form.Handle();
    TWindowSubclass spy(form.Handle(), [&](TMessage& m) {
        if (m.Msg == CM_MENUCHANGED) notices.push_back(m.Msg);
        return false;
    });
    form.SetMenu(menu);
    EXPECT_EQ(form.Menu(), menu);
    const HMENU bar = ::GetMenu(form.Handle());
    ASSERT_EQ(bar, menu->Handle());
    EXPECT_EQ(::GetMenuItemCount(bar), 2);
    EXPECT_EQ(notices.size(), 1u);

    // The item's command id reaches its click; a control's command does not.
    const UINT id = ::GetMenuItemID(::GetSubMenu(bar, 0), 0);
    ASSERT_EQ(menu->FindCommand(id), open);
    ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(opened, 1);
    ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(id, 1), 0);  // an accelerator's
    EXPECT_EQ(opened, 1);

    // Rebuilt after a change, the window shows the new bar.
    menu->Items().Add("&View");
    menu->Rebuild();
    EXPECT_EQ(::GetMenuItemCount(::GetMenu(form.Handle())), 3);
    EXPECT_EQ(notices.size(), 2u);

    // A client size with a menu bar is a client size.
    form.SetClientSize(300, 200);
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, 200);

    form.SetMenu(nullptr);
    EXPECT_EQ(::GetMenu(form.Handle()), nullptr);
    EXPECT_TRUE(::IsMenu(menu->Handle()));  // still the menu's own
    form.SetMenu(menu);
    delete menu;  // the window no longer shows a freed bar
    EXPECT_EQ(form.Menu(), nullptr);
    EXPECT_EQ(::GetMenu(form.Handle()), nullptr);
}

TEST(FormMenu, AFormGoesWithoutTakingItsMenuAlong) {
    TMainMenu menu(nullptr);
    menu.Items().Add("&File");
    {
        TForm form(nullptr);
        form.SetMenu(&menu);
        form.Handle();
        EXPECT_EQ(::GetMenu(form.Handle()), menu.Handle());
    }
    EXPECT_TRUE(::IsMenu(menu.Handle()));
}

}  // namespace
}  // namespace ad
