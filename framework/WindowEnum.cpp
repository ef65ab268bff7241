// Window enumeration through the exception barrier.
#include "framework/WindowEnum.h"

#include "framework/Controls.h"
#include "framework/ExceptionBarrier.h"

namespace ad {

namespace {

// TWalk carries the visitor and a failure flag through the enumeration's LPARAM. It only refers to
// the visitor, so it lives no longer than the call that built it.
struct TWalk {
    const std::function<bool(HWND)>& Visit;
    bool Failed = false;
};

BOOL CALLBACK VisitWindow(HWND wnd, LPARAM data) {
    auto& walk = *reinterpret_cast<TWalk*>(data);
    bool more = false;
    // A visitor that throws leaves more false and marks the walk failed. Answering FALSE stops the
    // enumeration, whether the visitor returned false or threw.
    if (!Guarded([&] { more = walk.Visit(wnd); })) walk.Failed = true;
    return more ? TRUE : FALSE;
}

// Every window a walk visits, in its order.
template <class Walk>
std::vector<HWND> Listed(Walk walk) {
    std::vector<HWND> windows;
    // The collecting visitor always answers true, so the walk lists every window it reaches.
    walk(std::function<bool(HWND)>([&](HWND wnd) {
        windows.push_back(wnd);
        return true;
    }));
    return windows;
}

}  // namespace

bool ForEachThreadWindow(DWORD threadId, const std::function<bool(HWND)>& visit) {
    TWalk walk{visit};
    ::EnumThreadWindows(threadId, &VisitWindow, reinterpret_cast<LPARAM>(&walk));
    // The answer reflects only visitor exceptions, not what EnumThreadWindows returns. A thread
    // with no windows still gives true.
    return !walk.Failed;
}

bool ForEachChildWindow(HWND parent, const std::function<bool(HWND)>& visit) {
    TWalk walk{visit};
    ::EnumChildWindows(parent, &VisitWindow, reinterpret_cast<LPARAM>(&walk));
    return !walk.Failed;
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
    return Listed([threadId](const auto& visit) { return ForEachThreadWindow(threadId, visit); });
}

std::vector<HWND> ChildWindows(HWND parent) {
    return Listed([parent](const auto& visit) { return ForEachChildWindow(parent, visit); });
}

std::vector<HWND> DirectChildWindows(HWND parent) {
    std::vector<HWND> windows;
    // A null parent gives an empty list.
    if (!parent) return windows;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the next one below it, so only direct
    // children are listed, in z-order, with one call each.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        windows.push_back(child);
    return windows;
}

std::vector<HWND> KnownChildWindows(HWND parent) {
    TWinControl* control = TWinControl::FromHandle(parent);
    // Without a framework control for parent, or when its list may miss windows, the system is
    // asked instead.
    if (!control || !control->KnowsChildWindows()) return DirectChildWindows(parent);
    std::vector<HWND> windows;
    for (int i = 0; i < control->ControlCount(); ++i)
        if (TWinControl* child = control->Controls(i); child->HandleAllocated()) windows.push_back(child->Handle());
    return windows;
}

}  // namespace ad
