// Arbitrary bytes as number text: parsing, delocalising and formatting must
// not fail, and what the formatters write must read back.
//
// Input: [8 bytes of a double][1 byte of places][text...]; shorter inputs
// are text only.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/LocaleCharacters.h"
#include "core/NumberFormatting.h"
#include "plat/testing/Locale.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// The character count agrees with the bytes (every character steps by at
// least one byte).
void CheckCounts(CString const& s) { Check(s.Count() <= s.Bytes()); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A comma decimal, so the localising functions have work to do.
    plat::testing::SetUserLocale({u",", u"."});
    LoadLocaleSeparators();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::size_t head = size >= 9 ? 9 : 0;
    CString text;
    text.AssignUTF8(data + head, 0, static_cast<unsigned int>(size - head));

    // Wrapping is the same in every width: the narrow result is the low bits
    // of the wide one.
    long const wide = StringToInt64(text);
    Check(StringToInt32(text) == static_cast<int>(static_cast<std::uint32_t>(wide)));
    Check(StringToUInt32(text) == static_cast<unsigned int>(StringToUInt64(text)));
    Check(StringToInt64(Int64ToString(wide)) == wide);
    Check(StringToUInt64(UInt64ToString(StringToUInt64(text))) == StringToUInt64(text));
    (void)StringToFloat(text);
    (void)LocalizedStringToFloat(text);

    CString copy = CopyString(text);
    DelocalizeNumericExpression(copy);
    CheckCounts(copy);
    DelocalizeStringDecimal(copy);
    LocalizeStringDecimal(copy);
    CheckCounts(copy);

    if (head) {
        double value;
        std::memcpy(&value, data, sizeof value);
        int const places = static_cast<std::int8_t>(data[8]);
        CString const general = FloatToString(value);
        if (std::isfinite(value)) {
            // Thirteen significant digits read back within their precision.
            double const back = StringToFloat(general);
            Check(std::fabs(back - value) <= std::fabs(value) * 1e-12);
            Check(std::isfinite(LocalizedStringToFloat(FloatToLocalizedString(value))));
        }
        CString const rounded = FloatToString(value, places, data[8] & 1);
        CheckCounts(rounded);
        if (!std::isnan(value))
            Check(!std::isnan(StringToFloat(rounded)));
    }
    return 0;
}
