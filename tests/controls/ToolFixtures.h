#pragma once

// Small tool groups and tools of the tests' own, as a client of tool
// palettes brings them.

#include <memory>
#include <vector>

#include "controls/CToolGroup.h"
#include "controls/CToolSet.h"
#include "core/CObjID.h"
#include "graphics/CIconSet.h"

namespace Dravon::test {

class TestTool : public CTool {
public:
    TestTool(CToolGroup* group, CObjID id, CIconSet icon) : CTool(group), id(id), icon(std::move(icon)) {}
    CIconSet const* Icon() const override { return icon.Width() > 0 ? &icon : nullptr; }

    CObjID id;
    CIconSet icon;
};

// A group of tools, the first current; it records its buttons' clicks and
// whether its set went.
class TestGroup : public CToolGroup {
public:
    explicit TestGroup(CObjID id) : mID(id) {}

    TestTool* Add(CObjID id, CIconSet icon = CIconSet())
    {
        tools.push_back(std::make_unique<TestTool>(this, id, std::move(icon)));
        if (current == nullptr)
            current = tools.back().get();
        return tools.back().get();
    }

    CObjID ID() const override { return mID; }
    CTool* FindTool(CObjID id) const override
    {
        for (auto const& tool : tools)
            if (tool->id == id)
                return tool.get();
        return nullptr;
    }
    CTool* CurrentTool() const override { return current; }
    void SelectCurrentTool(CTool* tool) override { current = tool; }
    void VoidSet(CToolSet*) override { setGone = true; }
    void ButtonClick(CToolButton*, CMouseClick const&) override { ++clicks; }
    bool ButtonMultiClick(unsigned int count) override { return count == 2; }

    std::vector<std::unique_ptr<TestTool>> tools;
    CTool* current = nullptr;
    int clicks = 0;
    bool setGone = false;

private:
    CObjID mID;
};

// A set that records its changes.
struct Change {
    CToolGroup* newGroup;
    CTool* newTool;
    CToolGroup* oldGroup;
    CTool* oldTool;
};

class RecordingSet : public CToolSet {
public:
    using CToolSet::CToolSet;
    void UpdateButtons() override
    {
        ++updates;
        CToolSet::UpdateButtons();
    }
    void ToolChanged(CToolGroup* newGroup, CTool* newTool, CToolGroup* oldGroup, CTool* oldTool) override
    {
        changes.push_back({newGroup, newTool, oldGroup, oldTool});
    }

    int updates = 0;
    std::vector<Change> changes;
};

} // namespace Dravon::test
