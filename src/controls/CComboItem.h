#pragma once

#include <memory>

#include "core/CString.h"
#include "graphics/CIconSet.h"

namespace Dravon {

class CBrush;
class CComboBox;
class CRegion;
class CSystemPort;
class CView;

// One line of a combo box: a text, optionally with an icon, that can be
// disabled or be a divider line (a divider is always disabled too). An item
// can be chosen when it is neither. Its text goes through the string
// table, so a "$$$/..." key shows its localised text.
//
// The box owns its items; a setter given a redraw flag tells the box, which
// measures the item again and shows it when it is the current one.
class CComboItem {
public:
    enum : unsigned int {
        kDisabled = 0x1,
        kDivider = 0x2,
    };

    // Empty text, no icon.
    CComboItem(CComboBox* owner, unsigned int flags, void* userData);
    CComboItem(CComboBox* owner, CString const& text, unsigned int flags, int indent, void* userData);
    // A copy of the icon set; an icon space below 1 becomes the icons'
    // width.
    CComboItem(CComboBox* owner, CString const& text, CIconSet const& icon, unsigned int flags, int indent,
               int iconSpace, void* userData);
    virtual ~CComboItem();

    virtual void SetText(CString const& text, bool redraw);
    virtual void SetEnabled(bool enabled, bool redraw);
    virtual void SetIcon(CIconSet const& icon, bool redraw);
    virtual void SetIconSpace(int space, bool redraw);
    virtual void SetIndent(int indent, bool redraw);
    virtual void SetUserData(void* data) { mUserData = data; }
    // The item in the rectangle over the brush: in the box (`list` null)
    // as the box shows its current item, or as a row of the list. A divider
    // is a line across the middle; a row is indented and shows its icon;
    // the text is cut to the room left.
    virtual void Draw(CComboBox const& box, CSystemPort& port, CRectL const& rect, CRegion const& region,
                      CBrush const& brush, CView const* list, bool selected, bool rollover) const;

    CComboBox* GetOwner() const { return mOwner; }
    unsigned int GetFlags() const { return mFlags; }
    CString const& GetText() const { return mText; }
    // Null without an icon.
    CIconSet const* GetIcon() const { return mIcon.get(); }
    int GetIndent() const { return mIndent; }
    int GetIconSpace() const { return mIconSpace; }
    void* GetUserData() const { return mUserData; }
    bool IsEnabled() const { return (mFlags & kDisabled) == 0; }
    bool IsDivider() const { return (mFlags & kDivider) != 0; }
    bool IsSelectable() const { return (mFlags & (kDisabled | kDivider)) == 0; }

private:
    // The owner measures the item again and redraws it where it shows.
    void Changed(bool redraw);

    CComboBox* mOwner;
    unsigned int mFlags;
    CString mText;
    std::unique_ptr<CIconSet> mIcon;
    int mIndent = 0;
    int mIconSpace = 0;
    void* mUserData;
};

} // namespace Dravon
