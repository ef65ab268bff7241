// Status-bar, size-grip and dialog-toolbar adapters.
#include "skin/adapters/SkBarWnds.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/controls/skToolButtonGlyph.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"

namespace ad::skin::adapters {

namespace {


// The key pixels of masks laid over an image take what the image holds.
TSkBgCacheRef Itself(const TImageView32& image) { return MakeBgCacheRefFromBitmap(image, 0, 0); }

// The skin's size grip in the image's bottom-right corner.
void DrawGrip(const TImageView32& image, const TSkinTables& skin, int grip) {
    // The grip sits in the bottom-right corner, clamped to 0; e.g. a 100×20 image with a 16×16
    // mask frame puts it at (84, 4). Passing Itself(image) makes the mask's key pixels show what
    // is already in the image.
    const TPoint size = MaskFrameSize(skin.Mask(grip));
    DrawMaskState(image, {std::max(image.Width - size.X, 0), std::max(image.Height - size.Y, 0)}, 0, Itself(image),
                  skin.Mask(grip), 1, skin);
}

// The cursor is converted to wnd's client coordinates, so rect must be given in client coordinates
// too.
bool CursorIn(HWND wnd, const TRect& rect) {
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(wnd, &p);
    return Contains(rect, {p.x, p.y});
}

}  // namespace

// Up to two leading tabs are stripped. No tab means left, one means centred and two mean right;
// e.g. "\t\tOK" gives right and "OK", while "\t\t\tX" gives right and "\tX", keeping the third
// tab.
TStatusPartText SplitPartAlignment(const std::string& raw) {
    TStatusPartText part;
    size_t tabs = 0;
    while (tabs < raw.size() && tabs < 2 && raw[tabs] == '\t') ++tabs;
    part.Alignment = tabs == 0 ? DT_LEFT : tabs == 1 ? DT_CENTER : DT_RIGHT;
    part.Text = raw.substr(tabs);
    return part;
}

// ---- Status bar ----

std::vector<TRect> TSkStatusBarWnd::PartRects() {
    HWND wnd = WindowHandle();
    const TRect client = ClientBounds(wnd);
    // A simple bar has one rectangle: the client area minus one pixel on the top, the right and
    // the bottom.
    if (::SendMessageW(wnd, SB_ISSIMPLE, 0, 0)) return {TRect(0, 1, client.Right - 1, client.Bottom - 1)};
    std::vector<TRect> parts;
    const int count = int(::SendMessageW(wnd, SB_GETPARTS, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        ::SendMessageW(wnd, SB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        // Each part's rectangle from SB_GETRECT is shrunk by one pixel on every side.
        parts.push_back(Inflate(TRect(r.left, r.top, r.right, r.bottom), -1, -1));
    }
    return parts;
}

void TSkStatusBarWnd::DrawPart(const TImageView32& image, int index, const TRect& rect, bool last, bool simple) {
    TSkinCommonData& data = *SkinData();
    const TSkinTables& skin = *data.Skin();
    HWND wnd = WindowHandle();
    // STATUSPANELMASK is looked up along the section chain only when the section is valid;
    // otherwise -1 is used, which is never a valid mask.
    const int panelMask = skin.IsValidSectionIndex(data.SkinIndex)
                              ? skin.FindMaskUpChain(data.SkinIndex, data.SkinSection(), "STATUSPANELMASK")
                              : -1;
    if (skin.IsValidMaskIndex(panelMask)) {
        // In simple mode the panel frame covers the whole image, not the part rectangle.
        const TRect framed = simple ? TRect(0, 0, image.Width, image.Height) : rect;
        DrawMaskNineGrid(image, framed, Itself(image), true, 0, skin.Mask(panelMask), skin);
    } else if (!simple && !last) {
        // Parts without a panel frame are parted by the skin's divider.
        const int divider = skin.CommonIndexes[csDivider];
        const int mask = skin.IsValidSectionIndex(divider) ? skin.FindMaskInSection(divider, "BORDERSMASK") : -1;
        // The width is the mask's left plus right border widths, but never under 2. The line is
        // centred on rect.Right + 1; e.g. Right 99 with width 4 gives 98 to 102, top 1 to one
        // pixel above the bottom.
        const int width = skin.IsValidMaskIndex(mask) ? std::max(2, skin.Mask(mask).WL + skin.Mask(mask).WR) : 2;
        const TRect line(rect.Right + 1 - width / 2, 1, rect.Right + 1 - width / 2 + width, image.Height - 1);
        if (skin.IsValidSectionIndex(divider) && !IsEmpty(Intersect(line, TRect(0, 0, image.Width, image.Height))))
            PaintSectionWithMask(image, Intersect(line, TRect(0, 0, image.Width, image.Height)), {line.Left, line.Top},
                                 Itself(image), divider, 0, mask, -1, skin);
    }
    // The text: owner-drawn parts hold no text to show.
    std::string raw;
    if (simple) {
        // Simple mode reads the window text as ANSI into a buffer of length + 1; the strlen resize
        // cuts it at the first NUL.
        raw.assign(size_t(std::max(0, ::GetWindowTextLengthA(wnd))) + 1, '\0');
        ::GetWindowTextA(wnd, raw.data(), int(raw.size()));
        raw.resize(std::strlen(raw.c_str()));
    } else {
        // LOWORD holds the part's text length and HIWORD its drawing flags; for an owner-drawn
        // part the frame has been drawn already and the function stops here.
        const LRESULT info = ::SendMessageW(wnd, SB_GETTEXTLENGTHA, WPARAM(index), 0);
        if (HIWORD(info) & SBT_OWNERDRAW) return;
        raw.assign(size_t(LOWORD(info)) + 1, '\0');
        ::SendMessageW(wnd, SB_GETTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(raw.data()));
        raw.resize(std::strlen(raw.c_str()));
    }
    const TStatusPartText part = SplitPartAlignment(raw);
    // An empty text, including one made only of tabs, leaves just the frame.
    if (part.Text.empty()) return;
    const TRect inner = Inflate(rect, -1, -1);
    // The text area is the inner rectangle less 2 pixels on the left, 4 on the right and 1 at the
    // bottom.
    RECT textRect{inner.Left + 2, inner.Top, inner.Right - 4, inner.Bottom - 1};
    // The canvas is a DC on the same cache bitmap that `image` views, so GDI text lands in the
    // cache. GdiFlush below pushes the batched GDI drawing into the bitmap before later parts or
    // the grip write pixels through the view.
    TCacheCanvas canvas(data, *this);
    // The text is cut with an ellipsis to the text area's width, taken as 0 if negative, measured
    // with the adapter's font selected in the canvas.
    const std::string shown = EllipsisToWidth(canvas.Get(), part.Text, std::max(0, int(textRect.right - textRect.left)));
    // A simple bar is always left-aligned. The text is drawn in state 0, greyed when the window is
    // disabled.
    DrawSectionText(canvas.Get(), shown, ::IsWindowEnabled(wnd) != 0, &skin, 0, data.SkinIndex,
                    (simple ? DT_LEFT : part.Alignment) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, textRect);
    ::GdiFlush();
}

void TSkStatusBarWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    // Nothing is drawn without a skin or when there is no cache; otherwise the cache starts as
    // what the parent shows under the window.
    if (!skin || !PrepareCacheOverParent(data, wnd)) return;
    const TImageView32 image = data.CacheImage->View();
    // The section's borders cover the whole cache, with the parent's background under its key
    // pixels.
    PaintSectionBorders(image, TRect(0, 0, image.Width, image.Height), {0, 0}, GetWindowParentBgRef(wnd),
                        data.SkinIndex, 0, data.HotPatternIndex, data.PatternIndex, *skin);
    const bool simple = ::SendMessageW(wnd, SB_ISSIMPLE, 0, 0) != 0;
    const std::vector<TRect> parts = PartRects();
    // In simple mode the index is -1, so DrawPart reads the window text. Only the last part gets
    // no divider.
    for (size_t i = 0; i < parts.size(); ++i)
        DrawPart(image, simple ? -1 : int(i), parts[i], i + 1 == parts.size(), simple);
    const int grip = skin->CommonMasks.GripImage;
    // The grip is drawn only with SBARS_SIZEGRIP and a valid mask, and it is drawn last so it lies
    // over the parts.
    if ((StyleOf(wnd) & SBARS_SIZEGRIP) && skin->IsValidMaskIndex(grip)) DrawGrip(image, *skin, grip);
    data.BgChanged = false;
}

void TSkStatusBarWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_SIZE:
            // After the base handling, the whole window is invalidated and erased, since the parts
            // and the grip are placed from the current size.
            TSkMainWnd::SkinnedWndProc(m);
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Size grip ----

void TSkSizerWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    // Same steps as the status bar, but only the grip is drawn over the parent's background.
    if (!skin || !PrepareCacheOverParent(data, WindowHandle())) return;
    const TImageView32 image = data.CacheImage->View();
    if (const int grip = skin->CommonMasks.GripImage; skin->IsValidMaskIndex(grip)) DrawGrip(image, *skin, grip);
    data.BgChanged = false;
}

void TSkSizerWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_NCHITTEST:
            // The base handler runs first. Then any hover the manager holds for this enabled
            // window is cleared, and the answer is forced to HTBOTTOMRIGHT, so a drag anywhere on
            // the grip sizes from the bottom-right corner.
            TSkMainWnd::SkinnedWndProc(m);
            if (::IsWindowEnabled(wnd) && SkinManager()->HoverWindow() == wnd) SkinManager()->SetHoverWindow(nullptr);
            m.Result = HTBOTTOMRIGHT;
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Dialog toolbar ----

int ToolButtonState(BYTE tbState, bool cursorInside) {
    // Disabled wins over everything: a checked but disabled button gives 0. Pressed or checked
    // gives 2, and otherwise the cursor decides between 1 and 0.
    if (!(tbState & TBSTATE_ENABLED)) return 0;
    if (tbState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) return 2;
    return cursorInside ? 1 : 0;
}

void DrawToolButtonFace(const TSkMainWnd& adapter, TSkinCacheImage& piece, int index, const TBBUTTON& button,
                        int state, int section, UINT drawState) {
    HWND wnd = adapter.WindowHandle();
    const TSkinTables& skin = *adapter.SkinData()->Skin();
    const TImageView32 view = piece.View();
    // A pressed button's image area and text shift one pixel right and down.
    const int shift = state == ssPressed ? 1 : 0;
    // The caption's length first, then the caption into a buffer of that size.
    std::string caption;
    // TB_GETBUTTONTEXTA with no buffer returns the length. A length of zero or less leaves no
    // caption; strnlen keeps the copy within that length.
    if (const LRESULT length = ::SendMessageW(wnd, TB_GETBUTTONTEXTA, WPARAM(button.idCommand), 0); length > 0) {
        std::vector<char> text(size_t(length) + 1, '\0');
        ::SendMessageW(wnd, TB_GETBUTTONTEXTA, WPARAM(button.idCommand), reinterpret_cast<LPARAM>(text.data()));
        caption.assign(text.data(), ::strnlen(text.data(), size_t(length)));
    }
    auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(wnd, TB_GETIMAGELIST, 0, 0));
    int iconW = 0, iconH = 0;
    // With no image list, a negative image index, or a failed size query, the icon size is 0, no
    // image is drawn and the text is placed as if there were none.
    if (!images || button.iBitmap < 0 || !::ImageList_GetIconSize(images, &iconW, &iconH)) iconW = iconH = 0;
    // The image from the list of the state (hot, disabled or normal), where the button's layout puts it.
    TRect image;
    if (iconW > 0) {
        controls::DrawToolButtonImage(wnd, index, drawState, view);
        // The image rectangle is kept so that, outside list style, the caption starts below it.
        image = controls::ToolButtonImageRect(wnd, index, iconW, iconH);
    }
    if (caption.empty()) return;
    // The scopes are destroyed in reverse order, so the font is deselected before it is freed and
    // the bitmap is deselected before the DC is deleted.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope bitmap(dc.Get(), piece.Handle());
    const TSkAdapterFont font(adapter);
    SelectObjectScope selected(dc.Get(), font.Get());
    ::SetBkMode(dc.Get(), TRANSPARENT);
    // A drop-down button's caption keeps left of its arrow part.
    const int arrow =
        (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) ? ::GetSystemMetrics(SM_CXVSCROLL) - 2 : 0;
    const bool list = (StyleOf(wnd) & TBSTYLE_LIST) != 0;
    // In a list toolbar the caption is one line right of the image, else it is below the image.
    RECT textRect = list ? RECT{(iconW > 0 ? iconW + 6 : 1) + shift, 2 + shift, view.Width - arrow - 2 + shift,
                                view.Height - 2 + shift}
                         : RECT{shift + 2, shift + 2 + (iconH > 0 ? image.Bottom : 0), view.Width - arrow + shift - 2,
                                view.Height + shift - 2};
    const UINT flags = list ? DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS
                            : DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS;
    DrawSectionText(dc.Get(), caption, (button.fsState & TBSTATE_ENABLED) != 0, &skin, state, section, flags,
                    textRect);
    ::GdiFlush();
}

// A wrapable toolbar uses the "BAR" section; any other toolbar uses "TRANSPARENT".
std::string TSkToolBarWnd::DefaultSection() const {
    return (StyleOf(WindowHandle()) & TBSTYLE_WRAPABLE) ? "BAR" : "TRANSPARENT";
}

void TSkToolBarWnd::DrawButton(const TImageView32& target, int index, TPoint origin) {
    HWND wnd = WindowHandle();
    const TSkinTables& skin = *SkinData()->Skin();
    TBBUTTON button{};
    RECT item{};
    // A button whose data or rectangle cannot be read, or that is hidden, is skipped.
    if (!::SendMessageW(wnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) ||
        !::SendMessageW(wnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)) ||
        (button.fsState & TBSTATE_HIDDEN))
        return;
    const TRect client(item.left, item.top, item.right, item.bottom);
    // The item rectangle is in client coordinates; origin moves it into the cache, which includes
    // the frame.
    const TRect r = Offset(client, origin.X, origin.Y);
    if (IsEmpty(r)) return;
    if (button.fsStyle & BTNS_SEP) {
        // A separator shows only as the skin's divider.
        const int divider = skin.CommonIndexes[csDivider];
        const int mask = skin.IsValidSectionIndex(divider) ? skin.FindMaskInSection(divider, "BORDERSMASK") : -1;
        if (!skin.IsValidMaskIndex(mask)) return;
        // The divider is 4 pixels wide, centred and inset 2 pixels at top and bottom; e.g. an item
        // from 100 to 108 gives 102 to 106, clipped to the target.
        const int centre = (r.Left + r.Right) / 2;
        const TRect line = Intersect(TRect(centre - 2, r.Top + 2, centre + 2, r.Bottom - 2),
                                     TRect(0, 0, target.Width, target.Height));
        if (!IsEmpty(line))
            PaintSectionWithMask(target, line, {line.Left, line.Top}, Itself(target), divider, 0, mask, -1, skin);
        return;
    }
    const int section = skin.CommonIndexes[csToolButton];
    // The cursor is tested against the unshifted client rectangle, because CursorIn works in
    // client coordinates.
    const int state = ToolButtonState(button.fsState, CursorIn(wnd, client));
    const int shift = state == ssPressed ? 1 : 0;
    // The button is drawn in a piece of its own size; an empty piece draws nothing.
    TSkinCacheImage piece(r.Width(), r.Height());
    const TImageView32 view = piece.View();
    if (view.Empty()) return;
    // The piece starts as what the target holds under the button, so skin borders with key pixels
    // blend over the bar.
    CopyPixels(view, SubView(target, r), {std::min(0, r.Left), std::min(0, r.Top)});
    const TRect all(0, 0, view.Width, view.Height);
    if (skin.IsValidSectionIndex(section))
        PaintSectionBorders(view, all, {0, 0}, MakeBgCacheRefFromBitmap(target, r.Left, r.Top), section, state, -1, -1,
                            skin);
    // The custom-draw state flags tell DrawToolButtonImage which look of the image to take.
    UINT drawState = state == ssPressed ? CDIS_SELECTED : state == ssHot ? CDIS_HOT : 0;
    if (!(button.fsState & TBSTATE_ENABLED)) drawState |= CDIS_DISABLED;
    DrawToolButtonFace(*this, piece, index, button, state, section, drawState);
    if (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) {
        const int arrowWidth = ::GetSystemMetrics(SM_CXVSCROLL) - 2;
        // The arrow fills a strip one scroll-bar width less 2 at the right edge, shifted with a
        // pressed button.
        const TRect arrow(view.Width - arrowWidth + shift, shift, view.Width + shift, view.Height + shift);
        // The state is clamped to the section's states; e.g. state 2 in a section with 2 states
        // uses entry 1. Without a valid section the colour is clBtnText.
        const TColor colour = skin.IsValidSectionIndex(section)
                                  ? skin.Section(section).Props[size_t(std::clamp(state, 0, skin.Section(section).States - 1))].FontColor
                                  : clBtnText;
        DrawArrowTriangle(view, colour, arrow, adDown);
    }
    if (!(button.fsState & TBSTATE_ENABLED))
        ApplyDisabledEffects(view, kDisabledFade, {r.Left, r.Top}, MakeBgCacheRefFromBitmap(target, 0, 0),
                             SkinData()->BackgroundColor(0, wnd));
    // The finished piece is copied back over the button's place in the target.
    CopyPixels(target, view, {r.Left, r.Top});
}

void TSkToolBarWnd::Render(HDC given) {
    TSkinCommonData& data = *SkinData();
    // Buttons are drawn on a copy, so the cache keeps only the bar, and each render, after a hover
    // change for example, starts from a bar without buttons.
    if (!RefreshCache() || data.CacheEmpty()) return;
    TSkinCacheImage shown;
    shown.Assign(*data.CacheImage);
    const int count = int(::SendMessageW(WindowHandle(), TB_BUTTONCOUNT, 0, 0));
    // frame_ is the offset passed to every button, moving client coordinates into the cache.
    for (int i = 0; i < count; ++i) DrawButton(shown.View(), i, {frame_, frame_});
    CopyInner(shown, given);
}

void TSkToolBarWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            // After a size or position change the base handling runs, then the whole window is
            // redrawn at once.
            TSkContainerWnd::SkinnedWndProc(m);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            return;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            // The button under the mouse changes its look.
            TSkContainerWnd::SkinnedWndProc(m);
            ::InvalidateRect(wnd, nullptr, FALSE);
            return;
        default: break;
    }
    TSkContainerWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
