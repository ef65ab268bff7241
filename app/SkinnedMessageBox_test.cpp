// Message boxes in the program's own skin. The program's own box (the
// library's message form, as the launcher shows it) wears the skin as a form:
// it has its provider, its buttons are adapted, and its title and client are
// the skin's; it is saved for people to look at (AD_SCREENSHOT_DIR). A
// system's message box without owner (a standard dialog) is dressed too: the
// dialog and its button and text are adapted and the system's buttons are off.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/testkit/ProgramSkinTestKit.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

struct TBoxSeen {
    bool Adapted = false;
    bool SysMenu = true;
    int Children = 0, AdaptedChildren = 0;
};

// The program's skin and a shown main form that the boxes belong to.
struct TSkinnedMain {
    TSkinnedMain() {
        form.SetCaption("Appdeck");
        form.SetBounds(80, 80, 520, 360);
        form.Show();
        test::PumpPending();
    }
    test::TProgramSkin skin;
    TForm form{nullptr};
};

TEST(SkinnedMessageBox, TheProgramsMessageBoxWearsTheProgramsSkin) {
    TSkinnedMain shown;
    test::TProgramSkin& skin = shown.skin;
    TForm& main = shown.form;
    struct {
        bool skinned = false;
        int buttons = 0, adaptedButtons = 0;
        bool ownedByMain = false;
        COLORREF client = CLR_INVALID;
    } seen;
    test::TMessageFormAnswerer answerer([&](TMessageForm& form) {
        test::PumpPending();  // painted
        seen.skinned = skin::forms::TSkinProvider::OfWindow(form.Handle()) != nullptr;
        seen.ownedByMain = ::GetWindow(form.Handle(), GW_OWNER) == main.Handle();
        for (TButton* b : form.Buttons) {
            ++seen.buttons;
            if (skin::adapters::TSkMainWnd::GetAdapter(b->Handle())) ++seen.adaptedButtons;
        }
        seen.client = ::GetPixel(WindowDC(form.Handle()).Get(), 2, form.ClientHeight() - 2);
        test::SaveScreenshot(form.Handle(), "skinned_message_box.bmp");
        test::TMessageFormAnswerer::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(Application->MessageBox("Are you sure you want to remove \"Notes\" ?", "Appdeck",
                                      MB_YESNOCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(seen.skinned);
    EXPECT_TRUE(seen.ownedByMain);
    EXPECT_EQ(seen.buttons, 3);
    EXPECT_EQ(seen.adaptedButtons, seen.buttons);
    EXPECT_EQ(seen.client, ColorToRGB(skin.manager.FormColor())) << "the client in the skin's form colour";
    main.Hide();
    skin::forms::PurgeProviderList();
    EXPECT_EQ(skin::forms::ProviderListCount(), 0);
}

// In the skin too, a button's letter alone answers the box while a button has
// the focus, as the system's boxes do; Esc does nothing where there is no Cancel.
TEST(SkinnedMessageBox, APlainLetterAnswersTheSkinnedBox) {
    TSkinnedMain shown;
    struct Case {
        UINT flags;
        WORD letter;
        int answer;
    } cases[] = {{MB_YESNO, 'N', IDNO}, {MB_YESNO | MB_DEFBUTTON2, 'Y', IDYES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.letter));
        bool skinned = false;
        test::TMessageFormAnswerer answerer([&](TMessageForm& form) {
            skinned = skin::forms::TSkinProvider::OfWindow(form.Handle()) != nullptr;
            test::TMessageFormAnswerer::PressKey(VK_ESCAPE);  // nothing without Cancel
            test::TMessageFormAnswerer::PressKey(c.letter);
        });
        EXPECT_EQ(Application->MessageBox("Remove \"Notes\" ?", "Appdeck", c.flags | MB_ICONQUESTION), c.answer);
        EXPECT_TRUE(skinned);
    }
    shown.form.Hide();
    skin::forms::PurgeProviderList();
}

TBoxSeen* g_seen = nullptr;

BOOL CALLBACK LookAtBox(HWND wnd, LPARAM) {
    if (skin::GetWndClassName(wnd) != "#32770" || !::IsWindowVisible(wnd)) return TRUE;
    g_seen->Adapted = skin::adapters::TSkMainWnd::GetAdapter(wnd) != nullptr;
    g_seen->SysMenu = ::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU;
    for (HWND child = ::GetTopWindow(wnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        ++g_seen->Children;
        if (skin::adapters::TSkMainWnd::GetAdapter(child)) ++g_seen->AdaptedChildren;
    }
    ::PostMessageW(wnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookAtBoxLater(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &LookAtBox, 0);
}

TEST(SkinnedMessageBox, AnOwnerlessSystemBoxWearsTheProgramsSkin) {
    test::TProgramSkin skin;
    TBoxSeen seen;
    g_seen = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 400, &LookAtBoxLater);
    ::MessageBoxW(nullptr, L"Appdeck could not find the program \"Notes\".", L"Appdeck",
                  MB_OKCANCEL | MB_ICONWARNING);
    ::KillTimer(nullptr, timer);
    g_seen = nullptr;
    EXPECT_TRUE(seen.Adapted);
    EXPECT_FALSE(seen.SysMenu);
    EXPECT_GE(seen.Children, 3);  // two buttons and the text, the icon
    EXPECT_EQ(seen.AdaptedChildren, seen.Children);
    skin::forms::PurgeProviderList();
    EXPECT_EQ(skin::forms::ProviderListCount(), 0);
}

}  // namespace
}  // namespace ad
