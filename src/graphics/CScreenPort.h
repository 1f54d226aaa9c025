#pragma once

#include "core/Forward.h"
#include "graphics/CSystemPort.h"

namespace Dravon {

// A port that shows on a screen and knows where: three coordinate spaces
// meet here,
//
//   port      (0, 0) at the port's top left, y down
//   drawing   port + origin
//   global    screen coordinates (top left of the main screen, y down);
//             the port's top left lies at GetGlobalOrigin()
//
// and four families of conversions move points, rectangles (whole, size
// kept) and regions between them, in place. The double forms take the
// integer offset as doubles.
class CScreenPort : public CSystemPort {
public:
    // GetPortBounds moved by PortToGlobalOffset.
    virtual void GetGlobalBounds(CRectL& bounds) const;
    // GetGlobalOrigin().
    virtual CPointL PortToGlobalOffset() const;
    // GetGlobalOrigin() less GetOrigin().
    virtual CPointL DrawToGlobalOffset() const;

    void PortToGlobal(CPointL& point) const;
    void PortToGlobal(CPointD& point) const;
    void PortToGlobal(CRectL& rect) const;
    void PortToGlobal(CRectD& rect) const;
    void PortToGlobal(CRegion& region) const;
    void GlobalToPort(CPointL& point) const;
    void GlobalToPort(CPointD& point) const;
    void GlobalToPort(CRectL& rect) const;
    void GlobalToPort(CRectD& rect) const;
    void GlobalToPort(CRegion& region) const;
    void DrawToGlobal(CPointL& point) const;
    void DrawToGlobal(CPointD& point) const;
    void DrawToGlobal(CRectL& rect) const;
    void DrawToGlobal(CRectD& rect) const;
    void DrawToGlobal(CRegion& region) const;
    void GlobalToDraw(CPointL& point) const;
    void GlobalToDraw(CPointD& point) const;
    void GlobalToDraw(CRectL& rect) const;
    void GlobalToDraw(CRectD& rect) const;
    void GlobalToDraw(CRegion& region) const;
};

} // namespace Dravon
