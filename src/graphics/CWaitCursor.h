#pragma once

#include "graphics/CCursor.h"

namespace Dravon {

// The animated wait cursor: eight watch cursors shown in turn. A new one
// stands at frame 7, so its first Set shows the first watch; each further
// Set shows the next and wraps after the eighth.
class CWaitCursor : public CCursor {
public:
    // frame = (frame + 1) AND 7, then that frame's watch.
    void Set() override;
    // Frame 0, and the first watch.
    void Reset() override;
    // Frames 1 to 7 show watches 2 to 8; 0 and any other value watch 1.
    static void SetCursor(unsigned int frame);

    unsigned int GetFrame() const { return mFrame; }

private:
    unsigned int mFrame = 7;
};

} // namespace Dravon
