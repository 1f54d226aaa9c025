#pragma once

#include "views/CPane.h"

namespace Dravon {

class CCasePane;

// A pane that shows one of its cases at a time: its case panes (children
// of class CCasePane, in child order) count from 1; the others are hidden.
class CSwitchPane : public CPane {
public:
    using Inherited = CPane;

    CSwitchPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id);

    unsigned int GetCaseCount() const;
    // Null for 0 or past the count.
    CCasePane* GetCaseByIndex(unsigned int index) const;
    // The case shown, from 1; 0 when none.
    unsigned int GetCaseIndex() const { return mCase; }
    // Shows the case (0 or past the count: none) and hides the others.
    void SetCaseIndex(unsigned int index);
    // The shown case's id; none when none is shown.
    CObjID GetCaseID() const;
    // Shows the case of the id (none when no case has it).
    void SetCaseID(CObjID id);

private:
    unsigned int mCase = 0;
};

} // namespace Dravon
