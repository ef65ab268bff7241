// The column model: defaults, width rules, auto-size, exclusive options,
// moves with their notices, the text a cell shows, copying a column, the
// grid's font, band geometry and neighbours, and what each setter reports.
#include "grid/Columns.h"

#include <gtest/gtest.h>

#include "grid/DrawRoutines.h"
#include "grid/RecordingCanvas.h"

#include <functional>
#include <string>

namespace ad::grid {
namespace {

// Fixture list whose host records every column notice as (column, code, parameter) and every band
// repaint as (column, band). The client width is read from `width`, which starts at 0.
struct TListFixture {
    TRgColumns list;
    std::vector<std::tuple<TRgCustomColumn*, int, int>> notices;
    std::vector<std::pair<TRgCustomColumn*, int>> repaints;
    int width = 0;
    TListFixture() {
        list.Host.OnColumnChange = [this](TRgCustomColumn* c, int code, int p) { notices.emplace_back(c, code, p); };
        list.Host.OnColumnRepaint = [this](TRgCustomColumn* c, int band) { repaints.emplace_back(c, band); };
        // The lambda reads the field on each call, so a test can set `width` after construction
        // and later sizings use the new value.
        list.Host.ClientWidth = [this] { return width; };
    }
    // Only the notice codes, in arrival order; the column and parameter are dropped, so tests can
    // check which notices came without caring who sent them.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& n : notices) codes.push_back(std::get<1>(n));
        return codes;
    }
};

TEST(ColumnsTest, Defaults) {
    TRgTextColumn text;
    TRgNumberColumn number;
    TRgRateColumn rate;
    // The text column adds coShowTextFitHint to the base option set; the number column keeps the
    // base set unchanged.
    EXPECT_EQ(text.Options(), coCanClick | coCanInput | coCanSort | coPublicUsing | coShowTextFitHint);
    EXPECT_EQ(number.Options(), coCanClick | coCanInput | coCanSort | coPublicUsing);
    EXPECT_EQ(text.ColumnKind, 8);
    EXPECT_EQ(number.ColumnKind, 4);
    EXPECT_EQ(rate.ColumnKind, 7);
    EXPECT_EQ(number.SortType, stNumeric);
    EXPECT_EQ(number.Alignment(), taRightJustify);
    EXPECT_EQ(number.DefaultValue, u"0");
    EXPECT_EQ(text.GetColumnFeatures(), 42);
    EXPECT_EQ(rate.GetColumnFeatures(), 8);
    EXPECT_EQ(text.Width(), 80);
    EXPECT_EQ(text.MinWidth, 8);
    EXPECT_EQ(text.Position(), -1);
    EXPECT_EQ(text.Header.Color(), clBtnFace);
    EXPECT_EQ(text.Footer.Color(), clWindow);
    // The slide bounds start at left 8 with width 80, and Right is left plus width: 8 + 80 = 88.
    EXPECT_EQ(text.SlideBounds.Right(), 88);
    EXPECT_EQ(rate.Max(), 5);
    // Editing needs an editor of its own (feature bit 1).
    text.SetOptions(text.Options() | coEditing);
    // Feature value 42 (32 + 8 + 2) contains the bit of value 2, so coEditing gives 3. The rate
    // column's 8 lacks that bit, so it gets 0.
    EXPECT_EQ(text.GetEditAbility(), 3);
    rate.SetOptions(rate.Options() | coEditing);
    EXPECT_EQ(rate.GetEditAbility(), 0);
    // A disabled column cannot edit, even with an editor class and coEditing set.
    text.Enabled = false;
    EXPECT_EQ(text.GetEditAbility(), 0);
}

// Each case gives a column, a key and whether it starts an edit. Text columns take only keys above
// 32. Number columns go by EditOptions: the default eoAllowFloat admits digits and the decimal
// separator but no signs, while eoAllowSigns alone admits signs but not the separator. The rate
// column keeps the base answer, which is false.
TEST(ColumnsTest, EditKeys) {
    TRgTextColumn text;
    TRgNumberColumn number;
    TRgNumberColumn signs;
    signs.EditOptions = eoAllowSigns;
    TRgRateColumn rate;
    const char16_t sep = LocalSettings().DecimalSeparator();
    // The separator cases are only meaningful if the column took the locale's separator when it
    // was made, so the test stops here if it did not.
    ASSERT_EQ(number.DecimalSeparator, sep);
    struct Case { const char* name; TRgCustomColumn& column; char16_t key; bool expected; };
    const Case cases[] = {
        {"text: blank", text, u' ', false},       {"text: letter", text, u'a', true},
        {"text: control", text, u'\x08', false},  {"number: digit", number, u'7', true},
        {"number: letter", number, u'e', false},   {"number: sign without eoAllowSigns", number, u'-', false},
        {"number: locale separator", number, sep, true},
        {"signs: sign", signs, u'+', true},        {"signs: separator without eoAllowFloat", signs, sep, false},
        {"rate: digit", rate, u'3', false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.column.IsEditKey(c.key), c.expected) << c.name;
}

TEST(ColumnsTest, WidthClampAndAutoSize) {
    TListFixture f;
    f.width = 301;
    auto* a = f.list.AddNew<TRgTextColumn>();
    // A width below MinWidth is raised to 8. The cnWidth notice carries new minus old width: 8 -
    // 80 = -72.
    a->SetWidth(3);
    EXPECT_EQ(a->Width(), 8);
    EXPECT_EQ(std::get<1>(f.notices.back()), cnWidth);
    EXPECT_EQ(std::get<2>(f.notices.back()), 8 - 80);
    auto* b = f.list.AddNew<TRgTextColumn>();
    a->SetOptions(a->Options() | coAutoSize);
    b->SetOptions(b->Options() | coAutoSize);
    // A width change re-sizes only the auto-size columns after the column.
    a->SetWidth(50);
    // Only b is resized, and it fills the rest of the 301-pixel client: 301 - 50 = 251.
    EXPECT_EQ(b->Width(), 251);
    b->SetWidth(100);
    // b comes after a, so b's width change leaves a alone.
    EXPECT_EQ(a->Width(), 50);
    f.list.AutoSizeColumns();
    // A share over all columns keeps the 50:100 ratio. a gets 100, b gets the remaining 201, and
    // the sum is exactly the client width.
    EXPECT_EQ(a->Width(), 100);
    EXPECT_EQ(b->Width(), 201);
    EXPECT_EQ(f.list.TotalWidth(), 301);
    // b starts where a ends, at a's width of 100.
    EXPECT_EQ(b->Left(), 100);
}

// With the 12-pixel indicator the columns start after it, and the auto-size
// columns still end at the client's right edge, however the rule was started.
TEST(ColumnsTest, AutoSizedColumnsFillTheClientBesideTheIndicator) {
    // Runs once without the indicator and once with it. The fixed column is never auto-size, so it
    // must stay at the cell area's left edge: 0, or 12 beside the indicator.
    for (bool indicator : {false, true}) {
        SCOPED_TRACE(indicator);
        TListFixture f;
        f.width = 301;
        f.list.Host.IndicatorShown = indicator;
        auto* fixed = f.list.AddNew<TRgTextColumn>();
        fixed->SetWidth(40);
        auto* a = f.list.AddNew<TRgTextColumn>();
        auto* b = f.list.AddNew<TRgTextColumn>();
        const int cellsLeft = indicator ? 12 : 0;
        auto rightEdge = [&] { return b->Left() + b->Width(); };
        // Each way of starting the rule runs in turn on the state the previous one left, so
        // options, whole-list and width-driven sizing are all checked from varied starting widths.
        const std::function<void()> starts[] = {
            [&] { a->SetOptions(a->Options() | coAutoSize); },  // after an options change
            [&] { b->SetOptions(b->Options() | coAutoSize); },
            [&] { f.list.AutoSizeColumns(); },                  // over all columns
            [&] { fixed->SetWidth(60); },                       // after a width change
            [&] { a->SetWidth(90); },
        };
        for (size_t k = 0; k < std::size(starts); ++k) {
            SCOPED_TRACE(k);
            starts[k]();
            // After each start, b's right edge (Left + Width) must reach the client width of 301.
            EXPECT_EQ(fixed->Left(), cellsLeft);
            EXPECT_EQ(rightEdge(), f.width);
        }
    }
}

TEST(ColumnsTest, SearchColumnAndSortedAreExclusive) {
    TListFixture f;
    auto* a = f.list.AddNew<TRgTextColumn>();
    auto* b = f.list.AddNew<TRgTextColumn>();
    // Only one column may hold coSearchColumn: setting it on b clears it on a.
    a->SetOptions(a->Options() | coSearchColumn);
    b->SetOptions(b->Options() | coSearchColumn);
    EXPECT_FALSE(a->Options() & coSearchColumn);
    EXPECT_TRUE(b->Options() & coSearchColumn);

    a->SetSorted(true);
    f.notices.clear();
    // Sorting b first unsorts a. Exactly two notices come, a's cnUnsorted before b's cnSorted.
    b->SetSorted(true);
    ASSERT_EQ(f.notices.size(), 2u);
    EXPECT_EQ(f.notices[0], std::make_tuple(static_cast<TRgCustomColumn*>(a), int(cnUnsorted), 0));
    EXPECT_EQ(f.notices[1], std::make_tuple(static_cast<TRgCustomColumn*>(b), int(cnSorted), 0));
    EXPECT_FALSE(a->Sorted());
    EXPECT_TRUE(b->Sorted());
}

TEST(ColumnsTest, PositionMovesRenumbersAndNotifiesTwice) {
    TListFixture f;
    auto* a = f.list.AddNew<TRgTextColumn>();
    auto* b = f.list.AddNew<TRgTextColumn>();
    auto* c = f.list.AddNew<TRgTextColumn>();
    f.notices.clear();
    // Moving a from position 0 to 2 shifts b and c down by one. a sends two cnMoved notices, with
    // parameters 0 and -1.
    a->SetPosition(2);
    EXPECT_EQ(f.list.Positions(0), b);
    EXPECT_EQ(f.list.Positions(2), a);
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(c->Position(), 1);
    EXPECT_EQ(a->Position(), 2);
    ASSERT_EQ(f.notices.size(), 2u);
    EXPECT_EQ(f.notices[0], std::make_tuple(static_cast<TRgCustomColumn*>(a), int(cnMoved), 0));
    EXPECT_EQ(f.notices[1], std::make_tuple(static_cast<TRgCustomColumn*>(a), int(cnMoved), -1));
    EXPECT_EQ(b->Left(), 0);
    // Lefts follow display order with 80-pixel widths: b at 0, c at 80, a at 160.
    EXPECT_EQ(a->Left(), 160);
    // Out-of-range positions stay inside the list.
    a->SetPosition(99);
    EXPECT_EQ(a->Position(), 2);
    a->SetPosition(-5);
    EXPECT_EQ(a->Position(), 0);
    // A fixed count of 10 is cut to the 3 columns there are, and the fixed width is their sum, 3 ×
    // 80 = 240.
    f.list.SetFixedCount(10);
    EXPECT_EQ(f.list.FixedCount(), 3);
    EXPECT_EQ(f.list.FixedWidth(), 240);
}

TEST(ColumnsTest, VisibilityAndStructureNotices) {
    TListFixture f;
    std::vector<std::pair<int, int>> structure;
    // Only the kind and first index of each structure change are kept.
    f.list.Host.OnStructureChange = [&](int kind, int index, int) { structure.push_back({kind, index}); };
    auto* a = f.list.AddNew<TRgTextColumn>();
    auto* b = f.list.AddNew<TRgTextColumn>();
    b->SetVisible(false);
    // A hidden column has no visible index.
    EXPECT_EQ(b->VisibleIndex(), -1);
    EXPECT_EQ(f.list.VisibleCount(), 1);
    EXPECT_EQ(f.list.LastVisible(), a);
    f.list.Remove(a);
    EXPECT_EQ(f.list.Count(), 1);
    EXPECT_EQ(b->Position(), 0);
    // Each add reports kind 0 with the new column's index (0, then 1). The removal reports kind 1
    // with a's index 0.
    EXPECT_EQ(structure, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
    // The one column left is hidden, so there is no first visible column.
    EXPECT_EQ(f.list.FirstVisible(), nullptr);
}

TEST(ColumnsTest, DrawText) {
    // The store is built with nullptr for both constructor arguments; the cells here only need it
    // to exist.
    TCells store(nullptr, nullptr);
    TStringCell textCell(&store);
    textCell.SetAsString(u"xyz");
    TFloatCell zero(&store), number(&store);
    number.SetAsFloat(1234.5);

    TRgTextColumn text;
    text.SetTextBefore(u"ab");
    text.SetTextAfter(u"!");
    EXPECT_EQ(text.GetDrawText(textCell), u"abxyz!");
    text.SetPasswordChar(u'*');
    // The password character replaces every character of the whole shown text, the texts before
    // and after included: "ab" + "xyz" + "!" is 6 characters.
    EXPECT_EQ(text.GetDrawText(textCell), u"******");

    TRgNumberColumn num;
    num.SetHideWhenEmpty(true);
    num.SetEmptyCaption(u"-");
    // A zero cell equals the default EmptyValue of 0, and with HideWhenEmpty it shows the
    // EmptyCaption.
    EXPECT_EQ(num.GetDrawText(zero), u"-");
    // Without a mask the value shows plainly.
    EXPECT_EQ(num.GetDrawText(number), u"1234.5");
    struct Case { const char* mask; double value; const char16_t* expected; };
    // "0.##" drops unused decimals, and -0.004 rounds to "0" with no sign. "#.0" shows no integer
    // digit, and 0.25 rounds up to ".3". "000" pads 7 to three digits. The quoted 'kB' is copied
    // as literal text.
    const Case cases[] = {
        {"0.00", 1234.5, u"1234.50"}, {"#,##0.00", 1234.5, u"1,234.50"}, {"0.##", 2.0, u"2"},
        {"0.##", -0.004, u"0"},        {"#.0", 0.25, u".3"},                {"000", 7, u"007"},
        {"0.0 'kB'", 1.25, u"1.3 kB"},
    };
    for (const Case& c : cases) {
        num.SetFormatMask(c.mask);
        num.SetHideWhenEmpty(false);
        TFloatCell cell(&store);
        cell.SetAsFloat(c.value);
        EXPECT_EQ(num.GetDrawText(cell), c.expected) << c.mask;
    }
    // OnGetDrawText receives the finished text and may change it. With the mask cleared, " units"
    // is appended to the plain "1234.5".
    num.OnGetDrawText = [](TRgCustomColumn*, std::u16string& t) { t += u" units"; };
    num.SetFormatMask("");
    EXPECT_EQ(num.GetDrawText(number), u"1234.5 units");
}

// Masks group and separate with the locale's characters, and the sign
// precedes a literal prefix.
TEST(ColumnsTest, FloatMaskFollowsTheLocale) {
    TFormatSettings german;
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    // The mask's ',' and '.' mean grouping and decimal point; the output uses the settings'
    // characters, so the German settings give "1.234,50".
    EXPECT_EQ(FormatFloatMask("#,##0.00", 1234.5, german), u"1.234,50");
    EXPECT_EQ(FormatFloatMask("#,##0", -1234567, german), u"-1.234.567");
    TFormatSettings plain;
    // The minus sign goes before the quoted "$" prefix, not between the prefix and the digits.
    EXPECT_EQ(FormatFloatMask("'$'#,##0.00", -1234.5, plain), u"-$1,234.50");
    // -0.001 rounds to 0.00 and is shown with no minus sign.
    EXPECT_EQ(FormatFloatMask("'$'0.00", -0.001, plain), u"$0.00");
}

TEST(ColumnsTest, TextFitWidth) {
    TRecordingCanvas canvas(10, 10);  // 7 pixels a character
    TRgRateColumn base;
    TRgTextColumn text;
    // The base rule at 7 pixels a character is 3 × 7 + 6 = 27; for empty text it is raised to the
    // least width, 8.
    EXPECT_EQ(base.GetTextFitWidth(canvas, u"abc"), 3 * 7 + 6);
    // The text column adds 5 and has no floor, so empty text gives just 5.
    EXPECT_EQ(text.GetTextFitWidth(canvas, u"abc"), 3 * 7 + 5);
    EXPECT_EQ(base.GetTextFitWidth(canvas, u""), 8);
    EXPECT_EQ(text.GetTextFitWidth(canvas, u""), 5);
}

TEST(ColumnsTest, StoreMirrorsColumnKinds) {
    TRgColumns list;
    // The store takes the list as its column source. Structure changes are forwarded to it, so the
    // store keeps one cell column per grid column.
    TCells store(nullptr, &list);
    list.Host.OnStructureChange = [&](int kind, int index, int index2) { store.ColumnListChanged(kind, index, index2); };
    list.AddNew<TRgTextColumn>();
    // The number and rate columns are added after the rows exist, so their cells must be created
    // in the existing rows.
    store.AddRows(2);
    auto* n = list.AddNew<TRgNumberColumn>();
    n->SetColor(0x00FF00);
    list.AddNew<TRgRateColumn>();
    // GetCell takes column, then row. Text, number and rate columns hold string, float and integer
    // cells.
    EXPECT_NE(dynamic_cast<TStringCell*>(store.GetCell(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<TFloatCell*>(store.GetCell(1, 1)), nullptr);
    EXPECT_NE(dynamic_cast<TIntegerCell*>(store.GetCell(2, 1)), nullptr);
    // Removing column 0 shifts the store's columns, so the float cells now sit at column 0.
    list.Remove(list.Item(0));
    EXPECT_EQ(store.ColumnCount, 2);
    EXPECT_NE(dynamic_cast<TFloatCell*>(store.GetCell(0, 0)), nullptr);
}

TEST(ColumnsTest, AssignCopiesStateThroughTheSetters) {
    TListFixture f;
    f.width = 500;
    auto* first = f.list.AddNew<TRgTextColumn>();
    auto* target = f.list.AddNew<TRgTextColumn>();
    // first is sorted so the test can show that the copied Sorted flag unsorts it.
    first->SetSorted(true);

    TRgTextColumn source;  // not in any list: no position of its own
    source.SetAlignment(taCenter);
    source.AutoEdit = true;
    source.SetColor(0x112233);
    source.SetCursor(5);
    source.DefaultValue = u"dv";
    source.SetDrawingOptions(doCustom);
    source.SetFont(FontSpec{u"Courier", -13, fsBold, 0x0000FF});
    source.Footer.SetAlignment(taRightJustify);
    source.Footer.SetTextBefore(u"Sum: ");
    source.Footer.SetFormulaKind(fkSum);
    source.Footer.SetCaption(u"not copied");
    source.Header.SetCaption(u"Name");
    source.Header.SetMultiLine(true);
    source.SetInputCaption(u"type here");
    source.SetInputValue(u"iv");
    source.SetOptions(source.Options() | coFixedSize);
    source.SlideBounds.SetLeft(30);
    source.SetSorted(true);
    source.SetSortKind(skDescending);
    source.VerticalAlignment = taAlignTop;
    source.SetWidth(120);
    source.WrapKind = wkWordWrap;
    source.MaxLength = 12;
    source.SetPasswordChar(u'#');
    source.SetTextAfter(u"!");
    // Notices are cleared so the codes checked below come only from Assign.
    f.notices.clear();

    target->Assign(source);
    EXPECT_EQ(target->Alignment(), taCenter);
    EXPECT_TRUE(target->AutoEdit);
    EXPECT_EQ(target->Color(), 0x112233);
    EXPECT_EQ(target->Cursor(), 5);
    EXPECT_EQ(target->DefaultValue, u"dv");
    EXPECT_EQ(target->DrawingOptions(), doCustom);
    EXPECT_EQ(target->Font().Name, u"Courier");
    // Receiving a font of its own clears the target's ParentFont, just as SetFont does.
    EXPECT_FALSE(target->ParentFont());
    EXPECT_EQ(target->Footer.Alignment(), taRightJustify);
    EXPECT_EQ(target->Footer.TextBefore(), u"Sum: ");
    EXPECT_EQ(target->Footer.FormulaKind(), fkSum);
    EXPECT_EQ(target->Footer.Caption(), u"");  // the footer's caption is the grid's to compute
    EXPECT_EQ(target->Header.Caption(), u"Name");
    EXPECT_TRUE(target->Header.MultiLine());
    EXPECT_EQ(target->InputCaption(), u"type here");
    EXPECT_EQ(target->InputValue, u"iv");
    EXPECT_TRUE(target->Options() & coFixedSize);
    EXPECT_EQ(target->SlideBounds.Left(), 30);
    EXPECT_EQ(target->SortKind, skDescending);
    EXPECT_EQ(target->VerticalAlignment, taAlignTop);
    EXPECT_EQ(target->Width(), 120);
    EXPECT_EQ(target->WrapKind, wkWordWrap);
    EXPECT_EQ(target->MaxLength, 12);
    EXPECT_EQ(target->PasswordChar(), u'#');
    EXPECT_EQ(target->TextAfter(), u"!");
    // Sorting went through the setter: the other column stopped being sorted.
    EXPECT_TRUE(target->Sorted());
    EXPECT_FALSE(first->Sorted());
    // The source had no position, so the target stays where it was.
    EXPECT_EQ(target->Position(), 1);
    auto codes = f.Codes();
    // The copy produces each of these notice codes at least once, because it goes through the same
    // setters.
    for (int code : {int(cnRepaint), int(cnInputValue), int(cnSlideOrOptions), int(cnSorted), int(cnUnsorted),
                     int(cnSortChanged), int(cnWidth)})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;

    // A listed source moves the target to its position; a column of another
    // class gives only what all columns have.
    auto* number = f.list.AddNew<TRgNumberColumn>();
    // first is a listed text column at position 0. The number column moves there and takes first's
    // left alignment in place of its own right default.
    number->Assign(*first);
    EXPECT_EQ(number->Position(), 0);
    EXPECT_EQ(f.list.Positions(0), number);
    EXPECT_EQ(number->Alignment(), taLeftJustify);
    TRgNumberColumn numberSource;
    numberSource.Increment = 0.5;
    numberSource.SetFormatMask("0.00");
    numberSource.SetHideWhenEmpty(true);
    // From a source of its own class, the number column also takes the number-specific properties.
    number->Assign(numberSource);
    EXPECT_EQ(number->Increment, 0.5);
    EXPECT_EQ(number->FormatMask(), "0.00");
    EXPECT_TRUE(number->HideWhenEmpty());
    number->Assign(*number);  // itself: nothing changes
    EXPECT_EQ(number->Increment, 0.5);
}

TEST(ColumnsTest, ParentFontFollowsTheGrid) {
    TListFixture f;
    FontSpec grid{u"Verdana", -12, 0, 0x000080};
    auto* follows = f.list.AddNew<TRgTextColumn>();
    auto* own = f.list.AddNew<TRgTextColumn>();
    // A column given a font of its own stops following the grid.
    own->SetFont(FontSpec{u"Courier", -10, fsItalic, 0});
    EXPECT_FALSE(own->ParentFont());
    f.notices.clear();

    f.list.SetGridFont(grid);
    EXPECT_EQ(follows->Font(), grid);
    EXPECT_TRUE(follows->ParentFont());  // taking the grid's font is no change of its own
    EXPECT_EQ(own->Font().Name, u"Courier");
    // Only the following column hears about the grid font, as one cnRepaint; the column with its
    // own font gets no notice.
    EXPECT_EQ(f.notices, (std::vector<std::tuple<TRgCustomColumn*, int, int>>{{follows, cnRepaint, 0}}));

    // Columns added later take the grid's font; ParentFont back on takes it again.
    auto* later = f.list.AddNew<TRgNumberColumn>();
    EXPECT_EQ(later->Font(), grid);
    own->SetParentFont(true);
    EXPECT_EQ(own->Font(), grid);
    // The store's new cells see the font the column shows.
    grid.Style = fsBold;
    f.list.SetGridFont(grid);
    // Index 2 is `later`. Its attributes carry the grid font it shows, so the store's new cells
    // get the bold style and the colour.
    EXPECT_EQ(f.list.ColumnAttrs(2).FontStyle, fsBold);
    EXPECT_EQ(f.list.ColumnAttrs(2).FontColor, 0x000080);
}

TEST(ColumnsTest, BandRectanglesAndNeighbours) {
    TListFixture f;
    int scroll = 0;
    TRgCustomColumn* selected = nullptr;
    // Vertical spans of each band: header 0–20, input 20–40, footer 180–200, and the full height
    // for the rest.
    f.list.Host.BandSpan = [](TColumnBand band) {
        switch (band) {
            case cbHeader: return std::make_pair(0, 20);
            case cbInput: return std::make_pair(20, 40);
            case cbFooter: return std::make_pair(180, 200);
            default: return std::make_pair(0, 200);
        }
    };
    f.list.Host.HorzScrollPos = [&] { return scroll; };
    f.list.Host.SelectedColumn = [&] { return selected; };
    TRgCustomColumn* c[5];
    for (auto*& col : c) col = f.list.AddNew<TRgTextColumn>();
    // Widths are 50, then 80 for the others. c2 is hidden, and c3 is disabled but still shown; the
    // first column is fixed and the scroll position is 30.
    c[0]->SetWidth(50);
    c[2]->SetVisible(false);
    c[3]->Enabled = false;
    f.list.SetFixedCount(1);
    scroll = 30;

    // The fixed column does not scroll; the others move left by the position.
    EXPECT_EQ(c[0]->HeaderRect(), (TRect{0, 0, 50, 20}));
    // c1 starts at grid x 50; it is not fixed, so its client left is 50 - 30 = 20 and its right
    // edge 100.
    EXPECT_EQ(c[1]->FooterRect(), (TRect{20, 180, 100, 200}));
    // The hidden c2 takes no width, so c3 starts at 50 + 80 = 130, which is 100 in the client.
    EXPECT_EQ(c[3]->InputRect(), (TRect{100, 20, 180, 40}));
    EXPECT_EQ(c[4]->BandRect(cbCells), (TRect{180, 0, 260, 200}));
    f.list.Host.IndicatorShown = true;
    // UpdatePositions(false) recomputes the lefts without renumbering. Both columns move right by
    // the 12-pixel indicator: c0 to 12, c1 to 12 + 50 - 30 = 32.
    f.list.UpdatePositions(false);
    EXPECT_EQ(c[0]->ClientLeft(), 12);
    EXPECT_EQ(c[1]->ClientLeft(), 32);

    // Neighbours skip hidden and disabled columns, in display order.
    struct Case {
        int column, next, prior;
        bool first, last;
        TColumnPlace place;
    } cases[] = {
        {0, 1, 0, true, false, cpFirst}, {1, 4, 0, false, false, cpMiddle}, {2, 4, 1, false, false, cpOnly},
        {3, 4, 1, false, false, cpMiddle}, {4, 4, 1, false, true, cpLast},
    };
    // The neighbour calls skip the hidden c2 and the disabled c3. At either end a column is its
    // own neighbour. The hidden c2 reports cpOnly.
    for (const Case& k : cases) {
        EXPECT_EQ(c[k.column]->NextVisible(), c[k.next]) << k.column;
        EXPECT_EQ(c[k.column]->PriorVisible(), c[k.prior]) << k.column;
        EXPECT_EQ(c[k.column]->IsFirstVisible(), k.first) << k.column;
        EXPECT_EQ(c[k.column]->IsLastVisible(), k.last) << k.column;
        EXPECT_EQ(c[k.column]->Place(), k.place) << k.column;
    }
    // Moving c4 to the front puts it before c0 in display order.
    c[4]->SetPosition(0);
    EXPECT_EQ(c[0]->PriorVisible(), c[4]);
    EXPECT_TRUE(c[4]->IsFirstVisible());

    EXPECT_FALSE(c[1]->IsSelected());
    // IsSelected asks the host's SelectedColumn on every call, so changing `selected` takes effect
    // at once.
    selected = c[1];
    EXPECT_TRUE(c[1]->IsSelected());

    // Without a list a column has no band and is its own neighbour.
    TRgTextColumn alone;
    EXPECT_EQ(alone.HeaderRect(), TRect{});
    EXPECT_EQ(alone.NextVisible(), &alone);
    EXPECT_EQ(alone.Place(), cpOnly);
    // A single visible column is the only one.
    TListFixture g;
    // A list with one visible column also gives cpOnly.
    auto* only = g.list.AddNew<TRgTextColumn>();
    EXPECT_EQ(only->Place(), cpOnly);
}

TEST(ColumnsTest, WhatEachSetterReports) {
    TListFixture f;
    auto* col = f.list.AddNew<TRgTextColumn>();
    std::vector<int> heard;
    int cookie = col->AddChangeListener([&](TRgCustomColumn* c, int what) {
        EXPECT_EQ(c, col);
        heard.push_back(what);
    });
    // Each case gives a setter and what it must produce: listener codes, list notice codes, and
    // repainted bands. The cases run in order on one column, so "visible again" sets the value
    // already held and must report nothing.
    struct Case {
        std::string name;
        std::function<void()> set;
        std::vector<int> listeners, codes, bands;
    } cases[] = {
        {"alignment", [&] { col->SetAlignment(taCenter); }, {ccAlignment}, {cnRepaint}, {}},
        {"colour", [&] { col->SetColor(0x10); }, {ccColorOrOptions}, {cnRepaint}, {}},
        {"options", [&] { col->SetOptions(col->Options() | coFixedSize); }, {ccColorOrOptions}, {cnRepaint}, {}},
        {"drawing", [&] { col->SetDrawingOptions(doCustom); }, {ccDrawingOptions}, {cnRepaint}, {}},
        {"visible", [&] { col->SetVisible(false); }, {ccVisible}, {cnVisible}, {}},
        {"visible again", [&] { col->SetVisible(false); }, {}, {}, {}},
        {"cursor", [&] { col->SetCursor(3); }, {}, {cnRepaint}, {}},
        {"bidi", [&] { col->SetBiDiMode(true); }, {}, {cnRepaint}, {}},
        {"input caption", [&] { col->SetInputCaption(u"x"); }, {}, {cnRepaint}, {}},
        {"input value", [&] { col->SetInputValue(u"x"); }, {}, {cnInputValue}, {}},
        {"header caption", [&] { col->Header.SetCaption(u"H"); }, {ccCaption}, {}, {cbAll}},
        {"footer caption", [&] { col->Footer.SetCaption(u"F"); }, {}, {}, {cbAll}},
        {"header colour", [&] { col->Header.SetColor(0x20); }, {}, {}, {cbAll}},
        {"header alignment", [&] { col->Header.SetAlignment(taCenter); }, {}, {}, {cbHeader}},
        {"header orientation", [&] { col->Header.SetOrientation(hoVertical); }, {}, {}, {cbHeader}},
        {"header arrow", [&] { col->Header.SetHideArrow(false); }, {}, {}, {cbHeader}},
        {"footer alignment", [&] { col->Footer.SetAlignment(taCenter); }, {}, {}, {cbFooter}},
        {"header font", [&] { col->Header.SetFont(FontSpec{}); }, {}, {cnRepaint}, {}},
        {"footer mask", [&] { col->Footer.SetFormatMask("0.0"); }, {}, {cnRepaint}, {}},
        {"part drawing", [&] { col->Footer.SetDrawingOptions(doCustom); }, {}, {cnRepaint}, {}},
        {"header hint", [&] { col->Header.Hint = u"h"; }, {}, {}, {}},
        {"slide left, same value", [&] { col->SlideBounds.SetLeft(8); }, {}, {cnSlideOrOptions}, {}},
        {"slide width, same value", [&] { col->SlideBounds.SetWidth(80); }, {}, {}, {}},
        {"slide height", [&] { col->SlideBounds.SetHeight(30); }, {}, {cnSlideOrOptions}, {}},
        {"slide options", [&] { col->SetSlideOptions(1); }, {}, {cnSlideOrOptions}, {}},
        {"text before", [&] { col->SetTextBefore(u"<"); }, {}, {}, {cbCells}},
        {"password", [&] { col->SetPasswordChar(u'*'); }, {}, {}, {cbCells}},
        {"max length (editor only)", [&] { col->MaxLength = 4; }, {}, {}, {}},
    };
    // All three records are cleared before each case, so every case is judged on its own output
    // alone.
    for (const Case& c : cases) {
        heard.clear();
        f.notices.clear();
        f.repaints.clear();
        c.set();
        EXPECT_EQ(heard, c.listeners) << c.name;
        std::vector<int> codes;
        for (int code : f.Codes())
            if (code != cnWidth) codes.push_back(code);  // options re-run the auto-size rule
        EXPECT_EQ(codes, c.codes) << c.name;
        std::vector<int> bands;
        for (const auto& r : f.repaints) bands.push_back(r.second);
        EXPECT_EQ(bands, c.bands) << c.name;
    }

    // A listener that removes itself is not called again; others still are.
    std::vector<int> second;
    int other = col->AddChangeListener([&](TRgCustomColumn*, int what) { second.push_back(what); });
    int self = 0;
    // self is captured by reference and assigned once AddChangeListener returns, so the lambda
    // removes the right cookie when it runs. It was added after `other`, so removing itself
    // mid-notice must not stop `other` from hearing.
    self = col->AddChangeListener([&](TRgCustomColumn* c, int) { c->RemoveChangeListener(self); });
    col->SetAlignment(taLeftJustify);
    col->SetAlignment(taCenter);
    // The other listener hears both alignment changes, even though the self-removing one was
    // called during the first.
    EXPECT_EQ(second, (std::vector<int>{ccAlignment, ccAlignment}));
    col->RemoveChangeListener(cookie);
    col->RemoveChangeListener(other);
    heard.clear();
    col->SetColor(0x30);
    // With the first listener's cookie removed, a colour change no longer reaches it.
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace ad::grid
