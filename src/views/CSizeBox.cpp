#include "views/CSizeBox.h"

namespace Dravon {

CSizeBox::CSizeBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, bool liveResize, bool filler)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id)
    , mLiveResize(liveResize)
    , mFiller(filler)
{
}

} // namespace Dravon
