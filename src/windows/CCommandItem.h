#pragma once

#include "windows/CTextItem.h"

namespace Dravon {

// A text item that, when chosen, sends its id as a command (CMenuCommand) to
// the menu's receiver.
class CCommandItem : public CTextItem {
public:
    CCommandItem(CString const& text, CItemID id, CFlags<unsigned int> flags);
    CCommandItem(CGroupItem* group, CString const& text, CItemID id, CFlags<unsigned int> flags);
    CCommandItem(CString const& text, CKeyCommand const& command, CItemID id, CFlags<unsigned int> flags);
    CCommandItem(CGroupItem* group, CString const& text, CKeyCommand const& command, CItemID id,
                 CFlags<unsigned int> flags);

    // The receiver's answer to the command; false, sending nothing, without
    // a receiver.
    bool HandleSelect(CMenuSelection const& selection) override;
};

} // namespace Dravon
