/*
 * Connects a password field of the platform to a framework edit field, which decides on focus, on
 * the end of editing and on which keys it takes. The view sits inside a clip view, so frame,
 * hiding and redraw requests are applied to both. Once unbound, it falls back to the platform's
 * behaviour.
 */
#include "controls/STRAVELLCocoaSecureEditString.h"

#include "controls/CEditString.h"
#include "controls/EditAdapterSupport.h"
#include "core/CLifeline.h"
#include "plat/ui/Window.h"

namespace Dravon {

STRAVELLCocoaSecureEditString::STRAVELLCocoaSecureEditString(plat::ui::Rect frame)
    : SecureTextField(frame, std::u16string(), true)
{
}

void STRAVELLCocoaSecureEditString::initControl(CWindow* window, CEditString* edit)
{
    fWindow = window;
    fDravonEdit = edit;
    applyColors();
}

void STRAVELLCocoaSecureEditString::unbind()
{
    fWindow = nullptr;
    fDravonEdit = nullptr;
}

void STRAVELLCocoaSecureEditString::applyColors()
{
    if (!fDravonEdit)
        return;
    FieldColors const colors = ColorsOf(*fDravonEdit);
    ApplyFieldColors(*this, colors);
}

void STRAVELLCocoaSecureEditString::setNeedsDisplay(bool needs)
{
    if (plat::ui::Control* const clip = getClipView())
        clip->setNeedsDisplay(needs);
    SecureTextField::setNeedsDisplay(needs);
    // Only a request to draw is passed on to the content view; clearing the mark stays with the
    // clip and this view.
    if (needs)
        AskContentToDisplay(*this);
}

void STRAVELLCocoaSecureEditString::setHidden(bool hidden)
{
    if (plat::ui::Control* const clip = getClipView())
        clip->setHidden(hidden);
    SecureTextField::setHidden(hidden);
}

void STRAVELLCocoaSecureEditString::setFrame(plat::ui::Rect rect)
{
    if (!fDravonEdit) {
        SecureTextField::setFrame(rect);
        return;
    }
    // When bound, only the size of the given rectangle is used. The clip view takes the field's
    // visible frame, and this view is placed from the clip's own origin, where MoveIntoFrame may
    // adjust it before it is set.
    plat::ui::Rect const clipRect = fDravonEdit->VisibleFrame();
    if (plat::ui::Control* const clip = getClipView())
        clip->setFrame(clipRect);
    plat::ui::Rect field{{0, 0}, rect.width, rect.height};
    fDravonEdit->MoveIntoFrame(field);
    SecureTextField::setFrame(field);
}

void STRAVELLCocoaSecureEditString::performAction() { SendEnteredFromNative(fDravonEdit); }

bool STRAVELLCocoaSecureEditString::acceptsFirstResponder() const
{
    return fDravonEdit ? fDravonEdit->MayBecomeBullseye() : SecureTextField::acceptsFirstResponder();
}

bool STRAVELLCocoaSecureEditString::becomeFirstResponder()
{
    return BecomeFieldsResponder(
        fDravonEdit, mBecoming, false, [this] { return SecureTextField::becomeFirstResponder(); }, nullptr);
}

bool STRAVELLCocoaSecureEditString::resignFirstResponder()
{
    // The secure field is its own editor: ending its editing is asked here.
    // The entry's handler may close the window, and the field with it
    // (this view too, which the field holds): nothing of either is touched
    // then.
    CLifeline::CWatch const field = fDravonEdit ? fDravonEdit->Watch() : CLifeline::CWatch();
    // Noted before the question below, because its handler may unbind or destroy this view, after
    // which the member could not be read.
    bool const bound = fDravonEdit != nullptr;
    if (!FieldLetsEditingEnd(fDravonEdit))
        return false;
    // The answer was already yes, so true is returned from locals alone. A view that was unbound
    // from the start has nothing to watch and carries on.
    if (bound && !field.Alive())
        return true;
    validateEditing();
    return SecureTextField::resignFirstResponder();
}

bool STRAVELLCocoaSecureEditString::textShouldEndEditing(plat::ui::TextView& editor)
{
    // A bound field answers here by the same check as in resignFirstResponder.
    if (!fDravonEdit)
        return SecureTextField::textShouldEndEditing(editor);
    return FieldLetsEditingEnd(fDravonEdit);
}

bool STRAVELLCocoaSecureEditString::keyDownFirst(plat::ui::Event const& event)
{
    // The field is offered the key ahead of the platform here and again in keyDown; a key it takes
    // goes no further.
    if (FieldTakesEvent(fDravonEdit, event))
        return true;
    return SecureTextField::keyDownFirst(event);
}

void STRAVELLCocoaSecureEditString::keyDown(plat::ui::Event const& event)
{
    if (!FieldTakesEvent(fDravonEdit, event))
        SecureTextField::keyDown(event);
}

void STRAVELLCocoaSecureEditString::textDidChange()
{
    if (FieldTextChanged(fDravonEdit))
        setNeedsDisplay(true);
}

void STRAVELLCocoaSecureEditString::drawRect(plat::ui::Rect dirty)
{
    // The field's colours as they are now, its background under the text.
    applyColors();
    DrawFieldView(fDravonEdit, frameInContent(), dirty, [&] { SecureTextField::drawRect(dirty); });
}

} // namespace Dravon
