#pragma once

#include "core/CFlags.h"
#include "core/CLifeline.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/Forward.h"
#include "graphics/CBrush.h"
#include "graphics/CFont.h"
#include "graphics/CGraphicsPort.h"
#include "graphics/CPen.h"
#include "graphics/CRegion.h"
#include "graphics/TextOptions.h"
#include "pixels/Forward.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Image.h"

namespace plat::gfx {
class GraphicsContext;
}
namespace plat::theme {
class OpaqueIconRef;
}

// The platform's graphics device record; the system never has one, and ports
// answer null for it.
struct GDevice;

namespace Dravon {

class CDrawState;
class CFontMetrics;

// The drawing surface every view, control and skin draws through: the state
// of the drawing (pen position, origin, clip, brush, pen, eraser, font) and
// the primitives, turned into calls on a platform 2-D context. Concrete ports
// supply the context, their bounds and their placement.
//
// Two coordinate spaces: port coordinates have (0, 0) at the top left of the
// port's surface, y down; drawing coordinates are port coordinates plus the
// origin. The clip is held in drawing coordinates and moves with the origin.
//
// A port keeps no state in its platform context between calls: each
// primitive prepares the context inside a CTemporaryClipContext and leaves it
// as it was, so the port's own fields are its only lasting state. What a
// primitive applies to the context (its brush, pen, eraser or font) lasts
// until that restore. A port without a platform context, or with an empty
// clip, draws nothing and reports nothing; measuring text needs no context.
//
// The shapes come in four families (rectangle, oval, rounded rectangle,
// region), each with a render operation that takes an optional fill brush,
// pen and erase brush and draws
//
//   fill brush given      fill (SetBrush), then with a pen stroke (SetPen)
//   only a pen            stroke
//   neither               with an erase brush, erase (SetEraser)
//
// so the port keeps the brush, pen or eraser it drew with. Nine wrappers per
// family choose them: Fill (the port's brush or the given one), Stroke (pen),
// Draw (brush and pen), Erase (eraser or the given brush) and Invert (the
// drawing tools' inverting brush).
class CSystemPort : public CGraphicsPort {
public:
    CSystemPort();
    CSystemPort(CSystemPort const&) = delete;
    CSystemPort& operator=(CSystemPort const&) = delete;
    ~CSystemPort() override;

    // The virtual operations, in the order of their slots.

    // The platform graphics object, whose GraphicsPort() is the 2-D context;
    // null when the port has none.
    virtual plat::gfx::GraphicsContext* GetOSPort() const = 0;
    virtual GDevice** GetOSDevice() const { return nullptr; }
    // The rectangle of a context handed in from outside; this class keeps
    // only the rectangle (an empty one makes the port ask GetPortBounds).
    virtual void SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& portRect);
    // The port's bounds in port and in drawing coordinates.
    virtual void GetPortBounds(CRectL& bounds) const = 0;
    virtual void GetDrawBounds(CRectL& bounds) const = 0;
    // The port's top left in screen coordinates; (0, 0) here.
    virtual CPointL GetGlobalOrigin() const { return CPointL(); }
    virtual CPointL PortToDrawOffset() const { return GetOrigin(); }
    // Asks for the platform context and does nothing more here.
    virtual void SetCurrent();
    // DefaultOrigin, ClipAll, DefaultDrawState.
    virtual void SetDefaults();
    virtual GDevice** PrepareDevice() { return nullptr; }
    virtual void RestoreDevice(GDevice**) {}
    virtual bool IsBusy() const { return false; }
    virtual bool IsColor() const { return PixelDepth() > 1; }
    virtual bool IsIndexed() const { return PixelDepth() < 9; }
    virtual int PixelDepth() const { return 32; }

    virtual CPointL GetOrigin() const { return mOrigin; }
    // Moves the clip by the change of origin.
    virtual void SetOrigin(CPointL const& origin);
    virtual void AddOrigin(CPointL const& offset);
    virtual void SubOrigin(CPointL const& offset);
    virtual void DefaultOrigin();

    // A platform image of the port's pixels; none here.
    virtual plat::gfx::Ref<plat::gfx::Image> GetOffscreenImage(bool alpha, plat::gfx::ColorSpace* space) const;

    virtual void GetClipRegion(CRegion& clip) const { clip = mClip; }
    virtual void SetClipRegion(CRegion const& clip) { mClip = clip; }
    // The clip becomes the draw bounds.
    virtual void ClipAll();
    // Both at once, the origin first (the clip is given in the drawing
    // coordinates of the new origin).
    virtual void GetOriginAndClip(CPointL& origin, CRegion& clip) const;
    virtual void SetOriginAndClip(CPointL const& origin, CRegion const& clip);
    virtual void DefaultOriginAndClipAll();

    // The drawing state of the platform context (CDrawState), recorded and
    // applied; the port has no default state of its own to return to.
    virtual void GetDrawState(CDrawState& state) const;
    virtual void SetDrawState(CDrawState const& state);
    virtual void DefaultDrawState() {}

    // Each keeps a copy as the port's brush, pen, eraser or font; when asked,
    // after applying it to the platform context first (for filling, for
    // filling with the pen's line width, for stroking, for erasing, for text).
    virtual void SetBrush(CBrush const& brush, bool apply);
    virtual void SetPen(CPen const& pen, bool apply, float scale);
    virtual void SetBrushWithPen(CBrush const& brush, CPen const& pen, bool apply);
    virtual void SetEraser(CBrush const& eraser, bool apply);
    virtual void SetFont(CFont const& font, bool apply, float scale);

    // A line between two pixels, aliased, with the pen applied (not kept).
    // Coordinates keep their 32 bits. The pen paints the pixel to the right
    // of and below each point it passes (a stroke along a whole-number line
    // covers the pixels on one side of it), so the ends move:
    //
    //   horizontal (y1 = y2)   the far end one further: x2 + 1 (x2 >= x1),
    //                          else x1 + 1
    //   then, x values apart   both y + 1
    //   x values equal         the lower end one further: y2 + 1 (y2 >= y1),
    //                          else y1 + 1
    //
    // and DrawLine(0, 5, 10, 5) strokes from (0, 6) to (11, 6). On a screen
    // of several device pixels a unit the line covers the same unit pixels,
    // each as many device pixels as the scale.
    virtual void RenderLine(int x1, int y1, int x2, int y2, CPen const& pen);
    // The pen position moves with each; LineTo and Line draw from it with the
    // port's pen, DrawLine between its two points (ending there).
    virtual void MoveTo(int x, int y);
    virtual void MoveTo(CPointL const& point);
    virtual void LineTo(int x, int y);
    virtual void LineTo(CPointL const& point);
    virtual void Line(int dx, int dy);
    virtual void Line(CPointL const& delta);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine(int x1, int y1, int x2, int y2, CPen const& pen);
    virtual void DrawLine(CPointL const& from, CPointL const& to);
    virtual void DrawLine(CPointL const& from, CPointL const& to, CPen const& pen);

    // Rectangles: filled whole; stroked aliased along (left, top + 1,
    // width - 1, height - 1), so the outline covers the rectangle's own edge
    // pixels, at every backing scale. Each edge passes through a 32-bit
    // float.
    virtual void RenderRect(CRectL const& rect, CBrush const* fill, CPen const* pen, CBrush const* erase);
    virtual void FillRect(CRectL const& rect);
    virtual void FillRect(CRectL const& rect, CBrush const& brush);
    virtual void StrokeRect(CRectL const& rect);
    virtual void StrokeRect(CRectL const& rect, CPen const& pen);
    virtual void DrawRect(CRectL const& rect);
    virtual void DrawRect(CRectL const& rect, CBrush const& brush, CPen const& pen);
    virtual void EraseRect(CRectL const& rect);
    virtual void EraseRect(CRectL const& rect, CBrush const& brush);
    virtual void InvertRect(CRectL const& rect);

    // The ellipse inscribed in the rectangle, anti-aliased; erasing fills
    // the whole rectangle.
    virtual void RenderOval(CRectL const& rect, CBrush const* fill, CPen const* pen, CBrush const* erase);
    virtual void FillOval(CRectL const& rect);
    virtual void FillOval(CRectL const& rect, CBrush const& brush);
    virtual void StrokeOval(CRectL const& rect);
    virtual void StrokeOval(CRectL const& rect, CPen const& pen);
    virtual void DrawOval(CRectL const& rect);
    virtual void DrawOval(CRectL const& rect, CBrush const& brush, CPen const& pen);
    virtual void EraseOval(CRectL const& rect);
    virtual void EraseOval(CRectL const& rect, CBrush const& brush);
    virtual void InvertOval(CRectL const& rect);

    // The rectangle with corners cut by quadratic curves `width` across and
    // `height` down, each controlled at its corner:
    //
    //   (L+w, T) ── (R-w, T) ⌒ (R, T+h) │ (R, B-h) ⌒ (R-w, B) ── (L+w, B)
    //   ⌒ (L, B-h) │ (L, T+h) ⌒ back to (L+w, T)
    //
    // The one path is filled, stroked or erased.
    virtual void RenderRoundRect(CRectL const& rect, int width, int height, CBrush const* fill, CPen const* pen,
                                 CBrush const* erase);
    virtual void FillRoundRect(CRectL const& rect, int width, int height);
    virtual void FillRoundRect(CRectL const& rect, int width, int height, CBrush const& brush);
    virtual void StrokeRoundRect(CRectL const& rect, int width, int height);
    virtual void StrokeRoundRect(CRectL const& rect, int width, int height, CPen const& pen);
    virtual void DrawRoundRect(CRectL const& rect, int width, int height);
    virtual void DrawRoundRect(CRectL const& rect, int width, int height, CBrush const& brush, CPen const& pen);
    virtual void EraseRoundRect(CRectL const& rect, int width, int height);
    virtual void EraseRoundRect(CRectL const& rect, int width, int height, CBrush const& brush);
    virtual void InvertRoundRect(CRectL const& rect, int width, int height);

    // Every box of the region filled, then every box stroked, or every box
    // erased.
    virtual void RenderRegion(CRegion const& region, CBrush const* fill, CPen const* pen, CBrush const* erase);
    virtual void FillRegion(CRegion const& region);
    virtual void FillRegion(CRegion const& region, CBrush const& brush);
    virtual void StrokeRegion(CRegion const& region);
    virtual void StrokeRegion(CRegion const& region, CPen const& pen);
    virtual void DrawRegion(CRegion const& region);
    virtual void DrawRegion(CRegion const& region, CBrush const& brush, CPen const& pen);
    virtual void EraseRegion(CRegion const& region);
    virtual void EraseRegion(CRegion const& region, CBrush const& brush);
    virtual void InvertRegion(CRegion const& region);

    // Frames inside `outer`, each side as wide as the matching field of
    // `widths` (left, top, right, bottom).
    //
    // One brush: outer less the inner rectangle, as a region. The flag is
    // not read.
    virtual void Frame(CRectL const& outer, CRectL const& widths, CBrush const& brush, bool);
    // A brush per side (null: that strip is not drawn). Top and bottom run
    // the whole width, left and right the whole height; where they meet the
    // later strip shows: bottom, right, top, left with the flag, else top,
    // left, bottom, right.
    virtual void Frame(CRectL const& outer, CRectL const& widths, CBrush const* left, CBrush const* top,
                       CBrush const* right, CBrush const* bottom, bool bottomRightFirst);
    // A brush per side and corner: the corners are the squares where two
    // widths meet, the sides lie between them. Drawn in this order.
    virtual void Frame(CRectL const& outer, CRectL const& widths, CBrush const* leftSide, CBrush const* topLeft,
                       CBrush const* topSide, CBrush const* topRight, CBrush const* rightSide,
                       CBrush const* bottomRight, CBrush const* bottomSide, CBrush const* bottomLeft);

    // Text (the flags are TextOptions.h's). Measures are the platform's taken
    // up to whole pixels; text that is not UTF-8 counts as empty.
    //
    // Ascent, descent (made positive), leading and widest advance of the
    // port's font or the given one.
    virtual void FontMetrics(CFontMetrics& metrics);
    virtual void FontMetrics(CFont const& font, CFontMetrics& metrics);
    virtual int StringWidth(CString const& text, CFlags<unsigned int> flags);
    virtual int StringWidth(CString const& text, CFont const& font, CFlags<unsigned int> flags);
    // (width, height) of the lines; with kText_Wrap the text wraps within the
    // width, and the width answered is at most the unwrapped one.
    virtual CPointL TextDimensions(CString const& text, CFont const& font, int width, CFlags<unsigned int> flags);
    // Shortens the text in place, with the localised ellipsis
    // ("$$$/Dravon/Ellipsis=..."), to the most characters that keep it
    // within max(width, 3) - 2 pixels. When not even one character with
    // the ellipsis fits, the text keeps as many of its characters as fit
    // without it (its first, or its last for kTrim_Start), so that a narrow
    // place shows the start of a word rather than nothing. Text within the
    // limit, and any text with kTrim_None, stays. The count is found by a
    // binary search whose steps halve from half the smallest power of two
    // at or above the text's length (8, 4, 2, 1 for ten characters), each
    // step tried on top of the best count so far.
    virtual void TrimStringToFit(CString& text, int width, ETextTrim trim, CFlags<unsigned int> flags);
    virtual void TrimStringToFit(CString& text, CFont const& font, int width, ETextTrim trim,
                                 CFlags<unsigned int> flags);
    // One line with the font (kept as the port's font). At a point: moved
    // left by half its width (kAlign_Center) or all of it (kAlign_Right),
    // its `pos` part at the point's y. In a rectangle (nothing when empty):
    // at the left, middle or right by hAlign, and the top (its leading
    // below), middle or bottom by vAlign.
    virtual void DrawString(CString const& text, CPointL const& point, ETextAlign align, ETextPos pos,
                            CFlags<unsigned int> flags);
    virtual void DrawString(CString const& text, CPointL const& point, CFont const& font, ETextAlign align,
                            ETextPos pos, CFlags<unsigned int> flags);
    virtual void DrawString(CString const& text, CRectL const& rect, ETextAlign hAlign, ETextAlign vAlign,
                            CFlags<unsigned int> flags);
    virtual void DrawString(CString const& text, CRectL const& rect, CFont const& font, ETextAlign hAlign,
                            ETextAlign vAlign, CFlags<unsigned int> flags);
    // A paragraph wrapped within the rectangle from its top, aligned left,
    // centred, right, justified (kAlign_Full) or naturally (anything else);
    // the brush (the port's eraser by default) becomes the port's eraser.
    virtual void DrawTextBox(CString const& text, CRectL const& rect, ETextAlign align, CFlags<unsigned int> flags);
    virtual void DrawTextBox(CString const& text, CRectL const& rect, CFont const& font, ETextAlign align,
                             CFlags<unsigned int> flags);
    virtual void DrawTextBox(CString const& text, CRectL const& rect, CFont const& font, CBrush const& brush,
                             ETextAlign align, CFlags<unsigned int> flags);

    // The theme brush's colour as the current platform context's fill or
    // stroke colour, or the theme text colour as its fill colour, after
    // SetCurrent.
    virtual void SetThemeBackground(short brush);
    virtual void SetThemeForeground(short brush);
    virtual void SetThemeTextColor(short textColor);
    // The platform theme's button of a kind, value, drawing state and
    // adornment in the rectangle, between PrepareDevice and RestoreDevice.
    virtual void DrawThemeButton(CRectL const& rect, unsigned short kind, unsigned short value, unsigned int state,
                                 unsigned short adornment);

    // Images (CSystemPortImages.cpp). Each draws inside a temporary clip
    // context, so it honours the origin and the clip; without a platform
    // context, or without the pixmap or image it needs, nothing is drawn.
    //
    // At a point, an icon (or a picture) of size (w, h) takes the rectangle
    // whose top left is point - (trunc(round(fx w)), trunc(round(fy h))).
    // In a rectangle, an icon draws its high-resolution pixmap on a display
    // of more than one device pixel a unit (nothing when it has none), else
    // its standard one (the high-resolution one when it has no standard).
    virtual void Plot(CIcon const& icon, CPointL const& point, double fx, double fy, double (*round)(double));
    virtual void Plot(CIcon const& icon, CRectL const& rect);
    // The brush through the icon's pixmap as a mask (FillPixmap).
    virtual void Stamp(CIcon const& icon, CPointL const& point, CBrush const& brush, bool invert, double fx,
                       double fy, double (*round)(double));
    virtual void Stamp(CIcon const& icon, CRectL const& rect, CBrush const& brush, bool invert);
    // Pictures draw no pixels: one that holds data only resets the drawing
    // state (DefaultDrawState).
    virtual void DrawPicture(CPicture const& picture, CPointL const& point, double fx, double fy,
                             double (*round)(double));
    virtual void DrawPicture(CPicture const& picture, CRectL const& rect);
    // The source rectangle of a pixmap of 8-bit planes (grey; grey and
    // alpha; RGB; RGB and alpha, not blended), scaled into the destination,
    // in the colour space (a plat::gfx::ColorSpace; null: device RGB).
    // Nothing for an empty rectangle or another plane count.
    virtual void DrawPixmap(CMemoryPixmap const& pixmap, CRectL const& sourceRect, CRectL const& destRect,
                            void* colorSpace);
    // The brush fills the destination through the source rectangle of the
    // pixmap's last plane, scaled to the destination's size, as a mask
    // (inverted first when asked). The port's brush stays what it was.
    virtual void FillPixmap(CMemoryPixmap const& pixmap, CRectL const& sourceRect, CRectL const& destRect,
                            CBrush const& brush, bool invert);
    // The graphic draws itself between PrepareDevice and RestoreDevice (the
    // restore also when it throws).
    virtual void DrawGraphic(CGraphic const& graphic);
    // The source port's offscreen image at sourceRect (the source's drawing
    // coordinates), scaled into destRect; nothing when the source has no
    // image. CopyBuffered goes through the drawing tools' copy image.
    virtual void Copy(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect);
    virtual void CopyBuffered(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect);
    // Asks the platform context to flush, when there is one.
    virtual void FlushPortBuffer();
    // Device pixels a unit: the width of the unit square through the
    // context's user-to-device transform; 1 without a context.
    virtual double GetBackingScaleFactor() const;
    // The platform theme's frame of a kind (EThemeFrame) and state. Kinds 1
    // to 7 draw in the rectangle inset by ThemeFrameSize, unless `asGiven`.
    virtual void DrawThemeFrame(CRectL const& rect, EThemeFrame kind, unsigned int state, bool asGiven);
    // A platform icon centred in the rectangle (alignment 5, no transform,
    // no flags), or with the given alignment, transform and flags.
    virtual void Plot(plat::theme::OpaqueIconRef* icon, CRectL const& rect);
    virtual void Plot(plat::theme::OpaqueIconRef* icon, CRectL const& rect, short align, short transform,
                      unsigned int flags);

    // Origin (0, 0) and an empty clip, directly.
    void InitOriginAndClip();
    // Port to drawing coordinates (adding the origin) and back, in place;
    // coordinates stop at the ends of their range.
    void PortToDraw(CPointL& point) const;
    void PortToDraw(CRectL& rect) const;
    void PortToDraw(CRegion& region) const;
    void DrawToPort(CPointL& point) const;
    void DrawToPort(CRectL& rect) const;
    void DrawToPort(CRegion& region) const;

    CPointL GetPenLocation() const { return mPenLocation; }
    CBrush const& GetBrush() const { return mBrush; }
    CPen const& GetPen() const { return mPen; }
    CBrush const& GetEraser() const { return mEraser; }
    CFont const& GetFont() const { return mFont; }

    // unit × floor(value × scale + 0.5): a length in points that lands on
    // whole pixels at the scale, in units of `unit`.
    static double ToREALPixelAligned(int value, float scale, float unit);

private:
    friend class CSaveGraphicsPort;
    friend class CTemporaryClipContext;

    // The rectangle of the port's surface: the one handed in, else the
    // bounds.
    CRectL GetPortRect() const;
    // Copy's work; false when it drew nothing.
    bool CopyImage(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect);

    CRectL mPortRect;
    CPointL mPenLocation;
    CBrush mBrush {CColor(0x000000), kDrawMode_Normal};
    CPen mPen {CColor(0x000000), 1, -1, kDrawMode_Normal};
    CBrush mEraser {CColor(0xFFFFFF), kDrawMode_Normal};
    CFont mFont {kTextMode_Transparent};
    CPointL mOrigin;
    CRegion mClip;
    // A saved origin and clip go back only into a port that still exists:
    // a window is a port, and a handler may close it.
    CLifeline mLifeline;
};

} // namespace Dravon
