#pragma once

#include <memory>
#include <optional>
#include <string>

// The user's locale as the platform reports it: here, the characters that
// write numbers.
namespace plat::text {

struct Locale {
    // Absent when the locale does not define the value as a string.
    std::optional<std::u16string> decimalSeparator;
    std::optional<std::u16string> groupingSeparator;
};

// A copy of the user's current locale; null when none is available. In use
// it is read from the environment's numeric locale (LC_ALL, LC_NUMERIC,
// LANG), never from the process's own setlocale, so a program that switches
// its C locale does not change what the user chose; tests replace it
// (plat/testing/Locale.h).
std::unique_ptr<Locale> CopyCurrentLocale();

} // namespace plat::text
