#pragma once

#include <memory>
#include <optional>
#include <string>

#include "layout/LyxaTypes.h"

class CLyxaVariablePropertyList;

// A property record: a named, typed entry through which the layout language
// describes its variables, its built-in functions and their parameters, its
// kinds of view and the named values of its enumerations.
//
// Every field is optional (absent, or holding a value) except the enum name,
// which is always present and empty when there is none. A Get operation gives
// a pointer to the value, or null when the field is absent; setting a field
// discards its old value; each field has a Destroy operation that makes it
// absent. Misuse throws std::invalid_argument and leaves the record as it was.
//
// Only the three kinds below are made; the base is abstract.
class CLyxaProperty {
public:
    virtual ~CLyxaProperty();

    // Makes the base abstract; each kind implements it as nothing.
    virtual void Anchor() = 0;

    // Copies the id, the name, the data type and the enum name, each made
    // absent when the source's is.
    virtual CLyxaProperty& operator=(CLyxaProperty const& other);

    // The id is -1 when absent; in a list it is the record's position.
    virtual int GetId() const;
    virtual void SetId(int id);
    virtual void DestroyId();

    // A null name sets an empty name, which is present.
    virtual std::string const* GetName() const;
    virtual void SetName(char const* name);
    virtual void DestroyName();

    virtual Lyxa::DataType const* GetDataType() const;
    virtual void SetDataType(Lyxa::DataType type);
    virtual void DestroyDataType();

    // The name of the enumeration whose names the values take ("bool",
    // "frame", "horizontal", "placement", "vertical"), or empty. A null text
    // sets it empty.
    virtual std::string const& GetEnumName() const;
    virtual void SetEnumName(char const* enumName);
    virtual void DestroyEnumName();

protected:
    CLyxaProperty() = default;
    CLyxaProperty(CLyxaProperty const& other);
    explicit CLyxaProperty(char const* name);
    CLyxaProperty(char const* name, Lyxa::DataType type, char const* enumName);

private:
    int mId = -1;
    std::optional<std::string> mName;
    std::optional<Lyxa::DataType> mDataType;
    std::string mEnumName;
};

// A variable, a function parameter or an enumeration value: the base fields,
// then an integer or a text value (at most one of the two), and whether the
// parameter is required and whether it may be repeated.
//
// The value must match the data type: an integer value needs data type 1 or 2
// (integer, variable reference), a text value data type 3 or no data type.
class CLyxaVariableProperty : public CLyxaProperty {
public:
    CLyxaVariableProperty() = default;
    CLyxaVariableProperty(CLyxaVariableProperty const& other);
    explicit CLyxaVariableProperty(char const* name);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, char const* value);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, int value);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, char const* value,
                          bool required);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, int value, bool required);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, char const* value,
                          bool required, bool repeated);
    CLyxaVariableProperty(char const* name, Lyxa::DataType type, char const* enumName, int value, bool required,
                          bool repeated);
    ~CLyxaVariableProperty() override;

    void Anchor() override;

    using CLyxaProperty::operator=;
    // The base copy, then the repeated and the required flag, then the value
    // that the source's data type allows (none without a data type).
    virtual CLyxaVariableProperty& operator=(CLyxaVariableProperty const& other);

    // Allowed only with data type 3.
    virtual std::string const* GetValueAsString() const;
    // Allowed only with data type 1 or 2.
    virtual int const* GetValueAsLong() const;
    // Refused when a data type other than 3 is present; a null text stores an
    // empty text.
    virtual void SetValue(char const* value);
    // Allowed only with data type 1 or 2.
    virtual void SetValue(int value);
    virtual void DestroyValue();

    virtual bool const* GetRequiredFlag() const;
    virtual void SetRequiredFlag(bool required);
    virtual void DestroyRequiredFlag();

    virtual bool const* GetRepeatedFlag() const;
    virtual void SetRepeatedFlag(bool repeated);
    virtual void DestroyRepeatedFlag();

private:
    std::optional<int> mInteger;
    std::optional<std::string> mText;
    std::optional<bool> mRequired;
    std::optional<bool> mRepeated;
};

// A built-in function: its data type is the kind of its result (0 when it
// yields none), with whether it is a procedure (acts rather than yields) and
// its parameters, a list the record owns.
class CLyxaFunctionProperty : public CLyxaProperty {
public:
    CLyxaFunctionProperty();
    CLyxaFunctionProperty(CLyxaFunctionProperty const& other);
    explicit CLyxaFunctionProperty(char const* name);
    CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName);
    CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName, bool procedure);
    CLyxaFunctionProperty(char const* name, Lyxa::DataType type, char const* enumName, bool procedure,
                          CLyxaVariablePropertyList const& parameters);
    ~CLyxaFunctionProperty() override;

    void Anchor() override;

    using CLyxaProperty::operator=;
    virtual CLyxaFunctionProperty& operator=(CLyxaFunctionProperty const& other);

    virtual bool const* GetProcedureFlag() const;
    virtual void SetProcedureFlag(bool procedure);
    virtual void DestroyProcedureFlag();

    // The record keeps a copy of the list it is given.
    virtual CLyxaVariablePropertyList const* GetParameterList() const;
    virtual void SetParameterList(CLyxaVariablePropertyList const& parameters);
    virtual void DestroyParameterList();

private:
    std::optional<bool> mProcedure;
    std::unique_ptr<CLyxaVariablePropertyList> mParameters;
};

// A kind of view with its parameters, a list the record owns.
class CLyxaViewTypeProperty : public CLyxaProperty {
public:
    CLyxaViewTypeProperty();
    CLyxaViewTypeProperty(CLyxaViewTypeProperty const& other);
    explicit CLyxaViewTypeProperty(char const* name);
    CLyxaViewTypeProperty(char const* name, Lyxa::DataType type, char const* enumName);
    CLyxaViewTypeProperty(char const* name, CLyxaVariablePropertyList const& parameters);
    ~CLyxaViewTypeProperty() override;

    void Anchor() override;

    using CLyxaProperty::operator=;
    virtual CLyxaViewTypeProperty& operator=(CLyxaViewTypeProperty const& other);

    virtual CLyxaVariablePropertyList const* GetParameterList() const;
    virtual void SetParameterList(CLyxaVariablePropertyList const& parameters);
    virtual void DestroyParameterList();

private:
    std::unique_ptr<CLyxaVariablePropertyList> mParameters;
};
