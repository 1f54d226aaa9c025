#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "graphics/CBrush.h"
#include "graphics/CGraphicsPort.h"
#include "graphics/CPen.h"
#include "graphics/CRegion.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Image.h"

namespace plat::gfx {
class GraphicsContext;
}

namespace Dravon {

class CDrawState;

// The drawing surface every view, control and skin draws through: the state
// of the drawing (origin, clip) and the primitives, turned into calls on a
// platform 2-D context. Concrete ports supply the context, their bounds and
// their placement.
//
// Two coordinate spaces: port coordinates have (0, 0) at the top left of the
// port's surface, y down; drawing coordinates are port coordinates plus the
// origin. The clip is held in drawing coordinates and moves with the origin.
//
// A port keeps no state in its platform context between calls: each
// primitive prepares the context inside a CTemporaryClipContext and leaves it
// as it was, so the port's own fields (origin, clip, brush, pen, eraser) are
// its only lasting state. What a setter applies to the context lasts until
// that context's state is next restored.
class CSystemPort : public CGraphicsPort {
public:
    CSystemPort() = default;
    CSystemPort(CSystemPort const&) = delete;
    CSystemPort& operator=(CSystemPort const&) = delete;
    ~CSystemPort() override = default;

    // The platform graphics object, whose GraphicsPort() is the 2-D context;
    // null when the port has none, and then every primitive draws nothing.
    virtual plat::gfx::GraphicsContext* GetOSPort() const = 0;
    // The rectangle of a context handed in from outside; this class keeps
    // only the rectangle (an empty one makes the port ask GetPortBounds).
    virtual void SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& portRect);
    // The port's bounds in port and in drawing coordinates.
    virtual void GetPortBounds(CRectL& bounds) const = 0;
    virtual void GetDrawBounds(CRectL& bounds) const = 0;

    virtual CPointL GetOrigin() const { return mOrigin; }
    // Moves the clip by the change of origin.
    virtual void SetOrigin(CPointL const& origin);

    // A platform image of the port's pixels; none here.
    virtual plat::gfx::Ref<plat::gfx::Image> GetOffscreenImage(bool alpha, plat::gfx::ColorSpace* space) const;

    virtual void GetClipRegion(CRegion& clip) const { clip = mClip; }
    virtual void SetClipRegion(CRegion const& clip) { mClip = clip; }
    // Both at once, the origin first (the clip is given in the drawing
    // coordinates of the new origin).
    virtual void GetOriginAndClip(CPointL& origin, CRegion& clip) const;
    virtual void SetOriginAndClip(CPointL const& origin, CRegion const& clip);

    // The drawing state of the platform context (CDrawState), recorded and
    // applied; the port has no default state of its own to return to.
    virtual void GetDrawState(CDrawState& state) const;
    virtual void SetDrawState(CDrawState const& state);
    virtual void DefaultDrawState() {}

    // Each keeps a copy as the port's brush, pen or eraser; when asked,
    // after applying it to the platform context first (for filling, for
    // filling with the pen's line width, for stroking, for erasing).
    virtual void SetBrush(CBrush const& brush, bool apply);
    virtual void SetPen(CPen const& pen, bool apply, float scale);
    virtual void SetBrushWithPen(CBrush const& brush, CPen const& pen, bool apply);
    virtual void SetEraser(CBrush const& eraser, bool apply);
    CBrush const& GetBrush() const { return mBrush; }
    CPen const& GetPen() const { return mPen; }
    CBrush const& GetEraser() const { return mEraser; }

    // The platform theme's button of a kind, value, drawing state and
    // adornment in the rectangle.
    virtual void DrawThemeButton(CRectL const& rect, unsigned short kind, unsigned short value, unsigned int state,
                                 unsigned short adornment);

    // Origin (0, 0) and an empty clip, directly.
    void InitOriginAndClip();

private:
    friend class CSaveGraphicsPort;
    friend class CTemporaryClipContext;

    // The rectangle of the port's surface: the one handed in, else the
    // bounds.
    CRectL GetPortRect() const;

    CRectL mPortRect;
    CPointL mOrigin;
    CBrush mBrush {CColor(0x000000), kDrawMode_Normal};
    CPen mPen {CColor(0x000000), 1, -1, kDrawMode_Normal};
    CBrush mEraser {CColor(0xFFFFFF), kDrawMode_Normal};
    CRegion mClip;
};

} // namespace Dravon
