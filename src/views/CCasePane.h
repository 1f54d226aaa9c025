#pragma once

#include "core/CString.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// One alternative content of a switch pane: a plain pane with a title
// (localised when it is a localisation key). It is always a target view.
class CCasePane : public CPane {
public:
    using Inherited = CPane;

    // The title from "title".
    CCasePane(CView& parent, CExpressView& view);
    CCasePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              CObjID id, CString const& title);

    // The builder that layout texts reach as "CCasePane".
    static CPaneBuilder<CCasePane>* GetBuilder();

    virtual void GetTitle(CString& title) const { title = mTitle; }
    virtual void SetTitle(CString const& title) { mTitle = title; }
    CString Title() const
    {
        CString title;
        GetTitle(title);
        return title;
    }

private:
    CString mTitle;
};

} // namespace Dravon
