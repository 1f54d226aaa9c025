#pragma once

#include "core/CLifeline.h"
#include "core/CPointL.h"
#include "graphics/CRegion.h"

namespace Dravon {

class CSystemPort;

// Keeps a port's origin and clip for the length of a scope. A port without a
// platform context is handed the current one (with an empty port rectangle)
// for the scope, keeping its origin, and gives it back (a null context) when
// the scope ends. A port destroyed meanwhile (a window that a click's
// handler closed) is left alone.
class CSaveGraphicsPort {
public:
    explicit CSaveGraphicsPort(CSystemPort* port);
    // Puts the origin and the clip back; a failure there ends the process,
    // since a destructor passes nothing on.
    ~CSaveGraphicsPort();
    CSaveGraphicsPort(CSaveGraphicsPort const&) = delete;
    CSaveGraphicsPort& operator=(CSaveGraphicsPort const&) = delete;

private:
    CSystemPort* mPort;
    CLifeline::CWatch mAlive;
    CPointL mOrigin;
    CRegion mClip;
    bool mBorrowed = false;
};

} // namespace Dravon
