// TSkSpeedButtonHandler: skins a speed button of the class library, a
// control without a window, by putting its own procedure in the button's
// WindowProc (and in its skin data, so that the engine's messages to the
// button reach it): the parent's paint of the button draws it from
// "SPEEDBUTTON" ("SPEEDBUTTON_SMALL" when flat) in the state it shows
// (pressed while pushed or held down), hot while the mouse is over it, with
// its glyph and caption laid out as the button asks. The previous WindowProc
// comes back when the skin is removed, when WM_DESTROY is performed on the
// button or when the handler is freed, whatever the button's geometry, as
// long as the procedure in place is still the handler's.
#pragma once

#include <memory>
#include <string>

#include "framework/ComCtrls.h"
#include "skin/adapters/SkSpeedButtonLayout.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::adapters {

class TSkSpeedButtonHandler {
public:
    // Hooks the button; data is the button's skin data (kept by the caller,
    // it outlives the handler); section is used when the data has none.
    TSkSpeedButtonHandler(TSpeedButton* button, const std::string& section, TSkinManager* manager,
                          TSkinCommonData* data);
    ~TSkSpeedButtonHandler();
    TSkSpeedButtonHandler(const TSkSpeedButtonHandler&) = delete;
    TSkSpeedButtonHandler& operator=(const TSkSpeedButtonHandler&) = delete;

    // The hook is gone (given back, or the button went).
    bool Detached() const { return detached_ || !button_.Get(); }
    TSpeedButton* Button() const { return button_.Get(); }
    // 0 normal, 1 hot, 2 pressed (down).
    int PaintState();
    // Glyph and caption inside the button for its current state.
    TSkSpeedButtonPlacement Placement();
    // Renders the button into its data's cache; false when nothing was drawn.
    bool Render();
    // Handlers alive in the process (leak checks).
    static int LiveCount();

private:
    // What the handler puts in the button's WindowProc. A layer that came
    // later may keep it beyond the handler: it then hands on to the
    // procedure the handler replaced.
    struct TLink {
        TSkSpeedButtonHandler* Handler;
        TWndMethod Previous;
    };
    struct THook {
        std::shared_ptr<TLink> Link;
        void operator()(TMessage& m) const {
            if (Link->Handler) Link->Handler->Proc(m);
            else if (Link->Previous) Link->Previous(m);
        }
    };
    void Proc(TMessage& m);
    void CallPrevious(TMessage& m);
    void Repaint();
    void Restore();

    TComponentLink<TSpeedButton> button_;
    TSkinManager* manager_;
    TSkinCommonData* data_;
    std::shared_ptr<TLink> link_;
    bool detached_ = false;
};

}  // namespace ad::skin::adapters
