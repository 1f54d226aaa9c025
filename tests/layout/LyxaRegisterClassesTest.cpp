#include "layout/LyxaRegisterClasses.h"

#include <gtest/gtest.h>

#include "core/Framework.h"

namespace Dravon {
namespace {

// Linking the library is enough: nothing here names the registrar.
TEST(LyxaRegisterClasses, InstalledInTheStartUpByLinkingTheLibrary)
{
    ClassRegistrar const installed = SetClassRegistrar(nullptr);
    EXPECT_EQ(installed, &LyxaRegisterClasses);
    SetClassRegistrar(installed);
}

} // namespace
} // namespace Dravon
