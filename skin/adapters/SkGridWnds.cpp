// Grid, extended grid and virtual tree adapters.
#include "skin/adapters/SkGridWnds.h"

#include <windowsx.h>

#include <algorithm>

#include "base/Color.h"
#include "base/Geometry.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/skinfile/SkinMessages.h"

namespace ad::skin::adapters {

namespace {

// Black and white are the fixed ends of the blends below, giving darker or lighter shades of a
// skin colour.
constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF;

// The weight is cut to 8 bits, so only 0..255 means what it says; the tables below stay within
// 26..243. The mask keeps only the low three bytes of the blend, so every table value is a plain
// RGB colour.
TColor Blend(TColor a, TColor b, int weight) { return TColor(BlendTwoColors(a, b, uint8_t(weight)) & 0xFFFFFF); }

// The grid's own colours, by published property.
const TSkGridProp kGridProps[] = {
    {"FixedColor", [](const TSkGridPalette& p) -> int64_t { return p.Form; }},
    {"TitleFont.Color", [](const TSkGridPalette& p) -> int64_t { return p.Text; }},
    {"FixedFont.Color", [](const TSkGridPalette& p) -> int64_t { return p.Text; }, "ControlLook"},
    {"GridFixedLineColor", [](const TSkGridPalette& p) -> int64_t { return p.Border; }, "ControlLook"},
    {"GridLineColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.EditBack, p.EditText, 180); },
     "ControlLook"},
    {"ControlLook.FixedGradientFrom", [](const TSkGridPalette& p) -> int64_t { return Blend(p.Form, p.EditBack, 127); },
     {}, -1, true},
    {"ControlLook.FixedGradientTo", [](const TSkGridPalette& p) -> int64_t { return p.Form; }, {}, -1, true},
    {"ControlLook.FixedGradientMirrorFrom",
     [](const TSkGridPalette& p) -> int64_t { return Blend(p.Form, kBlack, 243); }, {}, -1, true},
    {"ControlLook.FixedGradientMirrorTo", [](const TSkGridPalette& p) -> int64_t { return Blend(p.Form, kWhite, 230); },
     {}, -1, true},
    {"SelectionColor", [](const TSkGridPalette& p) -> int64_t { return p.Selection; }, "ControlLook"},
    {"SelectionTextColor", [](const TSkGridPalette& p) -> int64_t { return p.SelectionText; }, "ControlLook"},
    {"GridStyle.Title.StartColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.Form, p.EditBack, 127); },
     {}, -1, true},
    {"GridStyle.Title.EndColor", [](const TSkGridPalette& p) -> int64_t { return p.Form; }, {}, -1, true},
    {"LineColors.FixedColor", [](const TSkGridPalette& p) -> int64_t { return p.Border; }},
    {"LineColors.DataColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.EditBack, p.EditText, 205); }},
    {"LineColors.ShadowColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.EditBack, p.EditText, 205); }},
    {"FooterColor", [](const TSkGridPalette& p) -> int64_t { return p.Global; }},
    {"FooterCellColor", [](const TSkGridPalette& p) -> int64_t { return p.Global; }},
    {"TitleColor", [](const TSkGridPalette& p) -> int64_t { return p.Global; }, {}, -1, true},
    {"IndicatorIconColor", [](const TSkGridPalette& p) -> int64_t { return p.SectionFont; }},
};

// A single shared blend for the extended grid's title second colour, grouping colour and row
// category colour, so those three always match.
TColor FaceBlend(const TSkGridPalette& p) { return Blend(kWhite, p.Form, 26); }

// What the extended grid sets besides.
const TSkGridProp kGridEhProps[] = {
    {"GridLineParams.BrightColor", [](const TSkGridPalette& p) -> int64_t { return Blend(kWhite, p.EditBack, 51); }},
    {"GridLineParams.DataHorzColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.EditText, p.EditBack, 51); }},
    {"GridLineParams.DataVertColor", [](const TSkGridPalette& p) -> int64_t { return Blend(p.EditText, p.EditBack, 51); }},
    {"GridLineParams.DarkColor", [](const TSkGridPalette& p) -> int64_t { return Blend(kBlack, p.Form, 77); }},
    {"IndicatorParams.Color", [](const TSkGridPalette& p) -> int64_t { return p.Form; }},
    {"IndicatorParams.HorzLines", [](const TSkGridPalette&) -> int64_t { return 0; }},
    {"IndicatorParams.VertLines", [](const TSkGridPalette&) -> int64_t { return 0; }},
    {"IndicatorParams.FillStyle", [](const TSkGridPalette&) -> int64_t { return 2; }},
    {"TitleParams.Color", [](const TSkGridPalette& p) -> int64_t { return p.Form; }},
    {"TitleParams.SecondColor", [](const TSkGridPalette& p) -> int64_t { return FaceBlend(p); }},
    {"TitleParams.FillStyle", [](const TSkGridPalette&) -> int64_t { return 3; }},
    {"TitleParams.VertLineColor", [](const TSkGridPalette& p) -> int64_t { return p.Border; }},
    {"DataGrouping.Color", [](const TSkGridPalette& p) -> int64_t { return FaceBlend(p); }, "DataGrouping.ParentColor",
     1},
    {"RowCategories.Color", [](const TSkGridPalette& p) -> int64_t { return FaceBlend(p); }},
    {"RowCategories.Font.Color", [](const TSkGridPalette& p) -> int64_t { return p.Text; }},
    {"RowDetailPanel.Color", [](const TSkGridPalette& p) -> int64_t { return p.Form; }},
    // Only when the two saved row colours differ (ApplySkinColors).
    {"EvenRowColor", [](const TSkGridPalette& p) -> int64_t { return p.EvenRow; }},
    {"OddRowColor", [](const TSkGridPalette& p) -> int64_t { return p.OddRow; }},
};

// The virtual tree's table replaces the grid's rather than extending it: a virtual tree gets none
// of kGridProps.
const TSkGridProp kVirtualTreeProps[] = {
    {"VETColors.CompressedTextColor", [](const TSkGridPalette& p) -> int64_t { return p.SectionFont; }},
    {"VETColors.FileTextColor", [](const TSkGridPalette& p) -> int64_t { return p.SectionFont; }},
    {"VETColors.FolderTextColor", [](const TSkGridPalette& p) -> int64_t { return p.SectionFont; }},
    {"Colors.FocusedSelectionBorderColor", [](const TSkGridPalette& p) -> int64_t { return p.Selection; }},
    {"Colors.FocusedSelectionColor", [](const TSkGridPalette& p) -> int64_t { return p.Selection; }},
    {"Colors.HotColor", [](const TSkGridPalette& p) -> int64_t { return p.EditText; }},
    {"Colors.UnfocusedSelectionBorderColor",
     [](const TSkGridPalette& p) -> int64_t { return Blend(p.Selection, p.EditBack, 127); }},
    {"Colors.UnfocusedSelectionColor",
     [](const TSkGridPalette& p) -> int64_t { return Blend(p.Selection, p.EditBack, 127); }},
    {"Colors.SelectionTextColor", [](const TSkGridPalette& p) -> int64_t { return p.SelectionText; }},
    {"PaintInfoColumn.Color", [](const TSkGridPalette& p) -> int64_t { return p.Form; }},
    {"PaintInfoColumn.Style", [](const TSkGridPalette&) -> int64_t { return 1; }},
    {"Header.Color", [](const TSkGridPalette& p) -> int64_t { return p.EditBack; }},
    {"Header.Font.Color", [](const TSkGridPalette& p) -> int64_t { return p.LabelText; }},
};

// A property applies only when the control publishes its path. With Needs, that property must be
// published too. With NeedsValue >= 0, it must also hold that value. For example,
// DataGrouping.Color is set when DataGrouping.ParentColor is 1 and skipped when it is 0.
// GridLineColor is skipped on a control that lacks ControlLook.
bool Applies(const TComponent* control, const TSkGridProp& prop) {
    if (!control->HasPublishedProp(prop.Path)) return false;
    if (prop.Needs.empty()) return true;
    if (!control->HasPublishedProp(prop.Needs)) return false;
    return prop.NeedsValue < 0 || GetOrdPropByName(control, prop.Needs) == prop.NeedsValue;
}

}  // namespace

// A null control or an unpublished path writes nothing and gives false; otherwise the result is
// whatever the control's own setter returns.
bool SetPropValueByName(TComponent* control, std::string_view path, int64_t value) {
    return control && control->HasPublishedProp(path) && control->SetPublishedOrdProp(path, value);
}

// A null control and a missing property both give 0, which is also what a property holding 0
// gives, so callers cannot tell these cases apart.
TColor GetColorPropByName(const TComponent* control, std::string_view path) {
    int64_t value = 0;
    if (!control || !control->GetPublishedOrdProp(path, value)) return 0;
    return TColor(ColorToRGB(TColor(value)));
}

// Same rule as for colours: a missing property and a property holding 0 both read as 0.
int64_t GetOrdPropByName(const TComponent* control, std::string_view path) {
    int64_t value = 0;
    if (!control || !control->GetPublishedOrdProp(path, value)) return 0;
    return value;
}

// ---- Grid ----

std::span<const TSkGridProp> TSkGridWnd::Props() const { return kGridProps; }

// Without a skin, every field stays 0. Global stays 0 unless the skin's global info section index
// is valid, and then it comes from that section's first props entry.
TSkGridPalette TSkGridWnd::Palette() const {
    TSkGridPalette p;
    const TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    if (!skin) return p;
    p.Form = skin->FormColor();
    p.Text = skin->Palette[pcLabelText];
    p.Border = skin->Palette[pcBorder];
    p.EditBack = skin->EditBackColor();
    p.EditText = skin->EditTextColor();
    p.Selection = skin->SelectionColor(true);
    p.SelectionText = skin->SelectionTextColor(true);
    p.LabelText = skin->LabelTextColor();
    p.EvenRow = skin->Palette[13];
    p.OddRow = skin->Palette[12];
    if (skin->IsValidSectionIndex(skin->GlobalInfoIndex)) p.Global = skin->Section(skin->GlobalInfoIndex).Props[0].Color;
    p.SectionFont = SectionFontColor(data, ColorState());
    return p;
}

// Linear search through what SaveColors kept. nullopt means the property was not published at save
// time, or SaveColors has not run yet.
std::optional<int64_t> TSkGridWnd::Saved(std::string_view path) const {
    for (const auto& [savedPath, value] : saved_)
        if (savedPath == path) return value;
    return std::nullopt;
}

// The base runs first. saved_ is then cleared so that a second save replaces the earlier entries
// instead of adding duplicates. Props() is virtual, so each subclass saves the entries of its own
// table.
void TSkGridWnd::SaveColors() {
    TSkEditWnd::SaveColors();
    saved_.clear();
    const TWinControl* control = Control();
    if (!control) return;
    for (const TSkGridProp& prop : Props()) {
        int64_t value = 0;
        if (!control->GetPublishedOrdProp(prop.Path, value)) continue;
        // "No colour" cannot be put back as a colour: the face colour stands for it.
        if (prop.NoColorIsFace && TColor(value) == clNone) value = clBtnFace;
        // The views point into the static tables' literals, so they stay valid for as long as
        // saved_ holds them.
        saved_.emplace_back(prop.Path, value);
    }
}

// Puts back what was saved, by name: a descendant's table may be gone by the time the base frees.
void TSkGridWnd::RestoreWindow() {
    // The base edit adapter restores its colours before the grid's properties are written.
    TSkEditWnd::RestoreWindow();
    TWinControl* control = Control();
    // A control that is being destroyed is not written to.
    if (!control || control->Destroying()) return;
    // Every saved property is written back, including those ApplySkinColors skipped because a
    // condition failed; they simply get their own value again.
    for (const auto& [path, value] : saved_) SetPropValueByName(control, path, value);
}

// If there is no skin, the control keeps its colours. The row pair is excluded here because only
// the extended grid sets it, and only under its own condition.
void TSkGridWnd::ApplySkinColors() {
    TSkEditWnd::ApplySkinColors();
    TWinControl* control = Control();
    if (!control || !SkinData()->Skin()) return;
    const TSkGridPalette palette = Palette();
    for (const TSkGridProp& prop : Props())
        if (prop.Path != "EvenRowColor" && prop.Path != "OddRowColor" && Applies(control, prop))
            SetPropValueByName(control, prop.Path, prop.Value(palette));
}

// The point arrives in client coordinates and is converted to the screen, the coordinates it is
// tested in against BarRect. GET_X_LPARAM keeps the sign for points left of or above the client
// area.
bool TSkGridWnd::OverVerticalBar(LPARAM clientPoint) {
    if (!VertBar().Visible) return false;
    POINT p{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ::ClientToScreen(WindowHandle(), &p);
    return Contains(BarRect(VertBar()), TPoint{p.x, p.y});
}

// Messages handled before the base adapter are erase, vertical scroll for data grids, and button
// release. Erase is swallowed (result 1), and the update flag is refreshed at that moment.
void TSkGridWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_ERASEBKGND:
            SkinData()->Updating = SkinData()->QueryUpdating();
            m.Result = 1;
            return;
        case WM_VSCROLL: {
            const TWinControl* control = Control();
            // Only a control that publishes DataSource gets the track position; any other grid
            // scrolls as the base adapter leaves it. In the test, a track of 40 moves a data grid
            // to 40 and leaves a plain grid at 0.
            if (!control || !control->HasPublishedProp("DataSource")) break;
            // A data grid scrolls by the record the thumb stands at.
            const int trackPos = VertBar().ScrollInfo.nTrackPos;
            // Thumb messages set the window's own position to the adapter's track position,
            // without redrawing, before the control reads it.
            const int code = LOWORD(m.WParam);
            if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
                SCROLLINFO info{};
                info.cbSize = sizeof(info);
                info.fMask = SIF_POS;
                info.nPos = trackPos;
                ::SetScrollInfo(wnd, SB_VERT, &info, FALSE);
            } else if (code == SB_ENDSCROLL && control->ClassName() != "TwwDBGrid") {
                // When scrolling ends, a thumb position message carrying the last track position
                // is sent, except to a control whose class name is TwwDBGrid.
                SendScrollMessage(WM_VSCROLL, SB_THUMBPOSITION, trackPos);
            }
            break;
        }
        case WM_LBUTTONUP:
            // A release over the bar that ends the bar's press belongs to the
            // bar, not to the grid's cells; any other release is the grid's
            // (it ends a drag of its own that went onto the bar).
            if (OverVerticalBar(m.LParam) && EndBarPress()) {
                // Result 0 with an early return means the base adapter never passes this release
                // on to the control.
                m.Result = 0;
                return;
            }
            break;
        default: break;
    }
    TSkEditWnd::SkinnedWndProc(m);
    switch (m.Msg) {
        // Once the control has painted, the adapter's scroll info is read again so the skinned bar
        // follows the control's new position.
        case WM_PAINT: RefreshScrollInfo(true); break;
        case WM_WINDOWPOSCHANGED:
            // After a move or resize of a visible window, the frame and bars are repainted through
            // WM_NCPAINT.
            if (::IsWindowVisible(wnd)) SendMsg(WM_NCPAINT, 0, 0);
            break;
        default: break;
    }
}

// ---- Grid with the extended property set ----

std::span<const TSkGridProp> TSkGridEhWnd::Props() const {
    // Built once, on first call, and shared by every extended grid adapter. The grid's entries
    // come first, then the extended ones. The span points into this static vector, so it stays
    // valid.
    static const std::vector<TSkGridProp> all = [] {
        std::vector<TSkGridProp> props(std::begin(kGridProps), std::end(kGridProps));
        props.insert(props.end(), std::begin(kGridEhProps), std::end(kGridEhProps));
        return props;
    }();
    return all;
}

// The base pass has already set everything except the row pair; only the condition for the row
// pair is decided here.
void TSkGridEhWnd::ApplySkinColors() {
    TSkGridWnd::ApplySkinColors();
    TWinControl* control = Control();
    if (!control || !SkinData()->Skin()) return;
    // Alternating rows keep alternating: only rows that differed get the skin's pair.
    const std::optional<int64_t> even = Saved("EvenRowColor"), odd = Saved("OddRowColor");
    // The check uses the values saved before skinning, not the current ones. Saved 0x111111 and
    // 0x222222 get the skin's pair. Two equal colours, or a property that was not published, leave
    // both rows as they are.
    if (!even || !odd || *even == *odd) return;
    const TSkGridPalette palette = Palette();
    SetPropValueByName(control, "EvenRowColor", palette.EvenRow);
    SetPropValueByName(control, "OddRowColor", palette.OddRow);
}

// ---- Virtual tree ----

std::span<const TSkGridProp> TSkVirtualTreeViewWnd::Props() const { return kVirtualTreeProps; }

// Erase is swallowed here too, but without refreshing the update flag as the grid adapter does.
void TSkVirtualTreeViewWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const bool vertical = m.Msg == WM_VSCROLL;
            if (LOWORD(m.WParam) == SB_THUMBTRACK) {
                // The tree reads the track position from the window's scroll info.
                SCROLLINFO info{};
                info.cbSize = sizeof(info);
                info.fMask = SIF_TRACKPOS;
                // The track position is copied from the adapter's own bar for the direction the
                // message names.
                info.nTrackPos = (vertical ? VertBar() : HorzBar()).ScrollInfo.nTrackPos;
                ::SetScrollInfo(wnd, vertical ? SB_VERT : SB_HORZ, &info, FALSE);
            }
            // Horizontal scrolling goes to the base adapter the normal way.
            if (!vertical) break;
            ::SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
            // While the vertical scroll is handled, redraw is off so that no intermediate state
            // shows. Redraw must be turned back on before RedrawWindow, or the full repaint would
            // be suppressed.
            TSkEditWnd::SkinnedWndProc(m);
            ::SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            return;
        }
        default: break;
    }
    TSkEditWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
