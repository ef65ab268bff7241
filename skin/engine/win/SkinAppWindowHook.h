// The default manager's hook of the application window: the skin editor's
// live skins (WM_COPYDATA, applied later through SKC_APPLYEDITORSKIN), theme
// changes and popup-menu borders. The class library here sends its
// application window no activation notice: nothing repaints on one. System
// commands pass on: the system minimises and restores, the forms animate
// themselves.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "framework/WindowSubclass.h"
#include "skin/engine/skinfile/SkinEditorData.h"

namespace ad::skin {

class TSkinManager;

// Loads the editor's skin: its directory and name with its INI text standing
// in for the folder's "Options.dat", in one batch; the stand-in is gone after,
// however the load ends.
void ApplyEditorSkin(TSkinManager& manager, const TSkinEditorData& data);

class TSkAppWindowHook {
public:
    // Hooks wnd (the application window) for manager.
    TSkAppWindowHook(TSkinManager& manager, HWND wnd);
    TSkAppWindowHook(const TSkAppWindowHook&) = delete;
    TSkAppWindowHook& operator=(const TSkAppWindowHook&) = delete;

    // True when the message is handled and the window must not process it further.
    bool HandleMessage(TMessage& m);

private:
    TSkinManager& manager_;
    HWND wnd_;
    std::optional<TSkinEditorData> editorData_;
    std::unique_ptr<TWindowSubclass> subclass_;
};

}  // namespace ad::skin
