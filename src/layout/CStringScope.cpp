/*
 * Implements the string store: AddString advances a cursor through the newest block and allocates
 * another when text and NUL do not fit.
 */
#include "layout/CStringScope.h"

#include <algorithm>
#include <cstring>

CStringScope::~CStringScope() = default;

char* CStringScope::AddString(char const* text, unsigned int length)
{
    std::size_t const needed = std::size_t(length) + 1;
    if (mRemaining < needed) {
        std::size_t const size = std::max<std::size_t>(needed, kBlockSize);
        mBlocks.push_back(std::make_unique<char[]>(size));
        mCursor = mBlocks.back().get();
        mRemaining = static_cast<unsigned int>(size);
    }
    char* const copy = mCursor;
    // With length 0 the text is not read, so it may be null.
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    mCursor += needed;
    mRemaining -= static_cast<unsigned int>(needed);
    return copy;
}
