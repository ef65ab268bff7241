// The message form through the application's message box: its buttons by
// type, their default and cancel keys and the answers they give, its layout
// (icon, wrapped text, one centred row of buttons), its owner and its
// modality, and the icon and beep of each type.
#include "framework/MessageForm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/WinText.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

using test::TMessageFormAnswerer;

// Button captions, left to right in the order Buttons holds them.
std::vector<std::string> Captions(const TMessageForm& form) {
    std::vector<std::string> captions;
    for (TButton* b : form.Buttons) captions.push_back(b->Caption());
    return captions;
}

// Unlike the form's own helper, this one has no fallback to the screen size, so the area stays
// zero if the query fails.
RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

TEST(MessageForm, EachTypeHasItsButtonsDefaultAndCancel) {
    struct Case {
        UINT flags;
        std::vector<std::string> captions;
        std::vector<int> answers;
        // defaultIndex is the expected default button's index; MB_DEFBUTTON3 is 0x200, which gives
        // 0x200 >> 8 = 2.
        int defaultIndex;
        int cancelIndex;  // -1: none
    } cases[] = {
        {MB_OK, {"OK"}, {IDOK}, 0, 0},
        {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}, 0, 1},
        {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, {IDOK, IDCANCEL}, 1, 1},
        {MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}, 0, -1},
        {MB_YESNO | MB_DEFBUTTON2, {"&Yes", "&No"}, {IDYES, IDNO}, 1, -1},
        {MB_YESNO | MB_DEFBUTTON3, {"&Yes", "&No"}, {IDYES, IDNO}, 0, -1},  // past the last: the first
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}, 2, 2},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}, 0, 1},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // MB_ICONQUESTION is added so every box has an icon, as it does in the answer tests.
        TMessageForm form(nullptr, "Text", "Caption", c.flags | MB_ICONQUESTION);
        EXPECT_EQ(Captions(form), c.captions);
        // ASSERT so that the per-button loop below never indexes past the buttons.
        ASSERT_EQ(form.Buttons.size(), c.answers.size());
        for (size_t i = 0; i < form.Buttons.size(); ++i) {
            EXPECT_EQ(form.Buttons[i]->ModalResult, c.answers[i]);
            EXPECT_EQ(form.Buttons[i]->Default, int(i) == c.defaultIndex) << i;
            EXPECT_EQ(form.Buttons[i]->Cancel, int(i) == c.cancelIndex) << i;
        }
        // Where Esc gives no answer, the box has no close button either.
        const LONG_PTR style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
        // The form gets a system menu only when CancelAnswer is nonzero, so Yes/No and
        // Abort/Retry/Ignore have no close button.
        EXPECT_EQ((style & WS_SYSMENU) != 0, c.cancelIndex >= 0);
        EXPECT_EQ(form.Caption(), "Caption");
        EXPECT_EQ(form.Message->Caption(), "Text");
    }
}

TEST(MessageForm, EachIconTypeHasTheSystemsIconAndBeep) {
    struct Case {
        UINT icon;
        LPCWSTR name;
        UINT beep;
    } cases[] = {
        {0, nullptr, MB_OK},
        {MB_ICONERROR, IDI_HAND, MB_ICONHAND},
        {MB_ICONQUESTION, IDI_QUESTION, MB_ICONQUESTION},
        {MB_ICONWARNING, IDI_EXCLAMATION, MB_ICONEXCLAMATION},
        {MB_ICONINFORMATION, IDI_ASTERISK, MB_ICONASTERISK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // MB_YESNO is added to show that the type bits do not affect the icon or the beep.
        EXPECT_EQ(TMessageForm::IconName(MB_YESNO | c.icon), c.name);
        EXPECT_EQ(TMessageForm::BeepSound(MB_YESNO | c.icon), c.beep);
        TMessageForm form(nullptr, "Text", "Caption", MB_OK | c.icon);
        // The image is created only when the flags name an icon.
        ASSERT_EQ(form.Image != nullptr, c.name != nullptr);
        if (form.Image) {
            // LoadIconW returns the shared handle of a system icon, so the handles can be compared
            // directly.
            EXPECT_EQ(form.Image->Picture().Icon(), ::LoadIconW(nullptr, c.name));
        }
    }
}

// The body (icon and text) above one row of buttons of one size, centred,
// inside the client with margins on every side.
void ExpectLaidOut(TMessageForm& form) {
    // Client coordinates, the same space the child controls are positioned in.
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    const TButton* first = form.Buttons.front();
    const TButton* last = form.Buttons.back();
    int bodyBottom = form.Message->Top() + form.Message->Height();
    int bodyLeft = form.Message->Left();
    if (form.Image) {
        EXPECT_EQ(form.Image->Width(), ::GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(form.Image->Height(), ::GetSystemMetrics(SM_CYICON));
        EXPECT_LE(form.Image->Left() + form.Image->Width(), form.Message->Left()) << "the icon left of the text";
        // The body ends at the lower of the text and the icon, since each is centred on the taller
        // of the two.
        bodyBottom = std::max(bodyBottom, form.Image->Top() + form.Image->Height());
        bodyLeft = form.Image->Left();
    }
    // A positive left edge means the margin was applied.
    EXPECT_GT(bodyLeft, 0);
    EXPECT_GT(form.Message->Top(), 0);
    EXPECT_LT(form.Message->Left() + form.Message->Width(), client.right);
    for (size_t i = 0; i < form.Buttons.size(); ++i) {
        const TButton* b = form.Buttons[i];
        EXPECT_EQ(b->Top(), first->Top()) << i;
        EXPECT_EQ(b->Width(), first->Width()) << i;
        EXPECT_EQ(b->Height(), first->Height()) << i;
        // The gap between neighbours is strictly positive, so no two buttons touch.
        if (i > 0) {
            EXPECT_GT(b->Left(), form.Buttons[i - 1]->Left() + form.Buttons[i - 1]->Width()) << i;
        }
    }
    EXPECT_GT(first->Top(), bodyBottom) << "the buttons under the body";
    EXPECT_LT(first->Top() + first->Height(), client.bottom);
    const int leftGap = first->Left(), rightGap = client.right - (last->Left() + last->Width());
    EXPECT_GT(leftGap, 0);
    // The row's left offset is (ClientWidth − buttonsW) / 2 rounded down, so an odd spare of 101
    // leaves 50 on the left and 51 on the right.
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << "the row is centred";
    // The text fits its label as the label's window draws it.
    WindowDC screen(nullptr);
    // This is the font the label actually draws with, which may differ from the form's font.
    SelectObjectScope font(screen.Get(), form.Message->EffectiveFont().Handle());
    const std::wstring text = form.Message->WideText();
    // The label's width is fixed and the height is computed with the flags Arrange used, so the
    // label's height must match exactly.
    RECT r{0, 0, form.Message->Width(), 0};
    ::DrawTextW(screen.Get(), text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    EXPECT_LE(r.right, form.Message->Width());
    EXPECT_EQ(r.bottom, form.Message->Height());
}

TEST(MessageForm, ALongTextWrapsAtHalfTheWorkAreaAShortOneStaysOnOneLine) {
    const RECT area = WorkArea();
    // Arrange wraps the text at the larger of half the work area's width and one button's width.
    const int halfArea = (area.right - area.left) / 2;
    std::string longText;
    // Sixty repetitions make a text far wider than any screen, and the "&" in it is also put to
    // use here.
    for (int i = 0; i < 60; ++i) longText += "Appdeck could not write the category file & keeps it. ";
    TMessageForm wrapped(nullptr, longText, "Appdeck", MB_OK | MB_ICONWARNING);
    wrapped.Handle();
    ExpectLaidOut(wrapped);
    EXPECT_LE(wrapped.Message->Width(), halfArea);
    // More than three quarters of the wrap width shows that the lines are filled up to the wrap
    // width and not to the button width.
    EXPECT_GT(wrapped.Message->Width(), halfArea * 3 / 4) << "lines are filled";
    TEXTMETRICW metrics{};
    {
        // The DC lives only in this scope, so it is released before the next forms are made.
        WindowDC screen(nullptr);
        SelectObjectScope font(screen.Get(), wrapped.Message->EffectiveFont().Handle());
        ::GetTextMetricsW(screen.Get(), &metrics);
    }
    // At least ten lines of the label's font.
    EXPECT_GE(wrapped.Message->Height(), 10 * metrics.tmHeight) << "many lines";
    EXPECT_LE(wrapped.Width(), area.right - area.left);

    // "&" is text, not an accelerator mark; a short text is one line next to the icon.
    TMessageForm shortBox(nullptr, "Save & close?", "Appdeck", MB_YESNOCANCEL | MB_ICONQUESTION);
    shortBox.Handle();
    ExpectLaidOut(shortBox);
    // A text of one line is exactly one font line high.
    EXPECT_EQ(shortBox.Message->Height(), metrics.tmHeight);
    // ShowAccelChar off and DT_NOPREFIX keep the "&" printed as a character and not used as an
    // underline mark.
    EXPECT_FALSE(shortBox.Message->ShowAccelChar);
    // Without an icon the text starts at the margin.
    TMessageForm plain(nullptr, "Done.", "Appdeck", MB_OK);
    plain.Handle();
    ExpectLaidOut(plain);
    // Both start at the horizontal margin in the same font: the plain text where the short box's
    // icon starts.
    EXPECT_EQ(plain.Message->Left(), shortBox.Image->Left());
}

// An action on a running message form, and the answer it must give.
struct TAnswerCase {
    const char* name;
    UINT flags;
    // act runs once the form is running; answer is what MessageBox must return.
    std::function<void(TMessageForm&)> act;
    int answer;
};

void PressEnter(TMessageForm&) { TMessageFormAnswerer::PressKey(VK_RETURN); }
void PressEsc(TMessageForm&) { TMessageFormAnswerer::PressKey(VK_ESCAPE); }
// A letter alone, without Alt, as the keyboard sends it to the focused button.
std::function<void(TMessageForm&)> PressLetter(WORD letter) {
    // Letter virtual-key codes match the uppercase letters, so 'N' is sent as the N key.
    return [letter](TMessageForm&) { TMessageFormAnswerer::PressKey(letter); };
}
// SC_CLOSE leads to WM_CLOSE, which the form's WndProc turns into the cancel answer or ignores.
void Close(TMessageForm& form) { ::PostMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }
std::function<void(TMessageForm&)> Click(size_t button) {
    // at() throws for a button the box does not have, instead of reading out of range.
    return [button](TMessageForm& form) { ::PostMessageW(form.Buttons.at(button)->Handle(), BM_CLICK, 0, 0); };
}
// Tries what must do nothing, then clicks a button: the answer is that button's.
std::function<void(TMessageForm&)> ThenClick(void (*first)(TMessageForm&), size_t button) {
    // The click comes after the first action; if that action had ended the box, the answer would
    // not be the clicked button's.
    return [first, button](TMessageForm& form) {
        first(form);
        Click(button)(form);
    };
}

TEST(MessageForm, KeysClicksAndTheCloseCommandGiveMessageBoxAnswers) {
    const TAnswerCase cases[] = {
        {"Enter on OK", MB_OK, PressEnter, IDOK},
        {"Esc on OK alone", MB_OK, PressEsc, IDOK},
        {"close on OK alone", MB_OK, Close, IDOK},
        {"Enter on OK/Cancel", MB_OKCANCEL, PressEnter, IDOK},
        {"Esc on OK/Cancel", MB_OKCANCEL, PressEsc, IDCANCEL},
        {"close on OK/Cancel", MB_OKCANCEL, Close, IDCANCEL},
        {"Enter on Yes/No", MB_YESNO, PressEnter, IDYES},
        {"Enter on Yes/No, No the default", MB_YESNO | MB_DEFBUTTON2, PressEnter, IDNO},
        {"Esc on Yes/No does nothing", MB_YESNO, ThenClick(PressEsc, 0), IDYES},
        {"close on Yes/No does nothing", MB_YESNO, ThenClick(Close, 1), IDNO},
        {"click No", MB_YESNO, Click(1), IDNO},
        {"N on Yes/No", MB_YESNO, PressLetter('N'), IDNO},
        {"Y on Yes/No, No the default", MB_YESNO | MB_DEFBUTTON2, PressLetter('Y'), IDYES},
        {"a letter of no button on Yes/No does nothing",
         MB_YESNO, [](TMessageForm& form) { PressLetter('Q')(form); Click(1)(form); }, IDNO},
        {"N on Yes/No/Cancel", MB_YESNOCANCEL, PressLetter('N'), IDNO},
        {"Esc on Yes/No/Cancel", MB_YESNOCANCEL, PressEsc, IDCANCEL},
        {"click No on Yes/No/Cancel", MB_YESNOCANCEL, Click(1), IDNO},
        {"Enter on Retry/Cancel", MB_RETRYCANCEL, PressEnter, IDRETRY},
        {"Esc on Retry/Cancel", MB_RETRYCANCEL, PressEsc, IDCANCEL},
        {"click Ignore", MB_ABORTRETRYIGNORE, Click(2), IDIGNORE},
        {"I on Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, PressLetter('I'), IDIGNORE},
        {"R on Retry/Cancel", MB_RETRYCANCEL | MB_DEFBUTTON2, PressLetter('R'), IDRETRY},
        {"Enter on Abort/Retry/Ignore, Retry the default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, PressEnter, IDRETRY},
        {"Esc on Abort/Retry/Ignore does nothing", MB_ABORTRETRYIGNORE, ThenClick(PressEsc, 0), IDABORT},
    };
    for (const TAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND focused = nullptr, defaultButton = nullptr;
        // The answerer's callback runs while the box is shown; the focus is recorded before the
        // action can change it.
        TMessageFormAnswerer answerer([&](TMessageForm& form) {
            focused = ::GetFocus();
            defaultButton = form.DefaultButton() ? form.DefaultButton()->Handle() : nullptr;
            c.act(form);
        });
        // Application->MessageBox on this thread shows a TMessageForm, so the answerer sees it.
        EXPECT_EQ(Application->MessageBox("Remove the entry?", "Appdeck", c.flags | MB_ICONQUESTION), c.answer);
        // Exactly one box was seen per MessageBox call.
        EXPECT_EQ(answerer.Seen(), 1);
        EXPECT_NE(focused, nullptr);
        // The form's first activation gives the focus to the default button.
        EXPECT_EQ(focused, defaultButton) << "the default button has the focus";
    }
}

TEST(MessageForm, TheBoxIsOwnedByTheActiveFormWhichItKeepsDisabledWhileItRuns) {
    TForm main(nullptr);
    main.SetCaption("Appdeck");
    main.SetBounds(100, 100, 500, 400);
    main.Show();
    TForm secondary(nullptr);
    secondary.SetCaption("Settings");
    secondary.SetBounds(150, 150, 300, 200);
    for (TForm* active : {&main, &secondary}) {
        SCOPED_TRACE(active->Caption());
        // Secondary is shown only in the second pass, which makes it the active window.
        if (active == &secondary) secondary.Show();
        ASSERT_EQ(::GetActiveWindow(), active->Handle());
        struct {
            HWND owner = nullptr;
            std::string className;
            bool mainEnabled = true, activeEnabled = true;
            RECT box{};
        } seen;
        TMessageFormAnswerer answerer([&](TMessageForm& form) {
            // GW_OWNER gives the owner the form was created with.
            seen.owner = ::GetWindow(form.Handle(), GW_OWNER);
            wchar_t name[32] = {};
            ::GetClassNameW(form.Handle(), name, 32);
            seen.className = Narrow(name);
            seen.mainEnabled = ::IsWindowEnabled(main.Handle());
            seen.activeEnabled = ::IsWindowEnabled(active->Handle());
            ::GetWindowRect(form.Handle(), &seen.box);
            ::PostMessageW(form.Buttons[0]->Handle(), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(Application->MessageBox("Appdeck could not open the link.", "Appdeck", MB_OK | MB_ICONERROR), IDOK);
        // Execute takes GetActiveWindow as the owner.
        EXPECT_EQ(seen.owner, active->Handle());
        EXPECT_EQ(seen.className, "TMessageForm");
        // While the box runs, Main is disabled even in the pass where Secondary owns the box.
        EXPECT_FALSE(seen.mainEnabled);
        EXPECT_FALSE(seen.activeEnabled);
        // Centred over its owner.
        RECT owner{};
        ::GetWindowRect(active->Handle(), &owner);
        // Doubled centres are compared to avoid halving; the box's offset is rounded down, so they
        // may differ by one.
        EXPECT_LE(std::abs((seen.box.left + seen.box.right) - (owner.left + owner.right)), 1);
        EXPECT_LE(std::abs((seen.box.top + seen.box.bottom) - (owner.top + owner.bottom)), 1);
        // Afterwards the windows are enabled again and the owner is active.
        EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
        // Closing the box returns activation to its owner.
        EXPECT_EQ(::GetActiveWindow(), active->Handle());
    }
    secondary.Hide();
    main.Hide();
}

// The shown top-level window of a thread, or null.
HWND ShownWindowOf(DWORD threadId) {
    // Keeps the first visible window; returning FALSE stops EnumThreadWindows at it.
    HWND found = nullptr;
    ::EnumThreadWindows(
        threadId,
        [](HWND wnd, LPARAM out) -> BOOL {
            if (!::IsWindowVisible(wnd)) return TRUE;
            *reinterpret_cast<HWND*>(out) = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(MessageForm, AnotherThreadGetsTheSystemsBox) {
    // Atomics, because the worker writes these values and the main thread reads them.
    std::atomic<DWORD> threadId{0};
    std::atomic<int> answer{0};
    std::thread worker([&] {
        threadId = ::GetCurrentThreadId();
        answer = Application->MessageBox("From the worker", "Appdeck", MB_OKCANCEL);
    });
    HWND box = nullptr;
    // The main thread keeps pumping while it waits; the condition also assigns the window it found
    // to box.
    test::PumpUntil([&] { return threadId && (box = ShownWindowOf(threadId)) != nullptr; });
    wchar_t name[32] = {};
    // If no box was found, name stays empty and the check below fails instead of posting to a null
    // window.
    if (box) {
        ::GetClassNameW(box, name, 32);
        ::PostMessageW(box, WM_CLOSE, 0, 0);  // Cancel, whatever the box
    }
    // The join makes the worker's answer final before it is checked.
    worker.join();
    // "#32770" is the window class of the standard dialog that the system's MessageBox shows.
    EXPECT_STREQ(name, L"#32770");
    EXPECT_EQ(answer, IDCANCEL);
}

}  // namespace
}  // namespace ad
