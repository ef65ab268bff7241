// The message form: its buttons by type, its layout in dialog units of its
// font, its keys and its modal run.
#include "framework/MessageForm.h"

#include <algorithm>

#include "base/WinText.h"
#include "framework/DialogUnits.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"

namespace ad {

namespace {

// Layout in dialog units (horizontal: quarters, vertical: eighths of the
// font's average character width and height).
constexpr int kHorzMargin = 8, kVertMargin = 8, kHorzSpacing = 10, kVertSpacing = 10;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kButtonSpacing = 4;

const char* ButtonCaption(int answer) {
    switch (answer) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "&Abort";
        case IDRETRY: return "&Retry";
        case IDIGNORE: return "&Ignore";
        case IDYES: return "&Yes";
        case IDNO: return "&No";
        default: return "";
    }
}

// The width of a caption text in the system's caption font.
int CaptionWidth(const std::string& caption) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (caption.empty() || !::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return 0;
    OwnedFont font(::CreateFontIndirectW(&metrics.lfCaptionFont));
    WindowDC screen(nullptr);
    SelectObjectScope select(screen.Get(), font.Get());
    const std::wstring text = Widen(caption);
    SIZE extent{};
    ::GetTextExtentPoint32W(screen.Get(), text.c_str(), int(text.size()), &extent);
    return extent.cx;
}

RECT WorkArea() {
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

std::vector<int> TMessageForm::ButtonAnswers(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

int TMessageForm::CancelAnswer(UINT flags) {
    const std::vector<int> answers = ButtonAnswers(flags);
    if (std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) return IDCANCEL;
    return answers.size() == 1 && answers[0] == IDOK ? IDOK : 0;
}

LPCWSTR TMessageForm::IconName(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

UINT TMessageForm::BeepSound(UINT flags) {
    const UINT icon = flags & MB_ICONMASK;
    return IconName(flags) ? icon : MB_OK;
}

TMessageForm::TMessageForm(TComponent* AOwner, const std::string& text, const std::string& caption, UINT flags)
    : TMessageForm(AOwner, Widen(text), caption, flags) {}

TMessageForm::TMessageForm(TComponent* AOwner, const std::wstring& text, const std::string& caption, UINT flags)
    : TForm(AOwner), flags_(flags) {
    SetCaption(caption);
    BorderStyle = TFormBorderStyle::bsDialog;
    // Without an answer for Esc there is nothing to close with either.
    BorderIcons = CancelAnswer(flags) ? TBorderIcons(biSystemMenu) : TBorderIcons(0);
    if (LPCWSTR icon = IconName(flags)) {
        Image = new TImage(this);
        Image->SetParent(this);
        Image->Picture().SetIcon(IconRef(::LoadIconW(nullptr, icon)));
    }
    Message = new TLabel(this);
    Message->ShowAccelChar = false;
    Message->SetAutoSize(false);
    Message->SetWordWrap(true);
    Message->SetParent(this);
    Message->SetWideText(text);
    const std::vector<int> answers = ButtonAnswers(flags);
    size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    if (defaultIndex >= answers.size()) defaultIndex = 0;
    const int cancel = CancelAnswer(flags);
    for (size_t i = 0; i < answers.size(); ++i) {
        auto* button = new TButton(this);
        button->SetCaption(ButtonCaption(answers[i]));
        button->ModalResult = answers[i];
        button->Default = i == defaultIndex;
        button->Cancel = answers[i] == cancel;
        button->SetParent(this);
        Buttons.push_back(button);
    }
    Handle();  // laid out in the window it gets
    Arrange(text);
}

void TMessageForm::Arrange(const std::wstring& text) {
    WindowDC screen(nullptr);
    SelectObjectScope font(screen.Get(), Font().Handle());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.Get(), &metrics);
    const int unitX = std::max(1, AverageLetterWidth(screen.Get())), unitY = std::max(1, int(metrics.tmHeight));
    auto x = [&](int units) { return ::MulDiv(units, unitX, 4); };
    auto y = [&](int units) { return ::MulDiv(units, unitY, 8); };

    // The text wraps at half the work area's width.
    const RECT area = WorkArea();
    std::wstring wide = text;
    if (wide.empty()) wide = L" ";
    RECT textRect{0, 0, std::max(x(kButtonWidth), int(area.right - area.left) / 2), 0};
    ::DrawTextW(screen.Get(), wide.c_str(), int(wide.size()), &textRect,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    const int textW = textRect.right - textRect.left, textH = textRect.bottom - textRect.top;

    const int iconW = Image ? ::GetSystemMetrics(SM_CXICON) : 0, iconH = Image ? ::GetSystemMetrics(SM_CYICON) : 0;
    const int iconSpace = Image ? iconW + x(kHorzSpacing) : 0;
    const int buttonW = x(kButtonWidth), buttonH = y(kButtonHeight), buttonGap = x(kButtonSpacing);
    const int buttonsW = int(Buttons.size()) * buttonW + int(Buttons.size() - 1) * buttonGap;
    // Wide enough for the caption beside the close button too.
    const int clientW = std::max({iconSpace + textW, buttonsW, CaptionWidth(Caption()) + ::GetSystemMetrics(SM_CXSIZE)}) +
                        2 * x(kHorzMargin);
    const int top = y(kVertMargin), bodyH = std::max(iconH, textH);
    if (Image) Image->SetBounds(x(kHorzMargin), top + (bodyH - iconH) / 2, iconW, iconH);
    Message->SetBounds(x(kHorzMargin) + iconSpace, top + (bodyH - textH) / 2, textW, textH);
    const int buttonsTop = top + bodyH + y(kVertSpacing);
    SetClientSize(clientW, buttonsTop + buttonH + y(kVertMargin));
    // The row is centred in the client the window got (a captioned window
    // has a least width of its own).
    int left = (ClientWidth() - buttonsW) / 2;
    for (TButton* button : Buttons) {
        button->SetBounds(left, buttonsTop, buttonW, buttonH);
        left += buttonW + buttonGap;
    }
}

int TMessageForm::Execute() {
    // The owner is the window ShowModal makes it (the active one), or the main
    // form the window is made with. The form is centred over it while it
    // shows, else on the work area, and kept inside the work area.
    HWND owner = ::GetActiveWindow();
    if (!owner && Application && Application->MainForm && Application->MainForm->HandleAllocated())
        owner = Application->MainForm->Handle();
    const RECT area = WorkArea();
    RECT over = area;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &over);
    const int w = Width(), h = Height();
    int left = over.left + (over.right - over.left - w) / 2, top = over.top + (over.bottom - over.top - h) / 2;
    left = std::max(int(area.left), std::min(left, int(area.right) - w));
    top = std::max(int(area.top), std::min(top, int(area.bottom) - h));
    Position = TPosition::poDesigned;
    SetBounds(left, top, w, h);
    ::MessageBeep(BeepSound(flags_));
    return ShowModal();
}

void TMessageForm::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_CLOSE:
            // The close command answers as Esc does, and only where Esc answers.
            if (Modal() && CancelAnswer(flags_)) ModalResult = CancelAnswer(flags_);
            m.Result = 0;
            return;
        case WM_ACTIVATE:
            TForm::WndProc(m);
            // The first activation gives the default button the focus.
            if (LOWORD(m.WParam) != WA_INACTIVE && !focused_) {
                focused_ = true;
                if (TButton* button = DefaultButton(); button && button->HandleAllocated()) ::SetFocus(button->Handle());
            }
            return;
        default: TForm::WndProc(m);
    }
}

int ShowMessageForm(const std::wstring& text, const std::string& caption, UINT flags) {
    TMessageForm form(nullptr, text, caption, flags);
    return form.Execute();
}

}  // namespace ad
