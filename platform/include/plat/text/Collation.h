#pragma once

#include <cstddef>
#include <cstdint>

// Collation of UTF-16 text with the platform's option bits, over ICU
// collators (one per option set, made on first use and kept).
namespace plat::text {

enum : std::uint32_t {
    kCollateComposeInsensitive = 1u << 1,
    kCollateWidthInsensitive = 1u << 2,
    kCollateCaseInsensitive = 1u << 3,
    kCollateDiacritInsensitive = 1u << 4,
    kCollatePunctuationSignificant = 1u << 15,
};
// The top byte of the options is a collation type; every type compares
// without locale.
constexpr std::uint32_t kCollateTypeShift = 24;

enum : int {
    kCollateParamErr = -50,
};

// Compare two texts; answer 0 or an error. `equivalent` says whether they
// collate equal under the options, `order` is -1, 0 or 1. The default form
// follows the user's locale (the root order when the process has none), the
// no-locale form always the root order.
int CompareTextDefault(std::uint32_t options, std::uint16_t const* a, std::size_t aLength,
                       std::uint16_t const* b, std::size_t bLength, bool* equivalent, std::int32_t* order);
int CompareTextNoLocale(std::uint32_t options, std::uint16_t const* a, std::size_t aLength,
                        std::uint16_t const* b, std::size_t bLength, bool* equivalent, std::int32_t* order);

} // namespace plat::text
