#pragma once

#include <optional>
#include <string>

namespace Dravon {

class CString;

// The application menu's title, one character that never reaches the
// platform menu.
inline constexpr unsigned int kAppleMenuTitle = 0x14;

// A copy of the text, localised (CString::ConvertYarlet).
CString LocalizedMenuText(CString const& text);

// A menu text as the platform takes it, without its accelerator marks
// unless they are kept; none when it does not convert to a platform string.
std::optional<std::u16string> MenuPlatformText(CString const& text, bool keepAccelerators);

} // namespace Dravon
