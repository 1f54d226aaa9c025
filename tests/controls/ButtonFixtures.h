#pragma once

// What the tests of native controls, buttons and labels share: a window
// root that records the commands its panes send and can refuse to let the
// focus go, and a system button of the test's own that keeps a value,
// records its presses and makes a platform button when it is in a window.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CSystemButton.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "graphics/CFont.h"
#include "plat/font/Font.h"
#include "plat/ui/Button.h"
#include "support/WindowRoot.h"

namespace Dravon::test {

// The system font at a size, as a control font.
inline CFont SystemFontOf(int size)
{
    return CFont(plat::font::Font::SystemFont(size), size, 0, kTextMode_Transparent);
}

// A command as the root heard it.
struct HeardCommand {
    CObjID id;
    unsigned int modifiers;
    double time;
};

// A window root, active and a target, that hears commands.
class CommandRoot : public WindowRoot {
public:
    CommandRoot(int width, int height) : WindowRoot(width, height, 100, 100, CView::kView_Target) { Activate(); }

    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back({message.ID(), message.Modifiers().Get(), double(message.Time())});
        return true;
    }

    std::vector<HeardCommand> commands;
};

// A value message as the root heard it: the sender's id, the code and the
// three values (new, previous, start) as numbers.
struct HeardButtonValue {
    CObjID id;
    int code;
    unsigned int newValue, previous, start;
    friend bool operator==(HeardButtonValue const&, HeardButtonValue const&) = default;
};

// A command root that also hears the value messages of buttons and popups,
// and may run something of the test's while it handles a command.
class ValueRoot : public CommandRoot {
public:
    using CommandRoot::CommandRoot;

    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* button = dynamic_cast<CValMsg<EButtonValue> const*>(&message))
            values.push_back({message.ID(), message.Value(), unsigned(button->NewValue()),
                              unsigned(button->PreviousValue()), unsigned(button->StartValue())});
        else if (auto const* popup = dynamic_cast<CValMsg<unsigned int> const*>(&message))
            values.push_back({message.ID(), message.Value(), popup->NewValue(), popup->PreviousValue(),
                              popup->StartValue()});
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        CommandRoot::HandleCommand(message);
        if (onCommand)
            onCommand(message);
        return true;
    }

    std::vector<HeardButtonValue> values;
    std::function<void(CCommandMessage const&)> onCommand;
};

// A pane that takes the focus and may refuse to give it up.
class FocusPane : public CPane {
public:
    FocusPane(CView& parent, CRectL const& frame)
        : CPane(parent, frame, CView::kView_Target | CView::kView_TabStop, 0, CObjID())
    {
    }
    bool refuses = false;
    bool ConfirmSurrender(bool) override { return !refuses; }
};

// A system button of any kind that keeps its value and records its presses;
// in a window it carries a platform button at its control rectangle.
class TestSystemButton : public CSystemButton {
public:
    TestSystemButton(CView& parent, CRectL const& frame, EButtonKind kind, unsigned int options = 0,
                     CObjID id = CObjID(), CRectL const& outset = CRectL(), CFont const& font = SystemFontOf(13))
        : CSystemButton(parent, frame, outset, options, 0, id, font, kind)
    {
        if (GetOSWindowOfPane()) {
            CRectL const rect = ControlRect();
            SetControl(std::make_shared<plat::ui::Button>(
                plat::ui::Rect {{double(rect.left), double(rect.top)}, double(rect.Width()), double(rect.Height())},
                std::string()));
            InitializeControl();
        }
    }

    void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) override
    {
        clicks.push_back({ID(), modifiers.Get(), double(time)});
    }
    EButtonValue GetValue() const override { return mValue; }
    void SetValue(EButtonValue value) override { mValue = value; }
    plat::ui::Button* Native() const { return static_cast<plat::ui::Button*>(GetControl()); }

    using CSystemControl::ControlRect;
    std::vector<HeardCommand> clicks;

private:
    EButtonValue mValue = kButtonOff;
};

} // namespace Dravon::test
