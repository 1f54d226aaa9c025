#pragma once

#include "core/CRectL.h"
#include "graphics/CGraphic.h"
#include "graphics/EButtonState.h"
#include "graphics/EControlSize.h"

namespace Dravon {

// The small arrow of a flyout button: the icon of its state from the
// drawing tools' flyout set, or from the icon tab's flyout set for a small
// control, plotted into its bounds.
class CFlyoutGraphic : public CGraphic {
public:
    CFlyoutGraphic(EButtonState state, EControlSize size);
    CFlyoutGraphic(CRectL const& bounds, EButtonState state, EControlSize size);
    CFlyoutGraphic(CFlyoutGraphic const& other) = default;
    // Bounds and state; the control size stays.
    CFlyoutGraphic& operator=(CFlyoutGraphic const& other);
    ~CFlyoutGraphic() override;

    void Draw(CSystemPort& port) const override;

    // 14 x 7 for a small control, else 18 x 13.
    static int DefaultWidth(EControlSize size);
    static int DefaultHeight(EControlSize size);

    CRectL const& GetBounds() const { return mBounds; }
    void SetBounds(CRectL const& bounds) { mBounds = bounds; }
    EButtonState GetState() const { return mState; }
    void SetState(EButtonState state) { mState = state; }
    EControlSize GetControlSize() const { return mSize; }

private:
    CRectL mBounds;
    EButtonState mState;
    EControlSize mSize;
};

} // namespace Dravon
