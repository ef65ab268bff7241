// TSkBorderPart: the form's border window (the extended border drawn
// around the form by a layered window of its own). It keeps the border
// object, says whether the form wants one and whether one is about to come,
// and makes, updates and frees it. Where the form cannot have one (Wine
// hands it to a window manager) it puts the skin's frame on the form's own
// window instead.
// The provider owns one.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "base/Geometry.h"
#include "framework/Controls.h"

#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkBorderForm;
class TSkinProvider;

// WINDOWPOS flag the system sets on a minimise, maximise or restore.
inline constexpr UINT kWindowStateChanged = 0x8000;

class TSkBorderPart : public TSkProviderPart {
public:
    explicit TSkBorderPart(TSkinProvider& owner);
    ~TSkBorderPart();

    // The border object, null while the form wears its own frame.
    TSkBorderForm* Form() const { return borderForm_.get(); }
    // Makes or frees the extended border as the form, the manager and the
    // skin allow (enable: the manager's ExtendedBorders).
    void UpdateBorderForm(bool enable);
    bool BorderFormWanted();
    // No border window yet, but one will come when the form shows or moves:
    // the form's shape is then the one under the border window.
    bool BorderFormComing();
    // The border object, its window made when the form shows.
    void MakeBorderForm();
    // The border object and its window gone, nothing else touched.
    void Free();
    // With the manager's NativeBordersMaximized a maximised form wears the
    // system's border: the extended border (or the skin's frame worn in its
    // own window) goes while it is maximised and comes back once it is
    // restored. Nothing without that option, or when it is as it should be.
    void FollowZoom();
    // A move or size ended: the shown glow windows repaint. Passed on first.
    void WMExitSizeMove(TMessage& m);
    // The form is being sized: the border window follows without a repaint. Passed on first.
    void WMSizing(TMessage& m);

    // ---- The skin's frame worn by the form's own window ----
    // Where Wine hands the form to a window manager there is no border window
    // (TSkBorderForm::StaysWithItsForm) and the window shows undecorated: its
    // own frame then takes the skin's border widths and title height, which
    // elsewhere the border window shows around it.
    bool SkinFrameWanted();
    // The sides of the frame the window wears now; null while it wears the system's.
    const TMargins* WornFrame() const;
    // Puts the skin's frame on or takes it off as wanted now (on false: off),
    // the client keeping its size and its place on the screen.
    void UpdateWornFrame(bool on = true);
    // The client area inside the frame the window wears. Passed on first.
    void WMNCCalcSize(TMessage& m);

private:
    // What the form wants of an extended border, whoever shows it.
    bool SkinFrameOfStyle();
    // The sides of the system's frame for the window's style.
    TMargins SystemFrameSides();

    std::unique_ptr<TSkBorderForm> borderForm_;
    HWND wornWnd_ = nullptr;         // the window the worn frame is on
    std::optional<TMargins> worn_;   // its sides; none: the system's frame
};

}  // namespace ad::skin::forms
