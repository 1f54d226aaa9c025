#pragma once

#include <vector>

#include "core/CBlock.h"
#include "core/CString.h"

namespace Dravon {

// The shared record behind CFileType: three lists of 32-bit four-character
// codes (file types, creators, extensions) and a description.
struct CFileTypeData {
    CFileTypeData() = default;
    CFileTypeData(CFileTypeData const& source);
    CFileTypeData& operator=(CFileTypeData const&) = delete;

    unsigned int refCount = 1;
    CArray<unsigned int, CObjectBlock> types;
    CArray<unsigned int, CObjectBlock> creators;
    CArray<unsigned int, CObjectBlock> extensions;
    CString description;
};

// One kind of document, as file dialogs offer it and type tests ask for it:
// the file types, creators and file-name extensions that belong to it, as
// four-character codes, and a description.
//
// A handle on a shared record: copies share it (the count is not atomic,
// handles stay on one thread), and a change through any handle is seen by
// all of them; CloneData gives a handle a record of its own first.
//
// Matching rules:
//   types       '****' in the list matches every type; a 0 entry matches
//               nothing; an empty list matches nothing.
//   creators    0 and 0x003F3F3F (a zero byte and three '?') match every
//               creator, and so does an empty list; 0x3F3F3F3F does not.
//   extensions  compared byte by byte through a table that folds a-z to A-Z
//               and counts every byte outside 33-126 as 0, so case and
//               space or zero padding do not matter ('jpg ' equals 'JPG\0').
//   Matches     a matching extension alone is enough; without one, the
//               type and the creator must both match.
class CFileType {
public:
    // The primary codes of empty lists.
    static constexpr unsigned int kNoType = 0x3F3F3F3F; // '????'
    static constexpr unsigned int kNoCreator = 0x002A2A2A;
    static constexpr unsigned int kAnyType = '****';
    static constexpr unsigned int kAnyCreator = 0x003F3F3F;

    CFileType();
    // Each code that is not 0 goes into its list.
    CFileType(unsigned int type, unsigned int creator, unsigned int extension);
    CFileType(CString const& description, unsigned int type, unsigned int creator, unsigned int extension);
    CFileType(CFileType const& source);
    CFileType& operator=(CFileType const& source);
    ~CFileType();

    // Shares `data` in place of the record held now.
    void ReplaceData(CFileTypeData* data);
    // Drops one reference, deleting the record at the last; null is ignored.
    static void ReleaseData(CFileTypeData* data);
    void DisposeData();
    // Gives this handle a record of its own when the record is shared.
    void CloneData();

    void AddType(unsigned int type);
    void AddCreator(unsigned int creator);
    void AddExtension(unsigned int extension);
    void RemoveTypes();
    void RemoveCreators();
    void RemoveExtensions();
    void SetDescription(CString const& description);

    CString Description() const;
    void GetDescription(CString& description) const;

    bool HasType() const { return CountTypes() != 0; }
    bool HasCreator() const { return CountCreators() != 0; }
    bool HasExtension() const { return CountExtensions() != 0; }
    unsigned int CountTypes() const;
    unsigned int CountCreators() const;
    unsigned int CountExtensions() const;

    // The code at an index; 0 beyond the end.
    unsigned int GetType(unsigned int index) const;
    unsigned int GetCreator(unsigned int index) const;
    unsigned int GetExtension(unsigned int index) const;
    // The first code; kNoType, kNoCreator or 0 for an empty list.
    unsigned int GetPrimaryType() const;
    unsigned int GetPrimaryCreator() const;
    unsigned int GetPrimaryExtension() const;

    bool MatchesType(unsigned int type) const;
    bool MatchesCreator(unsigned int creator) const;
    bool MatchesExtension(unsigned int extension) const;
    bool Matches(unsigned int type, unsigned int creator, unsigned int extension) const;

    static bool EqualExtensions(unsigned int a, unsigned int b);
    // The characters from the most significant byte down to the first byte
    // below 33.
    static CString ExtToString(unsigned int extension);
    // The first four characters (upper-cased first when asked), the first in
    // the most significant byte, padded with spaces. A character is taken by
    // the low byte of its code point.
    static unsigned int StringToExt(CString const& text, bool uppercase);

    CFileTypeData const* Data() const { return mData; }

private:
    CFileTypeData* mData = nullptr;
};

// The type's extension codes in list order, duplicates kept.
std::vector<unsigned int> GetExtensionSet(CFileType const& type);

} // namespace Dravon
