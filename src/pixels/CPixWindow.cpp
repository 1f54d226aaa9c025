#include "pixels/CPixWindow.h"

#include <algorithm>

#include "pixels/CPixmap.h"
#include "pixels/PixelPrimitives.h"

namespace Dravon {
namespace {

// Room for one sample of any depth per plane.
unsigned long FillBytes(int planes) { return 8ul * static_cast<unsigned long>(std::max(planes, 0)); }

} // namespace

CPixWindow::CPixWindow(CPixmap& pixmap, int firstPlane, int planeCount, EEdgeFill edgeFill, bool alwaysBuffer)
    : CPixIterator(pixmap, firstPlane, planeCount),
      mBuffer(pixmap.GetPixBits(), GetPlaneCount(), 4, 0),
      mFillValues(FillBytes(GetPlaneCount()), static_cast<unsigned char>(0), 1ul),
      mFlags(alwaysBuffer ? kAlwaysBuffer : 0u),
      mEdgeFill(edgeFill)
{
}

CPixWindow::CPixWindow(CPixmap& pixmap, CRectL const& window, int firstPlane, int planeCount, EEdgeFill edgeFill,
                       bool alwaysBuffer)
    : CPixWindow(pixmap, firstPlane, planeCount, edgeFill, alwaysBuffer)
{
    SetWindow(window, false);
}

// A block shorter than the planes need is padded with zeros, so the fill
// never reads past the caller's values.
CPixWindow::CPixWindow(CPixmap& pixmap, CBlock const& fillValues, int firstPlane, int planeCount, bool alwaysBuffer)
    : CPixIterator(pixmap, firstPlane, planeCount),
      mBuffer(pixmap.GetPixBits(), GetPlaneCount(), 4, 0),
      mFillValues(fillValues),
      mFlags(alwaysBuffer ? kAlwaysBuffer : 0u),
      mEdgeFill(kEdgeFill)
{
    if (mFillValues.Size() < FillBytes(GetPlaneCount()))
        mFillValues.Resize(FillBytes(GetPlaneCount()), 0);
}

CPixWindow::CPixWindow(CPixmap& pixmap, CRectL const& window, CBlock const& fillValues, int firstPlane,
                       int planeCount, bool alwaysBuffer)
    : CPixWindow(pixmap, fillValues, firstPlane, planeCount, alwaysBuffer)
{
    SetWindow(window, false);
}

CPixWindow::~CPixWindow()
{
    try {
        CopyBack();
    } catch (...) {
        // Nothing may leave a destructor; the pixels stay as they were.
    }
}

void CPixWindow::SetWindow(CRectL const& window, bool force)
{
    if (window.IsEmpty()) {
        SetEmpty();
        return;
    }
    if (!force && HasWindow() && window == mWindow)
        return;
    try {
        Load(window);
    } catch (...) {
        Clear();
        throw;
    }
}

void CPixWindow::Load(CRectL const& window)
{
    CopyBack();
    mWindow = window;
    mFlags |= kWindowSet;
    SetRequest(window);
    CRectL const valid = ReqBounds();
    bool const whole = NotEmpty() && valid == window;
    if (whole && !(mFlags & kAlwaysBuffer) && SinglePass()) {
        mFlags &= ~kBuffered;
        SetPosition(0, 0, true);
        mWindowPixels = CalcPixels(0, 0, 0, 0);
        return;
    }
    mFlags |= kBuffered;
    mBuffer.SetBounds(window);
    mBuffer.Pixels(mWindowPixels);
    if (NotEmpty()) {
        FillBuffer();
        if (!whole)
            EdgeFillPixels(mWindowPixels, window, valid, mEdgeFill, mBuffer.GetPixBits(), mFillValues.Data());
    } else if (mEdgeFill != kEdgeNone) {
        FillPlanes(mBuffer, window, mFillValues.Data(), 0, -1);
    }
}

// The window's own iterator walks the request tile by tile, as CopyPixels
// would, without building a scanner for every window: a buffered window is
// mostly a short copy across tile lines, where that setup would cost about
// as much as the rows.
void CPixWindow::FillBuffer()
{
    void (*copy)(CPixels&, CPixels const&) = nullptr;
    switch (mBuffer.GetPixBits()) {
    case 8:
        copy = CopyPix_8;
        break;
    case 16:
        copy = CopyPix_16;
        break;
    case 32:
        copy = CopyPix_32;
        break;
    default: {
        CRectL const request = ReqBounds();
        CopyPixels(mBuffer, *GetPixmap(), request, request, 0, -1, GetFirstPlane(), GetPlaneCount());
        return;
    }
    }
    // No tile stays checked out, however the walk ends.
    struct Release {
        CPixIterator& iterator;
        ~Release() { iterator.SetNULL(); }
    } const release{*this};
    CPixels part;
    while (Next_LRTB(true)) {
        part = mWindowPixels;
        part.Readjust(SegBounds());
        copy(part, CalcPixels(0, 0, 0, 0));
    }
}

void CPixWindow::Flush() { CopyBack(); }

void CPixWindow::CopyBack()
{
    if (!(mFlags & kBufferChanged))
        return;
    mFlags &= ~kBufferChanged;
    if (NotEmpty()) {
        CRectL const request = ReqBounds();
        CopyPixels(*GetPixmap(), mBuffer, request, request, GetFirstPlane(), GetPlaneCount(), 0, -1);
    }
}

void CPixWindow::Changed()
{
    if (!HasWindow())
        return;
    if (IsBuffered())
        mFlags |= kBufferChanged;
    else
        CPixIterator::Changed();
}

void CPixWindow::Changed(int plane)
{
    if (!HasWindow())
        return;
    if (IsBuffered())
        mFlags |= kBufferChanged;
    else
        CPixIterator::Changed(plane);
}

void CPixWindow::SetAlwaysBuffer(bool always)
{
    if (always)
        mFlags |= kAlwaysBuffer;
    else
        mFlags &= ~kAlwaysBuffer;
}

// The window is emptied even when the copy-back fails.
void CPixWindow::SetEmpty()
{
    try {
        CopyBack();
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}

void CPixWindow::Clear()
{
    mWindow = CRectL();
    mFlags &= kAlwaysBuffer;
    mWindowPixels.SetEmpty();
    CPixIterator::SetEmpty();
    mBuffer.SetEmpty();
}

} // namespace Dravon
