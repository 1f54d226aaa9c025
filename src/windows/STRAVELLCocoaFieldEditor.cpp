/*
 * Offers the keys of a window's text view to the bound edit field before the text view acts on
 * them. FieldTakes is the shared step: keyDown and keyUp fall back to TextView when it returns
 * false, while keyDownFirst may also hand the key back to its caller. The binding in fDravonEdit
 * can change or be null at any time between events, so each method tests it afresh.
 */
#include "windows/STRAVELLCocoaFieldEditor.h"

#include "controls/CEditString.h"
#include "core/CKeyboardMod.h"
#include "core/CProcess.h"
#include "plat/ui/Window.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// The framework's key numbers of X, C, V and A.
constexpr unsigned int kKeyX = 33;
constexpr unsigned int kKeyC = 12;
constexpr unsigned int kKeyV = 31;
constexpr unsigned int kKeyA = 10;

// The characters that end an entry besides Return and Tab.
constexpr char16_t kEnterChar = 0x03;
constexpr char16_t kBacktabChar = 0x19;
constexpr char16_t kEscapeChar = 0x1B;

} // namespace

void STRAVELLCocoaFieldEditor::init(CWindow* window)
{
    mWindow = window;
    setFrame(plat::ui::Rect());
    setFieldEditor(true);
    setEditable(true);
    setSelectable(true);
}

void STRAVELLCocoaFieldEditor::insertNewline()
{
    // Both branches end in the text view; the field only chooses between a literal line break and
    // the usual field editor newline.
    if (fDravonEdit && fDravonEdit->ShouldInsertNewLine())
        insertNewlineIgnoringFieldEditor();
    else
        TextView::insertNewline();
}

bool STRAVELLCocoaFieldEditor::performKeyEquivalent(plat::ui::Event const& event)
{
    if (!fDravonEdit)
        return TextView::performKeyEquivalent(event);
    CKeyboardMessage const message(event);
    CKeyboardMod const command(CKeyboardMod::kCommand);
    if (message.MatchesKeyCommand(kKeyX, command, true)) {
        fDravonEdit->DoCut();
        return true;
    }
    if (message.MatchesKeyCommand(kKeyC, command, true)) {
        fDravonEdit->DoCopy();
        return true;
    }
    if (message.MatchesKeyCommand(kKeyV, command, true)) {
        if (fDravonEdit->CanPaste())
            fDravonEdit->DoPaste();
        // Command-V is used up even when nothing can be pasted, so it does not travel on to the
        // base class.
        return true;
    }
    if (message.MatchesKeyCommand(kKeyA, command, true)) {
        fDravonEdit->SelectAll();
        return true;
    }
    return TextView::performKeyEquivalent(event);
}

bool STRAVELLCocoaFieldEditor::FieldTakes(plat::ui::Event const& event)
{
    // Keys without characters, and keys while an input method composes,
    // are the text view's.
    if (!fDravonEdit || hasMarkedText() || event.charactersIgnoringModifiers.empty())
        return false;
    THandlerInfo info;
    info.event = plat::ui::makeEvent(event);
    // Any result other than kEventNotHandled means the field took the key.
    return fDravonEdit->HandleEditStringEvent(info) != CProcess::kEventNotHandled;
}

void STRAVELLCocoaFieldEditor::keyDown(plat::ui::Event const& event)
{
    if (plat::ui::Window* const native = mWindow ? mWindow->GetOSWindow() : nullptr;
        native && native->areCursorRectsEnabled())
        native->disableCursorRects();
    if (!FieldTakes(event))
        TextView::keyDown(event);
}

bool STRAVELLCocoaFieldEditor::keyDownFirst(plat::ui::Event const& event)
{
    if (FieldTakes(event))
        return true;
    // Without a field, or during composition, no key is handed back: all go to keyDown below.
    if (fDravonEdit && !hasMarkedText()) {
        if (event.modifierFlags & plat::ui::kModifierCommand)
            return false;
        // A Tab press carries u'\t' and returns false; a plain "a" matches nothing and is typed
        // through keyDown.
        for (char16_t const c : event.characters) {
            if (c == u'\r' || c == u'\t' || c == kEnterChar || c == kBacktabChar
                || c == kEscapeChar)
                return false;
        }
    }
    keyDown(event);
    return true;
}

void STRAVELLCocoaFieldEditor::keyUp(plat::ui::Event const& event)
{
    if (!FieldTakes(event))
        TextView::keyUp(event);
}

} // namespace Dravon
