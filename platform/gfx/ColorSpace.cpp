/*
 * Makes colour space objects through three factories that differ only in the model and the generic
 * flag they pass, each returning a new object on every call.
 */
#include "plat/gfx/ColorSpace.h"

namespace plat::gfx {

ColorSpace::ColorSpace(Model model, bool generic) : Object(ObjectKind::ColorSpace), m_model(model), m_generic(generic) { }

Ref<ColorSpace> ColorSpace::CreateDeviceGray() { return Ref<ColorSpace>::Adopt(new ColorSpace(Model::Gray, false)); }
Ref<ColorSpace> ColorSpace::CreateDeviceRGB() { return Ref<ColorSpace>::Adopt(new ColorSpace(Model::RGB, false)); }
Ref<ColorSpace> ColorSpace::CreateGenericRGB() { return Ref<ColorSpace>::Adopt(new ColorSpace(Model::RGB, true)); }

} // namespace plat::gfx
