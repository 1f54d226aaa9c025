#pragma once

// The names the layout language gives its built-in functions, its constants
// and the layout parameters of views. They are variables so that an
// embedding program may rename them; the parsers read them each time.

// Built-in functions and procedures.
extern char const* kFunctionAlignCentersString; // "align_centers"
extern char const* kFunctionDimString;          // "dim"
extern char const* kFunctionInString;           // "in"
extern char const* kFunctionMaxString;          // "max"
extern char const* kFunctionMinString;          // "min"
extern char const* kFunctionStepString;         // "step"

// Constants of every layout evaluation's global scope.
extern char const* kTrueString;               // "true"
extern char const* kFalseString;              // "false"
extern char const* kAlignFillString;          // "align_fill"
extern char const* kAlignCenterString;        // "align_center"
extern char const* kAlignProportionalString;  // "align_proportional"
extern char const* kAlignLeftString;          // "align_left"
extern char const* kAlignRightString;         // "align_right"
extern char const* kAlignTopString;           // "align_top"
extern char const* kAlignBottomString;        // "align_bottom"
extern char const* kFrameNoneString;          // "frame_none"
extern char const* kFrameBevelString;         // "frame_bevel"
extern char const* kFrameRectangleString;     // "frame_rectangle"
extern char const* kPlaceColumnString;        // "place_column"
extern char const* kPlaceRowString;           // "place_row"
extern char const* kPlaceOffscreenString;     // "place_offscreen"

// Layout parameters of views.
extern char const* kAlwaysL2RString;       // "alwaysL2R"
extern char const* kReverseString;         // "reverse"
extern char const* kWidthString;           // "width"
extern char const* kHeightString;          // "height"
extern char const* kMaxHeightString;       // "max_height"
extern char const* kInsetString;           // "inset"
extern char const* kTopInsetString;        // "top_inset"
extern char const* kOutsetString;          // "outset"
extern char const* kTopOutsetString;       // "top_outset"
extern char const* kLeftOutsetString;      // "left_outset"
extern char const* kBottomOutsetString;    // "bottom_outset"
extern char const* kRightOutsetString;     // "right_outset"
extern char const* kHorizontalString;      // "horizontal"
extern char const* kVerticalString;        // "vertical"
extern char const* kSpacingString;         // "spacing"
extern char const* kPlacementString;       // "placement"
extern char const* kChildHorizontalString; // "child_horizontal"
extern char const* kChildVerticalString;   // "child_vertical"
extern char const* kMarginString;          // "margin"
extern char const* kMarginWidthString;     // "margin_width"
extern char const* kMarginHeightString;    // "margin_height"
extern char const* kMarginTopString;       // "margin_top"
extern char const* kMarginLeftString;      // "margin_left"
extern char const* kMarginRightString;     // "margin_right"
extern char const* kMarginBottomString;    // "margin_bottom"
extern char const* kLeftOffsetString;      // "left_offset"
extern char const* kTopOffsetString;       // "top_offset"
extern char const* kLabelWidthString;      // "label_width"
// Written for the generator only.
extern char const* kLeftString; // "left"
extern char const* kTopString;  // "top"
