// The standard dialog's answers to the private skin commands, on an ownerless
// dialog in a flat skin and in one whose dialog background is a gradient:
// the answers by command, the background a child asks for (as an image and
// painted into its DC) at the client's place in the window image, and the
// commands that make the title render anew.
#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace ad::skin::forms
