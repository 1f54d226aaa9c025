#pragma once

#include <memory>
#include <vector>

#include "core/CPointD.h"
#include "core/CString.h"
#include "graphics/CRegion.h"
#include "plat/gfx/Image.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CDesktopPort;
class CDrop;

// The source of a drag: an event-driven tracker (on the source view's root,
// with no view of its own, so neither autoscroll nor pinning applies) that
// engages once the mouse has moved the threshold away from the press, and
// then either hands the drag to the platform (the default) or draws its own
// outline over the desktop and finds the drop targets itself.
//
// The press, the outline and the mouse are in global coordinates: the
// click given to DragInit is the press there, and the drag region is the
// outline relative to it (a square ring around it unless set).
//
//   platform drag: ProcessDragImage, DoSystemDrag (the platform's own drag
//       loop from the focus window's content view, with the drag
//       pasteboard), then the tracker ends; the content view reports the
//       end through DoDragEnded.
//   own drawing: each change moves the outline (drawn twice to erase it,
//       with the inverting brush on a desktop port) and walks the targets:
//       the view under the mouse answers its DragTarget, which hears
//       DragEnter and DragMove (the one left, DragLeave first); the release
//       drops on the target (DragDrop) or on nothing (NullDrop), a cancel
//       only leaves it.
//
// It lives in a shared pointer (GetCDrag), as the drops made of it hold it.
class CDrag : public CCoalescedTracker, public std::enable_shared_from_this<CDrag> {
public:
    enum EDragFlags : unsigned int {
        kDragPlatform = 1,
        kDragOption2 = 2, // kept from the options, read by nothing
        kDragMayMove = 4,
        kDragMayCopy = 8,
        kDragMayLink = 16,
        kDragOption64 = 32, // kept from the options, read by nothing
        kDragEngaged = 64,
    };
    // The result of a platform drag.
    enum EDropResult : unsigned int {
        kResultNone = 0,
        kResultMove = 1,
        kResultCopy = 2,
        kResultLink = 3,
        kResultTrash = 4,
    };

    // A platform drag of the view (none: nothing to track in); options 4,
    // 8 and 16 allow moving, copying and linking.
    CDrag(CView* source, CFlags<unsigned int> options);
    ~CDrag() override;

    // This drag, shared; std::bad_weak_ptr when no shared pointer owns it.
    std::shared_ptr<CDrag> GetCDrag() { return shared_from_this(); }

    CView* GetSourceView() const { return mSource; }
    CView* GetCurrentTarget() const { return mTarget; }
    unsigned int GetDragFlags() const { return mDragFlags; }
    CRegion const& GetDragRegion() const { return mRegion; }
    CPointD GetThreshold() const { return mThreshold; }
    int GetShownCount() const { return mShown; }
    // The own drawing's port, while the drag has one.
    CDesktopPort* GetDesktopPort() const { return mDesktopPort.get(); }
    plat::gfx::Image* GetDragImage() const { return mImage.Get(); }
    CPointD GetImageOffset() const { return mImageOffset; }
    void SetImageOffset(CPointD const& offset) { mImageOffset = offset; }
    bool CanMove() const { return (mDragFlags & kDragMayMove) != 0; }
    bool CanCopy() const { return (mDragFlags & kDragMayCopy) != 0; }
    bool CanLink() const { return (mDragFlags & kDragMayLink) != 0; }

    // The virtual operations it adds, in the order of their slots.

    // Hides the outline, takes the region (global, relative to the press),
    // shows it again.
    virtual void SetDragRegion(CRegion const& region);
    virtual void SetCanMove(bool on);
    virtual void SetCanCopy(bool on);
    virtual void SetCanLink(bool on);
    // The press (global) becomes the tracker's original click; the outline
    // is hidden, nothing dropped, not engaged.
    virtual void DragInit(CMouseClick const& click, CPointD const& threshold);
    // Whether a platform drag was dropped, and how (EDropResult).
    virtual bool WasDropped() const { return mDropped; }
    virtual unsigned int GetDropResult() const { return mDropResult; }
    // Takes the image: the drag owns it from now on, and `image` is left
    // empty.
    virtual void SetDragImage(plat::gfx::Ref<plat::gfx::Image>& image);
    // Puts the files on the drag pasteboard: kind 0 every path as the list
    // of file names (false when no path converts), kind 1 the first as a
    // file URL (false when it makes none). False for an empty list or
    // another kind.
    virtual bool SetDraggingFilesForType(std::vector<CString> const& paths, unsigned int kind);
    // Empties the drag pasteboard and offers the file-names type.
    virtual void ClearAndPrepareFirstItem();
    // The platform drag ended with the image at `imagePosition` (its bottom
    // left on the screen) and the platform's operation: the mouse is the
    // image's centre, with command, option or control when held now; copy,
    // link, move and delete drop with results 2, 3, 1 and 4 (delete tells
    // DroppedOnTrash); any other is not dropped.
    virtual void DoDragEnded(CPointD const& imagePosition, unsigned int operation);
    // Once: the image is drawn at its size in points and faded to half
    // (source-out at 0.5) into a new image, which replaces it.
    virtual void ProcessDragImage();
    virtual void DragImageProcessed(bool processed) { mImageProcessed = processed; }
    virtual bool DragImageProcessed() const { return mImageProcessed; }
    virtual bool IsEngaged() const { return (mDragFlags & kDragEngaged) != 0; }
    // Nested: the first show draws the outline at the mouse, the last hide
    // erases it; nothing for a platform drag.
    virtual void ShowDrag();
    virtual void HideDrag();
    // The outline at a global point: the region moved from the press to
    // it, at the view's backing scale, filled with the inverting brush on
    // the desktop port, which is then flushed. Drawn twice, it is gone.
    virtual void DrawDragGraphic(CPointD const& point);
    virtual void EraseDragGraphic(CPointD const& point);
    virtual void MoveDragGraphic(CPointD const& from, CPointD const& to);
    // Dropped on no target; dropped on the trash. Nothing here.
    virtual void NullDrop() {}
    virtual void DroppedOnTrash() {}
    // A change of the engaged own drawing: the outline follows the mouse
    // and the targets hear of it.
    virtual void HandleDrag();
    // Runs the platform drag from the focus window's content view; nothing
    // without one.
    virtual void DoSystemDrag();

    // The own drawing's desktop port.
    void TrackInitialize() override;
    // The region, and the drag at once for a threshold of 0 (or less).
    bool TrackBegin() override;
    // The threshold, then the drag.
    bool TrackChange(bool moved, bool modifiersChanged) override;
    // The own drawing's drop, or leave when cancelled.
    void TrackEnd(bool cancelled) override;
    void TrackDispose() override;

protected:
    // The view under a global point, where the targets are looked for:
    // CView::ViewFromPoint.
    virtual CView* ViewUnder(CPointD const& global) const;
    // Platform drag or own drawing, and the permissions.
    void SetDragFlag(unsigned int flag, bool on)
    {
        mDragFlags = on ? mDragFlags | flag : mDragFlags & ~flag;
    }

private:
    // The threshold passed: the platform drag (the tracker then ends) or
    // the first change of the own drawing.
    bool Engage();
    double BackingScale() const;
    // The outline drawn or erased at a point.
    void Invert(CPointD const& point);

    CView* mSource;
    CView* mTarget = nullptr;
    std::unique_ptr<CDesktopPort> mDesktopPort;
    unsigned int mDragFlags = kDragPlatform;
    CRegion mRegion;
    CPointD mThreshold;
    int mShown = 0;
    bool mDropped = false;
    unsigned int mDropResult = kResultNone;
    plat::gfx::Ref<plat::gfx::Image> mImage;
    CPointD mImageOffset;
    bool mImageProcessed = false;
};

} // namespace Dravon
