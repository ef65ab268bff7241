// The standard controls.
#include "framework/StdCtrls.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Forms.h"
#include "framework/ListBoxTabStops.h"
#include "framework/SysUtils.h"

namespace ad {

// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetText(const std::string& s) {
    TWinControl::SetText(s);
    AdjustSize();
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment a) {
    alignment_ = a;
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    Invalidate();
    AdjustSize();
}

void TLabel::WndProc(TMessage& m) {
    // CM_DIALOGCHAR carries the typed character in WParam. The label takes it only when a focus
    // control is set, the label is enabled and showing, the character matches its accelerator and
    // the target can take the focus; in every other case the message goes on to
    // TGraphicControl::WndProc.
    if (m.Msg == CM_DIALOGCHAR) {
        TWinControl* target = FocusControl();
        if (target && ShowAccelChar && Enabled() && Showing() && IsAccel(static_cast<wchar_t>(m.WParam), WideText()) &&
            target->CanFocus()) {
            FocusByKey(target->Handle());
            // A result of 1 answers that the label took the character.
            m.Result = 1;
            return;
        }
    }
    TGraphicControl::WndProc(m);
}

void TLabel::FontChanged() {
    // The base handling runs first, so AdjustSize measures with the font now in effect.
    TWinControl::FontChanged();
    AdjustSize();
}

void TLabel::AdjustSize() {
    // Without auto-size the bounds stay as last set, whatever the caption or font.
    if (!autoSize_) return;
    // A memory DC measures as the screen's does, without asking for the
    // screen's (under Wine each one is a round trip to the server, and every
    // caption and font a label is given measures it again).
    OwnedMemoryDC measure(::CreateCompatibleDC(nullptr));
    SelectObjectScope sel(measure.Get(), EffectiveFont().Handle());
    std::wstring text = WideText();
    // With word wrap the rectangle starts at the label's current width, so DT_CALCRECT breaks
    // lines there and answers only a height. Without it, a zero width lets the text set its own
    // width.
    RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
    // Measuring uses the same prefix rule as painting, so with accelerators on the "&" marks take
    // no width.
    UINT flags = DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0) | (ShowAccelChar ? 0 : DT_NOPREFIX);
    // An empty caption is measured as one space, so an empty label keeps the height of one line
    // instead of shrinking to zero.
    if (text.empty()) text = L" ";
    ::DrawTextW(measure.Get(), text.c_str(), static_cast<int>(text.size()), &r, flags);
    // Only the size changes. With word wrap the width is kept and the height becomes that of the
    // wrapped text.
    SetBounds(Left(), Top(), wordWrap_ ? Width() : r.right, r.bottom);
}

HBRUSH TLabel::PaintColors(HDC dc) {
    ::SetTextColor(dc, ColorToRGB(Font().Color()));
    ::SetBkMode(dc, TRANSPARENT);
    // Null when the parent's colour is taken: Paint then fills nothing, and with the TRANSPARENT
    // mode the parent's painting shows round the letters.
    return ParentColor() ? nullptr : BackgroundBrush();
}

// As the system's static control paints its text: filled, grey when
// disabled, drawn with the format of its style (left without word wrap,
// left, centred or right with it; the accelerator marks kept or not).
void TLabel::Paint(HDC dc, const RECT& clip) {
    (void)clip;
    // The whole client rectangle is painted whatever clip says.
    const RECT client = ClientRect();
    SelectObjectScope font(dc, EffectiveFont().Handle());
    // PaintColors sets the text colour before the disabled grey below, so the grey has to come
    // after it to win.
    if (HBRUSH brush = PaintColors(dc)) ::FillRect(dc, &client, brush);
    if (!Enabled()) ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    // Underlined labels without word wrap go their own way (see PlacesGlyphs) and skip DrawTextW.
    if (PlacesGlyphs()) {
        PaintPlacedText(dc, client);
        return;
    }
    UINT format = DT_EXPANDTABS;
    switch (alignment_) {
        // Centre and right always carry DT_WORDBREAK whatever wordWrap_ says, so turning wrap off
        // only changes a left-justified label.
        case TAlignment::taLeftJustify: format |= DT_LEFT | (wordWrap_ ? DT_WORDBREAK : 0); break;
        case TAlignment::taCenter: format |= DT_CENTER | DT_WORDBREAK; break;
        case TAlignment::taRightJustify: format |= DT_RIGHT | DT_WORDBREAK; break;
    }
    if (!ShowAccelChar) format |= DT_NOPREFIX;
    const std::wstring text = WideText();
    RECT r = client;
    ::DrawTextW(dc, text.c_str(), -1, &r, format);
}

namespace {

// The lines a label shows: accelerator marks taken out ("&&" shows one "&";
// an underlined font underlines the marked letter anyway), split at line breaks.
std::vector<std::wstring> LabelLines(const std::wstring& text, bool accelerators) {
    // The result starts with one empty line, so an empty text gives one empty line and a text
    // ending in "\n" gives an empty last line.
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // "\r" is dropped, so "\r\n" and "\n" each split the text once.
        if (c == L'\r') continue;
        if (c == L'\n') {
            lines.emplace_back();
            continue;
        }
        if (accelerators && c == L'&') {
            // Worked example with accelerators: "A&&B&c" gives "A&Bc". The doubled mark skips
            // ahead to its second "&", which is kept, while the lone "&" before "c" is dropped.
            if (i + 1 < text.size() && text[i + 1] == L'&') ++i;
            else continue;
        }
        // This appends text[i], not c, so after a doubled mark it is the second "&" that is added.
        lines.back() += text[i];
    }
    return lines;
}

// The last column a line's letters cover when drawn from x = 0 at these
// advances, or -1 when they leave no mark: the letters are drawn without the
// underline into a bitmap of their own and looked at, for a letter's ink ends
// where its glyph as drawn ends, which no measuring call reports (its advance
// includes the space after it, and Wine's small-font strikes draw narrower).
int LineInkRight(HDC dc, HFONT font, const std::wstring& line, const std::vector<INT>& advances, int height) {
    LOGFONTW lf{};
    // The answer is -1 for an empty line, a height of zero or less, or a font whose LOGFONTW
    // cannot be read.
    if (line.empty() || height <= 0 || !::GetObjectW(font, sizeof(lf), &lf)) return -1;
    // Underline and strikeout are turned off so their strokes are not taken for ink; only the
    // glyphs count.
    lf.lfUnderline = FALSE;
    lf.lfStrikeOut = FALSE;
    OwnedFont plain(::CreateFontIndirectW(&lf));
    OwnedMemoryDC mem(::CreateCompatibleDC(dc));
    if (!plain || !mem) return -1;
    TEXTMETRICW tm{};
    SelectObjectScope selectFont(mem.Get(), plain.Get());
    ::GetTextMetricsW(mem.Get(), &tm);
    // The width has room for the last glyph to run past its advance. Example: advances 6, 7 and 5
    // with tmMaxCharWidth 14 and no overhang give 14 + 0 + 2 + 18 = 34 columns.
    int width = tm.tmMaxCharWidth + tm.tmOverhang + 2;
    // Negative advances add nothing to the width.
    for (INT a : advances) width += std::max(0, static_cast<int>(a));
    DibSection32 dib(width, height);
    if (!dib) return -1;
    SelectObjectScope selectBitmap(mem.Get(), dib.Get());
    // Every pixel starts with its low 24 bits set, so a pixel whose colour bits are all zero can
    // only be black text.
    std::fill(dib.Bits(), dib.Bits() + dib.PixelCount(), 0x00FFFFFFu);  // white
    ::SetTextColor(mem.Get(), RGB(0, 0, 0));
    ::SetBkMode(mem.Get(), TRANSPARENT);
    ::ExtTextOutW(mem.Get(), 0, 0, 0, nullptr, line.c_str(), static_cast<UINT>(line.size()), advances.data());
    ::GdiFlush();
    // Letters smoothed at their edges end where their full colour ends.
    for (int x = width - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if ((dib.Row(y)[x] & 0x00FFFFFFu) == 0) return x;
    // The scan runs from the rightmost column leftward and stops at the first column holding a
    // fully black pixel. It falls through to -1 when no column has one, as for a line of spaces.
    return -1;
}

}  // namespace

// Wine draws a small font's glyphs with the advances of the font's bitmap
// strike, which are narrower than the advances every measuring call reports
// (Tahoma 8 pt: "https://forum.appdeck.example.org/" measures 186 px and is
// drawn in 176). The system's static control then ends its text short of the
// width the label was sized to, while the font's underline, drawn over the
// measured width, runs on past the last letter. An underlined label therefore
// places every glyph at its measured advance, so text and size agree (on
// Windows, where both advances are the same, this looks as before), and ends
// the underline with the last letter as drawn, not with its advance.
bool TLabel::PlacesGlyphs() { return (EffectiveFont().Style() & fsUnderline) && !wordWrap_; }

void TLabel::PaintPlacedText(HDC dc, const RECT& client) {
    // These are the metrics of the font Paint selected into dc; tmHeight is the step from one line
    // to the next.
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    int y = 0;
    // The lines come from LabelLines with the label's own accelerator rule, so marks are stripped
    // before any measuring or drawing.
    for (const std::wstring& line : LabelLines(WideText(), ShowAccelChar)) {
        const int n = static_cast<int>(line.size());
        std::vector<INT> ends(line.size()), advances(line.size());
        SIZE size{0, 0};
        // With a maximum extent of 0 and no fit count, the call fills ends with the running width
        // after each character and size with the whole width. An empty line, or a failed call,
        // draws nothing but still moves y down.
        if (n > 0 && ::GetTextExtentExPointW(dc, line.c_str(), n, 0, nullptr, ends.data(), &size)) {
            // Advances are the differences of the running ends. Example: ends 6, 13 and 18 give
            // advances 6, 7 and 5.
            for (size_t i = 0; i < line.size(); ++i) advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
            int x = 0;
            // Alignment uses only client.right. Example: a client width of 100 and a line of 60
            // give x = 20 centred, or 40 right-justified.
            if (alignment_ == TAlignment::taCenter) x = (client.right - size.cx) / 2;
            else if (alignment_ == TAlignment::taRightJustify) x = client.right - size.cx;
            // The letters end at their ink: the underline is cut there (the
            // DC is clipped, since the system draws the underline past the
            // rectangle ExtTextOut clips its letters to).
            SavedDCState saved(dc);
            // The ink is measured with the very advances ExtTextOutW is given next, so the clip
            // edge matches the letters as drawn.
            const int inkRight = LineInkRight(dc, EffectiveFont().Handle(), line, advances, tm.tmHeight);
            // The right edge of the clip is one past the last ink column. Example: x = 20 and
            // inkRight = 33 clip at 54. With -1 only the client rectangle clips. The SavedDCState
            // restores the clip after each line.
            if (inkRight >= 0) ::IntersectClipRect(dc, client.left, client.top, x + inkRight + 1, client.bottom);
            ::ExtTextOutW(dc, x, y, ETO_CLIPPED, &client, line.c_str(), static_cast<UINT>(n), advances.data());
        }
        // Empty lines still take a full line's height, so blank lines keep their space.
        y += tm.tmHeight;
    }
}

// --- TButton -----------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"BUTTON";
    // The push button style is read only when the window is made, so changing Default later takes
    // effect with the next window.
    p.Style |= Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
    // A non-zero ModalResult goes to the parent form before the base Click runs. Without a parent
    // form only the base Click runs.
    if (ModalResult != mrNone) {
        if (TForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
    }
    TWinControl::Click();
}

bool TButton::CNCommand(WORD code) {
    // Any other notification answers false and is left to the caller.
    if (code != BN_CLICKED) return false;
    Click();
    return true;
}

void TButton::WMMouseButton(TMessage& m) {
    // Only double clicks are rewritten; every other mouse message goes to the base handler
    // unchanged.
    if (m.Msg != WM_LBUTTONDBLCLK) {
        TWinControl::WMMouseButton(m);
        return;
    }
    // The double click reaches the system's handler as a plain left press with the same keys and
    // position, so the button goes down again; the press's result is handed back.
    TMessage press{WM_LBUTTONDOWN, m.WParam, m.LParam, 0};
    DefaultHandler(press);
    m.Result = press.Result;
    // OnMouseDown still sees a double click, with ssDouble added to the shift state. The base
    // handler is skipped, so this is the only OnMouseDown for the message.
    if (OnMouseDown)
        OnMouseDown(this, TMouseButton::mbLeft, MouseShiftState(m.WParam) | ssDouble, GET_X_LPARAM(m.LParam),
                    GET_Y_LPARAM(m.LParam));
}

// --- TButtonControl -----------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner, DWORD buttonStyle)
    : TWinControl(AOwner), buttonStyle_(buttonStyle) {}

void TButtonControl::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"BUTTON";
    p.Style |= buttonStyle_;
}

void TButtonControl::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    // A new window shows the stored state. Together with BeforeDestroyWnd this carries the state
    // across a window being made again.
    ShowChecked(checked_);
}

void TButtonControl::BeforeDestroyWnd() { WindowChecked(); }

bool TButtonControl::WindowChecked() {
    // Only BST_CHECKED counts as checked; an indeterminate state reads as false.
    if (HandleAllocated()) checked_ = ::SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return checked_;
}

void TButtonControl::ShowChecked(bool v) {
    checked_ = v;
    if (HandleAllocated()) ::SendMessageW(handle_, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
}

// --- TCheckBox ---------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner, BS_AUTOCHECKBOX) {
    SetTabStop(true);
    SetParentColor(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool v) {
    // Checked() reads the window, so the comparison is against what the user sees. An unchanged
    // state runs no OnClick.
    if (Checked() == v) return;
    ShowChecked(v);
    Click();
}

bool TCheckBox::CNCommand(WORD code) {
    if (code != BN_CLICKED) return false;
    // BS_AUTOCHECKBOX toggles itself. The new state is read into checked_ before OnClick, so the
    // handler reads the current state.
    WindowChecked();
    Click();
    return true;
}

// --- TRadioButton --------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner, BS_RADIOBUTTON) {
    // BS_RADIOBUTTON does not check itself when clicked; CNCommand checks it through SetChecked.
    SetTabStop(true);
    SetParentColor(true);
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool v) {
    // This compares with the stored checked_, so clicking a button that is already checked runs
    // nothing.
    if (checked_ == v) return;
    ShowChecked(v);
    // Unchecking touches no sibling and runs no OnClick.
    if (!v) return;
    // The predicate accepts every radio button with the same parent. Each one is cleared through
    // ShowChecked, so none of them runs its OnClick.
    UncheckSiblings<TRadioButton>([](TRadioButton*) { return true; });
    Click();
}

bool TRadioButton::CNCommand(WORD code) {
    if (code != BN_CLICKED) return false;
    SetChecked(true);
    return true;
}

// --- TCustomEdit / TEdit / TMemo ------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"EDIT";
    p.ExStyle |= WS_EX_CLIENTEDGE;
    // A read-only state set before the window exists goes into the style; later changes go through
    // EM_SETREADONLY.
    if (readOnly_) p.Style |= ES_READONLY;
}

void TCustomEdit::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    // A limit of zero or less sends nothing here, while SetMaxLength sends 0 for it, which
    // EM_LIMITTEXT takes as its default limit.
    if (maxLength_ > 0) ::SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetMaxLength(int n) {
    maxLength_ = n;
    if (HandleAllocated()) ::SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(n > 0 ? n : 0), 0);
}

void TCustomEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    if (HandleAllocated()) ::SendMessageW(handle_, EM_SETREADONLY, v, 0);
}

void TCustomEdit::SelectAll() {
    // A start of 0 and an end of -1 select the whole text. Without a window nothing is stored.
    if (HandleAllocated()) ::SendMessageW(handle_, EM_SETSEL, 0, -1);
}

void TCustomEdit::SetSelStart(int pos) {
    // Equal start and end put a caret at pos with nothing selected. Without a window the call is
    // lost.
    if (HandleAllocated()) ::SendMessageW(handle_, EM_SETSEL, static_cast<WPARAM>(pos), pos);
}

bool TCustomEdit::CNCommand(WORD code) {
    // Only EN_CHANGE is handled: Changed runs first, then OnChange.
    if (code != EN_CHANGE) return false;
    Changed();
    if (OnChange) OnChange(this);
    return true;
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TEdit::CreateParams(TCreateParams& p) {
    TCustomEdit::CreateParams(p);
    p.Style |= ES_AUTOHSCROLL;
    // Any non-zero PasswordChar turns on ES_PASSWORD; here its value is not passed on.
    if (PasswordChar) p.Style |= ES_PASSWORD;
}

namespace {

// The lines of a memo, read from and written to its window text.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    // Every read splits the whole window text again, so Get and GetCount each cost a full parse.
    std::string Get(int index) const override { return Load().Get(index); }
    int GetCount() const override { return Load().GetCount(); }
    // Put and Delete both load the text, change the list and store it back as a whole.
    void Put(int index, const std::string& s) override {
        TStringList l;
        l.SetText(memo_.Text());
        l.Put(index, s);
        Store(l);
    }
    void Insert(int index, const std::string& s) override {
        std::string text = memo_.Text();
        TStringList l;
        l.SetText(text);
        // Example: text "a\r\n" with s "b" becomes "a\r\n\r\nb", which keeps the empty line that a
        // round trip through Store would drop. An empty memo takes the other path.
        if (index == l.GetCount() && !text.empty()) {
            // Appending puts the break before the new line, so that an empty
            // line added last is still there when the next line follows.
            memo_.SetText(text + "\r\n" + s);
            return;
        }
        l.Insert(index, s);
        Store(l);
    }
    void Delete(int index) override {
        TStringList l;
        l.SetText(memo_.Text());
        l.Delete(index);
        Store(l);
    }
    // Clear writes an empty text without building a list.
    void Clear() override { memo_.SetText(""); }

private:
    TStringList Load() const {
        TStringList l;
        l.SetText(memo_.Text());
        return l;
    }
    // Every change replaces the whole window text through SetText, once per call.
    void Store(const TStringList& l) {
        std::string text = l.Text();
        if (text.size() >= 2) text.resize(text.size() - 2);  // no line break after the last line
        memo_.SetText(text);
    }
    TMemo& memo_;
};

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoLines>(*this)) {
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams& p) {
    TCustomEdit::CreateParams(p);
    p.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (WantReturns) p.Style |= ES_WANTRETURN;
    if (VerticalScrollBar) p.Style |= WS_VSCROLL;
    if (HorizontalScrollBar) p.Style |= WS_HSCROLL;
    // With WordWrap off, ES_AUTOHSCROLL stops the multiline edit from breaking lines at its edge.
    if (!WordWrap) p.Style |= ES_AUTOHSCROLL;
}

// --- TControlItems ---------------------------------------------------------------

TControlItems::TControlItems(TWinControl& control, Messages messages) : control_(control), messages_(messages) {
    // Duplicates are accepted so every Add lands in both the list and the window, keeping their
    // indices the same.
    list_.Duplicates = dupAccept;
}

void TControlItems::WindowInsert(int index, const std::string& s) {
    // Without a window only the list changes; Fill copies the items in once a window exists.
    if (!control_.HandleAllocated()) return;
    std::wstring w = Widen(s);
    ::SendMessageW(control_.Handle(), messages_.Insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.c_str()));
}

void TControlItems::Put(int index, const std::string& s) {
    // The object stored with the item is kept across its removal and reinsertion.
    intptr_t object = list_.GetObject(index);
    Delete(index);
    // A sorted list re-adds the item at its sorted place, so its index may change; an unsorted one
    // keeps it at the same index.
    if (list_.Sorted()) AddObject(s, object);
    else InsertObject(index, s, object);
}

void TControlItems::Insert(int index, const std::string& s) {
    list_.Insert(index, s);
    WindowInsert(index, s);
}

int TControlItems::Add(const std::string& s) {
    // The window gets the item at the index the list answered (its sorted place when Sorted), not
    // at the end, so the rows of list and window stay in step.
    int index = list_.Add(s);
    WindowInsert(index, s);
    return index;
}

void TControlItems::Delete(int index) {
    list_.Delete(index);
    if (control_.HandleAllocated()) ::SendMessageW(control_.Handle(), messages_.Delete, static_cast<WPARAM>(index), 0);
}

void TControlItems::Clear() {
    list_.Clear();
    if (control_.HandleAllocated()) ::SendMessageW(control_.Handle(), messages_.Reset, 0, 0);
}

void TControlItems::SetSorted(bool v) {
    if (v == list_.Sorted()) return;
    list_.SetSorted(v);
    // The window is emptied and filled again in the list's new order, since each earlier insert
    // went to a fixed index.
    if (control_.HandleAllocated()) {
        ::SendMessageW(control_.Handle(), messages_.Reset, 0, 0);
        Fill();
    }
}

void TControlItems::SetUpdateState(bool updating) {
    if (!control_.HandleAllocated()) return;
    ::SendMessageW(control_.Handle(), WM_SETREDRAW, updating ? FALSE : TRUE, 0);
    if (!updating) ::InvalidateRect(control_.Handle(), nullptr, TRUE);
}

void TControlItems::Fill() {
    // Items go in at rising indices, so the window rows equal the list rows; the window must be
    // empty, as after creation or a reset.
    for (int i = 0; i < list_.GetCount(); ++i) WindowInsert(i, list_.Get(i));
}

// --- TListBox --------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(*this, {LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT}) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

void TListBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"LISTBOX";
    // LBS_NOTIFY makes the list box send LBN_SELCHANGE and LBN_DBLCLK on to CNCommand.
    // LBS_NOINTEGRALHEIGHT keeps the height as set instead of rounding it to whole items.
    p.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (MultiSelect) p.Style |= LBS_EXTENDEDSEL;
    p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    // The list box's own procedure reads the stops before WndProc keeps them again.
    if (!tabStops_.empty())
        ::SendMessageW(handle_, LB_SETTABSTOPS, WPARAM(tabStops_.size()), reinterpret_cast<LPARAM>(tabStops_.data()));
    // Tab stops go in before the items, and the stored selection after them, since an index needs
    // its item to exist.
    items_.Fill();
    if (itemIndex_ >= 0) SetItemIndex(itemIndex_);
}

void TListBox::WndProc(TMessage& m) {
    TWinControl::WndProc(m);
    // Only an LB_SETTABSTOPS the window accepted, with a non-zero result, is recorded, and only
    // after the base handler has passed it on.
    if (m.Msg != LB_SETTABSTOPS || !m.Result) return;
    // The stops are kept in dialog units to send again at the next creation; their pixels are
    // worked out now with the list box's current font.
    tabStops_ = TabStopUnits(m.WParam, m.LParam);
    tabStopPixels_ = ListBoxTabStopPixels(handle_, tabStops_);
}

void TListBox::BeforeDestroyWnd() { itemIndex_ = ItemIndex(); }

int TListBox::ItemIndex() {
    if (!HandleAllocated()) return itemIndex_;
    // With MultiSelect the item index is the caret's item, which need not be selected.
    if (MultiSelect) return static_cast<int>(::SendMessageW(handle_, LB_GETCARETINDEX, 0, 0));
    return static_cast<int>(::SendMessageW(handle_, LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) {
    itemIndex_ = index;
    if (!HandleAllocated()) return;
    // With MultiSelect, every selection is cleared (-1 means all items), the index is selected
    // when it is 0 or more, and the caret moves to it. A single-select box takes the index through
    // LB_SETCURSEL.
    if (MultiSelect) {
        ::SendMessageW(handle_, LB_SETSEL, FALSE, -1);
        if (index >= 0) ::SendMessageW(handle_, LB_SETSEL, TRUE, index);
        ::SendMessageW(handle_, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    } else {
        ::SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

bool TListBox::Selected(int index) {
    // The bounds are checked against the item count before anything else, with or without a
    // window.
    if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
    // Without a window only the stored index counts as selected, even with MultiSelect.
    if (!HandleAllocated()) return index == itemIndex_;
    // LB_GETSEL answers a positive value for a selected item and a negative one on error, which
    // reads as false here.
    return ::SendMessageW(handle_, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void TListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
    // Single select: selecting moves the selection there, and deselecting clears it only when that
    // item is the current one.
    if (!MultiSelect) {
        if (v) SetItemIndex(index);
        else if (ItemIndex() == index) SetItemIndex(-1);
        return;
    }
    ::SendMessageW(Handle(), LB_SETSEL, v, index);
}

int TListBox::SelCount() {
    // Single select answers 1 when an item is current and 0 when none is.
    if (!MultiSelect) return ItemIndex() >= 0 ? 1 : 0;
    return static_cast<int>(::SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
}

bool TListBox::CNCommand(WORD code) {
    switch (code) {
        // A change of selection runs Click.
        case LBN_SELCHANGE: Click(); return true;
        case LBN_DBLCLK:
            if (OnDblClick) OnDblClick(this);
            return true;
        default: return false;
    }
}

// --- TComboBox -------------------------------------------------------------------

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(*this, {CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT}) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

// Items are 16 pixels each. Example: a height of 21 with 8 items gives 21 + 2 + 128 = 151; a
// DropDownCount of 0 or less counts as 8.
int TComboBox::DropDownHeight() const { return Height() + 2 + 16 * (DropDownCount > 0 ? DropDownCount : 8); }

void TComboBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"COMBOBOX";
    p.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    switch (Style) {
        case TComboBoxStyle::csDropDown: p.Style |= CBS_DROPDOWN; break;
        case TComboBoxStyle::csSimple: p.Style |= CBS_SIMPLE; break;
        case TComboBoxStyle::csDropDownList: p.Style |= CBS_DROPDOWNLIST; break;
    }
    // The window height of the drop-down styles includes the list; csSimple keeps the height as
    // set.
    if (Style != TComboBoxStyle::csSimple) p.Height = DropDownHeight();
}

void TComboBox::ApplyBounds() {
    // Moving or resizing applies the same rule, so the list's height survives, while Height()
    // keeps the height of the edit part.
    int h = Style == TComboBoxStyle::csSimple ? Height() : DropDownHeight();
    ::SetWindowPos(handle_, nullptr, Left(), Top(), Width(), h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    items_.Fill();
    if (itemIndex_ >= 0) SetItemIndex(itemIndex_);
}

void TComboBox::BeforeDestroyWnd() { itemIndex_ = ItemIndex(); }

int TComboBox::ItemIndex() {
    if (!HandleAllocated()) return itemIndex_;
    return static_cast<int>(::SendMessageW(handle_, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    itemIndex_ = index;
    // Without a window the text is set from the item, so Text reads right before creation; an
    // index out of range leaves the text as it is.
    if (HandleAllocated()) ::SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else if (index >= 0 && index < items_.GetCount()) TWinControl::SetText(items_.Get(index));
}

void TComboBox::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_KEYDOWN: {
            // The edit of a drop-down combo box hands its Enter and Esc to the box too.
            listKeyChar_ = 0;
            const bool listKey = m.WParam == VK_RETURN || m.WParam == VK_ESCAPE;
            if (listKey && handle_ && ::SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0)) {
                // Remembers the character the key will produce, so the WM_CHAR for it can be
                // swallowed.
                listKeyChar_ = m.WParam == VK_RETURN ? L'\r' : L'\x1b';
                // DefaultHandler gets the key directly, skipping the TWinControl::WndProc path.
                DefaultHandler(m);
                return;
            }
            break;
        }
        case WM_CHAR: {
            // std::exchange reads and clears at once, so a match is used up by one WM_CHAR.
            const wchar_t listKeyChar = std::exchange(listKeyChar_, 0);
            // Only the remembered character is swallowed, with result 0; any other character goes
            // on as usual.
            if (listKeyChar && listKeyChar == static_cast<wchar_t>(m.WParam)) {
                m.Result = 0;
                return;
            }
            break;
        }
        default: break;
    }
    TWinControl::WndProc(m);
}

bool TComboBox::CNCommand(WORD code) {
    switch (code) {
        case CBN_SELCHANGE: {
            int i = ItemIndex();
            // The text is set from the chosen item before any handler runs, so Text reads that
            // item. The order is OnSelect, Click, Changed, then OnChange.
            if (i >= 0 && i < items_.GetCount()) TWinControl::SetText(items_.Get(i));
            if (OnSelect) OnSelect(this);
            Click();
            Changed();
            if (OnChange) OnChange(this);
            return true;
        }
        // Typing in the edit runs only Changed and OnChange, with no OnSelect or Click.
        case CBN_EDITCHANGE:
            Changed();
            if (OnChange) OnChange(this);
            return true;
        default: return false;
    }
}

// --- TGroupBox -------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    // ControlStyle is replaced, not added to, so csAcceptsControls is the only flag it holds.
    ControlStyle = csAcceptsControls;
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::WMEraseBkgnd(TMessage& m) {
    RECT r;
    ::GetClientRect(handle_, &r);
    ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, BackgroundBrush());
    // A result of 1 reports the background as erased.
    m.Result = 1;
}

void TGroupBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"BUTTON";
    p.Style |= BS_GROUPBOX;
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into the controls inside the box.
    p.ExStyle |= WS_EX_CONTROLPARENT;
}

// --- TScrollBar ------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.BaseClassName = L"SCROLLBAR";
    p.Style |= Kind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWindowHandle() {
    TWinControl::CreateWindowHandle();
    // The stored range, page and position go to the new window.
    ApplyScrollInfo();
}

void TScrollBar::ApplyScrollInfo() {
    // Example: min 0, max 100, page 10 give a highest of 91, so a position of 95 becomes 91; with
    // no page the highest is 100. The min and max around the clamp keep it a valid range when Max
    // is below Min.
    int highest = page_ > 0 ? std::max(min_, max_ - page_ + 1) : max_;
    position_ = std::clamp(position_, std::min(min_, highest), std::max(min_, highest));
    // The clamp happens even without a window, so Position always reads the clamped value.
    if (!HandleAllocated()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = min_;
    si.nMax = max_;
    si.nPage = static_cast<UINT>(std::max(page_, 0));
    si.nPos = position_;
    ::SetScrollInfo(handle_, SB_CTL, &si, TRUE);
}

void TScrollBar::SetMin(int v) {
    min_ = v;
    ApplyScrollInfo();
}

void TScrollBar::SetMax(int v) {
    max_ = v;
    ApplyScrollInfo();
}

void TScrollBar::SetPageSize(int v) {
    // A negative page size counts as 0, that is, no page.
    page_ = std::max(v, 0);
    ApplyScrollInfo();
}

void TScrollBar::SetPosition(int v) {
    int before = position_;
    position_ = v;
    ApplyScrollInfo();
    // OnChange runs only when the clamped position differs from before. Example: at 91 with a
    // highest of 91, SetPosition(200) leaves 91 and runs nothing.
    if (position_ == before) return;
    Changed();
    if (OnChange) OnChange(this);
}

void TScrollBar::WMMouseButton(TMessage& m) {
    if (m.Msg != WM_LBUTTONDOWN && m.Msg != WM_LBUTTONDBLCLK) {
        TWinControl::WMMouseButton(m);
        return;
    }
    // The link clears itself if OnMouseDown frees the bar, which the check after it relies on.
    const TComponentLink<TScrollBar> self(this);
    if (OnMouseDown) {
        const TShiftState shift = MouseShiftState(m.WParam) | (m.Msg == WM_LBUTTONDBLCLK ? ssDouble : TShiftState{});
        OnMouseDown(this, TMouseButton::mbLeft, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
    }
    // The handler may have freed the bar.
    if (self.Get() && !Destroying()) DefaultHandler(m);
}

bool TScrollBar::CNScroll(UINT, WORD code) {
    // Each code moves a copy of the position; SetPosition clamps it and runs OnChange.
    int pos = position_;
    switch (code) {
        case SB_LINELEFT: pos -= SmallChange; break;
        case SB_LINERIGHT: pos += SmallChange; break;
        // A page step moves by the larger of LargeChange and the page size.
        case SB_PAGELEFT: pos -= std::max(LargeChange, page_); break;
        case SB_PAGERIGHT: pos += std::max(LargeChange, page_); break;
        case SB_LEFT: pos = min_; break;
        // SB_RIGHT asks for max_, which SetPosition clamps down to the highest position when there
        // is a page.
        case SB_RIGHT: pos = max_; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            // The thumb position comes from the window's tracking position; if the call fails the
            // position stays.
            if (::GetScrollInfo(handle_, SB_CTL, &si)) pos = si.nTrackPos;
            break;
        }
        case SB_ENDSCROLL: {
            // SB_ENDSCROLL carries no coordinates, so the cursor is read and turned into the bar's
            // client coordinates; no shift state is given and the position does not change.
            POINT pt{};
            ::GetCursorPos(&pt);
            ::ScreenToClient(handle_, &pt);
            if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, TShiftState{}, pt.x, pt.y);
            return true;
        }
        // Other codes are answered as handled without moving.
        default: return true;
    }
    SetPosition(pos);
    return true;
}

}  // namespace ad
