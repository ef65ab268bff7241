// The frame metrics of a skinned form: the window's state, caption and
// border sizes with and without the skin, the extended border's share, the
// window image's size and where the client, the title icon and the size grip
// lie in it, and the window's size limits. They read the window (its
// rectangle and style), the form and the skin; only GetMinMaxInfo keeps
// something (whether a maximising form's title is taller than the system's).
#include "skin/forms/provider/SkFrameMetricsPart.h"

#include <algorithm>

#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {
// The window's screen rectangle as a TRect. If GetWindowRect fails, the zeroed RECT stays, so the
// result is an empty rectangle at (0, 0).
TRect WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}
}  // namespace

TSkFrameMetricsPart::TSkFrameMetricsPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkFrameMetricsPart::~TSkFrameMetricsPart() = default;

// ---- The window's state ----

bool TSkFrameMetricsPart::IsZoomed() {
    // Without a window handle the form counts as not zoomed, and the system is never asked about a
    // null window; IsIconic below does the same.
    HWND wnd = owner_.Wnd();
    return wnd && ::IsZoomed(wnd);
}

bool TSkFrameMetricsPart::IsIconic() {
    HWND wnd = owner_.Wnd();
    return wnd && ::IsIconic(wnd);
}

// With no Application object the form is never the main form. ImageWidth and ImageHeight then use
// their fixed sizes for it while it is iconic.
bool TSkFrameMetricsPart::IsMainForm() { return Application && Application->MainForm == owner_.OwnerForm(); }

bool TSkFrameMetricsPart::IsSizeable() { return (owner_.Style() & WS_THICKFRAME) != 0; }

bool TSkFrameMetricsPart::HasBorder() {
    TForm* form = owner_.OwnerForm();
    // A window with WS_CHILD counts as bordered even when its BorderStyle is bsNone.
    return form && (form->BorderStyle != TFormBorderStyle::bsNone || (owner_.Style() & WS_CHILD));
}

bool TSkFrameMetricsPart::HelpShown() const {
    TForm* form = owner_.OwnerForm();
    return form && (form->BorderIcons & biHelp);
}

// ---- Caption and borders ----

int TSkFrameMetricsPart::CaptionHeight(bool useSkin) {
    if (!owner_.OwnerForm()) return 0;
    // WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so the window needs both bits for a caption. An
    // iconic window keeps its caption height even without them.
    if ((!HasBorder() || (owner_.Style() & WS_CAPTION) != WS_CAPTION) && !IsIconic()) return 0;
    // The title band the window wears is the window's own, with or without the skin.
    if (const TMargins* worn = owner_.Border().WornFrame()) return worn->Top;
    const int system = SysCaptionHeight(owner_.OwnerForm());
    if (!useSkin) return system;
    // The skin's title for the current zoom. When GetMinMaxInfo has set extendedTitle_, the title
    // is at least the system's plus 4: a system caption of 23 and a skin title of 20 give 27.
    // Without that flag, a skin title of 0 falls back to the system's.
    int h = SkinTitleHeight(owner_.BorderForm(), IsZoomed());
    if (extendedTitle_) h = std::max(h, system + 4);
    else if (h == 0) h = system;
    return h;
}

int TSkFrameMetricsPart::TitleHeightOfSkin(bool maximised) {
    const TSkinTables* skin = owner_.Skin();
    // With no skin, the system caption. A MaxHeight of 0 or less means TitleHeight is used even
    // for a maximised form. A nonzero MaxHeight applies when asked for a maximised title or when
    // the window is zoomed.
    if (!skin) return SysCaptionHeight(owner_.OwnerForm());
    const TSkinGlobalInfo& info = skin->GlobalInfo;
    const int maxHeight = info.MaxHeight > 0 ? info.MaxHeight : info.TitleHeight;
    if (maximised || (info.MaxHeight != 0 && IsZoomed())) return maxHeight;
    return info.TitleHeight;
}

int TSkFrameMetricsPart::ExtraCaptionHeight(bool maximised) {
    // Clamped at 0. A skin title of 30 with a system caption of 23 gives 3; a skin title of 25
    // gives -2, which becomes 0.
    return std::max(0, TitleHeightOfSkin(maximised) - SysCaptionHeight(owner_.OwnerForm()) - 4);
}

int TSkFrameMetricsPart::TitleTopOffset() {
    const TMargins shadow = ShadowMargins();
    // With neither a border window nor a worn frame, only a zoomed window gets an offset, of 6.
    if (!owner_.BorderForm() && !owner_.Border().WornFrame()) return IsZoomed() ? 6 : 0;
    const TSkinTables* skin = owner_.Skin();
    // A maximised border window's image starts off the screen; the band a window wears does not.
    return shadow.Top + (IsZoomed() && owner_.BorderForm() ? 4 : (skin ? skin->GlobalInfo.BITop : 0));
}

int TSkFrameMetricsPart::BorderWidthTotal(bool useSkin) {
    // A worn frame's left margin wins, so useSkin has no effect then.
    if (const TMargins* worn = owner_.Border().WornFrame()) return worn->Left;
    return FormBorderWidth(owner_.Wnd(), owner_.BorderForm(), useSkin);
}

int TSkFrameMetricsPart::TopBorderTotal(bool useSkin) {
    // A worn frame's title takes in its top border.
    if (owner_.Border().WornFrame()) return 0;
    return FormTopBorder(owner_.Wnd(), owner_.BorderForm(), useSkin);
}

int TSkFrameMetricsPart::FrameBelowClient() {
    if (const TMargins* worn = owner_.Border().WornFrame()) return worn->Bottom;
    // Without a worn frame, the rows below the client are measured as the unskinned top border.
    return TopBorderTotal(false);
}

int TSkFrameMetricsPart::OwnCaptionHeight() {
    return owner_.Border().WornFrame() ? CaptionHeight() : SysCaptionHeight(owner_.OwnerForm());
}

bool TSkFrameMetricsPart::ExtBordersAllowed() {
    TSkinManager* manager = owner_.Manager();
    // A maximised form keeps its extended border unless the system's is asked for then.
    return manager && manager->ExtendedBorders() && owner_.AllowExtBorders() &&
           (!manager->Options.NativeBordersMaximized() || !IsZoomed());
}

TMargins TSkFrameMetricsPart::ShadowMargins() {
    // Where layered alpha does not blend (Wine without a compositor) the
    // border window is the frame alone.
    return owner_.BorderForm() ? TSkBorderForm::ShadowMarginsOf(owner_.Skin()) : TMargins{};
}

int TSkFrameMetricsPart::ExtraTitleHeight() {
    // The skin's caption less the system's caption, less the system's side border. For example, 40
    // - 23 - 4 gives 13.
    return owner_.BorderForm() ? CaptionHeight(true) - CaptionHeight(false) - BorderWidthTotal(false) : 0;
}

int TSkFrameMetricsPart::ExtraBorderWidth() {
    return owner_.BorderForm() ? BorderWidthTotal(true) - BorderWidthTotal(false) : 0;
}

int TSkFrameMetricsPart::BorderBeyondSystem() {
    // With a worn frame, its left margin is compared with the unskinned system border measured
    // with no border window.
    if (const TMargins* worn = owner_.Border().WornFrame()) return worn->Left - FormBorderWidth(owner_.Wnd(), nullptr, false);
    return ExtraBorderWidth();
}

TMargins TSkFrameMetricsPart::OuterOffsets() {
    if (!owner_.BorderForm()) return {};
    const TSkinTables* skin = owner_.Skin();
    // With no skin, a default-constructed TSkinGlobalInfo supplies the align offsets.
    const TSkinGlobalInfo info = skin ? skin->GlobalInfo : TSkinGlobalInfo{};
    // Three sides take the extra border width plus the skin's align offset for that side; the top
    // takes the extra title height instead.
    const int extra = ExtraBorderWidth();
    return {extra + info.AlignOffset, ExtraTitleHeight() + info.AlignOffsetT, extra + info.AlignOffsetR,
            extra + info.AlignOffsetB};
}

// ---- The window image ----

int TSkFrameMetricsPart::ImageWidth() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return 0;
    const TMargins shadow = ShadowMargins();
    // An iconic form that is not the main form is 160 wide. Otherwise the image is the window's
    // width plus the extra border on both sides. For example, a window 800 wide with an extra
    // border of 4 and shadows of 10 on each side gives 828.
    const int own = IsIconic() && !IsMainForm() ? 160 : WindowRectOf(wnd).Width() + 2 * ExtraBorderWidth();
    return own + shadow.Left + shadow.Right;
}

int TSkFrameMetricsPart::ImageHeight() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return 0;
    // An iconic form that is not the main form is as tall as its top border, its caption and 2
    // more rows. A border window adds its extra title above, its extra border below and its
    // shadows.
    int h = IsIconic() && !IsMainForm() ? TopBorderTotal(false) + CaptionHeight() + 2 : WindowRectOf(wnd).Height();
    if (owner_.BorderForm()) {
        const TMargins shadow = ShadowMargins();
        h += ExtraTitleHeight() + ExtraBorderWidth() + shadow.Top + shadow.Bottom;
    }
    return h;
}

// The form's own skinned bar of that kind takes this much of the window
// outside the client area, besides the frame.
int TSkFrameMetricsPart::ShownBarThickness(int kind) {
    adapters::TSkScrollWnd* bars = owner_.Adapters().ScrollAdapter();
    // 0 when there is no scroll adapter, the adapter is destroyed or the bar is hidden.
    if (!bars || bars->Destroyed()) return 0;
    const adapters::TSkScrollBar& bar = bars->Bar(kind);
    return bar.Visible ? bars->ScrollMetric(bar, true) : 0;
}

int TSkFrameMetricsPart::ClientOffsetX() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return 0;
    // With a border window, the client starts after the frame's side and the left shadow.
    if (owner_.BorderForm()) return BorderWidthTotal() + ShadowMargins().Left;
    RECT client{};
    ::GetClientRect(wnd, &client);
    // Otherwise the width the client and the vertical bar leave is split between the two sides.
    // For example, a window 816 wide with a client of 783 and a bar of 17 gives (816 - 783 - 17) /
    // 2 = 8.
    return (WindowRectOf(wnd).Width() - client.right - ShownBarThickness(SB_VERT)) / 2;
}

int TSkFrameMetricsPart::ClientOffsetY() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return 0;
    if (owner_.BorderForm())
        return CaptionHeight() + owner_.MenuLine().Count() * owner_.MenuLine().Height() + ShadowMargins().Top +
               (owner_.MenuLine().Height() != 0 ? 1 : 0);
    RECT client{};
    ::GetClientRect(wnd, &client);
    // The height the client and the horizontal bar leave. With WS_BORDER, a side's width is taken
    // off for the bottom: 600 - 560 - 0 - 8 gives 32.
    int y = WindowRectOf(wnd).Height() - client.bottom - ShownBarThickness(SB_HORZ);
    if (owner_.Style() & WS_BORDER) y -= BorderWidthTotal();
    return y;
}

int TSkFrameMetricsPart::TitleAreaHeight() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return 0;
    if (owner_.BorderForm()) return CaptionHeight();
    RECT client{};
    ::GetClientRect(wnd, &client);
    // The form's own horizontal bar lies below the client area, no part of the frame.
    int h = WindowRectOf(wnd).Height() - client.bottom - ShownBarThickness(SB_HORZ);
    // The rows below the client come off only when there is a caption or WS_BORDER. The clamp
    // keeps the result from going negative, and an iconic window then adds its top border.
    if (CaptionHeight() > 0 || (owner_.Style() & WS_BORDER)) h -= FrameBelowClient();
    h = std::max(h, 0);
    if (IsIconic()) h += TopBorderTotal();
    return h;
}

bool TSkFrameMetricsPart::ShowsTitleIcon() {
    TForm* form = owner_.OwnerForm();
    // Needs the title-icon setting visible, the application icon shown, a single or sizeable
    // border and a system menu.
    if (!form || !owner_.TitleSettings().TitleIcon().Visible || !owner_.ShowAppIcon()) return false;
    const bool large = form->BorderStyle == TFormBorderStyle::bsSingle ||
                       form->BorderStyle == TFormBorderStyle::bsSizeable;
    const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
    return large && menu && menu->HasSystemMenu();
}

int TSkFrameMetricsPart::TitleIconWidth() {
    if (!ShowsTitleIcon()) return 0;
    const TSkinTitleIcon& icon = owner_.TitleSettings().TitleIcon();
    // An explicit width wins. Otherwise the icon size comes from the caption less the skin's
    // BITop.
    if (icon.Width != 0) return icon.Width;
    const TSkinTables* skin = owner_.Skin();
    const int caption = CaptionHeight();
    const int size = IconSizeFor(caption - (skin ? skin->GlobalInfo.BITop : 0));
    if (icon.Glyph && icon.Glyph->Height() > 0 && caption > 0)
        return (size * icon.Glyph->Width() + caption / 2) / caption;
    return size;
}

int TSkFrameMetricsPart::TitleIconHeight() {
    if (!ShowsTitleIcon()) return 0;
    const TSkinTitleIcon& icon = owner_.TitleSettings().TitleIcon();
    if (icon.Height != 0) return icon.Height;
    const TSkinTables* skin = owner_.Skin();
    return IconSizeFor(CaptionHeight() - (skin ? skin->GlobalInfo.BITop : 0));
}

int TSkFrameMetricsPart::SysButtonCount() {
    const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
    if (!menu || !menu->HasSystemMenu()) return 0;
    // Starts from three buttons, adds one for help and takes one off for each hidden maximise or
    // minimise button. With help shown and minimise hidden, the count is 3.
    return 3 + (HelpShown() ? 1 : 0) - (menu->MaxVisible() ? 0 : 1) - (menu->MinVisible() ? 0 : 1);
}

TPoint TSkFrameMetricsPart::GripPosition() {
    const TSkinTables* skin = owner_.Skin();
    const TSkinScrollWndData* data = owner_.SkinData.get();
    // (0, 0) when there is no skin data, the cache image is empty or there is no skin. Without a
    // valid grip mask the grip's size is (0, 0).
    if (!data || data->CacheEmpty() || !skin) return TPoint{0, 0};
    const TPoint grip = skin->IsValidMaskIndex(skin->CommonMasks.GripImage)
                            ? MaskFrameSize(skin->Mask(skin->CommonMasks.GripImage))
                            : TPoint{0, 0};
    const TMargins shadow = ShadowMargins();
    const int border = BorderWidthTotal();
    // Measured back from the image's bottom-right corner. An image of 828 by 640, a 16 by 16 grip,
    // a border of 8 and shadows of 10 give (793, 605).
    return TPoint{data->CacheImage->Width() - grip.X - border - shadow.Right - 1,
                  data->CacheImage->Height() - grip.Y - border - shadow.Bottom - 1};
}

TPoint TSkFrameMetricsPart::WindowOrigin() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return TPoint{0, 0};
    const TRect r = WindowRectOf(wnd);
    return TPoint{r.Left, r.Top};
}

TPoint TSkFrameMetricsPart::WindowOffsetInImage() {
    if (!owner_.BorderForm()) return TPoint{0, 0};
    const TMargins shadow = ShadowMargins();
    return TPoint{shadow.Left + ExtraBorderWidth(), shadow.Top + ExtraTitleHeight()};
}

TRect TSkFrameMetricsPart::MenuLineInImage() {
    const TMargins shadow = ShadowMargins();
    const int border = BorderWidthTotal();
    // Below the top shadow, the top border and the caption. A negative row count gives no rows.
    const int top = shadow.Top + TopBorderTotal() + CaptionHeight();
    return {shadow.Left + border, top, ImageWidth() - shadow.Right - border,
            top + std::max(0, owner_.MenuLine().Count()) * owner_.MenuLine().Height()};
}

TRect TSkFrameMetricsPart::LastMenuRowInImage() {
    const TRect line = MenuLineInImage();
    const int row = owner_.MenuLine().Height();
    // A count below 1 counts as one row, so the last row is then the first. A top of 100, 3 rows
    // and a row height of 20 give 140 to 160.
    const int top = line.Top + (std::max(1, owner_.MenuLine().Count()) - 1) * row;
    return {line.Left, top, line.Right, top + row};
}

TPoint TSkFrameMetricsPart::ImageOrigin() {
    // The border window's corner is used only once it has a handle.
    if (TSkBorderForm* border = owner_.BorderForm(); border && border->Handle()) {
        RECT r{};
        ::GetWindowRect(border->Handle(), &r);
        return TPoint{r.left, r.top};
    }
    return WindowOrigin();
}

// ---- Limits ----

void TSkFrameMetricsPart::GetMinMaxInfo(MINMAXINFO& info) {
    HWND wnd = owner_.Wnd();
    TForm* form = owner_.OwnerForm();
    // The info is left as it is with no window, no non-client painting, a borderless form or a
    // form with a parent. It is also left alone if GetMonitorInfoW fails.
    if (!wnd || !owner_.DrawNonClientArea() || form->BorderStyle == TFormBorderStyle::bsNone || form->Parent()) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    // The unskinned system side border. The maximised window is placed that far beyond each side
    // of the work area.
    const int a = FormBorderWidth(wnd, nullptr, false);
    int h = 0;
    TSkinManager* manager = owner_.Manager();
    const bool maximizing = owner_.FormState() & kFsMaximizing;
    // A form maximising with the system's border (NativeBordersMaximized)
    // has no taller title to make room for.
    const bool nativeMaximizing = maximizing && manager && manager->Options.NativeBordersMaximized();
    if (owner_.BorderForm() && !(IsZoomed() && !ExtBordersAllowed()) && !nativeMaximizing &&
        (owner_.Style() & WS_CAPTION) == WS_CAPTION) {
        // Only this branch sets extendedTitle_, so it keeps its last value when the branch is
        // skipped. It is true only while maximising with a skin title taller than the system's
        // caption plus 4.
        extendedTitle_ = maximizing && TitleHeightOfSkin(true) > SysCaptionHeight(form) + 4;
        h = ExtraCaptionHeight(true);
    }
    const RECT& work = monitor.rcWork;
    // Pushed down by the extra caption height. For example, a work area of 1920 by 1040 with a
    // border of 8 and an extra caption of 5 gives a position of (-8, -3) and a size of 1936 by
    // 1051.
    info.ptMaxPosition = POINT{-a, h - a};
    info.ptMaxSize = POINT{work.right - work.left + 2 * a, work.bottom - work.top + 2 * a - h};
}

MINMAXINFO TSkFrameMetricsPart::SizeLimits() {
    MINMAXINFO info{};
    // Starts from the system's tracking limits, with the maximised size equal to the largest track
    // size. Sending the message then lets the window's handlers, this part's among them, change
    // the limits, which can update extendedTitle_.
    info.ptMinTrackSize = POINT{::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
    info.ptMaxSize = info.ptMaxTrackSize;
    if (HWND wnd = owner_.Wnd()) ::SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

void TSkFrameMetricsPart::WMGetMinMaxInfo(TMessage& m) {
    // This part's limits go in first, so the previous handler sees them and can still override
    // them.
    if (m.LParam) GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(m.LParam));
    owner_.CallPrevious(m);
}

}  // namespace ad::skin::forms
