#pragma once

#include <cassert>
#include <cstring>

#include "core/Allocation.h"
#include "core/CBlock.h"

namespace Dravon {

// The length of a zero-terminated name; 0 for a null pointer.
unsigned int SymbolLength(char const* name);

// The bucket of `length` bytes among `buckets` (not 0): the bytes read as one
// big base-256 number, reduced modulo the bucket count after every byte, so
// the running value never overflows for bucket counts up to 2^24. A null
// pointer or a length of 0 gives bucket 0.
unsigned int HashIndex(void const* bytes, unsigned int length, unsigned int buckets);

// A dictionary keyed by names: a fixed array of buckets, each the head of a
// singly linked chain of entries.
//
//   buckets  [0] -> entry -> entry -> null
//            [1] -> null
//            [2] -> entry -> null
//            ...
//
// An entry owns a zero-terminated copy of its name (ObjAlloc'd at length + 1
// bytes) and its value. A new entry goes to the head of its chain, so within
// a bucket the newest entry is found first. Entries are only ever added or
// replaced, never removed one by one.
//
// The string table, the identifier name table and the builder registry are
// such tables, all of 1021 buckets.
template <class T>
class CSymbolTable {
public:
    static constexpr unsigned int kBuckets = 1021;

    struct Entry {
        Entry* next;
        char* name;
        unsigned int length;
        T value;
    };

    explicit CSymbolTable(unsigned int buckets = kBuckets) : mBucketCount(buckets)
    {
        assert(buckets != 0);
        mBuckets.Allocate(static_cast<unsigned long>(buckets) * sizeof(Entry*), 0);
    }

    // Same bucket count; each chain copied in its order, values copied.
    CSymbolTable(CSymbolTable const& source) : mBucketCount(source.mBucketCount)
    {
        mBuckets.Allocate(static_cast<unsigned long>(mBucketCount) * sizeof(Entry*), 0);
        try {
            CopyChains(source);
        } catch (...) {
            RemoveAll();
            throw;
        }
    }

    CSymbolTable& operator=(CSymbolTable const& source)
    {
        if (this == &source)
            return *this;
        RemoveAll();
        mBuckets.Resize(static_cast<unsigned long>(source.mBucketCount) * sizeof(Entry*), 0);
        mBucketCount = source.mBucketCount;
        CopyChains(source);
        return *this;
    }

    ~CSymbolTable() { RemoveAll(); }

    unsigned int BucketCount() const { return mBucketCount; }
    // The head of a bucket's chain, for walks in bucket and chain order.
    Entry const* Bucket(unsigned int index) const { return mBuckets.Data()[index]; }

    // The value recorded under a name, or null.
    T* Lookup(char const* name) { return Value(Find(name)); }
    T const* Lookup(char const* name) const { return Value(Find(name)); }
    // The same for a name of `length` bytes, which may hold zero bytes.
    T const* Lookup(char const* name, unsigned int length) const
    {
        return Value(Find(name, length, HashIndex(name, length, mBucketCount)));
    }

    // Records a value under a name. An existing entry takes the value only
    // when `replace` is set. Answers whether an entry was added or replaced.
    bool Insert(char const* name, T const& value, bool replace)
    {
        unsigned int const length = SymbolLength(name);
        unsigned int const bucket = HashIndex(name, length, mBucketCount);
        if (Entry* entry = Find(name, length, bucket)) {
            if (!replace)
                return false;
            entry->value = value;
            return true;
        }
        Entry* entry = NewEntry(name, length, value);
        entry->next = mBuckets.Data()[bucket];
        mBuckets.Data()[bucket] = entry;
        return true;
    }

    // Frees every entry with its name; the buckets stay, empty.
    void RemoveAll()
    {
        for (unsigned int i = 0; i < mBucketCount; ++i) {
            Entry* entry = mBuckets.Data()[i];
            mBuckets.Data()[i] = nullptr;
            while (entry) {
                Entry* next = entry->next;
                DeleteEntry(entry);
                entry = next;
            }
        }
    }

private:
    Entry* Find(char const* name) const
    {
        unsigned int const length = SymbolLength(name);
        return Find(name, length, HashIndex(name, length, mBucketCount));
    }

    // Lengths first, then the bytes from the last towards the first (names
    // of one family tend to share their beginnings).
    Entry* Find(char const* name, unsigned int length, unsigned int bucket) const
    {
        for (Entry* entry = mBuckets.Data()[bucket]; entry; entry = entry->next) {
            if (entry->length != length)
                continue;
            unsigned int i = length;
            while (i > 0 && entry->name[i - 1] == name[i - 1])
                --i;
            if (i == 0)
                return entry;
        }
        return nullptr;
    }

    static T* Value(Entry* entry) { return entry ? &entry->value : nullptr; }

    static Entry* NewEntry(char const* name, unsigned int length, T const& value)
    {
        auto* copy = static_cast<char*>(ObjAlloc(static_cast<unsigned long>(length) + 1));
        if (length != 0)
            std::memcpy(copy, name, length);
        copy[length] = 0;
        try {
            return new Entry{nullptr, copy, length, value};
        } catch (...) {
            ObjFree(copy, static_cast<unsigned long>(length) + 1);
            throw;
        }
    }

    static void DeleteEntry(Entry* entry)
    {
        ObjFree(entry->name, static_cast<unsigned long>(entry->length) + 1);
        delete entry;
    }

    void CopyChains(CSymbolTable const& source)
    {
        for (unsigned int i = 0; i < mBucketCount; ++i) {
            Entry** tail = &mBuckets.Data()[i];
            for (Entry const* entry = source.Bucket(i); entry; entry = entry->next) {
                *tail = NewEntry(entry->name, entry->length, entry->value);
                tail = &(*tail)->next;
            }
        }
    }

    unsigned int mBucketCount;
    CArray<Entry*, CObjectBlock> mBuckets;
};

} // namespace Dravon
