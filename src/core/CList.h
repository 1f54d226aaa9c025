#pragma once

#include "core/CBlock.h"

namespace Dravon {

// An ordered list of pointers to T kept in a block of kind B. The list owns
// none of the objects; growth is the number of entries the block grows by.
template <class T, class B = CObjectBlock>
class CList {
public:
    explicit CList(unsigned long growth = 1) : mEntries(0ul, growth * sizeof(T*)) {}
    CList(CList const&) = delete;
    CList& operator=(CList const&) = delete;

    unsigned long Count() const { return mEntries.Count(); }
    bool IsEmpty() const { return Count() == 0; }
    T* operator[](unsigned long index) const { return mEntries.Data()[index]; }
    T* First() const { return IsEmpty() ? nullptr : (*this)[0]; }
    T* Last() const { return IsEmpty() ? nullptr : (*this)[Count() - 1]; }

    // The index of the first occurrence of item, -1 when absent.
    long IndexOf(T const* item) const
    {
        for (unsigned long i = 0; i < Count(); ++i)
            if ((*this)[i] == item)
                return long(i);
        return -1;
    }
    bool Contains(T const* item) const { return IndexOf(item) >= 0; }

    // Growing may throw the allocator's out-of-memory error; the list is
    // then unchanged.
    void Append(T* item) { Insert(Count(), item); }
    void Insert(unsigned long index, T* item) { mEntries.Insert(index * sizeof(T*), &item, 0, sizeof(T*)); }

    T* RemoveAt(unsigned long index)
    {
        T* const item = (*this)[index];
        mEntries.Remove(index * sizeof(T*), sizeof(T*));
        return item;
    }
    // Removes the first occurrence; answers whether there was one.
    bool Remove(T const* item)
    {
        long const index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(static_cast<unsigned long>(index));
        return true;
    }
    void Clear() { mEntries.BaseFree(); }

private:
    CArray<T*, B> mEntries;
};

} // namespace Dravon
