#pragma once

#include "core/CObjID.h"

namespace Dravon {

class CIconSet;
class CMouseClick;
class CTool;
class CToolButton;
class CToolSet;

// A group of tools of a tool set, supplied by the client: it knows its
// tools and which of them is current, and hears its buttons' clicks.
class CToolGroup {
public:
    virtual ~CToolGroup() = default;

    virtual CObjID ID() const = 0;
    // The group's tool with the id, or none.
    virtual CTool* FindTool(CObjID id) const = 0;
    virtual CTool* CurrentTool() const = 0;
    virtual void SelectCurrentTool(CTool* tool) = 0;
    // The set is going away.
    virtual void VoidSet(CToolSet* set) {}
    // Told before a button of the group selects.
    virtual void ButtonClick(CToolButton* button, CMouseClick const& click) {}
    // The button's multi-click answer.
    virtual bool ButtonMultiClick(unsigned int count) { return false; }
};

// A tool, supplied by the client: its owning group and the icon its
// buttons show.
class CTool {
public:
    explicit CTool(CToolGroup* group = nullptr) : mGroup(group) {}
    virtual ~CTool() = default;

    virtual CIconSet const* Icon() const = 0;

    CToolGroup* mGroup;
};

} // namespace Dravon
