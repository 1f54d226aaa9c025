#pragma once

#include "core/CRectL.h"
#include "graphics/CGraphic.h"

namespace Dravon {

class CBrush;

// The thin decorations drawn around panes, group boxes, wells, placards and
// dividers (the layout constants of the same names). Each style has a width
// on every side, may be transparent (its owner paints what lies behind it
// first) and draws one way:
//
//   style      sides            transparent   drawing
//   0          0                              nothing
//   1, 2       theme frame 6, 7  yes          theme frame 6, 7
//   3 ... 11   1                              one-pixel frame: black, 3D
//                                             shadow, white, active border,
//                                             dim border, then active border
//   12         theme frame 1    yes           theme frame 1 (focus ring)
//   13         theme frame 4    yes           one-pixel frame, dim border
//   50 ... 55  1 on the named   no            that side only (both for 54,
//              side(s)                        55), divider brush
//   60 ... 63  1 on the named   no            that row or column filled
//              side                           with the style's fill brush
//
// A theme frame size is ThemeFrameSize of the kind (the same on all four
// sides). Any other style has no sides, is not transparent and draws
// nothing.
enum EFrameStyle : int {
    kFrameEmpty = 0,
    kFramePrimaryGroup = 1,
    kFrameSecondaryGroup = 2,
    kFrameSolidDark = 3,
    kFrameSolidGray = 4,
    kFrameSolidLight = 5,
    kFrameActiveBorder = 6,
    kFrameDimBorder = 7,
    kFrameOut3D = 8,
    kFrameIn3D = 9,
    kFrameScrollerWell = 10,
    kFrameEtched = 11,
    kFrameTargetRing = 12,
    kFramePlacard = 13,
    kDividerLeft = 50,
    kDividerTop = 51,
    kDividerRight = 52,
    kDividerBottom = 53,
    kDividerLeftRight = 54,
    kDividerTopBottom = 55,
    kDividerLeftUIB = 60,
    kDividerTopUIB = 61,
    kDividerRightUIB = 62,
    kDividerBottomUIB = 63,
};

// A frame of a style drawn in its bounds, the frame lying inside them.
class CFrameGraphic : public CGraphic {
public:
    // Empty bounds.
    explicit CFrameGraphic(EFrameStyle style);
    CFrameGraphic(CRectL const& bounds, EFrameStyle style);
    CFrameGraphic(CFrameGraphic const& other) = default;
    CFrameGraphic& operator=(CFrameGraphic const& other) = default;
    ~CFrameGraphic() override;

    // The virtual operations, in the order of their slots: DrawFrame of the
    // bounds and style, FrameIsTransparent of the style.
    void Draw(CSystemPort& port) const override;
    virtual bool TransparentFrame() const;

    // The bounds shrunk by the style's sides.
    CRectL GetInterior() const;
    void GetInterior(CRectL& interior) const;
    // FrameFillBrush of the style.
    bool FillBrush(CBrush& brush) const;

    CRectL const& GetBounds() const { return mBounds; }
    void SetBounds(CRectL const& bounds) { mBounds = bounds; }
    EFrameStyle GetStyle() const { return mStyle; }
    void SetStyle(EFrameStyle style) { mStyle = style; }

    // The style's side widths as a rectangle (left, top, right, bottom), and
    // each side alone.
    static CRectL FrameSize(EFrameStyle style);
    static void FrameSize(EFrameStyle style, CRectL& sides);
    static int FrameLeft(EFrameStyle style);
    static int FrameTop(EFrameStyle style);
    static int FrameRight(EFrameStyle style);
    static int FrameBottom(EFrameStyle style);
    // The rectangle shrunk, or grown, by the style's sides: a returned copy
    // or in place. One undoes the other.
    static CRectL InnerFrame(CRectL const& rect, EFrameStyle style);
    static void FrameInset(CRectL& rect, EFrameStyle style);
    static CRectL OuterFrame(CRectL const& rect, EFrameStyle style);
    static void FrameOutset(CRectL& rect, EFrameStyle style);
    // Styles 1, 2, 12 and 13.
    static bool FrameIsTransparent(EFrameStyle style);
    // The brush that fills the inside of a frame of the style, into `brush`;
    // false, leaving it alone, for a style that has none:
    //
    //   60 ... 63   a solid grey g set off from the process's brightness b:
    //               g = low byte of trunc((b + (b < 0.47 ? 0.24 : -0.24)) x 255),
    //               colour value 0xFF000000 + g x 0x10101
    //   2, 13       the platform theme's background 5 (2) or 2 (13), state 1
    static bool FrameFillBrush(EFrameStyle style, CBrush& brush);
    // The style's frame inside the rectangle, drawn through the port.
    static void DrawFrame(CSystemPort& port, CRectL const& rect, EFrameStyle style);

private:
    CRectL mBounds;
    EFrameStyle mStyle;
};

} // namespace Dravon
