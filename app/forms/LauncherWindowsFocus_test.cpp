// The keyboard in the launcher's windows, in the program's skin, with keys
// given as the keyboard gives them: each window opens with a control of its
// own focused, so that typing and Enter work at once; the field labels'
// accelerators move the focus to their fields; arrow keys move on from a
// button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/forms/LauncherWindows.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

using test::FocusName;
using test::WhileModal;

// The modal form over the main window, or null.
TForm* ModalForm(TfrmAppdeck& main) {
    TForm* form = WhileModal::ActiveForm<TForm>();
    return form && form != &main && form->Modal() ? form : nullptr;
}

class LauncherWindowsFocus : public ::testing::Test {
protected:
    void SetUp() override { main_ = &window.Open("Tool", "Loc=" + test::FixturePath("echoargs.exe") + "\r\n"); }
    TfrmAppdeck& Main() { return *main_; }

    // Opens a window as the main window's button does (modally) and calls
    // act with it each tick once it shows, until act answers true (or about
    // five seconds passed); then closes it, unless it closed meanwhile
    // (closedByTest tells). False when the window never showed.
    bool WithModal(TSkinBitBtn* button, const std::function<bool(TForm&)>& act) {
        bool shown = false;
        int ticks = 0;
        closedByTest = false;
        WhileModal driver([&] {
            TForm* form = ModalForm(Main());
            if (!form) return shown || ++ticks > 250;
            shown = true;
            if (!act(*form) && ++ticks < 250) return false;
            closedByTest = true;
            form->ModalResult = mrCancel;
            return true;
        });
        button->Click();
        return shown;
    }

    test::OneProgramMainWindow window;
    bool closedByTest = false;

private:
    TfrmAppdeck* main_ = nullptr;
};

TEST_F(LauncherWindowsFocus, EachWindowOpensWithAControlFocused) {
    TfrmAppdeck& m = Main();
    const struct {
        const char* window;
        TSkinBitBtn* button;
        const char* focused;
    } cases[] = {
        {"Settings", m.btnSettings, "chkRO"},
        {"About", m.btnAbout, "btnClose"},  // Enter closes it, as Esc does
        {"Search", m.Button20, "txtName"},
        {"Application Manager", m.Button4, "SDGrid"},
        {"Import", m.BitBtn1, "chkDesktop"},
        {"Edit Program Details", m.btnedit, "SDName"},
        {"Application Path", m.btnAppPath, "exeName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::string focused;
        EXPECT_TRUE(WithModal(c.button, [&](TForm&) {
            focused = FocusName();
            return true;
        }));
        EXPECT_EQ(focused, c.focused);
    }
}

TEST_F(LauncherWindowsFocus, SearchTakesWhatIsTypedAtOnceAndEnterSearches) {
    std::string typed, firstHit;
    int step = 0;
    EXPECT_TRUE(WithModal(Main().Button20, [&](TForm& form) {
        auto& search = dynamic_cast<TfrmADS&>(form);
        switch (step++) {
            case 0:
                test::SaveScreenshot(form.Handle(), "Focus_Search.bmp");
                test::InputText("tool");
                test::InputKey(VK_RETURN);
                return false;
            default:
                if (search.trdSearch->IsWorking() || search.SDGrid->Grid.RowCount() == 0) return false;
                typed = search.txtName->Text();
                const std::u16string name = search.SDGrid->Grid.GetCellText(TfrmADS::colName, 0);
                firstHit.assign(name.begin(), name.end());
                return true;
        }
    }));
    EXPECT_EQ(typed, "tool");
    EXPECT_EQ(firstHit, "Tool");
}

TEST_F(LauncherWindowsFocus, EnterClosesAbout) {
    int step = 0;
    EXPECT_TRUE(WithModal(Main().btnAbout, [&](TForm& form) {
        if (step++ == 0) {
            test::SaveScreenshot(form.Handle(), "Focus_About.bmp");
            test::InputKey(VK_RETURN);
        }
        return step > 25;
    }));
    EXPECT_FALSE(closedByTest) << "Enter left the window open";
}

// Alt with each underlined letter focuses the label's field; what is typed
// then replaces that field's text and is what Save stores.
TEST_F(LauncherWindowsFocus, TheFieldLabelsAcceleratorsFocusTheirFields) {
    for (const char* kind : {"AppManager", "Edit"}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TForm> form;
        for (const TWindowKind& k : SecondaryWindows())
            if (std::string(k.name) == kind) form.reset(k.make(Main(), ""));
        auto& details = dynamic_cast<TProgramDetailsForm&>(*form);
        form->Show();
        test::PumpPending();
        const struct {
            WORD letter;
            TWinControl* field;
        } cases[] = {{'D', details.SDDesc}, {'N', details.SDName}, {'C', details.cmbCat},
                     {'L', details.SDLoc},  {'P', details.txtPar}, {'H', details.txtHB}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "Alt+" << char(c.letter));
            test::InputKey(c.letter, VK_MENU);
            test::PumpPending();
            EXPECT_EQ(FocusName(), c.field->Name);
        }
        test::InputKey('D', VK_MENU);
        test::InputText("fresh words");
        test::PumpPending();
        EXPECT_EQ(details.SDDesc->Text(), "fresh words");
        if (auto* edit = dynamic_cast<TfrmADEdit*>(form.get())) {
            EXPECT_EQ(edit->SDName->Text(), "Tool");
            edit->SDAdd->Click();
            test::PumpPending();
            EXPECT_NE(test::ReadFileBytes(window.base.File("ADCat\\Tools.dat")).find("Desc=fresh words"),
                      std::string::npos);
        }
        form->Hide();
    }
}

// On a button, an arrow key moves the focus to the control beside it in tab
// order: Right and Down to the next, Left and Up to the previous, from the
// last round to the first.
TEST_F(LauncherWindowsFocus, ArrowKeysMoveOnFromAButton) {
    const struct {
        const char* window;
        const char* from;
        WORD key;
        const char* to;
    } cases[] = {
        {"Edit", "SDRem", VK_LEFT, "SDAdd"},    {"Edit", "SDAdd", VK_RIGHT, "SDRem"},
        {"Edit", "SDRem", VK_DOWN, "SDName"},   {"Edit", "SDName", VK_UP, "SDName"},  // an edit keeps them
        {"About", "btnClose", VK_UP, "PageControl1"},
        {"Settings", "Button1", VK_RIGHT, "Button2"}, {"Settings", "Button1", VK_UP, "Button3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << ": " << c.from << " key " << c.key);
        std::unique_ptr<TForm> form;
        for (const TWindowKind& k : SecondaryWindows())
            if (std::string(k.name) == c.window) form.reset(k.make(Main(), ""));
        form->Show();
        test::PumpPending();
        auto* from = dynamic_cast<TWinControl*>(form->FindComponent(c.from));
        from->SetFocus();
        test::PumpPending();
        test::InputKey(c.key);
        test::PumpPending();
        EXPECT_EQ(FocusName(), c.to);
        form->Hide();
    }
}

}  // namespace
}  // namespace ad
