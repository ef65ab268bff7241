// The settings dialog against a stand-in main window: what it shows from the
// settings file, what Save stores (the file before the registry), the
// folder-background entry, and the live skin values that Cancel restores.
#include "app/forms/TfrmADSet.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/testkit/FakeLauncherHost_test.h"
#include "framework/IniFiles.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// Each test gets its own temporary folder, where the fake host and Appdeck.ini live. Message boxes
// and the application's error box are caught into boxes and not shown. A test can therefore check
// that nothing was reported, or that exactly one report was made.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBox_ = Application->OnMessageBox;
        savedException_ = Application->OnException;
        // Answering IDOK stands for the user confirming every box, so the dialog is never left
        // waiting on the test.
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT) {
            boxes.push_back(text);
            return IDOK;
        };
        // The error box, as the application shows it: its text is what the user reads.
        Application->OnException = [this](TObject*, const std::exception_ptr& e) {
            boxes.push_back(TApplication::ExceptionMessage(e));
        };
    }
    void TearDown() override {
        // The dialog is freed before the handlers are restored, so anything reported while it is
        // destroyed still lands in boxes.
        dialog.reset();
        Application->OnMessageBox = savedBox_;
        Application->OnException = savedException_;
        RemoveBackgroundMenu();
    }
    // Every key a test writes goes under the [Settings] section, the one that Stored reads back.
    void Settings(const std::string& text) { test::WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\n" + text); }
    TfrmADSet& Open() {
        // Resetting frees any dialog from an earlier Open, so each case starts from what the file
        // holds at that moment.
        dialog.reset(CreateForm<TfrmADSet>(nullptr, host));
        dialog->Show();
        test::PumpPending();
        // The stored values are loaded on activation. Calling FormActivate by hand makes them
        // present right away, without waiting for an activation message.
        dialog->FormActivate(dialog.get());  // as the first activation does
        return *dialog;
    }
    std::string Stored(const std::string& key) {
        return TIniFile(base.File("Appdeck.ini")).ReadString("Settings", key, "<none>");
    }

    test::TempDir base;
    test::FakeLauncherHost host{base.Path()};
    std::unique_ptr<TfrmADSet> dialog;
    std::vector<std::string> boxes;

private:
    decltype(TApplication::OnMessageBox) savedBox_;
    decltype(TApplication::OnException) savedException_;
};

TEST_F(SettingsDialogTest, AFreshInstallationShowsTheDefaults) {
    TfrmADSet& d = Open();
    EXPECT_EQ(d.Caption(), "Settings");
    EXPECT_TRUE(d.RadioButton1->Checked());
    // Only one of the four after-launch radio buttons should be checked; here that is
    // RadioButton1, "Do Nothing".
    EXPECT_FALSE(d.chkCAL->Checked() || d.chkMAL->Checked() || d.chkTMAL->Checked());
    // Tray mode runs the optimizer when nothing is stored; the dialog says so too.
    EXPECT_TRUE(d.chkRAM->Checked());
    EXPECT_TRUE(d.cmbRAM->Enabled());
    EXPECT_EQ(d.cmbRAM->ItemIndex(), 0);
    EXPECT_EQ(d.cmbRAM->Items()[0], "10 Seconds");
    EXPECT_TRUE(d.chkSDCD->Checked());
    EXPECT_FALSE(d.chkRO->Checked() || d.chkBCM->Checked() || d.chkARAA->Checked() || d.chkTMM->Checked());
    EXPECT_EQ(d.trkHue->Position(), 0);
    EXPECT_EQ(d.trkSat->Position(), 0);
    EXPECT_FALSE(d.trkBrg->Visible());
    test::SaveScreenshot(d.Handle(), "TfrmADSet.bmp");
}

// The four keys are read in the order Close, Minimize, TrayMode. With several keys set to 1, the
// one read last is the one checked. For example, Close=1 and Minimize=1 shows chkMAL.
TEST_F(SettingsDialogTest, StoredValuesAreShownAndTheLastAfterLaunchKeyReadWins) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"CloseAfterLaunch=1\r\n", "chkCAL"},
        {"CloseAfterLaunch=1\r\nMinimizeAfterLaunch=1\r\n", "chkMAL"},
        {"CloseAfterLaunch=1\r\nMinimizeAfterLaunch=1\r\nTrayModeAfterLaunch=1\r\n", "chkTMAL"},
        {"MinimizeAfterLaunch=0\r\nCloseAfterLaunch=0\r\n", "RadioButton1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings(c.stored);
        TfrmADSet& d = Open();
        auto* radio = dynamic_cast<TRadioButton*>(d.FindComponent(c.shown));
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->Checked());
        int checked = 0;
        // Whatever combination is stored, exactly one of the four radio buttons ends up checked.
        for (TRadioButton* r : {d.chkCAL, d.chkMAL, d.RadioButton1, d.chkTMAL}) checked += r->Checked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
    }

    Settings("ReadOnlyMode=1\r\nRAMOptimizer=0\r\nRAMOptimizer_Interval=45\r\nVS23DConfirm=0\r\nSkin_Hue=200\r\n"
             "Skin_Sat=-30\r\nRunAsAdmin=5\r\nMin2TrayMode=1\r\nBackgroundContextMenu=1\r\n");
    TfrmADSet& d = Open();
    EXPECT_TRUE(d.chkRO->Checked());
    EXPECT_FALSE(d.chkRAM->Checked());
    EXPECT_FALSE(d.cmbRAM->Enabled());
    // A stored interval of 45 selects item 4. Item 0 is "10 Seconds", and item 3 is stored as 30
    // in the Save test.
    EXPECT_EQ(d.cmbRAM->ItemIndex(), 4);
    EXPECT_FALSE(d.chkSDCD->Checked());
    EXPECT_EQ(d.trkHue->Position(), 200);
    EXPECT_EQ(d.trkSat->Position(), -30);
    EXPECT_TRUE(d.chkARAA->Checked());  // any integer but 0 is on
    EXPECT_TRUE(d.chkTMM->Checked());
    EXPECT_TRUE(d.chkBCM->Checked());
    d.chkRAM->SetChecked(true);  // the interval list follows the box
    EXPECT_TRUE(d.cmbRAM->Enabled());

    // Another activation (back from a message box) keeps what the user changed.
    d.chkRO->SetChecked(false);
    d.trkHue->SetPosition(10);
    // This second activation must not reload the file, or the unsaved changes just made would be
    // lost.
    d.FormActivate(&d);
    EXPECT_FALSE(d.chkRO->Checked());
    EXPECT_EQ(d.trkHue->Position(), 10);
}

TEST_F(SettingsDialogTest, SaveStoresEveryKeyAsTextAndTheViewFollows) {
    TfrmADSet& d = Open();
    d.chkRO->SetChecked(true);
    d.chkTMAL->SetChecked(true);
    d.chkARAA->SetChecked(true);
    d.chkTMM->SetChecked(true);
    d.chkSDCD->SetChecked(false);
    d.cmbRAM->SetItemIndex(3);
    d.trkHue->SetPosition(120);
    d.trkSat->SetPosition(-40);
    // Button1 is Save. Every key is written as text, even those the user did not touch, such as
    // BackgroundContextMenu=0.
    d.Button1->Click();
    const std::pair<const char*, const char*> expected[] = {
        {"Min2TrayMode", "1"},   {"CloseAfterLaunch", "0"},      {"MinimizeAfterLaunch", "0"},
        {"TrayModeAfterLaunch", "1"}, {"ReadOnlyMode", "1"},     {"BackgroundContextMenu", "0"},
        {"VS23DConfirm", "0"},   {"RunAsAdmin", "1"},            {"RAMOptimizer", "1"},
        {"RAMOptimizer_Interval", "30"}, {"Skin_Hue", "120"},    {"Skin_Sat", "-40"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(Stored(key), value) << key;
    // The host is told of the new read-only choice once, and the dialog then hides.
    EXPECT_EQ(host.readOnlyViews, std::vector<bool>{true});
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(boxes.empty());

    // "Do Nothing" stores the three after-launch keys off; an interval that no
    // item shows is kept as stored.
    Settings("TrayModeAfterLaunch=1\r\nRAMOptimizer_Interval=25\r\n");
    TfrmADSet& again = Open();
    // No item shows 25, so the list has no selection, and Save leaves the stored interval as it
    // was.
    EXPECT_EQ(again.cmbRAM->ItemIndex(), -1);
    again.RadioButton1->SetChecked(true);
    again.Button1->Click();
    for (const char* key : {"CloseAfterLaunch", "MinimizeAfterLaunch", "TrayModeAfterLaunch"})
        EXPECT_EQ(Stored(key), "0") << key;
    EXPECT_EQ(Stored("RAMOptimizer_Interval"), "25");
}

// The entry goes under HKEY_CLASSES_ROOT. Its default value is "Appdeck", its icon is the module
// file, and its command is that path in quotes.
TEST_F(SettingsDialogTest, TheBackgroundEntryIsRegisteredWithAQuotedCommandAndRemovedSilently) {
    TfrmADSet& d = Open();
    d.chkBCM->SetChecked(true);
    d.Button1->Click();
    EXPECT_EQ(Stored("BackgroundContextMenu"), "1");
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Directory\\Background\\Shell\\Appdeck"));
    EXPECT_EQ(reg.ReadString(""), "Appdeck");
    EXPECT_EQ(reg.ReadString("Icon"), ModuleFileName());
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly("Directory\\Background\\Shell\\Appdeck\\Command"));
    EXPECT_EQ(reg.ReadString(""), "\"" + ModuleFileName() + "\"");
    reg.CloseKey();

    TfrmADSet& off = Open();
    // The next Open reads the 1 that was just saved and checks the box again.
    EXPECT_TRUE(off.chkBCM->Checked());
    off.chkBCM->SetChecked(false);
    off.Button1->Click();
    EXPECT_FALSE(reg.KeyExists("Directory\\Background\\Shell\\Appdeck"));
    TfrmADSet& again = Open();  // removing what is not there is no error
    again.Button1->Click();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsDialogTest, ARegistryFailureIsReportedOnceAndLosesNoSetting) {
    TfrmADSet& d = Open();
    // A 300-character last key name makes the registry step fail, which is the failure this test
    // needs.
    d.BackgroundMenuKeyName = "Directory\\Background\\Shell\\" + std::string(300, 'x');
    d.chkBCM->SetChecked(true);
    d.chkRO->SetChecked(true);
    d.chkARAA->SetChecked(true);
    d.trkSat->SetPosition(55);
    d.Button1->Click();
    // The failure gives one box, whose text names the key that could not be created, and Save
    // still finishes.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Failed to create key Directory\\Background\\Shell\\xxx"), std::string::npos) << boxes[0];
    // Every key, those after the registry step included, is in the file.
    EXPECT_EQ(Stored("BackgroundContextMenu"), "1");
    EXPECT_EQ(Stored("RunAsAdmin"), "1");
    // "10" is stored because item 0 of the interval list, selected in a fresh install, is stored
    // as 10 seconds.
    EXPECT_EQ(Stored("RAMOptimizer_Interval"), "10");
    EXPECT_EQ(Stored("Skin_Sat"), "55");
    // Even after the registry failure, the host is told once and the dialog hides, as after a save
    // that succeeds.
    EXPECT_EQ(host.readOnlyViews, std::vector<bool>{true});
    EXPECT_FALSE(d.Visible());
}

TEST_F(SettingsDialogTest, SkinBarsChangeTheSkinWhenReleasedAndCancelOrEscRestoresIt) {
    // Brightness is set on the live skin but not in the file. Cancel has to restore it from the
    // skin's values as they were when the dialog opened.
    host.skin.SetHueOffset(15);
    host.skin.SetSaturation(-5);
    host.skin.SetBrightness(3);
    Settings("Skin_Hue=15\r\nSkin_Sat=-5\r\n");
    TfrmADSet& d = Open();
    d.trkHue->SetPosition(300);
    EXPECT_EQ(host.skin.HueOffset(), 15);  // moving without releasing changes nothing
    ::SendMessageW(d.grpSkin->Handle(), WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(d.trkHue->Handle()));
    EXPECT_EQ(host.skin.HueOffset(), 300);
    d.trkSat->SetPosition(80);
    ::SendMessageW(d.grpSkin->Handle(), WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(d.trkSat->Handle()));
    EXPECT_EQ(host.skin.Saturation(), 80);
    // Button2 is Cancel. It puts back all three skin values and writes nothing.
    d.Button2->Click();
    EXPECT_EQ(host.skin.HueOffset(), 15);
    EXPECT_EQ(host.skin.Saturation(), -5);
    EXPECT_EQ(host.skin.Brightness(), 3);
    EXPECT_EQ(Stored("Skin_Hue"), "15");  // nothing written
    EXPECT_TRUE(host.readOnlyViews.empty());

    TfrmADSet& esc = Open();
    esc.trkHue->SetPosition(90);
    ::SendMessageW(esc.grpSkin->Handle(), WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(esc.trkHue->Handle()));
    EXPECT_EQ(host.skin.HueOffset(), 90);
    esc.trkHue->SetFocus();
    // The Esc is posted to the focused bar, so it reaches the dialog through the message loop
    // rather than by a direct call.
    test::PostKey(esc.trkHue->Handle(), VK_ESCAPE);
    test::PumpPending();
    EXPECT_EQ(host.skin.HueOffset(), 15);
    EXPECT_EQ(Stored("Skin_Hue"), "15");
}

TEST_F(SettingsDialogTest, ScrollBarKeepsItsPositionWithinItsRange) {
    TfrmADSet& d = Open();
    const struct {
        TScrollBar* bar;
        int set, expected;
    } cases[] = {{d.trkHue, 400, 360}, {d.trkHue, -1, 0}, {d.trkSat, -150, -100}, {d.trkSat, 100, 100}};
    for (const auto& c : cases) {
        c.bar->SetPosition(c.set);
        EXPECT_EQ(c.bar->Position(), c.expected) << c.bar->Name << " " << c.set;
        // The window's own scroll position has to match the clamped value too, not just the
        // Position property.
        EXPECT_EQ(::GetScrollPos(c.bar->Handle(), SB_CTL), c.expected);
    }
    // The user's line steps move the bar and the position follows.
    d.trkSat->SetPosition(0);
    ::SendMessageW(d.grpSkin->Handle(), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(d.trkSat->Handle()));
    EXPECT_EQ(d.trkSat->Position(), 1);
    ::SendMessageW(d.grpSkin->Handle(), WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(d.trkSat->Handle()));
    // A line step moves by 1 and a page step by 10, so 0 + 1 - 10 gives -9.
    EXPECT_EQ(d.trkSat->Position(), -9);
}

}  // namespace
}  // namespace ad
