#pragma once

#include "controls/CRadioPopup.h"

namespace Dravon {

class CSwitchPane;

// A radio popup whose items are the cases of a switch pane, found by its
// id ("switch_id") among the panes of the popup's root: choosing an item
// shows that case. A repeated choice, or a change while tracking, sends
// nothing.
class CSwitchPopup : public CRadioPopup {
public:
    using Inherited = CRadioPopup;

    CSwitchPopup(CView& parent, CExpressView& layout);
    CSwitchPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFont const& font, CObjID switchID);

    static CPaneBuilder<CSwitchPopup>* GetBuilder();

    CObjID GetSwitchID() const { return mSwitchID; }
    // Null without a switch id, without a root, or when the pane of the id
    // is no switch pane.
    virtual CSwitchPane* GetSwitchPane() const;
    // The switch pane's; none and 0 without one.
    virtual CObjID GetCaseID() const;
    virtual unsigned int GetCaseIndex() const;
    // The case set on the switch pane, then the station to match, quietly.
    virtual void SetCaseID(CObjID id);
    virtual void SetCaseIndex(unsigned int index);
    // One item per case, titled by the case (empty where there is none).
    virtual void BuildSwitchMenu();
    // The station set to the case shown, quietly.
    virtual void UpdateSwitchMenu();

    // The view's own, then the menu built and matched.
    void InitializeView() override;
    // Only a change outside tracking: the case shown, then the radio
    // popup's report (never as tracking).
    void StationChanged(unsigned int first, unsigned int oldStation, unsigned int newStation, bool tracking,
                        bool post) override;

private:
    CObjID mSwitchID;
};

// "CSwitchPopup" measures as "CRadioPopup".
template <>
class CPaneBuilder<CSwitchPopup> : public CPaneBuilder<CRadioPopup> {
public:
    using CPaneBuilder<CRadioPopup>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
};

} // namespace Dravon
