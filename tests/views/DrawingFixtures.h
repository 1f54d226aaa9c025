#pragma once

// Views that show what they were given to draw: each fills its area in its
// colour and notes the region, in port coordinates, under its name.

#include <memory>
#include <string>
#include <vector>

#include "graphics/CBrush.h"
#include "graphics/CImage.h"
#include "graphics/CSystemPort.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon::test {

struct Painted {
    std::string name;
    CRegion region; // port coordinates
};
using PaintLog = std::vector<Painted>;

// Notes the area of a state as the view sees it, in port coordinates, and
// fills it.
inline void PaintAndNote(CView const& view, CViewState const& state, std::uint32_t rgb, std::string const& name,
                         PaintLog& log)
{
    CRegion region(state.GetDrawArea());
    view.LocalToPort(region);
    log.push_back({name, region});
    state.GetPort()->FillRegion(state.GetDrawArea(), CBrush(CColor(rgb), kDrawMode_Normal));
}

class Swatch : public CPane {
public:
    Swatch(CView& parent, CRectL const& frame, std::uint32_t rgb, PaintLog& log, std::string name,
           unsigned int options = 0, unsigned int binding = 0, int boundsWidth = 0, int boundsHeight = 0)
        : CPane(parent, frame, options, binding, boundsWidth ? boundsWidth : frame.Width(),
                boundsHeight ? boundsHeight : frame.Height(), CObjID())
        , mRGB(rgb)
        , mLog(log)
        , mName(std::move(name))
    {
    }

    void Draw(CViewState const& state) override { PaintAndNote(*this, state, mRGB, mName, mLog); }
    std::string const& Name() const { return mName; }

protected:
    std::uint32_t mRGB;
    PaintLog& mLog;
    std::string mName;
};

// A window root that draws like a swatch and may draw back to front.
class SwatchRoot : public WindowRoot {
public:
    SwatchRoot(int width, int height, PaintLog& log, bool backToFront = false)
        : WindowRoot(width, height), mLog(log)
    {
        SetStateBits(kStateDrawBackToFront, backToFront);
    }
    void Draw(CViewState const& state) override { PaintAndNote(*this, state, 0xFFFFFF, "root", mLog); }

private:
    PaintLog& mLog;
};

// An offscreen image as large as a root, handed to the root as its
// platform context for good, so that it draws at once whenever asked.
class ImageContext {
public:
    ImageContext(CContext& root, int width, int height)
        : mRoot(root), mImage(std::make_unique<CImage>(kImageFormatRGB, 32, width, height))
    {
        mRoot.SetPortContext(mImage->GetOSPort(), CRectL());
    }
    ~ImageContext() { mRoot.SetPortContext(nullptr, CRectL()); }

    ArgbRaster Raster() const { return RasterOf(*mImage->GetOSPort()->GraphicsPort()); }

private:
    CContext& mRoot;
    std::unique_ptr<CImage> mImage;
};

} // namespace Dravon::test
