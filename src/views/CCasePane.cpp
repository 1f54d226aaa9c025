/*
 * Makes a titled pane either from a layout text or from explicit arguments; both constructors send
 * the title through Localised and set kView_Target. A title given later to SetTitle is stored as
 * it comes.
 */
#include "views/CCasePane.h"

#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"

namespace Dravon {
namespace {

CPaneBuilder<CCasePane> gBuilder("CCasePane");

// The title is taken by value, so the conversion leaves the caller's string as it was.
CString Localised(CString title)
{
    title.ConvertYarlet();
    return title;
}

} // namespace

CPaneBuilder<CCasePane>* CCasePane::GetBuilder() { return &gBuilder; }

CCasePane::CCasePane(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, kView_Target, 0),
            LyxaViewBinding(view, 0, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
            LyxaViewID(view, CObjID()))
    , mTitle(Localised(LyxaTitle(view, CString())))
{
}

CCasePane::CCasePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id, CString const& title)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id)
    , mTitle(Localised(title))
{
}

} // namespace Dravon
