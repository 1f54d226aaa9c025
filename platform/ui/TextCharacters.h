#pragma once

namespace plat::ui::detail {

// The characters keys type that are not text: the control characters the
// platform's key bindings read, and its private-use characters for keys
// that type no text (arrows, function keys and their kin).
inline constexpr char16_t kEnterCharacter = 0x03;
inline constexpr char16_t kBackspaceCharacter = 0x08;
inline constexpr char16_t kBacktabCharacter = 0x19;
inline constexpr char16_t kEscapeCharacter = 0x1B;
inline constexpr char16_t kDeleteCharacter = 0x7F;
inline constexpr char16_t kFunctionKeysFirst = 0xF700;
inline constexpr char16_t kUpArrowCharacter = 0xF700;
inline constexpr char16_t kDownArrowCharacter = 0xF701;
inline constexpr char16_t kLeftArrowCharacter = 0xF702;
inline constexpr char16_t kRightArrowCharacter = 0xF703;
inline constexpr char16_t kF1Character = 0xF704;
inline constexpr char16_t kForwardDeleteCharacter = 0xF728;
inline constexpr char16_t kHomeCharacter = 0xF729;
inline constexpr char16_t kEndCharacter = 0xF72B;
inline constexpr char16_t kPageUpCharacter = 0xF72C;
inline constexpr char16_t kPageDownCharacter = 0xF72D;
inline constexpr char16_t kClearLineCharacter = 0xF739;
inline constexpr char16_t kHelpCharacter = 0xF746;
inline constexpr char16_t kFunctionKeysLast = 0xF8FF;

// Whether a typed character is text: no control character, not Delete, and
// none of the keys that type no text.
constexpr bool isTextCharacter(char16_t c)
{
    return c >= 0x20 && c != kDeleteCharacter && !(c >= kFunctionKeysFirst && c <= kFunctionKeysLast);
}

} // namespace plat::ui::detail
