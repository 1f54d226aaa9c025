#pragma once

#include "graphics/CButtonGraphic.h"

namespace Dravon {

// The face of a bevel button: a rounded button on the window's face colour,
// pressed-looking while on, except that an on bevel looks off while it is
// pressed or under the mouse. It draws only into the drawing port of a view
// tree's root (a context); into any other port it draws nothing.
class CBevelButtonGraphic : public CButtonGraphic {
public:
    using CButtonGraphic::CButtonGraphic;
    CBevelButtonGraphic(CBevelButtonGraphic const& other) = default;
    CBevelButtonGraphic& operator=(CBevelButtonGraphic const& other) = default;
    ~CBevelButtonGraphic() override;

    static CButtonGraphic* Make();

    void GetInterior(CRectL& interior) const override;
    void GetOutset(CRectL& outset) const override;
    int DefaultInteriorWidth() const override;
    int DefaultInteriorHeight() const override;
    void DrawNormalOff(CSystemPort& port) const override;
    void DrawNormalOn(CSystemPort& port) const override;
    void DrawNormalNeutral(CSystemPort& port) const override;
    void DrawPressOff(CSystemPort& port) const override;
    void DrawPressOn(CSystemPort& port) const override;
    void DrawPressNeutral(CSystemPort& port) const override;
    void DrawRolloverOff(CSystemPort& port) const override;
    void DrawRolloverOn(CSystemPort& port) const override;
    void DrawRolloverNeutral(CSystemPort& port) const override;
    void DrawInactiveOff(CSystemPort& port) const override;
    void DrawInactiveOn(CSystemPort& port) const override;
    void DrawInactiveNeutral(CSystemPort& port) const override;

private:
    // On a context's port: the bounds in the window's face colour, then the
    // rounded button with the skin's pressed and enabled flags.
    void DrawBevel(CSystemPort& port, bool pressed, bool enabled) const;
};

} // namespace Dravon
