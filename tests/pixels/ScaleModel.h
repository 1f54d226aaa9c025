#pragma once

#include <type_traits>

#include "pixels/FScaleHint.h"

// A slow model of the scale arithmetic, sample by sample, for the tests of
// the row and plane kernels. It is written from the formulas, not from the
// kernels: each destination sample is computed on its own from absolute
// source indices. Sources that use it are compiled without floating-point
// contraction, as the kernels are.
namespace dravon_test {

using Dravon::FScaleHint;

template <class T>
constexpr bool kFloat = std::is_same_v<T, float>;

// A double back to a sample: + 0.5 and truncated (low bits kept) for 8 and
// 16 bits, rounded for float.
template <class T>
T ModelOut(double v)
{
    if constexpr (kFloat<T>)
        return static_cast<float>(v);
    else
        return static_cast<T>(static_cast<int>(v + 0.5));
}

// An end sample of a horizontal average times its weight: in float for
// float samples, in double for the others.
template <class T>
double ModelEnd(float weight, T v)
{
    if constexpr (kFloat<T>)
        return static_cast<double>(weight * v);
    else
        return static_cast<double>(weight) * static_cast<double>(v);
}

// Horizontal area average; at(k) is source sample k.
template <class T, class At>
T ModelShrink(At at, FScaleHint const& hint, double factor)
{
    double acc = ModelEnd<T>(hint.firstWeight, at(hint.first));
    if (hint.first < hint.last) {
        for (int k = hint.first + 1; k < hint.last; ++k)
            acc += static_cast<double>(at(k));
        acc += ModelEnd<T>(hint.lastWeight, at(hint.last));
    }
    return ModelOut<T>(acc * factor);
}

// Horizontal interpolation between sample first and the one after it.
template <class T, class At>
T ModelGrow(At at, FScaleHint const& hint)
{
    if (hint.first >= hint.last)
        return at(hint.first);
    T const a = at(hint.first);
    T const n = at(hint.first + 1);
    if constexpr (kFloat<T>)
        return hint.lastWeight * n + hint.firstWeight * a;
    else
        return ModelOut<T>(static_cast<double>(hint.lastWeight) * n + static_cast<double>(hint.firstWeight) * a);
}

// One vertical accumulation step.
inline void ModelAdd(double& acc, double sample, double weight)
{
    if (weight > 0)
        acc = weight < 1 ? sample * weight + acc : sample + acc;
}

// Vertical interpolation of two different rows' samples.
template <class T>
T ModelBlend(T a, T b, double weightA, double weightB)
{
    return ModelOut<T>(static_cast<double>(b) * weightB + static_cast<double>(a) * weightA);
}

} // namespace dravon_test
