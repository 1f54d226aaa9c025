#pragma once

#include <vector>

#include "core/CLink.h"
#include "core/CObjID.h"

namespace Dravon {

class CTool;
class CToolButton;
class CToolGroup;

// The default set's id.
extern CObjID const kTool_DefaultSet;

// A named registry of tool groups and of the buttons that show them; it
// knows which tool is selected. Every set is a member of the process-wide
// list of sets, from its construction to its destruction.
class CToolSet : public CLink<CToolSet> {
public:
    explicit CToolSet(CObjID id);
    // Unlinked; every group, then every button, is told the set goes.
    virtual ~CToolSet();
    CToolSet(CToolSet const&) = delete;
    CToolSet& operator=(CToolSet const&) = delete;

    virtual void AddGroup(CToolGroup& group);
    // Forgets the group; the buttons that showed it forget it too, so that
    // none keeps pointing into a group the client then deletes. When it was
    // the selected group, the other buttons show the fallback selection.
    virtual void RemoveGroup(CToolGroup& group);
    virtual void AddButton(CToolButton& button);
    virtual void RemoveButton(CToolButton& button);
    virtual CObjID ID() const { return mID; }
    virtual void ID(CObjID id) { mID = id; }
    // The group with the id (tool none, answer none), else the tool with
    // the id and its group; both none when nothing has the id.
    virtual CTool* Find(CObjID id, CToolGroup*& group, CTool*& tool) const;
    virtual CToolGroup* FindGroup(CObjID id) const;
    virtual CTool* FindTool(CObjID id) const;
    // The selected group, else the first group, else none.
    virtual CToolGroup* SelectedGroup() const;
    virtual CTool* SelectedTool() const;
    // Makes the tool's group selected and the tool its current one; when
    // that changed anything, updates the buttons and calls ToolChanged.
    virtual void SelectTool(CTool* tool);
    virtual void SelectToolID(CObjID id);
    virtual void UpdateButtons();
    virtual void ToolChanged(CToolGroup* newGroup, CTool* newTool, CToolGroup* oldGroup, CTool* oldTool) {}

    // The first set of the process-wide list with the id, or none.
    static CToolSet* FindSet(CObjID id);
    static CLinkList<CToolSet>& Sets();

    std::vector<CToolGroup*> const& Groups() const { return mGroups; }
    std::vector<CToolButton*> const& Buttons() const { return mButtons; }

private:
    std::vector<CToolGroup*> mGroups;
    std::vector<CToolButton*> mButtons;
    CObjID mID;
    CToolGroup* mSelected = nullptr;
};

} // namespace Dravon
