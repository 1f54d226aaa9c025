#include "windows/CIconCommandItem.h"

#include <cstdint>
#include <vector>

#include "graphics/CIcon.h"
#include "graphics/PlatformImages.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/DisplayPixelMakers.h"
#include "plat/font/Font.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/theme/Drawing.h"
#include "windows/CMenu.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {

namespace {

constexpr int kImageSide = 16;

// A 16 x 16 image of what `draw` draws into a clear context of that size.
template <class Draw>
plat::gfx::Ref<plat::gfx::Image> MenuImage(Draw const& draw)
{
    using namespace plat::gfx;
    std::vector<std::uint8_t> pixels(kImageSide * kImageSide * 4);
    Ref<ColorSpace> const space = ColorSpace::CreateDeviceRGB();
    Ref<BitmapContext> const context = BitmapContext::Create(pixels.data(), kImageSide, kImageSide, 8,
                                                             kImageSide * 4, space.Get(),
                                                             kImageAlphaPremultipliedFirst);
    if (!context)
        return nullptr;
    draw(*context, Rect { { 0, 0 }, kImageSide, kImageSide });
    return context->CreateImage();
}

} // namespace

CIconCommandItem::CIconCommandItem(CMaskIcon const& icon, CString const& text, CItemID id,
                                   CFlags<unsigned int> flags)
    : CCommandItem(text, id, flags), mBold((flags.Get() & kBoldTitle) != 0)
{
    CopyMaskIcon(icon);
    UpdateMenuIcon();
}

CIconCommandItem::CIconCommandItem(CMaskIcon const& icon, CGroupItem* group, CString const& text, CItemID id,
                                   CFlags<unsigned int> flags, bool)
    : CCommandItem(group, text, id, flags), mBold((flags.Get() & kBoldTitle) != 0)
{
    CopyMaskIcon(icon);
    UpdateMenuIcon();
}

CIconCommandItem::CIconCommandItem(CMaskIcon const& icon, CString const& text, CKeyCommand const& command,
                                   CItemID id, CFlags<unsigned int> flags)
    : CCommandItem(text, command, id, flags), mBold((flags.Get() & kBoldTitle) != 0)
{
    CopyMaskIcon(icon);
    UpdateMenuIcon();
}

CIconCommandItem::CIconCommandItem(CMaskIcon const& icon, CGroupItem* group, CString const& text,
                                   CKeyCommand const& command, CItemID id, CFlags<unsigned int> flags)
    : CCommandItem(group, text, command, id, flags), mBold((flags.Get() & kBoldTitle) != 0)
{
    CopyMaskIcon(icon);
    UpdateMenuIcon();
}

CIconCommandItem::CIconCommandItem(CIconSet const& icons, CGroupItem* group, CString const& text, CItemID id,
                                   CFlags<unsigned int> flags)
    : CCommandItem(group, text, id, flags), mBold((flags.Get() & kBoldTitle) != 0), mIconSet(icons),
      mHasIconSet(true)
{
    UpdateMenuIcon();
}

CIconCommandItem::~CIconCommandItem() { Detach(); }

void CIconCommandItem::CopyMaskIcon(CMaskIcon const& icon)
{
    mMaskIcon.reset();
    if (CMaskIcon::IconRef const reference = icon.GetIconRef())
        mMaskIcon = std::make_unique<CMaskIcon>(reference);
}

void CIconCommandItem::SetEnabled(bool enabled, CMenu* menu, unsigned int pos)
{
    bool const changed = enabled != IsEnabled();
    CCommandItem::SetEnabled(enabled, menu, pos);
    if (changed && mHasIconSet)
        UpdateMenuIcon();
}

void CIconCommandItem::UpdateMenuIcon()
{
    CMenu* menu;
    unsigned int pos;
    if (!GetMenuInfo(menu, pos) || (!mMaskIcon && !mHasIconSet))
        return;
    plat::ui::MenuItem* const entry = menu->GetOSMenu()->itemAtIndex(static_cast<int>(pos));
    if (!entry)
        return;

    if (!mMaskIcon) {
        bool const state = entry->isEnabled();
        CIcon const icon = mIconSet.State(state, state, false, false);
        if (CMemoryPixmap const* const pixmap = icon.Pixmap(kIconResolutionHigh)) {
            CMemoryPixmap argb(32, pixmap->GetWidth(), pixmap->GetHeight(), 1, 4, 0);
            MakeARGBDisplayPixels(argb, *pixmap);
            if (plat::gfx::Ref<plat::gfx::Image> const image = MakeCGImageFromARGBPixmap(argb)) {
                entry->setImage(MenuImage([&](plat::gfx::Context& context, plat::gfx::Rect const& rect) {
                    context.DrawImage(rect, image.Get());
                }));
            }
        }
    } else if (plat::theme::IconRef const reference = mMaskIcon->GetIconRef()) {
        entry->setImage(MenuImage([&](plat::gfx::Context& context, plat::gfx::Rect const& rect) {
            plat::theme::PlotIconRefInContext(&context, rect, 0, 0, nullptr, 0, reference);
        }));
    }

    if (mBold) {
        using plat::font::Font;
        if (Font const* font = Font::MenuFont(0)) {
            font = Font::ConvertToHaveTrait(Font::ConvertToSize(font, font->PointSize() + 1.0),
                                            plat::font::kBoldFontMask);
            entry->setAttributedTitle(entry->title(), font);
        }
    }
}

} // namespace Dravon
