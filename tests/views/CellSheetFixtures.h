#pragma once

// Cell sheets for the tests: items of given sizes, a sheet that builds them
// and remembers what went, and a root that keeps the change codes its
// sheets send.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/CMessage.h"
#include "views/CCellSheet.h"
#include "views/CCellSheetItem.h"
#include "views/ViewFixtures.h"

namespace Dravon::test {

// An item of a fixed size.
class SizedItem : public CCellSheetItem {
public:
    SizedItem(CCellSheet& sheet, CPointL size, Log* log = nullptr, int name = 0)
        : CCellSheetItem(sheet), mSize(size), mLog(log), mName(name)
    {
    }
    ~SizedItem() override
    {
        if (mLog)
            mLog->push_back("delete " + std::to_string(mName));
    }
    void Resize(CPointL size)
    {
        mSize = size;
        InvalidateSize();
    }

protected:
    CPointL CalculateSize(CPointL const&) override { return mSize; }

private:
    CPointL mSize;
    Log* mLog;
    int mName;
};

// A sheet whose cells are items of the sizes given (one item per size).
class ItemSheet : public CCellSheet {
public:
    ItemSheet(CView& parent, CRectL const& frame, unsigned int cellOptions, CPointL cellSize,
              std::vector<CPointL> sizes, CPointL spacing = CPointL(0, 0), CRectL margin = CRectL(),
              CObjID id = CObjID("Test/Cells"))
        : CCellSheet(parent, frame, kView_ContextClick, kBind_Scrollable, id, cellOptions, margin, cellSize, spacing,
                     0),
          sizes(std::move(sizes))
    {
        RebuildCells(false);
    }
    ~ItemSheet() override { CCellSheet::DestructPane(); }

    int BuildCells() override
    {
        CList<CCellSheetItem>& items = MakeCellItems();
        names.clear();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            items.Append(new SizedItem(*this, sizes[i], log, int(i)));
            names[items.Last()] = int(i);
        }
        return int(sizes.size());
    }
    void VoidCell(CCellSheetItem* item) override
    {
        if (log)
            log->push_back("void " + std::to_string(names[item]));
    }
    bool MultiClickSheetCell(CMouseClick const&, unsigned int count, int cell, int, int) override
    {
        multiClicks.push_back({cell, int(count)});
        return false;
    }
    using CCellSheet::SetAnchor;
    // Selects exactly the cells listed, sending nothing.
    void Select(std::vector<int> const& cells)
    {
        CSelectionArray wanted(static_cast<unsigned long>(GetCellCount()), static_cast<unsigned char>(0), 1ul);
        for (int cell : cells)
            wanted.Data()[cell] = true;
        SetSelection(wanted, 0, false);
    }
    std::vector<int> SelectedCells() const
    {
        std::vector<int> cells;
        for (int i = 0; i < GetCellCount(); ++i)
            if (GetCellItem(i) && GetCellItem(i)->IsSelected())
                cells.push_back(i);
        return cells;
    }
    SizedItem* Item(int index) const { return static_cast<SizedItem*>(GetCellItem(index)); }

    std::vector<CPointL> sizes;
    Log* log = nullptr;
    std::map<CCellSheetItem const*, int> names;
    // The cells and counts of the multi-clicks that reached the sheet.
    std::vector<std::pair<int, int>> multiClicks;
};

// `count` items of the cell size.
inline std::vector<CPointL> Uniform(int count, CPointL size) { return std::vector<CPointL>(std::size_t(count), size); }

// A root, active, that keeps the change codes of the value messages that
// reach it.
class SelectionRoot : public Root {
public:
    explicit SelectionRoot(CRectL const& frame = CRectL(0, 0, 400, 300)) : Root(frame) { Activate(); }

    bool HandleValue(CValueMessage const& message) override
    {
        codes.push_back(message.Value());
        return true;
    }

    std::vector<int> codes;
};

} // namespace Dravon::test
