// Tests of the skin tables: frame sizes, first-match lookups and parent chains
// (cycles included), the common indexes and their fallbacks, the palette and
// synthetic sections, scaled masks, corner transparency and the colour
// transforms. Skins are built in memory.
#include "skin/engine/skinfile/SkinTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "skin/engine/image/SkinTypes.h"

namespace ad::skin {
namespace {

// Builds a bare section record with only its name, parent name and state count set; by default it
// has no parent and three states, and every other field keeps its default.
TSkinGeneralData MakeSection(const std::string& name, const std::string& parent = "", int states = 3) {
    TSkinGeneralData s;
    s.ClassName = name;
    s.ParentClass = parent;
    s.States = states;
    return s;
}

// A mask in the master bitmap, as the "@" form gives it.
int AddShort(TSkinTables& t, const std::string& section, const std::string& key, TRect r, int count = 1,
             int type = 0, uint8_t mode = dmGlyph) {
    // Looks the section index up by name at call time, so the section has to be added before its
    // masks for the mask to carry that index; draw flags are always passed as 0.
    return t.AddMask(t.SectionIndexOf(section), section, key, r, count, type, 0, mode);
}

// Copies Width*Height*4 bytes starting at Data(), so two images can be compared whole with ==; the
// products are taken in size_t so large sizes do not overflow int.
std::vector<uint8_t> Bytes(const TBitmap32& b) {
    return std::vector<uint8_t>(b.Data(), b.Data() + size_t(b.Width()) * size_t(b.Height()) * 4);
}

// Every pixel is written through the bitmap's view, one by one.
std::shared_ptr<TBitmap32> Filled(int w, int h, uint32_t pixel) {
    auto b = std::make_shared<TBitmap32>(w, h);
    TImageView32 v = b->View();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel32(v, x, y, pixel);
    return b;
}

uint32_t Px(const TBitmap32& b, int x, int y) {
    // GetPixel32 reads through a view taken from a non-const bitmap, so the const is cast away;
    // the pixel is only read.
    TBitmap32& m = const_cast<TBitmap32&>(b);
    return GetPixel32(m.View(), x, y);
}

// System colours with a distinct value per index.
bool FakeSysColor(int index, uint32_t& color) {
    // Always succeeds, and index n gives n in all three bytes, so index 13 gives 0x0D0D0D; an
    // expected palette value therefore shows which system colour index was asked for.
    color = 0x010101u * uint32_t(index);
    return true;
}
// Installs FakeSysColor for the scope of one test and puts the earlier resolver back in the
// destructor, so a test cannot leave the fake resolver behind.
class SysColors {
public:
    SysColors() : previous_(SetSysColorResolver(FakeSysColor)) {}
    ~SysColors() { SetSysColorResolver(previous_); }

private:
    TSysColorResolver previous_;
};

// ---------------------------------------------------------------------------

TEST(SkinTables, FrameSizes) {
    // R is the mask rectangle, Count its image count, Type its mask type, and W and H the frame
    // size expected from MaskFrameSize.
    struct Case {
        TRect R;
        int Count, Type, W, H;
    } cases[] = {
        {{0, 0, 30, 20}, 3, 0, 10, 20},   // @0000@0000@0030@0020@3@0
        {{0, 0, 10, 40}, 1, 1, 10, 20},   // lower half alpha
        {{0, 0, 10, 40}, 1, 3, 10, 10},   // four parts
        {{5, 5, 36, 16}, 2, 0, 15, 11},   // integer division
        {{0, 0, 30, 20}, 0, 0, 0, 20},    // no image count: no frame width
        {{0, 0, 30, 20}, 1, -1, 30, 0},
    };
    // Worked cases: 30 wide with 3 images gives 10; type 1 halves 40 to 20 and type 3 quarters it
    // to 10; {5,5,36,16} with 2 images gives 31 / 2 = 15 by integer division and height 11; 0
    // images gives width 0, and type -1 gives height 0.
    for (const Case& c : cases) {
        TSkinMaskData m;
        m.R = c.R;
        m.ImageCount = int16_t(c.Count);
        m.MaskType = int16_t(c.Type);
        EXPECT_EQ(MaskFrameSize(m), (TPoint{c.W, c.H})) << c.Count << "/" << c.Type;
    }
    // PostProcessSkin stores them.
    TSkinTables t;
    // After PostProcessSkin the mask's Width and Height fields hold its frame size: 30 / 3 = 10
    // wide, 20 high.
    t.AddSection(MakeSection("BUTTON"));
    int i = AddShort(t, "BUTTON", "GLYPHMASK", {0, 0, 30, 20}, 3, 0);
    t.PostProcessSkin();
    EXPECT_EQ(t.Mask(i).Width, 10);
    EXPECT_EQ(t.Mask(i).Height, 20);
}

TEST(SkinTables, ImageCountZeroFillsBorders) {
    TSkinTables t;
    t.AddSection(MakeSection("PANEL"));
    // An image count of 0 is raised to 1; the top and bottom widths take the full height of 20,
    // and the left and right widths take the frame width, which was 0 before the count was raised.
    const int plain = AddShort(t, "PANEL", "A", {0, 0, 30, 20}, 0);
    const int uniform = AddShort(t, "PANEL", "B", {0, 0, 30, 20}, 0);
    // A BorderWidth set on the mask is copied to all four sides instead.
    t.Mask(uniform).BorderWidth = 5;
    const int preset = AddShort(t, "PANEL", "C", {0, 0, 30, 20}, 0);
    // A side that is already set keeps its value, and the other sides are not filled from the
    // height.
    t.Mask(preset).WL = 3;
    // With a non-zero image count the borders are left at 0 and only the frame size is stored: 30
    // / 2 = 15.
    const int counted = AddShort(t, "PANEL", "D", {0, 0, 30, 20}, 2);
    t.PostProcessSkin();

    const TSkinMaskData& a = t.Mask(plain);
    EXPECT_EQ(a.WT, 20);
    EXPECT_EQ(a.WB, 20);
    EXPECT_EQ(a.WL, 0);  // frame width was 0
    EXPECT_EQ(a.WR, 0);
    EXPECT_EQ(a.ImageCount, 1);
    // Width is taken after the count becomes 1, so it is the full 30.
    EXPECT_EQ(a.Width, 30);
    const TSkinMaskData& b = t.Mask(uniform);
    EXPECT_EQ((std::array<int, 4>{b.WL, b.WT, b.WR, b.WB}), (std::array<int, 4>{5, 5, 5, 5}));
    EXPECT_EQ(t.Mask(preset).WL, 3);
    EXPECT_EQ(t.Mask(preset).WR, 0);
    const TSkinMaskData& d = t.Mask(counted);
    EXPECT_EQ((std::array<int, 4>{d.WL, d.WT, d.WR, d.WB}), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(d.Width, 15);
}

// Section names are looked up first-match and case-sensitively; the duplicate EDIT at index 2 is
// hidden while index 0 still holds that name.
TEST(SkinTables, SectionIndexIsFirstMatch) {
    TSkinTables t;
    t.AddSection(MakeSection("EDIT"));
    t.AddSection(MakeSection("BUTTON"));
    t.AddSection(MakeSection("EDIT"));
    EXPECT_EQ(t.SectionIndexOf("EDIT"), 0);
    EXPECT_EQ(t.SectionIndexOf("BUTTON"), 1);
    EXPECT_EQ(t.SectionIndexOf("edit"), -1);  // exact compare
    EXPECT_EQ(t.SectionIndexOf(""), -1);
    EXPECT_TRUE(t.IsValidSectionIndex(2));
    EXPECT_FALSE(t.IsValidSectionIndex(3));
    EXPECT_FALSE(t.IsValidSectionIndex(-1));

    // Renaming keeps the index in step.
    TSkinGeneralData renamed = t.Section(0);
    // The section is renamed through a copy and ReplaceSection, which keeps the name map in step;
    // editing ClassName through Section(i) would need ReindexSections.
    renamed.ClassName = "MEMO";
    t.ReplaceSection(0, renamed);
    // With index 0 renamed, the first remaining EDIT is the duplicate at index 2.
    EXPECT_EQ(t.SectionIndexOf("EDIT"), 2);
    EXPECT_EQ(t.SectionIndexOf("MEMO"), 0);
    // ClearSections also empties the name map, so no old name still finds an index.
    t.ClearSections();
    EXPECT_EQ(t.SectionIndexOf("MEMO"), -1);
}

// Three masks share one section and key name: a glyph first, then two textures.
TEST(SkinTables, MaskLookupsAreFirstMatch) {
    TSkinTables t;
    t.AddSection(MakeSection("BUTTON"));
    const int glyph = AddShort(t, "BUTTON", "PATTERN", {0, 0, 4, 4}, 1, 0, dmGlyph);
    const int texture = AddShort(t, "BUTTON", "PATTERN", {4, 0, 8, 4}, 1, 0, dmTexture);
    const int texture2 = AddShort(t, "BUTTON", "PATTERN", {8, 0, 12, 4}, 1, 0, dmTexture);
    (void)texture2;
    // Plain lookups ignore the draw mode and return the first mask of any kind, while texture
    // lookups skip non-texture masks and return the first texture; texture2 is never returned.
    EXPECT_EQ(t.FindMaskInSection(0, "PATTERN"), glyph);
    EXPECT_EQ(t.FindMaskByNames("BUTTON", "PATTERN"), glyph);
    EXPECT_EQ(t.FindTextureMask(0, "BUTTON", "PATTERN"), texture);
    EXPECT_EQ(t.FindTextureMaskInSection(0, "PATTERN"), texture);
    EXPECT_EQ(t.FindMaskByNames("BUTTON", "HOTPATTERN"), -1);
    EXPECT_EQ(t.FindMaskByNames("EDIT", "PATTERN"), -1);

    // Removing the first makes the next one first; indexes shift.
    t.RemoveMask(glyph);
    // Indexes after the removed mask move down by one, so the first texture is now both the first
    // mask and the first texture, at index 0.
    EXPECT_EQ(t.FindMaskInSection(0, "PATTERN"), 0);
    EXPECT_EQ(t.Mask(0).R.Left, 4);
    EXPECT_EQ(t.FindTextureMask(0, "BUTTON", "PATTERN"), 0);
    EXPECT_TRUE(t.IsValidMaskIndex(1));
    EXPECT_FALSE(t.IsValidMaskIndex(2));

    // ClearImages empties the masks and their maps together, so lookups find nothing afterwards.
    t.ClearImages();
    EXPECT_EQ(t.FindMaskInSection(0, "PATTERN"), -1);
    EXPECT_EQ(t.MaskCount(), 0);
}

TEST(SkinTables, ParentChainsAndCycles) {
    // Cycles of one (SELF), two (A, B) and three (X, Y, Z), a child that enters the three-cycle,
    // and a parent name that matches no section.
    TSkinTables t;
    const int self = t.AddSection(MakeSection("SELF", "SELF"));
    const int a = t.AddSection(MakeSection("A", "B"));
    const int b = t.AddSection(MakeSection("B", "A"));
    const int x = t.AddSection(MakeSection("X", "Y"));
    const int y = t.AddSection(MakeSection("Y", "Z"));
    const int z = t.AddSection(MakeSection("Z", "X"));
    const int child = t.AddSection(MakeSection("CHILD", "Z"));
    const int orphan = t.AddSection(MakeSection("ORPHAN", "MISSING"));
    const int inB = AddShort(t, "B", "BORDERSMASK", {0, 0, 3, 3});
    const int inZ = AddShort(t, "Z", "PATTERN", {0, 0, 3, 3}, 1, 0, dmTexture);
    (void)orphan;

    // Absent masks: every walk ends.
    for (int s : {self, a, b, x, y, z, child, orphan}) {
        EXPECT_EQ(t.FindMaskInSection(s, "NONE"), -1) << s;
        EXPECT_EQ(t.FindMaskUpChain(s, t.Section(s).ClassName, "NONE"), -1) << s;
        EXPECT_EQ(t.FindTextureMask(s, t.Section(s).ClassName, "NONE"), -1) << s;
        EXPECT_EQ(t.FindTextureMaskInSection(s, "NONE"), -1) << s;
    }
    // Present masks are found through the cycle's other members.
    EXPECT_EQ(t.FindMaskInSection(a, "BORDERSMASK"), inB);
    EXPECT_EQ(t.FindMaskInSection(b, "BORDERSMASK"), inB);
    // From X the walk goes X, then Y, then Z, where the texture lies.
    EXPECT_EQ(t.FindTextureMaskInSection(x, "PATTERN"), inZ);
    EXPECT_EQ(t.FindTextureMask(x, "X", "PATTERN"), inZ);
    EXPECT_EQ(t.FindTextureMask(child, "CHILD", "PATTERN"), inZ);
    // FindMaskInSection does not filter by draw mode, so it also finds Z's texture from Y.
    EXPECT_EQ(t.FindMaskInSection(y, "PATTERN"), inZ);
    // Indexes outside the table.
    for (int bad : {-1, -5, t.SectionCount(), 1000}) {
        EXPECT_EQ(t.FindMaskInSection(bad, "BORDERSMASK"), -1);
        EXPECT_EQ(t.FindMaskUpChain(bad, "A", "BORDERSMASK"), -1);
        EXPECT_EQ(t.FindTextureMaskInSection(bad, "PATTERN"), -1);
    }
    // By names, an index outside the table still finds the named section's own mask only.
    EXPECT_EQ(t.FindTextureMask(-1, "Z", "PATTERN"), inZ);
    EXPECT_EQ(t.FindTextureMask(-1, "X", "PATTERN"), -1);
}

TEST(SkinTables, FindMaskUpChainStopsAtFromName) {
    TSkinTables t;
    const int g = t.AddSection(MakeSection("GLOBALINFO"));
    // A three-level chain LEAF, MID, BASE, plus a GLOBALINFO section without a parent.
    const int base = t.AddSection(MakeSection("BASE"));
    const int mid = t.AddSection(MakeSection("MID", "BASE"));
    const int leaf = t.AddSection(MakeSection("LEAF", "MID"));
    const int onBase = AddShort(t, "BASE", "GLYPHMASK", {0, 0, 2, 2});
    const int onGlobal = AddShort(t, "GLOBALINFO", "BOXCHECKED", {0, 0, 2, 2});
    (void)base;

    EXPECT_EQ(t.FindMaskUpChain(leaf, "LEAF", "GLYPHMASK"), onBase);
    // LEAF has no mask of its own, and its first parent MID equals the name passed as fromName, so
    // the walk stops there with -1 instead of going on to BASE.
    EXPECT_EQ(t.FindMaskUpChain(leaf, "MID", "GLYPHMASK"), -1);   // the first parent is FromName
    // Starting from MID, its parent BASE is the fromName, so the mask on BASE is not reached.
    EXPECT_EQ(t.FindMaskUpChain(mid, "BASE", "GLYPHMASK"), -1);
    EXPECT_EQ(t.FindMaskUpChain(leaf, "BASE", "GLYPHMASK"), onBase);  // only the first step compares FromName
    // A section with no parent still finds its own mask when fromName is its own name.
    EXPECT_EQ(t.FindMaskUpChain(g, "GLOBALINFO", "BOXCHECKED"), onGlobal);
    // FindGlobalMask finds GLOBALINFO by name, so it returns the same index as the chain lookup
    // from that section.
    EXPECT_EQ(t.FindGlobalMask("BOXCHECKED"), onGlobal);
    EXPECT_EQ(t.FindMaskInSection(leaf, "GLYPHMASK"), onBase);
}

// ---------------------------------------------------------------------------
// Palette and synthetic sections

TEST(SkinTables, PaletteWithoutSelectionOrMenuItemUsesSystemHighlight) {
    SysColors sys;
    TSkinTables t;
    t.GlobalInfo.Color = 0x112233;
    t.GlobalInfo.FontColor = 0x445566;
    t.GlobalInfo.BorderColor = 0x010203;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.BuildPalette();
    const TSkinPalette& p = t.Palette;
    // With only GLOBALINFO there is neither SELECTION nor MENUITEM, so selection colours come from
    // the fake system colours: 0x0D0D0D is index 13 and 0x0E0E0E is index 14, used for both the
    // plain and the focused forms.
    EXPECT_EQ(p[pcSelectionBG], 0x0D0D0D);
    EXPECT_EQ(p[pcSelectionBGFocused], 0x0D0D0D);
    EXPECT_EQ(p[pcSelectionText], 0x0E0E0E);
    EXPECT_EQ(p[pcSelectionTextFocused], 0x0E0E0E);
    // Without an EDIT or HINT section these too are system colours: indexes 8 and 5 for edit text
    // and background, 24 and 23 for hint background and text.
    EXPECT_EQ(p[pcEditText], 0x080808);
    EXPECT_EQ(p[pcEditBG], 0x050505);
    EXPECT_EQ(p[pcHintBG], 0x181818);
    EXPECT_EQ(p[pcHintText], 0x171717);
    // The border, face and label colours come straight from GlobalInfo.
    EXPECT_EQ(p[pcBorder], 0x010203);
    EXPECT_EQ(t.FormColor(), 0x112233);
    EXPECT_EQ(t.LabelTextColor(), 0x445566);
    EXPECT_EQ(t.SelectionColor(true), 0x0D0D0D);
    EXPECT_EQ(t.SelectionTextColor(false), 0x0E0E0E);
    // Derived edit colours: inverted, odd rows, even rows a blend.
    EXPECT_EQ(p[pcEditBG_Inverted], 0x080808);
    EXPECT_EQ(p[pcEditText_Inverted], 0x050505);
    EXPECT_EQ(p[pcEditBG_OddRow], 0x050505);
    EXPECT_EQ(p[pcEditBG_EvenRow], TColor(BlendTwoColors(0x080808, 0x050505, 13)));
    EXPECT_EQ(p[pcEditText_Alert + 1], 0x8597D9);
    // The default face colour is a system colour and comes resolved.
    TSkinTables d;
    d.BuildPalette();
    EXPECT_EQ(d.FormColor(), 0x0F0F0F);
}

TEST(SkinTables, PaletteSelectionRules) {
    SysColors sys;
    // Each case builds a fresh table from the given sections and returns a copy of its palette, so
    // cases do not share state.
    auto withSections = [](std::vector<TSkinGeneralData> sections) {
        TSkinTables t;
        t.SetSections(std::move(sections));
        t.BuildPalette();
        return t.Palette;
    };
    TSkinGeneralData menu = MakeSection("MENUITEM");
    menu.Props[ssHot].Color = 0x00AA00;
    menu.Props[ssHot].FontColor = 0x0000BB;
    TSkinGeneralData sel = MakeSection("SELECTION");
    sel.Props[ssNormal].Color = 0x111111;
    sel.Props[ssNormal].FontColor = 0x222222;
    sel.Props[ssHot].Color = 0x333333;
    sel.Props[ssHot].FontColor = 0x444444;

    // With only MENUITEM, its hot state gives both selection backgrounds and both selection text
    // colours.
    TSkinPalette p = withSections({menu});
    EXPECT_EQ(p[pcSelectionText], 0x0000BB);
    EXPECT_EQ(p[pcSelectionTextFocused], 0x0000BB);  // entry 9 := entry 7
    EXPECT_EQ(p[pcSelectionBG], 0x00AA00);
    EXPECT_EQ(p[pcSelectionBGFocused], 0x00AA00);

    TSkinGeneralData menuNoText = menu;
    // A font colour of 0xFF00FF counts as unset: the selection text falls back to system index 14,
    // while the background still comes from the menu item.
    menuNoText.Props[ssHot].FontColor = 0xFF00FF;
    p = withSections({menuNoText});
    EXPECT_EQ(p[pcSelectionText], 0x0E0E0E);
    EXPECT_EQ(p[pcSelectionTextFocused], 0x0E0E0E);
    EXPECT_EQ(p[pcSelectionBG], 0x00AA00);

    // SELECTION takes precedence over MENUITEM; entries 6 to 9 are its normal colour, normal font
    // colour, hot colour and hot font colour, in that order.
    p = withSections({sel, menu});
    EXPECT_EQ((std::array<TColor, 4>{p[6], p[7], p[8], p[9]}),
              (std::array<TColor, 4>{0x111111, 0x222222, 0x333333, 0x444444}));

    TSkinGeneralData selOneState = sel;
    // With a single state the hot entries repeat the normal ones.
    selOneState.States = 1;
    p = withSections({selOneState});
    EXPECT_EQ((std::array<TColor, 4>{p[6], p[7], p[8], p[9]}),
              (std::array<TColor, 4>{0x111111, 0x222222, 0x111111, 0x222222}));

    // A fuchsia selection text falls back to the menu item's hot colours.
    TSkinGeneralData selFuchsia = sel;
    selFuchsia.Props[ssNormal].FontColor = 0xFF00FF;
    // The whole group of four comes from the menu item's hot state, background and text alike, not
    // only the text.
    p = withSections({selFuchsia, menu});
    EXPECT_EQ((std::array<TColor, 4>{p[6], p[7], p[8], p[9]}),
              (std::array<TColor, 4>{0x00AA00, 0x0000BB, 0x00AA00, 0x0000BB}));

    // EDIT and HINT sections.
    TSkinGeneralData edit = MakeSection("EDIT"), hint = MakeSection("HINT");
    edit.Props[ssNormal].Color = 0xABCDEF;
    edit.Props[ssNormal].FontColor = 0x123456;
    hint.Props[ssNormal].Color = 0x00FFFF;
    hint.Props[ssNormal].FontColor = 0x000001;
    // EDIT's and HINT's normal states give the edit and hint colours.
    p = withSections({edit, hint});
    EXPECT_EQ(p[pcEditText], 0x123456);
    EXPECT_EQ(p[pcEditBG], 0xABCDEF);
    EXPECT_EQ(p[pcHintBG], 0x00FFFF);
    EXPECT_EQ(p[pcHintText], 0x000001);
}

TEST(SkinTables, SyntheticSections) {
    TSkinTables t;
    t.GlobalInfo.Color = 0x102030;
    t.GlobalInfo.FontColor = 0x405060;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.BuildPalette();
    t.AddSyntheticSections();
    // AddSyntheticSections adds TRANSPARENT and MAINCOLOR when the skin lacks them.
    const int tr = t.SectionIndexOf("TRANSPARENT"), mc = t.SectionIndexOf("MAINCOLOR");
    ASSERT_GE(tr, 0);
    ASSERT_GE(mc, 0);
    // Both have no parent and one state, yet every entry of Props is filled: the font colour comes
    // from GlobalInfo, outlines are -1 (none), TRANSPARENT is white at transparency 100, and
    // MAINCOLOR is the form colour at transparency 0.
    for (int s : {tr, mc}) {
        EXPECT_TRUE(t.Section(s).ParentClass.empty());
        EXPECT_EQ(t.Section(s).States, 1);
        for (const TSkinGenState& st : t.Section(s).Props) {
            EXPECT_EQ(st.FontColor, 0x405060);
            EXPECT_EQ((std::array<TColor, 4>{st.OutlineLeft, st.OutlineTop, st.OutlineRight, st.OutlineBottom}),
                      (std::array<TColor, 4>{-1, -1, -1, -1}));
            EXPECT_EQ(st.Transparency, s == tr ? 100 : 0);
            EXPECT_EQ(st.Color, s == tr ? 0xFFFFFF : 0x102030);
        }
    }
    // A skin's own sections stay.
    TSkinTables own;
    TSkinGeneralData mine = MakeSection("TRANSPARENT", "", 2);
    own.AddSection(mine);
    // An existing TRANSPARENT keeps its 2 states; only MAINCOLOR is added, which brings the count
    // to 2.
    own.AddSyntheticSections();
    EXPECT_EQ(own.SectionCount(), 2);
    EXPECT_EQ(own.Section(own.SectionIndexOf("TRANSPARENT")).States, 2);
}

// ---------------------------------------------------------------------------
// Common indexes

TEST(SkinTables, CommonSectionIndexesInOrder) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    // Adds every third name counting down from the last (indexes 41, 38, ..., 2), so section order
    // differs from enum order and most names are missing; DIVIDERV lands at section 1.
    for (int k = kSkinCommonSectionCount - 1; k >= 0; k -= 3) t.AddSection(MakeSection(kSkinCommonSectionNames[size_t(k)]));
    t.ResolveCommonSections();
    EXPECT_EQ(t.GlobalInfoIndex, 0);
    for (int k = 0; k < kSkinCommonSectionCount; ++k)
        EXPECT_EQ(t.CommonIndexes[size_t(k)], t.SectionIndexOf(kSkinCommonSectionNames[size_t(k)])) << k;
    EXPECT_STREQ(kSkinCommonSectionNames[csHint], "HINT");
    EXPECT_STREQ(kSkinCommonSectionNames[csDividerV], "DIVIDERV");
    EXPECT_EQ(t.CommonIndexes[csDividerV], 1);
    // csMenuCaption is 40, which the loop skips, so it stays -1.
    EXPECT_EQ(t.CommonIndexes[csMenuCaption], -1);
}

TEST(SkinTables, SpinButtonFallbacks) {
    struct Case {
        std::vector<std::string> Sections;
        std::array<const char*, 4> Expected;
    } cases[] = {
        {{"BUTTON"}, {"BUTTON", "BUTTON", "BUTTON", "BUTTON"}},
        {{"BUTTON", "UPDOWNBTN"}, {"UPDOWNBTN", "UPDOWNBTN", "UPDOWNBTN", "UPDOWNBTN"}},
        {{"BUTTON", "UPDOWNBTN", "UPDOWNBTN_TOP", "UPDOWNBTNRIGHT"}, {"UPDOWNBTN", "UPDOWNBTN_TOP", "UPDOWNBTNRIGHT", "UPDOWNBTN"}},
        {{"UPDOWNBTN_RIGHT", "UPDOWNBTN_LEFT", "UPDOWNBTN_BOTTOM"}, {"UPDOWNBTN_LEFT", "", "", "UPDOWNBTN_BOTTOM"}},
        {{}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        TSkinTables t;
        for (const std::string& s : c.Sections) t.AddSection(MakeSection(s));
        t.ResolveCommonSections();
        for (int k = 0; k < 4; ++k) {
            const int s = t.CommonMasks.SpinButtons[size_t(k)].SectionIndex;
            // An empty name in the expected list stands for index -1.
            EXPECT_EQ(s < 0 ? std::string() : t.Section(s).ClassName, c.Expected[size_t(k)]) << k;
        }
    }
}

TEST(SkinTables, SectionRecordsTakeMasksFromTheChain) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.AddSection(MakeSection("BUTTON"));
    // TABTOP is a child of BUTTON, so its record can take masks from either section.
    t.AddSection(MakeSection("TABTOP", "BUTTON"));
    t.AddSection(MakeSection("TRACKBAR"));
    t.AddSection(MakeSection("COMBOBOX"));
    const int border = AddShort(t, "BUTTON", "BORDERSMASK", {0, 0, 9, 9});
    const int pattern = AddShort(t, "TABTOP", "PATTERN", {0, 0, 9, 9}, 1, 0, dmTexture);
    const int hot = AddShort(t, "BUTTON", "HOTPATTERN", {0, 0, 9, 9}, 1, 0, dmTexture);
    const int spinBorder = border;
    const int slider = AddShort(t, "TRACKBAR", "SLIDERMASK", {0, 0, 5, 5});
    const int sliderV = AddShort(t, "TRACKBAR", "SLIDERVMASK", {0, 0, 5, 5});
    const int tickH = AddShort(t, "TRACKBAR", "TICKHORZ", {0, 0, 5, 5});
    const int tickV = AddShort(t, "TRACKBAR", "TICKVERT", {0, 0, 5, 5});
    const int channel = AddShort(t, "TRACKBAR", "SLIDERCHANNEL", {0, 0, 5, 5});
    const int comboGlyph = AddShort(t, "COMBOBOX", "GLYPHMASK", {0, 0, 5, 5});
    t.ResolveCommonSections();

    const TSkinSectionRecord& tab = t.CommonMasks.Tabs[trTop];
    EXPECT_EQ(tab.SectionIndex, 2);
    // The border and hot pattern are inherited from BUTTON, while the pattern is TABTOP's own.
    EXPECT_EQ(tab.BorderIndex, border);
    EXPECT_EQ(tab.TextureIndex, pattern);
    EXPECT_EQ(tab.HotTextureIndex, hot);
    // No section exists for the left tab, so its record keeps -1.
    EXPECT_EQ(t.CommonMasks.Tabs[trLeft].SectionIndex, -1);
    // The spin buttons fall back to BUTTON, so they share its border mask.
    EXPECT_EQ(t.CommonMasks.SpinButtons[0].BorderIndex, spinBorder);
    const auto& tb = t.CommonMasks.TrackBars;
    // Track bar 0 takes SLIDERVMASK and TICKHORZ, and bar 1 takes SLIDERMASK and TICKVERT; neither
    // progress mask exists, so those stay -1.
    EXPECT_EQ(tb[0].SliderIndex, sliderV);
    EXPECT_EQ(tb[1].SliderIndex, slider);
    EXPECT_EQ(tb[0].TickIndex, tickH);
    EXPECT_EQ(tb[1].TickIndex, tickV);
    EXPECT_EQ(tb[0].ChannelIndex, channel);
    EXPECT_EQ(tb[1].ProgressIndex, -1);
    EXPECT_EQ(t.CommonMasks.ComboBoxGlyph, comboGlyph);
}

TEST(SkinTables, TitleButtonFallbacksAndGlows) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    const int close = AddShort(t, "GLOBALINFO", "BICONCLOSE", {0, 0, 10, 10});
    const int max = AddShort(t, "GLOBALINFO", "BICONMAX", {10, 0, 20, 10});
    const int smin = AddShort(t, "GLOBALINFO", "SICONMIN", {20, 0, 30, 10});
    const int min = AddShort(t, "GLOBALINFO", "BICONMIN", {30, 0, 40, 10});
    const int glow0 = AddShort(t, "GLOBALINFO", "BICONCLOSEGLOW0", {0, 10, 10, 20});
    const int glow1 = AddShort(t, "GLOBALINFO", "BICONCLOSEGLOW1", {10, 10, 20, 20});
    // The first value gives how many glow masks are looked up and the second becomes the margin,
    // as the expectations below show.
    t.GlobalInfo.TitleGlows[tbClose] = {2, 7};
    t.GlobalInfo.TitleGlows[tbMax] = {1, 3};
    t.ResolveCommonSections();

    const auto& b = t.CommonMasks.TitleButtons;
    // CLOSEALONE and the small close fall back to the big close, and the small max falls back to
    // the big max; the small min has its own SICONMIN, and the small help has nothing to fall back
    // to.
    EXPECT_EQ(b[tbClose], close);
    EXPECT_EQ(b[tbCloseAlone], close);
    EXPECT_EQ(b[tbSmallClose], close);
    EXPECT_EQ(b[tbSmallMax], max);
    EXPECT_EQ(b[tbSmallMin], smin);
    EXPECT_EQ(b[tbMin], min);
    EXPECT_EQ(b[tbSmallHelp], -1);
    EXPECT_EQ(b[tbUnused], -1);
    const auto& g = t.CommonMasks.TitleGlows;
    EXPECT_EQ(g[tbClose].Masks, (std::vector<int32_t>{glow0, glow1}));
    EXPECT_EQ(g[tbClose].Margin, 7);
    EXPECT_EQ(g[tbCloseAlone].Masks, g[tbClose].Masks);  // fell back with its glows
    EXPECT_EQ(g[tbCloseAlone].Margin, 7);
    // One glow is asked for with no BICONMAXGLOW0 present, so the list holds a single -1.
    EXPECT_EQ(g[tbMax].Masks, (std::vector<int32_t>{-1}));
}

// ---------------------------------------------------------------------------
// Scaled masks

TEST(SkinTables, ScaledMaskIndexPrefersSuffixedMask) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    // ScaledMaskIndex is called with section -1 here, and the masks lie in GLOBALINFO.
    t.MasterBitmap = Filled(40, 20, 0xFF336699);
    const int plain = AddShort(t, "GLOBALINFO", "GRIPIMAGE", {0, 0, 8, 6});
    const int big = AddShort(t, "GLOBALINFO", "GRIPIMAGE*125", {8, 0, 18, 7});
    t.ScaleLevel = 1;
    // At level 1 the "*125" mask is returned as it is, and the plain mask is neither moved nor
    // given its own bitmap.
    EXPECT_EQ(t.ScaledMaskIndex("GRIPIMAGE", -1, false), big);
    EXPECT_EQ(t.Mask(plain).R, (TRect{0, 0, 8, 6}));
    EXPECT_FALSE(t.Mask(plain).Bmp);
    t.ScaleLevel = 0;
    EXPECT_EQ(t.ScaledMaskIndex("GRIPIMAGE", -1, false), plain);
    EXPECT_FALSE(t.Mask(plain).Bmp);
    t.ScaleLevel = 2;  // no *150 mask: the plain one is rescaled
    EXPECT_EQ(t.ScaledMaskIndex("GRIPIMAGE", -1, false), plain);
    // With no "*150" mask the plain one is rescaled in place: 8 x 1.5 = 12 wide, 6 x 1.5 = 9 high,
    // and two parts (the image and an added alpha half) make 18.
    EXPECT_EQ(t.Mask(plain).R, (TRect{0, 0, 12, 18}));
    EXPECT_EQ(t.ScaledMaskIndex("MISSING", -1, false), -1);
}

TEST(SkinTables, ScaledMaskIndexRescalesWithAlphaHalf) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.AddSection(MakeSection("MENUITEM"));
    t.Palette[pcMainColor] = 0x112233;
    // Two 8 x 6 images: the first all clFuchsia, the second opaque blue.
    t.MasterBitmap = std::make_shared<TBitmap32>(20, 10);
    TImageView32 mv = t.MasterBitmap->View();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x) SetPixel32(mv, x, y, x < 8 ? skKeyColor : 0xFF0000FFu);
    const int m = AddShort(t, "MENUITEM", "GLYPHMASK", {0, 0, 16, 6}, 2, 0);
    t.ScaleLevel = 1;
    // The GLYPHMASK of MENUITEM (section 1) is rescaled in place and keeps its index.
    EXPECT_EQ(t.ScaledMaskIndex("GLYPHMASK", 1, false), m);
    const TSkinMaskData& s = t.Mask(m);
    ASSERT_TRUE(s.Bmp);
    // ScaleInt(8) = 10 per image, ScaleInt(6) = 7 per part, two parts.
    EXPECT_EQ(s.Bmp->Width(), 20);
    EXPECT_EQ(s.Bmp->Height(), 14);
    EXPECT_EQ(s.R, (TRect{0, 0, 20, 14}));
    EXPECT_EQ(s.MaskType, 1);
    EXPECT_EQ(s.ImageCount, 2);
    EXPECT_EQ(MaskFrameSize(s), (TPoint{10, 7}));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(Px(*s.Bmp, x, y), SwapRedBlue(0x112233)) << x << "," << y;  // face colour, alpha 0
            EXPECT_EQ(Px(*s.Bmp, x, y + 7), 0xFFFFFFFFu);                         // white below
            EXPECT_EQ(Px(*s.Bmp, x + 10, y), 0xFF0000FFu);
            EXPECT_EQ(Px(*s.Bmp, x + 10, y + 7), 0xFF000000u);
        }
    // The master stays as it was; a second lookup does not rescale again.
    EXPECT_EQ(GetPixel32(mv, 0, 0), skKeyColor);
    EXPECT_EQ(t.ScaledMaskIndex("GLYPHMASK", 1, false), m);
    EXPECT_EQ(t.Mask(m).Bmp->Width(), 20);
    // ResolveCommonSections looks up the same glyph at this scale level and gets the remembered
    // mask; its height stays 14.
    t.ResolveCommonSections();
    EXPECT_EQ(t.CommonMasks.MenuItem.GlyphIndex, m);
    EXPECT_EQ(t.Mask(m).Bmp->Height(), 14);
}

TEST(SkinTables, ScaledMaskIndexCopiesAndKeepsAlphaMasks) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.MasterBitmap = Filled(12, 8, 0xFF808080u);
    // A type 1 mask already carries its alpha half: 12 x 8 with 3 images gives 4 x 4 frames.
    const int alpha = AddShort(t, "GLOBALINFO", "BICONCLOSEGLOW0", {0, 0, 12, 8}, 3, 1);
    t.ScaleLevel = 2;
    // With makeCopy the rescaled mask is appended as a new entry with its own bitmap, and the
    // original keeps its rectangle and has no bitmap.
    const int copy = t.ScaledMaskIndex("BICONCLOSEGLOW0", -1, true);
    ASSERT_NE(copy, alpha);
    EXPECT_FALSE(t.Mask(alpha).Bmp);
    EXPECT_EQ(t.Mask(alpha).R, (TRect{0, 0, 12, 8}));
    const TSkinMaskData& c = t.Mask(copy);
    EXPECT_EQ(c.MaskType, 1);
    EXPECT_EQ(c.Bmp->Width(), 18);   // 3 x ScaleInt(4)
    // The mask type stays 1, so no second alpha half is added: two parts of ScaleInt(4) = 6.
    EXPECT_EQ(c.Bmp->Height(), 12);  // 2 x ScaleInt(4)
    EXPECT_EQ(c.PropertyName, "BICONCLOSEGLOW0");
    EXPECT_EQ(Px(*c.Bmp, 7, 7), 0xFF808080u);
    // The original is still first under its names; the copy is remembered.
    EXPECT_EQ(t.FindGlobalMask("BICONCLOSEGLOW0"), alpha);
    EXPECT_EQ(t.ScaledMaskIndex("BICONCLOSEGLOW0", -1, true), copy);
    EXPECT_EQ(t.MaskCount(), 2);
}

// ---------------------------------------------------------------------------
// Post-processing

TEST(SkinTables, CornerTransparency) {
    struct Case {
        TPoint Fuchsia;
        uint8_t Expected;
    } cases[] = {
        {{-1, -1}, ctOpaque}, {{0, 0}, ctFuchsiaCorner}, {{9, 1}, ctFuchsiaCorner}, {{1, 9}, ctFuchsiaCorner},
        {{8, 8}, ctFuchsiaCorner}, {{5, 5}, ctOpaque},  {{2, 0}, ctOpaque},  // between the corners
        {{10, 0}, ctOpaque},  // second state image
    };
    // The 20 x 10 master holds two 10 x 10 state images with 2-pixel borders, and only the first
    // image's four 2 x 2 corners are read: (9,1), (1,9) and (8,8) lie in corners, while (2,0) is
    // just past the top-left corner and (10,0) lies in the second image.
    for (const Case& c : cases) {
        TSkinTables t;
        t.AddSection(MakeSection("BUTTON"));
        t.MasterBitmap = Filled(20, 10, 0xFF404040u);
        if (c.Fuchsia.X >= 0) SetPixel32(t.MasterBitmap->View(), c.Fuchsia.X, c.Fuchsia.Y, skKeyColor);
        const int m = AddShort(t, "BUTTON", "BORDERSMASK", {0, 0, 20, 10}, 2, 0, dmNinePart);
        TSkinMaskData& d = t.Mask(m);
        d.WL = d.WT = d.WR = d.WB = 2;
        // UpdateCornerType is needed because the widths were changed after AddMask.
        t.UpdateCornerType(m);
        EXPECT_EQ(t.Mask(m).CornerType, c.Expected) << c.Fuchsia.X << "," << c.Fuchsia.Y;
    }
    // The huge button's frame is not tested; neither is a corner area beyond the image.
    TSkinTables t;
    t.AddSection(MakeSection("BUTTON_HUGE"));
    t.MasterBitmap = Filled(4, 4, skKeyColor);
    // Resolving first records the BUTTON_HUGE section index that CornerTypeOf compares against.
    t.ResolveCommonSections();
    const int huge = AddShort(t, "BUTTON_HUGE", "BORDERSMASK", {0, 0, 4, 4}, 1, 0, dmNinePart);
    EXPECT_EQ(t.CornerTypeOf(t.Mask(huge)), ctNotTested);
    const int outside = AddShort(t, "BUTTON_HUGE", "OTHER", {2, 2, 40, 40}, 1, 0, dmNinePart);
    t.Mask(outside).WL = t.Mask(outside).WT = t.Mask(outside).WR = t.Mask(outside).WB = 30;
    // The bitmap here is entirely the key colour and only 4 x 4, while the mask reaches to 40 with
    // 30-pixel borders; the result is still ctFuchsiaCorner.
    EXPECT_EQ(t.CornerTypeOf(t.Mask(outside)), ctFuchsiaCorner);
}

TEST(SkinTables, PostProcessSkinLinksMasksAndThinFrames) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    t.AddSection(MakeSection("EDIT"));
    t.AddSection(MakeSection("ALPHAEDIT", "", 3));
    t.AddSection(MakeSection("BUTTON"));
    t.AddSection(MakeSection("PANEL"));
    TSkinGeneralData pressed = MakeSection("PRESSED", "BUTTON");
    pressed.UseState2 = true;
    t.AddSection(pressed);
    // Adds a nine-part BORDERSMASK to the named section with the given left, top, right and bottom
    // widths.
    auto frame = [&](const char* section, int l, int tp, int r, int b) {
        const int i = AddShort(t, section, "BORDERSMASK", {0, 0, 9, 9}, 1, 0, dmNinePart);
        TSkinMaskData& m = t.Mask(i);
        m.WL = int16_t(l), m.WT = int16_t(tp), m.WR = int16_t(r), m.WB = int16_t(b);
        return i;
    };
    const int editFrame = frame("EDIT", 1, 1, 1, 1);
    frame("ALPHAEDIT", 1, 2, 1, 1);
    const int buttonFrame = frame("BUTTON", 1, 1, 1, 1);
    const int pattern = AddShort(t, "BUTTON", "PATTERN", {0, 0, 4, 4}, 1, 0, dmTexture);
    const int hot = AddShort(t, "BUTTON", "HOTPATTERN", {0, 0, 4, 4}, 1, 0, dmTexture);
    const int pattern2 = AddShort(t, "PRESSED", "PATTERN2", {0, 0, 4, 4}, 1, 0, dmTexture);
    const int corner = AddShort(t, "PANEL", "IMGBTMRIGHT", {0, 0, 4, 4});
    const int outer = AddShort(t, "PANEL", "OUTERMASK", {0, 0, 4, 4});
    t.PostProcessSkin();

    // EDIT's frame is 1 pixel on every side, so it is linked and marked as a thin edit frame;
    // ALPHAEDIT's 2-pixel top keeps it at 0.
    EXPECT_EQ(t.Section(1).BorderIndex, editFrame);
    EXPECT_EQ(t.Section(1).ThinFrameKind, kThinEditFrame);
    EXPECT_EQ(t.Section(2).ThinFrameKind, 0);
    EXPECT_EQ(t.Section(3).ThinFrameKind, 0);  // thin, but not an edit
    // PANEL has no BORDERSMASK and is marked kNoBorderMask, and its named corner and outer masks
    // are linked, while the corners it lacks stay -1.
    EXPECT_EQ(t.Section(4).ThinFrameKind, kNoBorderMask);
    EXPECT_EQ(t.Section(0).ThinFrameKind, 0);  // GLOBALINFO is left alone
    EXPECT_EQ(t.Section(4).ImgBottomRight, corner);
    EXPECT_EQ(t.Section(4).OuterMask, outer);
    EXPECT_EQ(t.Section(4).ImgTopLeft, -1);
    const TSkinGeneralData& b = t.Section(3);
    // Textures are set per state: normal uses PATTERN, hot uses HOTPATTERN, and without USESTATE2
    // the pressed state reuses HOTPATTERN.
    EXPECT_EQ(b.Props[ssNormal].TextureIndex, pattern);
    EXPECT_EQ(b.Props[ssHot].TextureIndex, hot);
    EXPECT_EQ(b.Props[ssPressed].TextureIndex, hot);  // without USESTATE2
    const TSkinGeneralData& p = t.Section(5);
    // PRESSED has no border or PATTERN of its own and takes BUTTON's through its parent; with
    // USESTATE2 its pressed state uses its own PATTERN2.
    EXPECT_EQ(p.BorderIndex, buttonFrame);            // inherited
    EXPECT_EQ(p.Props[ssNormal].TextureIndex, pattern);
    EXPECT_EQ(p.Props[ssPressed].TextureIndex, pattern2);
}

TEST(SkinTables, ExtendedBorders) {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    TBitmap32 active(3, 3), inactive(2, 2);
    t.ResolveCommonSections();
    // Without an EXBORDER mask the built-in shadows are copied in and the insets are 9 on every
    // side.
    t.PrepareExtendedBorders(true, &active, &inactive);
    ASSERT_TRUE(t.ExtBorderActive && t.ExtBorderInactive);
    EXPECT_EQ(t.ExtBorderActive->Width(), 3);
    EXPECT_EQ(t.ExtBorderInactive->Width(), 2);
    EXPECT_EQ(t.ExtBorderInsets, (TMargins{9, 9, 9, 9}));
    // When extended borders are not in effect, the images are released and the insets are reset.
    t.PrepareExtendedBorders(false, &active, &inactive);
    EXPECT_FALSE(t.ExtBorderActive);
    EXPECT_EQ(t.ExtBorderInsets, (TMargins{}));

    // An EXBORDER mask of two images: inactive first, active second.
    t.MasterBitmap = std::make_shared<TBitmap32>(20, 8);
    TImageView32 mv = t.MasterBitmap->View();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) SetPixel32(mv, x, y, x < 10 ? 0xFF000001u : 0xFF000002u);
    const int ex = AddShort(t, "GLOBALINFO", "EXBORDER", {0, 0, 20, 8}, 2, 0, dmNinePart);
    t.Mask(ex).WL = 12, t.Mask(ex).WT = 14, t.Mask(ex).WR = 13, t.Mask(ex).WB = 15;
    t.GlobalInfo.FormOffset = 4;
    // Resolving again is needed so that CommonMasks picks up the new EXBORDER mask.
    t.ResolveCommonSections();
    t.PrepareExtendedBorders(true, &active, &inactive);
    // Each inset is the mask's border width minus FormOffset: 12-4, 14-4, 13-4 and 15-4 give 8,
    // 10, 9 and 11.
    EXPECT_EQ(t.ExtBorderInsets, (TMargins{8, 10, 9, 11}));
    ASSERT_EQ(t.ExtBorderInactive->Width(), 10);
    EXPECT_EQ(Px(*t.ExtBorderInactive, 9, 7), 0xFF000001u);
    EXPECT_EQ(Px(*t.ExtBorderActive, 0, 0), 0xFF000002u);
    t.GlobalInfo.BorderMode = 1;
    t.Mask(ex).ImageCount = 1;
    // With BorderMode 1 and a single image the insets are FormOffset on every side, and the active
    // image is the whole 20-pixel-wide mask; no built-in shadows are needed here.
    t.PrepareExtendedBorders(true, nullptr, nullptr);
    EXPECT_EQ(t.ExtBorderInsets, (TMargins{4, 4, 4, 4}));
    EXPECT_EQ(t.ExtBorderActive->Width(), 20);
    EXPECT_EQ(Px(*t.ExtBorderActive, 15, 0), 0xFF000002u);
}

// ---------------------------------------------------------------------------
// Colour transforms

// A small skin with colours, a gradient, a master bitmap and an image file.
TSkinTables ColourfulSkin() {
    TSkinTables t;
    t.AddSection(MakeSection("GLOBALINFO"));
    TSkinGeneralData b = MakeSection("BUTTON");
    // All states of BUTTON get the same colours and a gradient at 50 % share, except the pressed
    // state, whose share is set to 0 below.
    for (TSkinGenState& st : b.Props) {
        st.Color = 0x3366CC;
        st.FontColor = 0x0000FF;
        st.GlowColor = 0x00FF00;
        st.OutlineLeft = 0x804020;
        st.GradientPercent = 50;
        st.GradientArray = {{0xFF0000, 0x00FF00, 100, 0, }};
    }
    b.Props[ssPressed].GradientPercent = 0;
    t.AddSection(b);
    t.GlobalInfo.Color = 0x20A040;
    t.GlobalInfo.Shadow1Color = 0x0080FF;
    t.MasterBitmap = std::make_shared<TBitmap32>(16, 16);
    TImageView32 mv = t.MasterBitmap->View();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            SetPixel32(mv, x, y, (x + y) % 5 == 0 ? skKeyColor : 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40u);
    TSkinImageFile f;
    f.FileName = "PICTURE.PNG";
    f.Bitmap = Filled(4, 4, 0x80C04020u);
    t.ImageFiles.push_back(f);
    // Version 10 is at least kPremultipliedPngVersion, so the PNG image file is handled as
    // premultiplied.
    t.GlobalInfo.Version = 10;
    return t;
}

TEST(SkinTables, ZeroTransformsLeaveEverything) {
    TSkinTables t = ColourfulSkin();
    const std::vector<uint8_t> master = Bytes(*t.MasterBitmap), file = Bytes(*t.ImageFiles[0].Bitmap);
    const std::vector<TSkinGeneralData> sections = t.Sections();
    // With hue, saturation and brightness all 0, FinishSections changes no pixel and no colour.
    t.FinishSections();
    EXPECT_EQ(Bytes(*t.MasterBitmap), master);
    EXPECT_EQ(Bytes(*t.ImageFiles[0].Bitmap), file);
    TSkinPalette built = t.Palette;
    t.BuildPalette();
    EXPECT_EQ(t.Palette, built);
    for (size_t i = 0; i < sections.size(); ++i)
        for (int s = 0; s < kSkinStateCount; ++s) {
            const TSkinGenState &a = sections[i].Props[size_t(s)], &b = t.Section(int(i)).Props[size_t(s)];
            // The seven consecutive TColor fields starting at Color are compared in one memcmp.
            EXPECT_EQ(std::memcmp(&a.Color, &b.Color, sizeof(TColor) * 7), 0);
            ASSERT_EQ(a.GradientArray.size(), b.GradientArray.size());
            for (size_t g = 0; g < a.GradientArray.size(); ++g) {
                EXPECT_EQ(a.GradientArray[g].Color1, b.GradientArray[g].Color1);
                EXPECT_EQ(a.GradientArray[g].Color2, b.GradientArray[g].Color2);
            }
        }
    EXPECT_EQ(t.GlobalInfo.Shadow1Color, 0x0080FF);
}

TEST(SkinTables, HueShiftsColoursAndKeepsKeyAndNone) {
    TSkinTables t = ColourfulSkin();
    t.BuildPalette();
    const TSkinPalette before = t.Palette;
    t.ApplyHue(120);
    const TSkinGenState& n = t.Section(1).Props[ssNormal];
    EXPECT_EQ(n.FontColor, ShiftColorHue(120, 0x0000FF));
    EXPECT_EQ(n.Color, ShiftColorHue(120, 0x3366CC));
    // An outline of -1 means none and is not shifted.
    EXPECT_EQ(n.OutlineTop, -1);
    EXPECT_EQ(n.GradientArray[0].Color1, ShiftColorHue(120, 0xFF0000));
    // The pressed state's gradient share is 0, so its gradient is not shifted, while the normal
    // state's gradient at 50 % is.
    EXPECT_EQ(t.Section(1).Props[ssPressed].GradientArray[0].Color1, 0xFF0000);  // share 0: left alone
    EXPECT_EQ(t.GlobalInfo.Shadow1Color, ShiftColorHue(120, 0x0080FF));
    // The main colour is shifted, but the pcTCTop and pcEditText_Ok entries stay as they were.
    EXPECT_EQ(t.Palette[pcMainColor], ShiftColorHue(120, before[pcMainColor]));
    EXPECT_EQ(t.Palette[pcTCTop], before[pcTCTop]);
    EXPECT_EQ(t.Palette[pcEditText_Ok], before[pcEditText_Ok]);
    TImageView32 mv = t.MasterBitmap->View();
    EXPECT_EQ(GetPixel32(mv, 0, 0), skKeyColor);
    // (3,1) is not a key pixel, since 3+1 is not a multiple of 5; (0,0) is, and it is left
    // unchanged.
    EXPECT_EQ(GetPixel32(mv, 3, 1), ShiftHue(120, 0xFF000000u | 3 * 16 << 16 | 16 << 8 | 0x40u));
    EXPECT_EQ(Px(*t.ImageFiles[0].Bitmap, 0, 0), ShiftHue(120, 0x80C04020u));
}

TEST(SkinTables, KeepHueKeepsTitleButtons) {
    for (int keep : {0, 1, 2}) {
        TSkinTables t = ColourfulSkin();
        t.GlobalInfo.BIKeepHue = keep;
        // Masks in the master are BICONCLOSE at x 0-3, BICONMAX at 4-7 and BICONCLOSEGLOW0 at
        // 8-11; columns 12-15 belong to no mask.
        AddShort(t, "GLOBALINFO", "BICONCLOSE", {0, 0, 4, 4});
        AddShort(t, "GLOBALINFO", "BICONMAX", {4, 0, 8, 4});
        AddShort(t, "GLOBALINFO", "BICONCLOSEGLOW0", {8, 0, 12, 4});
        TSkinMaskData own;
        own.SectionIndex = 0;
        own.ClassName = "GLOBALINFO";
        own.PropertyName = "SICONCLOSE";
        // SICONCLOSE's own bitmap is the image file's shared bitmap, so keeping its hue also keeps
        // the file's bytes.
        own.Bmp = t.ImageFiles[0].Bitmap;
        own.R = {0, 0, 4, 4};
        t.AddMask(own);
        const TBitmap32 master = *t.MasterBitmap;
        const std::vector<uint8_t> file = Bytes(*t.ImageFiles[0].Bitmap);
        t.ApplyHue(90);
        auto same = [&](int x0, int x1) {
            for (int y = 0; y < 4; ++y)
                for (int x = x0; x < x1; ++x)
                    if (Px(master, x, y) != Px(*t.MasterBitmap, x, y)) return false;
            return true;
        };
        // With BIKeepHue 1 or 2 the close button, its first glow and the own-bitmap SICONCLOSE
        // keep their hue, and BICONMAX is kept only at 1; at 0 everything shifts, and the area
        // outside any mask always does.
        EXPECT_EQ(same(0, 4), keep >= 1) << keep;   // BICONCLOSE
        EXPECT_EQ(same(4, 8), keep == 1) << keep;   // BICONMAX only for 1
        EXPECT_EQ(same(8, 12), keep >= 1) << keep;  // its first glow image
        EXPECT_FALSE(same(12, 16)) << keep;
        EXPECT_EQ(Bytes(*t.ImageFiles[0].Bitmap) == file, keep >= 1) << keep;
    }
}

TEST(SkinTables, SaturationAndBrightness) {
    TSkinTables t = ColourfulSkin();
    t.BuildPalette();
    // -100 maps to amount -255, which turns colours grey: all three channels end up equal.
    t.ApplySaturation(-100);  // amount -255: grey
    const TColor c = t.Section(1).Props[ssNormal].Color;
    EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);
    EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF);
    // TColor and pixels keep red and blue in opposite places, so the expected value is swapped
    // into pixel order, desaturated and swapped back.
    EXPECT_EQ(c, TColor(SwapRedBlue(AdjustSaturation(-255, SwapRedBlue(0x3366CC)))));
    EXPECT_EQ(t.Section(1).Props[ssNormal].OutlineTop, -1);
    EXPECT_EQ(GetPixel32(t.MasterBitmap->View(), 0, 0), skKeyColor);
    const uint32_t grey = GetPixel32(t.MasterBitmap->View(), 3, 1);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);

    TSkinTables b = ColourfulSkin();
    TImageView32 mv = b.MasterBitmap->View();
    // A type 1 mask in the master: rows 0-3 are the image and rows 4-7 its alpha half.
    const int alphaMask = AddShort(b, "BUTTON", "BORDERSMASK", {0, 0, 6, 8}, 1, 1);
    const int ownAlpha = AddShort(b, "BUTTON", "OTHER", {8, 0, 12, 8}, 1, 1);
    // This mask's alpha half lies in its own bitmap, so the master pixels under its rectangle are
    // treated like any others.
    b.Mask(ownAlpha).Bmp = Filled(16, 16, 0);  // its alpha half lies in its own image
    (void)alphaMask;
    const TBitmap32 before = *b.MasterBitmap;
    b.ApplyBrightness(60);
    int changedTop = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) {
            // The alpha half of the master mask keeps its bytes, while the image part above it
            // gets brighter.
            if (y >= 4) EXPECT_EQ(GetPixel32(mv, x, y), Px(before, x, y)) << x << "," << y;
            else changedTop += GetPixel32(mv, x, y) != Px(before, x, y);
        }
    EXPECT_GT(changedTop, 0);
    EXPECT_NE(GetPixel32(mv, 9, 5), Px(before, 9, 5));  // own image: the master pixel is not put back
    EXPECT_EQ(GetPixel32(mv, 0, 0), skKeyColor);
    // The PNG image file is brightened and premultiplied again.
    uint32_t expected = AdjustBrightness(0x80C04020u, 60);
    TBitmap32 one(1, 1);
    SetPixel32(one.View(), 0, 0, expected);
    PremultiplyBitmap(one.View(), true);
    EXPECT_EQ(Px(*b.ImageFiles[0].Bitmap, 2, 2), Px(one, 0, 0));
    EXPECT_EQ(b.Section(1).Props[ssNormal].FontColor, TColor(AdjustBrightness(0x0000FF, 60)));
}

// Hue leaves the gradient of a state whose gradient share is 0 alone;
// saturation and brightness change every state's gradient. Saturation values
// beyond -100..100 count as the ends of the range.
TEST(SkinTables, TransformsOfGradientColours) {
    const struct {
        const char* name;
        // apply runs one transform on the table; pixel is the same change on a value in pixel
        // order, used to compute expected TColors.
        void (*apply)(TSkinTables&);
        uint32_t (*pixel)(uint32_t);  // the change in pixel order
        bool unsharedChanges;         // whether a gradient of share 0 changes
    } cases[] = {
        {"hue", [](TSkinTables& t) { t.ApplyHue(120); }, [](uint32_t v) { return ShiftHue(120, v); }, false},
        {"saturation", [](TSkinTables& t) { t.ApplySaturation(-100); },
         [](uint32_t v) { return AdjustSaturation(-255, v); }, true},
        {"saturation below the range", [](TSkinTables& t) { t.ApplySaturation(INT_MIN); },
         [](uint32_t v) { return AdjustSaturation(-255, v); }, true},
        {"saturation above the range", [](TSkinTables& t) { t.ApplySaturation(INT_MAX); },
         [](uint32_t v) { return AdjustSaturation(255, v); }, true},
        {"brightness", [](TSkinTables& t) { t.ApplyBrightness(60); },
         [](uint32_t v) { return AdjustBrightness(v, 60); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSkinTables t = ColourfulSkin();
        // Colours that every one of the changes moves.
        for (TSkinGenState& st : t.Section(1).Props) st.GradientArray[0] = {0x3366CC, 0x408060, 100, 0};
        c.apply(t);
        // Swaps a TColor into pixel order, applies the case's change, swaps it back and keeps the
        // low 24 bits.
        auto changed = [&](TColor colour) { return TColor(SwapRedBlue(c.pixel(SwapRedBlue(uint32_t(colour)))) & 0xFFFFFF); };
        ASSERT_NE(changed(0x3366CC), 0x3366CC);
        ASSERT_NE(changed(0x408060), 0x408060);
        const TSkinGradient& shared = t.Section(1).Props[ssNormal].GradientArray[0];
        EXPECT_EQ(shared.Color1, changed(0x3366CC));
        EXPECT_EQ(shared.Color2, changed(0x408060));
        const TSkinGradient& unshared = t.Section(1).Props[ssPressed].GradientArray[0];
        // Only hue leaves the pressed state's gradient (share 0) alone; the other transforms
        // change it as well.
        EXPECT_EQ(unshared.Color1, c.unsharedChanges ? changed(0x3366CC) : 0x3366CC);
        EXPECT_EQ(unshared.Color2, c.unsharedChanges ? changed(0x408060) : 0x408060);
        // Hue still changes the pressed state's plain colour; only its gradient is skipped.
        EXPECT_EQ(t.Section(1).Props[ssPressed].Color, changed(0x3366CC));
    }
}

}  // namespace
}  // namespace ad::skin
