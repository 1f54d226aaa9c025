#pragma once

#include "graphics/CColor.h"

namespace Dravon {

class CSystemPort;

// The drawing state of a port's platform context: its stroke colour, fill
// colour and blend mode. A record made with the restore flag puts the state
// back on its port when it goes, so a scope can change colours freely:
//
//   {
//       CDrawState saved(port, true); // records the port's state
//       ... draw with other colours ...
//   }                                 // and applies it again
//
// Only that first record restores: its copies do not.
class CDrawState {
public:
    enum : unsigned int { kRestore = 1 };

    // No port; black stroke, white fill, copy blend mode.
    CDrawState() = default;
    // Records the port's state.
    CDrawState(CSystemPort& port, bool restore);
    // Port and state; the copy does not restore.
    CDrawState(CDrawState const& other);
    CDrawState& operator=(CDrawState const& other);
    // Applies the state to the port when made to restore. Lets nothing out:
    // a failure there ends the program.
    ~CDrawState();

    // The state of the port's platform context; nothing (the record stays
    // as it was) when the port has none.
    void Record(CSystemPort const& port);
    // The recorded stroke and fill colours (alpha 1) and blend mode, on the
    // port's platform context; nothing when it has none.
    void Apply(CSystemPort& port) const;

    CSystemPort* GetPort() const { return mPort; }
    unsigned int GetFlags() const { return mFlags; }
    RGBColor GetStrokeColor() const { return mStroke; }
    RGBColor GetFillColor() const { return mFill; }
    int GetBlendMode() const { return mBlendMode; }

private:
    CSystemPort* mPort = nullptr;
    unsigned int mFlags = 0;
    RGBColor mStroke {0, 0, 0};
    RGBColor mFill {0xFFFF, 0xFFFF, 0xFFFF};
    int mBlendMode = 17; // copy
};

} // namespace Dravon
