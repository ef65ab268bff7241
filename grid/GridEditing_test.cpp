// In-place editing over a pretend editor: which events fire, in which order,
// for opening, accepting, ending and refusing; the editor's keys; the input
// row; where the editor lies; and an editor that must not outlive the rows it
// was opened on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "grid/testkit/GridTestFixture.h"

namespace ad::grid {
namespace {

using gridtest::TGridFixture;

// An editor without a window: its text, where it lies, and what was asked.
class TFakeEditor : public IGridEditor {
public:
    // The fake's text is the cell value as the grid reads it back on accept, so whatever a test
    // writes into Text is what gets stored.
    std::u16string GetAsString() const override { return Text; }
    // Setting text goes through Changed(), so the grid's Change handler, when one is set, hears a
    // programmatic set just as it hears a typed character.
    void SetAsString(const std::u16string& value) override {
        Text = value;
        Changed();
    }
    // Both flags are ignored. Emptying Text mirrors the interface rule for a borrowed editor, so a
    // test reading Text afterwards sees only what the grid loaded (for example "b2" after
    // EditCell(1, 2)).
    void AttachToGrid(bool, bool) override {
        Attached = true;
        Text.clear();
    }
    // Counts PrepareFor calls: a column's own editor is expected to be prepared once per opening,
    // and an application's editor not at all.
    void PrepareFor(const TRgCustomColumn&) override { ++Prepared; }
    // Only the colour is kept, and it is compared with GetCellColor; clNone means SetLooks was
    // never called.
    void SetLooks(TColor color, const FontSpec&) override { Color = color; }
    void AfterShow(const TRgCustomColumn&) override {}
    // Placing counts as showing the editor: Visible turns true and the rectangle is kept for the
    // placement checks.
    void PlaceAt(const TRect& r) override {
        Visible = true;
        Placed = r;
    }
    // With ExitOnHide set, Exit(false) is fired from inside the hide, so the grid's exit handling
    // runs while it is still ending the edit. The Esc case checks that this nested exit stores
    // nothing.
    void HideEditor() override {
        Visible = false;
        // Some systems take the focus away from a window as it hides.
        if (ExitOnHide && GridEvents.Exit) GridEvents.Exit(false);
    }
    // A shown editor is visible; a hidden one, or one never placed, is not.
    bool EditorVisible() const override { return Visible; }
    void SelectAll() override { SelectedAll = true; }
    void CaretToEnd() override { CaretAtEnd = true; }
    // Appends the character, then fires the change notice, in the order the interface describes
    // for typed input.
    void TypeChar(char16_t key) override {
        Text.push_back(key);
        Changed();
    }
    void RefreshText() override {}
    // Clearing goes through SetAsString, so it also fires Change.
    void Clear() override { SetAsString(u""); }
    // Resetting GridEvents to an empty set makes Assigned() false, which is how a test tells that
    // the grid has given the editor back.
    void DetachFromGrid() override {
        Attached = false;
        GridEvents = TGridEditorEvents{};
    }
    // The fake has no window focus of its own, so it counts as focused exactly while it is shown.
    bool EditorFocused() const override { return Visible; }

    // A key down as the edit window reports it; the key after the grid.
    int Key(int key, unsigned shift = 0, bool unusedArrow = false) {
        // KeyDown takes the key by reference; a handler that consumes the key sets it to 0.
        // Returning it shows the outcome: Enter (0x0D) comes back 0, while 0x24 comes back
        // unchanged when the grid leaves it to the edit.
        if (GridEvents.KeyDown) GridEvents.KeyDown(key, shift, unusedArrow);
        return key;
    }
    // The single path for change notices; it does nothing while the grid has no Change handler
    // set, for example after DetachFromGrid.
    void Changed() {
        if (GridEvents.Change) GridEvents.Change();
    }

    std::u16string Text;
    // ExitOnHide is set only by a test, after opening, so only a later hide fires Exit.
    bool Attached = false, Visible = false, SelectedAll = false, CaretAtEnd = false, ExitOnHide = false;
    // Number of PrepareFor calls since the editor was made.
    int Prepared = 0;
    TColor Color = clNone;
    // Last rectangle passed to PlaceAt, in grid client coordinates; it is left unchanged by
    // HideEditor.
    TRect Placed;
};

// Each UTF-16 unit is cast to char, so only the ASCII texts that the event cases log come out
// readable.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Two editable text columns over three rows ("a0".."b2"); every editing
// event is logged with its cell and value.
struct TEditFixture : TGridFixture {
    // Two columns over three rows. FillTexts gives each cell its letter-and-row text, e.g. (1,1) =
    // "b1".
    TEditFixture() : TGridFixture(2, 3) {
        FillTexts();
        // Every column gets coEditing on top of its options; the case that replaces column 1's
        // options with coCanClick shows that nothing opens without it.
        for (int c = 0; c < 2; ++c) {
            TRgCustomColumn* column = grid.Columns().Item(c);
            column->SetOptions(column->Options() | coEditing);
        }
        // The grid keeps ownership of each editor it makes; made holds raw pointers only, so tests
        // can count editors and inspect one after the grid has hidden it.
        window.MakeEditor = [this](TRgCustomColumn&) {
            auto editor = std::make_unique<TFakeEditor>();
            made.push_back(editor.get());
            return editor;
        };
        // Formats "name c,r value", with the value left off when empty: "BeforeEdit 1,1" but "Edit
        // 1,1 x".
        auto cell = [this](const char* name, int c, int r, const std::u16string& v) {
            log.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(r) +
                          (v.empty() ? "" : " " + Narrow(v)));
        };
        // The accept flags are read through this at call time, so a case can flip one after
        // opening and have it apply only to the next event.
        grid.OnBeforeEdit = [=, this](TRgCustomGridControl*, int c, int r, bool& accept) {
            cell("BeforeEdit", c, r, u"");
            accept = acceptBefore;
        };
        // The text arrives by reference, but it is only logged, so the grid's loaded text is
        // unchanged.
        grid.OnApplyEditText = [=](TRgCustomGridControl*, int c, int r, std::u16string& v) { cell("ApplyEditText", c, r, v); };
        grid.OnEdit = [=](TRgCustomGridControl*, int c, int r, const std::u16string& v) { cell("Edit", c, r, v); };
        grid.OnEditEnter = [this](TRgCustomGridControl*) { log.push_back("EditEnter"); };
        grid.OnEditExit = [this](TRgCustomGridControl*) { log.push_back("EditExit"); };
        grid.OnEditAccept = [=, this](TRgCustomGridControl*, int c, int r, const std::u16string& v, bool& accept) {
            cell("EditAccept", c, r, v);
            accept = acceptEdit;
        };
        grid.OnEditText = [=](TRgCustomGridControl*, int c, int r, std::u16string& v) { cell("EditText", c, r, v); };
        grid.OnAfterEdit = [=](TRgCustomGridControl*, int c, int r, const std::u16string& v) { cell("AfterEdit", c, r, v); };
        grid.OnEndEditing = [=, this](TRgCustomGridControl*, int c, int r, std::u16string& v, bool& accept) {
            cell("EndEditing", c, r, v);
            accept = acceptEnd;
        };
        // A false acceptInput keeps the grid from adding a row; the input value stays in the
        // column.
        grid.OnInputAccept = [this](TRgCustomGridControl*, bool& accept) {
            log.push_back("InputAccept");
            accept = acceptInput;
        };
        grid.OnInputAdded = [this](TRgCustomGridControl*) { log.push_back("InputAdded"); };
        grid.OnInputSelectCell = [this](TRgCustomGridControl*, int c) { log.push_back("InputSelectCell " + std::to_string(c)); };
    }
    // Assumes every editor the grid holds here is a TFakeEditor, whether the factory made it or a
    // test gave it. It yields null when the grid has no editor.
    TFakeEditor* Editor() { return static_cast<TFakeEditor*>(grid.Editor()); }
    // Returns the events logged so far and empties the log, so each check sees only what happened
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<TFakeEditor*> made;
    std::vector<std::string> log;
    // All four start true, so a refusal happens only where a case sets one flag to false.
    bool acceptBefore = true, acceptEdit = true, acceptEnd = true, acceptInput = true;
};

using Log = std::vector<std::string>;

// Each case opens or sets up in arrange, discards those events, then checks the events of act
// alone, the final text of (1,1), and whether an edit is still open.
TEST(GridEditingTest, EventOrderOfEachOperation) {
    struct Case {
        std::string name;
        std::function<void(TEditFixture&)> arrange, act;
        Log events;
        std::u16string cell;  // text of cell (1, 1) afterwards
        // Expected IsEditing afterwards; it also stands for whether an editor is still visible.
        bool editing;
    } cases[] = {
        {"open with no text loads the cell, no OnEdit", {}, [](TEditFixture& f) { f.grid.EditCell(1, 1, u""); },
         {"BeforeEdit 1,1", "ApplyEditText 1,1 b1", "EditEnter"}, u"b1", true},
        {"open by key types it, OnEdit fires, no OnApplyEditText", {},
         [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         {"BeforeEdit 1,1", "Edit 1,1 x", "EditEnter"}, u"b1", true},
        {"read-only grid: nothing", [](TEditFixture& f) { f.grid.ReadOnly = true; },
         [](TEditFixture& f) { f.grid.EditCell(1, 1, u""); }, {}, u"b1", false},
        {"column without coEditing: nothing",
         [](TEditFixture& f) { f.grid.Columns().Item(1)->SetOptions(coCanClick); },
         [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); }, {}, u"b1", false},
        {"OnBeforeEdit refuses", [](TEditFixture& f) { f.acceptBefore = false; },
         [](TEditFixture& f) { f.grid.EditCell(1, 1, u""); }, {"BeforeEdit 1,1"}, u"b1", false},
        {"a row that is not there", {}, [](TEditFixture& f) { f.grid.EditCell(1, 3, u""); }, {}, u"b1", false},
        {"accept then end", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) {
             // Accepting stores "x" and fires the accept-side events; ending then fires only
             // EndEditing and EditExit.
             f.grid.AcceptEdit();
             f.grid.EndEditing();
         },
         {"EditAccept 1,1 x", "EditText 1,1 x", "AfterEdit 1,1 x", "EndEditing 1,1 x", "EditExit"}, u"x", false},
        {"OnEditAccept refuses: old text, no OnAfterEdit",
         [](TEditFixture& f) {
             f.grid.EditCellByKey(1, 1, u'x');
             // Set after opening, so only the AcceptEdit in act is refused; the cell keeps "b1"
             // and the edit stays open.
             f.acceptEdit = false;
         },
         [](TEditFixture& f) { EXPECT_FALSE(f.grid.AcceptEdit()); }, {"EditAccept 1,1 x"}, u"b1", true},
        {"OnEndEditing refuses: still editing, no OnEditExit",
         [](TEditFixture& f) {
             f.grid.EditCell(1, 1, u"");
             // The refused end leaves the edit open with the loaded text "b1", and no EditExit is
             // logged.
             f.acceptEnd = false;
         },
         [](TEditFixture& f) { f.grid.EndEditing(); }, {"EndEditing 1,1 b1"}, u"b1", true},
        {"opening another cell accepts and closes the first", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) { f.grid.EditCell(0, 2, u""); },
         {"BeforeEdit 0,2", "EditAccept 1,1 x", "EditText 1,1 x", "AfterEdit 1,1 x", "EndEditing 1,1 x", "EditExit",
          "ApplyEditText 0,2 a2", "EditEnter"},
         u"x", true},
        {"the edited cell again: nothing", [](TEditFixture& f) { f.grid.EditCell(1, 1, u""); },
         [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'y'); }, {}, u"b1", true},
        {"Enter accepts and ends", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) { EXPECT_EQ(f.Editor()->Key(0x0D), 0); },
         {"EditAccept 1,1 x", "EditText 1,1 x", "AfterEdit 1,1 x", "EndEditing 1,1 x", "EditExit"}, u"x", false},
        {"Esc ends without storing", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) { f.Editor()->Key(0x1B); }, {"EndEditing 1,1 x", "EditExit"}, u"b1", false},
        {"Esc while hiding takes the focus: still nothing stored",
         [](TEditFixture& f) {
             f.grid.EditCellByKey(1, 1, u'x');
             // Set after opening, so the only Exit(false) comes from the hide that Esc causes.
             f.Editor()->ExitOnHide = true;
         },
         [](TEditFixture& f) { f.Editor()->Key(0x1B); }, {"EndEditing 1,1 x", "EditExit"}, u"b1", false},
        {"Esc with goEscClearEdit empties the editor and keeps it open",
         [](TEditFixture& f) {
             // goEscClearEdit is set before opening, so the Esc in act finds it already on.
             f.grid.SetOptions(f.grid.Options() | goEscClearEdit);
             f.grid.EditCellByKey(1, 1, u'x');
         },
         [](TEditFixture& f) {
             f.Editor()->Key(0x1B);
             // The editor is emptied but stays open; the cell keeps "b1" because nothing was
             // accepted.
             EXPECT_EQ(f.Editor()->Text, u"");
         },
         {"Edit 1,1"}, u"b1", true},
        {"focus leaving the grid accepts", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) { f.Editor()->GridEvents.Exit(false); },
         {"EditAccept 1,1 x", "EditText 1,1 x", "AfterEdit 1,1 x", "EndEditing 1,1 x", "EditExit"}, u"x", false},
        {"focus moving to the grid itself keeps the edit", [](TEditFixture& f) { f.grid.EditCellByKey(1, 1, u'x'); },
         [](TEditFixture& f) { f.Editor()->GridEvents.Exit(true); }, {}, u"b1", true},
    };
    // A fresh fixture for each case, so no flag, option or editor carries over from one case to
    // the next.
    for (const Case& c : cases) {
        TEditFixture f;
        if (c.arrange) c.arrange(f);
        // Drops the events of arrange so that only act's events are compared.
        f.Take();
        c.act(f);
        EXPECT_EQ(f.Take(), c.events) << c.name;
        EXPECT_EQ(f.grid.GetCellText(1, 1), c.cell) << c.name;
        EXPECT_EQ(f.grid.IsEditing(), c.editing) << c.name;
        if (!f.made.empty()) {
            // Either end of made may be the shown editor. In "opening another cell", column 1's
            // editor is made first and column 0's second; only the second is visible afterwards.
            EXPECT_EQ(f.made.back()->Visible || f.made.front()->Visible, c.editing) << c.name;
        }
    }
}

TEST(GridEditingTest, TheEditorLiesOverTheCellAndIsPreparedByItsColumn) {
    TEditFixture f;
    // With grid lines on, the editor's right edge comes in by RightLine only.
    f.grid.SetOptions(f.grid.Options() | goGrid);
    f.grid.EditCell(1, 2, u"");
    ASSERT_NE(f.Editor(), nullptr);
    TRect cell;
    f.grid.GetCellRect(1, 2, cell);
    const TGridLineWidths& lines = f.grid.LineWidths();
    // Left edge moves in by LeftHighlight, right edge by RightLine; top and bottom stay at the
    // cell's own edges.
    EXPECT_EQ(f.Editor()->Placed, (TRect{cell.Left + lines.LeftHighlight, cell.Top, cell.Right - lines.RightLine, cell.Bottom}));
    EXPECT_EQ(f.Editor()->Text, u"b2");
    EXPECT_EQ(f.Editor()->Prepared, 1);
    EXPECT_EQ(f.Editor()->Color, f.grid.GetCellColor(1, 2));
    // Without coEditorAutoSelect the caret goes to the end and the text is not selected.
    EXPECT_TRUE(f.Editor()->CaretAtEnd);
    EXPECT_FALSE(f.Editor()->SelectedAll);
    EXPECT_EQ(f.grid.EditedCol(), 1);
    EXPECT_EQ(f.grid.EditedRow(), 2);

    // Without grid lines one more pixel comes off the right.
    f.grid.EndEditing();
    f.grid.SetOptions(f.grid.Options() & ~goGrid);
    // The second opening runs without grid lines and with auto-select, so both effects show on the
    // same cell.
    f.grid.Columns().Item(1)->SetOptions(f.grid.Columns().Item(1)->Options() | coEditorAutoSelect);
    f.grid.EditCell(1, 2, u"");
    f.grid.GetCellRect(1, 2, cell);
    EXPECT_EQ(f.Editor()->Placed.Right, cell.Right - f.grid.LineWidths().RightLine - 1);
    EXPECT_TRUE(f.Editor()->SelectedAll);

    // Columns that change width or place take the editor along.
    f.grid.Columns().Item(0)->SetWidth(90);
    // The editor is not reopened: widening column 0 shifts column 1, and the open editor follows
    // it.
    f.grid.GetCellRect(1, 2, cell);
    EXPECT_EQ(f.Editor()->Placed.Left, cell.Left + f.grid.LineWidths().LeftHighlight);
    f.grid.Columns().Item(1)->SetPosition(0);
    f.grid.GetCellRect(1, 2, cell);
    // After column 1 moves to the first position, its left edge is compared no further left than
    // the rows area, so the editor is checked against the clamped edge.
    EXPECT_EQ(f.Editor()->Placed.Left, std::max(cell.Left + f.grid.LineWidths().LeftHighlight, f.grid.GetRowsRect().Left));

    // A row scrolled above the rows area: the editor hides.
    f.grid.EndEditing();
    f.grid.AddRow(40);
    f.grid.EditCell(0, 0, u"");
    f.grid.ScrollToRow(40);
    // Makes sure the scroll really moved, so row 0 now lies above the rows area.
    ASSERT_GT(f.grid.TopRow(), 0);
    // Placing again hides the editor for an off-screen row, but the edit itself stays open.
    f.grid.PlaceEditor();
    EXPECT_FALSE(f.Editor()->Visible);
    EXPECT_TRUE(f.grid.IsEditing());
    // One editor per column, made once.
    EXPECT_EQ(f.made.size(), 2u);
}

TEST(GridEditingTest, AnEditorGivenByTheApplicationKeepsItsOwnEventsOnRequest) {
    TEditFixture f;
    // The application's editor lives on the stack and is declared after f, so it is destroyed
    // before the grid.
    TFakeEditor external;
    bool ownChange = false;
    f.grid.Columns().Item(0)->SetInplaceEdit(&external);
    f.grid.EditCell(0, 0, u"");
    EXPECT_EQ(f.grid.Editor(), &external);
    EXPECT_EQ(external.Prepared, 0);  // only the column's own editor is prepared
    // While borrowed, the grid has set its handlers on the editor; giving it back clears them.
    EXPECT_TRUE(external.GridEvents.Assigned());
    f.grid.EndEditing();
    EXPECT_FALSE(external.GridEvents.Assigned());

    // With goInplaceEditEvents the grid leaves GridEvents as the application set them, so the
    // Change set next is still in place after opening.
    f.grid.SetOptions(f.grid.Options() | goInplaceEditEvents);
    external.GridEvents.Change = [&] { ownChange = true; };
    f.grid.EditCell(0, 0, u"");
    // The typed character reaches the application's handler; the factory is never asked for an
    // editor.
    external.TypeChar(u'z');
    EXPECT_TRUE(ownChange);
    EXPECT_TRUE(f.made.empty());
    f.grid.CancelEditing();
    // Takes the column's hold back before external is destroyed at the end of the scope.
    f.grid.Columns().Item(0)->SetInplaceEdit(nullptr);
}

// The application's editor may be destroyed while a column holds it, even
// while it is open: the column forgets it and edits with its own editor
// again, and an open edit ends with it. A column or grid that goes first
// takes its request back, so the editor's end calls into nothing gone.
TEST(GridEditingTest, AnEditorGivenByTheApplicationIsForgottenWhenItIsDestroyed) {
    // Runs once with the edit ended before the editor goes, and once with it still open.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        TEditFixture f;
        TRgCustomColumn* column = f.grid.Columns().Item(0);
        // Held by unique_ptr so that reset can destroy it in the middle of the test.
        auto external = std::make_unique<TFakeEditor>();
        column->SetInplaceEdit(external.get());
        f.grid.EditCell(0, 0, u"");
        ASSERT_EQ(f.grid.Editor(), external.get());
        if (!open) f.grid.EndEditing();
        // The editor's destructor runs the column's notice and, when the edit is open, the grid's;
        // both drop their pointers to it.
        external.reset();
        EXPECT_EQ(column->InplaceEdit(), nullptr);
        EXPECT_EQ(f.grid.Editor(), nullptr);
        EXPECT_FALSE(f.grid.IsEditing());
        // The column falls back to its own editor: the factory makes exactly one, and it loads
        // "a1".
        f.grid.EditCell(0, 1, u"");
        ASSERT_TRUE(f.grid.IsEditing());
        ASSERT_EQ(f.made.size(), 1u);
        EXPECT_EQ(f.grid.Editor(), f.made[0]);
        EXPECT_EQ(f.Editor()->Text, u"a1");
        f.grid.EndEditing();
    }
    // Declared before the fixture, so it outlives the grid and both columns that hold it.
    TFakeEditor outliving;
    {
        TEditFixture f;
        f.grid.Columns().Item(0)->SetInplaceEdit(&outliving);
        f.grid.Columns().Item(1)->SetInplaceEdit(&outliving);
        // The block ends with the edit still open; outliving's destructor runs later and must find
        // no notice left by the grid or the columns.
        f.grid.EditCell(0, 0, u"");
    }  // the grid and its columns go first, the editor still open
}

TEST(GridEditingTest, TextIsKeptAsWideCharactersEndToEnd) {
    TEditFixture f;
    const std::u16string text = u"\u0391\u03a9 \u65e5\u672c \U0001F600 \u00e9";
    f.grid.EditCell(0, 1, u"");
    f.Editor()->SetAsString(text);
    // The text must survive accepting, storing and reloading unit for unit.
    EXPECT_TRUE(f.grid.AcceptEdit());
    f.grid.EndEditing();
    EXPECT_EQ(f.grid.GetCellText(0, 1), text);
    f.grid.EditCell(0, 1, u"");
    EXPECT_EQ(f.Editor()->Text, text);
}

TEST(GridEditingTest, TabAcceptsAndMovesToTheNextCell) {
    TEditFixture f;
    // Selects (0,1) first so that the move after Tab starts from column 0.
    f.grid.SelectCell(0, 1, false, true, 0);
    f.grid.EditCellByKey(0, 1, u'q');
    f.Take();
    // Tab is taken (it comes back 0). It stores "q", ends the edit and moves the current column
    // from 0 to 1.
    EXPECT_EQ(f.Editor()->Key(0x09), 0);
    EXPECT_EQ(f.grid.GetCellText(0, 1), u"q");
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.CurrentCol(), 1);
    // Home, End and the arrows stay with an open editor.
    f.grid.EditCell(1, 1, u"");
    EXPECT_EQ(f.Editor()->Key(0x24), 0x24);
    EXPECT_EQ(f.Editor()->Key(0x28), 0x28);
    // Neither key moved the selection while the editor was open.
    EXPECT_EQ(f.grid.CurrentRow(), 1);
    // goArrowKeyExitEditing: an arrow the edit does not use ends the edit and
    // moves the selection.
    f.grid.SetOptions(f.grid.Options() | goArrowKeyExitEditing);
    f.Editor()->SetAsString(u"down");
    // The arrow is marked as unused by the edit. With goArrowKeyExitEditing on, "down" is stored,
    // the edit ends and the current row goes from 1 to 2.
    f.Editor()->Key(0x28, 0, true);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCellText(1, 1), u"down");
    EXPECT_EQ(f.grid.CurrentRow(), 2);
}

TEST(GridEditingTest, RowsThatMoveOrGoCloseTheEditorEvenWhenEndingIsRefused) {
    // An editor left open on (col, row) by index after the rows moved would
    // write into whatever row then had that index.
    struct Case {
        // Case label, also attached to every failed check.
        std::string name;
        std::function<void(TEditFixture&)> change;
        std::u16string row1, row2;  // texts of column 0 in rows 1 and 2 afterwards
    } cases[] = {
        {"delete a row above", [](TEditFixture& f) { f.grid.DeleteRow(0); }, u"a2", u""},
        {"insert rows above", [](TEditFixture& f) { f.grid.InsertRows(0, 1); }, u"a0", u"a1"},
        {"move the row", [](TEditFixture& f) { f.grid.MoveRow(1, 2); }, u"a2", u"a1"},
        {"swap rows", [](TEditFixture& f) { f.grid.SwapRows(1, 2); }, u"a2", u"a1"},
        {"sort descending", [](TEditFixture& f) { f.grid.SortColumn(f.grid.Columns().Item(0), false); }, u"a1", u"a0"},
    };
    for (const Case& c : cases) {
        TEditFixture f;
        f.grid.EditCell(0, 1, u"");
        f.Editor()->SetAsString(u"typed");
        // Ending is refused, so only the row change itself can close the editor; "typed" must
        // never reach any row.
        f.acceptEnd = false;
        c.change(f);
        EXPECT_FALSE(f.grid.IsEditing()) << c.name;
        // made[0] is column 0's own editor, the one opened on (0,1).
        EXPECT_FALSE(f.made[0]->Visible) << c.name;
        // Once the editor has been closed this way, there is nothing left to accept.
        EXPECT_FALSE(f.grid.AcceptEdit()) << c.name;
        // Deleting a row leaves only two, so row 2 is checked only when it exists.
        if (f.grid.RowCount() > 2) {
            EXPECT_EQ(f.grid.GetCellText(0, 2), c.row2) << c.name;
        }
        // After DeleteRow(0), old row 2 ("a2") sits at index 1; had the editor stayed on index 1,
        // "typed" would have overwritten it.
        EXPECT_EQ(f.grid.GetCellText(0, 1), c.row1) << c.name;
    }
}

TEST(GridEditingTest, EnterInAnInputCellAddsARowFromTheInputValues) {
    TEditFixture f;
    f.grid.SetOptions(f.grid.Options() | goInput);
    // Column 1 will get no input value, so the added row takes this default in that column.
    f.grid.Columns().Item(1)->DefaultValue = u"dflt";
    f.grid.EditInputCell(0, u"");
    ASSERT_TRUE(f.grid.EditingInput());
    EXPECT_TRUE(f.grid.InputRowActive());
    // An input cell has no data row, so the edited row is -1.
    EXPECT_EQ(f.grid.EditedRow(), -1);
    TRect input = f.grid.GetInputRect();
    EXPECT_EQ(f.Editor()->Placed.Top, input.Top);
    // The editor lies at the input row's top and at the column's client left.
    EXPECT_EQ(f.Editor()->Placed.Left, f.grid.Columns().Item(0)->ClientLeft());
    f.Editor()->SetAsString(u"new");
    f.Take();
    EXPECT_EQ(f.Editor()->Key(0x0D), 0);
    EXPECT_EQ(f.Take(), (Log{"InputAccept", "InputAdded"}));
    // Three rows plus the added one. Index 3 holds "new" from column 0's input and "dflt" from
    // column 1's default.
    ASSERT_EQ(f.grid.RowCount(), 4);
    EXPECT_EQ(f.grid.GetCellText(0, 3), u"new");
    EXPECT_EQ(f.grid.GetCellText(1, 3), u"dflt");
    // After the row is added, the input value is emptied.
    EXPECT_EQ(f.grid.Columns().Item(0)->InputValue, u"");
    // The editor stays in the input cell, showing the emptied input value.
    EXPECT_TRUE(f.grid.EditingInput());
    EXPECT_EQ(f.Editor()->Text, u"");

    // Typing into an input cell fires no OnEdit; a refused input adds nothing.
    f.grid.EndEditing();
    f.grid.EditInputCellByKey(1, u'7');
    EXPECT_EQ(f.Editor()->Text, u"7");
    f.acceptInput = false;
    f.Editor()->Key(0x0D);
    // Since the last Take, the log holds two InputSelectCell entries for column 1 and then the
    // refused InputAccept; there is no Edit entry for the typed '7'.
    EXPECT_EQ(f.Take(), (Log{"InputSelectCell 1", "InputSelectCell 1", "InputAccept"}));
    EXPECT_EQ(f.grid.RowCount(), 4);
    // Refused input keeps the typed value in the column and adds no row.
    EXPECT_EQ(f.grid.Columns().Item(1)->InputValue, u"7");
    // Leaving the input row ends the input edit.
    f.grid.SetInputRowActive(false);
    EXPECT_FALSE(f.grid.IsEditing());
    // InputCol -1 shows that no input column remains selected.
    EXPECT_EQ(f.grid.InputCol(), -1);
}

TEST(GridEditingTest, TypingInTheGridOpensTheEditorWithTheKey) {
    TEditFixture f;
    f.grid.SelectCell(1, 2, false, true, 0);
    f.Take();
    // A character typed into the grid opens the current cell (1,2) with that key, as in
    // EditCellByKey.
    f.grid.KeyPress(u'k');
    EXPECT_EQ(f.Take(), (Log{"BeforeEdit 1,2", "Edit 1,2 k", "EditEnter"}));
    ASSERT_TRUE(f.grid.EditingCell());
    // While it is open, the grid's own key press does nothing.
    f.grid.KeyPress(u'm');
    // The second key press does not reach the open editor, which still holds only "k".
    EXPECT_EQ(f.Editor()->Text, u"k");
    // A click on a cell accepts the open edit first.
    f.grid.MouseDown(gmbLeft, 0, f.grid.Columns().Item(0)->ClientLeft() + 5, f.grid.GetRowTop(0) + 4);
    // The click on (0,0) first accepts and ends the open edit, so "k" is stored in (1,2).
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCellText(1, 2), u"k");
}

}  // namespace
}  // namespace ad::grid
