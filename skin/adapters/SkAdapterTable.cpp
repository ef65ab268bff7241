// The adapter class table.
#include "skin/adapters/SkAdapterTable.h"

#include "skin/adapters/SkBarWnds.h"
#include "skin/adapters/SkBitBtnWnds.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkGridWnds.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/adapters/SkScrollBoxWnd.h"
#include "skin/adapters/SkSpinWnds.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/adapters/SkTabWnds.h"
#include "skin/adapters/SkToolBarLibWnd.h"
#include "skin/adapters/SkWWComboBoxWnd.h"

namespace ad::skin::adapters {

namespace {
// Each table entry is this template made for one adapter class. All entries share the
// TSkAdapterMaker signature, so the table holds them as plain function pointers, and every kind
// passes null as the second argument of Create.
template <class T>
TSkAdapterPtr<TSkMainWnd> Make(HWND wnd, TSkinManager* manager, const TSkSkinParams& params) {
    return TSkMainWnd::Create<T>(wnd, nullptr, manager, params);
}
}  // namespace

const std::array<TSkAdapterMaker, kAdapterKindCount>& AdapterClassTable() {
    // Built once, on the first call, by a lambda run in place; a function-local static is
    // initialised once even when threads race. Slots not assigned below stay null from the
    // value-initialised `t{}`.
    static const std::array<TSkAdapterMaker, kAdapterKindCount> table = [] {
        std::array<TSkAdapterMaker, kAdapterKindCount> t{};
        t[akEdit] = &Make<TSkEditWnd>;
        t[akButton] = &Make<TSkBtnWnd>;
        t[akBitBtn] = &Make<TSkBitBtnWnd>;
        t[akCheckBox] = &Make<TSkCheckBoxWnd>;
        t[akGroupBox] = &Make<TSkGroupBoxWnd>;
        t[akComboBox] = &Make<TSkComboBoxWnd>;
        t[akListView] = &Make<TSkListViewWnd>;
        t[akTreeView] = &Make<TSkTreeViewWnd>;
        t[akGrid] = &Make<TSkGridWnd>;
        t[akGridEh] = &Make<TSkGridEhWnd>;
        t[akVirtualTree] = &Make<TSkVirtualTreeViewWnd>;
        t[akStaticText] = &Make<TSkStaticTextWnd>;
        t[akPanel] = &Make<TSkPanelWnd>;
        t[akPageControl] = &Make<TSkPageControlWnd>;
        t[akTabControl] = &Make<TSkTabControlWnd>;
        t[akStatusBar] = &Make<TSkStatusBarWnd>;
        t[akUpDown] = &Make<TSkSpinWnd>;
        t[akScrollBar] = &Make<TSkSBWnd>;
        t[akScrollControl] = &Make<TSkScrollBoxWnd>;
        t[akNativePaint] = &Make<TSkNativePaint>;
        t[akToolBar] = &Make<TSkToolBarLibWnd>;
        t[akWWEdit] = &Make<TSkWWComboBoxWnd>;
        return t;
    }();
    return table;
}

TSkAdapterPtr<TSkMainWnd> CreateAdapter(TSkAdapterKind kind, HWND wnd, TSkinManager* manager,
                                          const TSkSkinParams& params) {
    // A kind outside [0, kAdapterKindCount) or a null window gives null before the table is
    // indexed; the int casts catch negative enum values as well as ones past the end.
    if (int(kind) < 0 || int(kind) >= kAdapterKindCount || !wnd) return nullptr;
    const TSkAdapterMaker make = AdapterClassTable()[size_t(kind)];
    // A kind whose slot was left null gives null instead of a call through a null pointer.
    return make ? make(wnd, manager, params) : nullptr;
}

}  // namespace ad::skin::adapters
