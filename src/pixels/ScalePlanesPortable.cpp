/*
 * Hands out the header's kScalePlaneKernels, demanding no instruction-set extension.
 */
#include "pixels/ScalePlanes.h"

namespace Dravon {

CScalePlaneKernels const& PortableScalePlaneKernels() { return kScalePlaneKernels; }

} // namespace Dravon
