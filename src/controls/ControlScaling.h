#pragma once

#include "views/CView.h"

namespace Dravon {

// A control made in code scales with the interface's font only inside a
// parent that keeps the font scale for its reserved children (it answers
// ReservedQuery and scales itself); elsewhere it opts out.
inline void ScaleOnlyUnderAScalingParent(CView const& parent, CView& control)
{
    if (!parent.ReservedQuery() || parent.NoScaleUIForFont())
        control.SetNoScaleUIForFont(true);
}

} // namespace Dravon
