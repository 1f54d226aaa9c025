#include "graphics/FrameworkFonts.h"

#include <algorithm>

#include "core/CProcess.h"
#include "core/CString.h"
#include "core/NumberFormatting.h"

namespace Dravon {
namespace {

constexpr char kDefault[] = "<default>";

// A size text read as a number, at least 1.
int SizeFrom(CString const& text) { return std::max(StringToInt32(text), 1); }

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
