#pragma once

#include "core/CFlags.h"
#include "core/Forward.h"
#include "graphics/CFont.h"

// The framework's fonts as the process and the localised font keys shape
// them.
namespace Dravon {

// Lets the current process change a framework font of that kind before it
// is kept (CProcess::MakeFont); nothing without a process.
void MakeProcessFont(EFont kind, CFont& font);

// A font from two localisation keys, each translated first ("<default>"
// stands for the fallback's value):
//
//   name        size        result
//   a family    a number    that family at the number, style, text mode 0
//   a family    <default>   that family at the fallback's size
//   <default>   a number    the fallback at the number
//   <default>   <default>   the fallback
//
// A number is held to 1 ... 32767, so that it survives the font's 16 bits.
CFont MakeFrameworkFont(CString const& nameKey, CString const& sizeKey, CFlags<unsigned int> style,
                        CFont const& fallback);

} // namespace Dravon
