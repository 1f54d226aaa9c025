#pragma once

#include <type_traits>

#include "layout/CWindowBuilderBase.h"

namespace Dravon {

template <class T>
class CWindowBuilder;

// The builder of a window class derives from the builder of the class's
// base, named by the class as T::Inherited (the window builder when it
// names none), so a class that builds nothing differently inherits the
// finishing; the builder of CWindow derives from CWindowBuilderBase.
template <class T, class = void>
struct WindowBuilderBaseOf {
    using type = CWindowBuilder<CWindow>;
};

template <class T>
struct WindowBuilderBaseOf<T, std::void_t<typename T::Inherited>> {
    using type = CWindowBuilder<typename T::Inherited>;
};

template <>
struct WindowBuilderBaseOf<CWindow, void> {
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
