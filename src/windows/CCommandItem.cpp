/*
 * Turns the choice of a menu item into a command for the menu's receiver; the four constructors
 * only pass their arguments on to the text item.
 */
#include "windows/CCommandItem.h"

#include "core/CMessage.h"
#include "core/CMessenger.h"

namespace Dravon {

CCommandItem::CCommandItem(CString const& text, CItemID id, CFlags<unsigned int> flags) : CTextItem(text, id, flags)
{
}

CCommandItem::CCommandItem(CGroupItem* group, CString const& text, CItemID id, CFlags<unsigned int> flags)
    : CTextItem(group, text, id, flags)
{
}

CCommandItem::CCommandItem(CString const& text, CKeyCommand const& command, CItemID id, CFlags<unsigned int> flags)
    : CTextItem(text, command, id, flags)
{
}

CCommandItem::CCommandItem(CGroupItem* group, CString const& text, CKeyCommand const& command, CItemID id,
                           CFlags<unsigned int> flags)
    : CTextItem(group, text, command, id, flags)
{
}

bool CCommandItem::HandleSelect(CMenuSelection const&)
{
    // The receiver is looked up at each choice, so a change of receiver takes effect without
    // touching the item.
    CMessenger* const receiver = GetReceiver();
    return receiver && receiver->ReceiveCommand(CMenuCommand(*this));
}

} // namespace Dravon
