/*
 * Steps a frame counter through 0 to 7 and looks up the matching watch cursor in a table, so
 * repeated Set calls animate the cursor.
 */
#include "graphics/CWaitCursor.h"

#include "graphics/Cursors.h"

namespace Dravon {

void CWaitCursor::Set()
{
    mFrame = (mFrame + 1) & 7;
    SetCursor(mFrame);
}

void CWaitCursor::Reset()
{
    mFrame = 0;
    Watches1Cursor()->Set();
}

void CWaitCursor::SetCursor(unsigned int frame)
{
    static CCursor* (*const watches[])() = {Watches1Cursor, Watches2Cursor, Watches3Cursor, Watches4Cursor,
                                             Watches5Cursor, Watches6Cursor, Watches7Cursor, Watches8Cursor};
    watches[frame < 8 ? frame : 0]()->Set();
}

} // namespace Dravon
