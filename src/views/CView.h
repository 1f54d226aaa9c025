#pragma once

#include <vector>

#include "core/CFlags.h"
#include "core/CMessenger.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "graphics/Forward.h"

namespace Dravon {

class CContext;
class CPane;
class CWindow;
template <class T>
class CViewBuilder;

// Where a tip shows beside its view (the "kTip_Place..." constants of the
// layout language); the tips define the values.
enum ETipPlacement : int;

// A node of a window's view tree: the root is the window, every other node
// a pane that its parent owns. So far a view keeps
//
//   - its place: `location`, where the top-left of its visible rectangle
//     lies in the parent's coordinates, and `view`, that rectangle in the
//     view's own coordinates (its size is the view's size);
//   - its children, owned, index 0 the first appended;
//   - a word of state flags (below), of which visibility and ability each
//     take two bits: a view is visible while shown and seen (its parent
//     chain is visible), able while enabled and capable (its parent chain
//     is enabled). Showing, enabling, activating and the window states pass
//     down the tree, and each real change calls the matching Do hook once;
//   - the process-wide mouse view (the view under the mouse, which the
//     process forgets when it goes to the back or a mouse event falls
//     outside every window), its eraser and its place in its port, which the
//     widget skins ask through the views layer (core/UpperLayers.h).
//
// Coordinates: local is the view's own, enclosure its parent's (local plus
// `location` less the top-left of `view`), global the screen's, origin at
// the top left of the main screen, y downwards.
class CView : public virtual CMessenger {
public:
    // State flags.
    enum : unsigned int {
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
    };
    // Construction options (the layout's "view_options").
    enum : unsigned int {
        kView_Invisible = 1,
        kView_Disabled = 2,
        kView_Target = 4,
        kView_Bullseye = 8,
        kView_TabStop = 16,
    };

    // An empty view: no place, no size, no state.
    CView() = default;
    // A view whose messages go to `messenger`, placed at the frame's top-left
    // (in the enclosing view's coordinates) with the frame's size, its state
    // from the options: shown unless invisible, enabled unless disabled, a
    // target view for any of target, bullseye and tab stop, a bullseye view
    // for bullseye or tab stop.
    CView(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
          CObjID id);
    // A view that goes away is no longer the mouse view; its children are
    // deleted, the last first.
    ~CView() override;

    // The view under the mouse, or null.
    static CView* GetMouseView();
    static void SetMouseView(CView* view);
    static void ClearMouseView();

    // The tree. GetChild takes an index below ChildCount; GetChildIndex
    // answers the count for a pane that is not a child (or null).
    virtual CView* GetParent() const { return nullptr; }
    virtual unsigned int ChildCount() const { return static_cast<unsigned int>(mChildren.size()); }
    virtual CPane* GetChild(unsigned int index) const { return mChildren[index]; }
    virtual unsigned int GetChildIndex(CPane const* pane) const;
    bool HasChildren() const { return !mChildren.empty(); }
    // Takes the pane as a child at the index (clamped to the count); a null
    // pane is ignored. The view owns its children.
    virtual void InsertChild(unsigned int index, CPane* pane);
    void AppendChild(CPane* pane) { InsertChild(ChildCount(), pane); }
    void PrependChild(CPane* pane) { InsertChild(0, pane); }
    // Takes the pane out of the tree without deleting it; it can no longer
    // take the focus.
    virtual void RemoveChild(CPane* pane);
    // The window the view belongs to, or null.
    virtual CWindow* GetWindow() const;
    // The root of the view's tree when it is a context, or null.
    virtual CContext* GetContext() const;

    // The builder that layout texts reach as "CView".
    static CViewBuilder<CView>* GetBuilder();

    // Initialisation once a tree is built: InitializeView prepares the view
    // itself; InitializeHierarchy runs it on the view, then on every
    // descendant, each marked initialized.
    virtual void InitializeView() {}
    virtual void InitializeHierarchy();
    bool IsInitialized() const { return mInitialized; }

    // Tips and help texts: kinds 1, 2 and 3 are the tips (always, enabled,
    // disabled), 10, 11 and 12 the help texts. So far a view keeps them.
    struct TipText {
        CString text;
        ETipPlacement placement;
        unsigned int kind;
    };
    virtual void AddTipPlaced(CString const& text, ETipPlacement placement, unsigned int kind);
    std::vector<TipText> const& GetTips() const { return mTips; }
    // The children first, in order.
    CMessenger* SubLocate(CObjID id) const override;

    // State.
    CFlags<unsigned int> GetState() const { return mState; }
    virtual bool IsVisible() const { return Has(kStateShown | kStateSeen); }
    virtual bool IsShown() const { return Has(kStateShown); }
    virtual bool IsSeen() const { return Has(kStateSeen); }
    virtual bool IsAble() const { return Has(kStateEnabled | kStateCapable); }
    virtual bool IsEnabled() const { return Has(kStateEnabled); }
    virtual bool IsCapable() const { return Has(kStateCapable); }
    virtual bool IsActive() const { return Has(kStateActive); }
    virtual bool IsMinimized() const { return Has(kStateMinimized); }
    virtual bool IsMaximized() const { return Has(kStateMaximized); }
    virtual bool IsNormalized() const { return !IsMinimized() && !IsMaximized(); }
    virtual bool IsTargetView() const { return Has(kStateTarget); }
    virtual bool IsBullseyeView() const { return Has(kStateBullseye); }
    virtual bool IsTabStopView() const { return Has(kStateTabStop); }

    virtual void Show();
    virtual void Hide();
    virtual void SetSeen(bool seen);
    virtual void SetVisible(bool visible);
    virtual void Enable();
    virtual void Disable();
    virtual void SetCapable(bool capable);
    virtual void SetAble(bool able);
    virtual void Activate();
    virtual void Deactivate();
    virtual void SetActive(bool active);
    virtual void SetMinimized();
    virtual void SetMaximized();
    virtual void SetNormalized();
    // Target view for any of the three, bullseye view for bullseye or tab
    // stop.
    virtual void SetTargeting(bool target, bool bullseye, bool tabStop);
    // The messenger may take the target (the bullseye) while the view is
    // visible, able and a target (bullseye) view.
    virtual void UpdateTargeting();

    // Geometry.
    CPointL GetLocation() const { return mLocation; }
    virtual void GetView(CRectL& view) const { view = mView; }
    // The full content extent in local coordinates; a view that does not
    // scroll has its view rectangle.
    virtual void GetBounds(CRectL& bounds) const { GetView(bounds); }
    // The interior rectangle of a kind (the "kInterior_" constants of the
    // layout language) in local coordinates; the bounds of a view that has
    // no parts.
    virtual CRectL Interior(unsigned int kind) const;
    CFlags<unsigned int> GetBinding() const { return mBinding; }
    virtual CPointL LocalToEnclosureOffset() const;
    // The offset from the view's local coordinates to its port's: the
    // enclosure offsets of the view and its parents up to the root.
    virtual CPointL LocalToPortOffset() const;
    // The offset from local to global coordinates: the enclosure offsets up
    // to the root, which adds its own place on the screen.
    virtual CPointL LocalToGlobalOffset() const;
    // The point or rectangle moved from local to port (global) coordinates,
    // in place.
    virtual void LocalToPort(CPointL& point) const;
    void LocalToGlobal(CPointL& point) const;
    void LocalToGlobal(CRectL& rect) const;

    // The brush that erases the view's background, and through `origin`,
    // when given, the brush's origin. A view with no colours of its own at
    // the root of its tree answers the drawing tools' face brush, origin
    // (0, 0).
    virtual CBrush GetEraser(CPointL* origin) const;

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

private:
    bool Has(unsigned int bits) const { return (mState.Get() & bits) == bits; }
    // A view that stops being visible is no longer the mouse view.
    void LeaveMouse();

    CPointL mLocation;
    CRectL mView;
    std::vector<CPane*> mChildren;
    CFlags<unsigned int> mState;
    CFlags<unsigned int> mBinding;
    bool mInitialized = false;
    std::vector<TipText> mTips;
};

} // namespace Dravon
