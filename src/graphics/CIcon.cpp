#include "graphics/CIcon.h"

#include <climits>
#include <cmath>
#include <utility>

#include "core/CBlock.h"
#include "core/CBlockContainer.h"
#include "core/CFile.h"
#include "core/CFileContainer.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CResourceDataProvider.h"
#include "core/CResourcePort.h"
#include "core/CString.h"
#include "core/FileSystem.h"
#include "core/NumericUtilities.h"
#include "graphics/CPNGDecoder.h"
#include "graphics/SharedRecord.h"
#include "pixels/CBlendTable.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/PixelArithmetic.h"

namespace Dravon {
namespace {

constexpr unsigned int kPNGType = 'PNGf';

// The resource's bytes decoded; null when the port has no such resource.
template <class Read>
std::unique_ptr<CMemoryPixmap> DecodeResource(Read read)
{
    CMemoryBlock bytes;
    CResourcePort const port(GetModuleResourcePort(), true);
    if (!read(port, bytes))
        return nullptr;
    CBlockContainer container(bytes);
    CPNGDecoder decoder;
    return decoder.ContainerToPixmap(container);
}

// The standard form of an icon type: its twin when it is a high-resolution
// type, else the type itself.
unsigned int StandardType(unsigned int type)
{
    unsigned int low = type;
    CResourceDataProvider::Instance().ConvertIDFromHighToLow(type, low);
    return low;
}

// Where the alpha of an icon image lies: the last plane of a grey-and-alpha
// or an RGBA image; -1 for the other plane counts, which have none.
int AlphaPlane(CMemoryPixmap const& pixmap)
{
    int const planes = pixmap.GetPlanes();
    return planes == 2 || planes == 4 ? planes - 1 : -1;
}

// The dimming level of a factor: the factor times 255, rounded half away from
// zero. A negative factor, one that is not a number and one whose level
// passes 255 give 255, which dims nothing. Tested in double, so no factor
// reaches an out-of-range conversion.
unsigned int DimLevel(double factor)
{
    double const level = RoundF(factor * 255.0);
    return factor >= 0.0 && level <= 255.0 ? static_cast<unsigned int>(level) : 255;
}

// Entry i is the low 8 bits of trunc(i * factor + 0.5). The product is held
// to the signed 32-bit range first, so huge factors and infinities answer as
// the range's ends do; a factor that is not a number maps every sample to 0.
void BuildDarkenTable(double factor, unsigned char (&table)[256])
{
    for (int i = 0; i < 256; ++i) {
        double const value = i * factor + 0.5;
        long long truncated = 0;
        if (value >= static_cast<double>(INT_MAX))
            truncated = INT_MAX;
        else if (value <= static_cast<double>(INT_MIN))
            truncated = INT_MIN;
        else if (!std::isnan(value))
            truncated = static_cast<long long>(value);
        table[i] = static_cast<unsigned char>(truncated);
    }
}

} // namespace

CIconData::CIconData(std::unique_ptr<CMemoryPixmap> pixmap) : mPixmap(std::move(pixmap)) {}

CIconData::CIconData(CIconData const& source)
    : mPixmap(source.mPixmap ? std::make_unique<CMemoryPixmap>(*source.mPixmap) : nullptr)
{
}

CIconData::~CIconData() = default;

CIcon::CIcon() : mStandard(new CIconData), mHigh(nullptr)
{
    try {
        mHigh = new CIconData;
    } catch (...) {
        delete mStandard;
        throw;
    }
}

// The loading constructors delegate to the empty icon first: once it is made,
// a load that throws runs the destructor, which lets both records go.
CIcon::CIcon(short id) : CIcon() { SetPNGID(id); }

CIcon::CIcon(char const* name) : CIcon() { SetPNGName(name); }

CIcon::CIcon(unsigned int type, short id) : CIcon() { SetID(type, id); }

CIcon::CIcon(unsigned int type, char const* name) : CIcon() { SetName(type, name); }

CIcon::CIcon(CFile const& file) : CIcon() { SetFile(file, kIconResolutionStandard); }

CIcon::CIcon(CString const& path) : CIcon() { SetPath(path, kIconResolutionStandard); }

CIcon::CIcon(std::unique_ptr<CMemoryPixmap> standard, std::unique_ptr<CMemoryPixmap> high) : CIcon()
{
    mStandard->mPixmap = std::move(standard);
    mHigh->mPixmap = std::move(high);
}

CIcon::CIcon(CIcon const& source) : mStandard(source.mStandard), mHigh(source.mHigh)
{
    ++mStandard->mRefCount;
    ++mHigh->mRefCount;
}

CIcon& CIcon::operator=(CIcon const& source)
{
    // Taking the new references first makes assigning an icon to itself, or
    // to one that shares its records, harmless.
    ReplaceData(source.mStandard, kIconResolutionStandard);
    ReplaceData(source.mHigh, kIconResolutionHigh);
    return *this;
}

CIcon::~CIcon()
{
    ReleaseData(mStandard);
    ReleaseData(mHigh);
}

CIconData*& CIcon::Record(ResourceIconResolution resolution)
{
    return resolution == kIconResolutionHigh ? mHigh : mStandard;
}

void CIcon::ReplaceData(CIconData* data, ResourceIconResolution resolution)
{
    shared_record::Share(Record(resolution), data);
}

void CIcon::ReleaseData(CIconData* data) { shared_record::Release(data); }

void CIcon::CloneData()
{
    _CloneData(kIconResolutionStandard);
    _CloneData(kIconResolutionHigh);
}

void CIcon::_CloneData(ResourceIconResolution resolution) { shared_record::MakePrivate(Record(resolution)); }

bool CIcon::Clear()
{
    for (CIconData** record : {&mStandard, &mHigh})
        if (!shared_record::LeaveShared(*record))
            (*record)->mPixmap.reset();
    return false;
}

template <class LoadImage, class LoadHotSpot>
bool CIcon::Load(unsigned int type, LoadImage loadImage, LoadHotSpot loadHotSpot)
{
    Clear();
    CResourceDataProvider& index = CResourceDataProvider::Instance();
    unsigned int const standard = StandardType(type);
    mStandard->mPixmap = loadImage(standard);
    mHotSpotX = 0;
    mHotSpotY = 0;
    int x = 0;
    int y = 0;
    if (loadHotSpot(index, standard, x, y)) {
        mHotSpotX = x;
        mHotSpotY = y;
    }
    if (unsigned int high = standard; index.ConvertIDFromLowToHigh(standard, high))
        mHigh->mPixmap = loadImage(high);
    return mStandard->mPixmap != nullptr;
}

bool CIcon::SetID(unsigned int type, short id)
{
    return Load(
        type, [id](unsigned int typeToLoad) { return LoadModulePNGPixmapByID(typeToLoad, id); },
        [id](CResourceDataProvider& index, unsigned int standard, int& x, int& y) {
            return index.GetIconHotSpotByID(standard, id, x, y);
        });
}

bool CIcon::SetName(unsigned int type, char const* name)
{
    if (!name)
        return Clear();
    return Load(
        type, [name](unsigned int typeToLoad) { return LoadModulePNGPixmapByName(typeToLoad, name); },
        [name](CResourceDataProvider& index, unsigned int standard, int& x, int& y) {
            return index.GetIconHotSpotByName(standard, name, x, y);
        });
}

bool CIcon::SetPNGID(short id) { return SetID(kPNGType, id); }

bool CIcon::SetPNGName(char const* name) { return SetName(kPNGType, name); }

bool CIcon::SetFile(CFile const& file, ResourceIconResolution resolution)
{
    Clear();
    std::unique_ptr<CMemoryPixmap> pixmap;
    try {
        CFileContainer container(file, kReadAccess, kDefaultFilePort, CFlags<unsigned int>());
        CPNGDecoder decoder;
        pixmap = decoder.ContainerToPixmap(container);
    } catch (...) {
        return false;
    }
    // A colour type that PNG does not define decodes to nothing: no image.
    if (!pixmap)
        return false;
    Record(resolution)->mPixmap = std::move(pixmap);
    return true;
}

bool CIcon::SetPath(CString const& path, ResourceIconResolution resolution)
{
    Clear();
    CFile file;
    if (!PathToFile(path, file, false))
        return false;
    return SetFile(file, resolution);
}

CMemoryPixmap* CIcon::Pixmap(ResourceIconResolution resolution) const
{
    if (resolution == kIconResolutionHigh && mHigh->mPixmap)
        return mHigh->mPixmap.get();
    return mStandard->mPixmap.get();
}

int CIcon::Width() const { return Size().x; }

int CIcon::Height() const { return Size().y; }

CPointL CIcon::Size() const
{
    if (mStandard->mPixmap)
        return CPointL(mStandard->mPixmap->GetWidth(), mStandard->mPixmap->GetHeight());
    if (mHigh->mPixmap)
        return CPointL(mHigh->mPixmap->GetWidth() / 2, mHigh->mPixmap->GetHeight() / 2);
    return CPointL(0, 0);
}

CRectL CIcon::Bounds() const
{
    if (mStandard->mPixmap)
        return mStandard->mPixmap->Bounds();
    if (mHigh->mPixmap) {
        CRectL const high = mHigh->mPixmap->Bounds();
        return CRectL(high.left / 2, high.top / 2, high.right / 2, high.bottom / 2);
    }
    return CRectL();
}

void CIcon::GetHotSpot(int& x, int& y) const
{
    x = mHotSpotX;
    y = mHotSpotY;
}

bool CIcon::Dim(double factor)
{
    _Dim(factor, kIconResolutionStandard);
    return _Dim(factor, kIconResolutionHigh);
}

void CIcon::Darken(double factor)
{
    _Darken(factor, kIconResolutionStandard);
    _Darken(factor, kIconResolutionHigh);
}

bool CIcon::_Dim(double factor, ResourceIconResolution resolution)
{
    if (!Record(resolution)->mPixmap)
        return false;
    _CloneData(resolution);
    CMemoryPixmap& pixmap = *Record(resolution)->mPixmap;
    int const alpha = AlphaPlane(pixmap);
    if (alpha < 0 || pixmap.GetPixBits() != 8)
        return true;
    CPixels pixels;
    pixmap.MakePixels(pixels, 0, 0, pixmap.GetWidth(), pixmap.GetHeight(), alpha, 1);
    DimPix_8(pixels, CBlendTable::Get(true)->Data(), DimLevel(factor));
    return true;
}

bool CIcon::_Darken(double factor, ResourceIconResolution resolution)
{
    if (!Record(resolution)->mPixmap)
        return false;
    _CloneData(resolution);
    CMemoryPixmap& pixmap = *Record(resolution)->mPixmap;
    if (pixmap.GetPixBits() != 8)
        return true;
    unsigned char table[256];
    BuildDarkenTable(factor, table);
    int const colourPlanes = AlphaPlane(pixmap) < 0 ? pixmap.GetPlanes() : pixmap.GetPlanes() - 1;
    CPixels pixels;
    pixmap.MakePixels(pixels, 0, 0, pixmap.GetWidth(), pixmap.GetHeight(), 0, colourPlanes);
    MapLUT_8(pixels, table);
    return true;
}

std::unique_ptr<CMemoryPixmap> LoadModulePNGPixmapByID(unsigned int type, short id)
{
    return DecodeResource([&](CResourcePort const& port, CBlock& bytes) { return port.GetByID(bytes, type, id, true); });
}

std::unique_ptr<CMemoryPixmap> LoadModulePNGPixmapByName(unsigned int type, char const* name)
{
    if (!name)
        return nullptr;
    return DecodeResource(
        [&](CResourcePort const& port, CBlock& bytes) { return port.GetByName(bytes, type, name, true); });
}

} // namespace Dravon
