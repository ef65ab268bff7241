// Tool-button images of system toolbars through the glyph painter.
#include "skin/controls/skToolButtonGlyph.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "framework/Handles.h"
#include "skin/controls/skAlphaImageList.h"
#include "skin/controls/skGlyphPaint.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::controls {

namespace {

// Fails for a null toolbar or a negative index, and also when TB_GETBUTTON returns zero because
// the index is past the last button.
bool ButtonOf(HWND toolbar, int index, TBBUTTON& button) {
    return toolbar && index >= 0 &&
           ::SendMessageW(toolbar, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) != 0;
}

// The height of "A" in the toolbar's font.
int CaptionLineHeight(HWND toolbar) {
    // Returns 0 when no DC can be had. A toolbar without a font of its own is measured in
    // DEFAULT_GUI_FONT.
    WindowDC dc(toolbar);
    if (!dc.Get()) return 0;
    auto font = reinterpret_cast<HFONT>(::SendMessageW(toolbar, WM_GETFONT, 0, 0));
    SelectObjectScope selected(dc.Get(), font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(dc.Get(), L"A", 1, &size);
    return size.cy;
}

// The image list behind a system list: the alpha image list that owns it,
// else a borrowed view of it.
class TListOfHandle {
public:
    // Keeps the first alpha image list whose handle matches. When none matches, it wraps the
    // handle in a TImageList that is owned by borrowed_ and lives as long as this object. A null
    // handle leaves Get() null.
    explicit TListOfHandle(HIMAGELIST handle) {
        if (!handle) return;
        ForEachAlphaImageList([&](TSkinAlphaImageList& list, int) {
            if (!list_ && list.Handle() == handle) list_ = &list;
        }, 0);
        if (!list_) {
            borrowed_ = std::make_unique<TImageList>(nullptr, handle);
            list_ = borrowed_.get();
        }
    }
    TImageList* Get() const { return list_; }

private:
    TImageList* list_ = nullptr;
    std::unique_ptr<TImageList> borrowed_;
};

HIMAGELIST ListOf(HWND toolbar, UINT message) {
    return reinterpret_cast<HIMAGELIST>(::SendMessageW(toolbar, message, 0, 0));
}

}  // namespace

// Gives an empty rect when the button or its item rect cannot be read, for example for index 7 of
// a three-button toolbar.
TRect ToolButtonImageRect(HWND toolbar, int index, int imageWidth, int imageHeight) {
    TBBUTTON button{};
    RECT item{};
    if (!ButtonOf(toolbar, index, button) ||
        !::SendMessageW(toolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)))
        return {};
    const int w = item.right - item.left, h = item.bottom - item.top;
    int x = 0, y = 0;
    if (::GetWindowLongPtrW(toolbar, GWL_STYLE) & TBSTYLE_LIST) {
        x = 5;
        y = (h - imageHeight) / 2;
    } else {
        // For example, a 48-wide drop-down button with a 16-wide image gives (48 - 16) / 2 - 8 + 1
        // = 9.
        x = (w - imageWidth) / 2 - ((button.fsStyle & BTNS_DROPDOWN) ? 8 : 0) + 1;
        const bool caption =
            ::SendMessageW(toolbar, TB_GETBUTTONTEXTW, WPARAM(button.idCommand), 0) > 0;
        y = (h - imageHeight - (caption ? CaptionLineHeight(toolbar) + 3 : 0)) / 2;
    }
    return {x, y, x + imageWidth, y + imageHeight};
}

void DrawToolButtonImage(HWND toolbar, int index, UINT drawState, const TImageView32& target) {
    TBBUTTON button{};
    if (target.Empty() || !ButtonOf(toolbar, index, button)) return;
    TSkGlyphDrawParams p;
    // Selected is checked first, so a pressed button that is also hot counts as 2. Hot comes
    // before checked, so a checked button that is hot counts as 1.
    p.State = (drawState & CDIS_SELECTED) ? 2 : (drawState & CDIS_HOT) ? 1 : (drawState & CDIS_CHECKED) ? 2 : 0;
    if (auto* data = reinterpret_cast<TSkinCommonData*>(SendSkinCommand(toolbar, SKC_GETSKINDATA))) {
        p.SkinManager = data->SkinManager();
        // Only the normal state is discoloured, and only when a manager asks for it.
        p.Grayed = p.State == ssNormal && p.SkinManager && p.SkinManager->Effects.DiscoloredGlyphs();
        p.SkinIndex = data->SkinIndex;
        const TSkinTables* skin = data->Skin();
        TWinControl* control = data->OwnerControl;
        // In the normal state, a fully transparent section hands the glyph to the parent's
        // section, so it matches what shows through.
        if (p.State == ssNormal && skin && control && control->Parent() && skin->IsValidSectionIndex(data->SkinIndex) &&
            skin->Section(data->SkinIndex).Props[0].Transparency == 100)
            p.SkinIndex = ParentSectionForState(control, data->SkinIndex, p.SkinManager, 0);
    }
    HIMAGELIST handle = nullptr;
    // The disabled list comes first and the hot list is used only for the hot state. Each falls
    // back to the normal list when the toolbar has none.
    if (drawState & CDIS_DISABLED) handle = ListOf(toolbar, TB_GETDISABLEDIMAGELIST);
    if (!handle && p.State == ssHot) handle = ListOf(toolbar, TB_GETHOTIMAGELIST);
    if (!handle) handle = ListOf(toolbar, TB_GETIMAGELIST);
    // images must outlive DrawImageListGlyph, because p.Images may point into its borrowed view.
    const TListOfHandle images(handle);
    if (!images.Get()) return;
    p.Images = images.Get();
    p.ImageIndex = button.iBitmap;
    p.NumGlyphs = 1;
    p.Enabled = ::IsWindowEnabled(toolbar) != FALSE;
    p.Down = p.State == ssPressed;
    p.DstBmp = target;
    p.ImgRect = ToolButtonImageRect(toolbar, index, ListImageWidth(p.Images), ListImageHeight(p.Images));
    // The image moves one pixel right and down while pressed. This is skipped only when a manager
    // exists and turns ShiftContentOnClick off; with no manager it is shifted.
    if (p.State == ssPressed && !(p.SkinManager && !p.SkinManager->ButtonsOptions.ShiftContentOnClick))
        p.ImgRect = TRect(p.ImgRect.Left + 1, p.ImgRect.Top + 1, p.ImgRect.Right + 1, p.ImgRect.Bottom + 1);
    DrawImageListGlyph(p);
}

}  // namespace ad::skin::controls
