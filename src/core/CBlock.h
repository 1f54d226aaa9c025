#pragma once

#include "core/Allocation.h"

namespace Dravon {

// A growable run of bytes that knows its length. Storage is held in steps of
// the block's granule: the capacity for a size is Pad(size, granule), and the
// allocator is asked only when that capacity changes, so a size change within
// one granule only rewrites the size.
//
// The three kinds differ only in the allocator behind BlockAlloc and
// BlockFree: CObjectBlock (Obj*), CMemoryBlock (Mem*), CPointerBlock (Ptr*).
//
// No operation checks its offsets and counts; callers keep every range within
// the size (debug builds assert it).
class CBlock {
public:
    virtual ~CBlock() = default;

    CBlock& operator=(CBlock const& source);

    unsigned char* Data() { return mData; }
    unsigned char const* Data() const { return mData; }
    unsigned long Size() const { return mSize; }
    unsigned long Granule() const { return mGranule; }

    static unsigned long Pad(unsigned long value, unsigned long granule);

    void BaseAlloc(unsigned long size, bool keep);
    void BaseFree();

    void Allocate(unsigned long size, unsigned char fill);
    void Resize(unsigned long size, unsigned char fill);
    void Assign(CBlock const& source, unsigned long offset, unsigned long count);
    void Assign(void const* source, unsigned long offset, unsigned long count);
    void Shrink(unsigned long count);

    void Get(unsigned long offset, unsigned long count, CBlock& target, unsigned long targetOffset) const;
    void Get(unsigned long offset, unsigned long count, void* target, unsigned long targetOffset) const;
    void Set(unsigned long offset, unsigned long count, CBlock const& source, unsigned long sourceOffset);
    void Set(unsigned long offset, unsigned long count, void const* source, unsigned long sourceOffset);
    void Fill(unsigned long offset, unsigned long count, unsigned char value);

    void Add(unsigned long offset, unsigned long count);
    void Add(unsigned long offset, unsigned long count, unsigned char fill);
    void Remove(unsigned long offset, unsigned long count);
    void Insert(unsigned long offset, CBlock const& source, unsigned long sourceOffset, unsigned long count);
    void Insert(unsigned long offset, void const* source, unsigned long sourceOffset, unsigned long count);
    void Extract(unsigned long offset, unsigned long count, CBlock& target);
    void Extract(unsigned long offset, unsigned long count, CBlock& target, unsigned long targetOffset);
    void Extract(unsigned long offset, unsigned long count, void* target, unsigned long targetOffset);

    bool Equals(CBlock const& other) const;

protected:
    explicit CBlock(unsigned long granule) : mGranule(granule == 0 ? 1 : granule) {}
    CBlock(CBlock const&) = delete;

    // Storage of `capacity` bytes in place of `oldCapacity`: keep preserves
    // the first min(old, new) bytes. The result becomes the data pointer.
    virtual void BlockAlloc(unsigned long capacity, unsigned long oldCapacity, bool keep) = 0;
    // Gives the storage of `capacity` bytes back and sets the data null.
    virtual void BlockFree(unsigned long capacity) = 0;

    unsigned char* mData = nullptr;

private:
    unsigned long mSize = 0;
    unsigned long mGranule;
};

// The allocators behind the three kinds.
struct CObjectAllocator {
    static void* Resize(void* p, unsigned long old, unsigned long n) { return ObjResize(p, old, n); }
    static void* Reallocate(void* p, unsigned long old, unsigned long n) { return ObjReallocate(p, old, n); }
    static void Free(void* p, unsigned long capacity) { ObjFree(p, capacity); }
};
struct CMemoryAllocator {
    static void* Resize(void* p, unsigned long, unsigned long n) { return MemResize(p, n); }
    static void* Reallocate(void* p, unsigned long, unsigned long n) { return MemReallocate(p, n); }
    static void Free(void* p, unsigned long) { MemFree(p); }
};
struct CPointerAllocator {
    static void* Resize(void* p, unsigned long, unsigned long n) { return PtrResize(p, n); }
    static void* Reallocate(void* p, unsigned long, unsigned long n) { return PtrReallocate(p, n); }
    static void Free(void* p, unsigned long) { PtrFree(p); }
};

// The constructors and the allocator glue all three kinds share.
template <class Allocator>
class CBlockOf : public CBlock {
public:
    CBlockOf() : CBlock(1) {}
    explicit CBlockOf(unsigned long size) : CBlockOf(size, 1ul) {}
    CBlockOf(unsigned long size, unsigned long granule) : CBlock(granule) { Filled([&] { BaseAlloc(size, false); }); }
    CBlockOf(unsigned long size, unsigned char fill, unsigned long granule) : CBlock(granule)
    {
        Filled([&] { Allocate(size, fill); });
    }
    CBlockOf(void const* source, unsigned long offset, unsigned long count, unsigned long granule) : CBlock(granule)
    {
        Filled([&] { Assign(source, offset, count); });
    }
    CBlockOf(CBlock const& source) : CBlockOf(source, 0, source.Size(), source.Granule()) {}
    CBlockOf(CBlock const& source, unsigned long granule) : CBlockOf(source, 0, source.Size(), granule) {}
    CBlockOf(CBlock const& source, unsigned long offset, unsigned long count)
        : CBlockOf(source, offset, count, source.Granule())
    {
    }
    CBlockOf(CBlock const& source, unsigned long offset, unsigned long count, unsigned long granule)
        : CBlock(granule)
    {
        Filled([&] { CBlock::Assign(source, offset, count); });
    }
    CBlockOf(CBlockOf const& source) : CBlockOf(static_cast<CBlock const&>(source)) {}

    ~CBlockOf() override { BaseFree(); }

    using CBlock::operator=;
    CBlockOf& operator=(CBlockOf const& source)
    {
        CBlock::operator=(source);
        return *this;
    }

protected:
    void BlockAlloc(unsigned long capacity, unsigned long oldCapacity, bool keep) override
    {
        mData = static_cast<unsigned char*>(keep ? Allocator::Resize(mData, oldCapacity, capacity)
                                                 : Allocator::Reallocate(mData, oldCapacity, capacity));
    }
    void BlockFree(unsigned long capacity) override
    {
        if (unsigned char* old = mData) {
            mData = nullptr;
            Allocator::Free(old, capacity);
        }
    }

private:
    // Runs a constructor's fill; when it throws, frees what was taken (the
    // destructor does not run for a constructor that throws).
    template <class Fill>
    void Filled(Fill fill)
    {
        try {
            fill();
        } catch (...) {
            BaseFree();
            throw;
        }
    }
};

class CObjectBlock : public CBlockOf<CObjectAllocator> {
public:
    using CBlockOf::CBlockOf;
    using CBlockOf::operator=;
};

class CMemoryBlock : public CBlockOf<CMemoryAllocator> {
public:
    using CBlockOf::CBlockOf;
    using CBlockOf::operator=;
};

class CPointerBlock : public CBlockOf<CPointerAllocator> {
public:
    using CBlockOf::CBlockOf;
    using CBlockOf::operator=;
};

// A block of kind B seen as an array of T; counts passed to the block's
// operations are in bytes.
template <class T, class B>
class CArray : public B {
public:
    using B::B;
    using B::operator=;

    T* Data() { return reinterpret_cast<T*>(B::Data()); }
    T const* Data() const { return reinterpret_cast<T const*>(B::Data()); }
    unsigned long Count() const { return B::Size() / sizeof(T); }
};

} // namespace Dravon
