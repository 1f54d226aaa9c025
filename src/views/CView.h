#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CFlags.h"
#include "core/CMessenger.h"
#include "core/CPointD.h"
#include "core/CPointF.h"
#include "core/CPointL.h"
#include "core/CRectD.h"
#include "core/CRectF.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "core/Forward.h"
#include "graphics/Forward.h"

namespace Dravon {

class CContext;
class CDrop;
class CKeyboardMessage;
class CMouseClick;
class CMouseState;
class CPane;
class CSystemTime;
class CTip;
class CTracker;
class CViewState;
class CViewTracker;
class CWindow;
template <class T>
class CViewBuilder;

// Where a tip shows beside its view (windows/CTip.h).
enum ETipPlacement : int;

// The axis of a scroll-wheel turn: 1 across, 2 up and down, 3 both.
enum EScrollWheelAxis : int {
    kWheelAxis_Horizontal = 1,
    kWheelAxis_Vertical = 2,
    kWheelAxis_Both = 3,
};

// The options a view is made with (the layout's "view_options").
enum EViewOption : unsigned int {
    kView_NoOptions = 0,
    kView_Invisible = 0x1,
    kView_Disabled = 0x2,
    kView_Target = 0x4,
    kView_Bullseye = 0x8,
    kView_TabStop = 0x10,
    kView_TargetRing = 0x20,
    kView_ContextClick = 0x40,
    kView_InvalidOnActivate = 0x80,
    kView_DrawBuffer = 0x100,
    kView_DrawParts = 0x200,
    kView_ChunkyScroll = 0x400,
    kView_EntireScroll = 0x800,
    kView_BigCoordinates = 0x1000,
    kView_IgnoreMouseEvents = 0x2000,
    kView_MultiOnMouseUp = 0x4000,
    kView_NoFocusOnClick = 0x8000,
    kView_NoTabNavigate = 0x10000,
    kView_SupressSurrenders = 0x20000,
    kView_NoScaleUIForFont = 0x40000,
};

// How a view follows a resize of its parent and how it scrolls (the
// layout's "view_binding"), and the layout's named combinations.
enum EViewBinding : unsigned int {
    kBind_Fixed = 0,
    kBind_XSizeable = 0x1,
    kBind_YSizeable = 0x2,
    kBind_XCenter = 0x4,
    kBind_YCenter = 0x8,
    kBind_Left = 0x10,
    kBind_Top = 0x20,
    kBind_Right = 0x40,
    kBind_Bottom = 0x80,
    kBind_XScrollable = 0x100,
    kBind_YScrollable = 0x200,
    kBind_PinLeft = 0x400,
    kBind_PinTop = 0x800,
    kBind_PinRight = 0x1000,
    kBind_PinBottom = 0x2000,
    kBind_LimitLeft = 0x4000,
    kBind_LimitTop = 0x8000,
    kBind_LimitRight = 0x10000,
    kBind_LimitBottom = 0x20000,
    kBind_PortCoordinates = 0x40000,

    kBind_Sizeable = 3,
    kBind_FixedLeft = 16,
    kBind_FixedMidX = 4,
    kBind_FixedRight = 64,
    kBind_FixedTop = 32,
    kBind_FixedMidY = 8,
    kBind_FixedBottom = 128,
    kBind_FixedCenterLeft = 20,
    kBind_FixedCenterTop = 40,
    kBind_FixedCenterRight = 68,
    kBind_FixedCenterBottom = 136,
    kBind_SizeLeft = 17,
    kBind_SizeMidX = 5,
    kBind_SizeRight = 65,
    kBind_SizeTop = 34,
    kBind_SizeMidY = 10,
    kBind_SizeBottom = 130,
    kBind_SizeCenterLeft = 21,
    kBind_SizeCenterTop = 42,
    kBind_SizeCenterRight = 69,
    kBind_SizeCenterBottom = 138,
    kBind_FixedTopLeft = 48,
    kBind_FixedTopMiddle = 36,
    kBind_FixedTopRight = 96,
    kBind_FixedMiddleLeft = 24,
    kBind_FixedMiddle = 12,
    kBind_FixedMiddleRight = 72,
    kBind_FixedBottomLeft = 144,
    kBind_FixedBottomMiddle = 132,
    kBind_FixedBottomRight = 192,
    kBind_XNoPin = 5120,
    kBind_YNoPin = 10240,
    kBind_Scrollable = 768,
    kBind_PinTopLeft = 3072,
    kBind_PinTopRight = 6144,
    kBind_PinBottomLeft = 9216,
    kBind_PinBottomRight = 12288,
    kBind_NoPin = 15360,
    kBind_LimitTopLeft = 49152,
    kBind_LimitTopMiddle = 32768,
    kBind_LimitTopRight = 98304,
    kBind_LimitMiddleLeft = 16384,
    kBind_LimitMiddle = 0,
    kBind_LimitMiddleRight = 65536,
    kBind_LimitBottomLeft = 147456,
    kBind_LimitBottomMiddle = 131072,
    kBind_LimitBottomRight = 196608,
    kBind_ScrollTopLeft = 3840,
    kBind_ScrollTopRight = 6912,
    kBind_ScrollBottomLeft = 9984,
    kBind_ScrollBottomRight = 13056,
};

// A node of a window's view tree: the root is the window's CContext, every
// other node a CPane that its parent owns. Child 0 is the front-most, for
// drawing and for hit testing.
//
// Geometry, all in the view's own local coordinates except `location`:
//
//   location   where the top left of `view` lies in the parent's local
//              coordinates
//   view       the visible rectangle; its size is the view's size
//   limit      the rectangle within which `view` may scroll
//   bounds     the content; a view that does not scroll in an axis has
//              bounds and limit equal to view in it (CalcBounds)
//
// Five coordinate spaces meet here (offsets are added to a local value):
//
//   normal     bounds' top left at (0, 0)       LocalToNormalOffset
//   enclosure  the parent's local coordinates   location - view's top left
//   port       the window port's                the root's enclosure offset
//                                               plus every enclosure offset
//                                               down to the view
//   global     the screen's, top left of the    port + the port's own place
//              main screen, y down              on the screen
//
// Logical units become device pixels at the window's backing scale factor.
//
// State: a view is visible while shown (its own flag) and seen (its parent
// chain is visible), able while enabled and capable. Showing, enabling,
// activating and the window states pass down the tree, and each real change
// calls the matching Do hook exactly once.
//
// Drawing runs in three layers: Invalidate marks a region of the window as
// needing drawing (the root keeps it), Update draws now what is invalid,
// Redraw draws now whatever the region; the drawing itself goes Paint (who
// draws: the view, or the event-driven tracker that tracks it) then Draw
// (the drawing).
//
// Scrolling moves `view` within `limit` (or `limit` and `bounds` under a
// fixed `view`, for big coordinates), copying the window's pixels where it
// can and invalidating what the copy cannot fill. Mouse input comes down the
// tree from the root, front to back, to the child under the point; the view
// that keeps a click takes the focus (the messenger's bullseye) unless it
// says otherwise and counts multiple clicks. Tab and Shift-Tab move the
// focus through the tab stops in tree order.
class CView : public virtual CMessenger {
public:
    // State flags.
    enum EViewState : unsigned int {
        kStateShown = 0x1,
        kStateSeen = 0x2,
        kStateEnabled = 0x4,
        kStateCapable = 0x8,
        kStateActive = 0x10,
        kStateMinimized = 0x20,
        kStateMaximized = 0x40,
        kStateTarget = 0x80,
        kStateBullseye = 0x100,
        kStateTabStop = 0x200,
        kStateTargetRing = 0x400,
        kStateInvalidOnActivate = 0x800,
        kStateDrawBuffer = 0x1000,
        kStateDrawContentParts = 0x2000,
        kStateChunkyScroll = 0x4000,
        kStateEntireScroll = 0x8000,
        kStateBigCoordinates = 0x10000,
        kStateContextualClick = 0x20000,
        kStateIgnoreMouseEvents = 0x40000,
        kStateMultiOnMouseUp = 0x80000,
        kStateNoFocusOnClick = 0x100000,
        kStateNoTabNavigate = 0x200000,
        kStateSupressSurrenders = 0x400000,
        kStateInitialized = 0x800000,
        kStateDrawBackToFront = 0x1000000,
        kStateWantsTrackIdle = 0x2000000,
        kStateNoScaleUIForFont = 0x4000000,
    };
    using enum EViewOption;
    using enum EViewBinding;

    // The state word a view is made with from its options.
    static unsigned int StateFromOptions(unsigned int options);

    // No messenger, no context, an empty frame, options 0.
    CView();
    // A view whose messages go to `messenger`, in the tree of `context`
    // (null: none yet), placed at the frame's top left (in the enclosing
    // view's coordinates) with the frame's size, its content bounds
    // (0, 0, boundsWidth, boundsHeight) as far as it scrolls, its state from
    // the options.
    CView(CMessenger* messenger, CContext* context, CRectL const& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    // A view that goes away is no longer the mouse, drag or multi-click
    // view; its colours and tips go, then its children, the last first.
    ~CView() override;
    CView(CView const&) = delete;
    CView& operator=(CView const&) = delete;

    // The view under the mouse, the view a drag is over, and the view of
    // the last counted click; each null when none.
    static CView* GetMouseView();
    // The view becomes the mouse view (null: none): the tip and help text
    // go, the old one hears MouseLeave, the new one MouseEnter with the
    // state (with no state, one at (0, 0)); nothing when it already is.
    static void SetMouseView(CView* view);
    static void SetMouseView(CView* view, CMouseState const& state);
    // There is no mouse view any more: the tip and help text go and the one
    // there was hears MouseLeave.
    static void ClearMouseView();
    // ClearMouseView when the view is the mouse view.
    static void VoidMouseView(CView* view);
    static CView* GetDragView();
    static void SetDragView(CView* view);
    // The multi-click record: the view, the clicks counted so far, their
    // button, and the time and place (the view's coordinates) of the last.
    static CView* GetMultiClickView();
    static unsigned int GetMultiClickCount();
    static void VoidMultiClick();
    // The view under a global point: the deepest of the window there; null
    // over no framework window.
    static CView* ViewFromPoint(CPointD const& global);

    // The builder that layout texts reach as "CView".
    static CViewBuilder<CView>* GetBuilder();

    // -- Lifetime and tree

    // InitializeView prepares the view itself once its tree is built;
    // InitializeHierarchy runs on the children, the last first, then once
    // on the view.
    virtual void InitializeView() {}
    virtual void InitializeHierarchy();
    virtual bool IsInitialized() const { return Has(kStateInitialized); }
    virtual CView* GetParent() const { return nullptr; }
    // Whether drawing goes the platform's old way (scrolled bits copied and
    // exposed areas drawn at once); read once from the platform.
    virtual bool IsUsingLegacyUIUpdatePath() const;
    virtual unsigned int ChildCount() const { return static_cast<unsigned int>(mChildren.size()); }
    // Takes an index below ChildCount.
    virtual CPane* GetChild(unsigned int index) const { return mChildren[index]; }
    // The count for a pane that is not a child (or null).
    virtual unsigned int GetChildIndex(CPane const* pane) const;
    bool HasChildren() const { return !mChildren.empty(); }
    // The children first, in order.
    CMessenger* SubLocate(CObjID id) const override;
    // The parent when it has the id; deep, up the parent chain.
    virtual CView* FindParentView(CObjID id, bool deep) const;
    // A direct child with the id (the first); deep and none, each child's
    // deep search in order. A direct child wins over a deeper one.
    virtual CPane* FindChildPane(CObjID id, bool deep) const;
    void AppendChild(CPane* pane) { InsertChild(ChildCount(), pane); }
    void PrependChild(CPane* pane) { InsertChild(0, pane); }
    // Removes the children from the last to the first, not deleting them.
    void RemoveAllChildren();
    // Deletes the children from the last to the first.
    void DeleteAllChildren();
    // The root of the view's tree and its window (or executable), through
    // the root; null when the view has no root or the root is no window.
    CContext* GetContext() const { return mContext; }
    CSystemPort* GetPort() const { return mPort; }
    virtual CWindow* GetWindow() const;
    virtual CExecutable* GetExecutable() const;

    // -- Tips

    // The first tip of the kind, else the last of the fallback kind; null.
    virtual CTip* FindTip(unsigned int kind, unsigned int fallbackKind) const;
    // Each makes a tip of the view (the whole view; a rectangle of it; the
    // whole view, placed) and puts it at the head of the list.
    virtual CTip* AddTip(CString const& text, unsigned int kind);
    virtual CTip* AddTipRect(CString const& text, CRectL const& rect, unsigned int kind);
    virtual CTip* AddTipPlaced(CString const& text, ETipPlacement placement, unsigned int kind);
    // Takes the tip (owned from now on) as the head of the list.
    virtual void PrependTip(CTip* tip);
    virtual void DeleteAllTips();
    // The head of the list; null when none.
    CTip* GetTips() const { return mTips; }

    // -- Coordinate offsets and scale

    virtual CPointL LocalToNormalOffset() const;
    virtual CPointL LocalToEnclosureOffset() const;
    virtual CPointD LocalToEnclosureOffsetInFloat() const;
    // A view outside any tree maps as a root does: by its enclosure offset.
    virtual CPointL LocalToPortOffset() const;
    virtual CPointL LocalToGlobalOffset() const;
    // A notification that the window's backing scale changed, passed to the
    // children; views that keep device-resolution data override it.
    virtual void BackingScaleFactorChanged();
    // ScaleFactorChanged on the view, the notification to its children,
    // and, when the outermost of such calls ends, InvalidateContent.
    virtual void BackingScaleFactorChanged(double oldFactor, double newFactor);
    // InvalidateAll here.
    virtual void ScaleFactorChanged(double oldFactor, double newFactor);
    // The window's factor; 1 for a view whose root is no window or that has
    // no root.
    virtual double GetBackingScaleFactor() const;

    // The five spaces, in place: from local adds the offset, to local
    // subtracts it. Integer coordinates stop at the ends of their range;
    // doubles take the offset as doubles; a rectangle moves whole.
    void LocalToNormal(CPointL& point) const;
    void LocalToNormal(CPointD& point) const;
    void LocalToNormal(CRectL& rect) const;
    void LocalToNormal(CRectD& rect) const;
    void LocalToNormal(CRegion& region) const;
    void NormalToLocal(CPointL& point) const;
    void NormalToLocal(CPointD& point) const;
    void NormalToLocal(CRectL& rect) const;
    void NormalToLocal(CRectD& rect) const;
    void NormalToLocal(CRegion& region) const;
    void LocalToEnclosure(CPointL& point) const;
    void LocalToEnclosure(CPointD& point) const;
    void LocalToEnclosure(CRectL& rect) const;
    void LocalToEnclosure(CRectD& rect) const;
    void LocalToEnclosure(CRegion& region) const;
    void EnclosureToLocal(CPointL& point) const;
    void EnclosureToLocal(CPointD& point) const;
    void EnclosureToLocal(CRectL& rect) const;
    void EnclosureToLocal(CRectD& rect) const;
    void EnclosureToLocal(CRegion& region) const;
    void LocalToPort(CPointL& point) const;
    void LocalToPort(CPointD& point) const;
    void LocalToPort(CRectL& rect) const;
    void LocalToPort(CRectD& rect) const;
    void LocalToPort(CRegion& region) const;
    void PortToLocal(CPointL& point) const;
    void PortToLocal(CPointD& point) const;
    void PortToLocal(CRectL& rect) const;
    void PortToLocal(CRectD& rect) const;
    void PortToLocal(CRegion& region) const;
    void LocalToGlobal(CPointL& point) const;
    void LocalToGlobal(CPointD& point) const;
    void LocalToGlobal(CRectL& rect) const;
    void LocalToGlobal(CRectD& rect) const;
    void LocalToGlobal(CRegion& region) const;
    void GlobalToLocal(CPointL& point) const;
    void GlobalToLocal(CPointD& point) const;
    void GlobalToLocal(CRectL& rect) const;
    void GlobalToLocal(CRectD& rect) const;
    void GlobalToLocal(CRegion& region) const;

    // Logical units to device pixels and back at the factor f of
    // GetBackingScaleFactor, in place. Integers are truncated toward zero
    // (and stop at the ends of their range; NaN gives 0): an int through a
    // single-precision product, the integer point and rectangle through
    // double(value) x f. Back to logical, points and scalars divide only
    // when f > 0 and rectangles only when f > 1.
    void LogicalToDevice(int& value) const;
    void LogicalToDevice(double& value) const;
    void LogicalToDevice(CPointL& point) const;
    void LogicalToDevice(CPointD& point) const;
    void LogicalToDevice(CPointF& point) const;
    void LogicalToDevice(CRectL& rect) const;
    void LogicalToDevice(CRectD& rect) const;
    void LogicalToDevice(CRectF& rect) const;
    void DeviceToLogical(int& value) const;
    void DeviceToLogical(double& value) const;
    void DeviceToLogical(CPointL& point) const;
    void DeviceToLogical(CPointD& point) const;
    void DeviceToLogical(CPointF& point) const;
    void DeviceToLogical(CRectL& rect) const;
    void DeviceToLogical(CRectD& rect) const;
    void DeviceToLogical(CRectF& rect) const;

    // -- Regions (local coordinates)

    // The view rectangle.
    virtual void GetViewRegion(CRegion& region) const;
    // The view region less the visible children.
    virtual void GetContentRegion(CRegion& region) const;
    // Removes from the region the pane region of each visible child in
    // front of `stopAt` (all of them for null), moved into this view's
    // coordinates.
    virtual void SubtractChildRegions(CRegion& region, CPane const* stopAt) const;
    // What of the view can show: the view rectangle here; the root and
    // panes take away what their window and their siblings hide.
    virtual void GetVisibleView(CRegion& region) const;
    // The visible view less the visible children.
    virtual void GetVisibleContent(CRegion& region) const;

    // -- Flags

    // Whether the view draws its content into an offscreen image first;
    // false here.
    virtual bool BufferedDrawing() const { return false; }
    virtual bool SupportsMouseEvents() const { return !Has(kStateIgnoreMouseEvents); }
    virtual bool NoFocusOnClick() const { return Has(kStateNoFocusOnClick); }
    virtual bool NoTabNavigate() const { return Has(kStateNoTabNavigate); }
    virtual bool DoesSupressSurrenders() const { return Has(kStateSupressSurrenders); }
    virtual bool NoScaleUIForFont() const { return Has(kStateNoScaleUIForFont); }
    virtual bool DrawBackToFront() const { return Has(kStateDrawBackToFront); }
    virtual void SetInvalidOnActivate(bool on) { SetStateBits(kStateInvalidOnActivate, on); }
    virtual void SetDrawBuffer(bool on) { SetStateBits(kStateDrawBuffer, on); }
    virtual void SetDrawContentParts(bool on) { SetStateBits(kStateDrawContentParts, on); }
    virtual void SetContextualClick(bool on) { SetStateBits(kStateContextualClick, on); }
    virtual void SetIgnoreMouseEvents(bool on) { SetStateBits(kStateIgnoreMouseEvents, on); }
    virtual void SetMultiOnMouseUp(bool on) { SetStateBits(kStateMultiOnMouseUp, on); }
    virtual void SetNoFocusOnClick(bool on) { SetStateBits(kStateNoFocusOnClick, on); }
    virtual void SetNoTabNavigate(bool on) { SetStateBits(kStateNoTabNavigate, on); }
    virtual void SetSupressSurrenders(bool on) { SetStateBits(kStateSupressSurrenders, on); }
    virtual void SetNoScaleUIForFont(bool on) { SetStateBits(kStateNoScaleUIForFont, on); }
    virtual void GetScrollMethod(bool& entire, bool& chunky) const;
    virtual void SetScrollMethod(bool entire, bool chunky);
    virtual void SetStandardScroll() { SetScrollMethod(false, false); }
    virtual void SetChunkyScroll() { SetScrollMethod(false, true); }
    virtual void SetEntireScroll() { SetScrollMethod(true, false); }
    virtual bool WantsTrackIdleMessages() const { return Has(kStateWantsTrackIdle); }
    virtual void SetWantsTrackIdleMessages() { SetStateBits(kStateWantsTrackIdle, true); }
    CFlags<unsigned int> GetState() const { return mState; }

    // -- Visibility, enablement, activation, window states

    virtual bool IsVisible() const { return Has(kStateShown | kStateSeen); }
    virtual bool IsShown() const { return Has(kStateShown); }
    virtual bool IsSeen() const { return Has(kStateSeen); }
    virtual void SetSeen(bool seen);
    virtual void SetVisible(bool visible);
    virtual void Show();
    virtual void Hide();
    virtual bool IsAble() const { return Has(kStateEnabled | kStateCapable); }
    virtual bool IsEnabled() const { return Has(kStateEnabled); }
    virtual bool IsCapable() const { return Has(kStateCapable); }
    virtual void SetCapable(bool capable);
    virtual void SetAble(bool able);
    virtual void Enable();
    virtual void Disable();
    virtual bool IsActive() const { return Has(kStateActive); }
    virtual void SetActive(bool active);
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsNormalized() const { return !IsMinimized() && !IsMaximized(); }
    virtual void SetNormalized();
    virtual bool IsMinimized() const { return Has(kStateMinimized); }
    virtual void SetMinimized();
    virtual bool IsMaximized() const { return Has(kStateMaximized); }
    virtual void SetMaximized();

    // -- Targeting

    virtual bool IsTargetView() const { return Has(kStateTarget); }
    virtual bool IsBullseyeView() const { return Has(kStateBullseye); }
    virtual bool IsTabStopView() const { return Has(kStateTabStop); }
    virtual bool HasTargetRing() const { return Has(kStateTargetRing); }
    // A target view for any of the three, a bullseye view for bullseye or
    // tab stop.
    virtual void SetTargeting(bool target, bool bullseye, bool tabStop);
    // The messenger may take the target (the bullseye) while the view is
    // visible, able and a target (bullseye) view.
    virtual void UpdateTargeting();

    // -- Binding and geometry

    virtual CFlags<unsigned int> GetBinding() const { return mBinding; }
    virtual void SetBinding(CFlags<unsigned int> binding) { mBinding = binding; }
    // Each child's AdjustEnclosure with the change of this view's bounds.
    virtual void AdjustChildren(CRectL const& delta);
    // AdjustChildren with bounds less the old bounds, edge by edge.
    virtual void AdjustNewBounds(CRectL const& oldBounds);
    // The local rectangles follow a change of the frame by its pin flags
    // (the edge that is not pinned keeps its local coordinate), then
    // CalcBounds and the change goes down to the children.
    virtual void AdjustView(CRectL const& frameDelta);
    // The reaction to the parent's bounds changing by `delta` (left, top,
    // right, bottom): the new frame from the binding flags.
    virtual void AdjustEnclosure(CRectL const& delta);
    // The bounds of the enclosing view; empty here (the root answers its
    // port's bounds, a pane its parent's bounds).
    virtual void GetEnclosureBounds(CRectL& bounds) const;
    virtual void GetView(CRectL& view) const { view = mView; }
    virtual void SetViewSize(int width, int height);
    // The frame in the parent: location to location + the view's size.
    virtual void GetEnclosureView(CRectL& frame) const;
    virtual void SetEnclosureView(CRectL const& frame);
    // Moves the frame's edges by delta's; invalidates before and after when
    // visible; nothing when all are 0.
    virtual void ChangeEnclosureView(CRectL const& delta);
    virtual CPointL GetMinSize() const { return CPointL(0, 0); }
    virtual CPointL GetMaxSize() const { return CPointL::kInfinite; }
    virtual CPointL GetDefaultSize() const { return GetMinSize(); }
    virtual void GetBounds(CRectL& bounds) const { bounds = mBounds; }
    // New content bounds, keeping the scroll position.
    virtual void SetBounds(CRectL const& newBounds, bool invalidate);
    // New content bounds, with `view` placed over them so that `anchor`
    // lies at the fractions (fx, fy) of the view's size from its top left
    // (each snapped by the function, null for none, then truncated), in the
    // axes in which the view scrolls.
    virtual void SetViewBounds(CRectL const& newBounds, CPointL const& anchor, double fx, double fy,
                               double (*snap)(double), bool invalidate);
    virtual void GetLimit(CRectL& limit) const { limit = mLimit; }
    // The interior of a kind (the layout's "kInterior_" constants); the
    // bounds here.
    virtual void GetInterior(CRectL& interior, unsigned int kind) const { GetBounds(interior); }
    CRectL Interior(unsigned int kind) const;
    int InteriorLeft(unsigned int kind) const { return Interior(kind).left; }
    int InteriorTop(unsigned int kind) const { return Interior(kind).top; }
    int InteriorRight(unsigned int kind) const { return Interior(kind).right; }
    int InteriorBottom(unsigned int kind) const { return Interior(kind).bottom; }
    CPointL GetLocation() const { return mLocation; }

    // -- Scrolling flags

    virtual bool XScrollable() const { return (mBinding.Get() & kBind_XScrollable) != 0; }
    virtual bool YScrollable() const { return (mBinding.Get() & kBind_YScrollable) != 0; }
    virtual bool ScrollingMovesView() const { return !ScrollingMovesBounds(); }
    virtual bool ScrollingMovesBounds() const { return Has(kStateBigCoordinates); }

    // -- Orientation, clipping, colours and fonts

    // The port origin under which drawing at local coordinates lands in the
    // view's place: minus LocalToPortOffset.
    virtual void CalcOrigin(CPointL& origin) const;
    virtual void Orient();
    // From this view's orientation to the child's.
    virtual void OrientChild(CPane* pane);
    virtual void ClipView();
    virtual void ClipContent();
    virtual void ClipBounds();
    // Whether the whole content shows.
    bool IsFullyDrawable() const;
    // The brush that erases the view: its own for its state (enabled or
    // not) when set, else its parent's; at the root, the drawing tools'
    // face brush from origin (0, 0).
    virtual CBrush GetEraser(CPointL* origin) const;
    // The same for the pen; at the root a plain pen.
    virtual CPen GetPen() const;
    // The eraser on the view's port.
    virtual void ApplyEraser();
    virtual CFont LabelFont() const;
    virtual CFont BoldLabelFont() const;
    virtual CFont ControlFont() const;
    virtual CFont PushButtonFont() const;

    // -- Invalidation, update, redraw, paint, draw

    // Regions are local; each goes to the root in port coordinates.
    virtual void ValidateRegion(CRegion const& region);
    virtual void InvalidateRegion(CRegion const& region);
    virtual void InvalidateAll() { InvalidateView(); }
    virtual void InvalidateView();
    virtual void InvalidateView(CRegion const& region);
    virtual void InvalidateContent();
    virtual void InvalidateContent(CRegion const& region);
    // Draw now what of the region is invalid.
    virtual void UpdateRegion(CRegion const& region);
    virtual void UpdateAll(bool now) { UpdateView(); }
    virtual void UpdateView();
    virtual void UpdateContent();
    // Records a pending bit copy of the old update path: the rectangle
    // narrows to its overlap with the one pending, the offset adds up; the
    // next DrawView performs it.
    virtual void SetScrollingOffsets(CRectL const& rect, CPointL const& offset);
    // Draw now (or, with `now` false, invalidate) the visible view or
    // content, within the region for the region forms; nothing while the
    // view is not visible.
    virtual void RedrawAll(bool now) { RedrawView(now); }
    virtual void RedrawView(bool now);
    virtual void RedrawView(CRegion const& region, bool now);
    virtual void RedrawContent(bool now);
    virtual void RedrawContent(CRegion const& region, bool now);
    // The content within view and bounds.
    virtual void RedrawBounds(bool now);
    virtual void RedrawBounds(CRegion const& region, bool now);
    // Who draws: the event-driven tracker when it tracks this view, else
    // the view itself.
    virtual void PaintView(CViewState const& state);
    virtual void PaintContent(CViewState const& state);
    virtual void PaintContentParts(CViewState const& state);
    virtual void Paint(CViewState const& state);
    virtual void PaintBounds(CViewState const& state);
    virtual void PaintBackground(CViewState const& state);
    // The view with its children: front to back, each pixel once by the
    // front-most child over it and the content where no child is; or back
    // to front, the content first and child 0 last.
    virtual void DrawView(CViewState const& state);
    // PaintContentParts for views that draw content parts, else Paint.
    virtual void DrawContent(CViewState const& state);
    // Each erases the area with GetEraser here.
    virtual void Draw(CViewState const& state);
    virtual void DrawBounds(CViewState const& state);
    virtual void DrawBackground(CViewState const& state);

    // -- Scrolling

    // The scroll position (the top left of view less that of limit), the
    // most it can be (limit's size less view's), and the page (view's
    // size).
    CPointL GetScrollPosition() const;
    void GetScrollPosition(CPointL& position) const { position = GetScrollPosition(); }
    int GetScrollXPos() const { return GetScrollPosition().x; }
    int GetScrollYPos() const { return GetScrollPosition().y; }
    CPointL GetScrollMax() const;
    void GetScrollMax(CPointL& maximum) const { maximum = GetScrollMax(); }
    int GetScrollXMax() const { return GetScrollMax().x; }
    int GetScrollYMax() const { return GetScrollMax().y; }
    CPointL GetScrollPage() const;
    void GetScrollPage(CPointL& page) const { page = GetScrollPage(); }
    int GetScrollXPage() const { return GetScrollPage().x; }
    int GetScrollYPage() const { return GetScrollPage().y; }
    // Each coordinate into 0 .. the maximum (a negative maximum gives 0).
    virtual void PinScrollPosition(CPointL& position) const;
    virtual void PinScrollPosition(CPointD& position) const;
    // Moves to the pinned position without copying pixels: the new bounds
    // go to the children and the view is invalidated while visible; nothing
    // at the present position.
    virtual void SetScrollPosition(CPointL const& position);
    // Scrolls by the amounts truncated toward zero (out of range stops at
    // the ends, NaN is 0): the window's pixels are copied where they stay
    // in sight and the rest is invalidated (or, the old way, drawn at
    // once). With `usePortState` the port's origin and clip are the ones to
    // scroll in, else the view's own; `updateScrollBars` tells SetScrollBars.
    virtual void ScrollView(double dx, double dy, bool updateScrollBars, bool usePortState);
    // ScrollView to the pinned position.
    virtual void ScrollTo(CPointL const& position, bool updateScrollBars, bool usePortState);
    // Brings the rectangle into view, centring it where it fits.
    virtual void ScrollToRect(CRectL const& rect, bool updateScrollBars, bool usePortState);
    // The least scroll that shows the rectangle; a partly visible one stays
    // unless `whole`, which shows it whole where it fits.
    virtual void ScrollMinTo(CRectL const& rect, bool updateScrollBars, bool usePortState);
    virtual void ScrollMinToExpose(CRectL const& rect, bool whole, bool updateScrollBars, bool usePortState);
    // An ancestor that scrolls shows this view whole where it is cut off
    // below (vertically) or else at the right (horizontally).
    virtual void ScrollToRevealIfNecessary();
    // Whether the point (truncated) lies outside the view, so that a
    // tracker there would scroll.
    virtual bool IsAutoScrollLocation(CPointD const& point, CTracker* tracker) const;
    // Hooks, with the distances scrolled: before (the view, then its
    // children the last first), the region to scroll, after (the view, then
    // its children: true asks for the view to be invalidated), last. And
    // the scroll bars' news: the distance, position, maximum and page; the
    // answer is whether a receiver took it.
    virtual void PreScroll(int dx, int dy) {}
    virtual void PreScrollView(int dx, int dy);
    virtual bool PostScroll(int dx, int dy) { return false; }
    virtual bool PostScrollView(int dx, int dy);
    virtual void AfterScroll(int dx, int dy) {}
    virtual void AdjustScrollRegion(CRegion& region, int dx, int dy) {}
    virtual bool SetScrollBars(CPointL const& delta, CPointL const& position, CPointL const& maximum,
                               CPointL const& page)
    {
        return false;
    }

    // -- Mouse

    // The deepest view whose hit area holds the point (this view's
    // coordinates), children front to back; this view when none of its
    // visible children has it.
    virtual CView* FindViewByLocation(CPointD const& point);
    // The mouse moved over the view (the state in its coordinates): the
    // front-most able, visible child that takes the mouse there has it;
    // else this view becomes the mouse view and follows it.
    virtual void MouseInView(CMouseState const& state);
    // Cursor, help text, tip and MouseMove (the contextual forms for a
    // contextual view under a control key).
    virtual void MouseInContent(CMouseState const& state);
    virtual void MouseEnter(CMouseState const& state) {}
    virtual void MouseMove(CMouseState const& state) {}
    virtual void MouseMoveContextual(CMouseState const& state) {}
    // The mouse left the view; nothing here.
    virtual void MouseLeave() {}
    // The arrow, unless a tracker runs that sets its own cursor.
    virtual void SetCursor(CMouseState const& state);
    virtual void SetContextualCursor(CMouseState const& state);
    // The view's help text (kinds 11 or 12 by ability, else 10) and tip
    // (kinds 2 or 3 by ability, else 1) become current; a view without one
    // asks its parent; the root clears them.
    virtual void SetHelpText(CMouseState const& state);
    virtual void SetTip(CMouseState const& state);
    // What a tip without a rectangle or text takes: the view rectangle and
    // the text as it is, here. The same for help text.
    virtual void CalcTipRect(CTip* tip, CRectL& rect);
    virtual void CalcTipText(CTip* tip, CString& text);
    virtual void CalcHelpText(CTip* tip, CString& text);
    virtual void SetViewTip(CTip* tip);
    virtual void ClearViewTip();

    // A press (release) of a button over the view, in its coordinates: the
    // front-most visible child that takes the mouse there has it, clipped
    // to what shows of it; else the view's content.
    virtual void ClickView(CMouseClick const& click);
    virtual void MouseUpView(CMouseClick const& click);
    // Focus, then the button's hook, counting multiple clicks.
    virtual void ClickContent(CMouseClick const& click);
    virtual void MouseUpContent(CMouseClick const& click);
    // A button's single-click hooks; nothing here.
    virtual void Click(CMouseClick const& click) {}
    virtual void ClickContextual(CMouseClick const& click) {}
    virtual void ClickTertiary(CMouseClick const& click) {}
    virtual void ClickBackward(CMouseClick const& click) {}
    virtual void ClickForward(CMouseClick const& click) {}
    virtual void MouseUp(CMouseClick const& click) {}
    virtual void MouseUpContextual(CMouseClick const& click) {}
    virtual void MouseUpTertiary(CMouseClick const& click) {}
    virtual void MouseUpBackward(CMouseClick const& click) {}
    virtual void MouseUpForward(CMouseClick const& click) {}
    // A button's click of a series, with the count so far; false (here)
    // hands the click to the single-click hook.
    virtual bool MultiClick(CMouseClick const& click, unsigned int count) { return false; }
    virtual bool MultiClickContextual(CMouseClick const& click, unsigned int count) { return false; }
    virtual bool MultiClickTertiary(CMouseClick const& click, unsigned int count) { return false; }
    virtual bool MultiClickBackward(CMouseClick const& click, unsigned int count) { return false; }
    virtual bool MultiClickForward(CMouseClick const& click, unsigned int count) { return false; }
    // The click starts a series of this view.
    virtual void SetFirstClick(CMouseClick const& click);
    // The series starts again (or ends, for views that count on release).
    virtual void ResetMultiClick();

    // The hooks a view tracker calls on the view it tracks; true goes on.
    virtual void TrackInitialize(CViewTracker* tracker) {}
    virtual bool TrackBegin(CViewTracker* tracker) { return true; }
    virtual bool TrackChange(CViewTracker* tracker, bool moved, bool modifiersChanged) { return true; }
    virtual bool TrackKeyboard(CViewTracker* tracker, CKeyboardMessage const& message) { return true; }
    virtual bool TrackClick(CViewTracker* tracker, CMouseClick const& click) { return true; }
    virtual bool TrackIdle(CViewTracker* tracker, CSystemTime const& now) { return true; }
    virtual void TrackEnd(CViewTracker* tracker, bool cancelled) {}
    virtual void TrackDispose(CViewTracker* tracker) {}

    // Drag and drop: no view is a drop target here.
    virtual CView* DragTarget(CDrop& drop) { return nullptr; }
    virtual void DragEnter(CDrop& drop) {}
    virtual void DragMove(CDrop& drop) {}
    virtual bool DragConfirmLeave(CDrop& drop) { return true; }
    virtual void DragLeave(CDrop& drop) {}
    virtual void DragDrop(CDrop& drop) {}

    // The wheel and scroll gestures go to the Handle forms of a view that
    // takes the mouse; those answer whether they scrolled (false here).
    virtual bool ReceiveMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta);
    virtual bool HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta) { return false; }
    virtual bool ReceiveMouseScroll(CMouseState const& state, CPointL const& delta);
    virtual bool HandleMouseScroll(CMouseState const& state, CPointL const& delta) { return false; }
    // Native controls follow the tree; the call goes to every child.
    virtual void FixupSystemControls();

    // -- Focus and tab navigation

    // A tab stop that may take the focus now.
    virtual bool CanTabStop() const;
    virtual CView* InitTabStop() { return FirstTabStop(); }
    // The first (last) tab stop of the view's tree in tree order: a view
    // that is a tab stop itself answers for its children. Null when none or
    // when the view may not be a target.
    virtual CView* FirstTabStop();
    virtual CView* LastTabStop();
    // The tab stop after (before) the child `from` (null: from the start
    // forward, from the end backward); the root wraps around, panes go on
    // in their parent.
    virtual CView* NextTabStop(CPane* from, bool forward);
    // The view (the next tab stop) takes the focus.
    virtual void PassFocusIn(bool forward);
    virtual bool PassFocusOut(bool forward);
    // Tab and Shift-Tab move the focus to the next tab stop; everything
    // else goes to the messenger.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    // While a view about to be hidden or disabled hands the focus on, it
    // and the views below it are leaving use: a field among them gives up
    // its editing whatever its entry holds, and alerts nobody.
    bool IsLeavingUse() const;

    // -- Colours

    // A copy of the brush (pen) for the enabled or the disabled state;
    // the view is invalidated.
    virtual void SetBackgroundColor(CBrush const& brush, bool enabled);
    virtual void SetForegroundColor(CPen const& pen, bool enabled);
    // Set on the view or an ancestor.
    virtual bool IsBackgroundColorSet(bool enabled) const;
    virtual bool IsForegroundColorSet(bool enabled) const;
    virtual bool ReservedQuery() const { return false; }

    // -- Tree edits

    // The view leaves the target chain and forgets its state and geometry.
    virtual void SetVacant();
    // The pane becomes a child at the index (clamped to the count), leaving
    // the parent it had; a null pane is ignored. The view owns its
    // children.
    virtual void InsertChild(unsigned int index, CPane* pane);
    // Takes the pane out of the tree without deleting it; it can no longer
    // take the focus, and its place is invalidated while it was visible.
    virtual void RemoveChild(CPane* pane);
    // Brings bounds and limit in line with view in each axis (see the
    // class comment) and moves view (or, for views whose scrolling moves
    // the bounds, bounds and limit) back inside the limit.
    virtual void CalcBounds();

protected:
    // What a view does when it really becomes visible, invisible, able,
    // unable, active, inactive, normal, minimized or maximized.
    virtual void DoShow() {}
    virtual void DoHide() {}
    virtual void DoEnable() {}
    virtual void DoDisable() {}
    virtual void DoActivate() {}
    virtual void DoDeactivate() {}
    virtual void DoNormalize() {}
    virtual void DoMinimize() {}
    virtual void DoMaximize() {}

    void SetStateBits(unsigned int bits, bool on);
    // The first tab stop among the children after `from` (all of them for
    // null) forward, or the last before `from` backward (none for null).
    CView* SearchChildTabStops(CPane* from, bool forward) const;
    bool Has(unsigned int bits) const { return (mState.Get() & bits) == bits; }
    // The view and every view below it belong to the context's tree (null:
    // to none); their port is its window port.
    void SetContextTree(CContext* context);
    // Sets the location (the top left of view in the parent) directly.
    void SetLocation(CPointL const& location) { mLocation = location; }
    // The state moved from this view's coordinates into its parent's.
    CMouseState StateInEnclosure(CMouseState const& state) const;

private:
    friend class CContext;

    // A view that stops being visible or active is no longer the mouse
    // view: the tip and help text go, and it hears MouseLeave.
    void LeaveMouse() { VoidMouseView(this); }
    // Before the view is hidden or disabled, the focus in it or below it
    // moves on (CViewFocus.cpp); false when the view went meanwhile, or was
    // hidden or disabled by what the move set off (`still` no longer
    // holds).
    bool HandOnFocus(bool (CView::*still)() const);
    // The routing of ClickView and MouseUpView.
    void RouteClick(CMouseClick const& click, bool press);
    // The child's pane region in this view's coordinates.
    static void GetHitArea(CPane const& child, CRegion& hit);
    // Whether the pixel (this view's coordinates) lies in the child's pane
    // region.
    static bool Hits(CPane const& child, CPointL const& pixel);

protected:
    // A region that hit tests fill and read at once, kept from test to test
    // so that the mouse's many tests allocate nothing (all of them run on
    // the main thread).
    static CRegion& HitTestRegion();

private:
    // The mouse, drag and multi-click statics forget a view that goes.
    static void ForgetInStatics(CView const* view);
    // Moves the view by (dx, dy): `view`, or `limit` and `bounds` the other
    // way for big coordinates.
    void MoveForScroll(int dx, int dy);
    // ScrollTo the position plus the distances, unless both are 0.
    void ScrollBy(std::int64_t dx, std::int64_t dy, bool updateScrollBars, bool usePortState);
    // The port drawing goes to: the window port of the context.
    CSystemPort* WindowPort() const;
    // The visible view (content), within the region when one is given, drawn
    // at once through PaintView (PaintContent).
    void RedrawNow(CRegion const* within, bool content);
    // Whether `view` lies below this one.
    bool IsAncestorOf(CView const* view) const;

    CContext* mContext = nullptr;
    CSystemPort* mPort = nullptr;
    CPointL mLocation;
    CRectL mView;
    CRectL mLimit;
    CRectL mBounds;
    std::vector<CPane*> mChildren;
    CFlags<unsigned int> mState;
    CFlags<unsigned int> mBinding;
    CTip* mTips = nullptr;
    std::uint8_t mColourFlags = 0;
    std::unique_ptr<CBrush> mEnabledBackground;
    std::unique_ptr<CBrush> mDisabledBackground;
    std::unique_ptr<CPen> mEnabledForeground;
    std::unique_ptr<CPen> mDisabledForeground;
    CRectL mScrollArea;
    CPointL mScrollOffset;
};

} // namespace Dravon
