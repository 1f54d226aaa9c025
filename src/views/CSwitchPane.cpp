#include "views/CSwitchPane.h"

#include "views/CCasePane.h"

namespace Dravon {

CSwitchPane::CSwitchPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, frame, options, binding, id)
{
}

unsigned int CSwitchPane::GetCaseCount() const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        count += dynamic_cast<CCasePane*>(GetChild(i)) ? 1 : 0;
    return count;
}

CCasePane* CSwitchPane::GetCaseByIndex(unsigned int index) const
{
    unsigned int seen = 0;
    for (unsigned int i = 0; i < ChildCount() && index > 0; ++i) {
        if (auto* const found = dynamic_cast<CCasePane*>(GetChild(i)); found && ++seen == index)
            return found;
    }
    return nullptr;
}

void CSwitchPane::SetCaseIndex(unsigned int index)
{
    mCase = GetCaseByIndex(index) ? index : 0;
    for (unsigned int i = 1; i <= GetCaseCount(); ++i) {
        CCasePane* const shown = GetCaseByIndex(i);
        if (i == mCase)
            shown->Show();
        else
            shown->Hide();
    }
}

CObjID CSwitchPane::GetCaseID() const
{
    CCasePane const* const shown = GetCaseByIndex(mCase);
    return shown ? shown->ID() : CObjID();
}

void CSwitchPane::SetCaseID(CObjID id)
{
    for (unsigned int i = 1; i <= GetCaseCount(); ++i) {
        if (GetCaseByIndex(i)->ID() == id) {
            SetCaseIndex(i);
            return;
        }
    }
    SetCaseIndex(0);
}

} // namespace Dravon
