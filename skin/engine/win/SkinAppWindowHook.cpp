// The application-window hook and the editor skin.
#include "skin/engine/win/SkinAppWindowHook.h"

#include "framework/WindowEnum.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"

namespace ad::skin {

namespace {

// Takes the editor's stand-in away on every way out of the load.
class EditorSkinScope {
public:
    explicit EditorSkinScope(const TSkinEditorData& data) { SetEditorSkin(&data); }
    ~EditorSkinScope() { SetEditorSkin(nullptr); }
    EditorSkinScope(const EditorSkinScope&) = delete;
    EditorSkinScope& operator=(const EditorSkinScope&) = delete;
};

}  // namespace

void ApplyEditorSkin(TSkinManager& manager, const TSkinEditorData& data) {
    EditorSkinScope editor(data);
    TSkinBatch batch(manager);
    manager.SetSkinDirectory(data.SkinDirectory);
    manager.SetSkinName(data.SkinName);
    // Directory and name are both set before the batch is ended, so its end sees the pair together
    // rather than a name in the old directory.
    batch.End(true);
}

TSkAppWindowHook::TSkAppWindowHook(TSkinManager& manager, HWND wnd) : manager_(manager), wnd_(wnd) {
    // The lambda captures this. subclass_ is the last member, so it is destroyed first and no
    // message can reach a hook whose members are gone. Without a window nothing is hooked, but
    // HandleMessage can still be called directly, as the tests do.
    if (wnd) subclass_ = std::make_unique<TWindowSubclass>(wnd, [this](TMessage& m) { return HandleMessage(m); });
}

bool TSkAppWindowHook::HandleMessage(TMessage& m) {
    switch (m.Msg) {
        case WM_COPYDATA: {
            const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
            TSkinEditorData data;
            // The data is read within cbData only (any process can send this).
            const bool ours = cds && cds->dwData == kEditorCopyDataId && ReadEditorData(cds->lpData, cds->cbData, data);
            if (ours) {
                // A second record that arrives before the posted command runs replaces the first.
                // The first command then applies the latest record, and the second finds nothing
                // left and only returns true.
                editorData_ = std::move(data);
                ::PostMessageW(wnd_, SKM_SKINCMD, SkinCommandWParam(SKC_APPLYEDITORSKIN), 0);
                m.Result = 1;
            }
            return ours;
        }
        case SKM_SKINCMD:
            if (SkinCommandOf(m.WParam) != SKC_APPLYEDITORSKIN) return false;
            if (editorData_) {
                // The record is moved out and reset before the load. A record that arrives during
                // the load, through a nested message loop, is then kept for its own posted
                // command.
                const TSkinEditorData data = std::move(*editorData_);
                editorData_.reset();
                ApplyEditorSkin(manager_, data);
            }
            return true;
        case WM_THEMECHANGED:
            // The window's own handling never sees a theme change.
            m.Result = 0;
            return true;
        case WM_INITMENUPOPUP:
            if (TSkinMenusLink* menus = manager_.SkinableMenus()) menus->InitMenuPopup(reinterpret_cast<HMENU>(m.WParam));
            // False lets the window go on with its own handling after the menus link has prepared
            // the popup.
            return false;
        case kMenuBorderByMenu:
        case kMenuBorderByWindow: {
            HWND window = nullptr;
            if (m.Msg == kMenuBorderByWindow) {
                window = reinterpret_cast<HWND>(m.LParam);
            } else if (auto menu = reinterpret_cast<HMENU>(m.WParam); ::IsMenu(menu)) {
                RECT r{};
                if (::GetMenuItemRect(nullptr, menu, 0, &r))
                    window = ::WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
            TSkinMenusLink* menus = manager_.SkinableMenus();
            // The message is consumed with 0 in every case, but a border is painted only with
            // skinned popups on, a menus link present and a live window of the popup-menu class.
            if (manager_.SkinnedPopups() && menus && window && ::IsWindow(window) &&
                GetWndClassName(window) == kPopupMenuClass)
                menus->PaintPopupBorderOf(window);
            m.Result = 0;
            return true;
        }
        default: return false;
    }
}

}  // namespace ad::skin
