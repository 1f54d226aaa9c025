#pragma once

// The current process's themes as the drawing code reads them. With no
// current process each answers as the base process does.
namespace Dravon {

// The font theme; 0 without a process.
int GetProcessFontTheme();
// The colour theme, 0 (lightest) to 3 (darkest); 2 without a process.
int GetProcessColorTheme();
// The highlight-colour choice; 0 without a process.
int GetProcessHighlightColor();

} // namespace Dravon
