// The typed parameter readers and writers of CExpressView: the current read
// scope, the current write scope, and the evaluation's global scope.

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <type_traits>

#include "layout/CExpressView.h"
#include "layout/CExpressViewScope.h"
#include "layout/CExpressionScope.h"
#include "layout/CLyxaGenerator.h"

namespace Dravon {
namespace {

// Typed lookups by key sit between the builders and the evaluation's variables. A reader fetches
// its scope from the generator and passes it to the FindIn overload picked by the exact type of
// the output value, which asks the scope for an integer, a string or both and converts. The Get
// forms run the same lookup on a copy of the default. Writers go the other way, turning the value
// into an int for SetIn. Without a generator the scope is null, which both paths take as nothing
// to read or write.
constexpr int kUndefined = CExpressView::kUndefinedMetric;

// The leading part of the text that reads as a floating-point number, in
// the C locale whatever the process's is; 0.0 when there is none.
double ReadDouble(char const* text)
{
    // Created on the first call and kept for the life of the process, so later reads only reuse
    // it. With the process locale instead, one that writes a decimal comma would read "1.5" as 1.
    static locale_t const cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // The null end pointer means trailing text is ignored: "12.5pt" reads as 12.5.
    return strtod_l(text, nullptr, cLocale);
}

bool FindIn(CExpressionScope const* scope, char const* key, bool& value)
{
    // Reading into a local keeps the caller's value untouched when the key is not found. GetIn
    // depends on this in each overload.
    bool read = false;
    if (!scope || !scope->GetVariable(key, &read))
        return false;
    value = read;
    return true;
}

bool FindIn(CExpressionScope const* scope, char const* key, int& value)
{
    // The unsigned and flag overloads build on this one, so they share its rule for a missing key.
    int read = 0;
    if (!scope || !scope->GetVariable(key, &read))
        return false;
    value = read;
    return true;
}

bool FindIn(CExpressionScope const* scope, char const* key, unsigned int& value)
{
    int read = 0;
    if (!FindIn(scope, key, read))
        return false;
    // The bits are kept: a stored -1 reads as 4294967295.
    value = static_cast<unsigned int>(read);
    return true;
}

template <class T>
bool FindIn(CExpressionScope const* scope, char const* key, CFlags<T>& value)
{
    int read = 0;
    if (!FindIn(scope, key, read))
        return false;
    // Narrower flags keep the low bits only: 0x1FF read into 8-bit flags gives 0xFF.
    value = CFlags<T>(static_cast<T>(static_cast<unsigned int>(read)));
    return true;
}

// The variable's integer and string; false when the key is not there.
bool FindBoth(CExpressionScope const* scope, char const* key, int& integer, char const*& string)
{
    // The string lookup alone decides whether the key is there. The result of the integer lookup
    // after it is not checked, so callers preset their integer to 0. The string is handed on
    // without a copy, and each reader converts it before returning.
    char* text = nullptr;
    if (!scope || !scope->GetVariable(key, &text))
        return false;
    scope->GetVariable(key, &integer);
    string = text;
    return true;
}

// Null and empty both count as no text, which sends the callers on to the integer.
bool HasText(char const* string) { return string && *string; }

bool FindIn(CExpressionScope const* scope, char const* key, double& value)
{
    int integer = 0;
    char const* string = nullptr;
    if (!FindBoth(scope, key, integer, string))
        return false;
    // Text wins over the integer: "2.5" gives 2.5, while an integer 7 without text gives 7.0. An
    // undefined integer gives 0.0 rather than -2147483648.0, and still counts as found, so a Get
    // form then answers 0.0 and not its default.
    if (HasText(string))
        value = ReadDouble(string);
    else
        value = integer == kUndefined ? 0.0 : integer;
    return true;
}

bool FindIn(CExpressionScope const* scope, char const* key, CNumber& value)
{
    double read = 0;
    if (!FindIn(scope, key, read))
        return false;
    value = CNumber(read);
    return true;
}

// A name makes the id of that name, an integer is the raw id (undefined
// reads as the null id).
template <class ID>
bool FindID(CExpressionScope const* scope, char const* key, ID& value)
{
    int integer = 0;
    char const* string = nullptr;
    if (!FindBoth(scope, key, integer, string))
        return false;
    if (HasText(string)) {
        value = ID(string);
    } else {
        ID id;
        // Assigning through the CObjID base sets the raw id the same way for all three id types;
        // for CObjID itself the cast changes nothing.
        static_cast<CObjID&>(id) = CObjID(integer == kUndefined ? 0u : static_cast<unsigned int>(integer));
        value = id;
    }
    return true;
}

// These wrappers put the ids into the FindIn overload set, which is the only name GetIn and the
// reader macro call.
bool FindIn(CExpressionScope const* scope, char const* key, CObjID& value) { return FindID(scope, key, value); }
bool FindIn(CExpressionScope const* scope, char const* key, CItemID& value) { return FindID(scope, key, value); }
bool FindIn(CExpressionScope const* scope, char const* key, CMenuID& value) { return FindID(scope, key, value); }

// A string variable's text. An integer variable (a defined integer with
// the empty string) holds no text.
bool FindIn(CExpressionScope const* scope, char const* key, CString& value)
{
    int integer = 0;
    char const* string = nullptr;
    if (!FindBoth(scope, key, integer, string) || !string)
        return false;
    // An empty string beside the integer 5 is an integer variable and answers false, so
    // Get_CString gives its default. Beside the undefined integer it is a real empty string and is
    // found.
    if (!*string && integer != kUndefined)
        return false;
    value = CString(string);
    return true;
}

// A name is a PNG resource, a defined integer a resource id; an undefined
// integer empties the icon.
template <class Icon, class SetName, class SetID>
bool FindIcon(CExpressionScope const* scope, char const* key, Icon& value, SetName setName, SetID setID)
{
    int integer = 0;
    char const* string = nullptr;
    if (!FindBoth(scope, key, integer, string))
        return false;
    // The setters and Clear work on the caller's icon in place. Clearing also counts as found, so
    // a Get form answers the emptied icon and not its default.
    if (HasText(string))
        setName(value, string);
    else if (integer != kUndefined)
        setID(value, static_cast<short>(integer));
    else
        value.Clear();
    return true;
}

bool FindIn(CExpressionScope const* scope, char const* key, CIcon& value)
{
    // The two icon types name their setters differently; the lambdas let one template serve both.
    return FindIcon(
        scope, key, value, [](CIcon& icon, char const* name) { icon.SetPNGName(name); },
        [](CIcon& icon, short id) { icon.SetPNGID(id); });
}

bool FindIn(CExpressionScope const* scope, char const* key, CIconSet& value)
{
    return FindIcon(
        scope, key, value, [](CIconSet& set, char const* name) { set.SetName(name); },
        [](CIconSet& set, short id) { set.SetID(id); });
}

template <class T>
T GetIn(CExpressionScope const* scope, char const* key, T const& defaultValue)
{
    // The result of FindIn can be ignored because a failed lookup leaves the copied default as it
    // was. A new FindIn overload has to be declared above this template: it sits in the unnamed
    // namespace, where a later declaration would not be found from here.
    T value = defaultValue;
    FindIn(scope, key, value);
    return value;
}

void SetIn(CExpressionScope* scope, char const* key, int value)
{
    if (scope && key)
        scope->SetVariable(key, value);
}

} // namespace

// The scope is asked for on every call and not kept, so a reader follows the generator when its
// current scope changes.
CExpressionScope const* CExpressView::ReadScope() const { return mGenerator ? mGenerator->GetReadScope() : nullptr; }

CExpressionScope* CExpressView::WriteScope() const { return mGenerator ? mGenerator->GetWriteScope() : nullptr; }

CExpressionScope* CExpressView::GlobalScope() const { return mGenerator ? mGenerator->GetGlobalScope() : nullptr; }

// The listener hears the integer keys of the read scope.
template <class T>
void CExpressView::HearKey(char const* key) const
{
    // Only the exact types int and unsigned int are heard; bools, flags and ids are not, though
    // they may be stored as integers too.
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int>) {
        // Calling an empty std::function would throw, hence the test.
        if (mIntegerKeyListener)
            mIntegerKeyListener(key);
    }
}

// Each use defines four members for one type; Pass is how the default is taken, by value or by
// const reference. The Get form does not go through the Find form, so a key is heard once per
// call, and before the lookup, so missing keys are heard too. The global forms never call the
// listener.
#define DRAVON_EXPRESS_VIEW_READERS(Suffix, Type, Pass)                                                           \
    bool CExpressView::Find_##Suffix(char const* key, Type& value) const                                         \
    {                                                                                                             \
        HearKey<Type>(key);                                                                                       \
        return FindIn(ReadScope(), key, value);                                                                   \
    }                                                                                                             \
    bool CExpressView::FindGlobal_##Suffix(char const* key, Type& value) const                                     \
    {                                                                                                             \
        return FindIn(GlobalScope(), key, value);                                                                 \
    }                                                                                                             \
    Type CExpressView::Get_##Suffix(char const* key, Pass defaultValue) const                                     \
    {                                                                                                             \
        HearKey<Type>(key);                                                                                       \
        return GetIn<Type>(ReadScope(), key, defaultValue);                                                       \
    }                                                                                                             \
    Type CExpressView::GetGlobal_##Suffix(char const* key, Pass defaultValue) const                               \
    {                                                                                                             \
        return GetIn<Type>(GlobalScope(), key, defaultValue);                                                     \
    }

// A new type needs a FindIn overload, its four declarations in the class and a row here. A type
// with a comma outside parentheses would split into two macro arguments and needs an alias first.
DRAVON_EXPRESS_VIEW_READERS(bool, bool, bool)
DRAVON_EXPRESS_VIEW_READERS(num32, int, int)
DRAVON_EXPRESS_VIEW_READERS(unum32, unsigned int, unsigned int)
DRAVON_EXPRESS_VIEW_READERS(floatT, double, double)
DRAVON_EXPRESS_VIEW_READERS(TObjID, CObjID, CObjID)
DRAVON_EXPRESS_VIEW_READERS(TItemID, CItemID, CItemID)
DRAVON_EXPRESS_VIEW_READERS(TMenuID, CMenuID, CMenuID)
DRAVON_EXPRESS_VIEW_READERS(CFlags8, CFlags<unsigned char>, CFlags<unsigned char>)
DRAVON_EXPRESS_VIEW_READERS(CFlags16, CFlags<unsigned short>, CFlags<unsigned short>)
DRAVON_EXPRESS_VIEW_READERS(CFlags32, CFlags<unsigned int>, CFlags<unsigned int>)
DRAVON_EXPRESS_VIEW_READERS(CNumber, CNumber, CNumber const&)
DRAVON_EXPRESS_VIEW_READERS(CString, CString, CString const&)
DRAVON_EXPRESS_VIEW_READERS(CIcon, CIcon, CIcon const&)
DRAVON_EXPRESS_VIEW_READERS(CIconSet, CIconSet, CIconSet const&)

#undef DRAVON_EXPRESS_VIEW_READERS

// The forms without a default: 0.0, the empty string, the empty icon and
// icon set.
CNumber CExpressView::Get_CNumber(char const* key) const { return Get_CNumber(key, CNumber()); }
CNumber CExpressView::GetGlobal_CNumber(char const* key) const { return GetGlobal_CNumber(key, CNumber()); }
// A missing key, an integer variable and an empty string all come back as the empty string here;
// Find_CString answers true only for the last.
CString CExpressView::Get_CString(char const* key) const { return Get_CString(key, CString()); }
CString CExpressView::GetGlobal_CString(char const* key) const { return GetGlobal_CString(key, CString()); }
CIcon CExpressView::Get_CIcon(char const* key) const { return Get_CIcon(key, CIcon()); }
CIcon CExpressView::GetGlobal_CIcon(char const* key) const { return GetGlobal_CIcon(key, CIcon()); }
CIconSet CExpressView::Get_CIconSet(char const* key) const { return Get_CIconSet(key, CIconSet()); }
CIconSet CExpressView::GetGlobal_CIconSet(char const* key) const { return GetGlobal_CIconSet(key, CIconSet()); }

// Every writer defines an integer: a bool as 0 or 1, an id as its raw value.
#define DRAVON_EXPRESS_VIEW_WRITERS(Suffix, Type, Convert)                                                        \
    void CExpressView::Set_##Suffix(char const* key, Type value) { SetIn(WriteScope(), key, Convert); }           \
    void CExpressView::SetGlobal_##Suffix(char const* key, Type value) { SetIn(GlobalScope(), key, Convert); }

// The third argument is an expression on the parameter named value, pasted into both bodies. An
// unsigned 4294967295 is stored as -1 and Get_unum32 turns it back into the same number.
DRAVON_EXPRESS_VIEW_WRITERS(bool, bool, value ? 1 : 0)
DRAVON_EXPRESS_VIEW_WRITERS(num32, int, value)
DRAVON_EXPRESS_VIEW_WRITERS(unum32, unsigned int, static_cast<int>(value))
DRAVON_EXPRESS_VIEW_WRITERS(TObjID, CObjID, static_cast<int>(value.Value()))
DRAVON_EXPRESS_VIEW_WRITERS(CFlags8, CFlags<unsigned char>, static_cast<int>(value.Get()))
DRAVON_EXPRESS_VIEW_WRITERS(CFlags16, CFlags<unsigned short>, static_cast<int>(value.Get()))
DRAVON_EXPRESS_VIEW_WRITERS(CFlags32, CFlags<unsigned int>, static_cast<int>(value.Get()))

#undef DRAVON_EXPRESS_VIEW_WRITERS

} // namespace Dravon
