/*
 * Defines the cursor getters from the header's list, so one new row there adds both declaration
 * and definition.
 */
#include "graphics/Cursors.h"

#include "graphics/CIconCursor.h"
#include "graphics/CWaitCursor.h"

namespace Dravon {

// Each expansion owns its static, so callers share one object and must not delete it.
#define DRAVON_DEFINE_CURSOR_GETTER(number, name) \
    CCursor* name()                                \
    {                                              \
        static CIconCursor cursor(short(number));  \
        return &cursor;                            \
    }
DRAVON_ICON_CURSORS(DRAVON_DEFINE_CURSOR_GETTER)
#undef DRAVON_DEFINE_CURSOR_GETTER

CCursor* WaitCursor()
{
    static CWaitCursor cursor;
    return &cursor;
}

CCursor* AnimatedWaitCursor()
{
    static CWaitCursor cursor;
    return &cursor;
}

} // namespace Dravon
