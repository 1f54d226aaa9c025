#pragma once

#include <vector>

#include "layout/CLyxaProperty.h"

// An ordered list of property records of one kind, held by value.
//
// Every record that enters a list goes through AddItem(T const&), which sets
// the copy's id to its position. A list is walked with GetFirst and then
// GetNext of the record just visited, which finds the next one by that id:
//
//   for (auto const* p = list.GetFirst(); p; p = list.GetNext(*p)) ...
//
// An index or a record position out of range, or a null array given to
// AddItems, throws std::invalid_argument and leaves the list unchanged.
template <class T>
class CLyxaPropertyList {
public:
    CLyxaPropertyList() = default;
    CLyxaPropertyList(CLyxaPropertyList const& other) = default;
    virtual ~CLyxaPropertyList() = default;

    // Does nothing.
    virtual void Anchor();

    // Replaces the records by copies of the other list's.
    virtual CLyxaPropertyList& operator=(CLyxaPropertyList const& other);
    // A new list: copies of this list's records, then of the other's,
    // renumbered by their new positions.
    virtual CLyxaPropertyList Concatenate(CLyxaPropertyList const& other) const;

    virtual int GetCount() const;
    virtual void Clear();

    virtual void AddItem(T const& item);
    // A record with only the name.
    virtual void AddItem(char const* name);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName);
    // Copies of count consecutive records; nothing when count is 0 or less.
    virtual void AddItems(T const* items, int count);

    virtual T const* GetItem(int index) const;
    // Null when the list is empty.
    virtual T const* GetFirst() const;
    // The record at the position after the given record's id (the first for
    // an id of -1), or null after the last.
    virtual T const* GetNext(T const& item) const;
    // GetFirst for null.
    virtual T const* GetNext(T const* item) const;
    // The first record whose name is present and equal to the text; for a null
    // text, the first record without a name.
    virtual T const* FindItem(char const* name) const;

private:
    std::vector<T> mItems;
};

// Variables, parameters and enumeration values.
class CLyxaVariablePropertyList : public CLyxaPropertyList<CLyxaVariableProperty> {
public:
    using Base = CLyxaPropertyList<CLyxaVariableProperty>;

    CLyxaVariablePropertyList() = default;
    CLyxaVariablePropertyList(CLyxaVariablePropertyList const& other) = default;
    CLyxaVariablePropertyList& operator=(CLyxaVariablePropertyList const& other) = default;

    using Base::Concatenate;
    virtual CLyxaVariablePropertyList Concatenate(CLyxaVariablePropertyList const& other) const;

    // Each builds the record as the constructor of the same arguments does
    // (an int value needs data type 1 or 2) and appends it.
    using Base::AddItem;
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, char const* value);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, char const* value,
                         bool required);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value, bool required);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, char const* value,
                         bool required, bool repeated);
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value, bool required,
                         bool repeated);
};

// Built-in functions.
class CLyxaFunctionPropertyList : public CLyxaPropertyList<CLyxaFunctionProperty> {
public:
    using Base = CLyxaPropertyList<CLyxaFunctionProperty>;

    using Base::AddItem;
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, bool procedure);
    // The parameter list is copied; it must be given.
    virtual void AddItem(char const* name, Lyxa::DataType type, char const* enumName, bool procedure,
                         CLyxaVariablePropertyList const* parameters);
};

// Kinds of view.
class CLyxaViewTypePropertyList : public CLyxaPropertyList<CLyxaViewTypeProperty> {
public:
    using Base = CLyxaPropertyList<CLyxaViewTypeProperty>;

    using Base::AddItem;
    // The parameter list is copied.
    virtual void AddItem(char const* name, CLyxaVariablePropertyList const& parameters);
};

extern template class CLyxaPropertyList<CLyxaVariableProperty>;
extern template class CLyxaPropertyList<CLyxaFunctionProperty>;
extern template class CLyxaPropertyList<CLyxaViewTypeProperty>;
