// The Update Checker against a real HTTP server on 127.0.0.1 run by the test
// (a Winsock listener on its own thread), each case on its own path: the same
// version, a newer one with and without a link (and the hand cursor over a
// link), a link that is no web address, replies without the version, a
// refused port, no connection, and a stale reply that cannot be removed. Also
// the main window's button.
// Winsock 2 must come before <windows.h>, which the window's header brings.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "app/forms/TfrmUCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/testkit/MainWindowTestSupport.h"
#include "base/WinText.h"
#include "framework/Handles.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// A minimal HTTP/1.1 server on 127.0.0.1 (a port the system picks): each
// connection gets one reply, by the request's path, and is closed.
class LoopbackHttpServer {
public:
    // The status defaults to 200; any other status is sent with the reason "Not Found".
    struct Reply {
        int status = 200;
        std::string body;
    };

    // The address is zeroed, so port 0 lets the system pick a free loopback port, which
    // getsockname then reads back; if any step fails, port_ stays 0 and no serving thread starts.
    explicit LoopbackHttpServer(std::map<std::string, Reply> replies) : replies_(std::move(replies)) {
        WSADATA data;
        // Remembered so that WSACleanup runs only after a successful WSAStartup.
        started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof(addr);
        if (listener_ == INVALID_SOCKET || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        // The thread starts only after the replies and the port are in place, and it only reads
        // them.
        thread_ = std::thread([this] { Serve(); });
    }
    // stopping_ is set before the listener is closed, so the accept that the close interrupts
    // returns INVALID_SOCKET and the loop ends; only then is the thread joined.
    ~LoopbackHttpServer() {
        stopping_ = true;
        if (listener_ != INVALID_SOCKET) ::closesocket(listener_);  // ends the accept
        if (thread_.joinable()) thread_.join();
        if (started_) ::WSACleanup();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" and a path below it: a server base address.
    std::string Base(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }
    // Returns a copy under the lock, because the serving thread appends while tests read.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A port nothing listens on: bound once, then closed again.
    static int ClosedPort() {
        // Binds to a free port chosen by the system and closes the socket again, so a connection
        // to that port is expected to be refused.
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof(addr);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::closesocket(s);
        return ntohs(addr.sin_port);
    }

private:
    // Serves one connection at a time; an exception from Answer is swallowed so that it cannot
    // escape this noexcept thread, and the client socket is closed either way.
    void Serve() noexcept {
        while (!stopping_) {
            SOCKET c = ::accept(listener_, nullptr, nullptr);
            if (c == INVALID_SOCKET) return;
            try {
                Answer(c);
            } catch (...) {
            }
            ::closesocket(c);
        }
    }
    // Reads until the blank line that ends the headers; a request body is never read, and a peer
    // that closes first gets no reply.
    void Answer(SOCKET c) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            int n = ::recv(c, buf, sizeof(buf), 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // The path lies between the first and the last space: "GET /same/update.php HTTP/1.1"
        // gives "/same/update.php"; a line without two spaces gives an empty path and so a 404.
        std::string line = request.substr(0, request.find("\r\n"));  // "GET /path HTTP/1.1"
        size_t a = line.find(' '), b = line.rfind(' ');
        std::string path = a != std::string::npos && b > a ? line.substr(a + 1, b - a - 1) : std::string();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Each request is recorded as method and path, the form the tests compare against.
            requests_.push_back(line.substr(0, a) + " " + path);
        }
        auto it = replies_.find(path);
        // A path not in the map gets 404 "not found", the case that "/missing" relies on.
        Reply reply = it != replies_.end() ? it->second : Reply{404, "not found"};
        // Content-Length plus Connection: close, followed by a shutdown of the sending side, let
        // the client see where the reply ends.
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Not Found") +
                           "\r\nContent-Type: text/plain\r\nCache-Control: no-store\r\nConnection: close\r\n"
                           "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
        ::send(c, text.data(), static_cast<int>(text.size()), 0);
        ::shutdown(c, SD_SEND);
    }

    std::map<std::string, Reply> replies_;
    bool started_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    // Atomic because the test thread sets it while the serving thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Guards only requests_; replies_ never changes after construction.
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Whether the label sets the hand cursor when the mouse is over it.
// The label has no window: the one it lies in asks, the mouse over the label.
bool HandCursorOver(TWinControl& label) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // The label has no window, so the message goes to its parent; the cursor is first reset to the
    // arrow so that a hand left over from earlier cannot pass the check.
    HWND wnd = label.Parent()->Handle();
    // The label's centre in its parent's client coordinates, converted to screen coordinates so
    // the real mouse can be moved there.
    POINT over{label.Left() + label.Width() / 2, label.Top() + label.Height() / 2};
    ::ClientToScreen(wnd, &over);
    ::SetCursorPos(over.x, over.y);
    ::SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // System cursors loaded by name return a shared handle, so the two handles compare equal when
    // the hand was set.
    return ::GetCursor() == ::LoadCursorW(nullptr, IDC_HAND);
}

// The failure text is spelled out again here so the test checks the exact message.
const char* const kFailedMessage =
    "Update Check failed!\r\rPlease check your Internet Connection or Choose another Server!";

class UpdateCheckerTest : public ::testing::Test {
protected:
    // GetTempPath reads TMP first, so pointing it at this test's folder puts the downloaded reply,
    // and any stale one, there.
    void SetUp() override {
        // The reply goes to the temporary folder: this test's own.
        wchar_t old[MAX_PATH] = {};
        // Remembers whether TMP was set at all, so that TearDown can delete it rather than leave
        // it empty.
        hadTmp_ = ::GetEnvironmentVariableW(L"TMP", old, MAX_PATH) > 0;
        oldTmp_ = old;
        ::SetEnvironmentVariableW(L"TMP", Widen(temp.Folder()).c_str());
        savedBox_ = Application->OnMessageBox;
        savedUrl_ = Application->OnOpenURL;
        // Records each message box's text and flags and answers OK, so no real dialog stops the
        // test.
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT flags) {
            boxes.push_back(text);
            boxFlags.push_back(flags);
            return IDOK;
        };
        Application->OnOpenURL = [this](const std::string& url) { opened.push_back(url); };
    }
    // The form is destroyed and its pending messages pumped while the hooks are still in place;
    // only then are the originals restored.
    void TearDown() override {
        form.reset();
        test::PumpPending();
        Application->OnMessageBox = savedBox_;
        Application->OnOpenURL = savedUrl_;
        ::SetEnvironmentVariableW(L"TMP", hadTmp_ ? oldTmp_.c_str() : nullptr);
    }
    // The window with server 2 at base, showing the running version 2016.8.
    TfrmUCheck& Open(const std::string& base) {
        // Server 2 is the one under test; the constructor presses its button and builds the
        // address from its base.
        TUpdateServers servers = {"http://127.0.0.1:1", base, "http://127.0.0.1:3"};
        form.reset(CreateForm<TfrmUCheck>(nullptr, servers));
        // Tag picks the reply's section, so replies are written under [39].
        form->Tag = 39;
        form->lblCurrent->SetCaption("2016.8");
        form->Show();
        test::PumpPending();
        return *form;
    }
    // Checks against base through a real click on the button.
    // The result shows once the reply has arrived.
    TfrmUCheck& Check(const std::string& base) {
        TfrmUCheck& f = Open(base);
        test::SendClick(f.BitBtn1->Handle(), 5, 5);
        // Waits up to 20 seconds for the result; a timeout fails through EXPECT and the form is
        // still returned.
        EXPECT_TRUE(test::PumpUntil([&] { return f.lblRes->Visible(); }, 20000));
        test::PumpPending();
        return f;
    }
    void ExpectFailure(TfrmUCheck& f, const std::string& message, const std::string& what) {
        EXPECT_TRUE(f.lblRes->Visible()) << what;
        EXPECT_EQ(f.lblRes->Caption(), "Update Check failed!") << what;
        EXPECT_EQ(f.lblRes->Font().Color(), clRed) << what;
        EXPECT_EQ(f.lblRes->HelpKeyword, "") << what;
        EXPECT_EQ(f.lblLatest->Caption(), "-") << what;
        // Exactly one message box: a failure must not report twice.
        ASSERT_EQ(boxes.size(), 1u) << what;  // one failure, one message
        EXPECT_EQ(boxes[0], message) << what;
        // MB_ICONMASK keeps only the icon bits of the flags.
        EXPECT_EQ(boxFlags[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << what;
    }

    test::TempDir temp;
    std::unique_ptr<TfrmUCheck> form;
    std::vector<std::string> boxes;
    std::vector<UINT> boxFlags;
    std::vector<std::string> opened;

private:
    bool hadTmp_ = false;
    std::wstring oldTmp_;
    decltype(TApplication::OnMessageBox) savedBox_;
    decltype(TApplication::OnOpenURL) savedUrl_;
};

TEST_F(UpdateCheckerTest, StartsWithServerTwoAndTheDeadServersDisabled) {
    // No server runs on this base; the test never clicks the button, so nothing is asked.
    TfrmUCheck& f = Open("http://127.0.0.1:2");
    EXPECT_EQ(f.Caption(), "Update Checker");
    EXPECT_EQ(f.txtURL->Text(), "http://127.0.0.1:2/update.php");
    EXPECT_TRUE(f.srv2->Down());
    EXPECT_TRUE(f.srv2->Enabled());
    EXPECT_FALSE(f.srv1->Enabled());
    EXPECT_FALSE(f.srv4->Enabled());
    EXPECT_EQ(f.srv1->Hint, "Server 1 : http://127.0.0.1:1 (DEAD)");
    EXPECT_EQ(f.srv2->Hint, "Server 2 : http://127.0.0.1:2");
    EXPECT_EQ(f.srv4->Hint, "Server 3 : http://127.0.0.1:3 (DEAD)");
    EXPECT_EQ(f.lblLatest->Caption(), "-");
    EXPECT_FALSE(f.lblRes->Visible());
    // ServerClick builds the address from the sender's HelpKeyword, so a new keyword shows at
    // once.
    f.srv4->HelpKeyword = "http://127.0.0.1:4";
    f.ServerClick(f.srv4);
    EXPECT_EQ(f.txtURL->Text(), "http://127.0.0.1:4/update.php");
}

TEST_F(UpdateCheckerTest, TheSameVersionHasNoUpdatesAndANewerOneOffersItsLink) {
    // The newer reply puts section 38 first, so the version must come from section 39; 2016.10
    // must count as newer than 2016.8, although as plain text "2016.10" sorts before "2016.8".
    LoopbackHttpServer server({
        {"/same/update.php", {200, "[39]\r\nVersion=2016.8\r\nDLink=https://dl.example.org/same.zip\r\n"}},
        {"/newer/update.php", {200, "[38]\r\nVersion=1.0\r\n[39]\r\nVersion=2016.10\r\nDLink=https://dl.example.org/a.zip\r\n"}},
    });
    // The same version gives the blue result without a link: a click opens nothing and the cursor
    // stays an arrow.
    TfrmUCheck& same = Check(server.Base("/same"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(same.lblLatest->Caption(), "2016.8");
    EXPECT_TRUE(same.lblRes->Visible());
    EXPECT_EQ(same.lblRes->Caption(), "NO Updates Available");
    EXPECT_EQ(same.lblRes->Font().Color(), clBlue);
    test::SendClick(same.lblRes, 3, 3);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(HandCursorOver(*same.lblRes));

    TfrmUCheck& newer = Check(server.Base("/newer"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(newer.lblLatest->Caption(), "2016.10");
    EXPECT_EQ(newer.lblRes->Caption(), "NEW Updates Available, Click here to Download!");
    EXPECT_EQ(newer.lblRes->Font().Color(), clGreen);
    EXPECT_TRUE(HandCursorOver(*newer.lblRes));
    test::SendClick(newer.lblRes, 3, 3);
    EXPECT_EQ(opened, std::vector<std::string>{"https://dl.example.org/a.zip"});
    // One request per check, in order, with the update script appended to each base.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /same/update.php", "GET /newer/update.php"}));
}

// One reply has no DLink and the other a local file path; both report an update, yet a click opens
// nothing.
TEST_F(UpdateCheckerTest, ANewerVersionsLinkIsOpenedOnlyWhenItIsAWebAddress) {
    LoopbackHttpServer server({
        {"/nolink/update.php", {200, "[39]\r\nVersion=2017\r\n"}},
        {"/file/update.php", {200, "[39]\r\nVersion=2017\r\nDLink=C:\\Windows\\system32\\calc.exe\r\n"}},
    });
    for (const char* path : {"/nolink", "/file"}) {
        TfrmUCheck& f = Check(server.Base(path));
        EXPECT_EQ(f.lblRes->Caption(), "NEW Updates Available, Click here to Download!") << path;
        test::SendClick(f.lblRes, 3, 3);
        EXPECT_TRUE(opened.empty()) << path;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UpdateCheckerTest, RepliesWithoutAVersionFail) {
    LoopbackHttpServer server({
        {"/empty/update.php", {200, ""}},
        {"/other/update.php", {200, "[40]\r\nVersion=2017\r\n"}},
        {"/html/update.php", {200, "<html><body>maintenance</body></html>"}},
        {"/blank/update.php", {200, "[39]\r\nVersion=\r\nDLink=https://x.org/\r\n"}},
    });
    // "/missing" is not served and gets a 404; the others give an empty body, only another
    // section, HTML, or an empty version; each must end in the single failure message.
    for (const char* path : {"/missing", "/empty", "/other", "/html", "/blank"}) {
        // Cleared each round because ExpectFailure requires exactly one message box.
        boxes.clear();
        boxFlags.clear();
        ExpectFailure(Check(server.Base(path)), kFailedMessage, path);
    }
}

// The reply is fetched beside the window: the click returns at once (the
// window keeps answering) and the result follows; a window closed while a
// check runs stops it and shows nothing.
TEST_F(UpdateCheckerTest, TheDownloadNeverHoldsTheWindow) {
    LoopbackHttpServer server({{"/newer/update.php", {200, "[39]\r\nVersion=2017\r\nDLink=https://x.org/a\r\n"}}});
    TfrmUCheck& f = Open(server.Base("/newer"));
    test::SendClick(f.BitBtn1->Handle(), 5, 5);
    // Checked straight after the click, before any pumping, so a result here would mean the click
    // waited for the server.
    EXPECT_FALSE(f.lblRes->Visible());  // not yet: the click did not wait for the server
    EXPECT_EQ(f.lblLatest->Caption(), "-");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lblRes->Visible(); }, 20000));
    EXPECT_EQ(f.lblLatest->Caption(), "2017");
    EXPECT_EQ(f.lblRes->Caption(), "NEW Updates Available, Click here to Download!");
    EXPECT_TRUE(boxes.empty());

    // Open destroys the earlier form; the form is then destroyed again with its download running,
    // and no message may follow.
    Open(server.Base("/newer"));
    test::SendClick(form->BitBtn1->Handle(), 5, 5);
    form.reset();
    test::PumpPending();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UpdateCheckerTest, ARefusedConnectionFails) {
    ExpectFailure(Check("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort())), kFailedMessage,
                  "refused");
}

// Replacing IsConnected after Open overrides the connection test the constructor installs.
TEST_F(UpdateCheckerTest, NoConnectionSaysSoAndAsksNoServer) {
    LoopbackHttpServer server({{"/up/update.php", {200, "[39]\r\nVersion=2017\r\n"}}});
    TfrmUCheck& f = Open(server.Base("/up"));
    f.IsConnected = [] { return false; };
    test::SendClick(f.BitBtn1->Handle(), 5, 5);
    test::PumpPending();
    ExpectFailure(f, "You're not Connected to Internet!", "not connected");
    // The server saw no request: the check stops before the download starts.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateCheckerTest, AStaleReplyThatCannotBeRemovedIsNotRead) {
    LoopbackHttpServer server({{"/stale/update.php", {200, "[39]\r\nVersion=2016.8\r\n"}}});
    // A stale reply whose newer version would show as an update if it were read.
    const std::string stale = temp.Write("update.ini", "[39]\r\nVersion=2099\r\nDLink=https://old.example.org/\r\n");
    // Held open without delete sharing: it can be neither removed nor replaced.
    OwnedFile hold(::CreateFileW(Widen(stale).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                   nullptr));
    // The file is held open with read sharing only, so it can be neither deleted nor overwritten
    // while the check runs.
    ASSERT_TRUE(hold);
    TfrmUCheck& f = Check(server.Base("/stale"));
    ExpectFailure(f, kFailedMessage, "stale");
    // Releasing the handle makes the file removable for the second check.
    hold.Reset();

    // Once it can be removed, the fresh reply replaces it.
    boxes.clear();
    TfrmUCheck& g = Check(server.Base("/stale"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g.lblRes->Caption(), "NO Updates Available");
    // The stale file now holds exactly the fresh reply.
    EXPECT_EQ(test::ReadFileBytes(stale), "[39]\r\nVersion=2016.8\r\n");
}

TEST(UpdateButtonTest, TheMainWindowsButtonOpensTheCheckerForProduct39AndItsVersion) {
    test::OneProgramMainWindow main;
    // The main window is opened with one program entry, so its update button is enabled.
    TfrmAppdeck& f = main.Open("Tool", "Loc=" + test::FixturePath("echoargs.exe") + "\r\n");
    ASSERT_TRUE(f.btnUpdate->Enabled());
    bool modal = false;
    intptr_t tag = 0;
    std::string current;
    TColor title = clNone;
    {
        // Runs while the modal loop is active: it reports false until the checker is the active
        // form, then reads the checker's state and posts Escape, which the form's key preview
        // turns into Close.
        test::WhileModal act([&] {
            auto* dialog = test::WhileModal::ActiveForm<TfrmUCheck>();
            if (!dialog) return false;
            modal = dialog->Modal();
            tag = dialog->Tag;
            current = dialog->lblCurrent->Caption();
            title = dialog->pnlLatest->Color();
            test::PostKey(dialog->BitBtn1->Handle(), VK_ESCAPE);
            return true;
        });
        // The click returns only after the modal checker has closed.
        f.btnUpdate->Click();
    }
    EXPECT_TRUE(modal);
    EXPECT_EQ(tag, 39);
    EXPECT_EQ(current, "2016.8");
    // The title panels take the colour of the main window's background.
    EXPECT_EQ(title, f.back->Color());
}

}  // namespace
}  // namespace ad
