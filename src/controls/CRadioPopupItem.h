#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/CString.h"

namespace Dravon {

class CIconSet;
class CRadioPopup;

// One item of a radio popup: a text (a "$$$/" key is translated on every
// change), flags (0x1 disabled, 0x2 divider: a divider is always
// disabled), an owned icon set, an indent, the room of the icon and user
// data the popup never reads. Each setter but SetUserData tells the owner
// to bring the item's native entry in line (UpdateItem with the redraw
// flag).
class CRadioPopupItem {
public:
    enum : unsigned int {
        kItem_Disabled = 0x1,
        kItem_Divider = 0x2,
    };

    CRadioPopupItem(CRadioPopup& owner, CString const& text, CFlags<unsigned int> flags, int indent,
                    void* userData);
    // The icon set is copied; an icon space below 1 takes the icon's width.
    CRadioPopupItem(CRadioPopup& owner, CString const& text, CIconSet const& icon, CFlags<unsigned int> flags,
                    int indent, int iconSpace, void* userData);
    // No text, no icon.
    CRadioPopupItem(CRadioPopup& owner, CFlags<unsigned int> flags, void* userData);
    virtual ~CRadioPopupItem();

    virtual void SetText(CString const& text, bool redraw);
    virtual void SetEnabled(bool enabled, bool redraw);
    virtual void SetIcon(CIconSet const& icon, bool redraw);
    virtual void SetIconSpace(int space, bool redraw);
    virtual void SetIndent(int indent, bool redraw);
    virtual void SetUserData(void* userData) { mUserData = userData; }

    // Neither disabled nor a divider.
    bool IsSelectable() const { return (mFlags.Get() & (kItem_Disabled | kItem_Divider)) == 0; }
    bool IsEnabled() const { return (mFlags.Get() & kItem_Disabled) == 0; }
    bool IsDivider() const { return (mFlags.Get() & kItem_Divider) != 0; }
    CRadioPopup& GetOwner() const { return mOwner; }
    CFlags<unsigned int> GetFlags() const { return mFlags; }
    CString const& GetText() const { return mText; }
    CIconSet const* GetIcon() const { return mIcon.get(); }
    int GetIndent() const { return mIndent; }
    int GetIconSpace() const { return mIconSpace; }
    void* GetUserData() const { return mUserData; }

private:
    void Update(bool redraw);

    CRadioPopup& mOwner;
    CFlags<unsigned int> mFlags;
    CString mText;
    std::unique_ptr<CIconSet> mIcon;
    int mIndent;
    int mIconSpace;
    void* mUserData;
};

} // namespace Dravon
