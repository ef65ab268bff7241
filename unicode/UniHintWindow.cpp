// The hint window of wide hints.
#include "unicode/UniHintWindow.h"

#include <algorithm>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "unicode/UniApi.h"
#include "unicode/UniControls.h"
#include "unicode/UniWideText.h"

namespace ad::uni {

namespace {

// Format for every wide hint: '&' is drawn as itself rather than as an accelerator prefix, and
// lines break at word boundaries. CalcWideHintRect adds DT_CALCRECT so that the measuring wraps at
// the same points as the drawing.
constexpr UINT HintFlags = DT_NOPREFIX | DT_WORDBREAK;

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    // Sets the flag on entry and clears it in the destructor, so the flag is also cleared when
    // ActivateHint or setting the text throws.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    bool& flag_;
};

}  // namespace

// Looks up the control's wide hint, which may be its parent's when the control has none, keeps
// only the part before '|' and narrows it. For example, L"中文 ☺ Ж|The long part" gives Narrow(L"中文
// ☺ Ж").
std::string WideControlAnsiHint(TWinControl* hintControl) {
    return Narrow(ToWString(WideShortHint(ToU16String(UniControlFindHint(hintControl)))));
}

// Swaps the ANSI hint for the wide short hint only when that wide hint narrows to exactly the ANSI
// text. An OnShowHint handler that put in other text, such as "Changed by the handler", therefore
// keeps its own text. An empty hint or a null control returns the widened text unchanged.
std::wstring WideHintText(const std::string& ansiHint, TWinControl* hintControl) {
    std::wstring text = Widen(ansiHint);
    if (text.empty() || !hintControl) return text;
    const std::wstring wideShort = ToWString(WideShortHint(ToU16String(UniControlFindHint(hintControl))));
    if (Narrow(wideShort) == ansiHint) return wideShort;
    return text;
}

TUniCustomHintWindow::TUniCustomHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TUniCustomHintWindow::CreateParams(TCreateParams& params) {
    THintWindow::CreateParams(params);
    // Gives the window a class name of its own, so it does not share the base hint window's class.
    params.WinClassName += L".UnicodeClass";
}

void TUniCustomHintWindow::ActivateHintData(const TRect& Rect, const std::string& ansiHint, TWinControl* hintControl) {
    {
        // While activating_ is set, WndProc ignores the text-changed notices raised by
        // ActivateHint and by the wide text. Without it, the window would be resized to the text
        // extent instead of keeping Rect. The invalidate comes after the flag is cleared, so the
        // window repaints with the wide text.
        FlagScope activating(activating_);
        ActivateHint(Rect, ansiHint);
        UniControlSetText(this, WideHintText(ansiHint, hintControl));
    }
    Invalidate();
}

TRect TUniCustomHintWindow::CalcWideHintRect(int MaxWidth, const std::wstring& text) {
    // A negative width is clamped to 0. DT_CALCRECT wraps at r.right and writes the needed size
    // back into r. The margins are then added: text measuring 80 by 16 gives TRect{0, 0, 86, 18}.
    RECT r{0, 0, std::max(MaxWidth, 0), 0};
    WindowDC screen(nullptr);
    SelectObjectScope font(screen.Get(), Font().Handle());
    UniDrawText(screen.Get(), text, -1, r, HintFlags | DT_CALCRECT);
    return TRect{0, 0, static_cast<int>(r.right) + 6, static_cast<int>(r.bottom) + 2};
}

void TUniCustomHintWindow::WndProc(TMessage& m) {
    // Handles a text change made outside ActivateHintData once the window exists. The window keeps
    // its position, is resized to the single-line extent plus 6 on each axis, and the message does
    // not reach the base window.
    if (m.Msg == CM_TEXTCHANGED && !activating_ && HandleAllocated()) {
        WindowDC screen(nullptr);
        SelectObjectScope font(screen.Get(), Font().Handle());
        const TSize extent = UniTextExtent(screen.Get(), UniControlGetText(this));
        SetBounds(Left(), Top(), extent.cx + 6, extent.cy + 6);
        m.Result = 0;
        return;
    }
    THintWindow::WndProc(m);
}

namespace {

// Shows the application's hints in a window of the hint classes.
template <class W>
class THintWindowAdapter : public TAppHintWindow {
public:
    THintWindowAdapter() : window_(nullptr) {}
    // The plain behaviour forwards every call to window_, so W must provide each of these methods.
    TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) override {
        return window_.CalcHintRect(MaxWidth, AHint, AData);
    }
    void ActivateHintData(const TRect& Rect, const std::string& AHint, void*) override {
        window_.ActivateHint(Rect, AHint);
    }
    void ReleaseHint() override { window_.ReleaseHandle(); }
    // Returns null until the window has a handle, so asking never creates the window.
    HWND WindowHandle() override { return window_.HandleAllocated() ? window_.Handle() : nullptr; }
    TRect CalcWideTextHintRect(int MaxWidth, std::u16string_view AHint) override {
        return window_.CalcWideTextHintRect(MaxWidth, AHint);
    }
    void ActivateWideTextHint(const TRect& Rect, std::u16string_view AHint) override {
        window_.ActivateWideTextHint(Rect, AHint);
    }

protected:
    W window_;
};

// The wide window: a marked hint shows its control's wide text.
class TUniHintWindowAdapter : public THintWindowAdapter<TUniCustomHintWindow> {
public:
    // A marked hint is measured with the wide text it will actually show. Any other hint is
    // measured as plain ANSI.
    TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) override {
        if (const THintInfo* info = Marked(AData))
            return window_.CalcWideHintRect(MaxWidth, WideHintText(AHint, info->HintControl));
        return THintWindowAdapter::CalcHintRect(MaxWidth, AHint, AData);
    }
    void ActivateHintData(const TRect& Rect, const std::string& AHint, void* AData) override {
        // Only a marked hint carries the control whose wide text may replace AHint.
        if (const THintInfo* info = Marked(AData)) window_.ActivateHintData(Rect, AHint, info->HintControl);
        else THintWindowAdapter::ActivateHintData(Rect, AHint, AData);
    }

private:
    // The record of a marked hint (its data points to itself), else null.
    static const THintInfo* Marked(void* data) {
        // MarkWideHint sets HintData to the record itself. Any other data, null included, fails
        // the comparison and takes the plain path.
        const auto* info = static_cast<const THintInfo*>(data);
        return info && info->HintData == data ? info : nullptr;
    }
};

}  // namespace

std::unique_ptr<TAppHintWindow> PlainHintWindowClass() {
    // The addresses of these two factories are what MarkWideHint compares a hint's window class
    // against.
    return std::make_unique<THintWindowAdapter<THintWindow>>();
}

std::unique_ptr<TAppHintWindow> UniHintWindowClass() { return std::make_unique<TUniHintWindowAdapter>(); }

void MarkWideHint(THintInfo& info) {
    // Hints bound for another window class, or for none, are left untouched. A plain or wide hint
    // is switched to the wide window, marked by pointing its data at itself, and given the ANSI
    // form of the control's wide short hint.
    if (info.HintWindowClass != &PlainHintWindowClass && info.HintWindowClass != &UniHintWindowClass) return;
    info.HintWindowClass = &UniHintWindowClass;
    info.HintData = &info;
    info.HintStr = WideControlAnsiHint(info.HintControl);
}

}  // namespace ad::uni
