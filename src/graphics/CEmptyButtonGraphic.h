#pragma once

#include "graphics/CButtonGraphic.h"

namespace Dravon {

// A face that draws nothing, for buttons that draw themselves: what lies
// behind always shows through.
class CEmptyButtonGraphic : public CButtonGraphic {
public:
    using CButtonGraphic::CButtonGraphic;
    CEmptyButtonGraphic(CEmptyButtonGraphic const& other) = default;
    CEmptyButtonGraphic& operator=(CEmptyButtonGraphic const& other) = default;
    ~CEmptyButtonGraphic() override;

    static CButtonGraphic* Make();

    // Nothing, whatever the state.
    void Draw(CSystemPort& port) const override;
    void GetInterior(CRectL& interior) const override;
    void GetOutset(CRectL& outset) const override;
    bool TransparentButton() const override;
};

} // namespace Dravon
