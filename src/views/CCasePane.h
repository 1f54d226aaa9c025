#pragma once

#include "core/CString.h"
#include "views/CPane.h"

namespace Dravon {

// One case of a switch pane: a pane with a title, shown while its switch
// pane shows it.
class CCasePane : public CPane {
public:
    using Inherited = CPane;

    CCasePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              CObjID id, CString const& title);

    CString const& Title() const { return mTitle; }
    void SetTitle(CString const& title) { mTitle = title; }

private:
    CString mTitle;
};

} // namespace Dravon
