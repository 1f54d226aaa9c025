#include "core/NumberFormatting.h"

#include <cmath>
#include <cwchar>
#include <type_traits>

#include <locale.h>
#include <wchar.h>

#include "core/LocaleCharacters.h"
#include "plat/text/String.h"

namespace Dravon {

namespace {

using plat::text::String;

CString FromPlatform(std::unique_ptr<String> const& string)
{
    CString text;
    text.SetCFString(string.get());
    return text;
}

// Reads the digits of a string into an unsigned value of type U, which wraps
// (unsigned arithmetic is defined to); reports a leading "-".
template <class U>
U ReadDigits(CString const& text, bool sign, bool& negative)
{
    negative = false;
    CArray<unsigned char, CObjectBlock> bytes;
    unsigned int const length = text.GetUTF8(bytes);
    unsigned int i = 0;
    if (sign && length != 0 && (bytes.Data()[0] == '-' || bytes.Data()[0] == '+')) {
        negative = bytes.Data()[0] == '-';
        i = 1;
    }
    U value = 0;
    for (; i < length; ++i) {
        unsigned char const b = bytes.Data()[i];
        value = static_cast<U>(value * 10u + (b >= '1' && b <= '9' ? b - '0' : 0u));
    }
    return value;
}

// The signed result of a signed read: the negation is done unsigned, and the
// conversion to the signed type is modular.
template <class S>
S ReadSigned(CString const& text)
{
    using U = std::make_unsigned_t<S>;
    bool negative;
    U value = ReadDigits<U>(text, true, negative);
    if (negative)
        value = static_cast<U>(0u - value);
    return static_cast<S>(value);
}

template <class U>
U ReadUnsigned(CString const& text)
{
    bool negative;
    return ReadDigits<U>(text, false, negative);
}

locale_t CLocale()
{
    static locale_t const c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

CString const& Dot()
{
    static CString const dot(".");
    return dot;
}

// Replaces the last `from` in the text by `to`.
void ReplaceLast(CString& text, unsigned int from, unsigned int to)
{
    CStrPos position = text.End();
    if (position.SearchBackward(from))
        text.Replace(position, 1, to, 1);
}

void FoldFullWidthDigits(CString& text)
{
    static unsigned int const kFullWidth[] = {0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14,
                                              0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19};
    static unsigned int const kDigits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    text.ReplaceCharacters(kFullWidth, kDigits, 10);
}

} // namespace

// The 32-bit values are widened to 64 bits for "%ld" and "%lu".
CString Int32ToString(int value) { return FromPlatform(String::CreateWithFormat("%ld", static_cast<long>(value))); }

CString UInt32ToString(unsigned int value)
{
    return FromPlatform(String::CreateWithFormat("%lu", static_cast<unsigned long>(value)));
}

CString Int64ToString(long value)
{
    return FromPlatform(String::CreateWithFormat("%lld", static_cast<long long>(value)));
}

CString UInt64ToString(unsigned long value)
{
    return FromPlatform(String::CreateWithFormat("%llu", static_cast<unsigned long long>(value)));
}

CString FloatToString(double value) { return FromPlatform(String::CreateWithFormat("%.13g", value)); }

CString FloatToString(double value, int places, bool fixed)
{
    double const scale = std::pow(10.0, places);
    double const product = value * scale;
    double const whole = value >= 0 ? std::floor(product + 0.5) : std::ceil(product - 0.5);
    double rounded = whole / scale;
    // Where the scaled value leaves the doubles the rounding has nothing to
    // do, and the division would make NaN (inf / inf, 0 / 0) or infinity of
    // a finite value: past 10^308 places a double is already exact, and at
    // a scale of 0 every value rounds to 0.
    if (std::isfinite(value)) {
        if (!std::isfinite(product))
            rounded = value;
        else if (scale == 0)
            rounded = whole;
    }
    return FromPlatform(fixed ? String::CreateWithFormat("%.*f", places, rounded)
                              : String::CreateWithFormat("%.13g", rounded));
}

int StringToInt32(CString const& text) { return ReadSigned<int>(text); }
long StringToInt64(CString const& text) { return ReadSigned<long>(text); }
unsigned int StringToUInt32(CString const& text) { return ReadUnsigned<unsigned int>(text); }
unsigned long StringToUInt64(CString const& text) { return ReadUnsigned<unsigned long>(text); }

double StringToFloat(CString const& text)
{
    std::wstring const wide = text.GetWString();
    locale_t const c = CLocale();
    return c ? wcstod_l(wide.c_str(), nullptr, c) : 0.0;
}

void LocalizeStringDecimal(CString& text)
{
    unsigned int const decimal = GetDecimalChar();
    if (decimal != '.')
        ReplaceLast(text, '.', decimal);
}

CString FloatToLocalizedString(double value)
{
    CString text = FloatToString(value);
    LocalizeStringDecimal(text);
    return text;
}

CString FloatToLocalizedString(double value, int places, bool fixed)
{
    CString text = FloatToString(value, places, fixed);
    LocalizeStringDecimal(text);
    return text;
}

void DelocalizeStringDecimal(CString& text)
{
    unsigned int const decimal = GetDecimalChar();
    if (decimal != '.')
        ReplaceLast(text, decimal, '.');
}

void DelocalizeStringAllDecimals(CString& text)
{
    unsigned int const decimal = GetDecimalChar();
    if (decimal != '.')
        text.FindAndReplaceAll(CString(decimal), Dot());
}

void DelocalizeNumericExpression(CString& text)
{
    FoldFullWidthDigits(text);
    DelocalizeStringAllDecimals(text);
}

double LocalizedStringToFloat(CString const& text)
{
    CString copy(text);
    FoldFullWidthDigits(copy);
    DelocalizeStringDecimal(copy);
    return StringToFloat(copy);
}

CString CopyString(CString const& text)
{
    CString copy;
    copy.MakeCopy(text);
    return copy;
}

} // namespace Dravon
