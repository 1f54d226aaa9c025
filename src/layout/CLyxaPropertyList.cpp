/*
 * Implements the record lists as a template over one vector and instantiates it for the three
 * record kinds. The named overloads of AddItem, the derived lists' included, only build a record
 * and pass it to the reference form, which appends and numbers it. GetNext steps by that number
 * and not by the record's address, so the walk depends on ids matching positions.
 */
#include "layout/CLyxaPropertyList.h"

#include <stdexcept>

template <class T>
void CLyxaPropertyList<T>::Anchor()
{
}

template <class T>
CLyxaPropertyList<T>& CLyxaPropertyList<T>::operator=(CLyxaPropertyList const& other)
{
    // Nothing is renumbered here, so the copied records must carry their ids with them.
    if (this != &other)
        mItems = other.mItems;
    return *this;
}

template <class T>
CLyxaPropertyList<T> CLyxaPropertyList<T>::Concatenate(CLyxaPropertyList const& other) const
{
    // Only the result grows, so other may be this very list. With 2 records here and 3 in other,
    // the ids run from 0 to 4.
    CLyxaPropertyList result(*this);
    for (T const& item : other.mItems)
        result.AddItem(item);
    return result;
}

template <class T>
int CLyxaPropertyList<T>::GetCount() const
{
    return static_cast<int>(mItems.size());
}

template <class T>
void CLyxaPropertyList<T>::Clear()
{
    mItems.clear();
}

template <class T>
void CLyxaPropertyList<T>::AddItem(T const& item)
{
    // The id goes on the stored copy, leaving the caller's record untouched; the third record gets
    // id 2. Growth may move the records, so pointers handed out earlier may dangle.
    mItems.push_back(item);
    mItems.back().SetId(static_cast<int>(mItems.size()) - 1);
}

template <class T>
void CLyxaPropertyList<T>::AddItem(char const* name)
{
    AddItem(T(name));
}

template <class T>
void CLyxaPropertyList<T>::AddItem(char const* name, Lyxa::DataType type, char const* enumName)
{
    AddItem(T(name, type, enumName));
}

template <class T>
void CLyxaPropertyList<T>::AddItems(T const* items, int count)
{
    // Tested before the count, so a null array throws even when count is 0.
    if (!items)
        throw std::invalid_argument("No records to add.");
    if (count <= 0)
        return;
    // Built apart first, so a failing copy leaves the list as it was.
    CLyxaPropertyList grown(*this);
    grown.mItems.reserve(mItems.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        grown.AddItem(items[i]);
    // Swapping vectors copies no record, and the old ones die with grown. Until here mItems is
    // only read, so items may point into this list.
    mItems.swap(grown.mItems);
}

template <class T>
T const* CLyxaPropertyList<T>::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::invalid_argument("Property index out of range.");
    return &mItems[static_cast<std::size_t>(index)];
}

template <class T>
T const* CLyxaPropertyList<T>::GetFirst() const
{
    return mItems.empty() ? nullptr : &mItems.front();
}

template <class T>
T const* CLyxaPropertyList<T>::GetNext(T const& item) const
{
    int const id = item.GetId();
    // With 3 records the ids -1 to 2 pass, 2 yielding null, and 3 throws. On an empty list -1
    // yields null.
    if (id < -1 || id + 1 > GetCount())
        throw std::invalid_argument("Property position out of range.");
    return id + 1 == GetCount() ? nullptr : &mItems[static_cast<std::size_t>(id + 1)];
}

template <class T>
T const* CLyxaPropertyList<T>::GetNext(T const* item) const
{
    return item ? GetNext(*item) : GetFirst();
}

template <class T>
T const* CLyxaPropertyList<T>::FindItem(char const* name) const
{
    for (T const& item : mItems) {
        // Groups as name ? (itemName && equal) : !itemName, so a record without a name is never
        // compared, and an empty text does not match it.
        std::string const* itemName = item.GetName();
        if (name ? itemName && *itemName == name : !itemName)
            return &item;
    }
    return nullptr;
}

// The member bodies are in this source file, so another record kind needs its own line here or its
// uses elsewhere fail to link.
template class CLyxaPropertyList<CLyxaVariableProperty>;
template class CLyxaPropertyList<CLyxaFunctionProperty>;
template class CLyxaPropertyList<CLyxaViewTypeProperty>;

// CLyxaVariablePropertyList

CLyxaVariablePropertyList CLyxaVariablePropertyList::Concatenate(CLyxaVariablePropertyList const& other) const
{
    // The base returns a plain list, so its records are assigned into the base part, which is all
    // the state this class has.
    CLyxaVariablePropertyList result;
    static_cast<Base&>(result) = Base::Concatenate(other);
    return result;
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName,
                                        char const* value)
{
    // The header's using declaration keeps the record form visible beside these overloads.
    AddItem(CLyxaVariableProperty(name, type, enumName, value));
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value)
{
    AddItem(CLyxaVariableProperty(name, type, enumName, value));
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName,
                                        char const* value, bool required)
{
    AddItem(CLyxaVariableProperty(name, type, enumName, value, required));
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value,
                                        bool required)
{
    AddItem(CLyxaVariableProperty(name, type, enumName, value, required));
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName,
                                        char const* value, bool required, bool repeated)
{
    AddItem(CLyxaVariableProperty(name, type, enumName, value, required, repeated));
}

void CLyxaVariablePropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName, int value,
                                        bool required, bool repeated)
{
    AddItem(CLyxaVariableProperty(name, type, enumName, value, required, repeated));
}

// CLyxaFunctionPropertyList

void CLyxaFunctionPropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName,
                                        bool procedure)
{
    AddItem(CLyxaFunctionProperty(name, type, enumName, procedure));
}

void CLyxaFunctionPropertyList::AddItem(char const* name, Lyxa::DataType type, char const* enumName,
                                        bool procedure, CLyxaVariablePropertyList const* parameters)
{
    // Checked before the dereference below; a function without parameters uses the shorter
    // overload.
    if (!parameters)
        throw std::invalid_argument("A function record needs its parameter list.");
    AddItem(CLyxaFunctionProperty(name, type, enumName, procedure, *parameters));
}

// CLyxaViewTypePropertyList

void CLyxaViewTypePropertyList::AddItem(char const* name, CLyxaVariablePropertyList const& parameters)
{
    AddItem(CLyxaViewTypeProperty(name, parameters));
}
