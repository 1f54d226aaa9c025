#pragma once

namespace CropPhotos {

// Numeric arrays and matrices whose index ranges need not start at 0.
//
// An offset array for [nl, nh] is a pointer p with p[nl] .. p[nh] the
// nh - nl + 1 entries of one block. The block also spans index 0, so that p
// itself points into it (an array for [5, 7] holds eight entries); an empty
// or inverted range, or a block that cannot be had, gives null.
//
// An offset matrix for rows [nrl, nrh] and columns [ncl, nch] is an offset
// array of row pointers over one contiguous block of rows laid one after
// another, so m[r][c] for c in [ncl, nch] and m[r + 1][ncl] directly follows
// m[r][nch]. The block has room before its first row and after its last
// (for columns that do not span 0), so that every row pointer points into
// it.
//
// Every block comes from non-throwing allocation. The free functions take
// the ranges the array was made with, and accept null.
float* vector(int nl, int nh);
double* dvector(int nl, int nh);
int* ivector(int nl, int nh);
void free_vector(float* v, int nl, int nh);
void free_dvector(double* v, int nl, int nh);
void free_ivector(int* v, int nl, int nh);

float** matrix_contiguous(int nrl, int nrh, int ncl, int nch);
double** dmatrix_contiguous(int nrl, int nrh, int ncl, int nch);
int** imatrix_contiguous(int nrl, int nrh, int ncl, int nch);
void free_matrix_contiguous(float** m, int nrl, int nrh, int ncl, int nch);
void free_dmatrix_contiguous(double** m, int nrl, int nrh, int ncl, int nch);
void free_imatrix_contiguous(int** m, int nrl, int nrh, int ncl, int nch);

} // namespace CropPhotos
