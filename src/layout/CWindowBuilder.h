#pragma once

#include "layout/CWindowBuilderBase.h"

namespace Dravon {

template <class T>
class CWindowBuilder;

// The builder of a window class derives from the builder of the class's
// base (T::Inherited), so a class that builds nothing differently inherits
// the finishing; the builder of CWindow derives from CWindowBuilderBase.
template <class T>
struct WindowBuilderBaseOf {
    using type = CWindowBuilder<typename T::Inherited>;
};

template <>
struct WindowBuilderBaseOf<CWindow> {
    using type = CWindowBuilderBase;
};

// Builds a T with its layout constructor (owner, layout view).
template <class T>
class CWindowBuilder : public WindowBuilderBaseOf<T>::type {
    using Base = typename WindowBuilderBaseOf<T>::type;

public:
    using Base::Base;

    CWindow* Build(CExecutable* owner, CExpressView& view) override { return new T(owner, view); }
};

} // namespace Dravon
