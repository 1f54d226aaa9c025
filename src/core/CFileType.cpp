/*
 * Describes a kind of file by lists of types, creators and extensions kept in a reference-counted
 * record. Copying or assigning a handle only adjusts the count; the Add, Remove and Set methods
 * write straight into the record without cloning it. Matches combines the three list tests, and
 * the string helpers convert between text and four-byte extension codes.
 */
#include "core/CFileType.h"

namespace Dravon {

namespace {

using CodeList = CArray<unsigned int, CObjectBlock>;

void Append(CodeList& list, unsigned int code) { list.Insert(list.Size(), &code, 0, sizeof code); }

// A stored entry may also be 0, so only the count tells an entry of 0 from an index past the end.
unsigned int At(CodeList const& list, unsigned int index)
{
    return index < list.Count() ? list.Data()[index] : 0;
}

// The byte of an extension as comparison sees it: a-z folded to A-Z, bytes
// outside 33-126 as 0.
unsigned char ExtensionByte(unsigned int byte)
{
    if (byte < 33 || byte > 126)
        return 0;
    if (byte >= 'a' && byte <= 'z')
        return static_cast<unsigned char>(byte - 'a' + 'A');
    return static_cast<unsigned char>(byte);
}

} // namespace

// The copy is spelled out so that refCount is left at its initial 1 rather than taken from the
// source.
CFileTypeData::CFileTypeData(CFileTypeData const& source)
    : types(source.types), creators(source.creators), extensions(source.extensions),
      description(source.description)
{
}

CFileType::CFileType() : mData(new CFileTypeData) {}

CFileType::CFileType(unsigned int type, unsigned int creator, unsigned int extension)
    : CFileType(CString(), type, creator, extension)
{
}

CFileType::CFileType(CString const& description, unsigned int type, unsigned int creator, unsigned int extension)
    : mData(new CFileTypeData)
{
    try {
        mData->description = description;
        if (type != 0)
            AddType(type);
        if (creator != 0)
            AddCreator(creator);
        if (extension != 0)
            AddExtension(extension);
    } catch (...) {
        // The destructor does not run when this constructor throws, so the new record has to be
        // released here.
        DisposeData();
        throw;
    }
}

CFileType::CFileType(CFileType const& source) : mData(source.mData) { ++mData->refCount; }

CFileType& CFileType::operator=(CFileType const& source)
{
    ReplaceData(source.mData);
    return *this;
}

CFileType::~CFileType() { DisposeData(); }

void CFileType::ReplaceData(CFileTypeData* data)
{
    if (data == mData)
        return;
    // The handle adds a reference of its own and does not take over the caller's. A new record
    // passed in with count 1 ends at 2, and the caller still has to release its share.
    if (data)
        ++data->refCount;
    ReleaseData(mData);
    mData = data;
}

void CFileType::ReleaseData(CFileTypeData* data)
{
    if (data && --data->refCount == 0)
        delete data;
}

// Afterwards the handle has no record, and most methods would dereference null. Assigning from a
// handle that has a record, or calling ReplaceData with one, makes it usable again.
void CFileType::DisposeData()
{
    ReleaseData(mData);
    mData = nullptr;
}

void CFileType::CloneData()
{
    if (mData->refCount < 2)
        return;
    // Copying before releasing leaves the handle intact if the copy throws. With a count of 3, the
    // old record drops to 2 and the new one starts at 1.
    CFileTypeData* const copy = new CFileTypeData(*mData);
    ReleaseData(mData);
    mData = copy;
}

void CFileType::AddType(unsigned int type) { Append(mData->types, type); }
void CFileType::AddCreator(unsigned int creator) { Append(mData->creators, creator); }
void CFileType::AddExtension(unsigned int extension) { Append(mData->extensions, extension); }
void CFileType::RemoveTypes() { mData->types.Resize(0, 0); }
void CFileType::RemoveCreators() { mData->creators.Resize(0, 0); }
void CFileType::RemoveExtensions() { mData->extensions.Resize(0, 0); }
void CFileType::SetDescription(CString const& description) { mData->description = description; }

CString CFileType::Description() const { return mData->description; }
void CFileType::GetDescription(CString& description) const { description = mData->description; }

unsigned int CFileType::CountTypes() const { return static_cast<unsigned int>(mData->types.Count()); }
unsigned int CFileType::CountCreators() const { return static_cast<unsigned int>(mData->creators.Count()); }
unsigned int CFileType::CountExtensions() const { return static_cast<unsigned int>(mData->extensions.Count()); }

unsigned int CFileType::GetType(unsigned int index) const { return At(mData->types, index); }
unsigned int CFileType::GetCreator(unsigned int index) const { return At(mData->creators, index); }
unsigned int CFileType::GetExtension(unsigned int index) const { return At(mData->extensions, index); }

// Only an empty list gives the substitute code; a first entry of 0 is returned as 0.
unsigned int CFileType::GetPrimaryType() const { return HasType() ? GetType(0) : kNoType; }
unsigned int CFileType::GetPrimaryCreator() const { return HasCreator() ? GetCreator(0) : kNoCreator; }
unsigned int CFileType::GetPrimaryExtension() const { return GetExtension(0); }

bool CFileType::MatchesType(unsigned int type) const
{
    for (unsigned int i = 0; i < CountTypes(); ++i) {
        unsigned int const entry = GetType(i);
        // Because 0 entries are passed over, a file whose type is 0 can match only through
        // kAnyType.
        if (entry != 0 && (entry == kAnyType || entry == type))
            return true;
    }
    return false;
}

bool CFileType::MatchesCreator(unsigned int creator) const
{
    if (!HasCreator())
        return true;
    for (unsigned int i = 0; i < CountCreators(); ++i) {
        unsigned int const entry = GetCreator(i);
        if (entry == 0 || entry == kAnyCreator || entry == creator)
            return true;
    }
    return false;
}

bool CFileType::MatchesExtension(unsigned int extension) const
{
    // Without this test, a missing extension would equal a list entry made of four spaces, since
    // both fold to zeros.
    if (extension == 0)
        return false;
    for (unsigned int i = 0; i < CountExtensions(); ++i)
        if (EqualExtensions(GetExtension(i), extension))
            return true;
    return false;
}

bool CFileType::Matches(unsigned int type, unsigned int creator, unsigned int extension) const
{
    if (MatchesExtension(extension))
        return true;
    return MatchesType(type) && MatchesCreator(creator);
}

bool CFileType::EqualExtensions(unsigned int a, unsigned int b)
{
    // For 'jpg ' (0x6A706720) and 'JPG' with a zero byte (0x4A504700), the folded bytes are 4A,
    // 50, 47 and 0 on both sides, so they are equal.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (ExtensionByte((a >> shift) & 0xFF) != ExtensionByte((b >> shift) & 0xFF))
            return false;
    return true;
}

CString CFileType::ExtToString(unsigned int extension)
{
    char text[5] = {};
    unsigned int length = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned int const byte = (extension >> shift) & 0xFF;
        // The first blank or control byte ends the text: 0x4A504720 gives "JPG", and anything
        // after an inner space is dropped. Bytes above 126 are kept, unlike in comparison.
        if (byte < 33)
            break;
        text[length++] = static_cast<char>(byte);
    }
    return CString(text, length);
}

unsigned int CFileType::StringToExt(CString const& text, bool uppercase)
{
    // Upper-casing works on a copy, as the caller's text is const, and comes before the characters
    // are extracted.
    CString source(text);
    if (uppercase)
        source.SetUppercase();
    CArray<unsigned int, CObjectBlock> characters;
    unsigned int const count = source.GetUnicode(characters);
    unsigned int code = 0;
    // "tx" in upper case builds 0x54, 0x5458, 0x545820 and then 0x54582020. Characters after the
    // fourth are ignored, and U+0141 would be stored as 0x41, the same as 'A'.
    for (unsigned int i = 0; i < 4; ++i)
        code = (code << 8) | (i < count ? characters.Data()[i] & 0xFF : ' ');
    return code;
}

std::vector<unsigned int> GetExtensionSet(CFileType const& type)
{
    // The result is a separate copy, so later changes to the record do not reach it.
    std::vector<unsigned int> extensions;
    for (unsigned int i = 0; i < type.CountExtensions(); ++i)
        extensions.push_back(type.GetExtension(i));
    return extensions;
}

} // namespace Dravon
