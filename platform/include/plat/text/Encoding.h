#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Conversion between the platform's text encodings and Unicode, over ICU
// converters.
//
// A text encoding number holds a base encoding in its low 16 bits, a variant
// in bits 16 to 25 and a format in bits 26 to 31; the format matters only for
// the Unicode bases (UTF-16 in the machine's order, UTF-8 or UTF-32).
namespace plat::text {

using TextEncoding = std::uint32_t;

enum : TextEncoding {
    kTextEncodingMacRoman = 0,
    kTextEncodingMacJapanese = 1,
    kTextEncodingMacChineseTrad = 2,
    kTextEncodingMacKorean = 3,
    kTextEncodingMacArabic = 4,
    kTextEncodingMacHebrew = 5,
    kTextEncodingMacGreek = 6,
    kTextEncodingMacCyrillic = 7,
    kTextEncodingMacChineseSimp = 25,
    kTextEncodingMacCentralEurRoman = 29,
    kTextEncodingMacTurkish = 35,
    kTextEncodingUnicodeDefault = 0x100,
    kTextEncodingUnicodeV2_0 = 0x103,
    kTextEncodingUnicodeV3_0 = 0x104,
    kTextEncodingISOLatin1 = 0x201,
    kTextEncodingISOLatin2 = 0x202,
    kTextEncodingWindowsLatin1 = 0x500,
    kTextEncodingUS_ASCII = 0x600,
    kTextEncodingShiftJIS = 0xA01,
    kTextEncodingBig5 = 0xA03,
    kTextEncodingEUC_CN = 0x930,
    kTextEncodingEUC_KR = 0x940,
};

// Formats of the Unicode bases.
enum : std::uint32_t {
    kUnicode16BitFormat = 0,
    kUnicodeUTF8Format = 2,
    kUnicode32BitFormat = 3,
};

// Conversion flags.
enum : std::uint32_t {
    kUnicodeUseFallbacks = 1u << 0, // unmappable characters become a substitute
    kUnicodeLooseMappings = 1u << 5, // accepted; ICU's tables are already loose
};

// Status codes.
enum : int {
    kTextParamErr = -50,
    kTextMalformedInputErr = -8739,
    kTextUndefinedElementErr = -8740,
    kTECOutputBufferFullStatus = -8785,
};

TextEncoding CreateTextEncoding(std::uint32_t base, std::uint32_t variant, std::uint32_t format);

class TextConverter {
public:
    // Null when either encoding is unknown.
    static std::unique_ptr<TextConverter> Create(TextEncoding from, TextEncoding to);
    ~TextConverter();
    TextConverter(TextConverter const&) = delete;
    TextConverter& operator=(TextConverter const&) = delete;

    // Converts all `inLength` bytes into `out`, which holds `outCapacity`
    // bytes; `outLength` receives the bytes written, also on failure. Without
    // kUnicodeUseFallbacks a character that has no mapping fails the
    // conversion with kTextUndefinedElementErr.
    int Convert(void const* in, std::size_t inLength, void* out, std::size_t outCapacity,
                std::uint32_t flags, std::size_t& outLength);

private:
    struct Impl;
    explicit TextConverter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace plat::text
