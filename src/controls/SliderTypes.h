#pragma once

namespace Dravon {

// The orientation of a control (the layout constants "kControlOrient_...").
// Vertical are 2, 3 and 4; flipped (standing against the near edge instead
// of the far one) are 4 and 6.
enum EControlOrient : int {
    kControlOrient_Default = 0,
    kControlOrient_Horizontal = 1,
    kControlOrient_Vertical = 2,
    kControlOrient_Left = 3,
    kControlOrient_Right = 4,
    kControlOrient_Up = 5,
    kControlOrient_Down = 6,
};

// The look of a skinned slider ("kSlider_...").
// How a slider or scroll bar lies: by its frame (vertical exactly when
// taller than wide), across or upright.
enum ESliderOrient : int {
    kSlider_AutoOrient = 0,
    kSlider_Horizontal = 1,
    kSlider_Vertical = 2,
};

// The looks of a drawn scroll bar.
enum EScrollbarStyle : int {
    kScrollbarStyle_Default = 0,
    kScrollbarStyle_Outline = 1,
    kScrollbarStyle_Kavro = 2,
    kScrollbarStyle_KavroMini = 3,
};

// The parts of a drawn scroll bar.
enum EScrollbarPart : int {
    kScrollbarPart_None = 0,
    kScrollbarPart_Trough = 1,
    kScrollbarPart_Thumb = 2,
    kScrollbarPart_StartArrow = 3,
    kScrollbarPart_EndArrow = 4,
    kScrollbarPart_PageBefore = 5,
    kScrollbarPart_PageAfter = 6,
};

enum ESliderStyle : int {
    kSlider_Standard = 0,
    kSlider_Block = 1,
    kSlider_Dunmere = 2,
};

// Where an edit slider puts its number field ("kPosEdit_..."): above the
// slider's right end, or at its right end.
enum ESliderEditPos : int {
    kPosEdit_Default = 0,
    kPosEdit_Above = 1,
    kPosEdit_Right = 2,
};

// Whether a slider shows one tick mark ("kTicks_...").
enum ESliderTicks : int {
    kTicks_None = 0,
    kTicks_OneLoc = 1,
};

// How a skinned slider fills its track ("kSliderFill_...").
enum ESliderFill : int {
    kSliderFill_None = 0,
    kSliderFill_Custom = 1,
    kSliderFill_SolidRGB = 2,
    kSliderFill_SolidCMY = 3,
    kSliderFill_SolidHSV = 4,
    kSliderFill_GradientRGB = 5,
    kSliderFill_GradientCMY = 6,
    kSliderFill_GradientHSV = 7,
};

// The kinds of the value messages sliders send (CValMsg<CNumber>: value,
// previous, start; kind 9 carries no numbers).
enum ESliderValueKind : int {
    kSliderValue_Tracked = 2,    // tracking ended away from its start value
    kSliderValue_Stepped = 3,    // an arrow key or step
    kSliderValue_Restored = 5,   // a double click restored a default
    kSliderValue_TrackBegun = 6, // tracking began in the track
    kSliderValue_Tracking = 7,   // the value moved while tracking
    kSliderValue_TrackEnded = 8, // tracking ended, always once it began
    kSliderValue_TrackIdle = 9,  // an idle tick while tracking
};

// The orientation rules every slider shares.
constexpr bool IsVerticalOrient(int orient) { return orient == 2 || orient == 3 || orient == 4; }
constexpr bool IsFlippedOrient(int orient) { return orient == 4 || orient == 6; }

} // namespace Dravon
