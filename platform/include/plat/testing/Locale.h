#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include "plat/text/Locale.h"

// Test control of the user's locale (plat/text/Locale.h).
namespace plat::testing {

// CopyCurrentLocale answers a copy of this record from now on.
void SetUserLocale(plat::text::Locale const& locale);
// CopyCurrentLocale answers null: no locale is available.
void SetNoUserLocale();
// Back to the locale of the environment.
void ResetUserLocale();

} // namespace plat::testing
