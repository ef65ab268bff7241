// The small objects a skin provider owns for its title: the added title text,
// the form header band, the system menu's extra sub-menu, the title icon and
// the user's title buttons (hit codes 1000 + index, laid out right of the
// system buttons) with their run-time state; a title button is the Sender of
// its own events. All but the sub-menu are held by the title settings
// (SkinTitleSettings.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Bitmap32.h"
#include "base/Geometry.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/Menus.h"
#include "skin/engine/win/SkThreadedTimer.h"

namespace ad::skin::forms {

// Text drawn after the form's caption, in its own font.
struct TSkAddedTitle {
    TFont Font;
    std::string Text;
    bool ShowMainCaption = true;
};

// A band of the FORMHEADER section below the title.
struct TSkFormHeader {
    int AdditionalHeight = 0;
};

// Where the extra sub-menu stands in the skinned system menu: first, last
// (after a separator) or just above Close.
enum class TSkMenuItemPos { ipTop, ipBottom, ipBeforeClose };

// An extra sub-menu of the skinned system menu: copies of PopupMenu's items
// under Caption (shown only with both).
struct TSkSysSubMenu {
    std::string Caption;
    TPopupMenu* PopupMenu = nullptr;  // not owned
    TSkMenuItemPos Position = TSkMenuItemPos::ipBeforeClose;
};

// The icon at the left of the title.
struct TSkinTitleIcon {
    std::shared_ptr<TBitmap32> Glyph;  // empty: the form's icon
    int Height = 0;                    // 0: from the caption height
    int Width = 0;
    bool Visible = true;
};

// A user title button's run-time state, which the caption buttons keep.
struct TSkTitleButtonRun {
    int State = 0;  // 0 normal, 1 hot, 2 pressed
    TRect Rect;     // window-image coordinates, set by the title layout
    std::unique_ptr<TSkThreadedTimer> Animation;
};

// A user button in the title, right of the system buttons. Its events get
// the button itself as Sender, so that one handler can serve several buttons.
class TSkinTitleButton : public TObject {
public:
    bool Enabled = true;
    std::shared_ptr<TBitmap32> Glyph;
    std::string Hint;
    std::string Name;
    bool UseSkinData = true;
    bool Visible = true;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TSkTitleButtonRun Run;
};

// The title buttons in their order. Each button is held shared, so a button
// stays where it is while others are added, and one whose event is running
// stays alive until the event returns although the event cleared the list.
class TSkinTitleButtons {
    using TItems = std::vector<std::shared_ptr<TSkinTitleButton>>;

public:
    class const_iterator {
    public:
        explicit const_iterator(TItems::const_iterator at) : at_(at) {}
        const TSkinTitleButton& operator*() const { return **at_; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        TItems::const_iterator at_;
    };

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const TSkinTitleButton& operator[](size_t index) const { return *items_[index]; }
    TSkinTitleButton& operator[](size_t index) { return *items_[index]; }
    // The button at index; std::out_of_range past the end.
    TSkinTitleButton& at(size_t index) { return *items_.at(index); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }
    void push_back(TSkinTitleButton button) { items_.push_back(std::make_shared<TSkinTitleButton>(std::move(button))); }
    void clear() { items_.clear(); }
    // The button at index, kept alive by the caller for as long as it holds it.
    std::shared_ptr<TSkinTitleButton> Hold(size_t index) const { return items_[index]; }

private:
    TItems items_;
};

// Runs one of a title button's mouse events, when assigned, with the button
// as Sender. The handler may add or clear the title buttons or reassign its
// own event: the button and a copy of the handler live until it returns.
inline void FireTitleButtonEvent(std::shared_ptr<TSkinTitleButton> button, TMouseEvent TSkinTitleButton::*event,
                                 int x, int y) {
    const TMouseEvent handler = (*button).*event;
    if (handler) handler(button.get(), TMouseButton::mbLeft, 0, x, y);
}

}  // namespace ad::skin::forms
