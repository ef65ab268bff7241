// Dialog children by window class.
#include "skin/forms/dialog/SkDialogChildren.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "framework/StdCtrls.h"

#include "skin/adapters/SkBarWnds.h"
#include "skin/adapters/SkBitBtnWnds.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/adapters/SkSpinWnds.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/adapters/SkTabWnds.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/SkinHook.h"

namespace ad::skin::forms {

namespace {

using K = TSkDialogChildKind;

// Statics by their type: pictures get the picture adapter (a sunken edge the
// edge adapter), drawn-by-owner and plain grey or white rectangles stay
// native, and every other type, text and frames, keeps what it shows.
TSkDialogChildChoice StaticChoice(LONG_PTR style, LONG_PTR exStyle) {
    const LONG_PTR type = style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE)
        return (exStyle & WS_EX_STATICEDGE) ? TSkDialogChildChoice{K::Edge, "EDIT"} : TSkDialogChildChoice{K::Icon};
    if (type == SS_OWNERDRAW || type == SS_GRAYRECT || type == SS_WHITERECT) return {};
    return {K::Static};
}

// Buttons by their type (the low four bits), whatever flags go with it:
// split buttons and command links get the button with the drop-down arrow.
TSkDialogChildChoice ButtonChoice(LONG_PTR style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON: return {K::CheckBox};
        case BS_GROUPBOX: return {K::GroupBox, "GROUPBOX"};
        case BS_SPLITBUTTON:
        case BS_DEFSPLITBUTTON:
        case BS_COMMANDLINK:
        case BS_DEFCOMMANDLINK: return {K::SplitButton};
        default: return {K::Button};
    }
}

// The system's buttons whose type has all of these bits (owner-drawn ones
// and default command links) are left as they are.
constexpr LONG_PTR kUnadaptedButtonBits = 0xB;

// Band windows of the newer file dialogs, adapted while they show.
bool IsContainerClass(const std::string& name) {
    static const char* const kContainers[] = {"rebarwindow32", "universalsearchband", "address band root", "workerw",
                                              "search box",    "travelband",          "breadcrumb parent"};
    return std::any_of(std::begin(kContainers), std::end(kContainers), [&](const char* c) { return name == c; });
}

// A class-library panel inside the dialog: its labels take the skin's label
// colour and show the panel through, its windowed children get their
// adapters, and the panel the skin's form colour. The control stays unknown
// to the adapter's data: this framework's panels belong to a parent control
// of their own, which is not the dialog they were put in.
void AdaptLibraryPanel(TSkProvider& provider, const adapters::TSkMainWnd& adapter, HWND wnd) {
    TWinControl* panel = TWinControl::FromHandle(wnd);
    TSkinManager* manager = adapter.SkinManager();
    if (!panel || !manager) return;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TWinControl* child = panel->Controls(i);
        if (auto* label = dynamic_cast<TLabel*>(child)) {
            if (const TSkinTables* skin = manager->Skin()) label->Font().SetColor(skin->LabelTextColor());
            label->SetParentColor(true);
        } else if (!child->IsGraphicControl() && child->HandleAllocated()) {
            CreateDialogChildAdapters(provider, child->Handle());
        }
    }
    panel->SetColor(manager->FormColor());
}

// The window shows once its dialog does: it and its parents below the
// dialog have WS_VISIBLE. Children are adapted while the dialog may still be
// hidden (when it is first activated, before its first show), where the
// system would call every one of them invisible.
bool ShowsWithDialog(HWND wnd, HWND dialog) {
    for (HWND w = wnd; w && w != dialog; w = ::GetParent(w)) {
        const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
        if (!(style & WS_VISIBLE)) return false;
        if (!(style & WS_CHILD)) break;
    }
    return true;
}

}  // namespace

TSkDialogChildChoice ChooseDialogChildAdapter(const std::string& name, LONG_PTR style, LONG_PTR exStyle,
                                              bool visible, int height) {
    if (name == "static") return StaticChoice(style, exStyle);
    if (name == "#32770" || name == "shbrowseforfolder") return {K::TransPanel};
    if (name == "tpanel") return {K::Panel, "TRANSPARENT"};
    if (name == "tsilentpaintpanel") return {K::Panel, "GROUPBOX"};
    if (name == "edit")
        return visible ? TSkDialogChildChoice{K::Edit, "EDIT", true, true, true} : TSkDialogChildChoice{K::None, "", true};
    if (name == "button") return (style & kUnadaptedButtonBits) == kUnadaptedButtonBits ? TSkDialogChildChoice{} : ButtonChoice(style);
    if (name == "tbutton") return ButtonChoice(style);
    if (name == "combobox") return {K::ComboBox, "COMBOBOX", true, true, true};
    if (name == "combolbox") return {K::Edit, "COMBOBOX", true};
    if (name == "comboboxex32") return {K::ComboBox, "COMBOBOX", true};
    if (name == "syslistview32") return {K::ListView, "EDIT", false, true};
    if (name == "listbox") return {K::Edit, "EDIT", true, true};
    if (name == "link window" || name == "syslink") return {K::Link};
    if (name == "scrollbar") return (style & SBS_SIZEGRIP) ? TSkDialogChildChoice{K::Sizer} : TSkDialogChildChoice{};
    if (name == "systabcontrol32")
        return (style & TCS_OWNERDRAWFIXED) ? TSkDialogChildChoice{} : TSkDialogChildChoice{K::TabControl, "PAGECONTROL"};
    if (name == "msctls_updown32") return {K::Spin, "SPEEDBUTTON_SMALL"};
    if (name == "msctls_trackbar32") return {K::TrackBar, "TRACKBAR"};
    if (name == "toolbarwindow32") return {K::ToolBar, (style & TBSTYLE_WRAPABLE) ? "BAR" : "TRANSPARENT"};
    // A progress bar keeps showing its progress: a plain section would hide it.
    if (name == "msctls_progress32") return {};
    if (IsContainerClass(name)) return visible ? TSkDialogChildChoice{K::Container} : TSkDialogChildChoice{};
    if (name == "directuihwnd") return height == 24 ? TSkDialogChildChoice{K::Search} : TSkDialogChildChoice{};
    return {};
}

bool CreateDialogChildAdapters(TSkProvider& provider, HWND wnd) {
    if (!wnd) return false;
    if (IsSkinnedWindow(wnd)) return true;
    std::string name = GetWndClassName(wnd);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    RECT bounds{};
    ::GetWindowRect(wnd, &bounds);
    const TSkDialogChildChoice choice =
        ChooseDialogChildAdapter(name, style, exStyle, ShowsWithDialog(wnd, provider.Wnd), int(bounds.bottom - bounds.top));
    if (choice.ClearsSkipClientPaint && provider.DialogAdapter) provider.DialogAdapter->SkipClientPaint = false;
    if (choice.Kind == K::None) return true;

    TSkinManager* manager = DefaultManager();
    adapters::TSkSkinParams params;
    params.SkinSection = choice.Section;
    params.UseSkinColor = false;
    params.UseSkinFontColor = false;
    // Measured again as it comes only over an image the dialog already has.
    const bool frame = !choice.FrameFollowsDialogImage ||
                       (provider.DialogAdapter && !provider.DialogAdapter->SkinData()->CacheEmpty());
    adapters::AdaptingDialogChildren = true;
    adapters::TSkAdapterPtr<adapters::TSkMainWnd> adapter;
    using adapters::TSkMainWnd;
    switch (choice.Kind) {
        case K::Static: adapter = TSkMainWnd::Create<adapters::TSkStaticWnd>(wnd, nullptr, manager, params); break;
        case K::Icon: adapter = TSkMainWnd::Create<adapters::TSkIconWnd>(wnd, nullptr, manager, params); break;
        case K::Edge: adapter = TSkMainWnd::Create<adapters::TSkEdgeWnd>(wnd, nullptr, manager, params); break;
        case K::Link: adapter = TSkMainWnd::Create<adapters::TSkLinkWnd>(wnd, nullptr, manager, params); break;
        case K::Edit: adapter = TSkMainWnd::Create<adapters::TSkEditWnd>(wnd, nullptr, manager, params, frame); break;
        case K::Button: adapter = TSkMainWnd::Create<adapters::TSkBtnWnd>(wnd, nullptr, manager, params); break;
        case K::SplitButton: adapter = TSkMainWnd::Create<adapters::TSkSplitBtnWnd>(wnd, nullptr, manager, params); break;
        case K::CheckBox: adapter = TSkMainWnd::Create<adapters::TSkCheckBoxWnd>(wnd, nullptr, manager, params); break;
        case K::GroupBox: adapter = TSkMainWnd::Create<adapters::TSkGroupBoxWnd>(wnd, nullptr, manager, params); break;
        case K::ComboBox:
            adapter = TSkMainWnd::Create<adapters::TSkComboBoxWnd>(wnd, nullptr, manager, params, frame);
            break;
        case K::ListView: adapter = TSkMainWnd::Create<adapters::TSkListViewWnd>(wnd, nullptr, manager, params); break;
        case K::TransPanel: adapter = TSkMainWnd::Create<adapters::TSkTransPanelWnd>(wnd, nullptr, manager, params); break;
        case K::Panel: adapter = TSkMainWnd::Create<adapters::TSkPanelWnd>(wnd, nullptr, manager, params); break;
        case K::Sizer: adapter = TSkMainWnd::Create<adapters::TSkSizerWnd>(wnd, nullptr, manager, params); break;
        case K::TabControl: adapter = TSkMainWnd::Create<adapters::TSkPageControlWnd>(wnd, nullptr, manager, params); break;
        case K::Spin: {
            auto spin = TSkMainWnd::Create<adapters::TSkSpinWnd>(wnd, nullptr, manager, params);
            spin->LeftOffset = 2;
            adapter = std::move(spin);
            break;
        }
        case K::TrackBar: adapter = TSkMainWnd::Create<adapters::TSkTrackWnd>(wnd, nullptr, manager, params); break;
        case K::ToolBar: adapter = TSkMainWnd::Create<adapters::TSkToolBarWnd>(wnd, nullptr, manager, params); break;
        case K::Container: adapter = TSkMainWnd::Create<adapters::TSkContainerWnd>(wnd, nullptr, manager, params); break;
        case K::Search: adapter = TSkMainWnd::Create<adapters::TSkSearchWnd>(wnd, nullptr, manager, params); break;
        case K::None: break;
    }
    adapters::AdaptingDialogChildren = false;
    if (!adapter) return true;
    adapter->InStdDialog = choice.InStdDialog;
    adapters::TSkMainWnd& made = *adapter;
    provider.ChildAdapters.push_back(std::move(adapter));
    if (name == "tpanel") AdaptLibraryPanel(provider, made, wnd);
    // A panel whose class keeps its own painting quiet paints anew.
    if (name == "tsilentpaintpanel") made.SkinData()->BgChanged = true;
    return true;
}

}  // namespace ad::skin::forms
