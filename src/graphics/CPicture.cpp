/*
 * Gives each CPicture a platform handle of its own: copying duplicates the handle, while
 * assignment and destruction dispose of the one held.
 */
#include "graphics/CPicture.h"

#include "graphics/PlatformImages.h"
#include "plat/memory/Memory.h"

namespace Dravon {

CPicture::CPicture(PicHandle picture, CRectL const& frame) : mPicture(picture), mFrame(frame) {}

CPicture::CPicture(CPicture const& source) : mPicture(DuplicateOSPicture(source.mPicture)), mFrame(source.mFrame) {}

CPicture& CPicture::operator=(CPicture const& source)
{
    if (this != &source) {
        // The duplicate is made before the old handle goes, so an exception here leaves the
        // picture unchanged.
        PicHandle const copy = DuplicateOSPicture(source.mPicture);
        plat::mem::DisposeHandle(reinterpret_cast<char**>(mPicture));
        mPicture = copy;
        mFrame = source.mFrame;
    }
    return *this;
}

CPicture::~CPicture() { plat::mem::DisposeHandle(reinterpret_cast<char**>(mPicture)); }

} // namespace Dravon
