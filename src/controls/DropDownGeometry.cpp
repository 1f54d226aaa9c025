/*
 * Splits a control's rectangle into item and button parts and insets rectangles, negating in 64
 * bits so that the smallest int cannot overflow.
 */
#include "controls/DropDownGeometry.h"

#include <cstdint>

#include "graphics/ThemeMetrics.h"
#include "layout/LayoutSum.h"

namespace Dravon {

CRectL DropDownItemFrame(CRectL const& rect)
{
    CRectL frame = rect;
    frame.right = LayoutSum(rect.right, -std::int64_t(DropDownButtonWidth(rect.bottom - rect.top)));
    return frame;
}

CRectL DropDownButtonRect(CRectL const& rect)
{
    CRectL button = rect;
    // Starting where the item frame ends leaves neither gap nor overlap.
    button.left = DropDownItemFrame(rect).right;
    return button;
}

CRectL InsetBy(CRectL const& rect, int inset)
{
    return CRectL(LayoutSum(rect.left, inset), LayoutSum(rect.top, inset), LayoutSum(rect.right, -std::int64_t(inset)),
                  LayoutSum(rect.bottom, -std::int64_t(inset)));
}

} // namespace Dravon
