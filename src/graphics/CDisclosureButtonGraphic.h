#pragma once

#include "graphics/CButtonGraphic.h"

namespace Dravon {

// The face of a disclosure button: a flat face with a chevron, pointing down
// while off and up while on, drawn with the icon of the current state, so
// that the chevron shows the pressed, rollover, inactive or disabled look
// while the face stays flat. Always transparent.
class CDisclosureButtonGraphic : public CButtonGraphic {
public:
    using CButtonGraphic::CButtonGraphic;
    CDisclosureButtonGraphic(CDisclosureButtonGraphic const& other) = default;
    CDisclosureButtonGraphic& operator=(CDisclosureButtonGraphic const& other) = default;
    ~CDisclosureButtonGraphic() override;

    static CButtonGraphic* Make();

    // The bounds inset by the outset.
    void GetInterior(CRectL& interior) const override;
    void GetOutset(CRectL& outset) const override;
    int DefaultInteriorWidth() const override;
    int DefaultInteriorHeight() const override;
    bool TransparentButton() const override;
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
    // The face, then the chevron pointing down or up.
    void DrawChevron(CSystemPort& port, bool up) const;
};

} // namespace Dravon
