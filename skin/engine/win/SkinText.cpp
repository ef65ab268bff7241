// Skinned text through GDI: DrawTextA with a length limit, measuring, the
// rotated font, section captions with outlines, ink into bitmaps and glows.
#include "skin/engine/win/SkinText.h"

#include <algorithm>

#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin {

namespace {

// The section's state record and its normal one, or null for an invalid section.
std::pair<const TSkinGenState*, const TSkinGenState*> SectionStates(const TSkinTables* skin, int section, int state) {
    if (!skin || !skin->IsValidSectionIndex(section)) return {nullptr, nullptr};
    const TSkinGeneralData& s = skin->Section(section);
    // The state is clamped to the states the section declares, which are themselves clamped to 1
    // through kSkinStateCount. With States 3, state 7 gives Props[2] and state -1 gives Props[0].
    const int limit = std::clamp(s.States, 1, kSkinStateCount) - 1;
    return {&s.Props[size_t(std::clamp(state, 0, limit))], &s.Props[0]};
}

// A memory DC holding a 32-bit DIB of the given size, white, with font selected.
class TextWorkImage {
public:
    // Text drawn into this image comes out black on white, and the ink and glow steps read it back
    // from the DIB. Selecting a font is optional; with no font, the DC's default font is used.
    TextWorkImage(int width, int height, HFONT font) : dib_(width, height) {
        dc_.Reset(::CreateCompatibleDC(nullptr));
        if (!dc_ || !dib_.Handle()) return;
        bitmap_ = ::SelectObject(dc_.Get(), dib_.Handle());
        if (font) font_ = ::SelectObject(dc_.Get(), font);
        FillRect32(dib_.View(), {0, 0, width, height}, clWhite, 0);
        ::SetBkMode(dc_.Get(), TRANSPARENT);
        ::SetTextColor(dc_.Get(), 0);
    }
    // Restores the font and bitmap that were selected before, so the DC no longer holds them when
    // dc_ and then dib_ are released.
    ~TextWorkImage() {
        if (font_) ::SelectObject(dc_.Get(), font_);
        if (bitmap_) ::SelectObject(dc_.Get(), bitmap_);
    }
    TextWorkImage(const TextWorkImage&) = delete;
    TextWorkImage& operator=(const TextWorkImage&) = delete;
    // False when the memory DC or the DIB could not be made, because no bitmap was selected in
    // that case.
    bool Valid() const { return bitmap_ != nullptr; }
    HDC DC() const { return dc_.Get(); }
    // Flushes the GDI batch so that text drawn through the DC is in the pixels before they are
    // read.
    TImageView32 View() {
        ::GdiFlush();
        return dib_.View();
    }

private:
    TDibSection32 dib_;
    OwnedMemoryDC dc_;
    HGDIOBJ bitmap_ = nullptr, font_ = nullptr;
};

}  // namespace

// The text is cut to kMaxDrawTextLength bytes. The result is DrawTextA's return value.
int DrawTextLimited(HDC dc, std::string_view text, RECT& rect, UINT format) {
    const int length = int(std::min<size_t>(text.size(), size_t(kMaxDrawTextLength)));
    return ::DrawTextA(dc, text.data(), length, &rect, format);
}

// With wrap, the text is laid out with word breaks inside the given width, so the height grows
// with each line. Without wrap, it is measured as a single line, ignoring both format and width.
// Failure gives an empty size.
TSize MeasureFontText(HFONT font, const std::string& text, UINT format, int width, bool wrap) {
    // A memory DC measures as the screen does; the screen's own DC costs
    // round trips to the server under Wine.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope select(dc.Get(), font);
    if (wrap) {
        RECT r{0, 0, width, 0};
        DrawTextLimited(dc.Get(), text, r, format | DT_CALCRECT | DT_WORDBREAK);
        return {r.right - r.left, r.bottom - r.top};
    }
    SIZE size{};
    if (!::GetTextExtentPoint32A(dc.Get(), text.data(), int(text.size()), &size)) return {};
    return {size.cx, size.cy};
}

// Measures each candidate string with the font selected in dc and hands that measure to the
// generic EllipsisToWidth.
std::string EllipsisToWidth(HDC dc, const std::string& text, int width) {
    return EllipsisToWidth(text, width, [dc](std::string_view s) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc, s.data(), int(s.size()), &size);
        return int(size.cx);
    });
}

// Only style, height, colour and name are compared; any other property of the fonts is ignored.
bool FontsEqual(TFont& a, TFont& b) {
    return a.Style() == b.Style() && a.Height() == b.Height() && a.Color() == b.Color() && a.Name() == b.Name();
}

// Copies the font's LOGFONT, takes the weight and flags from its style, and sets escapement and
// orientation in tenths of a degree. If font creation fails, previous_ stays null, so the
// destructor leaves the DC as it is.
TRotatedFontSelection::TRotatedFontSelection(HDC dc, TFont& font, int escapement) : dc_(dc) {
    LOGFONTW lf{};
    ::GetObjectW(font.Handle(), sizeof lf, &lf);
    lf.lfWeight = (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = BYTE((font.Style() & fsItalic) != 0);
    lf.lfUnderline = BYTE((font.Style() & fsUnderline) != 0);
    lf.lfStrikeOut = BYTE((font.Style() & fsStrikeOut) != 0);
    lf.lfEscapement = lf.lfOrientation = escapement;
    // The bitmap dialog font cannot be drawn rotated.
    if (_wcsicmp(lf.lfFaceName, L"MS Sans Serif") == 0) wcscpy_s(lf.lfFaceName, L"Arial");
    font_.Reset(::CreateFontIndirectW(&lf));
    if (font_) previous_ = ::SelectObject(dc, font_.Get());
    ::SetTextColor(dc, ColorToRGB(font.Color()));
}

TRotatedFontSelection::~TRotatedFontSelection() {
    if (previous_) ::SelectObject(dc_, previous_);  // deselected first; the copy is deleted by font_
}

// An explicit skin comes first, then the default manager's skin, else null.
const TSkinTables* TextSkin(const TSkinTables* skin) {
    if (skin) return skin;
    TSkinManager* manager = DefaultManager();
    return manager ? manager->Skin() : nullptr;
}

// Draws one pass for each entry from SectionTextPasses, shifted by that pass's DX and DY and in
// its colour. The DC's current text colour is given to the passes, and the DC is left with the
// last pass's colour.
void DrawSectionText(HDC dc, const std::string& text, bool enabled, const TSkinTables* skin, int state, int section,
                     UINT format, RECT rect) {
    if (text.empty()) return;
    ::SetBkMode(dc, TRANSPARENT);
    const auto [s, normal] = SectionStates(TextSkin(skin), section, state);
    const TColor current = TColor(::GetTextColor(dc));
    for (const TTextPass& pass : SectionTextPasses(s, normal, enabled, current)) {
        RECT r{rect.left + pass.DX, rect.top + pass.DY, rect.right + pass.DX, rect.bottom + pass.DY};
        ::SetTextColor(dc, ColorToRGB(pass.Color));
        DrawTextLimited(dc, text, r, format);
    }
}

// wholeText skips the length limit. The text is drawn into a work image the size of rect and then
// inked into target at rect's top-left in the given colour.
void WriteTextToBitmap(const TImageView32& target, const std::string& text, bool smooth, bool wholeText, TColor color,
                       UINT format, const TRect& rect, HFONT font) {
    if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
    TextWorkImage work(rect.Width(), rect.Height(), font);
    if (!work.Valid()) return;
    RECT r{0, 0, rect.Width(), rect.Height()};
    if (wholeText) ::DrawTextA(work.DC(), text.data(), int(text.size()), &r, format);
    else DrawTextLimited(work.DC(), text, r, format);
    InkTextIntoBitmap(target, {rect.Left, rect.Top}, work.View(), color, smooth);
}

void WriteSectionText(const TImageView32& target, const std::string& text, bool smooth, const TSkinTables* skin,
                      int state, int section, UINT format, const TRect& rect, HFONT font, TColor fallbackColor) {
    if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
    const auto [s, normal] = SectionStates(TextSkin(skin), section, state);
    // Without a valid section, the text is written once in fallbackColor.
    if (!s) {
        WriteTextToBitmap(target, text, smooth, false, fallbackColor, format, rect, font);
        return;
    }
    for (const TTextPass& pass : SectionTextPasses(s, normal, true, fallbackColor)) {
        const bool outline = pass.DX != 0 || pass.DY != 0;
        // Shifted passes are the outline passes, and they are written only when smoothing is on.
        // For example, a pass with DX 1 and DY 0 is skipped when smooth is false.
        if (outline && !smooth) continue;
        const TRect r{rect.Left + pass.DX, rect.Top + pass.DY, rect.Right + pass.DX, rect.Bottom + pass.DY};
        WriteTextToBitmap(target, text, smooth, false, pass.Color, format, r, font);
    }
}

void PaintTextGlow(const TImageView32& target, const std::string& text, TRect rect, TGlowMask& mask, TColor color,
                   int size, int sides, UINT format, HFONT font) {
    if (target.Empty() || text.empty() || size < 0) return;
    // The text is placed one pixel right of and one pixel below rect.
    rect = {rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
    // The mask extends size plus 4 pixels past each side. For example, size 3 on a 50×20 rectangle
    // gives a 64×34 mask.
    const int grow = size + 4;
    const TRect maskRect{rect.Left - grow, rect.Top - grow, rect.Right + grow, rect.Bottom + grow};
    if (maskRect.Width() <= 0 || maskRect.Height() <= 0) return;
    // A mask that already has this size is reused without redrawing; Builds counts each rebuild.
    if (mask.Width != maskRect.Width() || mask.Height != maskRect.Height()) {
        TextWorkImage work(maskRect.Width(), maskRect.Height(), font);
        if (!work.Valid()) return;
        // The text is drawn once shifted one pixel toward each side set in sides, and once
        // unshifted (bit 0 is never skipped). This thickens the ink toward those sides before
        // blurring.
        const std::pair<int, TPoint> shifts[] = {
            {kGlowLeft, {-1, 0}}, {kGlowUp, {0, -1}}, {kGlowRight, {1, 0}}, {kGlowDown, {0, 1}}, {0, {0, 0}}};
        for (const auto& [bit, d] : shifts) {
            if (bit && !(sides & bit)) continue;
            RECT r{grow + d.X, grow + d.Y, grow + d.X + rect.Width(), grow + d.Y + rect.Height()};
            DrawTextLimited(work.DC(), text, r, format);
        }
        const TImageView32 v = work.View();
        mask.Width = v.Width;
        mask.Height = v.Height;
        mask.Pixels.resize(size_t(v.Width) * size_t(v.Height));
        CopyAlphaChannel(v, mask.View(), 1, 1);  // the green channel of black on white
        BlurMask8(mask.View(), size);
        ++mask.Builds;
    }
    // The mask is mixed at maskRect's top-left, which lies grow pixels above and to the left of
    // the shifted text.
    MixGlowMask(target, mask.View(), {maskRect.Left, maskRect.Top}, color);
}

}  // namespace ad::skin
