#pragma once

#include <ostream>

#include "core/Forward.h"

namespace Dravon {

// A 32-bit identifier of an object, a command or a message; 0 is the null
// identifier. Identifiers are compared and looked up at run time only, never
// stored in files.
//
// Identifiers are made from name strings such as "dravon/tab/pane". The first
// use of a name takes the next free number of its kind and records the name
// in one table shared by all kinds; every later use of the name, of any kind,
// gives the recorded number. Numbers depend on the order in which names are
// first seen, which is why they are never stored.
//
//   kind       first value   the kind's test
//   object     0x10000       0x10000 .. 0xFFFFFF   (IsObjID)
//   item       32768         32768 .. 65534        (IsItemID)
//   menu       16000         16000 .. 32766        (IsMenuID)
//
// A name made with a count n reserves the block [value, value + n) of its
// kind; an offset addresses a member of the block. Only the first member has
// a name. The counters are not held to their ranges.
class CObjID {
public:
    constexpr CObjID() = default;
    constexpr explicit CObjID(unsigned int value)
        : mValue(value)
    {
    }
    // A null or empty name gives 0 and records nothing.
    CObjID(char const* name);
    CObjID(char const* name, unsigned int count, unsigned int offset);

    constexpr unsigned int Value() const { return mValue; }

    friend constexpr bool operator==(CObjID a, CObjID b) { return a.mValue == b.mValue; }

    void AssignObjID(char const* name, unsigned int count, unsigned int offset);

    // A null or empty name: whether this identifier is 0. Otherwise whether
    // the name is recorded with this identifier's value.
    bool EqualsName(char const* name) const;
    // The recorded name of this value (the table's own zero-terminated copy)
    // and its length; null and 0 when there is none.
    char const* GetName(unsigned int& length) const;
    CString GetNameString() const;
    unsigned int GetOffset(CObjID const& base) const;
    // first <= this <= last.
    bool InRange(CObjID const& first, CObjID const& last) const;

    static bool IsObjID(unsigned int value);
    static bool IsItemID(unsigned int value);
    static bool IsMenuID(unsigned int value);
    // The recorded value of a name; 0 when it is not recorded (and asking
    // does not record it).
    static unsigned int NameToIDValue(char const* name);
    static bool NameExists(char const* name);
    static bool ObjIDExists(char const* name);
    static bool ItemIDExists(char const* name);
    static bool MenuIDExists(char const* name);

private:
    unsigned int mValue = 0;
};

// The null identifier: no object.
inline constexpr CObjID kID_NULL {};

inline void PrintTo(CObjID id, std::ostream* out)
{
    *out << "CObjID(0x" << std::hex << id.Value() << std::dec << ")";
}

// Identifiers of menu items and controls.
class CItemID : public CObjID {
public:
    CItemID() = default;
    CItemID(char const* name);
    CItemID(char const* name, unsigned int count, unsigned int offset);

    void AssignItemID(char const* name, unsigned int count, unsigned int offset);
};

// Identifiers of menus.
class CMenuID : public CObjID {
public:
    CMenuID() = default;
    CMenuID(char const* name);
    CMenuID(char const* name, unsigned int count, unsigned int offset);

    void AssignMenuID(char const* name, unsigned int count, unsigned int offset);
};

} // namespace Dravon
