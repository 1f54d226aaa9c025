/*
 * Stores the named variables of one scope in hash chains and looks names up through the chain of
 * parents. The setters all end in the overload that takes a Variable, which writes to this scope
 * only; the typed readers start from FindAnyVariable and convert what it finds. A variable carries
 * an integer and a string side by side, and kUndefinedLong in the integer tells a string variable
 * from a number, so setters, readers and GetVariableDataType must agree on it. Records belong to
 * the chains, while copies of names and texts come from the string store.
 */
#include "layout/CExpressionScope.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "layout/CLyxaPropertyList.h"

namespace {

// A null name counts as the empty name, of length 0.
unsigned long Length(char const* name) { return name ? std::strlen(name) : 0; }

// Whether the stored NUL-terminated name is exactly these characters. The
// comparison stops at the stored name's end, so a shorter stored name is
// never read past.
bool SameName(char const* stored, char const* chars, unsigned long length)
{
    // The length test keeps a null pointer away from strncmp. The last test rejects longer names:
    // for stored "gap1" and the three characters "gap" the prefix agrees, but stored[3] is '1'.
    return (length == 0 || std::strncmp(stored, chars, length) == 0) && stored[length] == '\0';
}

// Runs before the lookup, so a null out-argument throws even when the name isn't defined.
void RequireOut(void const* value)
{
    if (!value)
        throw std::logic_error("Warning! (value != NULL)");
}

// The digit of each character in the identifier hash: '0' to '9' are 0 to
// 9, 'A' to 'Z' 10 to 35, 'a' to 'z' 36 to 61, '_' 62, anything else 0. A
// table, because names are hashed for every constant a layout defines.
constexpr std::array<unsigned char, 256> kHashDigits = [] {
    std::array<unsigned char, 256> digits {};
    for (int c = '0'; c <= '9'; ++c)
        digits[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c)
        digits[c] = static_cast<unsigned char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c)
        digits[c] = static_cast<unsigned char>(c - 'a' + 36);
    digits['_'] = 62;
    return digits;
}();

} // namespace

CExpressionScope* CExpressionScope::sCurrentNamedParameterFunctionScope = nullptr;

// A null string store selects the scope's own, and null client functions select the parent's. The
// observer is taken as given, so a child made with null reports nothing. The parent is kept as a
// plain pointer and must outlive this scope.
CExpressionScope::CExpressionScope(CExpressionScope const* parent, CClientFunctions* clientFunctions,
                                   CStringScope* stringScope, CParseObserver* observer)
    : mStringScope(stringScope ? stringScope : &mOwnStringScope),
      mClientFunctions(clientFunctions ? clientFunctions : parent ? parent->mClientFunctions : nullptr),
      mObserver(observer),
      mParent(parent)
{
}

CExpressionScope::~CExpressionScope()
{
    for (Variable* head : mBuckets) {
        while (head) {
            // Read before the delete, since the link lives in the record being freed. Names and
            // strings are not freed here because the string store supplied them.
            Variable* const next = head->next;
            delete head;
            head = next;
        }
    }
}

std::unique_ptr<CExpressionScope> CExpressionScope::Make(CExpressionScope const* parent,
                                                         CClientFunctions* clientFunctions,
                                                         CStringScope* stringScope, CParseObserver* observer)
{
    return std::make_unique<CExpressionScope>(parent, clientFunctions, stringScope, observer);
}

void CExpressionScope::IExpressionScope() {}

int CExpressionScope::HashIdentifier(char const* name, unsigned long length)
{
    // Unsigned, so long names wrap modulo 2^64 instead of overflowing. For "a1" the steps are 36,
    // then 36 * 63 + 1 = 2269, and 2269 % 127 gives bucket 110.
    std::uint64_t h = 0;
    for (unsigned long i = 0; i < length; ++i)
        h = h * 63 + kHashDigits[static_cast<unsigned char>(name[i])];
    return static_cast<int>(h % kBucketCount);
}

CExpressionScope::Variable* CExpressionScope::FindOwnVariable(char const* name, unsigned long length,
                                                              int bucket) const
{
    // Spares scopes without variables the chain walk, which matters because a lookup passes
    // through every level up to the match.
    if (!mHasVariables)
        return nullptr;
    for (Variable* v = mBuckets[static_cast<std::size_t>(bucket)]; v; v = v->next) {
        if (SameName(v->name, name, length))
            return v;
    }
    return nullptr;
}

CExpressionScope::Variable const* CExpressionScope::FindVariable(char const* name, unsigned long length,
                                                                 int bucket) const
{
    // The bucket comes from the caller and indexes the array directly. It must be the one
    // HashIdentifier gives for this name, or an existing variable goes unfound.
    if (bucket < 0 || bucket >= kBucketCount)
        throw std::logic_error("Warning! (bucket >= 0 && bucket < kBucketCount)");
    return FindOwnVariable(name, length, bucket);
}

CExpressionScope::Variable const* CExpressionScope::FindAnyVariable(char const* name, unsigned long length) const
{
    // One hash serves all levels, as every scope has the same number of buckets.
    int const bucket = HashIdentifier(name, length);
    for (CExpressionScope const* scope = this; scope; scope = scope->mParent) {
        if (Variable const* v = scope->FindOwnVariable(name, length, bucket))
            return v;
    }
    return nullptr;
}

bool CExpressionScope::DefinedVariable(char const* name) const
{
    return FindAnyVariable(name, Length(name)) != nullptr;
}

CExpressionScope::Variable* CExpressionScope::SetVariable(char const* name, unsigned long length, Variable* value)
{
    if (!value)
        throw std::logic_error("Warning! (variable != NULL)");
    int const bucket = HashIdentifier(name, length);
    if (Variable* existing = FindOwnVariable(name, length, bucket)) {
        // Updated in place, so pointers to the record stay valid and its position in the chain
        // doesn't change. Of the given Variable only value and string are read, and the string
        // pointer is stored without a copy, so its characters must live as long as they can be
        // looked up.
        existing->value = value->value;
        existing->string = value->string;
        return value;
    }
    // The name is stored before the record exists, so a failing allocation
    // links nothing.
    auto record = std::make_unique<Variable>();
    record->name = mStringScope->AddString(name, static_cast<unsigned int>(length));
    record->value = value->value;
    record->string = value->string;
    // The old head is linked behind the new record before release() gives the chain ownership of
    // it.
    record->next = mBuckets[static_cast<std::size_t>(bucket)];
    mBuckets[static_cast<std::size_t>(bucket)] = record.release();
    mHasVariables = true;
    return value;
}

void CExpressionScope::SetVariable(char const* name, int value)
{
    SetVariable(name, Length(name), static_cast<long>(value));
}

void CExpressionScope::SetVariable(char const* name, char const* text)
{
    // With a null text the string stays null beside the undefined integer, which
    // GetVariableDataType reports as no type.
    Variable variable{nullptr, nullptr, kUndefinedLong, nullptr};
    if (text)
        variable.string = mStringScope->AddString(text, static_cast<unsigned int>(std::strlen(text)));
    SetVariable(name, Length(name), &variable);
}

void CExpressionScope::SetVariable(char const* name, unsigned long length, long value)
{
    // The shared empty string marks the variable as a number and needs no room in the string
    // store.
    Variable variable{nullptr, nullptr, value, EmptyString()};
    SetVariable(name, length, &variable);
}

bool CExpressionScope::GetVariable(char const* name, bool* value) const
{
    RequireOut(value);
    Variable const* v = FindAnyVariable(name, Length(name));
    if (v)
        *value = v->value != 0;
    return v != nullptr;
}

bool CExpressionScope::GetVariable(char const* name, int* value) const
{
    RequireOut(value);
    Variable const* v = FindAnyVariable(name, Length(name));
    // Drops the upper half: 2^32 + 5 reads as 5, and kUndefinedLong as the most negative int.
    if (v)
        *value = static_cast<int>(static_cast<std::uint32_t>(v->value));
    return v != nullptr;
}

bool CExpressionScope::GetVariable(char const* name, unsigned int* value) const
{
    RequireOut(value);
    Variable const* v = FindAnyVariable(name, Length(name));
    if (!v)
        return false;
    // Only a string variable of exactly eight characters is packed, first character highest:
    // "ABCDwxyz" gives 0x41424344. Any other string variable yields the low half of
    // kUndefinedLong, 0x80000000.
    if (v->value == kUndefinedLong && v->string && std::strlen(v->string) == 8) {
        // Read as unsigned, or a character above 127 would sign-extend and overwrite the higher
        // bytes.
        auto const* s = reinterpret_cast<unsigned char const*>(v->string);
        *value = (unsigned int)s[0] << 24 | (unsigned int)s[1] << 16 | (unsigned int)s[2] << 8 | s[3];
    } else {
        *value = static_cast<std::uint32_t>(v->value);
    }
    return true;
}

bool CExpressionScope::GetVariable(char const* name, char** value) const
{
    RequireOut(value);
    Variable const* v = FindAnyVariable(name, Length(name));
    // Hands out the stored pointer, not a copy. It may be null, and for an integer variable it is
    // the shared "", so the caller must not write through it.
    if (v)
        *value = v->string;
    return v != nullptr;
}

// The integer 5 with "" is an integer, 5 with "x" has no type, and the undefined integer with "x"
// is a string.
Lyxa::DataType CExpressionScope::GetVariableDataType(Variable const& variable)
{
    bool const defined = variable.value != kUndefinedLong;
    if (!defined && variable.string)
        return Lyxa::kDataTypeString;
    if (defined && (!variable.string || variable.string[0] == '\0'))
        return Lyxa::kDataTypeInteger;
    return Lyxa::kDataTypeNone;
}

CLyxaVariablePropertyList CExpressionScope::MakeVariableList() const
{
    CLyxaVariablePropertyList list;
    if (!mHasVariables)
        return list;
    for (Variable const* head : mBuckets) {
        for (Variable const* v = head; v; v = v->next) {
            switch (GetVariableDataType(*v)) {
            case Lyxa::kDataTypeString:
                list.AddItem(v->name, Lyxa::kDataTypeString, "", v->string);
                break;
            case Lyxa::kDataTypeInteger:
                list.AddItem(v->name, Lyxa::kDataTypeInteger, "",
                             static_cast<int>(static_cast<std::uint32_t>(v->value)));
                break;
            default:
                list.AddItem(v->name, Lyxa::kDataTypeNone, "");
                break;
            }
        }
    }
    return list;
}

void CExpressionScope::CallObserverForUnit(LyxaExpressionUnitType unit, char const* start, char const* end)
{
    // Scopes without an observer are normal, so rules can report their units without checking
    // first.
    if (mObserver)
        mObserver->HandleUnit(unit, start, end);
}
