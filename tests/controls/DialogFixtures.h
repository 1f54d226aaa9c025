#pragma once

// What the end-to-end tests of dialogs built from layout texts share: the
// pane that holds a dialog's controls and writes down what they tell it,
// where a view lies in the window, the window's picture drawn afresh, and
// how the focus leaving a field shows among what was heard.

#include <algorithm>
#include <string>
#include <vector>

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "core/CObjID.h"
#include "core/CRectL.h"
#include "plat/ui/Window.h"
#include "support/ApprovedPicture.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CWindow.h"

namespace Dravon::test {

// What the pane holding the controls heard: the sender's id, and whether it
// was a command, a choice (a station) or another value message.
struct Heard {
    enum Kind { kCommand, kStation, kValue } kind;
    CObjID id;
    friend bool operator==(Heard const&, Heard const&) = default;
};

// The pane a dialog's layout puts its controls in (each test registers its
// builder under a name of its own); what reaches it stops there.
class HeardSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleCommand(CCommandMessage const& message) override
    {
        heard.push_back({Heard::kCommand, message.ID()});
        return true;
    }
    bool HandleValue(CValueMessage const& message) override
    {
        bool const station = dynamic_cast<CValMsg<unsigned int> const*>(&message) != nullptr;
        heard.push_back({station ? Heard::kStation : Heard::kValue, message.ID()});
        return true;
    }

    static inline std::vector<Heard> heard;
};

inline std::string RectText(CRectL const& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
           + std::to_string(r.bottom) + ")";
}

// The view's rectangle in the window's content (port) coordinates.
inline CRectL PortRect(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    view.LocalToPort(rect);
    return rect;
}

// The window's content drawn whole, as its raster holds it.
inline ArgbRaster ContentPicture(CWindow& window)
{
    window.InvalidateAll();
    window.GetOSContentView()->displayIfNeeded();
    return RasterOfView(*window.GetOSContentView());
}

// The id of the field the focus is on, as a click elsewhere is about to
// take it away; none when it is on the view clicked or on no view.
inline CObjID LeavingFocus(CView const& clicked)
{
    auto const* const focus = dynamic_cast<CView const*>(CMessenger::Bullseye());
    return focus && focus != &clicked ? focus->ID() : CObjID();
}

// What a click was answered with: the field the focus left reports its
// entry done, and one that the click hands the focus to its entry begun;
// heard, but not the clicked control's answer.
inline std::vector<Heard> Answers(std::vector<Heard> heard, CObjID left, CObjID arriving = CObjID())
{
    std::erase_if(heard, [&](Heard const& one) {
        return (left != CObjID() && one.id == left) || (arriving != CObjID() && one.id == arriving);
    });
    return heard;
}

} // namespace Dravon::test
