/*
 * Converts bytes between text encodings through ICU. A TextEncoding is one packed number;
 * ConverterName unpacks it and picks an ICU converter name, and Create opens one converter for
 * each side. Convert then runs the source bytes through UTF-16 into the target encoding and turns
 * ICU's status into this library's codes. Both converters live as long as the TextConverter and
 * carry state, so one object must not run two conversions at the same time.
 */
#include "plat/text/Encoding.h"

#include <climits>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace plat::text {
namespace {

// ICU's name for a text encoding; null when the stand-in does not know it.
// The Unicode bases are named by their format.
char const* ConverterName(TextEncoding encoding)
{
    std::uint32_t const base = encoding & 0xFFFF;
    // The variant in bits 16 to 25 is left out, so variants of one base share a converter.
    std::uint32_t const format = encoding >> 26;
    if (base >= kTextEncodingUnicodeDefault && base <= kTextEncodingUnicodeV3_0) {
        switch (format) {
        // In the machine's byte order, without a byte-order mark.
        case kUnicode16BitFormat: return U_IS_BIG_ENDIAN ? "UTF-16BE" : "UTF-16LE";
        case kUnicodeUTF8Format: return "UTF-8";
        case kUnicode32BitFormat: return U_IS_BIG_ENDIAN ? "UTF-32BE" : "UTF-32LE";
        default: return nullptr;
        }
    }
    // Mac Arabic and Hebrew have no table in ICU's data, so they stay unknown
    // rather than be read through a table with other letters.
    switch (base) {
    case kTextEncodingMacRoman: return "macos-0_2-10.2";
    case kTextEncodingMacJapanese: return "ibm-943_P15A-2003";
    case kTextEncodingMacChineseTrad: return "windows-950-2000";
    case kTextEncodingMacKorean: return "ibm-970_P110_P110-2006_U2";
    case kTextEncodingMacGreek: return "macos-6_2-10.4";
    case kTextEncodingMacCyrillic: return "macos-7_3-10.2";
    case kTextEncodingMacChineseSimp: return "ibm-1383_P110-1999";
    case kTextEncodingMacCentralEurRoman: return "macos-29-10.2";
    case kTextEncodingMacTurkish: return "macos-35-10.2";
    case kTextEncodingISOLatin1: return "ISO-8859-1";
    case kTextEncodingISOLatin2: return "ISO-8859-2";
    case kTextEncodingWindowsLatin1: return "ibm-5348_P100-1997";
    case kTextEncodingUS_ASCII: return "US-ASCII";
    // Same table as MacJapanese; Big5, EUC_CN and EUC_KR likewise share theirs with a Mac
    // encoding.
    case kTextEncodingShiftJIS: return "ibm-943_P15A-2003";
    case kTextEncodingBig5: return "windows-950-2000";
    case kTextEncodingEUC_CN: return "ibm-1383_P110-1999";
    case kTextEncodingEUC_KR: return "ibm-970_P110_P110-2006_U2";
    default: return nullptr;
    }
}

UConverter* Open(TextEncoding encoding)
{
    char const* name = ConverterName(encoding);
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    // ICU warnings do not count as failure here, and null stands for both an unknown encoding and
    // one ICU cannot open.
    return U_FAILURE(status) ? nullptr : c;
}

} // namespace

struct TextConverter::Impl {
    UConverter* from = nullptr;
    UConverter* to = nullptr;
    ~Impl()
    {
        if (from)
            ucnv_close(from);
        if (to)
            ucnv_close(to);
    }
};

TextEncoding CreateTextEncoding(std::uint32_t base, std::uint32_t variant, std::uint32_t format)
{
    // Each field is masked to its width so that it cannot spill into the next: base 0x100, variant
    // 0 and format 2 give 0x08000100.
    return (base & 0xFFFF) | ((variant & 0x3FF) << 16) | ((format & 0x3F) << 26);
}

TextConverter::TextConverter(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
TextConverter::~TextConverter() = default;

std::unique_ptr<TextConverter> TextConverter::Create(TextEncoding from, TextEncoding to)
{
    auto impl = std::make_unique<Impl>();
    impl->from = Open(from);
    impl->to = Open(to);
    // If only one side opened, Impl's destructor closes it on return.
    if (!impl->from || !impl->to)
        return nullptr;
    return std::unique_ptr<TextConverter>(new TextConverter(std::move(impl)));
}

int TextConverter::Convert(void const* in, std::size_t inLength, void* out, std::size_t outCapacity,
                           std::uint32_t flags, std::size_t& outLength)
{
    outLength = 0;
    if ((!in && inLength) || (!out && outCapacity) || inLength > INT32_MAX || outCapacity > INT32_MAX)
        return kTextParamErr;
    UErrorCode status = U_ZERO_ERROR;
    bool const fallbacks = flags & kUnicodeUseFallbacks;
    // An earlier call may have stopped in the middle of a sequence; the reset keeps its leftovers
    // out of this one.
    ucnv_reset(mImpl->from);
    ucnv_reset(mImpl->to);
    ucnv_setFallback(mImpl->from, fallbacks);
    ucnv_setFallback(mImpl->to, fallbacks);
    // With fallbacks an unmappable or malformed sequence becomes the
    // encoding's substitute; without, the conversion stops with an error.
    UConverterToUCallback toU = fallbacks ? UCNV_TO_U_CALLBACK_SUBSTITUTE : UCNV_TO_U_CALLBACK_STOP;
    UConverterFromUCallback fromU = fallbacks ? UCNV_FROM_U_CALLBACK_SUBSTITUTE : UCNV_FROM_U_CALLBACK_STOP;
    ucnv_setToUCallBack(mImpl->from, toU, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(mImpl->to, fromU, nullptr, nullptr, nullptr, &status);
    auto* target = static_cast<char*>(out);
    char const* source = static_cast<char const*>(in);
    UChar pivot[256];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    // The two true arguments reset the conversion and mark the input as complete, so a sequence
    // cut off at the end is dealt with now instead of being held for a next call.
    ucnv_convertEx(mImpl->to, mImpl->from, &target, target + outCapacity, &source, source + inLength,
                   pivot, &pivotSource, &pivotTarget, pivot + 256, true, true, &status);
    // Set on failure too: it then counts the bytes written before the stop.
    outLength = static_cast<std::size_t>(target - static_cast<char*>(out));
    switch (status) {
    case U_ZERO_ERROR:
    // The warning means the output filled exactly, with no room for ICU's closing NUL; the text
    // itself is complete.
    case U_STRING_NOT_TERMINATED_WARNING: return 0;
    case U_BUFFER_OVERFLOW_ERROR: return kTECOutputBufferFullStatus;
    case U_INVALID_CHAR_FOUND: return kTextUndefinedElementErr;
    case U_ILLEGAL_CHAR_FOUND:
    case U_TRUNCATED_CHAR_FOUND: return kTextMalformedInputErr;
    default: return U_FAILURE(status) ? kTextParamErr : 0;
    }
}

} // namespace plat::text
