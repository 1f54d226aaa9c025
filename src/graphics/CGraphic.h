#pragma once

namespace Dravon {

// The base of the button, flyout and frame graphics that ports draw.
class CGraphic {
public:
    virtual ~CGraphic();

protected:
    CGraphic() = default;
    CGraphic(CGraphic const&) = default;
    CGraphic& operator=(CGraphic const&) = default;
};

} // namespace Dravon
