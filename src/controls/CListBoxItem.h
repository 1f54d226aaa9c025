#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/CString.h"
#include "views/CCellSheetItem.h"

namespace Dravon {

class CIconSet;
class CListBox;

// One row of a list box: a text (looked up as a localised string), an
// optional icon in a room of its own, an indent and a pointer for its
// owner. A separator is a disabled row drawn as a line, 0 wide.
class CListBoxItem : public CCellSheetItem {
public:
    enum : unsigned int {
        kDisabled = 0x1,
        kSeparator = 0x2,
    };

    CListBoxItem(CListBox& list, CFlags<unsigned int> flags, void* data);
    CListBoxItem(CListBox& list, CString const& text, CFlags<unsigned int> flags, int indent, void* data);
    // A copy of the icon set; an icon space below 1 is the icon's width.
    CListBoxItem(CListBox& list, CString const& text, CIconSet const& icon, CFlags<unsigned int> flags, int indent,
                 int iconSpace, void* data);
    ~CListBoxItem() override;

    unsigned int GetItemFlags() const { return mItemFlags; }
    bool IsEnabled() const { return (mItemFlags & kDisabled) == 0; }
    bool IsSeparator() const { return (mItemFlags & kSeparator) != 0; }
    void SetEnabled(bool enabled);
    CString const& GetText() const { return mText; }
    CIconSet const* GetIcon() const { return mIcon.get(); }
    int GetIndent() const { return mIndent; }
    int GetIconSpace() const { return mIconSpace; }
    void* GetData() const { return mData; }
    void SetData(void* data) { mData = data; }
    bool IsMarkShown() const { return mMarkShown; }
    bool IsMarkSet() const { return mMarkSet; }
    void SetMark(bool shown, bool set);
    // The sheet as a list box; null when it is none.
    CListBox* GetListBox() const;
    // The list's cell size, directly.
    void SetSize(CPointL const& size);

    // Each stores its value, then the row is measured again, the list's
    // shared size follows and the row is redrawn.
    virtual void SetText(CString const& text, bool update);
    virtual void SetIcon(CIconSet const& icon, bool update);
    virtual void SetIconSpace(int space, bool update);
    virtual void SetIndent(int indent, bool update);
    virtual void ClearIcon(bool update);

    void DrawCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining, CRegion& frameRegion,
                  CRegion& selectionRegion) override;

protected:
    // The indent, the icon's room, the text in the list's font, each with
    // its margin of 2, and 2 more; the list's shared height.
    CPointL CalculateSize(CPointL const& available) override;

private:
    // The row changed: measured again, the list's size follows, redrawn.
    void Changed();

    unsigned int mItemFlags;
    CString mText;
    std::unique_ptr<CIconSet> mIcon;
    int mIndent = 0;
    int mIconSpace = 0;
    void* mData = nullptr;
    bool mMarkShown = false;
    bool mMarkSet = false;
};

} // namespace Dravon
