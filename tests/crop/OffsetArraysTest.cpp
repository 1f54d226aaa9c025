/*
 * Exercises allocators whose vectors and matrices are indexed over a caller's own inclusive range,
 * which may start below or above 0. The tests fill blocks, read them back, compare element
 * addresses and free each block with the bounds it was allocated with. Inverted ranges and null
 * pointers are covered as well.
 */
#include <gtest/gtest.h>

#include "crop/OffsetArrays.h"

namespace CropPhotos {
namespace {

TEST(OffsetArrays, VectorsAreAddressedOverTheirRange)
{
    float* const v = vector(1, 3);
    ASSERT_NE(v, nullptr);
    v[1] = 1.5f;
    v[2] = 2.5f;
    v[3] = 3.5f;
    EXPECT_EQ(&v[3] - &v[1], 2);
    free_vector(v, 1, 3);

    // Ranges below 0, across it, and far above it; ASan checks every entry.
    struct Range {
        // Both ends are included, so {-4, -2} holds three entries and {0, 0} holds one.
        int nl;
        int nh;
    } const ranges[] = {{0, 0}, {-4, -2}, {-3, 5}, {1000, 1003}, {-7, -7}};
    for (Range const range : ranges) {
        SCOPED_TRACE(std::to_string(range.nl) + ".." + std::to_string(range.nh));
        double* const d = dvector(range.nl, range.nh);
        int* const i = ivector(range.nl, range.nh);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(i, nullptr);
        for (int k = range.nl; k <= range.nh; ++k) {
            d[k] = k * 0.5;
            i[k] = -k;
        }
        // Reading waits until every entry is written, so two indices sharing storage would show up
        // as an overwritten value.
        for (int k = range.nl; k <= range.nh; ++k) {
            EXPECT_EQ(d[k], k * 0.5);
            EXPECT_EQ(i[k], -k);
        }
        free_dvector(d, range.nl, range.nh);
        free_ivector(i, range.nl, range.nh);
    }
}

TEST(OffsetArrays, EmptyOrInvertedRangesGiveNull)
{
    EXPECT_EQ(vector(3, 2), nullptr);
    EXPECT_EQ(dvector(0, -1), nullptr);
    EXPECT_EQ(ivector(10, -10), nullptr);
    // One empty dimension is enough: here the rows run 2..1, in the next line the columns run
    // 5..4.
    EXPECT_EQ(matrix_contiguous(2, 1, 0, 4), nullptr);
    EXPECT_EQ(dmatrix_contiguous(1, 2, 5, 4), nullptr);
    free_vector(nullptr, 1, 3);
    free_dmatrix_contiguous(nullptr, 1, 2, 0, 4);
}

TEST(OffsetArrays, MatrixRowsLieOneAfterAnother)
{
    double** const m = dmatrix_contiguous(1, 2, 0, 4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m[1][4] + 1, &m[2][0]);
    // Five columns per row put the last entry of row 2 at 5 + 4 = 9 entries past the first of row
    // 1.
    EXPECT_EQ(&m[2][4] - &m[1][0], 9);
    free_dmatrix_contiguous(m, 1, 2, 0, 4);

    // Column ranges above, across and below 0.
    struct Case {
        int nrl, nrh, ncl, nch;
    } const cases[] = {{0, 3, 2, 5}, {-2, 1, -3, 3}, {5, 6, -4, -2}, {1, 1, 1, 1}};
    for (Case const c : cases) {
        SCOPED_TRACE(std::to_string(c.nrl) + ".." + std::to_string(c.nrh) + " x " + std::to_string(c.ncl) + ".."
                     + std::to_string(c.nch));
        float** const f = matrix_contiguous(c.nrl, c.nrh, c.ncl, c.nch);
        int** const n = imatrix_contiguous(c.nrl, c.nrh, c.ncl, c.nch);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(n, nullptr);
        int const columns = c.nch - c.ncl + 1;
        for (int r = c.nrl; r <= c.nrh; ++r) {
            for (int col = c.ncl; col <= c.nch; ++col) {
                f[r][col] = float(r * 100 + col);
                n[r][col] = r * 100 + col;
                // For {-2, 1, -3, 3} a row has 7 columns, so n[0][1] must lie 2 * 7 + 4 = 18
                // entries past n[-2][-3].
                EXPECT_EQ(&n[r][col] - &n[c.nrl][c.ncl], (r - c.nrl) * columns + (col - c.ncl));
            }
        }
        for (int r = c.nrl; r <= c.nrh; ++r)
            for (int col = c.ncl; col <= c.nch; ++col)
                EXPECT_EQ(f[r][col], float(r * 100 + col));
        free_matrix_contiguous(f, c.nrl, c.nrh, c.ncl, c.nch);
        free_imatrix_contiguous(n, c.nrl, c.nrh, c.ncl, c.nch);
    }
}

} // namespace
} // namespace CropPhotos
