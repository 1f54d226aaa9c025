/*
 * Holds immutable and mutable UTF-16 strings and converts them to and from UTF-8. The factories
 * validate or format their input and hand back an owned String, or null when the input cannot be
 * used. Formatted text is produced as bytes first and then goes through the same UTF-8 path. Case
 * mapping changes the units in place and works on mutable strings alone. The constructors and the
 * destructor keep a process-wide count that tests read.
 */
#include "plat/text/String.h"

#include "plat/testing/Strings.h"

#include <atomic>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace plat::text {
namespace {

// The C locale as an object, made once; formatting switches the calling
// thread to it and back.
locale_t CLocale()
{
    // The static is initialised once even when threads race here, and the object is not freed. If
    // newlocale fails, the null stays and formatting keeps returning null.
    static locale_t const c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

using CaseMap = int32_t (*)(UChar*, int32_t, UChar const*, int32_t, char const*, UErrorCode*);

// Maps `units` with an ICU case function in the root locale ("" is root,
// null would be the process default).
bool MapCase(std::u16string& units, CaseMap map)
{
    if (units.empty())
        return true;
    auto const* source = reinterpret_cast<UChar const*>(units.data());
    auto const length = static_cast<int32_t>(units.size());
    UErrorCode status = U_ZERO_ERROR;
    // With no destination ICU only reports the length needed, and the overflow status is the
    // expected answer. The length can change: one U+00DF becomes the two units "SS" in uppercase.
    int32_t const needed = map(nullptr, 0, source, length, "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    std::u16string mapped(static_cast<std::size_t>(needed), u'\0');
    // ICU functions do nothing when they are handed a failed status, so the overflow from the
    // measuring call has to be cleared.
    status = U_ZERO_ERROR;
    map(reinterpret_cast<UChar*>(mapped.data()), needed, source, length, "", &status);
    if (U_FAILURE(status))
        return false;
    // Replaced only after both passes succeed, so a failure leaves the string as it was.
    units = std::move(mapped);
    return true;
}

// Strings alive in the process, for tests.
std::atomic<std::size_t> gLiveStrings { 0 };

} // namespace

String::String(std::u16string units, bool isMutable)
    : mUnits(std::move(units))
    , mMutable(isMutable)
{
    ++gLiveStrings;
}

// Written out so that a copy is counted too; the destructor would otherwise take the count down
// once too often.
String::String(String const& source)
    : mUnits(source.mUnits)
    , mMutable(source.mMutable)
{
    ++gLiveStrings;
}

String::~String()
{
    --gLiveStrings;
}

std::unique_ptr<String> String::CreateWithUTF8(void const* bytes, std::size_t length)
{
    // Tested before the pointer, so null bytes with length 0 make an empty string rather than a
    // failure.
    if (length == 0)
        return std::unique_ptr<String>(new String({}, false));
    // ICU takes the length as int32_t.
    if (!bytes || length > INT32_MAX)
        return nullptr;
    auto const* text = static_cast<char const*>(bytes);
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    // Preflight: measures and validates; ill-formed input fails.
    u_strFromUTF8(nullptr, 0, &units, text, static_cast<int32_t>(length), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return nullptr;
    std::u16string converted(static_cast<std::size_t>(units), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(converted.data()), units, nullptr, text, static_cast<int32_t>(length),
                  &status);
    if (U_FAILURE(status))
        return nullptr;
    return std::unique_ptr<String>(new String(std::move(converted), false));
}

std::unique_ptr<String> String::CreateWithCharacters(std::u16string_view units)
{
    return std::unique_ptr<String>(new String(std::u16string(units), false));
}

std::unique_ptr<String> String::CreateMutable() { return std::unique_ptr<String>(new String({}, true)); }

std::unique_ptr<String> String::CreateMutableCopy(String const& source)
{
    return std::unique_ptr<String>(new String(source.mUnits, true));
}

std::unique_ptr<String> String::CreateWithFormat(char const* format, ...)
{
    if (!format)
        return nullptr;
    locale_t const c = CLocale();
    if (!c)
        return nullptr;
    // Affects this thread only, so "%.1f" of 0.5 gives "0.5" whatever decimal separator the
    // process locale has.
    locale_t const previous = uselocale(c);
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring call uses up args, so the writing call needs its own copy.
    va_copy(again, args);
    int const length = std::vsnprintf(nullptr, 0, format, args);
    // One byte more than the length, for the terminator: "%d" of 42 measures 2 and needs 3.
    std::vector<char> text(length < 0 ? 1 : static_cast<std::size_t>(length) + 1);
    if (length >= 0)
        std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    va_end(args);
    uselocale(previous);
    if (length < 0)
        return nullptr;
    return CreateWithUTF8(text.data(), static_cast<std::size_t>(length));
}

// Writes whole characters until the next one does not fit, and returns the bytes written, with no
// terminator. U+20AC becomes E2 82 AC.
std::size_t String::GetUTF8(unsigned char* buffer, std::size_t capacity) const
{
    std::size_t written = 0;
    std::size_t const length = mUnits.size();
    for (std::size_t i = 0; i < length;) {
        char32_t c;
        U16_NEXT(mUnits.data(), i, length, c);
        // U16_NEXT joins valid pairs, so a surrogate here stands alone and has no UTF-8 form;
        // U+FFFD takes its place.
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        unsigned char bytes[4];
        std::size_t size = 0;
        if (c < 0x80) {
            bytes[size++] = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            bytes[size++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[size++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[size++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[size++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            bytes[size++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[size++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        // written never exceeds capacity, so the subtraction cannot wrap.
        if (capacity - written < size)
            break;
        for (std::size_t b = 0; b < size; ++b)
            buffer[written++] = bytes[b];
    }
    return written;
}

bool String::Uppercase() { return mMutable && MapCase(mUnits, u_strToUpper); }
bool String::Lowercase() { return mMutable && MapCase(mUnits, u_strToLower); }

} // namespace plat::text

namespace plat::testing {

std::size_t LiveStrings()
{
    return text::gLiveStrings;
}

} // namespace plat::testing
