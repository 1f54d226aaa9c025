#pragma once

#include "core/CPointD.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

// The live mouse, in global coordinates (origin at the top left of the main
// screen, y downwards). No instances.
class CMouse {
public:
    CMouse() = delete;

    static CPointD Location();
    static void Location(CPointD& where) { where = Location(); }
    // Whether the left, right or another button is down now.
    static bool ButtonDown();

    // Waits up to `timeout` seconds for the mouse to move or a button to
    // go up (the event stays queued; of a run of drags one is used up),
    // puts where the mouse is in `where` and answers whether a button is
    // still down: false at once when a release is queued. With nothing
    // arriving it answers false while a button press or release is queued,
    // as the button then will not stay down.
    static bool TrackMouseLocation(double timeout, CPointD& where);

    // Where a positioned event happened, made global: a location in a
    // window's base coordinates goes on the screen first.
    static CPointD EventLocation(plat::ui::Event const& event);
};

} // namespace Dravon
