// The button graphics' readers of a layout statement. They are
// CButtonGraphic's, but read the layout, so they live in the layout library:
// the drawing library links nothing above it.
#include "graphics/CButtonGraphic.h"

#include <memory>
#include <string>

#include "core/CString.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"

namespace Dravon {

CButtonGraphic* CButtonGraphic::MakeStyle(CExpressView& view, CButtonGraphicFactory defaultFactory)
{
    CString className;
    if (view.Find_CString("button_style_class", className)) {
        // A copy: the conversion's text lasts only until the next one.
        std::string const name = className.AsUTF8();
        return MakeStyle(name.c_str(), defaultFactory);
    }
    return MakeStyle(LyxaButtonStyle(view, kButtonStyle_Default));
}

CRectL CButtonGraphic::StyleCushion(CExpressView& view, CButtonGraphicFactory defaultFactory)
{
    std::unique_ptr<CButtonGraphic> const graphic(MakeStyle(view, defaultFactory));
    return graphic ? graphic->Cushion() : CRectL();
}

} // namespace Dravon
