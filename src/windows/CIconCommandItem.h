#pragma once

#include <memory>

#include "graphics/CIconSet.h"
#include "graphics/CMaskIcon.h"
#include "windows/CCommandItem.h"

namespace Dravon {

// A command item that shows a 16 x 16 image beside its title, from a mask
// icon (the platform's icon) or an icon set, and may show its title in
// bold (bit 0x80000000 of the construction word). The image of an icon set
// follows the entry's enabled state.
class CIconCommandItem : public CCommandItem {
public:
    // The title in bold.
    static constexpr unsigned int kBoldTitle = 0x80000000;

    // The item keeps its own copy of the icon when it has a platform icon
    // reference. The trailing bool changes nothing.
    CIconCommandItem(CMaskIcon const& icon, CString const& text, CItemID id, CFlags<unsigned int> flags);
    CIconCommandItem(CMaskIcon const& icon, CGroupItem* group, CString const& text, CItemID id,
                     CFlags<unsigned int> flags, bool);
    CIconCommandItem(CMaskIcon const& icon, CString const& text, CKeyCommand const& command, CItemID id,
                     CFlags<unsigned int> flags);
    CIconCommandItem(CMaskIcon const& icon, CGroupItem* group, CString const& text, CKeyCommand const& command,
                     CItemID id, CFlags<unsigned int> flags);
    CIconCommandItem(CIconSet const& icons, CGroupItem* group, CString const& text, CItemID id,
                     CFlags<unsigned int> flags);
    ~CIconCommandItem() override;

    // A change of state redraws an icon set's image.
    void SetEnabled(bool enabled, CMenu* menu, unsigned int pos) override;

    // Replaces the copy of the mask icon: none unless the source has a
    // platform icon reference.
    void CopyMaskIcon(CMaskIcon const& icon);
    // Gives the installed entry its image and, when bold, its bold title.
    void UpdateMenuIcon();

    CMaskIcon const* GetMaskIcon() const { return mMaskIcon.get(); }
    bool IsBold() const { return mBold; }
    bool HasIconSet() const { return mHasIconSet; }

private:
    std::unique_ptr<CMaskIcon> mMaskIcon;
    bool mBold;
    CIconSet mIconSet;
    bool mHasIconSet = false;
};

} // namespace Dravon
