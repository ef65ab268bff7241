// A combo box of a skinned standard dialog beside one of a skinned form: the
// dialog's drop-down list keeps the system's colours and its drop-down
// combo's button the system button's width, where the form's combo takes the
// skin's list colours and the wider button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;
using adapters::TSkComboBoxWnd;
using adapters::TSkMainWnd;

// The skin's list (EDIT) colours, neither of them a system colour here.
constexpr TColor kListColor = 0x3080C0, kListInk = 0x104020;

// The form skin with the sections the combo and its list paint with.
std::vector<uint8_t> ComboSkin() {
    const std::string sections = "[EDIT]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kListColor) +
                                 "\r\nFONTCOLOR=" + std::to_string(kListInk) +
                                 "\r\n[COMBOBOX]\r\nSTATES=1\r\nCOLOR=" + std::to_string(0x60A060) + "\r\n";
    return FormSkin(true, kFormColor, false, sections);
}

enum : int { kDropDown = 101, kDropDownList, kSimple };

// The dialog's combos, three items each, made as a template's are.
INT_PTR CALLBACK ComboDialogProc(HWND wnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    auto combo = [wnd](int id, DWORD style, int x, int y, int height) {
        HWND c = ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, x, y, 100, height,
                                   wnd, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
        for (const wchar_t* item : {L"One", L"Two", L"Three"})
            ::SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        ::SendMessageW(c, CB_SETCURSEL, 0, 0);
    };
    combo(kDropDown, CBS_DROPDOWN, 10, 10, 120);
    combo(kDropDownList, CBS_DROPDOWNLIST, 10, 40, 120);
    combo(kSimple, CBS_SIMPLE, 120, 10, 80);
    return TRUE;
}

HWND ListOf(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ::GetComboBoxInfo(combo, &info);
    return info.hwndList;
}

// What the combo answers its list's colour question with: the text and
// background colours it leaves in the DC.
struct TListReply {
    COLORREF Ink = CLR_INVALID, Back = CLR_INVALID;
};
TListReply ListReply(HWND combo) {
    HWND list = ListOf(combo);
    WindowDC dc(list);
    ::SendMessageW(combo, WM_CTLCOLORLISTBOX, WPARAM(dc.Get()), LPARAM(list));
    return {::GetTextColor(dc.Get()), ::GetBkColor(dc.Get())};
}

// The background of the list's last item (not the selected first one), near
// its right end, as the list shows it while dropped down.
COLORREF ShownItemBackground(HWND combo) {
    ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = ListOf(combo);
    ::UpdateWindow(list);
    ad::test::PumpPending();
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    const COLORREF shown = ad::test::ShownPixel(list, item.right - 3, (item.top + item.bottom) / 2);
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    ad::test::PumpPending();
    return shown;
}

TEST(SkinnedDialogs, ADialogsComboKeepsTheSystemsListColoursAndDropDownButtonWidth) {
    TFormSkinFixture skin;
    skin.Write("Combos", ComboSkin());
    skin.Manager->SetSkinName("Combos");
    skin.Manager->ThirdParty.SetText(akComboBox, "TComboBox");
    const int scrollWidth = skin.Manager->EffectiveScrollWidth();

    // The form's combo, adapted from the manager's list.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(300, 60, 220, 120);
    auto* formCombo = new TComboBox(form.get());
    formCombo->SetParent(form.get());
    formCombo->SetBounds(10, 10, 120, 24);
    for (const char* item : {"One", "Two", "Three"}) formCombo->Items().Add(item);
    formCombo->SetItemIndex(0);
    form->Show();
    ad::test::PumpPending();

    TShownDialog dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, &ComboDialogProc);
    ASSERT_NE(dialog.adapter, nullptr);

    const COLORREF skinBack = ColorToRGB(kListColor), skinInk = ColorToRGB(kListInk);
    const COLORREF systemBack = ::GetSysColor(COLOR_WINDOW), systemInk = ::GetSysColor(COLOR_WINDOWTEXT);
    const struct Case {
        const char* name;
        HWND combo;
        int buttonWidth;
        bool dropsDown;
        COLORREF back, ink;  // of the list's items
    } cases[] = {
        {"form's drop-down", formCombo->Handle(), scrollWidth + 2, true, skinBack, skinInk},
        {"dialog's drop-down", ::GetDlgItem(dialog.wnd, kDropDown), scrollWidth, true, systemBack, systemInk},
        {"dialog's drop-down list", ::GetDlgItem(dialog.wnd, kDropDownList), scrollWidth + 2, true, systemBack,
         systemInk},
        {"dialog's simple", ::GetDlgItem(dialog.wnd, kSimple), 0, false, systemBack, systemInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* adapter = dynamic_cast<TSkComboBoxWnd*>(TSkMainWnd::GetAdapter(c.combo));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->ButtonRect().Width(), c.buttonWidth);
        if (c.dropsDown) {
            EXPECT_EQ(ShownItemBackground(c.combo), c.back);
        }
        const TListReply reply = ListReply(c.combo);
        ASSERT_NE(adapter->ListAdapter(), nullptr);
        // What the list's adapter erases and frames the list on.
        EXPECT_EQ(ColorToRGB(adapter->ListAdapter()->BackColor()), c.back);
        EXPECT_EQ(reply.Back, c.back);
        EXPECT_EQ(reply.Ink, c.ink);
    }
    form->Hide();
}

}  // namespace
}  // namespace ad::skin::forms
