/*
 * Reads theme settings from the current process, looked up afresh on each call so that nothing
 * goes stale, with fixed answers when there is none.
 */
#include "graphics/ProcessThemes.h"

#include "core/CProcess.h"

namespace Dravon {

int GetProcessFontTheme()
{
    CProcess const* const process = CProcess::Get();
    return process ? process->GetFontTheme() : 0;
}

int GetProcessColorTheme()
{
    CProcess const* const process = CProcess::Get();
    return process ? process->GetColorTheme() : 2;
}

int GetProcessHighlightColor()
{
    CProcess const* const process = CProcess::Get();
    return process ? process->GetHighlightColor() : 0;
}

} // namespace Dravon
