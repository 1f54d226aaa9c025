#pragma once

#include <type_traits>

#include "layout/CPaneBuilderBase.h"

namespace Dravon {

class CPane;

template <class T>
class CPaneBuilder;

// The builder of a pane class derives from the builder of the class's base,
// named by the class as T::Inherited (the pane builder when it names none),
// so a class that measures nothing differently inherits the measuring; the
// builder of CPane derives from CPaneBuilderBase.
template <class T, class = void>
struct PaneBuilderBaseOf {
    using type = CPaneBuilder<CPane>;
};

template <class T>
struct PaneBuilderBaseOf<T, std::void_t<typename T::Inherited>> {
    using type = CPaneBuilder<typename T::Inherited>;
};

// The builder of CPane adds the cushions to the defined width and height
// before it calculates; an undefined width it notes as measured from what
// the pane holds (LyxaNoteWidthFromContent).
template <>
class CPaneBuilder<CPane> : public CPaneBuilderBase {
public:
    using CPaneBuilderBase::CPaneBuilderBase;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

// Builds a T with its layout constructor (parent view, layout view).
template <class T>
class CPaneBuilder : public PaneBuilderBaseOf<T>::type {
    using Base = typename PaneBuilderBaseOf<T>::type;

public:
    using Base::Base;

    CView* Build(CView& parent, CExpressView& view) override { return new T(parent, view); }
};

} // namespace Dravon
