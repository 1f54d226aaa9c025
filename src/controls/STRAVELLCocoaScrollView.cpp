#include "controls/STRAVELLCocoaScrollView.h"

#include "controls/STRAVELLCocoaTextView.h"

namespace Dravon {

void STRAVELLCocoaScrollView::setHidden(bool hidden)
{
    if (auto* const text = dynamic_cast<STRAVELLCocoaTextView*>(documentView()))
        text->setHidden(hidden);
    else
        ScrollView::setHidden(hidden);
}

} // namespace Dravon
