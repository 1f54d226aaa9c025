#include "graphics/CScreenPort.h"

#include <cstdint>

#include "core/CPointD.h"
#include "core/CRectD.h"
#include "core/CoordinateCast.h"

namespace Dravon {
namespace {

// Every conversion is a move by an offset taken once or negated.
int Moved(int value, int by, int sign) { return SaturateToInt32(std::int64_t(value) + sign * std::int64_t(by)); }

void Move(CPointL& point, CPointL const& by, int sign)
{
    point = CPointL(Moved(point.x, by.x, sign), Moved(point.y, by.y, sign));
}

void Move(CPointD& point, CPointL const& by, int sign)
{
    point = CPointD(point.x + sign * double(by.x), point.y + sign * double(by.y));
}

void Move(CRectL& rect, CPointL const& by, int sign)
{
    rect = CRectL(Moved(rect.left, by.x, sign), Moved(rect.top, by.y, sign), Moved(rect.right, by.x, sign),
                  Moved(rect.bottom, by.y, sign));
}

void Move(CRectD& rect, CPointL const& by, int sign)
{
    double const dx = sign * double(by.x), dy = sign * double(by.y);
    rect = CRectD(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

void Move(CRegion& region, CPointL const& by, int sign)
{
    region.Offset(Moved(0, by.x, sign), Moved(0, by.y, sign));
}

} // namespace

void CScreenPort::GetGlobalBounds(CRectL& bounds) const
{
    GetPortBounds(bounds);
    Move(bounds, PortToGlobalOffset(), 1);
}

CPointL CScreenPort::PortToGlobalOffset() const { return GetGlobalOrigin(); }

CPointL CScreenPort::DrawToGlobalOffset() const
{
    CPointL offset = GetGlobalOrigin();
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
