#pragma once

#include "views/CListSheetNode.h"

namespace Dravon {

// The invisible node of a list sheet that holds the top-level rows and
// knows the sheet: it has no row of its own, always shows, lays its content
// out from the top of the sheet's bounds and has the sheet build its
// children (CListSheet::BuildRoot).
class CListSheetRoot : public CListSheetNode {
public:
    explicit CListSheetRoot(CListSheet* sheet);
    // The top-level rows are forgotten by the sheet and deleted.
    ~CListSheetRoot() override;

    CListSheetRoot* AsRoot() override { return this; }
    CListSheetRoot const* AsRoot() const override { return this; }
    CListSheet* GetSheet() const override { return mSheet; }
    CListSheetRoot* GetRoot() const override { return const_cast<CListSheetRoot*>(this); }
    bool IsExposed() const override { return true; }
    bool GetSlotOffset(int* top) override { return GetContentOffset(top); }
    // The top of the sheet's bounds; false without a sheet.
    bool GetContentOffset(int* top) override;
    // The sheet lays itself out again.
    void InvalidateParentSize() override;
    CPointL CalculateSlotSize() override { return CPointL(0, 0); }
    void BuildChildren() override;
    // The root opens with or without rows: a list that starts empty shows
    // the rows added to it later.
    bool PreOpen() override { return true; }

private:
    CListSheet* mSheet;
};

} // namespace Dravon
