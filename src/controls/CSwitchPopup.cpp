/*
 * Keeps a popup menu and a switch pane in step, with one menu item for each case position. Station
 * numbers and case indexes are the same numbers, counted from 1, with 0 standing for no case. A
 * user's choice travels from StationChanged to the pane, while the setters change the pane first
 * and then copy its index back to the popup.
 */
#include "controls/CSwitchPopup.h"

#include "layout/CExpressView.h"
#include "views/CCasePane.h"
#include "views/CContext.h"
#include "views/CSwitchPane.h"

namespace Dravon {

namespace {

CPaneBuilder<CSwitchPopup> gBuilder("CSwitchPopup");

} // namespace

CPaneBuilder<CSwitchPopup>* CSwitchPopup::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CSwitchPopup>::Build(CView& parent, CExpressView& view) { return new CSwitchPopup(parent, view); }

CSwitchPopup::CSwitchPopup(CView& parent, CExpressView& layout)
    : CRadioPopup(parent, layout), mSwitchID(layout.Get_TObjID("switch_id", CObjID()))
{
}

CSwitchPopup::CSwitchPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFont const& font, CObjID switchID)
    : CRadioPopup(parent, bounds, options, binding, id, font), mSwitchID(switchID)
{
}

CSwitchPane* CSwitchPopup::GetSwitchPane() const
{
    CContext* const root = GetContext();
    if (mSwitchID == CObjID() || !root)
        return nullptr;
    // Searched from the root at each call and never stored, so a pane that is added or removed
    // later is noticed.
    return dynamic_cast<CSwitchPane*>(root->FindChildPane(mSwitchID, true));
}

CObjID CSwitchPopup::GetCaseID() const
{
    CSwitchPane const* const pane = GetSwitchPane();
    return pane ? pane->GetCaseID() : CObjID();
}

unsigned int CSwitchPopup::GetCaseIndex() const
{
    CSwitchPane const* const pane = GetSwitchPane();
    return pane ? pane->GetCaseIndex() : 0;
}

void CSwitchPopup::SetCaseID(CObjID id)
{
    CSwitchPane* const pane = GetSwitchPane();
    if (pane)
        pane->SetCaseID(id);
    // The index is read back from the pane, so the popup shows the case the pane actually holds,
    // whatever id was asked for.
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::SetCaseIndex(unsigned int index)
{
    CSwitchPane* const pane = GetSwitchPane();
    if (pane)
        pane->SetCaseIndex(index);
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::BuildSwitchMenu()
{
    RemoveAllItems(true, false);
    if (CSwitchPane const* const pane = GetSwitchPane()) {
        for (unsigned int position = 1; position <= pane->GetCaseCount(); ++position) {
            CCasePane const* const shown = pane->GetCaseByIndex(position);
            // A position without a case still gets an item; otherwise later items would shift and
            // no longer match their case index.
            AppendItem(shown ? shown->Title() : CString(), true, false);
        }
    }
    UpdateItems(false);
}

void CSwitchPopup::UpdateSwitchMenu()
{
    CSwitchPane const* const pane = GetSwitchPane();
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::InitializeView()
{
    CView::InitializeView();
    // The items must exist before the station is matched to one of them.
    BuildSwitchMenu();
    UpdateSwitchMenu();
}

void CSwitchPopup::StationChanged(unsigned int first, unsigned int oldStation, unsigned int newStation, bool tracking,
                                  bool post)
{
    if (newStation == oldStation || tracking)
        return;
    // The pane switches before the report goes out, so whoever receives it already finds the new
    // case.
    if (CSwitchPane* const pane = GetSwitchPane())
        pane->SetCaseIndex(newStation);
    CRadioPopup::StationChanged(first, oldStation, newStation, false, post);
}

} // namespace Dravon
