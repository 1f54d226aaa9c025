#include "views/CTabEvent.h"

#include <memory>

#include "core/CProcess.h"
#include "views/CTabDock.h"
#include "views/CTabEnclosure.h"
#include "views/CTabHub.h"
#include "views/CTabPane.h"
#include "views/CTabPanel.h"
#include "views/CTabStack.h"

namespace Dravon {

CTabEvent::CTabEvent(CTabPane* pane, CTabDock* dock, CPointL const& point, ETabDrag kind)
    : CProcessEvent(kTabEventKind)
    , mPane(pane)
    , mDock(dock)
    , mPoint(point)
    , mKind(kind)
    , mPaneMessenger(pane)
    , mDockMessenger(dock)
{
}

void CTabEvent::Post(CTabPane* pane, CTabDock* dock, ETabDrag kind)
{
    if (CProcess* const process = CProcess::Get())
        process->PostProcessEvent(std::make_unique<CTabEvent>(pane, dock, CPointL(0, 0), kind));
}

void CTabEvent::Post(CTabPane* pane, CPointL const& point)
{
    if (CProcess* const process = CProcess::Get())
        process->PostProcessEvent(std::make_unique<CTabEvent>(pane, nullptr, point, kTabDrag_None));
}

void CTabEvent::VoidMessenger(CMessenger* messenger)
{
    if (messenger == nullptr)
        return;
    if (messenger == mPaneMessenger || (mDock != nullptr && messenger == mDockMessenger)) {
        mPane = nullptr;
        mDock = nullptr;
        mPaneMessenger = mDockMessenger = nullptr;
    }
}

void CTabEvent::Execute()
{
    CTabPane* const pane = mPane;
    mPane = nullptr;
    mPaneMessenger = nullptr;
    if (pane == nullptr)
        return;
    CTabPanel* const panel = pane->GetPanel();
    CTabDock* const dock = pane->GetDock();
    CTabStack* const stack = dock ? dock->GetStack() : nullptr;
    CTabEnclosure* const enclosure = stack ? stack->GetEnclosure() : nullptr;
    // A pane no longer in a dock (detached meanwhile) has nowhere to move
    // from.
    if (panel == nullptr || enclosure == nullptr)
        return;
    CTabDock* const target = mDock;

    auto const reselect = [&] {
        pane->Select();
        enclosure->UpdateStack();
    };
    auto const detach = [&] { dock->RemoveTab(pane->GetTabIndex(), true); };
    auto const settle = [](CTabStack* s, CTabEnclosure* e) {
        s->ArrangeDocks();
        e->SnapToStack();
    };
    // The panel as a further tab of the target, selected there.
    auto const appendTo = [&](CTabStack* s, CTabEnclosure* e) {
        panel->SetLocation(e->EnclosureIndex(), target->GetDockIndex(), target->TabCount());
        panel->SetSelected(false);
        target->SetSelectedTab(target->AppendTab(panel));
        settle(s, e);
        target->Expand();
    };
    // The panel as the selected tab of a new dock at `at`, which fills
    // itself from the hub.
    auto const newDockAt = [&](unsigned int at, CTabStack* s, CTabEnclosure* e) {
        panel->SetLocation(e->EnclosureIndex(), at, 0);
        panel->SetSelected(true);
        s->InsertDock(at);
        settle(s, e);
    };

    if (target == nullptr) {
        // Tear-off: the whole enclosure moves, or the tab leaves it for a
        // new floating enclosure.
        if (pane->IsOnlyTabInEnclosure()) {
            enclosure->StackMove(mPoint);
            return;
        }
        CTabHub* const hub = stack->GetHub();
        bool removed = false;
        if (pane->IsOnlyTabInDock()) {
            stack->RemoveDock(dock->GetDockIndex());
            removed = true;
        } else {
            removed = dock->RemoveTab(pane->GetTabIndex(), false);
        }
        if (removed)
            settle(stack, enclosure);
        if (hub == nullptr)
            return;
        int const newIndex = hub->NewEnclosureIndex();
        panel->SetLocation(newIndex, 0, 0);
        panel->SetSelected(true);
        hub->OpenEnclosure(newIndex, mPoint);
        return;
    }

    CTabStack* const targetStack = target->GetStack();
    CTabEnclosure* const targetEnclosure = targetStack ? targetStack->GetEnclosure() : nullptr;
    if (targetEnclosure == nullptr)
        return;
    bool const newDock = mKind == kTabDrag_Before || mKind == kTabDrag_After;
    unsigned int const after = mKind == kTabDrag_After ? 1 : 0;

    if (targetEnclosure == enclosure) {
        if (pane->IsOnlyTabInEnclosure()) {
            reselect();
            return;
        }
        if (pane->IsOnlyTabInDock()) {
            if (!newDock) {
                if (target == dock) {
                    reselect();
                    return;
                }
                detach();
                stack->RemoveDock(dock->GetDockIndex());
                // The target's index is read after the docks were renumbered.
                appendTo(stack, enclosure);
                return;
            }
            unsigned int const from = dock->GetDockIndex();
            unsigned int at = target->GetDockIndex() + after;
            if (from < at)
                --at;
            if (at == from) {
                reselect();
                return;
            }
            detach();
            stack->RemoveDock(from);
            newDockAt(at, stack, enclosure);
            return;
        }
        if (newDock) {
            detach();
            newDockAt(target->GetDockIndex() + after, stack, enclosure);
            return;
        }
        if (target == dock) {
            reselect();
            return;
        }
        detach();
        appendTo(stack, enclosure);
        return;
    }

    // Another enclosure: the tab leaves this one (its pane kept when both
    // are in one window, else discarded, so that the target makes a pane of
    // its own and no pane stays listed in two docks), then joins the target.
    bool const sameWindow = enclosure->GetStackWindow() == targetEnclosure->GetStackWindow();
    if (pane->IsOnlyTabInEnclosure()) {
        dock->RemoveTab(pane->GetTabIndex(), sameWindow);
        settle(stack, enclosure);
        enclosure->StackEmpty();
    } else if (pane->IsOnlyTabInDock()) {
        if (sameWindow)
            detach();
        stack->RemoveDock(dock->GetDockIndex());
        settle(stack, enclosure);
    } else if (dock->RemoveTab(pane->GetTabIndex(), sameWindow)) {
        settle(stack, enclosure);
    }
    if (newDock)
        newDockAt(target->GetDockIndex() + after, targetStack, targetEnclosure);
    else
        appendTo(targetStack, targetEnclosure);
}

} // namespace Dravon
