#include "windows/CDrop.h"

#include "core/PlatformGeometry.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Window.h"

namespace Dravon {

CDrop::CDrop(void const* draggingInfo)
{
    auto const* const info = static_cast<plat::ui::DraggingInfo const*>(draggingInfo);
    if (!info)
        return;
    CKeyboardMod modifiers;
    switch (info->draggingSourceOperationMask) {
    case plat::ui::kDragOperationCopy:
        modifiers.SetOption(true);
        break;
    case plat::ui::kDragOperationLink:
        modifiers.SetControl(true);
        break;
    case plat::ui::kDragOperationGeneric:
        modifiers.SetCommand(true);
        break;
    case plat::ui::kDragOperationCopy | plat::ui::kDragOperationGeneric:
        modifiers.SetCommand(true);
        modifiers.SetOption(true);
        break;
    default:
        break;
    }
    plat::ui::Point where = info->draggingLocation;
    if (info->draggingDestinationWindow)
        where = info->draggingDestinationWindow->convertBaseToScreen(where);
    mMouse = CMouseState(TranslateScreenCGToCPointD(where), modifiers, CSystemTime::Now());
}

unsigned int CDrop::GetDragOperation() const
{
    switch (mAction) {
    case kActionMove:
        return plat::ui::kDragOperationMove;
    case kActionCopy:
        return plat::ui::kDragOperationCopy;
    case kActionLink:
        return plat::ui::kDragOperationLink;
    case kActionTrash:
        return plat::ui::kDragOperationDelete;
    default:
        return plat::ui::kDragOperationNone;
    }
}

void CDrop::SetDefaultAction(unsigned int action)
{
    CKeyboardMod const& modifiers = mMouse.Mods();
    mAction = action;
    if (CanMove() && (modifiers.IsCommand() || mAction == kActionNone))
        mAction = kActionMove;
    if (CanCopy() && (modifiers.IsOption() || mAction == kActionNone))
        mAction = kActionCopy;
    if (CanLink()) {
        if (modifiers.IsCommand() && modifiers.IsOption())
            mAction = kActionLink;
        else if (mAction == kActionNone)
            mAction = kActionLink;
    }
}

} // namespace Dravon
