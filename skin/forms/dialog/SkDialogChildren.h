// The adapters of a standard dialog's child windows, chosen by window class
// (compared in lower case) and, for statics and buttons, by style.
#pragma once

#include <windows.h>

#include <string>

namespace ad::skin::forms {

class TSkProvider;

// The adapter a dialog child gets.
enum class TSkDialogChildKind {
    None, Static, Icon, Edge, Link, Edit, Button, CheckBox, GroupBox, ComboBox, ListView,
    TransPanel, Panel, Sizer, TabControl, Spin, TrackBar, ToolBar, Container, Search, SplitButton,
};

struct TSkDialogChildChoice {
    TSkDialogChildKind Kind = TSkDialogChildKind::None;
    const char* Section = "";           // empty: the adapter's own
    bool ClearsSkipClientPaint = false; // the dialog paints its own client then
    bool InStdDialog = false;           // the adapter is marked as one inside a standard dialog
    // The adapter measures the window's frame again as it comes only once
    // the dialog's image exists (else it is measured at its first paint).
    bool FrameFollowsDialogImage = false;
};

// The choice for a child of the class (lower case) with these styles;
// height is the window's (a search field is known by it).
TSkDialogChildChoice ChooseDialogChildAdapter(const std::string& lowerClassName, LONG_PTR style, LONG_PTR exStyle,
                                              bool visible, int height = 0);

// Gives one child of the provider's dialog its adapter (kept in the
// provider's list); false only for no window.
bool CreateDialogChildAdapters(TSkProvider& provider, HWND wnd);

}  // namespace ad::skin::forms
