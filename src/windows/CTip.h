#pragma once

namespace Dravon {

// Tooltips: the help text a view shows while the mouse rests on it.
class CTip {
public:
    // Turns tooltips on or off for the whole process (on at start).
    static void SetTipsEnabled(bool enabled);
    static bool TipsEnabled();
    // Hides the current tip and forgets it (no tip is ever current yet).
    static void ClearCurrentTip();
};

} // namespace Dravon
