#pragma once

#include "controls/CCustomButton.h"

namespace Dravon {

class CGridPane;
class CIconSet;
class CTool;
class CToolGroup;
class CToolSet;

// A button of a tool palette: it stands for one tool of a set, or for a
// whole group (then showing the group's current tool), shows the tool's
// icon and selects its tool on mouse-down, with no tracking. It is on
// while what it stands for is selected.
class CToolButton : public CCustomButton {
public:
    using Inherited = CCustomButton;

    // From a layout: the frame, "view_options", "view_binding", "view_id",
    // "button_label" and the set's id "tool_set" (the default set).
    CToolButton(CView& parent, CExpressView& view);
    CToolButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID setID);
    // In the grid's cell, fixed to its top left.
    CToolButton(CGridPane& grid, CPointL const& cell, CObjID id, CObjID setID);

    // Leaves its set, as DestructPane does: the pane's destructor runs
    // only its own teardown.
    ~CToolButton() override;

    static CPaneBuilder<CToolButton>* GetBuilder();

    // Forgets the set when it is `set`.
    virtual void VoidSet(CToolSet* set);
    // Forgets its group and tool when the group is `group` (the set no
    // longer has it), and updates its value.
    void VoidGroup(CToolGroup* group);
    virtual bool IsGroupButton() const;
    virtual bool IsToolButton() const;
    virtual CToolSet* GetSet() const { return mSet; }
    virtual CToolGroup* GetGroup() const { return mGroup; }
    // Its tool, else its group's current tool, else none.
    virtual CTool* GetTool() const;
    virtual CIconSet const* GetIcon() const;
    // On when the group is its own and the tool its own (or it stands for
    // the whole group).
    virtual void UpdateSelection(CToolGroup* group, CTool* tool, bool redraw);
    virtual void UpdateValue(bool redraw);

    // The eraser, the rounded face while on, pressed or rolled over, and
    // the icon centred.
    void Draw(CViewState const& state) override;
    // While active and able: the group hears of it, then the tool is
    // selected.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }
    bool MultiClick(CMouseClick const& click, unsigned int count) override;
    void DestructPane() override;
    // Selects its tool in the set; nothing goes up the messenger chain.
    void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) override;
    bool ReservedQuery() const override { return true; }

private:
    void Join(CObjID setID);
    void LeaveSet();

    CToolSet* mSet = nullptr;
    CToolGroup* mGroup = nullptr;
    CTool* mTool = nullptr;
};

// Undefined width 26 and height 22, both at the font scale, then the
// custom button's measure.
template <>
class CPaneBuilder<CToolButton> : public CPaneBuilder<CCustomButton> {
public:
    using CPaneBuilder<CCustomButton>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
