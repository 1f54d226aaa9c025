#pragma once

#include "core/CRectL.h"
#include "graphics/CColor.h"

namespace Dravon {

// A picture: the platform's picture bytes in a handle of their own, and the
// frame they were recorded in. The system keeps pictures but draws none of
// their contents (CSystemPort::DrawPicture). An empty picture holds no
// bytes. Copies duplicate the bytes.
class CPicture {
public:
    CPicture() = default;
    // Takes the handle (null: empty).
    CPicture(PicHandle picture, CRectL const& frame);
    CPicture(CPicture const& source);
    CPicture& operator=(CPicture const& source);
    ~CPicture();

    bool IsEmpty() const { return mPicture == nullptr; }
    PicHandle GetPicHandle() const { return mPicture; }
    CRectL const& GetFrame() const { return mFrame; }
    int Width() const { return mFrame.Width(); }
    int Height() const { return mFrame.Height(); }

private:
    PicHandle mPicture = nullptr;
    CRectL mFrame;
};

} // namespace Dravon
