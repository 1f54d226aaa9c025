#pragma once

#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CCasePane;

// A pane that shows one of its case children at a time and hides the
// others, like the pages of a tabbed dialog. Only children that are cases
// count: other children are left as they are. A case is chosen by its id,
// by its index or by its position (1-based among the cases; 0 means none);
// here an index is a position, derived panes may number them otherwise. The
// case named at construction ("case_id") is shown when the tree is first
// initialised. It is always a target view.
class CSwitchPane : public CPane {
public:
    using Inherited = CPane;

    CSwitchPane(CView& parent, CExpressView& view);
    CSwitchPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID caseID);

    // The builder that layout texts reach as "CSwitchPane".
    static CPaneBuilder<CSwitchPane>* GetBuilder();

    virtual CObjID CaseIndexToID(unsigned int index) const;
    // 0 for the null id or an id no case has.
    virtual unsigned int CaseIDToIndex(CObjID id) const;
    virtual unsigned int GetCaseCount() const;
    // Null for 0 and past the last case.
    virtual CCasePane* GetCaseByPosition(unsigned int position) const;
    virtual CCasePane* GetCaseByIndex(unsigned int index) const;
    // The first case with the id; null for the null id.
    virtual CCasePane* GetCaseByID(CObjID id) const;
    // The shown case, or null.
    virtual CCasePane* GetCasePane() const;
    virtual CObjID GetCaseID() const { return mCaseID; }
    // Shows every case with the id and hides the others; the null id, or
    // one no case has, hides them all and leaves no current case.
    virtual void SetCaseID(CObjID id);
    virtual unsigned int GetCaseIndex() const;
    // Shows the case at the index and hides the others; 0 or an index past
    // the last case hides them all.
    virtual void SetCaseIndex(unsigned int index);
    virtual unsigned int PositionToIndex(unsigned int position) const { return position; }
    virtual unsigned int IndexToPosition(unsigned int index) const { return index; }

    void InitializeView() override;

private:
    CObjID mCaseID;
};

} // namespace Dravon
