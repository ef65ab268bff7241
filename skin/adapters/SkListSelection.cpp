// Selected items drawn from the skin's selection section.
#include "skin/adapters/SkListSelection.h"

#include <algorithm>
#include <string>

#include "base/Color.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinDib.h"

namespace ad::skin::adapters {

namespace {

// Beyond this many items a list box shows no more at once.
constexpr int kMostShown = 1024;

}  // namespace

// Without a SELECTION section the item is a flat fill in the palette's selection colour, drawn
// opaque.
void PaintSelectionBody(const TImageView32& image, const TSkinTables& skin, bool focused) {
    const TRect all(0, 0, image.Width, image.Height);
    const int selection = skin.CommonIndexes[csSelection];
    if (!skin.IsValidSectionIndex(selection)) {
        FillRect32(image, all, TColor(ColorToRGB(skin.SelectionColor(focused))), 255);
        return;
    }
    const int state = ClampSectionState(skin, selection, focused ? 1 : 0);
    // The mask's background is taken from the image itself, so cut corners keep whatever the image
    // already holds.
    PaintSectionWithMask(image, all, {0, 0}, MakeBgCacheRefFromBitmap(image, 0, 0), selection, state,
                         skin.Section(selection).BorderIndex, skin.Section(selection).Props[size_t(state)].TextureIndex,
                         skin);
}

COLORREF SelectionInk(const TSkinTables& skin, bool focused) {
    return ColorToRGB(skin.SelectionTextColor(focused));
}

bool IsListBoxWindow(HWND wnd) {
    // The class library's list box has a window class of its own name.
    if (dynamic_cast<TListBox*>(TWinControl::FromHandle(wnd))) return true;
    // Sixteen characters hold both class names; a longer name is cut short and does not match.
    wchar_t name[16]{};
    ::GetClassNameW(wnd, name, 16);
    return ::lstrcmpiW(name, L"ListBox") == 0 || ::lstrcmpiW(name, L"ComboLBox") == 0;
}

bool SystemDrawnListBox(HWND wnd) {
    if (!IsListBoxWindow(wnd)) return false;
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    // Owner-drawn list boxes paint their own items, and LBS_NOSEL ones show no selection, so
    // neither counts.
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_NOSEL));
}

bool LeavesListShown(UINT msg) {
    switch (msg) {
        case WM_NCHITTEST:
        case WM_SETCURSOR:
        case WM_GETDLGCODE:
        case WM_GETFONT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_GETOBJECT:
        case WM_NCCALCSIZE:
        case WM_ERASEBKGND:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_GETSEL:
        case LB_GETCURSEL:
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_GETCOUNT:
        case LB_GETTOPINDEX:
        case LB_GETSELCOUNT:
        case LB_GETSELITEMS:
        case LB_GETITEMRECT:
        case LB_GETITEMDATA:
        case LB_GETCARETINDEX:
        case LB_GETITEMHEIGHT:
        case LB_GETHORIZONTALEXTENT: return true;
        // The WM_CTLCOLOR range is inclusive and covers every control-colour request.
        default: return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
    }
}

TListSelectionView ReadListSelection(HWND list, bool focused) {
    TListSelectionView view;
    view.Focused = focused;
    const int count = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    // An empty list gives a view with only Focused set, so it stays equal across calls until items
    // come.
    if (count <= 0) return view;
    view.Top = std::max(0, int(::SendMessageW(list, LB_GETTOPINDEX, 0, 0)));
    const bool columns = ::GetWindowLongPtrW(list, GWL_STYLE) & LBS_MULTICOLUMN;
    RECT client{};
    ::GetClientRect(list, &client);
    // The walk runs from the top item and stops at the first item past the client area, at most
    // kMostShown items. In a multicolumn list only the right edge ends it, because its items wrap
    // into further columns.
    for (int i = view.Top; i < count && i < view.Top + kMostShown; ++i) {
        RECT item{};
        // A failed rectangle request ends the walk rather than skipping the item.
        if (::SendMessageW(list, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR) break;
        if (item.left >= client.right || (!columns && item.top >= client.bottom)) break;
        if (::SendMessageW(list, LB_GETSEL, WPARAM(i), 0) > 0) view.Selected.push_back(i);
    }
    // The list box frames its caret item while it has the focus itself.
    if (::GetFocus() == list) view.Caret = int(::SendMessageW(list, LB_GETCARETINDEX, 0, 0));
    return view;
}

void PaintListSelection(HWND list, HDC dc, const TListSelectionView& view, const TSkinTables& skin,
                        const std::vector<int>& tabStops) {
    // Nothing is drawn when no item is selected.
    if (!dc || view.Selected.empty()) return;
    RECT client{};
    ::GetClientRect(list, &client);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0));
    const bool tabs = ::GetWindowLongPtrW(list, GWL_STYLE) & LBS_USETABSTOPS;
    for (const int index : view.Selected) {
        RECT item{};
        if (::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR) continue;
        const int width = item.right - item.left, height = item.bottom - item.top;
        RECT shown{};
        // Items wholly outside the client area are skipped; a partly shown item is drawn whole and
        // only its visible part is copied.
        if (width <= 0 || height <= 0 || !::IntersectRect(&shown, &item, &client)) continue;
        TDibSection32 bitmap(width, height);
        const TImageView32 image = bitmap.View();
        if (image.Empty()) continue;
        PaintSelectionBody(image, skin, view.Focused);
        OwnedMemoryDC memory(::CreateCompatibleDC(dc));
        SelectObjectScope select(memory.Get(), bitmap.Handle());
        SelectObjectScope selectFont(memory.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        std::wstring text;
        const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0);
        if (length > 0) {
            // One extra character leaves room for the terminator. The string is then cut to the
            // length LB_GETTEXT reports, and an error of -1 clamps to empty.
            text.assign(size_t(length) + 1, L'\0');
            text.resize(size_t(std::max<LRESULT>(
                0, ::SendMessageW(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data())))));
        }
        ::SetBkMode(memory.Get(), TRANSPARENT);
        ::SetTextColor(memory.Get(), SelectionInk(skin, view.Focused));
        // Where the list box writes its items: one pixel in, at the top.
        RECT textRect{1, 0, width, height};
        // With tab stops, an empty list passes null, so the system's default stops apply.
        if (tabs)
            ::TabbedTextOutW(memory.Get(), 1, 0, text.c_str(), int(text.size()), int(tabStops.size()),
                             tabStops.empty() ? nullptr : tabStops.data(), 0);
        else
            ::ExtTextOutW(memory.Get(), 1, 0, ETO_CLIPPED, &textRect, text.c_str(), UINT(text.size()), nullptr);
        // The focus rectangle goes only on the caret item, and only when the view has one.
        if (index == view.Caret) {
            RECT focus{0, 0, width, height};
            ::DrawFocusRect(memory.Get(), &focus);
        }
        ::GdiFlush();
        ::BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, memory.Get(),
                 shown.left - item.left, shown.top - item.top, SRCCOPY);
    }
}

}  // namespace ad::skin::adapters
