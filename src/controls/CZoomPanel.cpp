#include "controls/CZoomPanel.h"

namespace Dravon {

CZoomPanel::CZoomPanel(CView& parent, CRectL const& frame, CObjID id)
    : CPane(parent, frame, 0, 0, id)
{
}

CZoomPanel::~CZoomPanel() = default;

} // namespace Dravon
