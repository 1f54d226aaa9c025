#include "views/CCasePane.h"

namespace Dravon {

CCasePane::CCasePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CString const& title)
    : CPane(parent, frame, options, binding, id), mTitle(title)
{
}

} // namespace Dravon
