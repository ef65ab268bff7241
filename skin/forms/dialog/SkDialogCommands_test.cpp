// The standard dialog's answers to the private skin commands, on an ownerless
// dialog in a flat skin and in one whose dialog background is a gradient:
// the answers by command, the background a child asks for (as an image and
// painted into its DC) at the client's place in the window image, and the
// commands that make the title render anew.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "framework/testkit/PrintTestKit.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;
using adapters::TSkMainWnd;

// A vertical red-to-blue gradient fills the dialog's background; the section gives its own font.
std::string GradientDialogKeys() {
    const std::string data = std::to_string(0x0000FF) + ";" + std::to_string(0xFF0000) + ";100;0;0";
    return "GRADIENTPERCENT=100\r\nHOTGRADIENTPERCENT=100\r\nGRADIENTDATA=" + data + "\r\nHOTGRADIENTDATA=" + data +
           "\r\nGIVEOWNFONT=1\r\n";
}

LRESULT Command(HWND wnd, int command, unsigned argument = 0, LPARAM lParam = 0) {
    return ::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(command, argument), lParam);
}

TEST(SkinnedDialogCommands, EachCommandIsAnsweredForAFlatAndAGradientBackground) {
    TFormSkinFixture skin;
    skin.Write("Gradient", FormSkin(true, kFormColor, false, GradientDialogKeys()));
    for (const char* skinName : {"Forms", "Gradient"}) {
        SCOPED_TRACE(skinName);
        skin.Manager->SetSkinName(skinName);
        const bool gradient = std::string(skinName) == "Gradient";
        TShownDialog dialog;
        ASSERT_NE(dialog.adapter, nullptr);
        const POINT origin = dialog.ClientOrigin();
        const RECT client = dialog.Client();
        RECT wr{};
        ::GetWindowRect(dialog.wnd, &wr);
        const int formSection = skin.Manager->Skin()->SectionIndexOf("FORM");
        struct Case {
            const char* name;
            int command;
            unsigned argument;
            std::optional<LRESULT> answer;  // none: not asked for this skin
        };
        const Case cases[] = {
            {"client offset", SKC_GETCLIENTOFFSET, 0, MAKELONG(origin.x, origin.y)},
            {"border width", SKC_GETBORDERWIDTH, 0, ((wr.right - wr.left) - client.right) / 2},
            {"own background", SKC_HASOWNBG, 0, gradient ? 1 : 0},
            {"painting suspended", SKC_SETUPDATING, 1, 0},
            {"is updating", SKC_ISUPDATING, 0, 1},
            {"painting resumed", SKC_SETUPDATING, 0, 0},
            {"is not updating", SKC_ISUPDATING, 0, 0},
            // The colour children are told is the one the client shows.
            {"background colour", SKC_GETBGCOLOR, 0,
             gradient ? std::nullopt
                      : std::optional<LRESULT>(LRESULT(ColorToRGB(TColor(ad::test::ShownPixel(dialog.wnd, 4, 4)))))},
        };
        for (const Case& c : cases)
            if (c.answer) {
                EXPECT_EQ(Command(dialog.wnd, c.command, c.argument), *c.answer) << c.name;
            }

        // Only the section that gives its own font is named as the children's background section.
        TSkSectionQuery query;
        query.Bounds = {0, 0, 10, 10};
        const LRESULT found = Command(dialog.wnd, SKC_FINDBGSECTION, 0, reinterpret_cast<LPARAM>(&query));
        if (gradient) {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(query.SectionIndex, formSection);
        }
    }
}

TEST(SkinnedDialogCommands, AChildsBackgroundIsTheWindowImageAtTheClientsPlace) {
    TFormSkinFixture skin;
    skin.Write("Gradient", FormSkin(true, kFormColor, false, GradientDialogKeys()));
    skin.Manager->SetSkinName("Gradient");
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    const POINT origin = dialog.ClientOrigin();
    const RECT client = dialog.Client();
    const POINT points[] = {{0, 0}, {client.right / 2, client.bottom / 2}, {client.right - 1, client.bottom - 1}};

    // As an image: the answer starts at the client's origin.
    TSkParentBgRequest image;
    const int builds = dialog.adapter->CacheBuilds();
    Command(dialog.wnd, SKC_GETPARENTBG, 0, reinterpret_cast<LPARAM>(&image));
    EXPECT_EQ(dialog.adapter->CacheBuilds(), builds) << "an unchanged window answers from the image it has";
    ASSERT_EQ(image.Kind, pbImage);
    EXPECT_EQ(image.OffsetX, origin.x);
    EXPECT_EQ(image.OffsetY, origin.y);
    for (const POINT p : points)
        EXPECT_EQ(GetPixel32(image.Bmp, image.OffsetX + p.x, image.OffsetY + p.y) & 0xFFFFFFu,
                  Rgb(ad::test::ShownPixel(dialog.wnd, p.x, p.y)))
            << p.x << "," << p.y;

    // Painted into the child's DC: the client's pixels, not the frame's.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    TSkinCacheImage target;
    ASSERT_TRUE(target.SetSize(client.right, client.bottom));
    SelectObjectScope selected(dc.Get(), target.Handle());
    TSkParentBgRequest paint;
    paint.PaintIntoDC = 1;
    paint.DC = dc.Get();
    paint.DestRect = {0, 0, client.right, client.bottom};
    Command(dialog.wnd, SKC_GETPARENTBG, 0, reinterpret_cast<LPARAM>(&paint));
    ::GdiFlush();
    for (const POINT p : points)
        EXPECT_EQ(GetPixel32(target.View(), p.x, p.y) & 0xFFFFFFu, Rgb(ad::test::ShownPixel(dialog.wnd, p.x, p.y)))
            << p.x << "," << p.y;
}

TEST(SkinnedDialogCommands, ReleasedTitleCachesAndARefreshRenderTheWindowAnew) {
    TFormSkinFixture skin;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    const int before = dialog.adapter->CacheBuilds();
    dialog.RepaintFrame();
    EXPECT_EQ(dialog.adapter->CacheBuilds(), before) << "an unchanged window keeps its image";
    Command(dialog.wnd, 28);
    dialog.RepaintFrame();
    EXPECT_EQ(dialog.adapter->CacheBuilds(), before + 1);
    Command(dialog.wnd, SKC_SKINREFRESH, 0, reinterpret_cast<LPARAM>(skin.Manager.get()));
    ad::test::PumpPending();
    EXPECT_EQ(dialog.adapter->CacheBuilds(), before + 2);
}

// What a dialog shows of its skin: its region and system menu style (taken
// off while skinned), its height (grown by the skin's taller title), the
// client as it shows and, where skinned, in the window image.
struct TDialogLook {
    bool Region = false;
    bool SysMenu = false;
    int Height = 0;
    uint32_t Client = 0;
    uint32_t ImageClient = 0;

    static TDialogLook Of(const TShownDialog& dialog) {
        TDialogLook look;
        HWND wnd = dialog.wnd;
        dialog.RepaintFrame();
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        look.Region = ::GetWindowRgn(wnd, region.Get()) != ERROR;
        look.SysMenu = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU) != 0;
        RECT wr{};
        ::GetWindowRect(wnd, &wr);
        look.Height = wr.bottom - wr.top;
        look.Client = Rgb(ad::test::ShownPixel(wnd, 4, 4));
        if (look.Region && dialog.adapter && !dialog.adapter->SkinData()->CacheEmpty()) {
            const POINT origin = dialog.ClientOrigin();
            look.ImageClient = CachePixel(*dialog.adapter, origin.x + 4, origin.y + 4);
        }
        return look;
    }
    bool operator==(const TDialogLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TDialogLook& l) {
    return out << "region " << l.Region << ", system menu " << l.SysMenu << ", height " << l.Height << ", client "
               << std::hex << l.Client << ", image client " << l.ImageClient << std::dec;
}

// The broadcasts pass a hidden dialog by: a modeless dialog hidden while the
// skin changes (to one with a taller title), is removed or is recoloured
// hears of it as it shows again, without being activated (by ShowWindow or
// by a window position change), and shows in the skin on screen, as a
// dialog made then does.
TEST(SkinnedDialogCommands, ADialogHiddenAcrossAChangeShowsInTheSkinOnScreen) {
    using TChange = void (*)(TSkinManager&);
    const struct {
        const char* name;
        const char* slug;  // of the screenshot's name
        TChange change;
    } changes[] = {
        {"skin change", "skin_change", [](TSkinManager& m) { m.SetSkinName("Tall"); }},
        {"removal", "removal", [](TSkinManager& m) { m.SetActive(false); }},
        {"hue change", "hue_change", [](TSkinManager& m) { m.SetHueOffset(120); }},
    };
    for (const bool byPosition : {false, true})
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (byPosition ? ", shown by a position change" : ", shown"));
            TFormSkinFixture skin;
            skin.Write("Tall", FormSkin(true, kOtherFormColor, false, "", false, 40));
            TDialogLook seen;
            TDialogLook before;
            {
                TShownDialog dialog;
                ASSERT_NE(dialog.adapter, nullptr);
                before = TDialogLook::Of(dialog);
                ::ShowWindow(dialog.wnd, SW_HIDE);
                ad::test::PumpPending();
                c.change(*skin.Manager);
                ad::test::PumpPending();
                if (byPosition)
                    ::SetWindowPos(dialog.wnd, nullptr, 0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                else ::ShowWindow(dialog.wnd, SW_SHOWNA);
                ad::test::PumpPending();
                ASSERT_TRUE(::IsWindowVisible(dialog.wnd));
                seen = TDialogLook::Of(dialog);
                if (!byPosition) ad::test::SaveScreenshot(dialog.wnd, std::string("dialog_shown_after_") + c.slug);
            }
            ad::test::PumpPending();
            TShownDialog fresh;
            EXPECT_EQ(seen, TDialogLook::Of(fresh));
            EXPECT_NE(seen, before) << "the change shows";
        }
}

}  // namespace
}  // namespace ad::skin::forms
