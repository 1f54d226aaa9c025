/*
 * Ties a multi-line text view to the field it shows. Key events go through fieldTakes and reach
 * the base text view only when the field leaves them, while edits travel the other way through
 * FieldTextChanged. The view sits in a scroll view inside a clip view, so redraw and visibility
 * changes are passed outward to both. The field pointer is null before initControl and after
 * unbind; focus, keys and drawing then use the plain text view's behaviour where a check guards
 * them.
 */
#include "controls/STRAVELLCocoaTextView.h"

#include "controls/CEditString.h"
#include "controls/EditAdapterSupport.h"
#include "plat/ui/ScrollView.h"
#include "plat/ui/Window.h"

namespace Dravon {

STRAVELLCocoaTextView::STRAVELLCocoaTextView(plat::ui::Rect frame) : TextView(frame) {}

STRAVELLCocoaTextView::~STRAVELLCocoaTextView() { unbind(); }

void STRAVELLCocoaTextView::unbind()
{
    fWindow = nullptr;
    fDravonEdit = nullptr;
}

void STRAVELLCocoaTextView::initControl(CWindow* window, CEditString* edit)
{
    fWindow = window;
    fDravonEdit = edit;
    applyColors();
}

void STRAVELLCocoaTextView::applyColors()
{
    if (!fDravonEdit)
        return;
    FieldColors const colors = ColorsOf(*fDravonEdit);
    ApplyFieldColors(*this, colors);
    ApplySelectionColors(*this, colors);
}

plat::ui::Control* STRAVELLCocoaTextView::getClipView() const
{
    plat::ui::ScrollView* const scroll = enclosingScrollView();
    return scroll ? scroll->superview() : nullptr;
}

void STRAVELLCocoaTextView::setNeedsDisplay(bool needs)
{
    if (plat::ui::ScrollView* const scroll = enclosingScrollView()) {
        scroll->setNeedsDisplay(needs);
        if (needs)
            AskContentToDisplay(*scroll);
    }
    TextView::setNeedsDisplay(needs);
}

void STRAVELLCocoaTextView::setHidden(bool hidden)
{
    // The qualified call bypasses any override of setHidden in the scroll view's own class.
    if (plat::ui::ScrollView* const scroll = enclosingScrollView())
        scroll->ScrollView::setHidden(hidden);
    if (plat::ui::Control* const clip = getClipView())
        clip->setHidden(hidden);
}

void STRAVELLCocoaTextView::setEnabled(bool enabled)
{
    mEnabled = enabled;
    // The platform's control text colours.
    setTextColor(enabled ? std::array<double, 4>{0, 0, 0, 1} : std::array<double, 4>{0.5, 0.5, 0.5, 1});
}

void STRAVELLCocoaTextView::didChangeText()
{
    if (FieldTextChanged(fDravonEdit))
        setNeedsDisplay(true);
}

bool STRAVELLCocoaTextView::acceptsFirstResponder() const
{
    return fDravonEdit ? fDravonEdit->MayBecomeBullseye() : TextView::acceptsFirstResponder();
}

bool STRAVELLCocoaTextView::becomeFirstResponder()
{
    // The base call and the recolouring go in as callbacks, so the helper decides whether and when
    // each runs.
    return BecomeFieldsResponder(
        fDravonEdit, mBecoming, true, [this] { return TextView::becomeFirstResponder(); }, [this] { applyColors(); });
}

bool STRAVELLCocoaTextView::resignFirstResponder()
{
    // An empty range at the end of the text: a size of 5 gives {5, 0}. It is set before the base
    // class is asked, so the selection is gone even if that refuses to resign.
    setSelectedRange({string().size(), 0});
    if (fDravonEdit)
        fDravonEdit->InvalidateView();
    return TextView::resignFirstResponder();
}

bool STRAVELLCocoaTextView::fieldTakes(plat::ui::Event const& event)
{
    if (!fDravonEdit || hasMarkedText() || event.characters.empty())
        return false;
    return FieldTakesEvent(fDravonEdit, event);
}

bool STRAVELLCocoaTextView::keyDownFirst(plat::ui::Event const& event)
{
    keyDown(event);
    // True even when the field declined the key, since keyDown has by then handed it to the text
    // view.
    return true;
}

void STRAVELLCocoaTextView::keyDown(plat::ui::Event const& event)
{
    if (!fieldTakes(event))
        TextView::keyDown(event);
}

void STRAVELLCocoaTextView::keyUp(plat::ui::Event const& event)
{
    if (!fieldTakes(event))
        TextView::keyUp(event);
}

void STRAVELLCocoaTextView::drawRect(plat::ui::Rect dirty)
{
    plat::ui::ScrollView* const scroll = enclosingScrollView();
    if (!scroll || !fDravonEdit) {
        TextView::drawRect(dirty);
        return;
    }
    // The document's coordinates start at the content area, moved by the
    // scroll.
    plat::ui::Rect frame = scroll->frameInContent();
    plat::ui::Rect const content = scroll->contentFrame();
    frame.origin.x += content.origin.x;
    // With the frame at y 10, the content at y 2 and a scroll of 30, the result is -18.
    frame.origin.y += content.origin.y - scroll->verticalOffset();
    applyColors();
    DrawFieldView(fDravonEdit, frame, dirty, [&] { TextView::drawRect(dirty); });
}

} // namespace Dravon
