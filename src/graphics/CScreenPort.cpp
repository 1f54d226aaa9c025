/*
 * Moves points, rectangles and regions in place between port, drawing and global coordinates. A
 * macro defines the four conversions for each of five value types. Opposite directions share one
 * virtual offset and differ only in the sign given to Move, so overriding an offset changes both
 * together.
 */
#include "graphics/CScreenPort.h"

#include "graphics/PortOffsets.h"

namespace Dravon {

// Every conversion is a move by an offset taken once or negated.
using port_offsets::Move;

void CScreenPort::GetGlobalBounds(CRectL& bounds) const
{
    GetPortBounds(bounds);
    Move(bounds, PortToGlobalOffset(), 1);
}

CPointL CScreenPort::PortToGlobalOffset() const { return GetGlobalOrigin(); }

CPointL CScreenPort::DrawToGlobalOffset() const
{
    CPointL offset = GetGlobalOrigin();
    // Drawing coordinates already include the origin, so it comes off: global origin 100 and
    // origin 30 give 70, and drawing 30 lands on 100.
    Move(offset, GetOrigin(), -1);
    return offset;
}

#define DRAVON_SCREEN_CONVERSIONS(Type)                                                                          \
    void CScreenPort::PortToGlobal(Type& value) const { Move(value, PortToGlobalOffset(), 1); }                  \
    void CScreenPort::GlobalToPort(Type& value) const { Move(value, PortToGlobalOffset(), -1); }                 \
    void CScreenPort::DrawToGlobal(Type& value) const { Move(value, DrawToGlobalOffset(), 1); }                  \
    void CScreenPort::GlobalToDraw(Type& value) const { Move(value, DrawToGlobalOffset(), -1); }

DRAVON_SCREEN_CONVERSIONS(CPointL)
DRAVON_SCREEN_CONVERSIONS(CPointD)
DRAVON_SCREEN_CONVERSIONS(CRectL)
DRAVON_SCREEN_CONVERSIONS(CRectD)
DRAVON_SCREEN_CONVERSIONS(CRegion)

#undef DRAVON_SCREEN_CONVERSIONS

} // namespace Dravon
