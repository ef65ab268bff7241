// What the engine's animations take from a skinned form: its image with the
// children painted in, the snapshot form over it, and the form-state flags
// that hold its alignment.
#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormServices.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// Compared through Rgb, which swaps its outer bytes to match the pixels read back.
constexpr TColor kPanelColor = 0x2040C0;

// A form with a coloured panel at (20, 30), 60 x 40 of its client area.
struct TFormWithPanel {
    // Pumping pending messages after the show lets the form and panel paint before any test reads
    // pixels.
    TFormWithPanel() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(60, 60, 300, 200);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(20, 30, 60, 40);
        panel->SetColor(kPanelColor);
        form->Show();
        ad::test::PumpPending();
    }
    // Hiding happens here; the unique_ptr then frees the form, and with it the panel it owns.
    ~TFormWithPanel() { form->Hide(); }
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
};

// Swaps the low and high bytes: 0x2040C0 becomes 0xC04020, the order the low 24 bits of GetPixel32
// are compared in.
uint32_t Rgb(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

TEST(SkinFormServices, TheFormImageHoldsItsChildrenAtTheClientOffset) {
    TFormSkinFixture skin;
    TFormWithPanel f;
    TSkinProvider* provider = ProviderOf(*f.form);
    ASSERT_NE(provider, nullptr);
    // Counted before the image exists; the inner block frees the image before the count is checked
    // again, so a leaked GDI object fails the test.
    const long gdi = LiveGdiObjects();
    {
        std::unique_ptr<TSkinCacheImage> image = provider->Painter().CopyFormImage();
        ASSERT_TRUE(image && !image->Empty());
        EXPECT_EQ(image->Width(), provider->Metrics().ImageWidth());
        // Panel left 20 plus 30 of its 60 width, and panel top 30 plus 20 of its 40 height: the
        // panel's middle, shifted by the client offset.
        const int x = provider->Metrics().ClientOffsetX() + 20 + 30, y = provider->Metrics().ClientOffsetY() + 30 + 20;
        EXPECT_EQ(GetPixel32(image->View(), x, y) & 0xFFFFFFu, Rgb(kPanelColor));
        // The alpha byte must be full.
        EXPECT_EQ(GetPixel32(image->View(), x, y) >> 24, 255u) << "opaque without an extended border";
        // Outside the panel the image keeps the form's own pixels.
        const int fx = provider->Metrics().ClientOffsetX() + 200, fy = provider->Metrics().ClientOffsetY() + 100;
        // Client point (200, 100) lies outside the panel's 20..80 by 30..70.
        EXPECT_NE(GetPixel32(image->View(), fx, fy) & 0xFFFFFFu, Rgb(kPanelColor));
    }
    EXPECT_EQ(LiveGdiObjects(), gdi);
}

// The labels' text is in the image too, over the form's own background.
TEST(SkinFormServices, TheFormImageHoldsTheLabelsText) {
    TFormSkinFixture skin;
    TFormWithPanel f;
    auto* label = new TLabel(f.form.get());
    label->SetParent(f.form.get());
    label->SetBounds(120, 40, 100, 20);
    label->SetCaption("Label text");
    ad::test::PumpPending();
    TSkinProvider* provider = ProviderOf(*f.form);
    ASSERT_NE(provider, nullptr);
    ASSERT_TRUE(provider->PrepareCache());
    const TImageView32 cache = provider->SkinData->CacheImage->View();
    // Read from the cache, which lacks the children, at client (230, 50): right of the label's
    // 120..220, on plain form background.
    const uint32_t background = GetPixel32(cache, provider->Metrics().ClientOffsetX() + 230, provider->Metrics().ClientOffsetY() + 50);
    std::unique_ptr<TSkinCacheImage> image = provider->Painter().CopyFormImage();
    ASSERT_TRUE(image && !image->Empty());
    int ink = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x)
            ink += (GetPixel32(image->View(), provider->Metrics().ClientOffsetX() + 120 + x,
                               provider->Metrics().ClientOffsetY() + 40 + y) &
                    0xFFFFFFu) != (background & 0xFFFFFFu);
    // More than 20 pixels differing from that background count as the caption's text.
    EXPECT_GT(ink, 20);
}

TEST(SkinFormServices, AStandInControlShowsTheSkinnedFormsImageBeneathIt) {
    TFormSkinFixture skin;
    TFormWithPanel f;
    auto* label = new TLabel(f.form.get());
    label->SetParent(f.form.get());
    label->SetBounds(120, 40, 80, 20);
    label->SetCaption("Label");
    TSkinProvider* provider = ProviderOf(*f.form);
    ASSERT_NE(provider, nullptr);
    ::RedrawWindow(f.form->Handle(), nullptr, nullptr, kRedrawFrameNow);
    ASSERT_TRUE(provider->PrepareCache());
    TSkinCacheImage target(80, 20);
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    // The 80 x 20 target matches the label and is selected into the memory DC, so the painter
    // writes straight into it.
    HGDIOBJ old = ::SelectObject(dc.Get(), target.Handle());
    const long gdi = LiveGdiObjects();
    EXPECT_TRUE(PaintSkinnedParentBackground(*label, dc.Get(), RECT{0, 0, 80, 20}));
    EXPECT_EQ(LiveGdiObjects(), gdi);
    ::SelectObject(dc.Get(), old);
    const TImageView32 cache = provider->SkinData->CacheImage->View();
    // Two corners and the middle of the label must equal the cache at the label's place, offset by
    // the client origin.
    for (auto [x, y] : {std::pair{0, 0}, {79, 19}, {40, 10}})
        EXPECT_EQ(GetPixel32(target.View(), x, y) & 0xFFFFFFu,
                  GetPixel32(cache, provider->Metrics().ClientOffsetX() + 120 + x,
                             provider->Metrics().ClientOffsetY() + 40 + y) &
                      0xFFFFFFu)
            << x << "," << y;

    // Beneath a control of an unskinned parent nothing is painted.
    auto* inner = new TLabel(f.form.get());
    // The panel is unskinned, so the painter refuses before touching the DC.
    inner->SetParent(f.panel);
    inner->SetBounds(2, 2, 20, 10);
    OwnedMemoryDC other(::CreateCompatibleDC(nullptr));
    // No bitmap is selected into this DC; the call is expected to return false without drawing.
    EXPECT_FALSE(PaintSkinnedParentBackground(*inner, other.Get(), RECT{0, 0, 20, 10}));
}

TEST(SkinFormServices, MinimiseAndRestoreAnimationsHoldTheFormsAlignment) {
    TFormSkinFixture skin;
    TFormWithPanel f;
    TSkinProvider* provider = ProviderOf(*f.form);
    ASSERT_NE(provider, nullptr);
    f.panel->SetAlign(TAlign::alClient);
    const int width = f.panel->Width();
    // Both animation flags are set, so the resize below must not realign the client-aligned panel.
    provider->SetFormState(kFsMinimizing);
    provider->SetFormState(kFsMinimizing | kFsRestoring);
    f.form->SetBounds(60, 60, 360, 200);
    EXPECT_EQ(f.panel->Width(), width) << "held while an animation runs";
    // With one flag still set, alignment stays held.
    provider->SetFormState(kFsRestoring);
    EXPECT_EQ(f.panel->Width(), width);
    provider->SetFormState(0);
    // Clearing the last flag realigns, and the panel takes the wider 360 form width.
    EXPECT_GT(f.panel->Width(), width) << "aligned again when the last one ends";
    EXPECT_EQ(provider->FormState(), 0u);
}

TEST(SkinFormServices, TheSnapshotFormCoversTheWindowAndIsNeverSkinned) {
    TFormSkinFixture skin;
    TFormWithPanel f;
    HWND wnd = f.form->Handle();
    std::unique_ptr<TSkGlowForm> snapshot = CreateSnapshotForm(wnd);
    ASSERT_TRUE(snapshot);
    HWND shot = snapshot->Handle();
    RECT a{}, b{};
    ::GetWindowRect(wnd, &a);
    ::GetWindowRect(shot, &b);
    // The snapshot must sit exactly over the form's window rectangle.
    EXPECT_TRUE(::EqualRect(&a, &b));
    EXPECT_TRUE(::GetWindowLongPtrW(shot, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(::GetWindowLongPtrW(shot, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(::IsWindowVisible(shot));
    // Showing it must not take activation from the form.
    EXPECT_NE(::GetActiveWindow(), shot);
    ad::test::PumpPending();
    // Even after pending messages run, the snapshot gets no provider of its own.
    EXPECT_EQ(TSkinProvider::OfWindow(shot), nullptr);
    // A null window yields no snapshot.
    EXPECT_FALSE(CreateSnapshotForm(nullptr));
}

}  // namespace
}  // namespace ad::skin::forms
