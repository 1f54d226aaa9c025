/*
 * Supplies the decimal and grouping separators of the current locale. One shared State, guarded by
 * its mutex, says where they come from: the process environment, a record set by a test, or
 * nowhere. CopyCurrentLocale reads that choice and hands the caller a Locale of its own, while the
 * testing functions change it. The environment is read afresh on each call that needs it.
 */
#include "plat/text/Locale.h"

#include <clocale>
#include <mutex>

#include <langinfo.h>
#include <locale.h>
#include <unicode/ucnv.h>

#include "plat/testing/Locale.h"

namespace plat::text {
namespace {

enum class Source { Environment, Record, None };

struct State {
    std::mutex mutex;
    Source source = Source::Environment;
    Locale record;
};

State& GetState()
{
    static State state;
    return state;
}

// A value of the locale in its own code set, as UTF-16; absent when empty or
// not convertible.
std::optional<std::u16string> Value(char const* bytes, char const* codeSet)
{
    if (!bytes || !*bytes)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codeSet, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    UChar units[16];
    // The -1 means the bytes end at a NUL. More than 16 units makes ICU report an overflow, and
    // the value is then absent.
    int32_t const length = ucnv_toUChars(converter, units, 16, bytes, -1, &status);
    ucnv_close(converter);
    if (U_FAILURE(status) || length <= 0)
        return std::nullopt;
    return std::u16string(reinterpret_cast<char16_t const*>(units), static_cast<std::size_t>(length));
}

Locale FromEnvironment()
{
    // "" takes LC_ALL, LC_NUMERIC or LANG; an unknown name falls back to C.
    locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!numeric)
        numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    Locale locale;
    if (!numeric)
        return locale;
    // LC_CTYPE is in the mask for this: the code set tells Value how to decode the separators.
    char const* codeSet = nl_langinfo_l(CODESET, numeric);
    locale.decimalSeparator = Value(nl_langinfo_l(RADIXCHAR, numeric), codeSet);
    locale.groupingSeparator = Value(nl_langinfo_l(THOUSEP, numeric), codeSet);
    // Freed only now, since the strings from nl_langinfo_l belong to it; Value has copied them.
    freelocale(numeric);
    return locale;
}

} // namespace

std::unique_ptr<Locale> CopyCurrentLocale()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    switch (state.source) {
    case Source::Record: return std::make_unique<Locale>(state.record);
    // Null tells the caller there is no locale, unlike a Locale whose separators are absent.
    case Source::None: return nullptr;
    case Source::Environment: break;
    }
    return std::make_unique<Locale>(FromEnvironment());
}

} // namespace plat::text

namespace plat::testing {

void SetUserLocale(plat::text::Locale const& locale)
{
    auto& state = plat::text::GetState();
    std::lock_guard lock(state.mutex);
    state.source = plat::text::Source::Record;
    state.record = locale;
}

void SetNoUserLocale()
{
    auto& state = plat::text::GetState();
    std::lock_guard lock(state.mutex);
    state.source = plat::text::Source::None;
}

void ResetUserLocale()
{
    auto& state = plat::text::GetState();
    std::lock_guard lock(state.mutex);
    state.source = plat::text::Source::Environment;
}

} // namespace plat::testing
