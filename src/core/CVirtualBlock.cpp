/*
 * Takes a block's memory from the installed allocator or the process heap; mFromHeap records
 * which, so the destructor gives it back to the same kind of source.
 */
#include "core/CVirtualBlock.h"

#include "core/CVirtualAllocator.h"
#include "core/Throw.h"
#include "plat/memory/Memory.h"

namespace Dravon {

CVirtualAllocator* CVirtualBlock::sAllocator = nullptr;

CVirtualBlock::CVirtualBlock(unsigned char sizeClass) : mClass(sizeClass)
{
    unsigned long const bytes = ClassBytes(sizeClass);
    if (sAllocator) {
        mData = static_cast<unsigned char*>(sAllocator->Allocate(static_cast<unsigned int>(bytes)));
    } else {
        mData = static_cast<unsigned char*>(plat::mem::Malloc(bytes));
        mFromHeap = true;
    }
    // A throw here skips the destructor, but mData is null then, so no memory is lost.
    RSThrowNull(mData);
}

CVirtualBlock::~CVirtualBlock()
{
    if (mFromHeap)
        plat::mem::Free(mData);
    else if (sAllocator)
        sAllocator->Free(mData);
}

void CVirtualBlock::SetAllocator(CVirtualAllocator* allocator)
{
    delete sAllocator;
    sAllocator = allocator;
}

} // namespace Dravon
