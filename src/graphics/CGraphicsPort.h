#pragma once

namespace Dravon {

// The root of the drawing ports.
class CGraphicsPort {
public:
    virtual ~CGraphicsPort() = default;

protected:
    CGraphicsPort() = default;
    CGraphicsPort(CGraphicsPort const&) = default;
    CGraphicsPort& operator=(CGraphicsPort const&) = default;
};

} // namespace Dravon
