// Test support of the skinned menus: a fixture skin whose menu sections each
// have a colour of their own (frame, icon column, item states, caption
// items, divider, a two-state check glyph), loaded by a default manager with
// the form skinning's links, and the popup-menu window found while open.
// With a form section too, the forms shown while it is loaded are skinned;
// with see-through items, an item in its normal state shows the frame and its
// icon column under it.
#pragma once

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "framework/Menus.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/SkinMenus.h"
#include "testsupport/TempFolder.h"

namespace ad::skin::forms::test {

// Colours with equal red and blue: the same value as a TColor and as 0xRRGGBB.
constexpr TColor kMenuFrame = 0xE0E0E0, kMenuBorder = 0x505050, kIcoLine = 0xC8C8C8;
constexpr TColor kItemNormal = 0xF8F8F8, kItemSelected = 0x30B030, kItemText = 0x101010, kItemSelectedText = 0xFFFFFF;
constexpr TColor kCaptionItem = 0x906090, kDivider = 0x707070;
constexpr TColor kCheckNormal = 0x802080, kCheckSelected = 0xC040C0;
constexpr TColor kMenuForm = 0x609060;
constexpr int kCheckSize = 10, kMenuBorderWidth = 3;

struct TMenuSkinOptions {
    bool Form = false;
    bool SeeThroughItems = false;
    // The frame's body a gradient between two colours other than its own
    // (kMenuFrame then shows only where something paints the flat colour).
    bool GradientFrame = false;
};
constexpr TColor kFrameGradientFrom = 0x3040F0, kFrameGradientTo = 0x30F040;

inline std::vector<uint8_t> MenuSkin(TMenuSkinOptions options = {}) {
    auto c = [](TColor colour) { return std::to_string(colour); };
    std::string ini =
        "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
        "[MAINMENU]\r\nSTATES=1\r\nCOLOR=" + c(kMenuFrame) + "\r\nBORDERSMASK=!MB.BMP!1!0!0!3!3!3!3\r\n" +
        std::string(options.GradientFrame ? "GRADIENTPERCENT=100\r\nGRADIENTDATA=" + c(kFrameGradientFrom) + ";" +
                                                c(kFrameGradientTo) + ";100;0;0\r\n"
                                          : "") +
        "[ICOLINE]\r\nSTATES=1\r\nCOLOR=" + c(kIcoLine) + "\r\n"
        "[MENUITEM]\r\nSTATES=2\r\nCOLOR=" + c(kItemNormal) + "\r\nHOTCOLOR=" + c(kItemSelected) +
        "\r\nFONTCOLOR=" + c(kItemText) + "\r\nHOTFONTCOLOR=" + c(kItemSelectedText) + "\r\nCHECK=!CK.BMP!2\r\n" +
        std::string(options.SeeThroughItems ? "TRANSPARENCY=100\r\n" : "") +
        "[MENUCAPTION]\r\nSTATES=1\r\nCOLOR=" + c(kCaptionItem) + "\r\nFONTCOLOR=16777215\r\n"
        "[DIVIDER]\r\nSTATES=1\r\nCOLOR=" + c(kDivider) + "\r\n"
        "[EXTRALINE]\r\nSTATES=1\r\nCOLOR=4210752\r\nFONTCOLOR=16777215\r\n";
    if (options.Form) ini += "[FORM]\r\nSTATES=1\r\nCOLOR=" + c(kMenuForm) + "\r\n";
    // The border mask: 9 x 9, a 3-pixel border of the border colour.
    std::vector<uint32_t> border(81);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) border[size_t(y * 9 + x)] = (x < 3 || x > 5 || y < 3 || y > 5) ? kMenuBorder : kMenuFrame;
    std::vector<uint32_t> check(size_t(2 * kCheckSize * kCheckSize));
    for (int y = 0; y < kCheckSize; ++y)
        for (int x = 0; x < 2 * kCheckSize; ++x)
            check[size_t(y * 2 * kCheckSize + x)] = x < kCheckSize ? kCheckNormal : kCheckSelected;
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"MB.BMP", bmptest::Bmp(9, 9, border)},
                          {"CK.BMP", bmptest::Bmp(2 * kCheckSize, kCheckSize, check)}});
}

// The default manager with the menu skin (and its form section when asked)
// and the form skinning's links.
class TMenuSkinFixture {
public:
    explicit TMenuSkinFixture(TMenuSkinOptions options = {}) {
        TSkinEngineLinks links;
        AddFormSkinningLinks(links);
        InstallSkinEngineLinks(links);
        const std::vector<uint8_t> skin = MenuSkin(options);
        std::ofstream(dir_.Path() + "Menus.asz", std::ios::binary)
            .write(reinterpret_cast<const char*>(skin.data()), std::streamsize(skin.size()));
        Manager = std::make_unique<TSkinManager>(nullptr);
        Manager->Effects.SetAllowAnimation(false);
        Manager->SetSkinDirectory(dir_.Path().substr(0, dir_.Path().size() - 1));
        Manager->SetSkinName("Menus");
    }
    ~TMenuSkinFixture() {
        Manager.reset();
        InstallSkinEngineLinks({});
    }
    TMenuSkinFixture(const TMenuSkinFixture&) = delete;
    TMenuSkinFixture& operator=(const TMenuSkinFixture&) = delete;
    TSkinableMenus& Menus() { return *dynamic_cast<TSkinableMenus*>(Manager->SkinableMenus()); }

    std::unique_ptr<TSkinManager> Manager;

private:
    ad::test::TempDir dir_;
};

// The open popup-menu window of this thread, null when none.
inline HWND OpenPopupWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            char name[16] = {};
            ::GetClassNameA(wnd, name, sizeof name);
            if (std::string(name) == "#32768" && ::IsWindowVisible(wnd)) {
                *reinterpret_cast<HWND*>(data) = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace ad::skin::forms::test
