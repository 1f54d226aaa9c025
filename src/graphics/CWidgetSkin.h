#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/Forward.h"
#include "graphics/CColor.h"
#include "plat/gfx/Context.h"

namespace Dravon {

class CSystemPort;
class CView;

// The drawing state of a check box: checked (a check mark), mixed (a dash,
// in the checked colours) or unchecked (an empty box). The skin draws any
// other value unchecked.
enum CB_STATE : int {
    kCB_Checked = 0,
    kCB_Mixed = 1,
    kCB_Unchecked = 2,
};

// The system's own look of the standard controls, painted straight into
// the platform 2-D context of a port in the drawing tools' theme colours:
// push buttons (capsule and rounded rectangle), check boxes, radio buttons,
// drop-down and pop-down buttons, slider tracks and thumbs, the angle control
// and a progress bar. A control makes a skin for the view and rectangle it
// paints, on the stack, and calls one or more drawing operations.
//
// Every drawing operation runs inside a drawing bracket, which nests:
//
//   BeginDrawing (depth 0 -> 1)   save the context's state, translate by the
//                                  view's offset in its port, clip to the
//                                  operation's rectangle within the skin's
//     BeginDrawing (1 -> 2)       only records the rectangle
//     EndDrawing (2 -> 1)
//   EndDrawing (1 -> 0)           restore the context's state
//
// so nested brackets share the outermost one's saved state, clip and
// translation. Without a port, or a port without a context, the operations
// draw nothing.
//
// Colours are skin colours: the top byte of a CColor is a transparency, 0
// opaque and 0xFF clear (alpha = 1 - top / 255), and each channel passes
// through single precision. The background is the view's eraser colour, or
// the theme's 3DFace without a view. Coordinates are the rectangle's edges
// (L, T, R, B) as doubles; the outlines lie on half pixels where stated.
class CWidgetSkin {
public:
    // The rectangle limits all drawing, in the view's local coordinates.
    CWidgetSkin(CView const* view, CRectL const& rect, CSystemPort const* port);
    CWidgetSkin(CWidgetSkin const&) = delete;
    CWidgetSkin& operator=(CWidgetSkin const&) = delete;
    // Releases nothing: a skin is dropped after its drawing has ended.
    virtual ~CWidgetSkin();

    void BeginDrawing(CRectL const& rect, CView const* view, CSystemPort const* port);
    // An end without a begin does nothing.
    void EndDrawing(CView const* view, CSystemPort const* port);
    // Forgets the context without restoring it.
    void ReleaseResources();

    // The framed box: a closed outline with 1-pixel cut corners on the
    // half-pixel lines inside the rectangle, left as the current path.
    void CreateRoundedRectPath(CRectL const& rect);
    // A slider thumb: pointing up or down (vertically), or to the left.
    void CreateSliderIndicatorPath(CRectL const& rect, bool pointsVertically, bool pointsDown);

    // The last flag of the two push buttons, and the first of the rounded
    // one, do not change the drawing.
    void DrawCapsuleButton(CRectL const& rect, bool isDefault, bool pressed, bool enabled, bool focused, bool);
    void DrawRoundedRectButton(CRectL const& rect, bool, bool pressed, bool enabled, bool focused, bool);
    void DrawCheckButton(CRectL const& rect, CB_STATE state, bool pressed, bool enabled, bool focused);
    void DrawRadioButton(CRectL const& rect, bool on, bool pressed, bool enabled, bool focused);
    void DrawDropDown(CRectL const& rect, bool pressed, bool enabled, bool focused);
    // A framed field with a pop-down arrow part `arrowWidth` wide at its
    // right end.
    void DrawPopDownWithFrame(CRectL const& rect, int arrowWidth, bool pressed, bool enabled, bool focused);
    void DrawSliderTrack(CRectL const& rect);
    void DrawSliderIndicator(CRectL const& rect, bool pointsVertically, bool pointsDown);
    // A circle the rectangle's height across, and a dot at `point`.
    void DrawAngleControl(CRectL const& rect, CPointL point);
    // The fraction is limited to 0 ... 1; one that is not a number is 0.
    void DrawProgressBar(CRectL const& rect, float fraction);

    // The context while drawing, else null; the bracket's depth; the
    // rectangle of the last drawing call.
    plat::gfx::Context* GetContext() const { return mContext.Get(); }
    unsigned int GetDepth() const { return mDepth; }
    CRectL const& GetCurrentRect() const { return mCurrentRect; }

private:
    // Runs `paint` on the context inside a bracket of `rect` (ended also
    // when it throws), after setting the normal blend mode when asked;
    // nothing without a context.
    template <class Paint>
    void Draw(CRectL const& rect, bool normalBlend, Paint paint);
    CColor Background() const;

    plat::gfx::Ref<plat::gfx::Context> mContext;
    unsigned int mDepth = 0;
    CView const* mView;
    CSystemPort const* mPort;
    CRectL mCurrentRect;
    CRectL mSkinRect;
};

} // namespace Dravon
