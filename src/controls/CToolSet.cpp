/*
 * Keeps groups and buttons under an id and tracks which group is selected; the current tool is
 * held by the group itself. A selection passes through SelectTool, which updates the group, then
 * the buttons, then calls ToolChanged. Groups and buttons are held as raw pointers that the set
 * never deletes, so each must be removed before it is destroyed, and the set's destructor tells
 * those still listed that it is going.
 */
#include "controls/CToolSet.h"

#include <algorithm>

#include "controls/CToolButton.h"
#include "controls/CToolGroup.h"

namespace Dravon {

CObjID const kTool_DefaultSet("dravon/tool/set/default");

namespace {

// An item that isn't in the list is ignored; of several equal entries only the first goes.
template <class T>
void RemoveFirst(std::vector<T*>& list, T* item)
{
    auto const found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

} // namespace

CLinkList<CToolSet>& CToolSet::Sets()
{
    // Being local to the function, the list is constructed on first use, so a set that is itself a
    // global can register during start-up.
    static CLinkList<CToolSet> sets;
    return sets;
}

CToolSet::CToolSet(CObjID id) : mID(id) { Sets().PushBack(this); }

CToolSet::~CToolSet()
{
    // Unlinking comes first, so FindSet can't return this set while its groups and buttons are
    // being told.
    Sets().Remove(this);
    // Copies: a group or button told may leave the set's lists.
    std::vector<CToolGroup*> const groups = mGroups;
    for (CToolGroup* const group : groups)
        group->VoidSet(this);
    std::vector<CToolButton*> const buttons = mButtons;
    for (CToolButton* const button : buttons)
        button->VoidSet(this);
}

void CToolSet::AddGroup(CToolGroup& group) { mGroups.push_back(&group); }

void CToolSet::RemoveGroup(CToolGroup& group)
{
    // Remembered before mSelected is cleared, because the loop below still needs it.
    bool const wasSelected = mSelected == &group;
    if (wasSelected)
        mSelected = nullptr;
    // The group must be off the list before the buttons are updated: they ask SelectedGroup, which
    // could otherwise fall back to the group being removed. The loop runs over mButtons itself, so
    // the calls in it must not add or remove buttons.
    RemoveFirst(mGroups, &group);
    for (CToolButton* const button : mButtons) {
        if (button->GetGroup() == &group)
            button->VoidGroup(&group);
        else if (wasSelected)
            button->UpdateValue(true); // the first group is selected now
    }
}

void CToolSet::AddButton(CToolButton& button) { mButtons.push_back(&button); }

void CToolSet::RemoveButton(CToolButton& button) { RemoveFirst(mButtons, &button); }

CTool* CToolSet::Find(CObjID id, CToolGroup*& group, CTool*& tool) const
{
    // Groups are searched in the order they were added, each one's own id before its tools, and
    // the first match wins. Since null is returned both for a group and for no match, a caller
    // tells them apart by `group`.
    for (CToolGroup* const candidate : mGroups) {
        if (candidate->ID() == id) {
            group = candidate;
            tool = nullptr;
            return nullptr;
        }
        if (CTool* const found = candidate->FindTool(id)) {
            tool = found;
            group = found->mGroup;
            return found;
        }
    }
    group = nullptr;
    tool = nullptr;
    return nullptr;
}

CToolGroup* CToolSet::FindGroup(CObjID id) const
{
    for (CToolGroup* const group : mGroups)
        if (group->ID() == id)
            return group;
    return nullptr;
}

CTool* CToolSet::FindTool(CObjID id) const
{
    for (CToolGroup* const group : mGroups)
        if (CTool* const tool = group->FindTool(id))
            return tool;
    return nullptr;
}

CToolGroup* CToolSet::SelectedGroup() const
{
    if (mSelected)
        return mSelected;
    // The fallback isn't stored in mSelected, so it follows whichever group is first at the time.
    return mGroups.empty() ? nullptr : mGroups.front();
}

CTool* CToolSet::SelectedTool() const
{
    CToolGroup* const group = SelectedGroup();
    return group ? group->CurrentTool() : nullptr;
}

void CToolSet::SelectTool(CTool* tool)
{
    if (tool == nullptr || tool->mGroup == nullptr)
        return;
    // The old pair is read before anything changes. With no explicit selection it is the first
    // group and its current tool, so choosing that tool records the group but notifies nobody.
    CToolGroup* const oldGroup = SelectedGroup();
    CTool* const oldTool = SelectedTool();
    CToolGroup* const group = tool->mGroup;
    mSelected = group;
    group->SelectCurrentTool(tool);
    if (group == oldGroup && tool == oldTool)
        return;
    // Buttons are updated first, so an override of ToolChanged finds them already showing the new
    // selection.
    UpdateButtons();
    ToolChanged(group, tool, oldGroup, oldTool);
}

// An unknown id gives a null tool, which SelectTool ignores, leaving the selection as it was.
void CToolSet::SelectToolID(CObjID id) { SelectTool(FindTool(id)); }

void CToolSet::UpdateButtons()
{
    CToolGroup* const group = SelectedGroup();
    CTool* const tool = SelectedTool();
    for (CToolButton* const button : mButtons)
        button->UpdateSelection(group, tool, true);
}

CToolSet* CToolSet::FindSet(CObjID id)
{
    // Sets are appended as they are constructed, so of two with the same id the earlier one in the
    // list is found.
    for (CToolSet* set = Sets().First(); set; set = set->Next())
        if (set->ID() == id)
            return set;
    return nullptr;
}

} // namespace Dravon
