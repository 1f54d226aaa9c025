/*
 * Keeps the locale's decimal and grouping characters in one process-wide record, filled by the
 * first query and replaced whole by each later LoadLocaleSeparators call.
 */
#include "core/LocaleCharacters.h"

#include "plat/text/Locale.h"

namespace Dravon {

namespace {

struct Separators {
    unsigned int decimal = '.';
    unsigned int thousands = ',';
    bool read = false;
};

Separators gSeparators;

unsigned int FirstUnit(std::optional<std::u16string> const& value, unsigned int fallback)
{
    // An absent and an empty string both take the fallback, so the first unit is read only when
    // there is one.
    return value && !value->empty() ? static_cast<unsigned int>((*value)[0]) : fallback;
}

Separators const& Loaded()
{
    if (!gSeparators.read)
        LoadLocaleSeparators();
    return gSeparators;
}

} // namespace

void LoadLocaleSeparators()
{
    // Starts from the defaults, not from gSeparators, so a reload never keeps a character of the
    // previous locale.
    Separators separators;
    if (auto const locale = plat::text::CopyCurrentLocale()) {
        separators.decimal = FirstUnit(locale->decimalSeparator, separators.decimal);
        separators.thousands = FirstUnit(locale->groupingSeparator, separators.thousands);
    }
    // Read, even when no locale was available.
    separators.read = true;
    gSeparators = separators;
}

unsigned int GetDecimalChar() { return Loaded().decimal; }
unsigned int GetThousandsChar() { return Loaded().thousands; }

unsigned int GetPositiveChar()
{
    Loaded();
    return '+';
}

unsigned int GetNegativeChar()
{
    Loaded();
    return '-';
}

unsigned int GetPercentChar()
{
    Loaded();
    return '%';
}

} // namespace Dravon
