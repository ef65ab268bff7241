// The window adapter base: attaching, detaching and the common messages.
#include "skin/adapters/SkMainWnd.h"

#include <algorithm>
#include <atomic>

#include "base/Color.h"
#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Menus.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/Themes.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMenuSupport.h"

namespace ad::skin::adapters {

namespace {
std::atomic<int> g_liveAdapters{0};
}  // namespace

bool AdaptingDialogChildren = false;

TSkMainWnd::TSkMainWnd(TCreateKey, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                       const TSkSkinParams& params)
    : DialogChild(AdaptingDialogChildren), wnd_(wnd), skinData_(skinData), manager_(manager), control_(params.Control) {
    ++g_liveAdapters;
}

// The visual-style check runs before any data is made here, so its "given" argument is the
// caller's skinData (null when none was passed), not the adapter's own.
void TSkMainWnd::Start(const TSkSkinParams& params) {
    // A foreign visual style would paint over the skin.
    if (TurnsVisualStyleOff(params, skinData_)) themeTurnedOff_ = ThemeLibrary().SetWindowTheme(wnd_, L" ", L" ");
    // Own data is made only when none was given. It is set up from params: section, manager, and
    // custom font and colour as the inverse of the Use flags.
    if (!skinData_) {
        ownSkinData_ = CreateSkinData();
        skinData_ = ownSkinData_.get();
        skinData_->OwnerControl = params.Control;
        skinData_->SetSkinManager(manager_);
        if (!params.SkinSection.empty()) skinData_->SetSkinSection(params.SkinSection);
        skinData_->SetCustomFont(!params.UseSkinFontColor);
        skinData_->SetCustomColor(!params.UseSkinColor);
    }
    skinData_->OwnerWindow = wnd_;
    // Messages the engine sends "to the control's own procedure" reach the adapter.
    skinData_->SavedWndProc = [this](TMessage& m) { WndProc(m); };
    SaveColors();
    colorsApplied_ = false;
    caption_ = GetWndText(wnd_);
    // The link is set before the subclass is installed, so GetAdapter already finds this adapter
    // when the first hooked message arrives.
    SetWindowAdapterLink(wnd_, this);
    // WndProc itself passes on what it leaves, through CallOldProc. The lambda therefore does not
    // forward anything.
    subclass_ = std::make_unique<TWindowSubclass>(wnd_, [this](TMessage& m) {
        WndProc(m);
        return true;
    });
    InitAdapter();
}

bool TSkMainWnd::TurnsVisualStyleOff(const TSkSkinParams& params, const TSkinCommonData* given) const {
    // True only when all three hold: the data is not a form's (or none was given), the section is
    // not "DIALOG", and the adapter is not a dialog child.
    return (!given || given->ControlKind != ckForm) && params.SkinSection != "DIALOG" && !DialogChild;
}

void TSkAdapterFree::operator()(TSkMainWnd* adapter) const {
    if (adapter) adapter->Release();
}

// The window's own procedure first, so that what RestoreWindow changes (the
// colours, the frame measured again) reaches the window without this layer.
void TSkMainWnd::Release() {
    // After WM_NCDESTROY or an earlier Detach, destroyed_ is set. The window is then gone or
    // already given back, so only the delete remains.
    if (!destroyed_) {
        Detach();
        RestoreWindow();
        if (themeTurnedOff_ && ::IsWindow(wnd_)) ThemeLibrary().SetWindowTheme(wnd_, nullptr, nullptr);
        // This runs only for adapters that called SetReframeOnDetach. The zero position and size
        // are ignored by the call's flags; only the frame is measured again.
        if (reframeOnDetach_ && ::IsWindow(wnd_)) ::SetWindowPos(wnd_, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
    }
    delete this;
}

TSkMainWnd::~TSkMainWnd() {
    if (!destroyed_) Detach();
    // Owned data is freed on the next line anyway. Given data outlives the adapter, so its
    // callback into this object is cleared here.
    if (skinData_ && !ownSkinData_) skinData_->SavedWndProc = nullptr;
    ownSkinData_.reset();
    // The link is cleared only if it still names this adapter, so a newer adapter attached to the
    // same window keeps its link.
    if (::IsWindow(wnd_) && WindowAdapterLink(wnd_) == this) SetWindowAdapterLink(wnd_, nullptr);
    --g_liveAdapters;
}

TSkMainWnd* TSkMainWnd::GetAdapter(HWND wnd) {
    return static_cast<TSkMainWnd*>(WindowAdapterLink(wnd));
}

int TSkMainWnd::LiveCount() { return g_liveAdapters; }

// The procedure is always given back: the subclass chain unhooks this layer
// wherever it lies, whoever hooked the window before or after it.
void TSkMainWnd::Detach() {
    // Resetting the subclass unhooks this layer. From then on CallOldProc falls back to
    // DefWindowProcW, and WndProc routes messages to UnskinnedWndProc.
    subclass_.reset();
    destroyed_ = true;
}

std::unique_ptr<TSkinCommonData> TSkMainWnd::CreateSkinData() {
    return std::make_unique<TSkinCommonData>(wnd_, true);
}

void TSkMainWnd::InitAdapter() {
    // A section that is already set, from params or from given data, is kept. Only an empty one
    // takes DefaultSection, and only when that is not empty.
    if (skinData_->SkinSection().empty())
        if (std::string section = DefaultSection(); !section.empty()) skinData_->SetSkinSection(section);
    skinData_->Loading = false;
    skinData_->AttachToWindow();
}

void TSkMainWnd::RestoreWindow() {
    if (ownSkinData_) ownSkinData_->DetachFromWindow();
    if (::IsWindow(wnd_) && WindowAdapterLink(wnd_) == this) SetWindowAdapterLink(wnd_, nullptr);
}

LRESULT TSkMainWnd::SendMsg(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TSkMainWnd::CallOldProc(TMessage& m) {
    // Once the subclass is gone, the message goes straight to the default procedure.
    m.Result = subclass_ ? subclass_->CallNext(m) : ::DefWindowProcW(wnd_, m.Msg, m.WParam, m.LParam);
}

void TSkMainWnd::CallOldProcSilently(TMessage& m) {
    const bool visible = ::IsWindowVisible(wnd_);
    // The message sends WM_SETREDRAW to the window itself (see SetRedraw), so every layer of the
    // chain sees it. A hidden window's redraw state is left alone.
    if (visible) SetRedraw(false);
    CallOldProc(m);
    if (visible) SetRedraw(true);
}

bool TSkMainWnd::SkinActive() const {
    return skinData_ && manager_ && manager_->Active() && skinData_->IsSkinActive();
}

bool TSkMainWnd::PrepareAdapterCache(bool outline) {
    (void)outline;  // no outline colour is set by any manager here
    // A cache with no background change is already current and counts as ready.
    if (!skinData_ || !skinData_->BgChanged) return true;
    TSkParentBgRequest request;
    if (HWND parent = ::GetParent(wnd_)) {
        GetParentBgByHandle(request, parent, false);
        // While the parent cannot answer yet, the data is marked Updating and BgChanged stays set.
        // A later SKC_ENDUPDATEREDRAW sees Updating and repaints, so the cache is made again then.
        if (request.Kind == pbNotReady) {
            skinData_->Updating = true;
            return false;
        }
    }
    skinData_->PrepareCacheImage();
    if (skinData_->CacheEmpty()) return false;
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd_);
    const TImageView32 image = skinData_->CacheImage->View();
    FillFromBackground(image, TRect(0, 0, image.Width, image.Height), background);
    // The corners are painted in state 1 when the window is focused, or highlighted where the hot
    // state may show; otherwise in state 0.
    const bool hot = skinData_->Focused || (skinData_->IsHighlighted() && CanShowHotState(*skinData_, true));
    PaintStateCorners(*skinData_, background, true, skinData_->HotPatternIndex, skinData_->PatternIndex, image,
                      {0, 0}, TRect(0, 0, image.Width, image.Height), hot ? 1 : 0);
    if (!::IsWindowEnabled(wnd_)) {
        // The edit's text is drawn before the blend, so the fade covers the text as well as the
        // background.
        if (dynamic_cast<TCustomEdit*>(control_.Get())) PaintDisabledEditText();
        BlendDisabledImage(image);
    }
    // The flag is cleared only once the cache is fully painted. Each early return leaves it set,
    // so the next call tries again.
    skinData_->BgChanged = false;
    return true;
}

void TSkMainWnd::BlendDisabledImage(const TImageView32& image) {
    // The parent's background answer already lies at the window's place in it.
    ApplyDisabledEffects(image, kDisabledFade, {0, 0}, GetWindowParentBgRef(wnd_), skinData_->BackgroundColor(0, wnd_));
}

// A disabled edit shows its text (or its password characters) on one line
// inside its border, as the edit itself would.
void TSkMainWnd::PaintDisabledEditText() {
    const LONG_PTR style = ::GetWindowLongPtrW(wnd_, GWL_STYLE), exStyle = ::GetWindowLongPtrW(wnd_, GWL_EXSTYLE);
    // With WS_EX_CLIENTEDGE and WS_BORDER, depth is 2 and inset is 3, giving the rect {3, 3, W-3,
    // H-2}. With neither, depth and inset are both 1.
    const int depth = ((exStyle & WS_EX_CLIENTEDGE) ? 1 : 0) + 1;
    const int inset = depth + ((style & WS_BORDER) ? 1 : 0);
    std::wstring text = Widen(caption_);
    // A nonzero password character replaces every character, so the text keeps its length but
    // shows none of the caption.
    if (const auto password = wchar_t(::SendMessageW(wnd_, EM_GETPASSWORDCHAR, 0, 0)))
        text.assign(text.size(), password);
    if (text.empty()) return;
    const TSkAdapterFont font(*this);
    BitmapDC dc(skinData_->CacheImage->Handle());
    SelectObjectScope selected(dc.Get(), font.Get());
    ::SetBkMode(dc.Get(), TRANSPARENT);
    ::SetTextColor(dc.Get(), ColorToRGB(control_ ? control_->Font().Color() : clGrayText));
    RECT r{inset, inset, skinData_->CacheImage->Width() - inset, skinData_->CacheImage->Height() - depth};
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    // Right alignment is added only for right-to-left reading; otherwise DrawText's default left
    // alignment applies.
    if (exStyle & WS_EX_RTLREADING) format |= DT_RIGHT | DT_RTLREADING;
    ::DrawTextW(dc.Get(), text.c_str(), int(text.size()), &r, format);
    ::GdiFlush();
}

void TSkMainWnd::FillTransparentCorners(int state) {
    const TSkinTables* skin = skinData_ ? skinData_->Skin() : nullptr;
    // Dialog children keep the window's own look, and no valid border mask or no cache means there
    // are no corners to fill.
    if (DialogChild || !skin || !skin->IsValidMaskIndex(skinData_->BorderIndex) || !skinData_->CacheImage) return;
    const TImageView32 cache = skinData_->CacheImage->View();
    if (cache.Width <= 1 || cache.Height <= 1) return;
    const TSkinMaskData& mask = skin->Mask(skinData_->BorderIndex);
    TBitmap32* maskImage = skin->MaskImage(mask);
    if (!maskImage) return;
    const TImageView32 source = maskImage->View();
    const TPoint frame = MaskFrameSize(mask);
    // A mask with no image count is read as three states. For example, state 5 with 3 states
    // clamps to 2, so column is R.Left + 2*frame.X.
    const int states = mask.ImageCount > 0 ? mask.ImageCount : 3;
    // A mask of type 1 keeps its mask one frame height below the image, so its key pixels are read
    // from that second row.
    const bool masked = mask.MaskType == 1;
    const int column = mask.R.Left + std::clamp(state, 0, states - 1) * frame.X;
    const int row = mask.R.Top + (masked ? frame.Y : 0);
    // Plain images leave the last column and row of each corner piece out.
    const int less = masked ? 0 : 1;
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd_);
    // FillColor's low and third bytes swap places and the alpha byte is made opaque. For example,
    // 0x00112233 becomes 0xFF332211.
    const uint32_t fill = 0xFF000000u | ((background.FillColor & 0xFF) << 16) | (background.FillColor & 0xFF00) |
                          ((background.FillColor >> 16) & 0xFF);
    struct Piece {
        int sourceX, sourceY, targetX, targetY, width, height;
    };
    // The corner sizes come from the mask's margins, less one for plain images. With WL 4 on a
    // plain image, the left pieces are 3 pixels wide.
    const int wl = mask.WL - less, wt = mask.WT - less, wr = mask.WR - less, wb = mask.WB - less;
    // The four pieces are the top-left, top-right, bottom-left and bottom-right corners. Each is
    // read at the frame's edge and written at the same edge of the cache.
    const Piece pieces[] = {
        {0, 0, 0, 0, wl, wt},
        {frame.X - mask.WR, 0, cache.Width - mask.WR, 0, wr, wt},
        {0, frame.Y - mask.WB, 0, cache.Height - mask.WB, wl, wb},
        {frame.X - mask.WR, frame.Y - mask.WB, cache.Width - mask.WR, cache.Height - mask.WB, wr, wb},
    };
    for (const Piece& p : pieces)
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int sx = column + p.sourceX + x, sy = row + p.sourceY + y;
                const int tx = p.targetX + x, ty = p.targetY + y;
                // A pixel outside either image is skipped, so a mask frame larger than the window
                // cannot write past the cache.
                if (sx < 0 || sy < 0 || sx >= source.Width || sy >= source.Height || tx < 0 || ty < 0 ||
                    tx >= cache.Width || ty >= cache.Height)
                    continue;
                // Only pixels of the key colour are replaced; the rest of the skin's corner stays
                // as painted.
                if ((*reinterpret_cast<const uint32_t*>(source.Pixel(sx, sy)) & 0xFFFFFF) != 0xFF00FF) continue;
                uint32_t pixel = fill;
                // BackgroundPixel may replace the plain fill with the parent's actual pixel at
                // that place.
                BackgroundPixel(background, tx, ty, pixel);
                *reinterpret_cast<uint32_t*>(cache.Pixel(tx, ty)) = pixel;
            }
}

void TSkMainWnd::WndProc(TMessage& m) {
    if (PreviewMessage(m)) return;
    // The destroyed_ check keeps a window that was let go, but still sends messages through here,
    // on the unskinned path.
    if (!SkinActive() || destroyed_) {
        UnskinnedWndProc(m);
        return;
    }
    // If the whole-window render handles a paint message, it stops here. Every other message goes
    // on to the skinned handling.
    if (RendersWholeWindow() && HandleRenderedPaint(*skinData_, wnd_, m, [&] { RenderWindowImage(); })) return;
    SkinnedWndProc(m);
}

// The qualified call skips descendants' overrides. While the skin is off, only the common handling
// runs, plus whatever PreviewMessage took.
void TSkMainWnd::UnskinnedWndProc(TMessage& m) { TSkMainWnd::SkinnedWndProc(m); }

void TSkMainWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PRINT:
            // The window paints itself into the given DC as for a paint.
            m.Result = ::SendMessageW(wnd_, WM_PAINT, m.WParam, m.LParam);
            return;
        case WM_UPDATEUISTATE:  // the control would draw its focus cues over the skin
            return;
        case WM_DESTROY:
            // Nothing more is shown over a window that goes.
            if (skinData_) {
                skinData_->StopFade();
                HideGlow(skinData_->GlowIndex, false);
            }
            break;
        case WM_NCDESTROY:
            // The window goes: the chain unhooks this layer and passes the message on.
            RestoreWindow();
            // destroyed_ is set before the chain lets this layer go, so anything that still
            // arrives takes the unskinned path.
            destroyed_ = true;
            if (subclass_) subclass_->Detach();
            return;
        case WM_SETTEXT:
            CallOldProc(m);
            // The caption is read back after the lower procedures stored the new text.
            // PaintDisabledEditText draws this copy.
            caption_ = GetWndText(wnd_);
            return;
        case CM_CONTROLLISTCHANGE:
            // A control put into this one after the form adapted its controls.
            CallOldProc(m);
            // Only a control added with both parameters set, under an active manager, makes the
            // form adapt controls again.
            if (m.WParam && m.LParam && manager_ && manager_->Active())
                TSkinCommonData::AskFormToAdaptControls(control_.Get());
            return;
        case CM_RECREATEWND:
            // The control makes its window again: this adapter went with the
            // old one, so the form is asked to adapt the new window.
            CallOldProc(m);
            // A control that is being destroyed makes no new window, so nothing is asked for it.
            if (TWinControl* control = control_.Get(); control && !control->Destroying())
                TSkinCommonData::AskFormToAdaptControls(control);
            return;
        case WM_SIZE:
        case WM_ENABLE:
        case CM_ENABLEDCHANGED:
            // The cached look is of the old size or state: the next paint makes
            // it anew, whether the window shows now or later.
            if (skinData_) skinData_->BgChanged = true;
            break;
        case WM_CONTEXTMENU:
            // The control's own menu is about to show: it wears the skin
            // exactly while the manager is active.
            if (TWinControl* control = control_.Get(); control && manager_)
                if (TPopupMenu* popup = control->PopupMenu())
                    if (TSkinMenusLink* menus = manager_->SkinableMenus())
                        menus->SetMenuSkinned(popup, manager_->Active());
            break;
        case WM_MOUSEMOVE:
            // The manager is told only when the hover window changes, not on every move.
            if (manager_ && manager_->Active() && ::IsWindowEnabled(wnd_) && manager_->HoverWindow() != wnd_)
                manager_->SetHoverWindow(wnd_);
            break;
        case SKM_SKINCMD:
            // While the skin is off, skin commands go on to the lower procedures unanswered.
            if (skinData_ && manager_ && manager_->Active()) {
                HandleSkinCommand(m);
                return;
            }
            break;
        default: break;
    }
    CallOldProc(m);
}

void TSkMainWnd::HandleSkinCommand(TMessage& m) {
    // LParam carries the sending manager. Load, remove and refresh act only when it is the manager
    // of this adapter's data.
    const bool ownManager = reinterpret_cast<TSkinManager*>(m.LParam) == skinData_->SkinManager();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (ownManager) {
                skinData_->ResolveSectionIndexes(true);
                BroadcastToChildWindows(wnd_, m);
            }
            break;
        case SKC_SKINREMOVED:
            if (ownManager) RestoreWindow();
            break;
        case SKC_SKINREFRESH:
            if (!ownManager) break;
            skinData_->ResolveSectionIndexes(true);
            skinData_->Updating = false;
            // Each refresh clears Updating. The visible window's frame and client are redrawn at
            // once, unless a skin animation is running.
            if (!SkinAnimationRunning() && ::IsWindowVisible(wnd_))
                ::RedrawWindow(wnd_, nullptr, nullptr, kRedrawFrameNow);
            BroadcastToChildWindows(wnd_, m);
            return;
        case SKC_ENDUPDATEREDRAW:
            // Only data marked Updating, for example by PrepareAdapterCache, repaints here.
            // RefreshUpdating returning false leads to a frame, client and children repaint.
            if (!skinData_->Updating) break;
            if (!skinData_->RefreshUpdating(true)) {
                ::SendMessageW(wnd_, WM_NCPAINT, 0, 0);
                ::RedrawWindow(wnd_, nullptr, nullptr, kRedrawWholeNow);
                if (TWinControl* control = control_.Get()) RepaintChildControls(control);
            }
            return;
        case SKC_ISSKINNED: m.Result = 1; return;
        case SKC_ISUPDATING: m.Result = skinData_->QueryUpdating() ? 1 : 0; return;
        case SKC_GETADAPTER: m.Result = reinterpret_cast<LRESULT>(this); return;
        case SKC_SETSECTION:
            // A null section is refused with 0, and the section stays as it was.
            if (!m.LParam) {
                m.Result = 0;
                return;
            }
            skinData_->SetSkinSection(reinterpret_cast<const char*>(m.LParam));
            m.Result = 1;
            return;
        case SKC_HASOWNBG:
            if (!control_.Get()) break;
            ad::skin::HandleSkinCommand(m, skinData_);
            return;
        case SKC_GETBGCOLOR:
            // The lower procedures answer first. A zero answer falls back to the data's background
            // colour.
            m.Result = 0;
            CallOldProc(m);
            if (!m.Result) m.Result = LRESULT(skinData_->BackgroundColor(0, wnd_));
            return;
        // After the cache is readied, the command still goes on to the lower procedures.
        case SKC_CACHEVALID: PrepareAdapterCache(false); break;
        case SKC_GETPARENTBG:
            if (m.LParam) skinData_->AnswerBgRequest(*reinterpret_cast<TSkParentBgRequest*>(m.LParam), 0, wnd_);
            return;
        case SKC_GETSKINDATA: m.Result = reinterpret_cast<LRESULT>(skinData_); return;
        case SKC_SETPRINTDC:
            skinData_->PrintDC = reinterpret_cast<HDC>(m.LParam);
            // A non-null DC turns the printing flag on; null turns it off.
            if (m.LParam) skinData_->StateFlags |= kPrinting;
            else skinData_->StateFlags &= uint16_t(~kPrinting);
            break;
        default:
            if (ad::skin::HandleSkinCommand(m, skinData_)) return;
            break;
    }
    CallOldProc(m);
}

}  // namespace ad::skin::adapters
