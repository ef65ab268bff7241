// Window subclassing through a chain of layers per window. The window's
// procedure is a small stub inside the chain itself, which hands the chain
// (in place of the window handle) to the chain's procedure, so that no
// message looks its chain up (under Wine a window property costs a round trip
// to the server, and the system's own subclass chain looks one up per layer
// per message). A layer joins the window's newest chain while that chain is
// still the window's procedure; over another procedure it starts a chain of
// its own. The stubs live in a heap whose memory may run code.
#include "framework/WindowSubclass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "framework/ExceptionBarrier.h"
#include "framework/FocusWindow.h"
#include "framework/GraphicControl.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {
// The window's newest chain, for the next layer to join.
constexpr wchar_t kChainProp[] = L"ad.SubclassChain";

HANDLE CodeHeap() {
    static const HANDLE heap = ::HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0);
    return heap;
}
}  // namespace

struct TSubclassChain {
    // mov rcx, <this chain>; mov rax, <Proc>; jmp rax
    unsigned char code[24] = {};
    HWND wnd = nullptr;
    WNDPROC original = nullptr;       // the procedure below the chain
    TSubclassChain* below = nullptr;  // the window's newest chain before this one
    std::vector<TWindowSubclass*> links;  // oldest first; null: left while a message ran
    int running = 0;                      // messages in progress
    bool destroyed = false;               // the window has had WM_NCDESTROY

    static TSubclassChain* Make(HWND wnd);
    static void Delete(TSubclassChain* chain);
    static LRESULT CALLBACK Proc(TSubclassChain* chain, UINT msg, WPARAM wParam, LPARAM lParam);

    // The next live layer below place `index`, or the original procedure.
    LRESULT CallBelow(size_t index, UINT msg, WPARAM wParam, LPARAM lParam) {
        for (size_t i = std::min(index, links.size()); i-- > 0;)
            if (TWindowSubclass* link = links[i]) return link->Dispatch(this, i, msg, wParam, lParam);
        return ::CallWindowProcW(original, wnd, msg, wParam, lParam);
    }
    void Remove(TWindowSubclass* link) {
        std::replace(links.begin(), links.end(), link, static_cast<TWindowSubclass*>(nullptr));
        Settle();
    }
    // With no message in progress: the places left are dropped, and an empty
    // chain that is the window's procedure (or whose window went) gives the
    // window its procedure back and is freed. Returns whether it was freed.
    bool Settle();
};

TSubclassChain* TSubclassChain::Make(HWND wnd) {
    HANDLE heap = CodeHeap();
    void* memory = heap ? ::HeapAlloc(heap, 0, sizeof(TSubclassChain)) : nullptr;
    if (!memory) throw EOutOfResources("No memory for a window's subclass chain");
    auto* chain = new (memory) TSubclassChain;
    chain->wnd = wnd;
    const auto self = reinterpret_cast<std::uintptr_t>(chain);
    const auto proc = reinterpret_cast<std::uintptr_t>(&TSubclassChain::Proc);
    unsigned char* c = chain->code;
    c[0] = 0x48, c[1] = 0xB9;  // mov rcx, imm64
    std::memcpy(c + 2, &self, 8);
    c[10] = 0x48, c[11] = 0xB8;  // mov rax, imm64
    std::memcpy(c + 12, &proc, 8);
    c[20] = 0xFF, c[21] = 0xE0;  // jmp rax
    ::FlushInstructionCache(::GetCurrentProcess(), chain->code, sizeof chain->code);
    return chain;
}

void TSubclassChain::Delete(TSubclassChain* chain) {
    chain->~TSubclassChain();
    ::HeapFree(CodeHeap(), 0, chain);
}

bool TSubclassChain::Settle() {
    if (running > 0) return false;
    links.erase(std::remove(links.begin(), links.end(), nullptr), links.end());
    if (!links.empty()) return false;
    if (!destroyed) {
        // Another procedure hooked the window above this chain: it keeps
        // calling the chain, which passes everything on until the window goes.
        if (::GetWindowLongPtrW(wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(code)) return false;
        ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        if (::GetPropW(wnd, kChainProp) == this) {
            if (below) ::SetPropW(wnd, kChainProp, below);
            else ::RemovePropW(wnd, kChainProp);
        }
    }
    Delete(this);
    return true;
}

LRESULT CALLBACK TSubclassChain::Proc(TSubclassChain* chain, UINT msg, WPARAM wParam, LPARAM lParam) {
    NoteFocusMessage(msg);
    // The graphic children of our control come after the layers painted it.
    TGraphicChildrenPaint graphicChildren(IsPaintMessage(msg) ? TWinControl::FromHandle(chain->wnd) : nullptr,
                                          chain->wnd, msg, wParam, lParam);
    ++chain->running;
    const LRESULT result = chain->CallBelow(chain->links.size(), msg, wParam, lParam);
    --chain->running;
    graphicChildren.Finish();
    if (msg == WM_NCDESTROY && !chain->destroyed) {
        // The last message: the layers left in it; the window's procedure and
        // property go with the window.
        chain->destroyed = true;
        if (::GetWindowLongPtrW(chain->wnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(chain->code))
            ::SetWindowLongPtrW(chain->wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
        if (::GetPropW(chain->wnd, kChainProp) == chain) ::RemovePropW(chain->wnd, kChainProp);
        for (TWindowSubclass*& link : chain->links)
            if (link) {
                link->chain_ = nullptr;
                link->wnd_ = nullptr;
                link = nullptr;
            }
    }
    chain->Settle();
    return result;
}

TWindowSubclass::TWindowSubclass(HWND wnd, Handler handler) : wnd_(wnd), handler_(std::move(handler)) {
    DWORD process = 0;
    if (!wnd_ || ::GetWindowThreadProcessId(wnd_, &process) != ::GetCurrentThreadId())
        throw EInvalidOperation("Cannot hook the window's procedure");
    auto* chain = static_cast<TSubclassChain*>(::GetPropW(wnd_, kChainProp));
    if (!chain || ::GetWindowLongPtrW(wnd_, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(chain->code)) {
        TSubclassChain* below = chain;
        chain = TSubclassChain::Make(wnd_);
        chain->below = below;
        chain->original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd_, GWLP_WNDPROC));
        ::SetLastError(0);
        if (!::SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->code)) &&
            ::GetLastError() != 0) {
            TSubclassChain::Delete(chain);
            throw EInvalidOperation("Cannot hook the window's procedure");
        }
        ::SetPropW(wnd_, kChainProp, chain);
    }
    chain->links.push_back(this);
    chain_ = chain;
}

TWindowSubclass::~TWindowSubclass() {
    *alive_ = false;
    Detach();
}

void TWindowSubclass::Detach() {
    if (TSubclassChain* chain = chain_) {
        chain_ = nullptr;
        chain->Remove(this);
    }
    wnd_ = nullptr;
}

void TWindowSubclass::Free() {
    Detach();
    if (running_ > 0) freeing_ = true;
    else delete this;
}

LRESULT TWindowSubclass::CallNext(const TMessage& m) const {
    if (runningChain_) return runningChain_->CallBelow(runningIndex_, m.Msg, m.WParam, m.LParam);
    if (!chain_) return 0;
    const auto& links = chain_->links;
    const size_t index = size_t(std::find(links.begin(), links.end(), this) - links.begin());
    return chain_->CallBelow(index, m.Msg, m.WParam, m.LParam);
}

LRESULT TWindowSubclass::Dispatch(TSubclassChain* chain, size_t index, UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    bool handled = false;
    const std::shared_ptr<bool> alive = alive_;
    TSubclassChain* const savedChain = runningChain_;
    const size_t savedIndex = runningIndex_;
    runningChain_ = chain;
    runningIndex_ = index;
    ++running_;
    if (handler_) Guarded([&] { handled = handler_(m); });
    // The handler may have deleted this subclass: it is touched only while it lives.
    if (*alive) {
        runningChain_ = savedChain;
        runningIndex_ = savedIndex;
        --running_;
        // The window is going: unhook now.
        if (msg == WM_NCDESTROY) Detach();
        if (freeing_ && running_ == 0) delete this;
    }
    // The chain lives while a message runs in it.
    if (msg == WM_NCDESTROY || !handled) return chain->CallBelow(index, msg, wParam, lParam);
    return m.Result;
}

}  // namespace ad
