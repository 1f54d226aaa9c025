/*
 * Ties a native text field to a CEditString and to the field editor that its window shares.
 * initControl sets both pointers; unbind, which the destructor also calls, clears them and
 * releases the editor. Between the two, focus, keys, text changes and drawing are put to the
 * field, and the text field's own handling serves mostly as the fallback or the inner step. The
 * editor is bound through fieldEditor while the focus is being taken or held, and released on
 * resigning.
 */
#include "controls/STRAVELLCocoaEditString.h"

#include "controls/CEditString.h"
#include "controls/EditAdapterSupport.h"
#include "controls/STRAVELLCocoaEditClipView.h"
#include "core/CLifeline.h"
#include "plat/ui/Window.h"
#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaFieldEditor.h"

namespace Dravon {

namespace {

// One field's frame is set at a time: placing the clip view may set frames
// again.
bool gSettingFrame = false;

} // namespace

STRAVELLCocoaEditString::STRAVELLCocoaEditString(plat::ui::Rect frame) : TextField(frame, std::u16string(), true) {}

STRAVELLCocoaEditString::~STRAVELLCocoaEditString() { unbind(); }

void STRAVELLCocoaEditString::unbind()
{
    if (fWindow) {
        STRAVELLCocoaFieldEditor* const editor = fWindow->GetFieldEditor(nullptr, false);
        // The editor is shared and may serve another field by now, so only a binding to this field
        // is cleared.
        if (editor->getDravonEdit() == fDravonEdit)
            editor->setDravonEdit(nullptr);
    }
    fWindow = nullptr;
    fDravonEdit = nullptr;
}

void STRAVELLCocoaEditString::initControl(CWindow* window, CEditString* edit)
{
    fWindow = window;
    fDravonEdit = edit;
    if (edit && !edit->IsUsingLegacyUIUpdatePath())
        setWantsLayer(true);
    applyColors();
}

void STRAVELLCocoaEditString::applyColors()
{
    if (!fDravonEdit)
        return;
    FieldColors const colors = ColorsOf(*fDravonEdit);
    ApplyFieldColors(*this, colors);
    if (fWindow)
        ApplySelectionColors(*fWindow->GetFieldEditor(nullptr, false), colors);
}

plat::ui::TextView* STRAVELLCocoaEditString::fieldEditor()
{
    if (!fWindow || !fDravonEdit)
        return nullptr;
    // mBecoming covers the time of the request itself, when the window may not yet name this view
    // as its first responder.
    bool const first = mBecoming || (window() && window()->firstResponder() == this);
    return fWindow->GetFieldEditor(fDravonEdit, first);
}

void STRAVELLCocoaEditString::setNeedsDisplay(bool needs)
{
    if (plat::ui::Control* const clip = getClipView())
        clip->setNeedsDisplay(needs);
    TextField::setNeedsDisplay(needs);
    // Only setting the mark goes on to the content; clearing it stays with the clip view and this
    // view.
    if (needs)
        AskContentToDisplay(*this);
}

void STRAVELLCocoaEditString::setHidden(bool hidden)
{
    plat::ui::Control* const clip = getClipView();
    if (clip && hidden && clip->window()) {
        // Only the clip view leaves the window. This view stays inside it, so getClipView still
        // finds it when the field is shown again.
        clip->removeFromSuperview();
    } else if (clip && !hidden && !clip->window() && !clip->superview() && fDravonEdit) {
        if (plat::ui::Window* const native = fDravonEdit->GetFieldOSWindow()) {
            // The clip view is held by the field alone until it is back.
            native->add(fDravonEdit->GetClipView());
        }
    }
    if (clip)
        clip->setHidden(hidden);
    TextField::setHidden(hidden);
    if (!hidden && fDravonEdit)
        fDravonEdit->InvalidateContent();
}

void STRAVELLCocoaEditString::setFrame(plat::ui::Rect rect)
{
    if (gSettingFrame || !fDravonEdit) {
        if (!gSettingFrame)
            TextField::setFrame(rect);
        return;
    }
    gSettingFrame = true;
    // Reset by a destructor, so that an exception while placing does not leave the flag set and
    // block later frames of all fields.
    struct Back {
        ~Back() { gSettingFrame = false; }
    } const back;
    plat::ui::Rect const clipRect = fDravonEdit->IsVisible() ? fDravonEdit->VisibleFrame() : rect;
    plat::ui::Rect field = rect;
    // The field is placed relative to the clip view. With rect at (30, 40) and the visible part
    // starting at (30, 50), its origin becomes (0, -10), and the top ten units fall outside the
    // clip.
    field.origin.x -= clipRect.origin.x;
    field.origin.y -= clipRect.origin.y;
    fDravonEdit->MoveIntoFrame(field);
    if (plat::ui::Control* const clip = getClipView())
        clip->setFrame(clipRect);
    // The base version is named because this class's own setFrame would return at once while the
    // flag is set.
    TextField::setFrame(field);
    fDravonEdit->InvalidateContent();
}

void STRAVELLCocoaEditString::performAction() { SendEnteredFromNative(fDravonEdit); }

void STRAVELLCocoaEditString::mouseDown(plat::ui::Event const& event)
{
    if (!FieldTakesEvent(fDravonEdit, event))
        TextField::mouseDown(event);
}

bool STRAVELLCocoaEditString::acceptsFirstResponder() const
{
    return fDravonEdit ? fDravonEdit->MayBecomeBullseye() : TextField::acceptsFirstResponder();
}

bool STRAVELLCocoaEditString::becomeFirstResponder()
{
    // The inner request binds the field editor (fieldEditor reads
    // mBecoming).
    return BecomeFieldsResponder(
        fDravonEdit, mBecoming, true, [this] { return TextField::becomeFirstResponder(); }, [this] { applyColors(); });
}

bool STRAVELLCocoaEditString::resignFirstResponder()
{
    // Ending the entry may close the window, and the field with it (this
    // view too, which the field holds): nothing of either is touched then.
    CLifeline::CWatch const field = fDravonEdit ? fDravonEdit->Watch() : CLifeline::CWatch();
    // Noted before the call, as the member may be gone after it. It also tells a field that died
    // from one that was never there, whose watch is empty.
    bool const bound = fDravonEdit != nullptr;
    if (!TextField::resignFirstResponder())
        return false;
    // The focus was given up all the same, so the answer is true, given from locals alone.
    if (bound && !field.Alive())
        return true;
    if (fWindow) {
        STRAVELLCocoaFieldEditor* const editor = fWindow->GetFieldEditor(nullptr, false);
        // Compared first, since the editor may have passed to another field while the entry was
        // ending.
        if (editor->getDravonEdit() == fDravonEdit)
            editor->setDravonEdit(nullptr);
    }
    return true;
}

bool STRAVELLCocoaEditString::textShouldEndEditing(plat::ui::TextView& editor)
{
    if (!fDravonEdit)
        return TextField::textShouldEndEditing(editor);
    return FieldLetsEditingEnd(fDravonEdit);
}

bool STRAVELLCocoaEditString::doCommandBySelector(plat::ui::Event const& event)
{
    // Without a field the command counts as consumed.
    return !fDravonEdit || FieldTakesEvent(fDravonEdit, event);
}

void STRAVELLCocoaEditString::textDidChange()
{
    validateEditing();
    if (FieldTextChanged(fDravonEdit))
        setNeedsDisplay(true);
}

void STRAVELLCocoaEditString::drawRect(plat::ui::Rect dirty)
{
    // The field's colours as they are now, its background under the text.
    applyColors();
    // The text drawing is passed as a callable, so that DrawFieldView settles when it runs. Naming
    // the base version keeps it from coming back here.
    DrawFieldView(fDravonEdit, frameInContent(), dirty, [&] { TextField::drawRect(dirty); });
}

} // namespace Dravon
