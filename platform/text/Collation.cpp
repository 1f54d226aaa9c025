#include "plat/text/Collation.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace plat::text {
namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorClose>;

// Options that change how ICU is set up; the rest are ignored.
constexpr std::uint32_t kUsedOptions = kCollateComposeInsensitive | kCollateCaseInsensitive
    | kCollateDiacritInsensitive | kCollatePunctuationSignificant;

std::string UserLocale()
{
    // A process without a locale ("C", "POSIX") collates in the root order,
    // not in the POSIX tailoring, which sorts by code point.
    std::string const name = uloc_getDefault();
    if (name.empty() || name == "c" || name.rfind("en_US_POSIX", 0) == 0)
        return "";
    return name;
}

Collator MakeCollator(std::uint32_t options, bool localeAware)
{
    UErrorCode status = U_ZERO_ERROR;
    Collator c(ucol_open(localeAware ? UserLocale().c_str() : "", &status));
    if (U_FAILURE(status))
        return nullptr;
    bool const caseless = options & kCollateCaseInsensitive;
    bool const accentless = options & kCollateDiacritInsensitive;
    // Primary strength ignores accents and case, secondary only case; case
    // alone is brought back by the case level.
    UColAttributeValue strength = UCOL_TERTIARY;
    if (accentless)
        strength = UCOL_PRIMARY;
    else if (caseless)
        strength = UCOL_SECONDARY;
    ucol_setStrength(c.get(), strength);
    ucol_setAttribute(c.get(), UCOL_CASE_LEVEL, accentless && !caseless ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(c.get(), UCOL_NORMALIZATION_MODE,
                      options & kCollateComposeInsensitive ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(c.get(), UCOL_ALTERNATE_HANDLING,
                      options & kCollatePunctuationSignificant ? UCOL_NON_IGNORABLE : UCOL_SHIFTED, &status);
    return U_FAILURE(status) ? nullptr : std::move(c);
}

// One collator per option set and locale flag, kept for the run.
UCollator* GetCollator(std::uint32_t options, bool localeAware)
{
    static std::mutex mutex;
    static std::map<std::uint32_t, Collator> cache;
    std::uint32_t const key = (options & kUsedOptions) | (localeAware ? 1u : 0u);
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, MakeCollator(options, localeAware)).first;
    return it->second.get();
}

// Full-width forms of ASCII and the ideographic space become their plain
// forms, so that width does not count.
std::vector<UChar> FoldWidth(std::uint16_t const* text, std::size_t length)
{
    std::vector<UChar> folded(text, text + length);
    for (UChar& u : folded) {
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = static_cast<UChar>(u - 0xFF01 + 0x21);
        else if (u == 0x3000)
            u = 0x20;
    }
    return folded;
}

int Compare(std::uint32_t options, bool localeAware, std::uint16_t const* a, std::size_t aLength,
            std::uint16_t const* b, std::size_t bLength, bool* equivalent, std::int32_t* order)
{
    if (!equivalent || !order || (!a && aLength) || (!b && bLength) || aLength > INT32_MAX || bLength > INT32_MAX)
        return kCollateParamErr;
    // The top byte names a collation type; every type is locale-independent.
    if (options >> kCollateTypeShift)
        localeAware = false;
    UCollator* collator = GetCollator(options, localeAware);
    if (!collator)
        return kCollateParamErr;
    UCollationResult result;
    if (options & kCollateWidthInsensitive) {
        auto const fa = FoldWidth(a, aLength);
        auto const fb = FoldWidth(b, bLength);
        result = ucol_strcoll(collator, fa.data(), static_cast<int32_t>(aLength), fb.data(),
                              static_cast<int32_t>(bLength));
    } else {
        result = ucol_strcoll(collator, reinterpret_cast<UChar const*>(a), static_cast<int32_t>(aLength),
                              reinterpret_cast<UChar const*>(b), static_cast<int32_t>(bLength));
    }
    *order = result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    *equivalent = result == UCOL_EQUAL;
    return 0;
}

} // namespace

int CompareTextDefault(std::uint32_t options, std::uint16_t const* a, std::size_t aLength,
                       std::uint16_t const* b, std::size_t bLength, bool* equivalent, std::int32_t* order)
{
    return Compare(options, true, a, aLength, b, bLength, equivalent, order);
}

int CompareTextNoLocale(std::uint32_t options, std::uint16_t const* a, std::size_t aLength,
                        std::uint16_t const* b, std::size_t bLength, bool* equivalent, std::int32_t* order)
{
    return Compare(options, false, a, aLength, b, bLength, equivalent, order);
}

} // namespace plat::text
