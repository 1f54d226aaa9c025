/*
 * Ties the hiding and drawing of a scroll view to the edit field behind its document.
 */
#include "controls/STRAVELLCocoaScrollView.h"

#include "controls/CEditString.h"
#include "controls/NativeSeenPart.h"
#include "controls/STRAVELLCocoaTextView.h"

namespace Dravon {

void STRAVELLCocoaScrollView::setHidden(bool hidden)
{
    // Only the text view is told here, as its own hiding has to cover the clip view around this
    // one.
    if (auto* const text = dynamic_cast<STRAVELLCocoaTextView*>(documentView()))
        text->setHidden(hidden);
    else
        ScrollView::setHidden(hidden);
}

void STRAVELLCocoaScrollView::drawRect(plat::ui::Rect dirty)
{
    auto* const text = dynamic_cast<STRAVELLCocoaTextView*>(documentView());
    if (CEditString const* const edit = text ? text->GetDravonEdit() : nullptr)
        DrawSeenPart(*edit, frameInContent().origin, [&](plat::gfx::Context&) { ScrollView::drawRect(dirty); });
    else
        ScrollView::drawRect(dirty);
}

} // namespace Dravon
