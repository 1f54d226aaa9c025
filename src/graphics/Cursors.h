#pragma once

namespace Dravon {

class CCursor;

// The framework's shared cursors. Each getter answers a cursor made at its
// first call and destroyed when the program ends (a function-local static):
// the two wait cursors are each their own CWaitCursor, every other getter an
// CIconCursor of the icon resource number in the list below (26000, the
// arrow, is the platform's own).
#define DRAVON_ICON_CURSORS(X) \
    X(26000, ArrowCursor) \
    X(26001, CopyArrowCursor) \
    X(26002, IBeamCursor) \
    X(26003, BaseBeamCursor) \
    X(26004, CrossCursor) \
    X(26005, HandCursor) \
    X(26006, ClosedHandCursor) \
    X(26007, PointHandCursor) \
    X(26008, PlusMagCursor) \
    X(26009, MinusMagCursor) \
    X(26010, BlankMagCursor) \
    X(26011, DropperCursor) \
    X(26012, StartupCursor) \
    X(26014, NoCursor) \
    X(26015, UpCursor) \
    X(26016, SizeCursor) \
    X(26017, TtoBCursor) \
    X(26018, LtoRCursor) \
    X(26019, TLtoBRCursor) \
    X(26020, BLtoTRCursor) \
    X(26021, BarLtoRCursor) \
    X(26022, BarTtoBCursor) \
    X(26023, OpenLtoRCursor) \
    X(26024, OpenTtoBCursor) \
    X(26025, ArrowPlainCursor) \
    X(26026, ArrowPlusCursor) \
    X(26027, ArrowMinusCursor) \
    X(26028, ArrowTimesCursor) \
    X(26029, ArrowPointCursor) \
    X(26030, ArrowMoveCursor) \
    X(26031, ArrowPivotCursor) \
    X(26032, CrossPlainCursor) \
    X(26033, CrossPlusCursor) \
    X(26034, CrossMinusCursor) \
    X(26035, TextIBeamCursor) \
    X(26036, TextBBeamCursor) \
    X(26037, TextVBeamCursor) \
    X(26038, Watches1Cursor) \
    X(26039, Watches2Cursor) \
    X(26040, Watches3Cursor) \
    X(26041, Watches4Cursor) \
    X(26042, Watches5Cursor) \
    X(26043, Watches6Cursor) \
    X(26044, Watches7Cursor) \
    X(26045, Watches8Cursor) \
    X(26046, ContextualCursor) \
    X(26047, DropperBlackCursor) \
    X(26048, DropperGrayCursor) \
    X(26049, DropperWhiteCursor) \
    X(26050, DropperPlusCursor) \
    X(26051, DropperMinusCursor) \
    X(26052, CropCursor) \
    X(26053, ScissorsCursor) \
    X(26054, SamplerCursor) \
    X(26055, SamplerMoveCursor) \
    X(26056, RotateTCursor) \
    X(26057, RotateLCursor) \
    X(26058, RotateBCursor) \
    X(26059, RotateRCursor) \
    X(26060, RotateTLCursor) \
    X(26061, RotateTRCursor) \
    X(26062, RotateBLCursor) \
    X(26063, RotateBRCursor) \
    X(26064, StraightenCursor) \
    X(26065, MoveCursor) \
    X(26066, ScrubCursor) \
    X(26067, PaintBucketCursor) \
    X(26068, BWCrossCursor) \
    X(26069, RedEyeCrossCursor) \
    X(26070, BWMoveCursor) \
    X(26071, TATCursor) \
    X(26072, InvisibleCursor) \

#define DRAVON_DECLARE_CURSOR_GETTER(number, name) CCursor* name();
DRAVON_ICON_CURSORS(DRAVON_DECLARE_CURSOR_GETTER)
#undef DRAVON_DECLARE_CURSOR_GETTER

CCursor* WaitCursor();
CCursor* AnimatedWaitCursor();

} // namespace Dravon
