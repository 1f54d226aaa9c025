#include "graphics/FrameworkFonts.h"

#include <algorithm>

#include "core/CProcess.h"
#include "core/CString.h"
#include "core/NumberFormatting.h"

namespace Dravon {
namespace {

constexpr char kDefault[] = "<default>";
// Fonts keep their size in 16 bits.
constexpr int kLargestSize = 32767;

// A size text read as a number, at least 1 and no more than a font keeps.
int SizeFrom(CString const& text) { return std::clamp(StringToInt32(text), 1, kLargestSize); }

} // namespace

void MakeProcessFont(EFont kind, CFont& font)
{
    if (CProcess* const process = CProcess::Get())
        process->MakeFont(kind, font);
}

CFont MakeFrameworkFont(CString const& nameKey, CString const& sizeKey, CFlags<unsigned int> style,
                        CFont const& fallback)
{
    CFont font(fallback);
    CString name(nameKey);
    name.ConvertYarlet();
    CString size(sizeKey);
    size.ConvertYarlet();
    bool const defaultSize = size.EqualsASCII(kDefault);
    if (!name.EqualsASCII(kDefault))
        return CFont(name, defaultSize ? fallback.GetSize() : SizeFrom(size), style, kTextMode_Transparent);
    if (!defaultSize)
        font.SetSize(SizeFrom(size));
    return font;
}

} // namespace Dravon
