#include "plat/ui/Button.h"

namespace plat::ui {

namespace {

// The flags that take part in matching a key equivalent.
constexpr ModifierFlags kEquivalentFlags = kModifierShift | kModifierControl | kModifierOption | kModifierCommand;

} // namespace

Button::Button(Rect frame, std::string title)
    : Control(frame)
    , m_title(std::move(title))
{
}

void Button::setKeyEquivalent(std::u16string characters, ModifierFlags modifiers)
{
    m_keyEquivalent = std::move(characters);
    m_keyModifiers = modifiers & kEquivalentFlags;
}

void Button::performClick()
{
    if (isEnabled())
        sendAction();
}

bool Button::performKeyEquivalent(Event const& event)
{
    if (!isEnabled() || m_keyEquivalent.empty() || event.type != EventType::KeyDown)
        return false;
    if (event.charactersIgnoringModifiers != m_keyEquivalent || (event.modifierFlags & kEquivalentFlags) != m_keyModifiers)
        return false;
    performClick();
    return true;
}

} // namespace plat::ui
