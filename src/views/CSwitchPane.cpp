/*
 * Switches between case children by walking all children and acting on those that cast to
 * CCasePane. The current case's id is the only state kept; pane, index and position are looked up
 * from the children at each call. Index lookups go through the virtual IndexToPosition and
 * PositionToIndex, so a derived pane that renumbers its cases must override both as inverses of
 * each other.
 */
#include "views/CSwitchPane.h"

#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CCasePane.h"

namespace Dravon {
namespace {

CPaneBuilder<CSwitchPane> gBuilder("CSwitchPane");

} // namespace

CPaneBuilder<CSwitchPane>* CSwitchPane::GetBuilder() { return &gBuilder; }

CSwitchPane::CSwitchPane(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, kView_Target, 0),
            LyxaViewBinding(view, 0, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
            LyxaViewID(view, CObjID()))
    , mCaseID(view.Get_TObjID("case_id", CObjID()))
{
}

CSwitchPane::CSwitchPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CObjID caseID)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id)
    , mCaseID(caseID)
{
}

void CSwitchPane::InitializeView()
{
    CPane::InitializeView();
    // Until now the id was only stored, since the pane has no children to show or hide while it is
    // being constructed. It is passed by value, so it survives SetCaseID clearing the member
    // first.
    SetCaseID(mCaseID);
}

unsigned int CSwitchPane::GetCaseCount() const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        count += dynamic_cast<CCasePane*>(GetChild(i)) != nullptr ? 1 : 0;
    return count;
}

CCasePane* CSwitchPane::GetCaseByPosition(unsigned int position) const
{
    if (position == 0)
        return nullptr;
    unsigned int seen = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* const casePane = dynamic_cast<CCasePane*>(GetChild(i));
        // The count advances for cases only: with children case A, a plain pane and case B,
        // position 2 finds B.
        if (casePane != nullptr && ++seen == position)
            return casePane;
    }
    return nullptr;
}

CCasePane* CSwitchPane::GetCaseByIndex(unsigned int index) const
{
    // 0 is handled before the conversion, so an overridden IndexToPosition is not asked about it.
    return index == 0 ? nullptr : GetCaseByPosition(IndexToPosition(index));
}

CCasePane* CSwitchPane::GetCaseByID(CObjID id) const
{
    if (id == CObjID())
        return nullptr;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* const casePane = dynamic_cast<CCasePane*>(GetChild(i));
        if (casePane != nullptr && casePane->ID() == id)
            return casePane;
    }
    return nullptr;
}

CObjID CSwitchPane::CaseIndexToID(unsigned int index) const
{
    CCasePane const* const casePane = GetCaseByIndex(index);
    return casePane != nullptr ? casePane->ID() : CObjID();
}

unsigned int CSwitchPane::CaseIDToIndex(CObjID id) const
{
    if (id == CObjID())
        return 0;
    unsigned int position = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* const casePane = dynamic_cast<CCasePane*>(GetChild(i));
        if (casePane == nullptr)
            continue;
        ++position;
        // The first match wins, so an id shared by several cases gives the index of the first, in
        // agreement with GetCaseByID.
        if (casePane->ID() == id)
            return PositionToIndex(position);
    }
    return 0;
}

CCasePane* CSwitchPane::GetCasePane() const { return GetCaseByID(GetCaseID()); }

unsigned int CSwitchPane::GetCaseIndex() const { return CaseIDToIndex(GetCaseID()); }

void CSwitchPane::SetCaseID(CObjID id)
{
    // Cleared first, so the id stays null unless a matching case turns up below; without children
    // the requested id is not remembered.
    mCaseID = CObjID();
    if (!HasChildren())
        return;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* const casePane = dynamic_cast<CCasePane*>(GetChild(i));
        if (casePane == nullptr)
            continue;
        // The null test keeps a request for the null id from showing cases that have no id
        // themselves. The loop continues after a match because the remaining cases must still be
        // hidden.
        if (id != CObjID() && casePane->ID() == id) {
            casePane->Show();
            mCaseID = id;
        } else {
            casePane->Hide();
        }
    }
}

void CSwitchPane::SetCaseIndex(unsigned int index)
{
    mCaseID = CObjID();
    // A wanted position of 0 matches nothing, since the count below starts at 1, and so every case
    // is hidden.
    unsigned int const wanted = index != 0 ? IndexToPosition(index) : 0;
    unsigned int position = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* const casePane = dynamic_cast<CCasePane*>(GetChild(i));
        if (casePane == nullptr)
            continue;
        // Positions are unique, so one case at most is shown even where ids repeat, unlike in
        // SetCaseID.
        if (++position == wanted) {
            mCaseID = casePane->ID();
            casePane->Show();
        } else {
            casePane->Hide();
        }
    }
}

} // namespace Dravon
