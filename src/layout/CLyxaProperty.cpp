/*
 * Stores the optional fields of the layout language's records and checks that a variable's value
 * agrees with its data type. The base assignment copies the common fields; each kind's assignment
 * calls it and then stores its own flags, value or parameter list, and the kinds' copy
 * constructors run through those assignments. Order matters for variables: an integer is accepted
 * only once an integer data type is present, so constructors settle the base fields first. Records
 * own their parameter lists, and the getters lend pointers into the record.
 */
#include "layout/CLyxaProperty.h"

#include <stdexcept>

#include "layout/CLyxaPropertyList.h"

namespace {

// Both kinds keep their value in the same integer field, so reading, storing and copying must
// agree on this one test.
bool IsIntegerKind(Lyxa::DataType type)
{
    return type == Lyxa::kDataTypeInteger || type == Lyxa::kDataTypeVariable;
}

// Gives the caller a separate list to own; null stays null, so an absent parameter list is still
// absent in a copy.
std::unique_ptr<CLyxaVariablePropertyList> CopyOf(CLyxaVariablePropertyList const* list)
{
    return list ? std::make_unique<CLyxaVariablePropertyList>(*list) : nullptr;
}

} // namespace

// CLyxaProperty

CLyxaProperty::~CLyxaProperty() = default;

// Copies just the base fields, since the derived part does not exist yet at this point.
CLyxaProperty::CLyxaProperty(CLyxaProperty const& other) { CLyxaProperty::operator=(other); }

CLyxaProperty::CLyxaProperty(char const* name) { SetName(name); }

CLyxaProperty::CLyxaProperty(char const* name, Lyxa::DataType type, char const* enumName)
{
    SetName(name);
    SetDataType(type);
    SetEnumName(enumName);
}

// Needs no self-assignment check, because nothing is cleared before it is copied.
CLyxaProperty& CLyxaProperty::operator=(CLyxaProperty const& other)
{
    mId = other.mId;
    mName = other.mName;
    mDataType = other.mDataType;
    mEnumName = other.mEnumName;
    return *this;
}

int CLyxaProperty::GetId() const { return mId; }
void CLyxaProperty::SetId(int id) { mId = id; }
// The id is a plain int, so -1 serves as its absent mark and cannot be used as a real id.
void CLyxaProperty::DestroyId() { mId = -1; }

// The pointer refers to the record's own string, so it must not be kept past DestroyName or the
// record's end.
std::string const* CLyxaProperty::GetName() const { return mName ? &*mName : nullptr; }
void CLyxaProperty::SetName(char const* name) { mName = name ? name : ""; }
void CLyxaProperty::DestroyName() { mName.reset(); }

Lyxa::DataType const* CLyxaProperty::GetDataType() const { return mDataType ? &*mDataType : nullptr; }
// Leaves a variable's stored value alone: changing an integer record to the string type keeps the
// integer, but GetValueAsString then returns null because no text is there.
void CLyxaProperty::SetDataType(Lyxa::DataType type) { mDataType = type; }
void CLyxaProperty::DestroyDataType() { mDataType.reset(); }

std::string const& CLyxaProperty::GetEnumName() const { return mEnumName; }
void CLyxaProperty::SetEnumName(char const* enumName) { mEnumName = enumName ? enumName : ""; }
void CLyxaProperty::DestroyEnumName() { mEnumName.clear(); }

// CLyxaVariableProperty

CLyxaVariableProperty::CLyxaVariableProperty(CLyxaVariableProperty const& other) : CLyxaProperty()
{
    *this = other;
}

CLyxaVariableProperty::CLyxaVariableProperty(char const* name) : CLyxaProperty(name) {}

CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName)
    : CLyxaProperty(name, type, enumName)
{
}

// The base constructor has already set the type, which SetValue checks; a text given with an
// integer type makes the construction throw.
CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             char const* value)
    : CLyxaProperty(name, type, enumName)
{
    SetValue(value);
}

// A literal 0 selects this overload and nullptr the text one. With the string type the
// construction throws.
CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             int value)
    : CLyxaProperty(name, type, enumName)
{
    SetValue(value);
}

// Delegates to the shorter constructor, so the value passes the same type check before the flag is
// set.
CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             char const* value, bool required)
    : CLyxaVariableProperty(name, type, enumName, value)
{
    SetRequiredFlag(required);
}

CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             int value, bool required)
    : CLyxaVariableProperty(name, type, enumName, value)
{
    SetRequiredFlag(required);
}

CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             char const* value, bool required, bool repeated)
    : CLyxaVariableProperty(name, type, enumName, value, required)
{
    SetRepeatedFlag(repeated);
}

CLyxaVariableProperty::CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             int value, bool required, bool repeated)
    : CLyxaVariableProperty(name, type, enumName, value, required)
{
    SetRepeatedFlag(repeated);
}

CLyxaVariableProperty::~CLyxaVariableProperty() = default;

void CLyxaVariableProperty::Anchor() {}

CLyxaVariableProperty& CLyxaVariableProperty::operator=(CLyxaVariableProperty const& other)
{
    // Without this check, self-assignment would destroy the value below before it could be copied.
    if (this == &other)
        return *this;
    CLyxaProperty::operator=(other);
    mRepeated = other.mRepeated;
    mRequired = other.mRequired;
    // Clears both kinds of value first: when an integer record is assigned over one holding "abc",
    // the text goes and only the integer remains.
    DestroyValue();
    if (Lyxa::DataType const* type = other.GetDataType()) {
        if (IsIntegerKind(*type))
            mInteger = other.mInteger;
        else if (*type == Lyxa::kDataTypeString)
            mText = other.mText;
    }
    return *this;
}

// Null means a string property without a value, while a wrong or absent type throws. A text stored
// before the type was set becomes readable once the type is set to string.
std::string const* CLyxaVariableProperty::GetValueAsString() const
{
    Lyxa::DataType const* type = GetDataType();
    if (!type || *type != Lyxa::kDataTypeString)
        throw std::invalid_argument("A text value is read only from a string property.");
    return mText ? &*mText : nullptr;
}

// As with text, null means no value is stored and a wrong type throws, so callers must test the
// pointer before reading it.
int const* CLyxaVariableProperty::GetValueAsLong() const
{
    Lyxa::DataType const* type = GetDataType();
    if (!type || !IsIntegerKind(*type))
        throw std::invalid_argument("An integer value is read only from an integer property.");
    return mInteger ? &*mInteger : nullptr;
}

void CLyxaVariableProperty::SetValue(char const* value)
{
    // An absent type is accepted here, unlike in the integer overload. The check comes before
    // DestroyValue, so a refused call keeps the old value.
    Lyxa::DataType const* type = GetDataType();
    if (type && *type != Lyxa::kDataTypeString)
        throw std::invalid_argument("A text value is stored only in a string property.");
    DestroyValue();
    mText = value ? value : "";
}

void CLyxaVariableProperty::SetValue(int value)
{
    Lyxa::DataType const* type = GetDataType();
    // The type must be present already: on a record made from a name alone, SetValue(5) throws
    // until SetDataType has been called with an integer kind.
    if (!type || !IsIntegerKind(*type))
        throw std::invalid_argument("An integer value is stored only in an integer property.");
    DestroyValue();
    mInteger = value;
}

// Resets both fields whatever the type, which keeps at most one value present even after the type
// has changed.
void CLyxaVariableProperty::DestroyValue()
{
    mInteger.reset();
    mText.reset();
}

// The result has three states: null for not stated, or a pointer to true or false. Testing the
// pointer alone does not answer whether the parameter is required.
bool const* CLyxaVariableProperty::GetRequiredFlag() const { return mRequired ? &*mRequired : nullptr; }
void CLyxaVariableProperty::SetRequiredFlag(bool required) { mRequired = required; }
void CLyxaVariableProperty::DestroyRequiredFlag() { mRequired.reset(); }

bool const* CLyxaVariableProperty::GetRepeatedFlag() const { return mRepeated ? &*mRepeated : nullptr; }
void CLyxaVariableProperty::SetRepeatedFlag(bool repeated) { mRepeated = repeated; }
void CLyxaVariableProperty::DestroyRepeatedFlag() { mRepeated.reset(); }

// CLyxaFunctionProperty

CLyxaFunctionProperty::CLyxaFunctionProperty() = default;

// Starts with absent fields and lets the assignment fill them, so copying has one definition.
CLyxaFunctionProperty::CLyxaFunctionProperty(CLyxaFunctionProperty const& other) : CLyxaProperty()
{
    *this = other;
}

CLyxaFunctionProperty::CLyxaFunctionProperty(char const* name) : CLyxaProperty(name) {}

CLyxaFunctionProperty::CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName)
    : CLyxaProperty(name, type, enumName)
{
}

CLyxaFunctionProperty::CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             bool procedure)
    : CLyxaProperty(name, type, enumName), mProcedure(procedure)
{
}

// Takes its own copy, so replacing or destroying the caller's list later does not affect the
// record.
CLyxaFunctionProperty::CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName,
                                             bool procedure, CLyxaVariablePropertyList const& parameters)
    : CLyxaProperty(name, type, enumName), mProcedure(procedure), mParameters(CopyOf(&parameters))
{
}

// Defined here because the header only forward-declares the list type, and unique_ptr needs the
// complete type to delete it.
CLyxaFunctionProperty::~CLyxaFunctionProperty() = default;

void CLyxaFunctionProperty::Anchor() {}

CLyxaFunctionProperty& CLyxaFunctionProperty::operator=(CLyxaFunctionProperty const& other)
{
    // Returning early also keeps pointers from GetParameterList valid, since the list is not
    // replaced.
    if (this == &other)
        return *this;
    // Copied before anything changes, so an exception while copying the list leaves this record as
    // it was.
    auto parameters = CopyOf(other.mParameters.get());
    CLyxaProperty::operator=(other);
    mProcedure = other.mProcedure;
    mParameters = std::move(parameters);
    return *this;
}

bool const* CLyxaFunctionProperty::GetProcedureFlag() const { return mProcedure ? &*mProcedure : nullptr; }
void CLyxaFunctionProperty::SetProcedureFlag(bool procedure) { mProcedure = procedure; }
void CLyxaFunctionProperty::DestroyProcedureFlag() { mProcedure.reset(); }

// The list stays the record's: the pointer ends with the next SetParameterList,
// DestroyParameterList or assignment from another record.
CLyxaVariablePropertyList const* CLyxaFunctionProperty::GetParameterList() const { return mParameters.get(); }

void CLyxaFunctionProperty::SetParameterList(CLyxaVariablePropertyList const& parameters)
{
    // The new copy is complete before the old list is released, so the record's own current list
    // may be passed in.
    mParameters = CopyOf(&parameters);
}

void CLyxaFunctionProperty::DestroyParameterList() { mParameters.reset(); }

// CLyxaViewTypeProperty

CLyxaViewTypeProperty::CLyxaViewTypeProperty() = default;

CLyxaViewTypeProperty::CLyxaViewTypeProperty(CLyxaViewTypeProperty const& other) : CLyxaProperty()
{
    *this = other;
}

CLyxaViewTypeProperty::CLyxaViewTypeProperty(char const* name) : CLyxaProperty(name) {}

CLyxaViewTypeProperty::CLyxaViewTypeProperty(char const* name, Lyxa::DataType type, char const* enumName)
    : CLyxaProperty(name, type, enumName)
{
}

// Leaves the data type absent, so GetDataType returns null for a view type made this way.
CLyxaViewTypeProperty::CLyxaViewTypeProperty(char const* name, CLyxaVariablePropertyList const& parameters)
    : CLyxaProperty(name), mParameters(CopyOf(&parameters))
{
}

CLyxaViewTypeProperty::~CLyxaViewTypeProperty() = default;

void CLyxaViewTypeProperty::Anchor() {}

CLyxaViewTypeProperty& CLyxaViewTypeProperty::operator=(CLyxaViewTypeProperty const& other)
{
    if (this == &other)
        return *this;
    // Same order as for functions: copy the list first, then change the fields, and release the
    // old list last.
    auto parameters = CopyOf(other.mParameters.get());
    CLyxaProperty::operator=(other);
    mParameters = std::move(parameters);
    return *this;
}

CLyxaVariablePropertyList const* CLyxaViewTypeProperty::GetParameterList() const { return mParameters.get(); }

void CLyxaViewTypeProperty::SetParameterList(CLyxaVariablePropertyList const& parameters)
{
    mParameters = CopyOf(&parameters);
}

// Makes the list absent, which differs from an empty list: GetParameterList then returns null.
void CLyxaViewTypeProperty::DestroyParameterList() { mParameters.reset(); }
