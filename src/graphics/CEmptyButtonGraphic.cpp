/*
 * Gives buttons a face that paints nothing yet keeps a margin, with the same four values of 2 as
 * the inset of its interior and its outset.
 */
#include "graphics/CEmptyButtonGraphic.h"

namespace Dravon {

CEmptyButtonGraphic::~CEmptyButtonGraphic() = default;

CButtonGraphic* CEmptyButtonGraphic::Make() { return new CEmptyButtonGraphic(); }

void CEmptyButtonGraphic::Draw(CSystemPort&) const {}

void CEmptyButtonGraphic::GetInterior(CRectL& interior) const
{
    interior = InsetBounds(CRectL(2, 2, 2, 2));
}

void CEmptyButtonGraphic::GetOutset(CRectL& outset) const { outset = CRectL(2, 2, 2, 2); }

bool CEmptyButtonGraphic::TransparentButton() const { return true; }

} // namespace Dravon
