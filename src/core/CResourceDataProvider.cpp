/*
 * Looks up icon images, sizes and hot spots by a type code plus an id or name. The thunk turns the
 * type into a state and a resolution, which select the image within the icon's family. The index
 * and one data file per resolution come from the process's resources folder, and each data file is
 * kept in mIconData after its first successful read. An index or data file that does not check out
 * disables the whole provider, and the lookups by type then answer false.
 */
#include "core/CResourceDataProvider.h"

#include <filesystem>
#include <fstream>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "core/FileSystem.h"
#include "core/ResourceConversionThunk.h"

namespace Dravon {
namespace {

constexpr char kIndexFileName[] = "IconResources.idx";

CString FromUTF8(std::string const& text)
{
    CString converted;
    converted.AssignUTF8(reinterpret_cast<unsigned char const*>(text.data()), static_cast<unsigned int>(text.size()));
    return converted;
}

std::string ToUTF8(CString const& text)
{
    CArray<unsigned char, CObjectBlock> bytes;
    text.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Size());
}

// The resources folder's file of that name, when it is there.
bool ResourcesFile(std::string const& fileName, CFile& file)
{
    CProcess* const process = CProcess::Get();
    if (!process)
        return false;
    CDirectory directory;
    process->GetPluginResourcesDirectory(directory);
    return DirectoryIsValid(directory) && MakeFile(directory, FromUTF8(fileName), file, false);
}

} // namespace

CResourceDataProvider::CResourceDataProvider() : mThunk(std::make_unique<ResourceConversionThunk>()) {}

CResourceDataProvider::~CResourceDataProvider() = default;

CResourceDataProvider& CResourceDataProvider::Instance()
{
    static CResourceDataProvider provider;
    return provider;
}

// Data already read stays in mIconData, but LoadIconDataAll tests the flag first and no longer
// hands it out.
void CResourceDataProvider::Disable()
{
    mDisabled = true;
    ForgetFamilies();
}

// Answers null with size 0 on every failure, exceptions included. An empty file counts as a
// failure too.
std::unique_ptr<char[]> CResourceDataProvider::LoadIconDataAllFromFileOrResource(std::string const& fileName,
                                                                                unsigned long& size)
{
    size = 0;
    try {
        CFile file;
        if (!ResourcesFile(fileName, file))
            return nullptr;
        std::ifstream in(ToUTF8(file.Path()), std::ios::binary);
        if (!in || in.peek() == std::ifstream::traits_type::eof())
            return nullptr;
        // The length is found by seeking to the end. tellg answers -1 when it fails, which the
        // test below turns away before anything is allocated.
        in.seekg(0, std::ios::end);
        std::streamoff const length = in.tellg();
        in.seekg(0, std::ios::beg);
        if (!in || length <= 0)
            return nullptr;
        std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(length)]);
        if (!in.read(bytes.get(), length))
            return nullptr;
        size = static_cast<unsigned long>(length);
        return bytes;
    } catch (...) {
        size = 0;
        return nullptr;
    }
}

// Answers true in every case, so the result does not say whether icons can be used: a missing or
// rejected index shows only in the provider being disabled. Once families are loaded, or the
// provider is disabled, further calls do nothing.
bool CResourceDataProvider::LoadIconResourceIndex()
{
    if (mDisabled || HasFamilies())
        return true;
    bool loaded = false;
    try {
        unsigned long length = 0;
        std::unique_ptr<char[]> index = LoadIconDataAllFromFileOrResource(kIndexFileName, length);
        loaded = index && MapBufferToIconResourceIndex(std::move(index), length);
        // The data files that are there now must hold every image the index
        // places in them; the ones still missing are checked when read.
        for (ResourceIconResolution resolution = 0; loaded && resolution < kIconResolutionCount; ++resolution) {
            std::string const name = DataFileName(resolution);
            CFile file;
            if (name.empty() || !ResourcesFile(name, file))
                continue;
            std::error_code error;
            std::uintmax_t const size = std::filesystem::file_size(ToUTF8(file.Path()), error);
            // A size that cannot be read leaves the index accepted; LoadIconDataAll checks the fit
            // again once it has the bytes.
            if (!error)
                loaded = FamiliesFitData(resolution, static_cast<unsigned long>(size));
        }
    } catch (...) {
        loaded = false;
    }
    if (!loaded)
        Disable();
    return true;
}

// The pointer leads into mIconData and stays the provider's. A file that could not be read leaves
// its block empty, so the next call tries again.
char const* CResourceDataProvider::LoadIconDataAll(ResourceIconResolution resolution)
{
    if (mDisabled || resolution < 0 || resolution >= kIconResolutionCount)
        return nullptr;
    std::string const name = GetIconDataFilenameThisResolution(resolution);
    // Tested again so that a provider disabled during the file name call gives out no data.
    if (mDisabled)
        return nullptr;
    CObjectBlock& data = mIconData[resolution];
    if (!name.empty() && data.Size() == 0) {
        unsigned long size = 0;
        if (std::unique_ptr<char[]> const bytes = LoadIconDataAllFromFileOrResource(name, size)) {
            // Checked before the bytes are stored, so data too short for the index is never kept.
            // One bad file disables all resolutions, not just its own.
            if (!FamiliesFitData(resolution, size)) {
                Disable();
                return nullptr;
            }
            data.Assign(bytes.get(), 0, size);
        }
    }
    return data.Size() != 0 ? reinterpret_cast<char const*>(data.Data()) : nullptr;
}

// Without a thunk the name is taken as plain UTF-8, and null becomes an empty string.
CString CResourceDataProvider::ConvertName(char const* name)
{
    if (mThunk)
        return mThunk->ConvertName(name);
    return name ? FromUTF8(name) : CString();
}

// Without a thunk this and the two conversions below answer false and leave the outputs as the
// caller set them.
bool CResourceDataProvider::ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution)
{
    return mThunk && mThunk->ConvertID(type, state, resolution);
}

bool CResourceDataProvider::ConvertIDFromLowToHigh(unsigned int type, unsigned int& high)
{
    return mThunk && mThunk->ConvertIDFromLowToHigh(type, high);
}

bool CResourceDataProvider::ConvertIDFromHighToLow(unsigned int type, unsigned int& low)
{
    return mThunk && mThunk->ConvertIDFromHighToLow(type, low);
}

// The lookups below pass through here first, so a disabled provider refuses them before any type
// is converted.
bool CResourceDataProvider::IconSlot(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution)
{
    return !mDisabled && ConvertID(type, state, resolution);
}

// An id is looked up as its decimal text: 128 becomes the name "128", and -5 becomes "-5".
bool CResourceDataProvider::GetIconByID(CBlock& out, unsigned int type, short id)
{
    return GetIconByName(out, type, std::to_string(id).c_str());
}

bool CResourceDataProvider::GetIconByName(CBlock& out, unsigned int type, char const* name)
{
    ResourceIconState state = kNoIconState;
    ResourceIconResolution resolution = kNoIconResolution;
    if (!IconSlot(type, state, resolution))
        return false;
    unsigned long length = 0;
    char const* data = nullptr;
    // The UTF-8 name is a temporary that lives only until this call returns.
    if (!GetIconDataPointer(ToUTF8(ConvertName(name)).c_str(), resolution, state, length, data))
        return false;
    out.Assign(data, 0, length);
    return true;
}

bool CResourceDataProvider::GetIconSizeByID(unsigned int type, short id, int& width, int& height)
{
    return GetIconSizeByName(type, std::to_string(id).c_str(), width, height);
}

bool CResourceDataProvider::GetIconSizeByName(unsigned int type, char const* name, int& width, int& height)
{
    ResourceIconState state = kNoIconState;
    ResourceIconResolution resolution = kNoIconResolution;
    return IconSlot(type, state, resolution) && GetIconSize(name, resolution, state, width, height);
}

bool CResourceDataProvider::GetIconHotSpotByID(unsigned int type, short id, int& x, int& y)
{
    return GetIconHotSpotByName(type, std::to_string(id).c_str(), x, y);
}

// The type only has to convert. Its state and resolution are not passed on, so the hot spot found
// depends on the name alone.
bool CResourceDataProvider::GetIconHotSpotByName(unsigned int type, char const* name, int& x, int& y)
{
    ResourceIconState state = kNoIconState;
    ResourceIconResolution resolution = kNoIconResolution;
    return IconSlot(type, state, resolution) && GetIconHotSpot(name, x, y);
}

} // namespace Dravon
