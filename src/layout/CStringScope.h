#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// An append-only store of NUL-terminated strings: the names and string values
// of layout variables. Strings are carved from blocks of 3,900 bytes, so the
// many short names of a layout text cost one allocation per block; a string
// that does not fit in what is left of the newest block starts a new block
// (of its own size when larger) and the rest of the old block stays unused:
//
//   block 0: |name\0|x\0|title\0| ...unused...|
//   block 1: |a longer string\0|gap\0|         |   <- cursor, remaining
//
// Every string stays at its address until the store is destroyed.
class CStringScope {
public:
    static constexpr unsigned int kBlockSize = 3900;

    CStringScope() = default;
    CStringScope(CStringScope const&) = delete;
    CStringScope& operator=(CStringScope const&) = delete;
    ~CStringScope();

    // Copies length bytes of text and a NUL; returns the copy.
    char* AddString(char const* text, unsigned int length);

    // The number of blocks made so far, and the free bytes of the newest.
    std::size_t BlockCount() const { return mBlocks.size(); }
    unsigned int Remaining() const { return mRemaining; }

private:
    std::vector<std::unique_ptr<char[]>> mBlocks;
    char* mCursor = nullptr;
    unsigned int mRemaining = 0;
};
