#pragma once

namespace Dravon {

class CSystemPort;

// The base of the button, flyout and frame graphics that ports draw: a
// graphic draws itself into a port (CSystemPort::DrawGraphic).
class CGraphic {
public:
    virtual ~CGraphic();
    virtual void Draw(CSystemPort& port) const = 0;

protected:
    CGraphic() = default;
    CGraphic(CGraphic const&) = default;
    CGraphic& operator=(CGraphic const&) = default;
};

} // namespace Dravon
