// The main window minimised with its title's glyph and restored by a double
// click on the stub the display shows of it, through the X server as a
// user's mouse does it: every part of it, the page of views 2 and 3
// included, shows what it paints afresh.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/forms/TfrmAppdeck.h"
#include "base/WinText.h"
#include "framework/SysUtils.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WaitMarkers.h"

namespace ad {
namespace {

// Where a window shows something other than what it paints when asked to
// paint again: the count of such pixels of its client and the box around them.
struct TStale {
    int Count = 0;
    RECT Box{LONG_MAX, LONG_MAX, -1, -1};
};

TStale StaleClientPixels(HWND wnd) {
    const test::TPrintedImage shown = test::ClientPixels(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const test::TPrintedImage painted = test::ClientPixels(wnd);
    TStale stale;
    for (int y = 0; y < painted.Height; ++y)
        for (int x = 0; x < painted.Width; ++x)
            if (shown.At(x, y) != painted.At(x, y)) {
                ++stale.Count;
                stale.Box = {std::min(stale.Box.left, LONG(x)), std::min(stale.Box.top, LONG(y)),
                             std::max(stale.Box.right, LONG(x)), std::max(stale.Box.bottom, LONG(y))};
            }
    return stale;
}

TEST(MainWindowRestore, RestoredFromItsMinimisedStubEveryPartShowsItsFreshPaint) {
    test::TempDir base;
    ForceDirectories(base.File("ADCat"));
    test::WriteFileBytes(base.File("ADCat\\Tools.dat"), "[Tool]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\n");
    test::WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\nViewStyle=2\r\n");
    std::unique_ptr<TfrmAppdeck> form(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
    TfrmAppdeck& f = *form;
    f.Show();
    test::PumpPending();
    f.lstCat->SetItemIndex(0);
    f.lstCatClick(f.lstCat);
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    ASSERT_TRUE(test::PumpUntilPainted(f.Handle())) << "the window's paints did not end";

    // The four corner pixels of each toolbar button of views 2 and 3, where
    // the button's mask lets the page beneath it show.
    const auto corners = [&] {
        std::vector<COLORREF> shown;
        for (TWinControl* b : {f.button5, f.btnft, f.button7, f.button9, f.btnProp, f.btnedit, f.btnremove,
                               f.btnAppPath, f.btnCS, f.btnCLoc, f.btnVirTot, f.btnHash}) {
            const test::TPrintedImage image = test::ClientPixels(b->Handle());
            for (const POINT& c : {POINT{0, 0}, POINT{image.Width - 1, 0}, POINT{0, image.Height - 1},
                                   POINT{image.Width - 1, image.Height - 1}})
                shown.push_back(image.At(c.x, c.y));
        }
        return shown;
    };
    const std::vector<COLORREF> cornersBefore = corners();

    skin::forms::TSkinProvider* p = skin::forms::TSkinProvider::OfWindow(f.Handle());
    ASSERT_TRUE(p && p->BorderForm() && p->BorderForm()->Handle());
    RECT image{};
    ::GetWindowRect(p->BorderForm()->Handle(), &image);
    const TRect& min = p->Captions().Element(skin::forms::ceMin).Rect;
    const POINT glyph{image.left + (min.Left + min.Right) / 2, image.top + (min.Top + min.Bottom) / 2};
    ASSERT_TRUE(test::RunXTool("mousemove " + test::XAt(glyph) + " click 1")) << "xdotool is missing: scripts/test.sh installs it";
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsIconic(f.Handle()) != FALSE; }, 5000));
    // The stub painted and at its place on the display: this thread's
    // requests have gone to the X server before xdotool's clicks.
    ASSERT_TRUE(test::PumpUntilPainted(f.Handle())) << "the stub's paint did not end";
    ASSERT_TRUE(test::PumpDisplayEvents());

    RECT stub{};
    ::GetWindowRect(f.Handle(), &stub);
    const POINT middle{(stub.left + stub.right) / 2, (stub.top + stub.bottom) / 2};
    ASSERT_TRUE(test::RunXTool("mousemove " + test::XAt(middle) + " click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(test::PumpUntil([&] { return !::IsIconic(f.Handle()); }, 5000)) << "stub at " << test::XAt(middle);
    // What the restore painted is read once nothing waits to be painted.
    ASSERT_TRUE(test::PumpUntilPainted(f.Handle())) << "the restore's paints did not end";
    test::SaveScreenshot(f.Handle(), "frmAppdeck-restored.bmp");

    // The page of views 2 and 3 lies inside the tab control's frame.
    RECT area{};
    ::GetClientRect(f.PageControl1->Handle(), &area);
    ::SendMessageW(f.PageControl1->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    RECT sheet{};
    ::GetWindowRect(f.vs2Sht->Handle(), &sheet);
    ::MapWindowPoints(nullptr, f.PageControl1->Handle(), reinterpret_cast<POINT*>(&sheet), 2);
    EXPECT_EQ(sheet.right, area.right);
    EXPECT_EQ(sheet.bottom, area.bottom);
    for (TWinControl* part : {static_cast<TWinControl*>(f.vs2Sht), static_cast<TWinControl*>(f.PageControl1),
                              static_cast<TWinControl*>(&f)}) {
        SCOPED_TRACE(part == &f ? std::string("the window") : part->Name);
        const TStale stale = StaleClientPixels(part->Handle());
        EXPECT_EQ(stale.Count, 0) << "from (" << stale.Box.left << ", " << stale.Box.top << ") to (" << stale.Box.right
                                  << ", " << stale.Box.bottom << ")";
    }
    EXPECT_EQ(corners(), cornersBefore);
    form.reset();
    test::PumpPending();
}

}  // namespace
}  // namespace ad
