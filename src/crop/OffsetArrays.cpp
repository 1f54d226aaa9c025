#include "crop/OffsetArrays.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace CropPhotos {

namespace {

// A block of n entries, or null when n is not positive, too large to count
// in bytes, or not to be had.
template <class T>
T* NewBlock(std::int64_t n)
{
    if (n <= 0 || std::uint64_t(n) > PTRDIFF_MAX / sizeof(T))
        return nullptr;
    return new (std::nothrow) T[std::size_t(n)];
}

// The array for [nl, nh] points |min(nl, 0)| entries into its block.
template <class T>
T* NewOffsetArray(int nl, int nh)
{
    if (nh < nl)
        return nullptr;
    std::int64_t const low = std::min(nl, 0);
    std::int64_t const high = std::max(nh, 0);
    T* const block = NewBlock<T>(high - low + 1);
    return block != nullptr ? block - low : nullptr;
}

template <class T>
void FreeOffsetArray(T* v, int nl, int /*nh*/)
{
    if (v != nullptr)
        delete[] (v + std::min(nl, 0));
}

// Room before the first row for columns that start above 0, and after the
// last row for columns that end below -1, so that every row pointer (row
// start - ncl) lies in the block.
std::int64_t LeadingRoom(int ncl) { return std::max(ncl, 0); }
std::int64_t TrailingRoom(int nch) { return std::max<std::int64_t>(0, -std::int64_t(nch) - 1); }

template <class T>
T** NewOffsetMatrix(int nrl, int nrh, int ncl, int nch)
{
    if (nrh < nrl || nch < ncl)
        return nullptr;
    std::int64_t const rows = std::int64_t(nrh) - nrl + 1;
    std::int64_t const columns = std::int64_t(nch) - ncl + 1;
    std::int64_t const lead = LeadingRoom(ncl);
    // Rows and columns are each below 2^33: test the product before forming it.
    if (rows > (PTRDIFF_MAX / std::int64_t(sizeof(T))) / columns)
        return nullptr;
    T** const m = NewOffsetArray<T*>(nrl, nrh);
    if (m == nullptr)
        return nullptr;
    T* const block = NewBlock<T>(lead + rows * columns + TrailingRoom(nch));
    if (block == nullptr) {
        FreeOffsetArray(m, nrl, nrh);
        return nullptr;
    }
    T* const first = block + lead;
    for (std::int64_t row = 0; row < rows; ++row)
        m[nrl + row] = first + row * columns - ncl;
    return m;
}

template <class T>
void FreeOffsetMatrix(T** m, int nrl, int nrh, int ncl, int /*nch*/)
{
    if (m == nullptr)
        return;
    if (m[nrl] != nullptr)
        delete[] (m[nrl] + ncl - LeadingRoom(ncl));
    FreeOffsetArray(m, nrl, nrh);
}

} // namespace

float* vector(int nl, int nh) { return NewOffsetArray<float>(nl, nh); }
double* dvector(int nl, int nh) { return NewOffsetArray<double>(nl, nh); }
int* ivector(int nl, int nh) { return NewOffsetArray<int>(nl, nh); }
void free_vector(float* v, int nl, int nh) { FreeOffsetArray(v, nl, nh); }
void free_dvector(double* v, int nl, int nh) { FreeOffsetArray(v, nl, nh); }
void free_ivector(int* v, int nl, int nh) { FreeOffsetArray(v, nl, nh); }

float** matrix_contiguous(int nrl, int nrh, int ncl, int nch) { return NewOffsetMatrix<float>(nrl, nrh, ncl, nch); }
double** dmatrix_contiguous(int nrl, int nrh, int ncl, int nch) { return NewOffsetMatrix<double>(nrl, nrh, ncl, nch); }
int** imatrix_contiguous(int nrl, int nrh, int ncl, int nch) { return NewOffsetMatrix<int>(nrl, nrh, ncl, nch); }
void free_matrix_contiguous(float** m, int nrl, int nrh, int ncl, int nch) { FreeOffsetMatrix(m, nrl, nrh, ncl, nch); }
void free_dmatrix_contiguous(double** m, int nrl, int nrh, int ncl, int nch)
{
    FreeOffsetMatrix(m, nrl, nrh, ncl, nch);
}
void free_imatrix_contiguous(int** m, int nrl, int nrh, int ncl, int nch) { FreeOffsetMatrix(m, nrl, nrh, ncl, nch); }

} // namespace CropPhotos
