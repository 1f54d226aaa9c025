#pragma once

namespace Dravon {

// How a pen or brush combines with what is drawn already. The numbers are
// the framework's; OSDrawMode turns them into the platform's blend modes.
enum EDrawMode : int {
    kDrawMode_Normal = 0, // copy
    kDrawMode_Invert = 2, // exclusive or
};

// Where a pen or brush takes its colours: its own foreground (and dashes),
// or the platform theme's brush, text colour and background numbers. No
// other kind sets any colour.
enum EDrawTheme : int {
    kDrawTheme_Color = 0,
    kDrawTheme_OSTheme = 2,
};

// How text is drawn: on nothing, or on the font's background colour.
enum ETextMode : int {
    kTextMode_Transparent = 0,
    kTextMode_Opaque = 1,
};

// The platform blend mode of a draw mode:
//
//   draw mode      0     1       2      3 ... 7   anything else
//   blend mode     17    0       25     0         17
//                  copy  normal  xor    normal    copy
int OSDrawMode(EDrawMode mode);

// The platform blend mode for text: copy (17) for text on its background
// (mode 1), normal (0) for every other mode.
int OSTextMode(ETextMode mode);

} // namespace Dravon
