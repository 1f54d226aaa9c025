#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The platform's string object: UTF-16 text, immutable or mutable. The system
// hands text to the platform in this form and takes case mapping and number
// formatting back in it.
namespace plat::text {

class String {
public:
    // Null when the bytes are not well-formed UTF-8 (overlong forms,
    // surrogates, code points above U+10FFFF and cut sequences included).
    static std::unique_ptr<String> CreateWithUTF8(void const* bytes, std::size_t length);
    // The UTF-16 units as they are.
    static std::unique_ptr<String> CreateWithCharacters(std::u16string_view units);
    static std::unique_ptr<String> CreateMutable();
    static std::unique_ptr<String> CreateMutableCopy(String const& source);
    // printf-style formatting, always in the C numeric locale ("." as the
    // decimal point, no grouping) whatever the process locale. Null when the
    // format fails or its result is not UTF-8.
    static std::unique_ptr<String> CreateWithFormat(char const* format, ...)
        __attribute__((format(printf, 1, 2)));

    String(String const& source);
    String& operator=(String const&) = default;
    ~String();

    bool IsMutable() const { return mMutable; }
    // Length in UTF-16 units.
    std::size_t Length() const { return mUnits.size(); }
    std::u16string_view Characters() const { return mUnits; }

    // The text as UTF-8, whole characters only, as many as fit in the
    // capacity; answers the bytes written.
    std::size_t GetUTF8(unsigned char* buffer, std::size_t capacity) const;

    // Case mapping without locale (the root rules); the length may change
    // (U+00DF becomes "SS"). Immutable strings refuse: false.
    bool Uppercase();
    bool Lowercase();

private:
    String(std::u16string units, bool isMutable);

    std::u16string mUnits;
    bool mMutable;
};

} // namespace plat::text
