#pragma once

#include <cstddef>

#include "plat/gfx/Object.h"

namespace plat::gfx {

// A colour space: device grey, device RGB, or generic RGB, which the stand-in
// draws exactly as device RGB (no colour matching anywhere). Counted.
class ColorSpace : public Object {
public:
    enum class Model { Gray, RGB };

    static Ref<ColorSpace> CreateDeviceGray();
    static Ref<ColorSpace> CreateDeviceRGB();
    static Ref<ColorSpace> CreateGenericRGB();

    Model GetModel() const { return m_model; }
    std::size_t NumberOfComponents() const { return m_model == Model::Gray ? 1 : 3; }
    bool IsGeneric() const { return m_generic; }

private:
    ColorSpace(Model model, bool generic);

    Model m_model;
    bool m_generic;
};

} // namespace plat::gfx
