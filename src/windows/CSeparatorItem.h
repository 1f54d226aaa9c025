#pragma once

#include "windows/CSoloItem.h"

namespace Dravon {

// A separator line between menu entries; no id, never enabled or checked,
// never found by id.
class CSeparatorItem : public CSoloItem {
public:
    CSeparatorItem();
    // Appended to `group` when one is given.
    explicit CSeparatorItem(CGroupItem* group);

    unsigned int InstallAt(CMenu* menu, unsigned int pos) override;
    CMenuItem* LocateItem(CItemID id) override;
    bool IsEnabled() const override;
    bool IsChecked() const override;
};

} // namespace Dravon
