#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include <string_view>

// Test control of the user's defaults (plat/sys/UserDefaults.h).
namespace plat::testing {

void SetUserDefault(std::string_view key, double value);
void RemoveUserDefault(std::string_view key);
void ClearUserDefaults();

} // namespace plat::testing
