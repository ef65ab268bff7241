// TSkBorderPart: the form's border window (the extended border drawn
// around the form by a layered window of its own). It keeps the border
// object, says whether the form wants one and whether one is about to come,
// and makes, updates and frees it.
// The provider owns one.
#pragma once

#include <memory>

#include "framework/Controls.h"

#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkBorderForm;
class TSkinProvider;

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
    // A move or size ended: the shown glow windows repaint. Passed on first.
    void WMExitSizeMove(TMessage& m);
    // The form is being sized: the border window follows without a repaint. Passed on first.
    void WMSizing(TMessage& m);

private:
    std::unique_ptr<TSkBorderForm> borderForm_;
};

}  // namespace ad::skin::forms
