/*
 * Turns names into numbers and back through one shared table. The constructors and Assign methods
 * of the three classes differ in the counter they hand to Allocate, which is where names get
 * recorded. The queries only look up, so asking about a name never uses up a number.
 */
#include "core/CObjID.h"

#include "core/CString.h"
#include "core/CSymbolTable.h"

namespace Dravon {
namespace {

// The next free value of each kind. Constant-initialised, so identifiers made
// by static initialisers of any file see them ready.
unsigned int gNextObjID = 0x10000;
unsigned int gNextItemID = 32768;
unsigned int gNextMenuID = 16000;

// The names of all three kinds, made on first use.
CSymbolTable<unsigned int>& NameTable()
{
    // The first call builds the table, so an identifier made by another file's static initialiser
    // finds it ready.
    static CSymbolTable<unsigned int> table;
    return table;
}

unsigned int Allocate(char const* name, unsigned int count, unsigned int offset, unsigned int& counter)
{
    if (!name || !*name)
        return 0;
    CSymbolTable<unsigned int>& table = NameTable();
    // The count matters only at the first use of a name, which must therefore reserve the whole
    // block. The kind does not matter either: a name first used as an item with 32768 gives a
    // later CMenuID the same 32768.
    if (unsigned int const* recorded = table.Lookup(name))
        return *recorded + offset;
    // The table records the start of the block without the offset, so later uses can add their
    // own. With the counter at 32768, count 3 and offset 2, it records 32768, moves the counter to
    // 32771 and returns 32770.
    unsigned int const value = counter;
    table.Insert(name, value, true);
    counter += count;
    return value + offset;
}

} // namespace

CObjID::CObjID(char const* name) { AssignObjID(name, 1, 0); }
CObjID::CObjID(char const* name, unsigned int count, unsigned int offset) { AssignObjID(name, count, offset); }

void CObjID::AssignObjID(char const* name, unsigned int count, unsigned int offset)
{
    *this = CObjID(Allocate(name, count, offset, gNextObjID));
}

CItemID::CItemID(char const* name) { AssignItemID(name, 1, 0); }
CItemID::CItemID(char const* name, unsigned int count, unsigned int offset) { AssignItemID(name, count, offset); }

void CItemID::AssignItemID(char const* name, unsigned int count, unsigned int offset)
{
    // CItemID has no conversion from CObjID, so the value is assigned through the base part.
    static_cast<CObjID&>(*this) = CObjID(Allocate(name, count, offset, gNextItemID));
}

CMenuID::CMenuID(char const* name) { AssignMenuID(name, 1, 0); }
CMenuID::CMenuID(char const* name, unsigned int count, unsigned int offset) { AssignMenuID(name, count, offset); }

void CMenuID::AssignMenuID(char const* name, unsigned int count, unsigned int offset)
{
    static_cast<CObjID&>(*this) = CObjID(Allocate(name, count, offset, gNextMenuID));
}

bool CObjID::EqualsName(char const* name) const
{
    if (!name || !*name)
        return mValue == 0;
    unsigned int const* recorded = NameTable().Lookup(name);
    // A name that is not recorded equals no identifier, not even the null one.
    return recorded && *recorded == mValue;
}

// Buckets in index order, each chain from its head: the first name recorded
// with this value.
char const* CObjID::GetName(unsigned int& length) const
{
    // The table is keyed by name, so finding a value means walking the entries until one matches.
    CSymbolTable<unsigned int> const& table = NameTable();
    for (unsigned int i = 0; i < table.BucketCount(); ++i) {
        for (auto const* entry = table.Bucket(i); entry; entry = entry->next) {
            if (entry->value == mValue) {
                length = entry->length;
                return entry->name;
            }
        }
    }
    length = 0;
    return nullptr;
}

CString CObjID::GetNameString() const
{
    unsigned int length = 0;
    char const* name = GetName(length);
    CString result;
    result.AssignUTF8(reinterpret_cast<unsigned char const*>(name), length);
    return result;
}

// The subtraction is unsigned: an identifier below the base wraps round to a very large number.
unsigned int CObjID::GetOffset(CObjID const& base) const { return mValue - base.mValue; }

bool CObjID::InRange(CObjID const& first, CObjID const& last) const
{
    return first.mValue <= mValue && mValue <= last.mValue;
}

bool CObjID::IsObjID(unsigned int value) { return value >= 0x10000 && value <= 0xFFFFFF; }
bool CObjID::IsItemID(unsigned int value) { return value >= 32768 && value <= 65534; }
bool CObjID::IsMenuID(unsigned int value) { return value >= 16000 && value <= 32766; }

unsigned int CObjID::NameToIDValue(char const* name)
{
    if (!name || !*name)
        return 0;
    unsigned int const* recorded = NameTable().Lookup(name);
    // The counters start well above 0, which leaves 0 free to mean not recorded.
    return recorded ? *recorded : 0;
}

bool CObjID::NameExists(char const* name) { return NameToIDValue(name) != 0; }
// 0 lies outside all three ranges, so an unrecorded name fails these tests without a check of its
// own.
bool CObjID::ObjIDExists(char const* name) { return IsObjID(NameToIDValue(name)); }
bool CObjID::ItemIDExists(char const* name) { return IsItemID(NameToIDValue(name)); }
bool CObjID::MenuIDExists(char const* name) { return IsMenuID(NameToIDValue(name)); }

} // namespace Dravon
