// Arbitrary translations of a group's font keys through MakeFrameworkFont:
// [group][style][fallback theme font][name length][name ...][size ...].
// Whatever the texts, the font is the fallback (shared) when both say
// "<default>", the fallback's face at the size read (1 ... 32767) when only
// the name does, and otherwise a face of the name's family or the system
// font, at the size read or the fallback's, in the style asked for.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CString.h"
#include "core/CStringTable.h"
#include "core/NumberFormatting.h"
#include "graphics/FrameworkFonts.h"
#include "plat/font/Font.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

char const* const kGroups[] = {"System", "Application", "UI", "UILarge", "UIMedium", "UISmall", "UIMicro"};

CString FromBytes(std::uint8_t const* bytes, std::size_t count)
{
    CString text;
    if (count > 0)
        text.AssignUTF8(bytes, static_cast<unsigned int>(count));
    return text;
}

// The translation of `key` is `text` from now on.
void Translate(std::string const& key, CString const& text) { CStringTable::Get(true)->Insert(key.c_str(), text, true); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::string const group = kGroups[data[0] % std::size(kGroups)];
    CFlags<unsigned int> const style(data[1]);
    CFont const fallback(static_cast<unsigned short>(data[2] % 11), kTextMode_Opaque);
    std::size_t const nameLength = std::min<std::size_t>(data[3], size - 4);
    CString const name = FromBytes(data + 4, nameLength);
    CString const sizeText = FromBytes(data + 4 + nameLength, size - 4 - nameLength);

    std::string const base = "/private/Dravon/Font/Mac/" + group;
    Translate(base + "/Name", name);
    Translate(base + "/Size", sizeText);
    CString const nameKey(("$$$" + base + "/Name=<default>").c_str());
    CString const sizeKey(("$$$" + base + "/Size=<default>").c_str());
    CFont const font = MakeFrameworkFont(nameKey, sizeKey, style, fallback);

    bool const defaultName = name.EqualsASCII("<default>");
    bool const defaultSize = sizeText.EqualsASCII("<default>");
    int const sizeRead = std::clamp(StringToInt32(sizeText), 1, 32767);
    CFontData const& made = font.GetData();
    if (defaultName && defaultSize) {
        Check(font.SharesDataWith(fallback));
    } else if (defaultName) {
        // The fallback's face at the new size, when the platform has it.
        CFontData const& was = fallback.GetData();
        Check(made.typeface != nullptr);
        Check(made.typeface->FamilyName() == was.typeface->FamilyName());
        Check(made.typeface->Traits() == was.typeface->Traits());
        Check(font.GetSize() == static_cast<short>(sizeRead) || made.typeface == was.typeface);
        Check(made.textMode == kTextMode_Opaque);
    } else {
        Check(made.typeface != nullptr);
        Check(font.GetSize() == static_cast<short>(defaultSize ? fallback.GetSize() : sizeRead));
        Check(made.styleFlags == style);
        Check(made.textMode == kTextMode_Transparent);
        Check(made.themeFont == 200);
    }
    Check(fallback.GetData().refCount >= 1);
    return 0;
}
