// Static, sunken-edge, icon, link and static-text adapters.
#include "skin/adapters/SkStaticWnds.h"

#include <algorithm>
#include <cctype>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinText.h"

namespace ad::skin::adapters {

namespace {

LONG_PTR ExStyleOf(HWND wnd) { return ::GetWindowLongPtrW(wnd, GWL_EXSTYLE); }

// The section a child's text is written in: the one under it, as the
// parents answer, else its own.
int TextSectionOf(HWND wnd, const TSkinCommonData& data) {
    TSkSectionQuery query;
    query.SectionIndex = -1;
    // The index is preset to -1, so a parent that doesn't fill it in leaves it negative. Only an
    // answer of at least 1 with an index of 0 or more replaces the window's own SkinIndex.
    const LRESULT answer = SendSkinCommand(wnd, SKC_FINDBGSECTION, reinterpret_cast<LPARAM>(&query));
    return answer >= 1 && query.SectionIndex >= 0 ? query.SectionIndex : data.SkinIndex;
}

bool IEquals(const std::string& text, size_t at, const char* word) {
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

}  // namespace

// Only anchor tags are removed. For example, "See <A HREF=x>here</a>." becomes "See here.".
std::string StripLinkTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // "<a>", "<a ...>" and "</a>", in any case; anything else is text.
            size_t name = i + 1;
            const bool closing = name < text.size() && text[name] == '/';
            if (closing) ++name;
            if (IEquals(text, name, "a")) {
                const size_t after = name + 1;
                const bool plain = after < text.size() && text[after] == '>';
                // Only an opening tag may have attributes after whitespace. So "<ab>" and "</a x>"
                // are kept as text.
                const bool withAttributes = !closing && after < text.size() && std::isspace(static_cast<unsigned char>(text[after]));
                if (plain || withAttributes) {
                    const size_t end = text.find('>', after);
                    // A tag with no closing '>' is kept as text.
                    if (end != std::string::npos) {
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// The bevel values compared are 1 (lowered) and 2 (raised). A bevel kind of 0, or an outer bevel
// that is neither, gives TRANSPARENT. Outer and inner bevels that differ give GROUPBOX.
std::string StaticTextSection(int64_t bevelKind, int64_t bevelOuter, int64_t bevelInner) {
    constexpr int64_t lowered = 1, raised = 2;
    if (bevelKind == 0) return "TRANSPARENT";
    if (bevelOuter == lowered) return bevelInner == raised ? "GROUPBOX" : "PANEL_LOW";
    if (bevelOuter == raised) return bevelInner == lowered ? "GROUPBOX" : "PANEL";
    return "TRANSPARENT";
}

// ---- Text statics ----

bool TSkStaticWnd::KeepsNativeLook() const {
    // Tab-stop and static-edge statics bypass all skinned handling in SkinnedWndProc.
    return (StyleOf(WindowHandle()) & WS_TABSTOP) || (ExStyleOf(WindowHandle()) & WS_EX_STATICEDGE);
}

void TSkStaticWnd::Redraw() { ::RedrawWindow(WindowHandle(), nullptr, nullptr, kRedrawErasedNow); }

bool TSkStaticWnd::RenderBackground() {
    // Each call rebuilds the background. The call fails when the cache ends up empty.
    SkinData()->BgChanged = true;
    return PrepareAdapterCache(false) && !SkinData()->CacheEmpty();
}

void TSkStaticWnd::PaintTo(HDC given) {
    // The given DC is used when there is one, otherwise a DC of the whole window. The DC's state
    // is restored when the saved state leaves scope.
    const GivenOrWindowDC own(given, WindowHandle(), WindowDC::WholeWindow{});
    given = own.Get();
    if (!given) return;
    SavedDCState saved(given);
    if (!RenderBackground()) return;
    if (DrawCaption()) CopyCache(*SkinData(), WindowHandle(), given);
}

bool TSkStaticWnd::DrawCaption() {
    // An empty caption leaves the background as it is and still lets the cache be copied.
    if (Caption().empty()) return true;
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    TCacheCanvas canvas(data, *this);
    UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP;
    if (ExStyleOf(wnd) & WS_EX_RIGHT) format |= DT_RIGHT;
    if (StyleOf(wnd) & SS_NOPREFIX) format |= DT_NOPREFIX;
    const RECT all{0, 0, data.CacheImage->Width(), data.CacheImage->Height()};
    DrawSectionText(canvas.Get(), Caption(), ::IsWindowEnabled(wnd), data.Skin(), 0, TextSectionOf(wnd, data), format,
                    all);
    ::GdiFlush();
    return true;
}

void TSkStaticWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    if (KeepsNativeLook()) {
        TSkMainWnd::SkinnedWndProc(m);
        return;
    }
    const bool visible = ::IsWindowVisible(wnd);
    switch (m.Msg) {
        case WM_MOVE:
        case WM_ENABLE:
            // A hidden static gets only the base handling.
            if (!visible) break;
            SkinData()->BgChanged = true;
            // The old procedure handles the move or the state change first. The redraw then uses a
            // background rebuilt for the new place or state.
            CallOldProc(m);
            Redraw();
            return;
        case WM_SETTEXT:
            if (!visible) break;
            // The static paints at once on a new text: the redraw is held off
            // around it and the skinned look painted after.
            SetRedraw(false);
            TSkMainWnd::SkinnedWndProc(m);
            SkinData()->BgChanged = true;
            SetRedraw(true);
            Redraw();
            return;
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) {
                // Painting is done when a DC comes in wParam, or when the window is visible.
                if (m.WParam || visible) PaintTo(dc);
            });
            return;
        case WM_ERASEBKGND:
            if (!visible) break;
            // Reporting the erase as done leaves the whole background to PaintTo.
            m.Result = 1;
            return;
        case WM_NCPAINT: m.Result = 0; return;
        // WM_PRINT paints into the DC given in wParam.
        case WM_PRINT: PaintTo(reinterpret_cast<HDC>(m.WParam)); return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Sunken-edge statics ----

void TSkEdgeWnd::PaintTo(HDC given) {
    const GivenOrWindowDC own(given, WindowHandle(), WindowDC::WholeWindow{});
    given = own.Get();
    if (!given || !RenderBackground()) return;
    // The caption's result is ignored. The frame strips are copied in any case.
    DrawCaption();
    TSkinCommonData& data = *SkinData();
    // The skin draws the frame; the content stays the control's.
    BitmapDC source(data.CacheImage->Handle());
    // WM_PAINT runs the old procedure first, so the control's content is already painted when
    // these 2-pixel frame strips are laid over it.
    CopyFrameStrips(source.Get(), given, TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), 2);
}

void TSkEdgeWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT:
            CallOldProc(m);
            PaintTo(nullptr);
            return;
        case WM_ERASEBKGND:
        // The erase reports done (1), while the non-client paint is swallowed with 0.
        case WM_NCPAINT: m.Result = (m.Msg == WM_ERASEBKGND); return;
        default: break;
    }
    TSkStaticWnd::SkinnedWndProc(m);
}

// ---- Icon and bitmap statics ----

void TSkIconWnd::InitAdapter() {
    // Any static type other than SS_ICON is treated as showing a bitmap.
    showsBitmap_ = (StyleOf(WindowHandle()) & SS_TYPEMASK) != SS_ICON;
    TSkStaticWnd::InitAdapter();
}

bool TSkIconWnd::DrawCaption() {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    const TImageView32 cache = data.CacheImage->View();
    BitmapDC dc(data.CacheImage->Handle());
    if (!showsBitmap_) {
        auto icon = reinterpret_cast<HICON>(::SendMessageW(wnd, STM_GETICON, 0, 0));
        // Without an icon the caption reports failure, and PaintTo then copies nothing to the
        // window.
        if (!icon) return false;
        ::DrawIconEx(dc.Get(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        return true;
    }
    auto handle = reinterpret_cast<HBITMAP>(::SendMessageW(wnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    // A zero height is rejected. A negative (top-down) height is accepted, and its absolute value
    // is used below.
    if (!handle || !::GetObjectW(handle, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0) return false;
    // A cached copy is kept per bitmap handle. A new handle, or a copy dropped after a failed
    // read, makes the pixels be read again.
    if (handle != bitmapHandle_ || !bitmap_) {
        // The pixels are read once per bitmap the static shows.
        bitmapHandle_ = handle;
        // Only a 32-bit source is blended by its alpha; others are copied as they are.
        hasAlpha_ = info.bmBitsPixel == 32;
        bitmap_ = std::make_unique<TBitmap32>(info.bmWidth, std::abs(info.bmHeight));
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(header.bmiHeader);
        header.bmiHeader.biWidth = bitmap_->Width();
        // A negative height asks for top-down rows, so row 0 is the top, as in the view.
        header.bmiHeader.biHeight = -bitmap_->Height();
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        const TImageView32 pixels = bitmap_->View();
        if (!::GetDIBits(dc.Get(), handle, 0, UINT(bitmap_->Height()), pixels.Row0, &header, DIB_RGB_COLORS)) {
            // Dropping the copy makes the next paint try the read again.
            bitmap_.reset();
            return false;
        }
    }
    const TImageView32 source = bitmap_->View();
    const int width = std::min(cache.Width, source.Width), height = std::min(cache.Height, source.Height);
    if (hasAlpha_) {
        BlendImageRect(TRect(0, 0, cache.Width, cache.Height), TRect(0, 0, source.Width, source.Height), cache,
                       false, 0, skNoColor, false, skNoBackground, source);
    } else {
        for (int y = 0; y < height; ++y)
            std::copy_n(source.Pixel(0, y), size_t(width) * 4, cache.Pixel(0, y));
    }
    return true;
}

// ---- Link windows ----

void TSkLinkWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    // A static-edge link goes to the static handler, which passes it to the base unskinned because
    // of that same style.
    if (ExStyleOf(wnd) & WS_EX_STATICEDGE) {
        TSkStaticWnd::SkinnedWndProc(m);
        return;
    }
    const bool visible = ::IsWindowVisible(wnd);
    switch (m.Msg) {
        case WM_MOVE:
            // Unlike plain statics, a link rebuilds and redraws on a move even while hidden.
            SkinData()->BgChanged = true;
            CallOldProc(m);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            return;
        case WM_SETTEXT:
            TSkMainWnd::SkinnedWndProc(m);
            SkinData()->BgChanged = true;
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            return;
        case WM_PAINT:
            if (!m.WParam) {
                // With no DC given, the scoped paint DC is only opened and closed, which ends the
                // paint request.
                PaintDC dc(wnd);  // the link is drawn while erasing
            } else {
                PaintTo(reinterpret_cast<HDC>(m.WParam));
            }
            m.Result = 0;
            return;
        case WM_ERASEBKGND:
            if (!visible) break;
            // The erase paints the whole skinned link.
            PaintTo(reinterpret_cast<HDC>(m.WParam));
            m.Result = 1;
            return;
        case WM_UPDATEUISTATE:
            // Hidden links drop UI-state changes without passing them on.
            if (visible) CallOldProc(m);
            return;
        default: break;
    }
    TSkStaticWnd::SkinnedWndProc(m);
}

bool TSkLinkWnd::DrawCaption() {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    // The tags are removed, and the remaining text is drawn underlined as one piece.
    const std::string text = StripLinkTags(Caption());
    if (text.empty()) return true;
    TCacheCanvas canvas(data, *this);
    LOGFONTW logFont{};
    ::GetObjectW(::GetCurrentObject(canvas.Get(), OBJ_FONT), sizeof(logFont), &logFont);
    logFont.lfUnderline = TRUE;
    OwnedFont underlined(::CreateFontIndirectW(&logFont));
    // Declared after the font, this scope is destroyed first, so the font is deselected before it
    // is deleted.
    SelectObjectScope font(canvas.Get(), underlined.Get());
    PaintRectTextData(canvas.Get(), text, ::IsWindowEnabled(wnd), false, data, DT_WORDBREAK | DT_EXPANDTABS,
                      TRect(0, 0, data.CacheImage->Width() + 4, data.CacheImage->Height()));
    ::GdiFlush();
    return true;
}

// ---- Static-text controls ----

std::string TSkStaticTextWnd::DefaultSection() const {
    // A control that publishes bevels (one of another library) chooses by
    // them; the class library's own have none and lie on their parent.
    int64_t kind = 0, outer = 0, inner = 0;
    if (TWinControl* control = Control()) {
        control->GetPublishedOrdProp("BevelKind", kind);
        control->GetPublishedOrdProp("BevelOuter", outer);
        control->GetPublishedOrdProp("BevelInner", inner);
    }
    // The values start at 0, so a window without a control gets TRANSPARENT.
    return StaticTextSection(kind, outer, inner);
}

bool TSkStaticTextWnd::SeeThrough() const {
    const TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    // Only the transparency of the section's state 0 is looked at.
    return skin && skin->IsValidSectionIndex(data.SkinIndex) && skin->Section(data.SkinIndex).Props[0].Transparency > 0;
}

bool TSkStaticTextWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    const TSkParentBgRequest answer = data.AskParentBg();
    // When the parent has no image and answers fuchsia, painting is held off. Updating is set,
    // which makes later paints without a DC and border paints return early.
    if (answer.Kind != pbImage && answer.Color == clFuchsia) {
        data.Updating = true;
        return false;
    }
    data.BgChanged = true;
    if (!PrepareAdapterCache(false) || data.CacheEmpty()) return false;
    TWinControl* control = Control();
    // A custom colour fills the whole cache opaquely over the skin's background before the text is
    // drawn.
    if (data.CustomColor() && control) {
        FillRect32(data.CacheImage->View(), TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()),
                   control->Color(), 255);
    }
    const std::string text = Caption();
    if (!text.empty()) {
        TCacheCanvas canvas(data, *this);
        UINT format = DT_WORDBREAK;
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            switch (label->Alignment()) {
                // Right-to-left alignment swaps the sides: right-justified becomes DT_LEFT and the
                // default becomes DT_RIGHT.
                case TAlignment::taRightJustify: format |= label->UseRightToLeftAlignment() ? DT_LEFT : DT_RIGHT; break;
                case TAlignment::taCenter: format |= DT_CENTER; break;
                default: format |= label->UseRightToLeftAlignment() ? DT_RIGHT : DT_LEFT; break;
            }
            if (label->UseRightToLeftReading()) format |= DT_RTLREADING;
        } else if (!control) {
            // With no control, the text is centred both ways.
            format |= DT_CENTER | DT_VCENTER;
        }
        const TRect client = ClientBounds(wnd);
        // With no control the text is drawn as enabled.
        DrawDataText(canvas.Get(), text, control ? control->Enabled() : true, false, data, format, client);
        ::GdiFlush();
    }
    data.BgChanged = false;
    return true;
}

void TSkStaticTextWnd::PaintClient(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    if (data.Updating && !given) return;
    const GivenOrWindowDC own(given, wnd, WindowDC::WholeWindow{});
    given = own.Get();
    SavedDCState saved(given);
    if (!PrepareCache()) return;
    RECT window{}, client{};
    ::GetWindowRect(wnd, &window);
    ::GetClientRect(wnd, &client);
    // The border is half of how much wider the window is than its client. A window 104 wide with a
    // 100-wide client gives 2.
    const int border = ((window.right - window.left) - client.right) / 2;
    const TRect inner(border, border, data.CacheImage->Width() - border, data.CacheImage->Height() - border);
    // Only the inner part of the cache is blitted, offset by the border, leaving out child
    // windows.
    data.BlitCacheExcludingWindows(wnd, inner, border, border, false, given);
}

void TSkStaticTextWnd::PaintBorder(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    RECT window{}, client{};
    ::GetWindowRect(wnd, &window);
    ::GetClientRect(wnd, &client);
    const int border = ((window.right - window.left) - client.right) / 2;
    if (border <= 0 || data.Updating) return;
    // An empty cache can't supply the border. Updating is set, and nothing is drawn.
    if (data.CacheEmpty()) {
        data.Updating = true;
        return;
    }
    const GivenOrWindowDC own(given, wnd, WindowDC::WholeWindow{});
    given = own.Get();
    BitmapDC source(data.CacheImage->Handle());
    // The border strips are copied from the cache, as wide as the border.
    CopyFrameStrips(source.Get(), given, TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), border);
}

void TSkStaticTextWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    // Without a control, every message goes to the base handler.
    if (!Control()) {
        TSkMainWnd::SkinnedWndProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_SETTEXT:
            if (!::IsWindowVisible(wnd)) break;
            // Redraw is held off while the text is set. The erase and update that follow paint the
            // skinned look at once.
            SetRedraw(false);
            TSkMainWnd::SkinnedWndProc(m);
            SetRedraw(true);
            SkinData()->BgChanged = true;
            ::InvalidateRect(wnd, nullptr, TRUE);
            ::UpdateWindow(wnd);
            return;
        case WM_PAINT:
            if (m.WParam) {
                PaintClient(reinterpret_cast<HDC>(m.WParam));
            } else {
                ::InvalidateRect(wnd, nullptr, TRUE);
                PaintDC dc(wnd);
            }
            m.Result = 0;
            return;
        case WM_ERASEBKGND:
            PaintClient(reinterpret_cast<HDC>(m.WParam));
            m.Result = 1;
            return;
        case WM_NCPAINT:
            PaintBorder(nullptr);
            m.Result = 0;
            return;
        // UI-state changes are swallowed.
        case WM_UPDATEUISTATE: m.Result = 1; return;
        case WM_PRINT:
            PaintClient(reinterpret_cast<HDC>(m.WParam));
            PaintBorder(reinterpret_cast<HDC>(m.WParam));
            return;
        case CM_ENABLEDCHANGED:
            SetRedraw(false);
            TSkMainWnd::SkinnedWndProc(m);
            SetRedraw(true);
            ::InvalidateRect(wnd, nullptr, TRUE);
            return;
        case CM_TEXTCHANGED:
            // The background is marked for rebuilding, and the message still goes to the base
            // handler.
            SkinData()->BgChanged = true;
            break;
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            // What shows through moves with the control.
            if (SeeThrough()) SkinData()->BgChanged = true;
            TSkMainWnd::SkinnedWndProc(m);
            // After the base handler, a non-client paint is sent so the border repaints for the
            // new position.
            if (m.Msg == WM_WINDOWPOSCHANGING) ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
            return;
        case WM_PARENTNOTIFY:
            TSkMainWnd::SkinnedWndProc(m);
            // A newly created child is handed to the form to be adapted.
            if (LOWORD(m.WParam) == WM_CREATE) TSkinCommonData::AskFormToAdaptControls(Control());
            return;
        case CM_SHOWINGCHANGED:
            TSkMainWnd::SkinnedWndProc(m);
            if (::IsWindowVisible(wnd)) {
                // Children shown with it are adapted and painted in the skin.
                TSkinCommonData::AskFormToAdaptControls(Control());
                const LPARAM manager = reinterpret_cast<LPARAM>(SkinManager());
                BroadcastToChildWindows(wnd, TMessage{SKM_SKINCMD, SkinCommandWParam(SKC_SKINLOADED), manager, 0});
                BroadcastToChildWindows(wnd, TMessage{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), manager, 0});
            }
            return;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                case SKC_ISSKINNED: m.Result = 1; return;
                case SKC_SKINREMOVED:
                    // The section is dropped only when the removed skin belongs to this window's
                    // manager.
                    if (reinterpret_cast<TSkinManager*>(m.LParam) == SkinManager()) SkinData()->SkinIndex = -1;
                    break;
                // The cache is rebuilt, and the command then still goes to the base handler.
                case SKC_CACHEVALID: PrepareCache(); break;
                default: break;
            }
            break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
