#pragma once

#include <memory>

#include "plat/font/Text.h"
#include "plat/ui/Rect.h"
#include "windows/CTip.h"

namespace plat::text {
class String;
}
namespace plat::ui {
struct Screen;
class Window;
}

namespace Dravon {

class STRAVELLToolTipTextField;

// The tip window on the platform: one shared object, made when a tip shows
// and released when it hides, holding a borderless floating window (level
// 25, pale yellow, 90 % opaque, with a shadow) whose content is one text
// field in the tool-tip font. The window takes the size of its text wrapped
// at 256 points, plus 12 points across and 2 down, and sits beside the tip's
// rectangle by the placement, kept on the screen.
//
// Rectangles are in the platform's screen coordinates (origin at the bottom
// left of the main screen, y up).
class STRAVELLToolTip {
public:
    // Shows the text beside the rectangle, making the shared object when
    // there is none. A null screen counts as a screen of no size.
    static void SetString(plat::text::String const& text, plat::ui::Rect const& rect, ETipPlacement placement,
                          plat::ui::Screen const* screen);
    // The shared window's frame; a zero rectangle without one.
    static plat::ui::Rect TipFrame();
    // Hides the shared window and lets the object go.
    static void Release();
    // The shared object; null when none.
    static STRAVELLToolTip* Shared();

    // Makes the window and its field and brings the window to the front.
    STRAVELLToolTip();
    ~STRAVELLToolTip();
    STRAVELLToolTip(STRAVELLToolTip const&) = delete;
    STRAVELLToolTip& operator=(STRAVELLToolTip const&) = delete;

    plat::ui::Window* Window() const { return mWindow.get(); }
    STRAVELLToolTipTextField* TextField() const { return mTextField; }
    // The field's text attributes as the window was made.
    plat::font::TextStyle const& TextAttributes() const { return mTextAttributes; }

    void SetStringInRect(plat::text::String const& text, plat::ui::Rect const& rect, ETipPlacement placement,
                         plat::ui::Screen const* screen);

private:
    std::unique_ptr<plat::ui::Window> mWindow;
    // Owned by the window.
    STRAVELLToolTipTextField* mTextField = nullptr;
    plat::font::TextStyle mTextAttributes;
};

} // namespace Dravon
