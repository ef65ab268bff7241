// The column model and the column list.
#include "grid/Columns.h"

#include "base/MulDiv.h"
#include "base/TextFileEncoding.h"
#include "grid/DrawRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ad::grid {

namespace {

// Falls back to the default text services' settings when the cell has no Cells owner, so number
// formatting always has separators to use.
const TFormatSettings& SettingsOf(const TCell& cell) {
    return cell.Cells ? cell.Cells->TextServices().Settings() : DefaultTextServices().Settings();
}

}  // namespace

// --- column parts

void TColumnPart::Repaint(int band) {
    // A part attached to no column repaints nothing; the band says which area of the column gets
    // redrawn.
    if (Column) Column->Repaint(band);
}

void TColumnPart::SetCaption(const std::u16string& value) {
    caption_ = value;
    // Only a caption change on the column's own Header reaches the column's change listeners, as
    // ccCaption; any other part only repaints.
    if (Column && this == &Column->Header) Column->NotifyListeners(ccCaption);
    Repaint(cbAll);
}

void TColumnPart::SetColor(TColor value) {
    color_ = value;
    Repaint(cbAll);
}

void TColumnPart::SetDisplayMode(TDisplayMode value) {
    displayMode_ = value;
    // Goes through Changed rather than a band repaint; the column's constructor hooks the header's
    // and footer's OnChange to a cnRepaint notice.
    Changed();
}

void TColumnPart::SetDrawingOptions(TDrawingOptions value) {
    drawingOptions_ = value;
    Changed();
}

void TColumnPart::SetGlyph(const TBitmap32& value) {
    // The glyph is stored with every pixel that matches the colour at x 0 of its last row made
    // fully transparent; see ClearedByCorner.
    glyph_ = ClearedByCorner(value);
    Changed();
}

void TColumnPart::AssignPart(const TColumnPart& other) {
    SetCaption(other.caption_);
    // Copied as stored, so the source glyph is not run through SetGlyph's corner clearing a second
    // time.
    glyph_ = other.glyph_;
    SetColor(other.color_);
    SetDisplayMode(other.displayMode_);
    SetDrawingOptions(other.drawingOptions_);
    Hint = other.Hint;
}

void TColumnHeader::Assign(const TColumnHeader& other) {
    // Self-assignment returns at once and sends no repaints or notices.
    if (&other == this) return;
    AssignPart(other);
    // Each setter repaints the header band by itself, so one Assign can trigger several header
    // repaints.
    SetOrientation(other.orientation_);
    SetAlignment(other.alignment_);
    SetMultiLine(other.multiLine_);
    SetHideArrow(other.hideArrow_);
    SetFont(other.font_);
    SetParentFont(other.parentFont_);
}

void TColumnHeader::SetOrientation(THeaderOrientation value) {
    orientation_ = value;
    Repaint(cbHeader);
}

void TColumnHeader::SetAlignment(TAlignment value) {
    alignment_ = value;
    Repaint(cbHeader);
}

void TColumnHeader::SetMultiLine(bool value) {
    multiLine_ = value;
    Repaint(cbHeader);
}

void TColumnHeader::SetHideArrow(bool value) {
    hideArrow_ = value;
    Repaint(cbHeader);
}

void TColumnHeader::SetFont(const FontSpec& value) {
    font_ = value;
    Changed();
}

void TColumnHeader::SetParentFont(bool value) {
    parentFont_ = value;
    Changed();
}

void TColumnFooter::Assign(const TColumnFooter& other) {
    if (&other == this) return;
    // Only alignment, drawing options and the formula, mask and text fields are copied; the
    // footer's caption, colour and glyph stay as they are.
    SetAlignment(other.alignment_);
    SetDrawingOptions(other.DrawingOptions());
    SetFormulaKind(other.formulaKind_);
    SetFormatMask(other.formatMask_);
    SetFormatMaskKind(other.formatMaskKind_);
    SetTextAfter(other.textAfter_);
    SetTextBefore(other.textBefore_);
}

void TColumnFooter::SetAlignment(TAlignment value) {
    alignment_ = value;
    Repaint(cbFooter);
}

void TColumnFooter::SetFormatMask(const std::string& value) {
    formatMask_ = value;
    Changed();
}

void TColumnFooter::SetFormatMaskKind(TFormatMaskKind value) {
    formatMaskKind_ = value;
    Changed();
}

void TColumnFooter::SetFormulaKind(TFormulaKind value) {
    formulaKind_ = value;
    Changed();
}

void TColumnFooter::SetTextAfter(const std::u16string& value) {
    textAfter_ = value;
    Changed();
}

void TColumnFooter::SetTextBefore(const std::u16string& value) {
    textBefore_ = value;
    Changed();
}

// --- TRgSlideBounds

void TRgSlideBounds::Changed() {
    // Any change to the slide bounds goes to the column's list as cnSlideOrOptions; bounds with no
    // column notify nobody.
    if (Column) Column->Notify(cnSlideOrOptions);
}

void TRgSlideBounds::SetLeft(int value) {
    left_ = value;
    Changed();
}

void TRgSlideBounds::SetTop(int value) {
    top_ = value;
    Changed();
}

void TRgSlideBounds::SetWidth(int value) {
    // Width and height send nothing when the value is unchanged, while left and top always notify.
    if (width_ == value) return;
    width_ = value;
    Changed();
}

void TRgSlideBounds::SetHeight(int value) {
    if (height_ == value) return;
    height_ = value;
    Changed();
}

void TRgSlideBounds::Assign(const TRgSlideBounds& other) {
    if (&other == this) return;
    // Each setter notifies on its own, so one Assign can send up to four cnSlideOrOptions notices.
    SetLeft(other.left_);
    SetTop(other.top_);
    SetWidth(other.width_);
    SetHeight(other.height_);
}

// --- TRgCustomColumn

TRgCustomColumn::TRgCustomColumn() {
    // Changes to the header or footer all become a single cnRepaint notice to the list; the lambda
    // ignores which part changed.
    auto repaint = [this](TColumnPart*) { Notify(cnRepaint); };
    Header.OnChange = repaint;
    Footer.OnChange = repaint;
}

TRgCustomColumn::~TRgCustomColumn() {
    // Unregisters from the editor so that it does not call back into a column that no longer
    // exists.
    if (inplaceEdit_) inplaceEdit_->RemoveFreeNotification(this);
}

void TRgCustomColumn::SetInplaceEdit(IGridEditor* value) {
    if (value == inplaceEdit_) return;
    if (inplaceEdit_) inplaceEdit_->RemoveFreeNotification(this);
    inplaceEdit_ = value;
    // If the editor is destroyed first, its free notification clears the pointer, so the
    // destructor and later setters never touch it.
    if (value) value->FreeNotification(this, [this] { inplaceEdit_ = nullptr; });
}

void TRgCustomColumn::Notify(int code, int parameter) {
    // Column notices reach the host only through the list's ColumnNotice; a column outside any
    // list notifies nobody.
    if (list_) list_->ColumnNotice(this, code, parameter);
}

void TRgCustomColumn::Repaint(int band) {
    // Repaints bypass ColumnNotice and call the host's repaint hook directly, and only when that
    // hook is set.
    if (list_ && list_->Host.OnColumnRepaint) list_->Host.OnColumnRepaint(this, band);
}

int TRgCustomColumn::AddChangeListener(TColumnChangeListener listener) {
    // Cookies come from a counter that only grows, so removal by cookie hits just the one listener
    // it was issued for.
    int cookie = nextCookie_++;
    listeners_.emplace_back(cookie, std::move(listener));
    return cookie;
}

void TRgCustomColumn::RemoveChangeListener(int cookie) {
    // An unknown or already removed cookie leaves the list as it is.
    std::erase_if(listeners_, [cookie](const auto& entry) { return entry.first == cookie; });
}

void TRgCustomColumn::NotifyListeners(int what) {
    // A listener may add or remove listeners: call the ones listed now that
    // are still listed when their turn comes.
    std::vector<int> cookies;
    for (const auto& entry : listeners_) cookies.push_back(entry.first);
    for (int cookie : cookies) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [cookie](const auto& e) { return e.first == cookie; });
        if (it == listeners_.end()) continue;
        // The callable is copied before the call, so a listener that removes itself does not
        // destroy the function while it runs.
        TColumnChangeListener call = it->second;
        if (call) call(this, what);
    }
}

void TRgCustomColumn::SetAlignment(TAlignment value) {
    alignment_ = value;
    // The listeners hear of the change before the list gets its repaint notice.
    NotifyListeners(ccAlignment);
    Notify(cnRepaint);
}

void TRgCustomColumn::SetBiDiMode(bool value) {
    biDiMode_ = value;
    Notify(cnRepaint);
}

void TRgCustomColumn::SetColor(TColor value) {
    color_ = value;
    NotifyListeners(ccColorOrOptions);
    Notify(cnRepaint);
}

void TRgCustomColumn::SetCursor(int value) {
    cursor_ = value;
    Notify(cnRepaint);
}

void TRgCustomColumn::SetDrawingOptions(TDrawingOptions value) {
    drawingOptions_ = value;
    NotifyListeners(ccDrawingOptions);
    Notify(cnRepaint);
}

void TRgCustomColumn::SetInputCaption(const std::u16string& value) {
    inputCaption_ = value;
    Notify(cnRepaint);
}

void TRgCustomColumn::SetParentFont(bool value) {
    parentFont_ = value;
    // Turning ParentFont off keeps the current font; turning it on outside a list leaves the font
    // alone until Add copies the grid font.
    if (value && list_) TakeParentFont(list_->GridFont());
}

void TRgCustomColumn::TakeParentFont(const FontSpec& font) {
    font_ = font;
    Notify(cnRepaint);
}

void TRgCustomColumn::Assign(const TRgCustomColumn& source) {
    if (&source == this) return;
    SetAlignment(source.alignment_);
    AutoEdit = source.AutoEdit;
    SetColor(source.color_);
    SetCursor(source.cursor_);
    DefaultValue = source.DefaultValue;
    SetDrawingOptions(source.drawingOptions_);
    // SetFont clears parentFont_, so SetParentFont must come later to restore the source's flag
    // and, in a list, take the grid font again.
    SetFont(source.font_);
    Footer.Assign(source.Footer);
    Header.Assign(source.Header);
    SetInputCaption(source.inputCaption_);
    SetInputValue(source.InputValue);
    SetOptions(source.options_);
    SetParentFont(source.parentFont_);
    if (source.position_ >= 0) SetPosition(source.position_);  // a column outside any list has none
    SlideBounds.Assign(source.SlideBounds);
    // Only called on a difference, because SetSorted sends cnSorted or cnUnsorted even when the
    // flag is unchanged.
    if (source.sorted_ != sorted_) SetSorted(source.sorted_);
    SetSortKind(source.SortKind);
    VerticalAlignment = source.VerticalAlignment;
    SetVisible(source.visible_);
    SetWidth(source.width_);
    WrapKind = source.WrapKind;
}

int TRgCustomColumn::ClientLeft() const {
    // Fixed columns stay put while the grid scrolls; the others shift by the host's scroll
    // position, e.g. left_ 200 with scroll 50 gives 150.
    if (!list_ || IsFixed()) return left_;
    return left_ - list_->Host.HorzScrollPos();
}

// A column is fixed when its display position is among the list's first FixedCount positions.
bool TRgCustomColumn::IsFixed() const { return list_ && position_ >= 0 && position_ < list_->FixedCount(); }

TRect TRgCustomColumn::BandRect(TColumnBand band) const {
    // Without a list or a BandSpan callback the rectangle is empty.
    if (!list_ || !list_->Host.BandSpan) return TRect{};
    auto [top, bottom] = list_->Host.BandSpan(band);
    int left = ClientLeft();
    // A hidden column yields a zero-width rectangle at its left edge.
    return TRect{left, top, left + (visible_ ? width_ : 0), bottom};
}

bool TRgCustomColumn::IsFirstVisible() const { return list_ && list_->FirstVisible() == this; }
bool TRgCustomColumn::IsLastVisible() const { return list_ && list_->LastVisible() == this; }

TRgCustomColumn* TRgCustomColumn::NextVisible() {
    // Returns the column itself when no later column is visible and enabled; callers detect the
    // end by comparing with this.
    if (!list_) return this;
    for (int k = position_ + 1; k < list_->Count(); ++k) {
        TRgCustomColumn* c = list_->Positions(k);
        if (c->Visible() && c->Enabled) return c;
    }
    return this;
}

TRgCustomColumn* TRgCustomColumn::PriorVisible() {
    if (!list_) return this;
    // The min keeps the search inside the list when position_ lies past its end.
    for (int k = std::min(position_, list_->Count()) - 1; k >= 0; --k) {
        TRgCustomColumn* c = list_->Positions(k);
        if (c->Visible() && c->Enabled) return c;
    }
    return this;
}

bool TRgCustomColumn::IsSelected() const {
    return list_ && list_->Host.SelectedColumn && list_->Host.SelectedColumn() == this;
}

TColumnPlace TRgCustomColumn::Place() const {
    int count = list_ ? list_->VisibleCount() : 0;
    // A hidden column (visibleIndex_ -1) or a lone visible column counts as cpOnly.
    if (visibleIndex_ < 0 || count <= 1) return cpOnly;
    if (visibleIndex_ == 0) return cpFirst;
    return visibleIndex_ == count - 1 ? cpLast : cpMiddle;
}

int TRgCustomColumn::GetEditAbility() const {
    // The result holds 1 for coEditing and 2 for coCanInput; it is 0 when the column is disabled,
    // or when its features lack the value-2 bit and no inplace editor is set.
    if (!Enabled || (!(GetColumnFeatures() & 2) && !inplaceEdit_)) return 0;
    return ((options_ & coEditing) ? 1 : 0) | ((options_ & coCanInput) ? 2 : 0);
}

int TRgCustomColumn::GetTextFitWidth(ICanvas& canvas, std::u16string_view text) const {
    const ITextServices& ts = DefaultTextServices();
    // The text is converted to the narrow encoding and back before measuring, then padded by 6
    // with a floor of 8: empty text measures 0 + 6, which becomes 8.
    return std::max(WideTextWidth(canvas, ts.FromAnsi(ts.ToAnsi(text))) + 6, 8);
}

std::u16string TRgCustomColumn::GetDrawText(TCell& cell) const {
    std::u16string text = cell.AsString();
    // The handler may rewrite the text in place; the const_cast is needed because it takes a
    // non-const column.
    if (OnGetDrawText) OnGetDrawText(const_cast<TRgCustomColumn*>(this), text);
    return text;
}

void TRgCustomColumn::SetOptions(TColumnOptions value) {
    TColumnOptions old = options_;
    options_ = value;
    // Turning coSearchColumn on clears it from every other column, so at most one column has it;
    // the others change without notices.
    if (list_ && (value & coSearchColumn) && !(old & coSearchColumn)) {
        for (int k = 0; k < list_->Count(); ++k) {
            TRgCustomColumn* other = list_->Item(k);
            if (other != this) other->options_ &= static_cast<TColumnOptions>(~coSearchColumn);
        }
    }
    // Auto-sizing reruns from this column unless coAutoSize was set both before and after;
    // toggling coAutoSize, or any change on a column without it, rearranges the columns from here
    // on.
    if (list_ && !((old & coAutoSize) && (value & coAutoSize))) list_->AutoSizeColumns(this, true);
    NotifyListeners(ccColorOrOptions);
    Notify(cnRepaint);
}

void TRgCustomColumn::SetPosition(int value) {
    // In a non-empty list the target is clamped into range and Move renumbers every column; the
    // final assignment stores the same clamped value.
    if (list_ && list_->Count() > 0) {
        value = std::clamp(value, 0, list_->Count() - 1);
        list_->Move(position_, value);
        // Sent after Move's own cnMoved, which carries the source index, so a move yields two
        // notices.
        Notify(cnMoved, -1);
    }
    position_ = value;
}

void TRgCustomColumn::SetSorted(bool value) {
    // Columns whose features have the value-4 bit are never sorted or unsorted here.
    if (GetColumnFeatures() & 4) return;
    if (value) {
        if (list_) {
            // Only one column is sorted at a time: any other sorted column loses its flag and
            // sends cnUnsorted.
            for (int k = 0; k < list_->Count(); ++k) {
                TRgCustomColumn* other = list_->Item(k);
                if (other != this && other->sorted_) {
                    other->sorted_ = false;
                    other->Notify(cnUnsorted);
                }
            }
        }
        sorted_ = true;
        Notify(cnSorted);
    } else {
        sorted_ = false;
        // cnUnsorted is sent even when the column was not sorted.
        Notify(cnUnsorted);
    }
}

void TRgCustomColumn::SetVisible(bool value) {
    // Returns early when unchanged, so no notices and no layout pass run.
    if (visible_ == value) return;
    visible_ = value;
    NotifyListeners(ccVisible);
    Notify(cnVisible);
    if (list_) {
        // Positions are recomputed without renumbering, since hiding changes lefts and visible
        // indexes but not the order, then every auto-size column is resized.
        list_->UpdatePositions(false);
        list_->AutoSizeColumns();
    }
}

void TRgCustomColumn::SetWidthInternal(int value) {
    int old = width_;
    // Width never drops below MinWidth, and the notice carries the actual change: MinWidth 20, old
    // 50, value 10 gives width 20 and parameter -30. This path does not auto-size, so
    // AutoSizeColumns can call it without recursion.
    width_ = std::max(value, MinWidth);
    if (list_) list_->UpdatePositions(false);
    Notify(cnWidth, width_ - old);
}

void TRgCustomColumn::SetWidth(int value) {
    SetWidthInternal(value);
    // The auto-size columns after this one then share whatever width remains; while the list is
    // designing, the new width also becomes the default.
    if (list_) list_->AutoSizeColumns(this, false);
    if (list_ && list_->Designing) DefaultWidth = width_;
}

void TRgCustomColumn::SetFont(const FontSpec& font) {
    font_ = font;
    // An explicit font ends inheritance from the grid font.
    parentFont_ = false;
    Notify(cnRepaint);
}

void TRgCustomColumn::SetSortKind(TSortKind value) {
    SortKind = value;
    Notify(cnSortChanged);
}

void TRgCustomColumn::SetSortType(TSortType value) {
    SortType = value;
    Notify(cnSortChanged);
}

void TRgCustomColumn::SetInputValue(const std::u16string& value) {
    InputValue = value;
    Notify(cnInputValue);
}

void TRgCustomColumn::SetSlideOptions(std::uint8_t value) {
    slideOptions_ = value;
    Notify(cnSlideOrOptions);
}

// --- column classes

TRgTextColumn::TRgTextColumn() { SetOptions(Options() | coShowTextFitHint); }

void TRgTextColumn::Assign(const TRgCustomColumn& source) {
    TRgCustomColumn::Assign(source);
    // The base fields are always copied; the text fields only when the source is itself a text
    // column.
    if (auto* text = dynamic_cast<const TRgTextColumn*>(&source)) {
        MaxLength = text->MaxLength;
        SetMultiLine(text->multiLine_);
        SetPasswordChar(text->passwordChar_);
        SetTextAfter(text->textAfter_);
        SetTextBefore(text->textBefore_);
    }
}

std::u16string TRgTextColumn::GetDrawText(TCell& cell) const {
    // Affixes wrap the base draw text, which has already passed OnGetDrawText; a password
    // character then masks everything by length, so "$" + "ab" shows as three mask characters.
    std::u16string text = textBefore_ + TRgCustomColumn::GetDrawText(cell) + textAfter_;
    if (passwordChar_) text.assign(text.size(), passwordChar_);
    return text;
}

int TRgTextColumn::GetTextFitWidth(ICanvas& canvas, std::u16string_view text) const {
    // Measures the text as given, with no encoding round trip, 5 of padding and no minimum.
    return WideTextWidth(canvas, text) + 5;
}

TRgCustomNumberColumn::TRgCustomNumberColumn() {
    // The separator is copied from the local settings once, at construction.
    DecimalSeparator = LocalSettings().DecimalSeparator();
    DefaultValue = u"0";
    SortType = stNumeric;
    SetColumnKind(4);
}

std::u16string TRgCustomNumberColumn::GetDrawText(TCell& cell) const {
    double value = cell.AsFloat();
    std::u16string text;
    // Exact comparison: only a value equal to emptyValue_ shows emptyCaption_, and that caption
    // gets no affixes.
    if (hideWhenEmpty_ && value == emptyValue_) {
        text = emptyCaption_;
    } else {
        const TFormatSettings& fs = SettingsOf(cell);
        // FloatToText without a mask, FormatFloatMask with one; both use the cell's own format
        // settings.
        text = textBefore_ + (formatMask_.empty() ? FloatToText(value, fs) : FormatFloatMask(formatMask_, value, fs)) +
               textAfter_;
    }
    // The base GetDrawText is not called, so the handler runs once and sees the fully formatted
    // text.
    if (OnGetDrawText) OnGetDrawText(const_cast<TRgCustomNumberColumn*>(this), text);
    return text;
}

bool TRgCustomNumberColumn::IsEditKey(char16_t key) const {
    // Digits are always accepted; signs and the column's own DecimalSeparator only when
    // EditOptions allows them.
    if (key >= u'0' && key <= u'9') return true;
    if ((key == u'+' || key == u'-') && (EditOptions & eoAllowSigns)) return true;
    return key == DecimalSeparator && (EditOptions & eoAllowFloat);
}

void TRgCustomNumberColumn::Assign(const TRgCustomColumn& source) {
    TRgCustomColumn::Assign(source);
    if (auto* number = dynamic_cast<const TRgCustomNumberColumn*>(&source)) {
        EditOptions = number->EditOptions;
        Max = number->Max;
        Min = number->Min;
        DecimalSeparator = number->DecimalSeparator;
        SetEmptyCaption(number->emptyCaption_);
        SetEmptyValue(number->emptyValue_);
        SetFormatMask(number->formatMask_);
        SetHideWhenEmpty(number->hideWhenEmpty_);
        SetTextAfter(number->textAfter_);
        SetTextBefore(number->textBefore_);
    }
}

// Number columns start right-aligned.
TRgNumberColumn::TRgNumberColumn() { SetAlignment(taRightJustify); }

void TRgNumberColumn::Assign(const TRgCustomColumn& source) {
    TRgCustomNumberColumn::Assign(source);
    if (auto* number = dynamic_cast<const TRgNumberColumn*>(&source)) {
        ButtonCaption = number->ButtonCaption;
        Increment = number->Increment;
        Precision = number->Precision;
        ShowButton = number->ShowButton;
        SpinButtons = number->SpinButtons;
        OnButtonClick = number->OnButtonClick;
    }
}

TRgRateColumn::TRgRateColumn() {
    DefaultValue = u"0";
    SortType = stNumeric;
    SetColumnKind(7);
}

void TRgRateColumn::Assign(const TRgCustomColumn& source) {
    // A rate column copies only base fields and its own; it does not derive from the number
    // columns.
    TRgCustomColumn::Assign(source);
    if (auto* rate = dynamic_cast<const TRgRateColumn*>(&source)) {
        SetMax(rate->max_);
        SetTransparent(rate->transparent_);
        SetHideWhenEmpty(rate->hideWhenEmpty_);
        SetGlyph(rate->glyph_);
        SetEmptyGlyph(rate->emptyGlyph_);
    }
}

void TRgRateColumn::SetTransparent(bool value) {
    transparent_ = value;
    // Transparent copies are rebuilt from the current glyphs when turned on and dropped when
    // turned off.
    glyphClear_ = value ? ClearedByCorner(glyph_) : TBitmap32{};
    emptyGlyphClear_ = value ? ClearedByCorner(emptyGlyph_) : TBitmap32{};
    Repaint(cbCells);
}

void TRgRateColumn::SetGlyph(const TBitmap32& value) {
    glyph_ = value;
    // The cleared copy follows the glyph only while transparent_ is set.
    glyphClear_ = transparent_ ? ClearedByCorner(glyph_) : TBitmap32{};
    Repaint(cbCells);
}

void TRgRateColumn::SetEmptyGlyph(const TBitmap32& value) {
    emptyGlyph_ = value;
    emptyGlyphClear_ = transparent_ ? ClearedByCorner(emptyGlyph_) : TBitmap32{};
    Repaint(cbCells);
}

TBitmap32 ClearedByCorner(const TBitmap32& image) {
    // Works on a copy; the source image is left as it is.
    TBitmap32 out = image;
    TImageView32 view = out.View();
    // An empty image comes back unchanged.
    if (view.Empty()) return out;
    const std::uint8_t* corner = view.Pixel(0, view.Height - 1);
    std::uint8_t b = corner[0], g = corner[1], r = corner[2];
    for (int y = 0; y < view.Height; ++y)
        for (int x = 0; x < view.Width; ++x) {
            std::uint8_t* px = view.Pixel(x, y);
            // Bytes are read as blue, green, red, alpha; any alpha already there is replaced by 0
            // for corner-coloured pixels and 255 for all others.
            px[3] = (px[0] == b && px[1] == g && px[2] == r) ? 0 : 255;
        }
    return out;
}

// --- TRgColumns

TRgColumns::~TRgColumns() {
    // The host is reset first, so removing columns during destruction calls no host callbacks.
    Host = TColumnListHost{};
    Clear();
}

TRgCustomColumn* TRgColumns::Add(std::unique_ptr<TRgCustomColumn> column) {
    TRgCustomColumn* raw = column.get();
    // The list takes ownership; the column goes to the end of both the owning list and the display
    // order.
    raw->list_ = this;
    items_.push_back(std::move(column));
    positions_.push_back(raw);
    raw->position_ = static_cast<int>(positions_.size()) - 1;
    if (raw->parentFont_) raw->font_ = gridFont_;
    UpdatePositions(false);
    AutoSizeColumns();
    lastAdded_ = raw;
    // Code 0 with the new index marks an insertion; Remove sends code 1 with the owning index.
    if (Host.OnStructureChange) Host.OnStructureChange(0, Count() - 1, 0);
    if (Host.OnAfterStructureChange) Host.OnAfterStructureChange();
    return raw;
}

void TRgColumns::Remove(TRgCustomColumn* column) {
    int index = IndexOf(column);
    // A column not in this list is ignored.
    if (index < 0) return;
    // Held in owned until the function ends, so the column is destroyed only after the list stops
    // referring to it.
    std::unique_ptr<TRgCustomColumn> owned = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    // The host is told before positions_ drops the column.
    if (Host.OnStructureChange) Host.OnStructureChange(1, index, 0);
    positions_.erase(std::find(positions_.begin(), positions_.end(), column));
    if (lastAdded_ == column) lastAdded_ = nullptr;
    owned->list_ = nullptr;
    // During Clear the per-removal layout and after-change callbacks are skipped.
    if (!clearing_) {
        // Renumbering is needed because the columns after the removed one shift down.
        UpdatePositions(true);
        AutoSizeColumns();
        if (Host.OnAfterStructureChange) Host.OnAfterStructureChange();
    }
}

void TRgColumns::Clear() {
    clearing_ = true;
    while (!items_.empty()) Remove(items_.back().get());
    clearing_ = false;
    // With no columns left, the fixed width and recorded shares are reset.
    fixedWidth_ = 0;
    autoShares_ = {};
}

int TRgColumns::IndexOf(const TRgCustomColumn* column) const {
    // Searches the owning order, not the display order.
    for (size_t k = 0; k < items_.size(); ++k)
        if (items_[k].get() == column) return static_cast<int>(k);
    return -1;
}

int TRgColumns::VisibleCount() const {
    return static_cast<int>(std::count_if(positions_.begin(), positions_.end(), [](auto* c) { return c->Visible(); }));
}

int TRgColumns::TotalWidth() const {
    int sum = 0;
    for (auto* c : positions_)
        if (c->Visible()) sum += c->Width();
    return sum;
}

TRgCustomColumn* TRgColumns::FirstVisible() const {
    for (auto* c : positions_)
        if (c->Visible() && c->Enabled) return c;
    return nullptr;
}

TRgCustomColumn* TRgColumns::LastVisible() const {
    for (auto it = positions_.rbegin(); it != positions_.rend(); ++it)
        if ((*it)->Visible() && (*it)->Enabled) return *it;
    return nullptr;
}

void TRgColumns::Move(int from, int to) {
    if (positions_.empty()) return;
    int last = static_cast<int>(positions_.size()) - 1;
    // Both indexes are clamped into range, and the notice carries the clamped source index.
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    TRgCustomColumn* moved = positions_[static_cast<size_t>(from)];
    positions_.erase(positions_.begin() + from);
    positions_.insert(positions_.begin() + to, moved);
    UpdatePositions(true);
    moved->Notify(cnMoved, from);
}

void TRgColumns::UpdatePositions(bool renumber) {
    fixedWidth_ = 0;
    // fixedWidth_ sums only the visible columns among the first fixedCount_ positions.
    for (int k = 0; k < fixedCount_ && k < static_cast<int>(positions_.size()); ++k)
        if (positions_[static_cast<size_t>(k)]->Visible()) fixedWidth_ += positions_[static_cast<size_t>(k)]->Width();
    // Indicator shown, widths 50, hidden, 30 give lefts 12 and 62 and visible indexes 0, -1, 1; a
    // hidden column keeps its old left_.
    int left = Host.IndicatorShown ? 12 : 0, visibleIndex = 0;
    for (size_t k = 0; k < positions_.size(); ++k) {
        TRgCustomColumn* c = positions_[k];
        if (c->Visible()) {
            c->left_ = left;
            c->visibleIndex_ = visibleIndex++;
            left += c->Width();
        } else {
            c->visibleIndex_ = -1;
        }
        if (renumber) c->position_ = static_cast<int>(k);
    }
}

// Edges are client coordinates: the columns start after the indicator when
// it shows, and the auto-size columns end at the client's right edge.
void TRgColumns::AutoSizeColumns(TRgCustomColumn* from, bool afterOptions) {
    // Without a from column the pass covers every position, starting after the indicator's 12 when
    // shown.
    int start = 0, left = Host.IndicatorShown ? 12 : 0;
    if (from) {
        // A column not in positions_ gives pos equal to the size, which leaves nothing to resize.
        int pos = static_cast<int>(std::find(positions_.begin(), positions_.end(), from) - positions_.begin());
        if (afterOptions) {
            // After an options change the column itself may have become auto-size, so it is
            // included.
            start = pos;
            left = from->Left();
        } else {
            start = pos + 1;
            // Otherwise only the columns after it resize, starting at its right edge, or its left
            // when hidden.
            left = from->Visible() ? from->Left() + from->Width() : from->Left();
        }
    }
    std::vector<TRgCustomColumn*> autoColumns;
    std::vector<int> widths;
    AutoColumnsFrom(static_cast<size_t>(std::max(start, 0)), autoColumns, widths);
    if (autoColumns.empty()) return;
    double fixed = 0;
    // Only visible non-auto columns from start on count here; those before start are already
    // inside left.
    for (size_t k = static_cast<size_t>(std::max(start, 0)); k < positions_.size(); ++k) {
        const TRgCustomColumn* c = positions_[k];
        if (c->Visible() && !(c->Options() & coAutoSize)) fixed += c->Width();
    }
    const bool allColumns = from == nullptr;
    std::vector<double> weights(widths.begin(), widths.end());
    // A full pass reuses the saved weights while the same auto columns still have the widths
    // recorded last time, so rounding does not drift the shares.
    if (allColumns && AutoSharesHold()) weights = autoShares_.Weights;
    double autoWidth = 0;
    for (double w : weights) autoWidth += w;
    // Free width can be negative; SetWidthInternal then lifts each width to MinWidth.
    double freeWidth = Host.ClientWidth() - left - fixed;
    double remainder = 0;
    TRgCustomColumn* lastTruncated = nullptr;
    for (size_t k = 0; k < autoColumns.size(); ++k) {
        // Fractions carry over: free 100 with three equal weights gives 33.33 each, widths 33, 33,
        // 34, and the carry reaching 1 (within 1e-9) adds the pixel.
        double share = autoWidth == 0 ? 0 : freeWidth * weights[k] / autoWidth;
        double whole = std::trunc(share);
        remainder += share - whole;
        int width = static_cast<int>(whole);
        if (remainder >= 1 - 1e-9) {
            ++width;
            remainder -= 1;
        } else {
            lastTruncated = autoColumns[k];
        }
        autoColumns[k]->SetWidthInternal(width);
    }
    // A leftover above 0.001 goes to the last column that got no carried pixel.
    if (remainder > 0.001 && lastTruncated) lastTruncated->SetWidthInternal(lastTruncated->Width() + 1);
    // Only a full pass records shares, using the widths after MinWidth clamping.
    if (allColumns) {
        autoShares_.Columns = autoColumns;
        autoShares_.Weights = std::move(weights);
        autoShares_.Widths.clear();
        for (const TRgCustomColumn* c : autoColumns) autoShares_.Widths.push_back(c->Width());
    }
}

void TRgColumns::AutoColumnsFrom(size_t start, std::vector<TRgCustomColumn*>& columns, std::vector<int>& widths) const {
    for (size_t k = start; k < positions_.size(); ++k) {
        TRgCustomColumn* c = positions_[k];
        // Hidden columns are skipped, so they neither receive nor weigh a share.
        if (c->Visible() && (c->Options() & coAutoSize)) {
            columns.push_back(c);
            widths.push_back(c->Width());
        }
    }
}

bool TRgColumns::AutoSharesHold() const {
    std::vector<TRgCustomColumn*> columns;
    std::vector<int> widths;
    AutoColumnsFrom(0, columns, widths);
    // Shares hold only for the same auto columns, in the same order, with the same widths as last
    // recorded.
    return columns == autoShares_.Columns && widths == autoShares_.Widths;
}

void TRgColumns::SetFixedCount(int count) {
    // The fixed count is clamped into 0 to Count.
    fixedCount_ = std::clamp(count, 0, Count());
    UpdatePositions(false);
}

// Old 400 and new 450 give diff 50: a right-anchored slide moves left by 50, one anchored both
// sides grows 50 wider.
void TRgColumns::ShiftSlides(int oldWidth, int newWidth) {
    int diff = newWidth - oldWidth;
    for (auto& c : items_) {
        if (!(c->SlideAnchors & akRight)) continue;
        if (c->SlideAnchors & akLeft) c->SlideBounds.SetWidth(c->SlideBounds.Width() + diff);
        else c->SlideBounds.SetLeft(c->SlideBounds.Left() + diff);
    }
}

void TRgColumns::SetGridFont(const FontSpec& font) {
    gridFont_ = font;
    // Only parent-font columns follow the grid font.
    for (auto& c : items_)
        if (c->parentFont_) c->TakeParentFont(font);
}

void TRgColumns::ChangeScale(int M, int D) {
    // Equal factors or a non-positive divisor change nothing.
    if (M == D || D <= 0) return;
    auto scaled = [M, D](int value) { return MulDivRound(value, M, D); };
    auto scaledFont = [&](FontSpec font) {
        font.Height = scaled(font.Height);
        return font;
    };
    // The auto-size columns keep their shares through the scaling of each
    // width by itself: those of the last share over all columns while they
    // hold, else the widths they have now.
    if (!AutoSharesHold()) {
        // Shares rebuilt from the current widths, which also serve as weights.
        autoShares_ = {};
        AutoColumnsFrom(0, autoShares_.Columns, autoShares_.Widths);
        autoShares_.Weights.assign(autoShares_.Widths.begin(), autoShares_.Widths.end());
    }
    gridFont_ = scaledFont(gridFont_);
    for (auto& c : items_) {
        // Parent-font columns take the scaled grid font; others have their own font scaled.
        if (c->parentFont_) c->TakeParentFont(gridFont_);
        else c->SetFont(scaledFont(c->font_));
        c->Header.SetFont(scaledFont(c->Header.Font()));  // its own, shown or kept for later
        // MulDivRound rounds: factors 144/96 turn 100 into 150.
        c->MinWidth = scaled(c->MinWidth);
        c->DefaultWidth = scaled(c->DefaultWidth);
        // Each width by itself: the auto-sized columns share the new width
        // once all are scaled.
        c->SetWidthInternal(scaled(c->Width()));
        TRgSlideBounds& b = c->SlideBounds;
        // The edges rather than the sizes: cells that meet still meet.
        const int left = scaled(b.Left()), top = scaled(b.Top()), right = scaled(b.Right()),
                  bottom = scaled(b.Bottom());
        b.SetLeft(left);
        b.SetTop(top);
        b.SetWidth(right - left);
        b.SetHeight(bottom - top);
    }
    std::vector<TRgCustomColumn*> columns;
    // The scaled widths are recorded with the kept weights, so the full pass below finds the
    // shares holding and reuses them.
    autoShares_.Widths.clear();
    AutoColumnsFrom(0, columns, autoShares_.Widths);
    AutoSizeColumns();
}

TColumnAttrs TRgColumns::ColumnAttrs(int index) const {
    const TRgCustomColumn* c = Item(index);
    // The index goes to Item unchecked.
    return {c->ColumnKind, c->Color(), c->Font().Style, c->Font().Color};
}

void TRgColumns::ColumnNotice(TRgCustomColumn* column, int code, int parameter) {
    // Notices go only to the host's OnColumnChange hook, when set.
    if (Host.OnColumnChange) Host.OnColumnChange(column, code, parameter);
}

// --- float patterns

std::u16string FormatFloatMask(const std::string& maskText, double value, const TFormatSettings& fs) {
    // Only the section before the first ';' is used; negative and zero values format with the same
    // section.
    std::string mask = maskText.substr(0, maskText.find(';'));
    size_t first = mask.find_first_of("0#"), last = mask.find_last_of("0#");
    // A mask with no '0' or '#' placeholder, or a non-finite value, falls back to FloatToText.
    if (first == std::string::npos || !std::isfinite(value)) return FloatToText(value, fs);
    // Prefix is the literal text before the first placeholder, suffix after the last, body
    // everything in between.
    std::string prefix = mask.substr(0, first), suffix = mask.substr(last + 1), body = mask.substr(first, last - first + 1);
    size_t point = mask.find('.');
    auto unquote = [](std::string t) {
        // Quote characters are dropped and the text between them kept.
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\'' || c == '"'; }), t.end());
        return t;
    };
    prefix = unquote(prefix);
    suffix = unquote(suffix);
    std::string intPart = body, fracPart;
    // A point counts only between the first and last placeholders.
    if (point != std::string::npos && point > first && point < last) {
        intPart = body.substr(0, point - first);
        fracPart = body.substr(point - first + 1);
    }
    // '0' forces a digit, '#' allows one: "#,##0.0#" gives minInt 1, minFrac 1, maxFrac 2 and
    // grouping.
    int minInt = static_cast<int>(std::count(intPart.begin(), intPart.end(), '0'));
    int minFrac = static_cast<int>(std::count(fracPart.begin(), fracPart.end(), '0'));
    int maxFrac = minFrac + static_cast<int>(std::count(fracPart.begin(), fracPart.end(), '#'));
    bool thousands = intPart.find(',') != std::string::npos;
    char buf[400];
    // Ties round away from zero, as number formatting does for display.
    double scaled = std::fabs(value) * std::pow(10.0, maxFrac);
    // Below 1e15 rounding is done here, half away from zero: 0.125 with maxFrac 2 scales to 12.5,
    // rounds to 13, prints 0.13.
    if (scaled < 1e15) std::snprintf(buf, sizeof buf, "%.*f", maxFrac, std::round(scaled) / std::pow(10.0, maxFrac));
    else std::snprintf(buf, sizeof buf, "%.*f", maxFrac, std::fabs(value));
    std::string digits = buf, whole = digits.substr(0, digits.find('.')), frac;
    if (maxFrac > 0) frac = digits.substr(digits.find('.') + 1);
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
    // With no forced integer digits a lone "0" vanishes, so "#.##" shows 0.5 as ".5".
    if (whole == "0" && minInt == 0) whole.clear();
    if (static_cast<int>(whole.size()) < minInt) whole = std::string(static_cast<size_t>(minInt) - whole.size(), '0') + whole;
    if (thousands) {
    }
    // The sign appears only when a non-zero digit shows, so -0.001 under "0.00" prints "0.00".
    bool negative = value < 0 && (whole.find_first_not_of('0') != std::string::npos || frac.find_first_not_of('0') != std::string::npos);
    // The sign goes before a literal prefix, as the system's number
    // formatting puts it; groups take the locale's separator.
    std::u16string out;
    if (negative) out.push_back(u'-');
    out += Latin1ToUtf16(prefix);
    for (size_t k = 0; k < whole.size(); ++k) {
        // Separators go before each group of three counted from the right: "1234567" gets them at
        // k 1 and 4, giving 1,234,567.
        if (thousands && k > 0 && (whole.size() - k) % 3 == 0) out.push_back(fs.ThousandSeparator);
        out.push_back(static_cast<char16_t>(whole[k]));
    }
    if (!frac.empty()) {
        out.push_back(fs.DecimalSeparator);
        out += Latin1ToUtf16(frac);
    }
    out += Latin1ToUtf16(suffix);
    return out;
}

}  // namespace ad::grid
