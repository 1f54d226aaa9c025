#pragma once

#include "plat/ui/TextField.h"

namespace Dravon {

// The tip window's text field: the platform's label, with a light frame
// drawn over whatever part of it is drawn.
class STRAVELLToolTipTextField : public plat::ui::TextField {
public:
    explicit STRAVELLToolTipTextField(plat::ui::Rect frame);

    // The field, then a one-point frame around `dirty` in calibrated white
    // 0.925.
    void drawRect(plat::ui::Rect dirty) override;
};

} // namespace Dravon
