#pragma once

#include "graphics/CButtonGraphic.h"

namespace Dravon {

// The face of a tool button: flat in the window's face colour until it is
// on, pressed or under the mouse, then a rounded button. Never transparent;
// with shift on click, its interior moves one pixel down and right while it
// is pressed.
class CToolButtonGraphic : public CButtonGraphic {
public:
    using CButtonGraphic::CButtonGraphic;
    CToolButtonGraphic(CToolButtonGraphic const& other) = default;
    CToolButtonGraphic& operator=(CToolButtonGraphic const& other) = default;
    ~CToolButtonGraphic() override;

    static CButtonGraphic* Make();

    void GetInterior(CRectL& interior) const override;
    void GetOutset(CRectL& outset) const override;
    int DefaultInteriorWidth() const override;
    int DefaultInteriorHeight() const override;
    bool TransparentButton() const override;
    void DrawDefaulted(CSystemPort& port) const override;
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
    void FillWindowFace(CSystemPort& port) const;
};

} // namespace Dravon
