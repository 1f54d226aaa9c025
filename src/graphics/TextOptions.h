#pragma once

// How ports place, trim and colour text (CSystemPort's text operations). The
// numbers are the layout language's ("kAlign_...", "kTrim_...").
namespace Dravon {

// Horizontal and vertical alignments share the numbers: left and top 1,
// right and bottom 3. A paragraph drawn by DrawTextBox is justified with 4
// and takes the script's natural alignment with 0.
enum ETextAlign : int {
    kAlign_Default = 0,
    kAlign_Left = 1,
    kAlign_Top = 1,
    kAlign_Center = 2,
    kAlign_Right = 3,
    kAlign_Bottom = 3,
    kAlign_Full = 4,
};

// Which part of a line DrawString puts at its point's y:
//
//   0  the top of the line, a leading above it
//   1  the top of the line
//   2  the middle of the line
//   3  the baseline
//   4  the bottom of the descent
//   5  the bottom of the line
enum ETextPos : int {
    kTextPos_AboveLeading = 0,
    kTextPos_Top = 1,
    kTextPos_Middle = 2,
    kTextPos_Baseline = 3,
    kTextPos_Descent = 4,
    kTextPos_Bottom = 5,
};

// Where TrimStringToFit puts the ellipsis: nowhere (the text is never
// trimmed), at the start, in the middle, at the end.
enum ETextTrim : int {
    kTrim_None = 0,
    kTrim_Start = 1,
    kTrim_Middle = 2,
    kTrim_End = 3,
};

// Text flags. The colour flags rank disabled over brush over pen; without
// one the text takes its font's colour. Other bits mean nothing to a port.
enum : unsigned int {
    kText_Disabled = 0x2,   // the theme's disabled-text colour
    kText_Wrap = 0x4,       // TextDimensions: wrap within the width
    kText_BrushColor = 0x8, // the port's brush colour
    kText_PenColor = 0x10,  // the port's pen colour
};

} // namespace Dravon
