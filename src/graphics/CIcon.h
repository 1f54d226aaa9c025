#pragma once

#include <memory>

#include "core/Forward.h"
#include "core/IconFamilyRecord.h"
#include "pixels/Forward.h"

namespace Dravon {

// One resolution's image of an icon, shared by every icon that holds it.
// The count starts at 1 for the maker; CIcon adds and drops references with
// plain increments, as all drawing runs on the main thread. A copy is deep:
// a new pixmap with a copy of the pixels, counted once.
class CIconData {
public:
    CIconData() = default;
    explicit CIconData(std::unique_ptr<CMemoryPixmap> pixmap);
    CIconData(CIconData const& source);
    CIconData& operator=(CIconData const&) = delete;
    ~CIconData();

    unsigned int mRefCount = 1;
    // Null when the icon has no image at this resolution.
    std::unique_ptr<CMemoryPixmap> mPixmap;
};

// The picture handle: a standard image and a high-resolution one (twice as
// many pixels each way), each in shared CIconData, and a hot spot in pixels.
// Either image may be missing; an empty icon has neither.
//
// Images are planes of 8-bit samples as the PNG decoder makes them: grey,
// grey and alpha, RGB or RGBA, the alpha in the last plane of a 2- or 4-plane
// image. Copies share both records; every change makes the record it
// changes private first (copy on write).
//
// Icons load from the bundle's PNG resources by resource type and ID or name.
// The type names the standard form of a pair ('PNGf'/'HNGf', 'PICn'/'HICn',
// ...), whose high-resolution twin is loaded beside it; the icon resource
// index answers both, and the hot spot, before the resource files.
class CIcon {
public:
    // Empty.
    CIcon();
    // The 'PNGf' resource of the ID or name (SetPNGID, SetPNGName).
    explicit CIcon(short id);
    explicit CIcon(char const* name);
    // SetID and SetName.
    CIcon(unsigned int type, short id);
    CIcon(unsigned int type, char const* name);
    // The standard image from the PNG file (SetFile, SetPath at resolution 0).
    explicit CIcon(CFile const& file);
    explicit CIcon(CString const& path);
    // Takes both pixmaps; either may be null. Hot spot (0, 0).
    CIcon(std::unique_ptr<CMemoryPixmap> standard, std::unique_ptr<CMemoryPixmap> high);
    // Shares both images; the hot spot is not copied (0, 0).
    CIcon(CIcon const& source);
    // Shares both images of the source; this icon's hot spot stays.
    CIcon& operator=(CIcon const& source);
    ~CIcon();

    // Shares `data` as the image of `resolution` (1 the high resolution, any
    // other value the standard one), letting the old record go.
    void ReplaceData(CIconData* data, ResourceIconResolution resolution);
    // Drops one reference to `data`; the last one destroys it and its pixmap.
    static void ReleaseData(CIconData* data);
    // Makes both records private: a shared record is replaced by a deep copy.
    void CloneData();
    void _CloneData(ResourceIconResolution resolution);

    // Each setter answers whether the standard image exists afterwards
    // (SetFile and SetPath: whether the file decoded). Clear leaves the hot
    // spot as it is; the loaders set it.
    bool Clear();
    bool SetID(unsigned int type, short id);
    bool SetName(unsigned int type, char const* name);
    bool SetPNGID(short id);
    bool SetPNGName(char const* name);
    // The PNG file into the image of `resolution` (1 the high resolution, any
    // other value the standard one). Whatever goes wrong while reading and
    // decoding is caught: the icon is then empty and the answer false.
    bool SetFile(CFile const& file, ResourceIconResolution resolution);
    // False when the path names no file; else as SetFile.
    bool SetPath(CString const& path, ResourceIconResolution resolution);

    // Resolution 1: the high-resolution image, else the standard one; any
    // other value: the standard image. Null when there is none.
    CMemoryPixmap* Pixmap(ResourceIconResolution resolution) const;
    // In standard pixels: the standard image's size, else half the
    // high-resolution image's (truncated toward zero), else 0.
    int Width() const;
    int Height() const;
    CPointL Size() const;
    // The standard image's bounds, else the high-resolution bounds with each
    // edge halved toward zero, else the empty rectangle.
    CRectL Bounds() const;
    void GetHotSpot(int& x, int& y) const;

    // Dims the alpha plane of both images (_Dim) and answers the
    // high-resolution call's result.
    bool Dim(double factor);
    // Darkens the colour planes of both images (_Darken).
    void Darken(double factor);
    // The alpha (last plane of a 2- or 4-plane image) scaled by the factor:
    // every sample v becomes (v * a + 127) / 255 with a the factor times 255,
    // rounded half away from zero; an amount above 255, below 0 or not a
    // number is 255 and changes nothing. Other plane counts are left alone.
    // False only when the resolution has no image.
    bool _Dim(double factor, ResourceIconResolution resolution);
    // Every colour sample v (the planes before the alpha of a 2- or 4-plane
    // image, all planes otherwise) becomes the low 8 bits of
    // trunc(v * factor + 0.5): factors above 1 wrap the bright samples round.
    // False only when the resolution has no image.
    bool _Darken(double factor, ResourceIconResolution resolution);

private:
    CIconData*& Record(ResourceIconResolution resolution);
    // Loads both images of the pair of `type` and the hot spot, through a
    // loader taking the type (ID or name bound in it).
    template <class LoadImage, class LoadHotSpot>
    bool Load(unsigned int type, LoadImage loadImage, LoadHotSpot loadHotSpot);

    CIconData* mStandard;
    CIconData* mHigh;
    int mHotSpotX = 0;
    int mHotSpotY = 0;
};

// The PNG resource of the type and ID or name in the bundle's own resources
// (the icon resource index first), decoded into a new pixmap; null when there
// is no such resource (or no name). Data that does not decode throws the
// decoder's error.
std::unique_ptr<CMemoryPixmap> LoadModulePNGPixmapByID(unsigned int type, short id);
std::unique_ptr<CMemoryPixmap> LoadModulePNGPixmapByName(unsigned int type, char const* name);

} // namespace Dravon
