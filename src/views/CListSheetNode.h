#pragma once

#include "core/CList.h"
#include "views/CListSheetSlot.h"

namespace Dravon {

// A row with children, which opens and closes. The children are built on
// demand (BuildChildren, when they are first needed after being
// invalidated) and owned by the node; what shows below the row when the
// node is open (its content) is sized from them and cached while
// kContentSizeValid is set.
//
// The editing operations build the children first, so a node edits the
// list it would show; with `update` the sheet lays itself out again
// (redrawing with `redraw`). A child that leaves the tree is first handed
// to the sheet's VoidSlot, so the sheet keeps no pointer to it.
class CListSheetNode : public CListSheetSlot {
public:
    explicit CListSheetNode(CListSheetNode* parent);
    // The children are forgotten by the sheet and deleted, the last first.
    ~CListSheetNode() override;

    CListSheetNode* AsNode() override { return this; }
    CListSheetNode const* AsNode() const override { return this; }
    void SetSelected(bool selected) override;

    // The row's size: every kind of node says.
    CPointL CalculateSlotSize() override = 0;
    // Whether selecting the node selects its children (false).
    virtual bool AutoSelectChildren() const { return false; }

    // -- Opening

    virtual bool IsOpen() const { return (mFlags & kOpen) != 0; }
    // Opens (PreOpen may refuse: by default a node without children stays
    // closed) or closes (PreClose may refuse) the node; its size above is
    // invalidated.
    virtual void SetOpen(bool open);

    // -- Children

    virtual bool ChildrenAreValid() const { return (mFlags & kChildrenValid) != 0; }
    virtual void InvalidateChildren();
    // Builds the children when they are not valid; whether it did.
    virtual bool UpdateChildren();
    virtual bool RefreshChildren();
    virtual void ClearChildren();
    // UpdateChildren here and in every child node, or (exposed) only in the
    // open ones; whether anything was built.
    virtual bool UpdateAllChildren();
    virtual bool UpdateExposedChildren();
    virtual bool HasChildren();
    virtual unsigned int GetChildCount();
    // Null for an index beyond the children.
    virtual CListSheetSlot* GetChildByIndex(unsigned int index);
    // The child's index; 0 also for a slot that is not a child.
    virtual unsigned int GetIndexOfChild(CListSheetSlot const* child);
    // Whether the slot is a child (searching the built list), and where.
    bool FindChild(CListSheetSlot const* child, unsigned int& index) const;
    // The child enters at min(index, count); a null child is ignored. When
    // the list cannot grow the child is deleted and the error passed on.
    virtual void InsertChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw);
    virtual void AppendChild(CListSheetSlot* child, bool update, bool redraw);
    virtual void PrependChild(CListSheetSlot* child, bool update, bool redraw);
    // Nothing for an index beyond the children, a slot that is not a child,
    // or a child already there.
    virtual void MoveChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw);
    // The child leaves the tree and is deleted; nothing when it is not one.
    virtual void RemoveChild(CListSheetSlot* child, bool update, bool redraw);
    virtual void RemoveIndex(unsigned int index, bool update, bool redraw);
    // Every child goes; the children then count as built.
    virtual void RemoveAllChildren(bool update, bool redraw);

    // -- Content

    // The top of the content (below the row); false when it is not laid
    // out. The top of a child, walking the open node's children; false
    // when the node is closed or the slot is not a child.
    virtual bool GetContentOffset(int* top);
    virtual bool GetChildOffset(CListSheetSlot const* child, int* top);
    // The content across the sheet; false when not laid out.
    virtual bool GetContentRect(CListSheet const& sheet, CRectL& rect);
    // The size of what contains the node: its parent's content size (the
    // sheet's size at the root).
    virtual void InvalidateParentSize();
    virtual void InvalidateContentSize();
    virtual bool UpdateContentSize();
    CPointL GetContentSize() override;
    CPointL GetTotalSize() override;
    // The row and the content drawn again, when they show.
    virtual void RedrawTree(bool now);

    void Draw(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth) override;
    // The children's rows (the content's top at y) that meet the band.
    virtual void DrawContents(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth);
    CListSheetSlot* FindLocation(CPointL const& point, int& top) override;
    // The slot among the content's rows (its top at `top` on entry) whose
    // row holds the point; null outside them. `top` becomes the row's top.
    virtual CListSheetSlot* FindContents(CPointL const& point, int& top);

    // -- Hooks for kinds of node

    // Makes the children (AppendChild without update); nothing here.
    virtual void BuildChildren() {}
    // Every child leaves the tree and is deleted, the last first.
    virtual void DisposeChildren();
    // The largest total width of the children, and the sum of their total
    // heights.
    virtual CPointL CalculateContentSize();
    // Whether the node may open (it has children) or close (yes), and what
    // follows.
    virtual bool PreOpen();
    virtual void PostOpen() {}
    virtual bool PreClose() { return true; }
    virtual void PostClose() {}

protected:
    // The child list as built; BuildChildren may fill it directly.
    CList<CListSheetSlot>& Children() { return mChildren; }

private:
    CList<CListSheetSlot> mChildren;
    CPointL mContentSize;
};

} // namespace Dravon
