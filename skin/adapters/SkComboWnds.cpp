// Combo box and combo list adapters.
#include "skin/adapters/SkComboWnds.h"

#include <algorithm>
#include <string>

#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/WinGeometry.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/adapters/SkListSelection.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {

// Pixel width of the frame that CopyFrame copies from the cache. PaintOver also uses it to decide
// whether a simple combo's list stops short of the bottom frame.
constexpr int kComboFrame = 3;


// Keeps only the low 24 bits of a TColor for GDI and drops the top byte, so 0xFF123456 becomes
// 0x123456.
COLORREF Ref(TColor color) { return COLORREF(color & 0xFFFFFF); }

// The adapters made in its scope are dialog children or not as told; the
// flag is put back after.
class TDialogChildrenScope {
public:
    // Saves the current AdaptingDialogChildren before overwriting it, so the destructor restores
    // whatever value was in force, even when scopes nest.
    explicit TDialogChildrenScope(bool on) : was_(AdaptingDialogChildren) { AdaptingDialogChildren = on; }
    ~TDialogChildrenScope() { AdaptingDialogChildren = was_; }
    TDialogChildrenScope(const TDialogChildrenScope&) = delete;
    TDialogChildrenScope& operator=(const TDialogChildrenScope&) = delete;

private:
    bool was_;
};

// The cache's strips of the given width around the window copied to dc.
void CopyCacheFrame(const TSkinCommonData& data, HDC dc, int width) {
    // Without a cache image or a target DC there is nothing to copy.
    if (!data.CacheImage || !dc) return;
    const int w = data.CacheImage->Width(), h = data.CacheImage->Height();
    // The top and bottom strips span the full width, and the side strips run between them, so each
    // corner is drawn once. A 100x24 cache with width 3 gives (0,0,100,3), (0,21,100,24),
    // (0,3,3,21) and (97,3,100,21). A window under twice the width in size gives empty side
    // strips, which the loop skips.
    const TRect strips[] = {TRect(0, 0, w, width), TRect(0, h - width, w, h), TRect(0, width, width, h - width),
                            TRect(w - width, width, w, h - width)};
    for (const TRect& strip : strips)
        if (strip.Width() > 0 && strip.Height() > 0) data.CacheImage->Draw(dc, strip.Left, strip.Top, strip);
}

}  // namespace

TRect ComboButtonRect(int windowWidth, int windowHeight, int buttonWidth, int margin, bool rightToLeft) {
    // For a window 100 wide and 24 high, a button 18 wide and margin 2: left to right gives
    // (80,2,98,22), right to left gives (2,2,20,22). A zero buttonWidth gives an empty rectangle.
    const int left = rightToLeft ? margin : windowWidth - buttonWidth - margin;
    return TRect(left, margin, left + buttonWidth, windowHeight - margin);
}

// ---- Combo box ----

TSkComboBoxWnd::~TSkComboBoxWnd() { FreeListAdapter(); }

void TSkComboBoxWnd::InitAdapter() {
    inCtlColor_ = false;
    if (OwnsSkinData()) SkinData()->SetSkinSection("COMBOBOX");
    TSkEditWnd::InitAdapter();
}

void TSkComboBoxWnd::RestoreWindow() {
    FreeListAdapterRestoringFrame();
    TSkEditWnd::RestoreWindow();
}

void TSkComboBoxWnd::FreeListAdapter() {
    listAdapter_.reset();
    listWnd_ = nullptr;
}

// Without the skin the list shows the plain thin border again, not a
// sizing frame, measured anew once its adapter has let it go.
void TSkComboBoxWnd::FreeListAdapterRestoringFrame() {
    HWND list = listWnd_;
    const bool swap = list && ::IsWindow(list) && (StyleOf(list) & WS_THICKFRAME);
    if (swap) ::SetWindowLongPtrW(list, GWL_STYLE, (StyleOf(list) & ~LONG_PTR(WS_THICKFRAME)) | WS_BORDER);
    FreeListAdapter();
    if (swap) ::SetWindowPos(list, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
}

// The low two style bits hold the combo type (CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST), so
// masking with 3 compares the type alone.
bool TSkComboBoxWnd::IsSimple() const { return (StyleOf(WindowHandle()) & 3) == CBS_SIMPLE; }

TRect TSkComboBoxWnd::ButtonRect() const {
    HWND wnd = WindowHandle();
    const TRect bounds = WindowBounds(wnd);
    const TSkinTables* skin = SkinData()->Skin();
    // Falls back to a 2-pixel margin and, below, a 16-pixel scroll width when no skin or manager
    // is present.
    const int margin = skin ? skin->GlobalInfo.ComboMargin : 2;
    // A simple combo has no drop-down button at all; the drop-down combo of
    // a standard dialog keeps the system button's width.
    const int scrollWidth = SkinManager() ? SkinManager()->EffectiveScrollWidth() : 16;
    const bool dialogDropDown = DialogChild && (StyleOf(wnd) & 3) == CBS_DROPDOWN;
    // With a scroll width of 16, a dialog's drop-down combo gets 16, any other non-simple combo
    // gets 18, and a simple combo gets 0.
    const int width = IsSimple() ? 0 : dialogDropDown ? scrollWidth : scrollWidth + 2;
    const bool rightToLeft = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING;
    // The window-relative bounds have their origin at 0, so Right and Bottom serve as the window's
    // width and height.
    return ComboButtonRect(bounds.Right, bounds.Bottom, width, margin, rightToLeft);
}

int TSkComboBoxWnd::ButtonState() const {
    HWND wnd = WindowHandle();
    HWND list = listWnd_;
    // Before the first colour request has recorded the list, the system is asked for the combo's
    // list handle, so the pressed state is still known.
    if (!list) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (::GetComboBoxInfo(wnd, &info)) list = info.hwndList;
    }
    // A simple combo's list is always shown, so it never counts as dropped down.
    const bool listVisible = !IsSimple() && list && ::IsWindowVisible(list);
    const bool hot = SkinData()->IsHighlighted() || (SkinManager() && SkinManager()->HoverWindow() == wnd);
    return ComboButtonState(listVisible, hot);
}

void TSkComboBoxWnd::PaintButton(HDC dc) {
    const TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    const TRect button = ButtonRect();
    // Nothing is painted for an empty button, including the simple combo's zero-width one, or when
    // no skin is loaded.
    if (!skin || !dc || button.Width() <= 0 || button.Height() <= 0) return;
    TDibSection32 bitmap(button.Width(), button.Height());
    const TImageView32 image = bitmap.View();
    if (image.Width <= 0) return;
    const TRect all(0, 0, image.Width, image.Height);
    OwnedMemoryDC memory(::CreateCompatibleDC(dc));
    SelectObjectScope select(memory.Get(), bitmap.Handle());
    // Over the face as the cache holds it.
    if (!data.CacheEmpty()) {
        data.CacheImage->Draw(memory.Get(), 0, 0, button);
        ::GdiFlush();
    } else {
        FillRect32(image, all, data.BackgroundColor(0, WindowHandle()), 255);
    }
    const int state = ButtonState();
    const TSkinSectionRecord& record = skin->CommonMasks.ComboBtn;
    // The combo-button record's own section wins when valid; otherwise the skin's common
    // combo-button index is used.
    const int section = skin->IsValidSectionIndex(record.SectionIndex) ? record.SectionIndex
                                                                       : skin->CommonIndexes[csComboBtn];
    TColor ink = 0;
    if (skin->IsValidSectionIndex(section)) {
        const int clamped = ClampSectionState(*skin, section, state);
        const TSkBgCacheRef background = MakeBgCacheRefFromBitmap(image, 0, 0);
        // The mask comes from the record only when the record's section was chosen; a fallback
        // section brings its own border mask.
        const int mask = record.SectionIndex == section ? record.BorderIndex : skin->Section(section).BorderIndex;
        PaintSectionWithMask(image, all, {0, 0}, background, section, clamped, mask,
                             skin->Section(section).Props[size_t(clamped)].TextureIndex, *skin);
        // The text colour is taken from a state of at most 2 and then clamped to the section's
        // states, so the triangle's ink exists even for higher states.
        ink = skin->Section(section).Props[size_t(ClampSectionState(*skin, section, std::min(state, 2)))].FontColor;
    }
    const int glyph = skin->CommonMasks.ComboBoxGlyph;
    if (skin->IsValidMaskIndex(glyph)) {
        const TPoint size = MaskFrameSize(skin->Mask(glyph));
        const int windowHeight = WindowBounds(WindowHandle()).Bottom;
        // The glyph is centred across the button and vertically in the whole window, then moved
        // into button space. For a window 24 high, a glyph 8 high and button.Top 2, y is
        // (24-8)/2-2 = 6, which lands at 8 in the window.
        const TPoint at{(image.Width - size.X) / 2, (windowHeight - size.Y) / 2 - button.Top};
        DrawMaskState(image, at, state, MakeBgCacheRefFromBitmap(image, 0, 0), skin->Mask(glyph), 1, *skin);
    } else {
        // A skin without a combo glyph mask gets a plain down triangle in the section's font
        // colour (0 when no valid section exists).
        DrawArrowTriangle(image, ink, all, adDown);
    }
    ::BitBlt(dc, button.Left, button.Top, button.Width(), button.Height(), memory.Get(), 0, 0, SRCCOPY);
}

void TSkComboBoxWnd::PaintButtonNow() {
    if (IsSimple() || !::IsWindowVisible(WindowHandle())) return;
    // The button rectangle is in window coordinates, frame included, so a whole-window DC is
    // needed rather than a client DC.
    WindowDC dc(WindowHandle(), WindowDC::WholeWindow{});
    PaintButton(dc.Get());
}

void TSkComboBoxWnd::CopyFrame(HDC dc) { CopyCacheFrame(*SkinData(), dc, kComboFrame); }

bool TSkComboBoxWnd::ShowsSelectedFace() const {
    HWND wnd = WindowHandle();
    const LONG_PTR style = StyleOf(wnd);
    // Every condition must hold: the combo is a drop-down list that is not owner-drawn, it has the
    // focus, it is not dropped down, and it has a current item (CB_GETCURSEL gives -1 when there
    // is none).
    return (style & 3) == CBS_DROPDOWNLIST && !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) &&
           ::GetFocus() == wnd && !::SendMessageW(wnd, CB_GETDROPPEDSTATE, 0, 0) &&
           ::SendMessageW(wnd, CB_GETCURSEL, 0, 0) >= 0;
}

void TSkComboBoxWnd::PaintSelectedFace(HDC dc) {
    HWND wnd = WindowHandle();
    // The index is stored even when nothing is painted, so ShowSelectedFaceChange can compare
    // against what was last shown.
    selectedFace_ = ShowsSelectedFace() ? int(::SendMessageW(wnd, CB_GETCURSEL, 0, 0)) : -1;
    if (selectedFace_ < 0 || !dc) return;
    const TRect bounds = WindowBounds(wnd);
    const TRect button = ButtonRect();
    // The face is inset by the 3-pixel frame and ends at the button's left edge, or 3 pixels from
    // the right edge when there is no button.
    const RECT face{3, 3, button.Width() > 0 ? button.Left : bounds.Right - 3, bounds.Bottom - 3};
    PaintComboItem(selectedFace_, face, dc, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
}

void TSkComboBoxWnd::PaintOver(HDC dc) {
    CopyFrame(dc);
    if (!IsSimple()) {
        PaintSelectedFace(dc);
        PaintButton(dc);
        return;
    }
    // Nothing paints the strip of a simple combo below its list: it shows
    // what lies under the combo.
    HWND wnd = WindowHandle();
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // Without the list's handle, the strip below it cannot be located.
    if (!::GetComboBoxInfo(wnd, &info) || !info.hwndList) return;
    RECT list{}, window{};
    ::GetWindowRect(info.hwndList, &list);
    ::GetWindowRect(wnd, &window);
    // When the list reaches into the bottom frame, no strip is left uncovered.
    if (list.bottom >= window.bottom - kComboFrame) return;
    RECT strip{0, list.bottom - window.top, window.right - window.left, window.bottom - window.top};
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd);
    HWND parent = ::GetParent(wnd);
    // The parent's cached background fill is preferred. When that fill equals the value checked
    // here, the parent's window colour is used instead, or the button-face system colour when
    // there is no parent.
    const TColor color = background.FillColor != TColor(0xFF00FF) ? background.FillColor
                         : parent                                ? GetWindowColor(parent)
                                                                 : TColor(SysColorToRGB(COLOR_BTNFACE));
    OwnedBrush brush(::CreateSolidBrush(Ref(color)));
    ::FillRect(dc, &strip, brush.Get());
}

void TSkComboBoxWnd::PaintComboText() {
    TSkinCommonData& data = *SkinData();
    if (data.CacheEmpty()) return;
    HWND wnd = WindowHandle();
    const TRect bounds = WindowBounds(wnd);
    const TRect button = ButtonRect();
    const bool rightToLeft = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING;
    // For right to left reading, the text runs from the button's right edge to 3 pixels inside the
    // window's right edge. Otherwise it runs from 3 pixels in to the button's left edge.
    RECT r = rightToLeft ? RECT{button.Right, 3, bounds.Right - 3, bounds.Bottom - 3}
                         : RECT{3, 3, button.Width() > 0 ? button.Left : bounds.Right - 3, bounds.Bottom - 3};
    std::wstring text;
    const LRESULT selected = ::SendMessageW(wnd, CB_GETCURSEL, 0, 0);
    // With a current item its list text is shown; with none (for example a drop-down whose edit
    // holds typed text), the window text is shown.
    if (selected >= 0) {
        const LRESULT length = ::SendMessageW(wnd, CB_GETLBTEXTLEN, WPARAM(selected), 0);
        if (length > 0) {
            text.assign(size_t(length) + 1, L'\0');
            // CB_GETLBTEXT can return a negative error value; clamping to 0 leaves an empty string
            // instead of a huge size.
            text.resize(size_t(std::max<LRESULT>(
                0, ::SendMessageW(wnd, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text.data())))));
        }
    } else {
        const LRESULT length = ::SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0);
        if (length > 0) {
            text.assign(size_t(length) + 1, L'\0');
            text.resize(size_t(::SendMessageW(wnd, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(text.data()))));
        }
    }
    // The text is drawn into the cache bitmap itself, so the next copy of the cache shows it.
    BitmapDC dc(data.CacheImage->Handle());
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
    SelectObjectScope selectFont(dc.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc.Get(), TRANSPARENT);
    const bool focusedList = (StyleOf(wnd) & 3) == CBS_DROPDOWNLIST && ::GetFocus() == wnd;
    const TColor ink = SectionFontColor(data, 0);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (rightToLeft) format |= DT_RTLREADING | DT_RIGHT;
    // A focused drop-down list draws its face like a selected item: selection body, selection ink,
    // text moved one pixel right, and a focus rectangle around the whole area.
    if (focusedList && data.Skin()) {
        PaintSelectionBody(SubView(data.CacheImage->View(), FromRECT(r)), *data.Skin(), true);
        ::SetTextColor(dc.Get(), SelectionInk(*data.Skin(), true));
        RECT moved{r.left + 1, r.top, r.right, r.bottom};
        ::DrawTextW(dc.Get(), text.c_str(), int(text.size()), &moved, format);
        ::DrawFocusRect(dc.Get(), &r);
    } else {
        ::SetTextColor(dc.Get(), Ref(ink));
        ::DrawTextW(dc.Get(), text.c_str(), int(text.size()), &r, format);
    }
    ::GdiFlush();
}

void TSkComboBoxWnd::PaintComboItem(int index, const RECT& rect, HDC dc, UINT state) {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!skin || !dc || width <= 0 || height <= 0) return;
    // A stale cache is rebuilt first, because the edit-part branch below reads from it.
    if (data.BgChanged) PrepareAdapterCache(false);
    TDibSection32 bitmap(width, height);
    const TImageView32 image = bitmap.View();
    if (image.Width <= 0) return;
    OwnedMemoryDC memory(::CreateCompatibleDC(dc));
    SelectObjectScope select(memory.Get(), bitmap.Handle());
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
    SelectObjectScope selectFont(memory.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    const TRect all(0, 0, width, height);
    const bool editPart = state & ODS_COMBOBOXEDIT;
    const int colourState = ColorState();
    if (editPart && !data.CacheEmpty()) {
        // Pixel by pixel: the cache may be the very bitmap dc paints into.
        ::GdiFlush();
        const TImageView32 cache = data.CacheImage->View();
        // Pixels outside the cache are skipped and keep the bitmap's initial content, so a rect
        // reaching past the window cannot read out of range.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int cx = rect.left + x, cy = rect.top + y;
                if (cx >= 0 && cy >= 0 && cx < cache.Width && cy < cache.Height)
                    SetPixel32(image, x, y, GetPixel32(cache, cx, cy));
            }
    } else {
        // When no back colour is set, the system window colour is used.
        FillRect32(image, all, BackColor() == skNoColor ? TColor(SysColorToRGB(COLOR_WINDOW)) : BackColor(), 255);
    }
    const bool hasSelection = skin->IsValidSectionIndex(skin->CommonIndexes[csSelection]);
    TColor ink = 0;
    if (state & ODS_SELECTED) {
        PaintSelectionBody(image, *skin, true);
        ink = skin->SelectionTextColor(true);
    } else {
        ink = SectionFontColor(data, colourState);
    }
    std::wstring text;
    // A drop-down combo's edit part shows what its edit holds, which can differ from every item.
    // Other cases use the item's own text, and a negative index leaves the text empty.
    if (editPart && (StyleOf(wnd) & 3) == CBS_DROPDOWN) {
        text.assign(size_t(::GetWindowTextLengthW(wnd)) + 1, L'\0');
        text.resize(size_t(::GetWindowTextW(wnd, text.data(), int(text.size()))));
    } else if (index >= 0) {
        const LRESULT length = ::SendMessageW(wnd, CB_GETLBTEXTLEN, WPARAM(index), 0);
        if (length > 0) {
            text.assign(size_t(length) + 1, L'\0');
            text.resize(size_t(std::max<LRESULT>(
                0, ::SendMessageW(wnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data())))));
        }
    }
    UINT format = DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX | DT_VCENTER;
    const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if (exStyle & WS_EX_RIGHT) format |= DT_RIGHT;
    if (exStyle & WS_EX_RTLREADING) format |= DT_RTLREADING;
    // The text is inset 2 pixels on each side.
    RECT textRect{2, 0, width - 2, height};
    ::SetBkMode(memory.Get(), TRANSPARENT);
    ::SetTextColor(memory.Get(), Ref(ink));
    ::DrawTextW(memory.Get(), text.c_str(), int(text.size()), &textRect, format);
    // The dotted focus rectangle is drawn only when the skin lacks a selection section; otherwise
    // the selection body already shows the focus.
    if ((state & ODS_FOCUS) && !hasSelection) {
        RECT focus{0, 0, width, height};
        ::DrawFocusRect(memory.Get(), &focus);
    }
    ::BitBlt(dc, rect.left, rect.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

void TSkComboBoxWnd::PrintInto(HDC dc) {
    TSkinCommonData& data = *SkinData();
    if (!ColorsApplied()) ApplySkinColors();
    // Clearing Updating and marking the background changed forces PrepareAdapterCache to rebuild,
    // so the print reflects the current state.
    data.Updating = false;
    data.BgChanged = true;
    if (!PrepareAdapterCache(false) || !data.CacheImage || !dc) return;
    const int selected = int(::SendMessageW(WindowHandle(), CB_GETCURSEL, 0, 0));
    // A class-library combo with a selected item gets that item painted into the cache's face
    // area. Otherwise the text path draws the selected or window text.
    if (dynamic_cast<TComboBox*>(Control()) && selected >= 0) {
        // The class library's combo shows its selected item as it paints its items.
        const TRect bounds = WindowBounds(WindowHandle());
        const TRect button = ButtonRect();
        const RECT face{3, 3, button.Width() > 0 ? button.Left : bounds.Right - 3, bounds.Bottom - 3};
        BitmapDC cache(data.CacheImage->Handle());
        PaintComboItem(selected, face, cache.Get(), ODS_COMBOBOXEDIT);
        ::GdiFlush();
    } else {
        PaintComboText();
    }
    // Corners are filled after the face is drawn, so the item painting cannot overwrite them.
    FillTransparentCorners(0);
    const TRect all(0, 0, data.CacheImage->Width(), data.CacheImage->Height());
    data.CacheImage->Draw(dc, 0, 0, all);
    // The button is drawn last, straight onto dc, since it is not part of the cache.
    PaintButton(dc);
}

bool TSkComboBoxWnd::ShowsFocusColors() {
    TWinControl* control = Control();
    return control && control->CanFocus() && control->TabStop();
}

HBRUSH TSkComboBoxWnd::ListBrush(TColor color) {
    // A new brush is made only on the first call or when the colour differs from the last one. The
    // member keeps it alive after the colour reply returns its handle.
    if (!listBrush_ || listBrushColor_ != color) {
        listBrush_ = OwnedBrush(::CreateSolidBrush(Ref(color)));
        listBrushColor_ = color;
    }
    return listBrush_.Get();
}

void TSkComboBoxWnd::AnswerListColors(TMessage& m) {
    // The flag makes a colour request that arrives during the combo's own handling fall through to
    // the base handler, instead of re-entering this method.
    inCtlColor_ = true;
    CallOldProc(m);
    inCtlColor_ = false;
    HWND list = reinterpret_cast<HWND>(m.LParam);
    // The first request that names a list records it as the combo's list. The adapter is made only
    // once per list and lives until FreeListAdapter runs.
    if (!listWnd_ && list) {
        listWnd_ = list;
        if (!listAdapter_) {
            TSkSkinParams params;
            params.SkinSection = "EDIT";
            // The frame of a list without items is left as the system measured it.
            const bool hasItems = ::SendMessageW(WindowHandle(), CB_GETCOUNT, 0, 0) > 0;
            // The list of a standard dialog's own combo belongs to the dialog as the combo does.
            const TDialogChildrenScope scope(Control() ? AdaptingDialogChildren : DialogChild);
            // The list adapter is told whether the combo has items, and the skin section used is
            // EDIT.
            listAdapter_ = TSkMainWnd::Create<TSkComboListWnd>(list, nullptr, SkinManager(), params, hasItems);
            // This is set after creation because the list's InitAdapter already worked out its own
            // value from the parent's style.
            listAdapter_->simpleList_ = IsSimple();
        }
    }
    // A standard dialog's combo leaves its list in the system's colours.
    if (!listAdapter_ || list != listWnd_ || DialogChild) return;
    const TSkinCommonData& listData = *listAdapter_->SkinData();
    const TSkinTables* skin = listData.Skin();
    // An invalid section index leaves the colours as the old procedure set them.
    if (!skin || !skin->IsValidSectionIndex(listData.SkinIndex)) return;
    if (!listAdapter_->ColorsApplied()) listAdapter_->ApplySkinColors();
    const TColor back = listAdapter_->BackColor() == skNoColor ? TColor(SysColorToRGB(COLOR_WINDOW))
                                                               : listAdapter_->BackColor();
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    ::SetTextColor(dc, Ref(skin->Section(listData.SkinIndex).Props[0].FontColor));
    ::SetBkColor(dc, Ref(back));
    // The section's first state supplies the text colour, and the brush carries the list's back
    // colour (the window colour when none is set).
    m.Result = reinterpret_cast<LRESULT>(ListBrush(back));
}

void TSkComboBoxWnd::SkinnedWndProc(TMessage& m) { ComboDepthProc(m, true); }

void TSkComboBoxWnd::UnskinnedWndProc(TMessage& m) { ComboDepthProc(m, false); }

void TSkComboBoxWnd::ComboDepthProc(TMessage& m, bool skinned) {
    // The counter is raised before handling and lowered after, so nested messages sent while the
    // combo handles one see a depth above 1.
    ++comboDepth_;
    ComboProc(m, skinned);
    // What the face shows is asked of the combo itself, still counted as inside.
    if (comboDepth_ == 1 && m.Msg != WM_PAINT && m.Msg != WM_PRINT && !Destroyed() && SkinActive())
        ShowSelectedFaceChange();
    --comboDepth_;
}

void TSkComboBoxWnd::ShowSelectedFaceChange() {
    HWND wnd = WindowHandle();
    const int face = ShowsSelectedFace() ? int(::SendMessageW(wnd, CB_GETCURSEL, 0, 0)) : -1;
    // An unchanged face, a hidden window or a cache mid-update means nothing to paint now.
    if (face == selectedFace_ || !::IsWindowVisible(wnd) || SkinData()->Updating) return;
    // When the face stops showing selected, only the record is cleared; the next ordinary paint
    // draws the plain face.
    if (face < 0) {
        selectedFace_ = -1;
        return;
    }
    // A stale cache that cannot be rebuilt leaves the face unpainted; selectedFace_ stays old, so
    // a later message tries again.
    if (SkinData()->BgChanged && !PrepareAdapterCache(false)) return;
    // The combo's own face reaches into the button's place.
    WindowDC own(wnd, WindowDC::WholeWindow{});
    PaintSelectedFace(own.Get());
    PaintButton(own.Get());
}

void TSkComboBoxWnd::ComboProc(TMessage& m, bool skinned) {
    if (!skinned) {
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_SKINREMOVED) FreeListAdapterRestoringFrame();
        TSkEditWnd::UnskinnedWndProc(m);
        return;
    }
    HWND wnd = WindowHandle();
    TSkinCommonData& data = *SkinData();
    switch (m.Msg) {
        // Focus gained, or a click released, sets the focused state and repaints the frame before
        // the combo's own handling. The button is then repainted after it, so the skin's button
        // stays on top.
        case WM_SETFOCUS:
        case WM_LBUTTONUP:
            data.Focused = true;
            if (ShowsFocusColors()) {
                // The face takes the focused colours with the frame.
                ApplySkinColors();
                ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErasedNowNoChildren);
            }
            CallOldProc(m);
            PaintButtonNow();
            return;
        case WM_KILLFOCUS:
        case CM_EXIT: {
            // Still focused while the focus is on the combo's own edit.
            HWND focus = m.Msg == WM_KILLFOCUS ? reinterpret_cast<HWND>(m.WParam) : ::GetFocus();
            // The combo still counts as focused when the new focus is its own child, such as its
            // edit.
            data.Focused = focus && ::GetParent(focus) == wnd;
            data.BgChanged = true;
            CallOldProc(m);
            if (ShowsFocusColors()) {
                ApplySkinColors();
                // For a class-library combo that is not dropped down, sending EM_SETSEL with -1 as
                // the start removes the edit's selection once focus leaves.
                if (dynamic_cast<TComboBox*>(Control()) && !::SendMessageW(wnd, CB_GETDROPPEDSTATE, 0, 0))
                    if (HWND edit = ::GetWindow(wnd, GW_CHILD)) ::SendMessageW(edit, EM_SETSEL, WPARAM(-1), 0);
                ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameErasedNowNoChildren);
            }
            PaintButtonNow();
            return;
        }
        case CB_SETCURSEL:
        case CM_TEXTCHANGED:
        case CM_CHANGED:
            // The class library's combo would paint its new text natively at once.
            if (!Control() || !::IsWindowVisible(wnd)) break;
            data.BgChanged = true;
            CallOldProcSilently(m);
            // The change notice comes while the combo is still handling the
            // change (its selection notification), and the combo paints its
            // face natively once that returns: the skin paints after it.
            ::RedrawWindow(wnd, nullptr, nullptr, m.Msg == CM_CHANGED ? UINT(RDW_INVALIDATE) : kRedrawNow);
            return;
        case WM_DRAWITEM:
            CallOldProc(m);
            // A class-library combo is repainted at once, so the skin covers whatever the item
            // drawing just put on screen.
            if (Control()) {
                ::InvalidateRect(wnd, nullptr, FALSE);
                ::UpdateWindow(wnd);
            }
            return;
        case WM_PAINT: {
            if (!ColorsApplied()) ApplySkinColors();
            CallOldProc(m);
            if (!::IsWindowVisible(wnd)) return;
            // The cache is rebuilt on every paint, because the combo's own painting may have
            // changed what the cache should hold.
            data.BgChanged = true;
            if (!PrepareAdapterCache(false)) return;
            // A paint that supplies its own DC is drawn there; otherwise a whole-window DC is
            // used, since the frame and button lie outside the client area.
            if (HDC given = reinterpret_cast<HDC>(m.WParam)) {
                PaintOver(given);
            } else {
                WindowDC own(wnd, WindowDC::WholeWindow{});
                PaintOver(own.Get());
            }
            return;
        }
        // Erasing is reported as done, so the background is never painted before the combo and
        // skin paint over it.
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_PRINT: PrintInto(reinterpret_cast<HDC>(m.WParam)); return;
        case CN_DRAWITEM:
            // The class library's combo hands its items to the skin.
            if (dynamic_cast<TComboBox*>(Control()) && m.LParam) {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
                PaintComboItem(int(item.itemID), item.rcItem, item.hDC, item.itemState);
                // A result of 1 marks the item as drawn by the skin.
                m.Result = 1;
                return;
            }
            break;
        case CN_COMMAND:
            // When a drop-down closes, the button leaves its pressed state and is repainted after
            // the combo's handling.
            if (!IsSimple() && HIWORD(m.WParam) == CBN_CLOSEUP) {
                CallOldProc(m);
                data.BgChanged = true;
                PaintButtonNow();
                return;
            }
            break;
        case WM_CTLCOLORLISTBOX:
            // A request raised while AnswerListColors is already calling the old procedure goes
            // straight to the base handler.
            if (inCtlColor_) break;
            AnswerListColors(m);
            return;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                case SKC_SKINREMOVED:
                    // The base handler runs first, then the list adapter is freed and the list's
                    // thin border restored.
                    TSkEditWnd::SkinnedWndProc(m);
                    FreeListAdapterRestoringFrame();
                    return;
                case SKC_MOUSEENTER:
                case SKC_MOUSELEAVE:
                    TSkEditWnd::SkinnedWndProc(m);
                    // Mouse enter and leave change the button's hot state, so it is repainted
                    // after the base handler.
                    PaintButtonNow();
                    return;
                default: break;
            }
            break;
        default: break;
    }
    TSkEditWnd::SkinnedWndProc(m);
}

// ---- Drop-down list ----

TSkComboListWnd::~TSkComboListWnd() {
    // The flat scroll bar uninitialiser is optional and is called only while the list window still
    // exists.
    if (auto uninitialize = AdapterFunctions().UninitializeFlatSB; uninitialize && ::IsWindow(WindowHandle()))
        uninitialize(WindowHandle());
}

void TSkComboListWnd::InitAdapter() {
    tracking_ = false;
    // Known before the frame is measured at the start: the list of a simple
    // combo is its child, a drop-down list is owned by it.
    const HWND combo = ::GetParent(WindowHandle());
    // The combo type is read from the parent's style before TSkEditWnd::InitAdapter, because the
    // frame measurement there depends on simpleList_.
    simpleList_ = combo && (StyleOf(combo) & 3) == CBS_SIMPLE;
    TSkEditWnd::InitAdapter();
}

bool TSkComboListWnd::SelectionFocused() const {
    HWND list = WindowHandle();
    // A drop-down list shows its selection as focused whenever it is visible. A simple list needs
    // the focus on the list, the combo or any of the combo's descendants.
    if (!simpleList_) return ::IsWindowVisible(list) != 0;
    HWND combo = ::GetParent(list), focus = ::GetFocus();
    return focus && (focus == list || focus == combo || ::IsChild(combo, focus));
}

void TSkComboListWnd::ApplySkinColors() {
    TSkEditWnd::ApplySkinColors();
    // The list of a standard dialog's combo keeps the window colour.
    if (DialogChild && !SkinData()->CustomColor()) SetBackColor(TColor(SysColorToRGB(COLOR_WINDOW)));
    // The frame colour follows the skin's border palette entry; without a skin it keeps its last
    // value.
    if (const TSkinTables* skin = SkinData()->Skin()) frameColor_ = skin->Palette[pcBorder];
    // Marking the background changed makes the next WM_NCPAINT rebuild the list cache in the new
    // colours.
    SkinData()->BgChanged = true;
}

void TSkComboListWnd::PrepareListCache() {
    TSkinCommonData& data = *SkinData();
    if (!ColorsApplied()) ApplySkinColors();
    data.PrepareCacheImage();
    if (data.CacheEmpty()) return;
    const TImageView32 image = data.CacheImage->View();
    const TColor back = BackColor() == skNoColor ? TColor(SysColorToRGB(COLOR_WINDOW)) : BackColor();
    // The whole cache is filled with the frame colour, then the back colour covers all but a
    // 1-pixel ring. A 100x50 cache gets back colour in (1,1,99,49).
    FillRect32(image, TRect(0, 0, image.Width, image.Height), frameColor_, 255);
    FillRect32(image, TRect(1, 1, image.Width - 1, image.Height - 1), back, 255);
    // Clearing the flag keeps WM_NCPAINT from rebuilding the cache again until something marks it
    // stale.
    data.BgChanged = false;
}

void TSkComboListWnd::SkinnedWndProc(TMessage& m) {
    // A simple combo's list is handled entirely by the edit adapter; only drop-down lists get the
    // handling below.
    if (simpleList_) {
        TSkEditWnd::SkinnedWndProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_NCPAINT:
            // The edit's frame and bars, from the list's own cache.
            if (!Scrolling() && SkinData()->BgChanged) PrepareListCache();
            break;
        case WM_PRINT:
            TSkEditWnd::SkinnedWndProc(m);
            // When non-client printing is asked for with a DC, the 1-pixel frame is copied over
            // the base handler's output from a freshly rebuilt cache.
            if (m.WParam && (m.LParam & PRF_NONCLIENT)) {
                SkinData()->BgChanged = true;
                PrepareListCache();
                CopyCacheFrame(*SkinData(), reinterpret_cast<HDC>(m.WParam), 1);
            }
            return;
        case SKM_SKINCMD:
            // A valid-cache notice is answered by rebuilding the list's own framed cache instead
            // of the base handler's.
            if (SkinCommandOf(m.WParam) == SKC_CACHEVALID) {
                PrepareListCache();
                return;
            }
            break;
        case 0x1AE: tracking_ = true; break;  // the list box's track start
        case 0x1AF:                           // and end
            tracking_ = false;
            // Once tracking ends the cache is marked stale, so the next non-client paint rebuilds
            // it.
            SkinData()->BgChanged = true;
            break;
        default: break;
    }
    TSkEditWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
