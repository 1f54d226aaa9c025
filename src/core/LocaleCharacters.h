#pragma once

// The characters the user's locale writes numbers with.
namespace Dravon {

// Reads the decimal and grouping characters from the platform's current
// locale: the first UTF-16 unit of each value the locale gives as a string,
// else the default ("." and ","). The queries below run it once, on first
// use; running it again takes up a changed locale.
void LoadLocaleSeparators();

unsigned int GetDecimalChar();
unsigned int GetThousandsChar();
// The signs and the percent character are the same in every locale; they
// read the locale on first use like the separators.
unsigned int GetPositiveChar();
unsigned int GetNegativeChar();
unsigned int GetPercentChar();

} // namespace Dravon
