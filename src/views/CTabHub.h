#pragma once

#include "core/CPointL.h"

namespace Dravon {

class CTabPane;
class CTabPanel;

// What the docking tabs require of the object that knows every panel of
// the tab enclosures and opens floating ones: the application supplies it.
class CTabHub {
public:
    virtual ~CTabHub() = default;

    // The number of docks of the enclosure.
    virtual unsigned int DockCount(int enclosureIndex) = 0;
    // The k-th panel (k = 0, 1, ...) placed at (enclosure, dock); null
    // after the last.
    virtual CTabPanel* GetPanel(int enclosureIndex, unsigned int dockIndex, unsigned int k) = 0;
    // Whether the tab, dropped outside every dock, may be torn off.
    virtual bool CanTearOff(CTabPane& pane) = 0;
    // A new enclosure index, and a new floating enclosure of that index
    // opened at a screen point.
    virtual int NewEnclosureIndex() = 0;
    virtual void OpenEnclosure(int enclosureIndex, CPointL const& where) = 0;
};

} // namespace Dravon
