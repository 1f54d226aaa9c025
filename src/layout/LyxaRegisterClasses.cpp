#include "layout/LyxaRegisterClasses.h"

#include "core/Framework.h"

namespace Dravon {

// No view class has a builder yet: each one the view tree and the controls
// add is touched here.
void LyxaRegisterClasses() {}

namespace {

// Installs the registration in the core's start-up while the library loads.
struct Registrar {
    Registrar() { SetClassRegistrar(&LyxaRegisterClasses); }
} const gRegistrar;

} // namespace
} // namespace Dravon
