#include "windows/CMenuItem.h"

namespace Dravon {

void CTextItem::SetCommand(CKeyCommand const& command, CMenu*, unsigned int)
{
    if (!command.Equals(mCommand))
        mCommand = command;
    mFlags |= kChanged;
}

} // namespace Dravon
