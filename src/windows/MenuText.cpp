/*
 * Prepares menu texts: one function localises a copy, the other converts a text to UTF-16 for the
 * platform.
 */
#include "windows/MenuText.h"

#include "core/CString.h"
#include "plat/text/String.h"

namespace Dravon {

CString LocalizedMenuText(CString const& text)
{
    CString localized = text;
    localized.ConvertYarlet();
    return localized;
}

std::optional<std::u16string> MenuPlatformText(CString const& text, bool keepAccelerators)
{
    // Works on a copy, so the caller's text keeps its accelerator marks.
    CString display = text;
    if (!keepAccelerators)
        display.RemoveAccelerator();
    std::unique_ptr<plat::text::String> const platform = display.CreateCFString();
    if (!platform)
        return std::nullopt;
    return std::u16string(platform->Characters());
}

} // namespace Dravon
