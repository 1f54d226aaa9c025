#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace CropPhotos::detail {

// Blocks of the analysis's work stacks, from non-throwing allocation.
void* AllocateStackBlock(std::size_t bytes);
void FreeStackBlock(void* block);
// For tests: the kth block allocation from now (1 = the next) fails; 0
// makes none fail.
void FailStackBlockAllocation(int k);

// A last-in first-out stack without a fixed limit, for the seed fills' work
// lists: it grows in blocks of N items and gives them back as it shrinks,
// keeping one spare so that a stack that breathes across a block's edge does
// not allocate at every step. Nothing throws: a push that needs a block that
// cannot be had answers false and leaves the stack as it was.
template <class T, int N>
class BlockStack {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    BlockStack() = default;
    ~BlockStack()
    {
        while (mTop != nullptr)
            Release(mTop);
        if (mSpare != nullptr)
            FreeStackBlock(mSpare);
    }
    BlockStack(BlockStack const&) = delete;
    BlockStack& operator=(BlockStack const&) = delete;

    bool Empty() const { return mTop == nullptr; }
    T const& Top() const { return mTop->items[mTop->count - 1]; }

    bool Push(T const& item)
    {
        if (mTop == nullptr || mTop->count == N) {
            Block* block = mSpare;
            mSpare = nullptr;
            if (block == nullptr) {
                void* const memory = AllocateStackBlock(sizeof(Block));
                if (memory == nullptr)
                    return false;
                block = new (memory) Block;
            }
            block->below = mTop;
            block->count = 0;
            mTop = block;
        }
        mTop->items[mTop->count++] = item;
        return true;
    }

    // Empties the stack; a block stays as the spare.
    void Clear()
    {
        while (mTop != nullptr)
            Release(mTop);
    }

    T Pop()
    {
        T const item = mTop->items[--mTop->count];
        if (mTop->count == 0)
            Release(mTop);
        return item;
    }

private:
    struct Block {
        Block* below;
        int count;
        T items[N];
    };

    // Takes the top block off: it becomes the spare, or goes back when there
    // is one already.
    void Release(Block* block)
    {
        mTop = block->below;
        if (mSpare == nullptr) {
            mSpare = block;
            return;
        }
        block->~Block();
        FreeStackBlock(block);
    }

    Block* mTop = nullptr;
    Block* mSpare = nullptr;
};

} // namespace CropPhotos::detail
