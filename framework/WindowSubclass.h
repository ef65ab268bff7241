// Hooks a window's procedure through a chain of layers, so that several of
// them — tray icon, re-layout, skinning — can hook one window and unhook in
// any order; the newest layer sees a message first. A layer may leave inside
// its own handler: Detach() unhooks it (the current message still goes on
// down the chain), and Free() or deleting the subclass there is safe too.
// The window reaches its chain without looking anything up: a message costs
// no more than the layers' own work.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "framework/Controls.h"

namespace ad {

struct TSubclassChain;

class TWindowSubclass {
public:
    // Return true when the message was handled (m.Result is returned); false
    // passes it on down the chain.
    using Handler = std::function<bool(TMessage& m)>;

    TWindowSubclass(HWND wnd, Handler handler);
    ~TWindowSubclass();  // unhooks, if the window still exists; allowed inside the handler
    TWindowSubclass(const TWindowSubclass&) = delete;
    TWindowSubclass& operator=(const TWindowSubclass&) = delete;

    HWND Handle() const { return wnd_; }
    // Hands a message to the next procedure in the chain.
    LRESULT CallNext(const TMessage& m) const;
    // Unhooks now; Handle() is null afterwards. Does nothing when unhooked.
    void Detach();
    // Unhooks and deletes this subclass (made with new): at once outside its
    // handler, when the handler returns inside it.
    void Free();

private:
    friend struct TSubclassChain;
    // Runs the handler for a message that reached this layer at place
    // `index` of the chain, and passes it on below when it is not handled.
    LRESULT Dispatch(TSubclassChain* chain, size_t index, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND wnd_;
    Handler handler_;
    TSubclassChain* chain_ = nullptr;
    // Where the running handler's message goes on: the chain and the place
    // below this layer (kept while the handler runs, also after a Detach).
    TSubclassChain* runningChain_ = nullptr;
    size_t runningIndex_ = 0;
    // False once this subclass is deleted; a running handler call holds a copy.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int running_ = 0;  // handler calls in progress
    bool freeing_ = false;
};

}  // namespace ad
