// The browser host control on a real form: embedding the system browser
// object, parking its window across re-creation, HTMLCode, the busy wait,
// user agents, dialog rules, folder-view keys and the refocus message. This
// Wine has no HTML engine: tests that need a rendered page skip with that reason.
#include "browser/BrowserHost.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "browser/BhSite.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "testsupport/GuiTest.h"

namespace ad::browser {
namespace {

// The reason shared by every test that skips because no document can be shown.
constexpr const char* noEngine = "needs a rendered page; this Wine has no HTML engine";

// Each test gets a shown form that owns a host filling most of it, so the host is freed when the
// form is deleted.
class BrowserHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new TForm(nullptr);
        form_->SetBounds(40, 40, 420, 320);
        form_->SetCaption("Browser host test");
        host_ = new TBrowserHost(form_);
        host_->SetParent(form_);
        host_->SetBounds(10, 10, 380, 260);
        form_->Show();
        // Runs the messages that showing the form queued, so the windows exist before the test
        // starts.
        test::PumpPending();
    }
    // Tests that delete the form themselves set form_ to null, so this delete does nothing for
    // them.
    void TearDown() override { delete form_; }
    // The browser object was made and embedded in place.
    bool Embedded() { return host_->Browser() && host_->BrowserWindow(); }

    TForm* form_ = nullptr;
    TBrowserHost* host_ = nullptr;
};

TEST_F(BrowserHostTest, EmbedsTheBrowserObjectInTheControlsWindow) {
    // Asking for the handle creates the control's window, and the browser object is expected to
    // exist once it does.
    host_->Handle();
    // On failure, the message shows the creation HRESULT in hex.
    ASSERT_TRUE(host_->OleObject()) << "CoCreateInstance failed: 0x" << std::hex << host_->CreateError();
    ASSERT_TRUE(host_->Browser());
    ASSERT_TRUE(SUCCEEDED(host_->CreateError())) << std::hex << host_->CreateError();
    HWND browser = host_->BrowserWindow();
    ASSERT_TRUE(browser);
    EXPECT_EQ(::GetParent(browser), host_->Handle());
    EXPECT_EQ(WindowClassName(browser), L"Shell Embedding");
    // The browser keeps references to our site while it is embedded.
    EXPECT_GT(host_->Site()->RefCount(), 1u);
    HWND siteWindow = nullptr;
    // The site reports the control's own window as the one the browser lives in.
    EXPECT_EQ(host_->Site()->GetWindow(&siteWindow), S_OK);
    EXPECT_EQ(siteWindow, host_->Handle());
    // The option properties reach the browser.
    EXPECT_TRUE(host_->Silent());
    host_->SetSilent(false);
    EXPECT_FALSE(host_->Silent());
}

TEST_F(BrowserHostTest, RecreatingTheWindowParksAndKeepsTheBrowserWindow) {
    host_->Handle();
    if (!Embedded()) GTEST_SKIP() << "the browser object could not be embedded here";
    HWND browser = host_->BrowserWindow();
    const HWND oldHost = host_->Handle();
    // Destroying only the handle leaves the control, and with it the browser object, alive.
    host_->DestroyHandle();
    EXPECT_FALSE(::IsWindow(oldHost));
    ASSERT_TRUE(::IsWindow(browser));  // parked, not destroyed
    // While the control has no window, the browser window hangs under some other parent.
    EXPECT_NE(::GetAncestor(browser, GA_PARENT), oldHost);

    // Re-creating the handle puts the same browser window back under the new host window.
    const HWND newHost = host_->Handle();
    EXPECT_EQ(host_->BrowserWindow(), browser);  // the same window, so the same page
    EXPECT_EQ(::GetParent(browser), newHost);
    RECT r;
    ::GetWindowRect(browser, &r);
    // After re-parenting, the browser window is sized to the host's client width.
    EXPECT_EQ(r.right - r.left, host_->ClientWidth());

    delete form_;  // the browser window goes with the control
    // Cleared so that TearDown does not delete the form a second time.
    form_ = nullptr;
    EXPECT_FALSE(::IsWindow(browser));
}

TEST_F(BrowserHostTest, NavigatesAndShowsHTMLGivenAsText) {
    host_->Handle();
    if (!Embedded()) GTEST_SKIP() << "the browser object could not be embedded here";
    // Loaded comes first, so the HTMLCode change below is loaded straight away.
    host_->Loaded();
    host_->HTMLCode().SetText("<html><body><p id=x>hello</p></body></html>");
    // Without a document the markup cannot render, so the wait would prove nothing.
    if (!host_->Document()) GTEST_SKIP() << noEngine;
    EXPECT_TRUE(host_->BusyWait(5000));
}

TEST_F(BrowserHostTest, HTMLCodeAddressesNavigateAndMarkupGoesThroughTheEvent) {
    host_->Handle();
    host_->Loaded();
    int offered = 0;
    // Counts each time markup is offered, and claims it handled only when the list has one line.
    host_->OnHTMLCodeChange = [&](TObject*, TStrings& code, bool& handled) {
        ++offered;
        handled = code.Count() == 1;
    };
    // The first offer is one line, so the handler takes it and the count becomes 1.
    host_->HTMLCode().SetText("<p>one line of markup</p>");  // a change reloads
    EXPECT_EQ(offered, 1);
    // Two lines are offered too, making the count 2; the handler leaves them unhandled.
    host_->HTMLCode().SetText("<p>two</p>\r\n<p>lines</p>");
    EXPECT_EQ(offered, 2);
    // The address case runs only when a browser object exists to navigate.
    if (host_->Browser()) {
        host_->HTMLCode().SetText("about:blank");  // an address: navigated, never offered
        EXPECT_EQ(offered, 2);
    }
    // An empty list is still offered, and the count reaches 3.
    host_->HTMLCode().Clear();
    EXPECT_EQ(offered, 3);  // the event may handle an empty list; nothing is loaded
    // Loading an empty list reports success.
    EXPECT_EQ(host_->LoadHTMLCode(), 0);
}

TEST_F(BrowserHostTest, BusyWaitEndsOnTimeOutOrCancel) {
    host_->Handle();
    if (!host_->Browser()) GTEST_SKIP() << "the browser object could not be made here";
    READYSTATE state = READYSTATE_UNINITIALIZED;
    host_->Browser()->get_ReadyState(&state);
    // An idle browser would end the wait at once, so neither the time-out nor Cancel could be
    // shown.
    if (state == READYSTATE_COMPLETE) GTEST_SKIP() << "the browser is idle at once: nothing to wait for";
    const DWORD start = ::GetTickCount();
    // A 60 ms limit ends the wait with false.
    EXPECT_FALSE(host_->BusyWait(60));
    // Checked against 50 rather than 60 to allow for the coarse resolution of GetTickCount.
    EXPECT_GE(::GetTickCount() - start, 50u);
    int rounds = 0;
    // The handler asks to cancel on its third call.
    host_->OnBusyWait = [&](TObject*, DWORD, DWORD&, bool& cancel) { cancel = ++rounds == 3; };
    // With 0 there is no time limit, so only Cancel can end the wait; rounds equals 3 because the
    // handler is called once per round.
    EXPECT_FALSE(host_->BusyWait(0));
    EXPECT_EQ(rounds, 3);
}

TEST_F(BrowserHostTest, UserAgentModes) {
    // The registry value name that the host is expected to write for this agent.
    const std::string token = UserAgentRegistryToken("Appdeck host test");
    auto tokenThere = [&](const std::string& t) {
        OwnedKey key;
        // Opens the key named by UserAgentPostPlatformKey, skipping its first character, under
        // HKEY_CURRENT_USER; a missing key counts as no token.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, UserAgentPostPlatformKey + 1, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
            return false;
        // Only whether the value exists is asked, so no type or data buffers are passed.
        return ::RegQueryValueExA(key.Get(), t.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    };
    host_->SetUserAgent("Appdeck host test");
    // Registry mode writes the token for the current agent under the current user.
    host_->SetUserAgentMode(TUserAgentMode::uaRegistry);
    EXPECT_TRUE(tokenThere(token));
    EXPECT_EQ(host_->UserAgentCallback(), "");  // only the internal mode answers the ambient property

    host_->SetUserAgent("Appdeck host test 2");  // the old token goes, the new one comes
    EXPECT_FALSE(tokenThere(token));
    EXPECT_TRUE(tokenThere(UserAgentRegistryToken("Appdeck host test 2")));

    // Switching to internal mode removes the registry token, and the agent is answered through the
    // ambient property instead.
    host_->SetUserAgentMode(TUserAgentMode::uaInternal);
    EXPECT_FALSE(tokenThere(UserAgentRegistryToken("Appdeck host test 2")));
    EXPECT_EQ(host_->UserAgentCallback(), "Appdeck host test 2");

    // Going back to registry mode writes the token again.
    host_->SetUserAgentMode(TUserAgentMode::uaRegistry);
    EXPECT_TRUE(tokenThere(UserAgentRegistryToken("Appdeck host test 2")));
    delete form_;  // destroying the control removes its token
    form_ = nullptr;
    EXPECT_FALSE(tokenThere(UserAgentRegistryToken("Appdeck host test 2")));
}

TEST_F(BrowserHostTest, HostInfoAndMenuFilterAdditions) {
    // The CSS string should come back through the site's host info.
    host_->HostCSS = L"body{margin:0}";
    DOCHOSTUIINFO info{};
    ASSERT_EQ(host_->Site()->GetHostInfo(&info), S_OK);
    ASSERT_TRUE(info.pchHostCss);
    EXPECT_STREQ(info.pchHostCss, L"body{margin:0}");
    // An empty HostNS yields a null pointer, while the CSS copy is task memory that the caller
    // frees next.
    EXPECT_EQ(info.pchHostNS, nullptr);
    ::CoTaskMemFree(info.pchHostCss);

    // With no popup items disabled, no menu filtering is asked for.
    EXPECT_FALSE(host_->MenuFilterWanted());
    host_->DisabledPopupMenuItems = {TIEPopupMenuItem::rcsViewSource, TIEPopupMenuItem::rcsProperties};
    EXPECT_TRUE(host_->MenuFilterWanted());
    OwnedMenu menu(::CreatePopupMenu());
    // Four commands are appended, and the host filter should remove two of them for the two
    // disabled items.
    for (UINT cmd : {2282u, 2139u, 28u, 31u}) ::AppendMenuW(menu.Get(), MF_STRING, cmd, L"item");
    host_->FilterMenu(0, menu.Get(), nullptr);
    // Only the first and last of the four commands remain, still in their original order.
    ASSERT_EQ(::GetMenuItemCount(menu.Get()), 2);
    EXPECT_EQ(::GetMenuItemID(menu.Get(), 0), 2282u);
    EXPECT_EQ(::GetMenuItemID(menu.Get(), 1), 31u);
}

TEST(BhDialogRules, Table) {
    TDialogBoxes dialogs;
    dialogs.NewCaption = L"Appdeck";
    // The table's Close expectations rest on the default TDisableErrors; turning script-error
    // suppression off below changes the result for a script-error caption.
    TDisableErrors errors;
    struct Case {
        const wchar_t* cls;
        const wchar_t* caption;
        DWORD exStyle;
        bool owned;
        bool qualifies, close;
        const wchar_t* newCaption;  // null: unchanged
    };
    const Case cases[] = {
        {L"#32770", L"Microsoft Internet Explorer", 0, true, true, false, L"Appdeck"},
        {L"#32770", L"Microsoft Internet Explorer", 0, false, false, false, nullptr},  // someone else's
        {L"Internet Explorer_TridentDlgFrame", L"Internet Explorer - Page", 0, true, true, false, L"Appdeck - Page"},
        {L"#32770", L"Internet Explorer Script Error", 0, true, true, true, L"Appdeck Script Error"},
        {L"#32770", L"An ERROR occurred", 0, true, true, true, nullptr},
        {L"#32770", L"Page", 0x410101, true, true, true, nullptr},
        {L"Edit", L"Internet Explorer", 0, true, false, false, nullptr},
    };
    for (const Case& c : cases) {
        TDialogRuleResult r = DecideDialogRules(c.cls, c.caption, c.exStyle, c.owned, dialogs, errors);
        // The caption's address, not its text, is streamed to tell the failing row apart.
        EXPECT_EQ(r.Qualifies, c.qualifies) << static_cast<const void*>(c.caption);
        EXPECT_EQ(r.Close, c.close);
        // A null newCaption means the caption must be left as it was.
        EXPECT_EQ(r.CaptionChanged, c.newCaption != nullptr);
        if (c.newCaption) {
            EXPECT_EQ(r.Caption, c.newCaption);
        }
    }
    errors.ScriptErrorsSuppressed = false;
    EXPECT_FALSE(DecideDialogRules(L"#32770", L"Script Error", 0, true, dialogs, errors).Close);
    // With DisableAll on, every qualifying dialog is closed, whatever its caption.
    dialogs.DisableAll = true;
    EXPECT_TRUE(DecideDialogRules(L"#32770", L"Anything", 0, true, dialogs, errors).Close);
}

// Marks the window instead of destroying it on WM_CLOSE, so the test can still read its caption
// and mark.
LRESULT CALLBACK RecordingDialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CLOSE) {
        ::SetPropW(w, L"closed", reinterpret_cast<HANDLE>(1));
        return 0;
    }
    return ::DefWindowProcW(w, m, wp, lp);
}

HWND MakeDialog(HWND owner, const wchar_t* caption) {
    // The dialog-class popup is owned by owner; its window procedure is replaced just after
    // creation.
    HWND dlg = ::CreateWindowExW(0, WC_DIALOG, caption, WS_POPUP, 0, 0, 100, 60, owner, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrW(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingDialogProc));
    return dlg;
}

TEST_F(BrowserHostTest, DialogRulesTouchOnlyDialogsOfThisHost) {
    // A second form whose dialogs belong to someone other than this host.
    TForm stranger(nullptr);
    stranger.SetBounds(500, 40, 100, 100);
    HWND ours = MakeDialog(form_->Handle(), L"Microsoft Internet Explorer Script Error");
    HWND theirs = MakeDialog(stranger.Handle(), L"Microsoft Internet Explorer Script Error");
    // A dialog with no owner, which therefore belongs to no host.
    HWND ownerless = MakeDialog(nullptr, L"Internet Explorer ERROR");
    host_->DialogBoxes.NewCaption = L"Appdeck";
    std::wstring seenCaption;
    // Records the caption the rules report before they change it.
    host_->OnShowDialog = [&](TObject*, DWORD, const std::wstring& old, std::wstring&, bool&) { seenCaption = old; };
    for (HWND d : {ours, theirs, ownerless}) host_->ApplyDialogRules(d);
    // Delivers the WM_CLOSE the rules posted, so the recording procedure can mark the dialog.
    test::PumpPending();
    EXPECT_EQ(seenCaption, L"Microsoft Internet Explorer Script Error");
    // "Microsoft " is removed first and then "Internet Explorer" is replaced, giving "Appdeck
    // Script Error".
    EXPECT_EQ(WindowText(ours), L"Appdeck Script Error");
    EXPECT_TRUE(::GetPropW(ours, L"closed"));
    EXPECT_EQ(WindowText(theirs), L"Microsoft Internet Explorer Script Error");
    EXPECT_FALSE(::GetPropW(theirs, L"closed"));
    EXPECT_EQ(WindowText(ownerless), L"Internet Explorer ERROR");
    EXPECT_FALSE(::GetPropW(ownerless, L"closed"));
    // The recording procedure never destroyed them, so the test destroys them here.
    for (HWND d : {ours, theirs, ownerless}) ::DestroyWindow(d);
}

// A host without the browser object, so that its first child can be a stand-in.
class StubHost : public TBrowserHost {
public:
    using TBrowserHost::TBrowserHost;

protected:
    // Makes no browser object, so the list view the test creates is the host's only child window.
    void CreateBrowser() override {}
};

// A shown form holding a stub host.
struct StubForm {
    // The form is declared first so that it exists when the host is given it as owner.
    TForm form{nullptr};
    StubHost* host;
    StubForm() {
        form.SetBounds(40, 40, 300, 260);
        host = new StubHost(&form);
        host->SetParent(&form);
        host->SetBounds(0, 0, 280, 220);
        form.Show();
        test::PumpPending();
    }
};

TEST(BhFolderView, ArrowKeysMoveTheFocusedItemAndShiftExtends) {
    StubForm stub;
    StubHost* host = stub.host;
    // A report-style list view created as a child of the host window.
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 260, 200,
                                  host->Handle(), nullptr, nullptr, nullptr);
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    col.cx = 200;
    // A report view needs a column before its items can show.
    ListView_InsertColumn(list, 0, &col);
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(L"file");
        ListView_InsertItem(list, &item);
    }
    ::SetFocus(list);
    test::PumpPending();
    // The starting point: item 0 both selected and focused.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto selected = [&](int i) { return (ListView_GetItemState(list, i, LVIS_SELECTED) & LVIS_SELECTED) != 0; };
    auto focused = [&] { return ListView_GetNextItem(list, -1, LVNI_FOCUSED); };

    // A plain Down key moves focus and selection together, so item 0 loses its selection.
    EXPECT_TRUE(host->FolderViewKey(VK_DOWN, 0));
    EXPECT_EQ(focused(), 1);
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(1));
    // With Shift held, the selection grows from 1 to take in item 2.
    EXPECT_TRUE(host->FolderViewKey(VK_DOWN, ssShift));
    EXPECT_EQ(focused(), 2);
    EXPECT_TRUE(selected(1) && selected(2));
    EXPECT_TRUE(host->FolderViewKey(VK_DOWN, 0));  // at the end: used up, nothing moves
    EXPECT_EQ(focused(), 2);
    // A plain Up key selects only item 1, so item 2 loses its selection.
    EXPECT_TRUE(host->FolderViewKey(VK_UP, 0));
    EXPECT_EQ(focused(), 1);
    EXPECT_FALSE(selected(2));
    EXPECT_FALSE(host->FolderViewKey(VK_HOME, 0));  // not an arrow

    // The key reaches the list through the child hooks too.
    host->RefreshCallback();
    // The list is reset to item 0 before the key is sent through the child hooks.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    // The WM_KEYDOWN sent to the list moved focus just as a direct FolderViewKey call does.
    EXPECT_EQ(focused(), 1);
    EXPECT_FALSE(selected(0));
}

TEST(BhRefocus, OnlyAMessageNamingThisControlActs) {
    StubForm stub;
    TForm& form = stub.form;
    StubHost* host = stub.host;
    // The form opened with the host focused: another control takes the focus.
    MakeControl<TButton>(&form, &form, "other", 10, 225, 75, 25, "Other")->SetFocus();
    // Lets the button's focus change happen before the host is checked.
    test::PumpPending();
    ASSERT_FALSE(host->IsActiveControlOf(&form));
    ::PostMessageW(host->Handle(), WM_BH_REFOCUS, 0x12345678, 0);  // a stranger's wParam is never followed
    ::PostMessageW(host->Handle(), WM_BH_REFOCUS, 0, 0);
    // Delivers both posted messages; neither names the host, so the focus stays where it is.
    test::PumpPending();
    EXPECT_FALSE(host->IsActiveControlOf(&form));
    ::PostMessageW(host->Handle(), WM_BH_REFOCUS, reinterpret_cast<WPARAM>(static_cast<TWinControl*>(host)), 0);
    test::PumpPending();
    // Only the message whose wParam is this control's TWinControl pointer makes the host the
    // form's active control.
    EXPECT_TRUE(host->IsActiveControlOf(&form));
    TForm other(nullptr);
    // The answer is given per form, so a form the host is not on gets false.
    EXPECT_FALSE(host->IsActiveControlOf(&other));
}

TEST_F(BrowserHostTest, ZoomWithoutAnEngineIsReportedAsAnError) {
    host_->Handle();
    if (!host_->Browser()) GTEST_SKIP() << "the browser object could not be made here";
    try {
        // Setting the zoom throws EOleException when no engine can apply it, and the test then
        // skips.
        host_->SetZoomPercent(1000);
    } catch (const EOleException& e) {
        GTEST_SKIP() << noEngine << " (" << e.what() << ")";
    }
    // A zoom set without error reads back within 10 to 1000 percent.
    EXPECT_GE(host_->ZoomPercent(), 10);
    EXPECT_LE(host_->ZoomPercent(), 1000);
}

}  // namespace
}  // namespace ad::browser
