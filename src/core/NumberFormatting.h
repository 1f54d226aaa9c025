#pragma once

#include "core/CString.h"

// Numbers as text and back. Formatting and parsing always use "." as the
// decimal point and no grouping, whatever the process's C locale; only the
// functions that say "Localize" use the user's decimal character
// (GetDecimalChar).
namespace Dravon {

CString Int32ToString(int value);
CString UInt32ToString(unsigned int value);
CString Int64ToString(long value);
CString UInt64ToString(unsigned long value);
// "%.13g".
CString FloatToString(double value);
// Rounded to `places` decimals (negative places round to tens, hundreds...),
// halves away from zero; then "%.*f" with `places` when fixed, else "%.13g".
CString FloatToString(double value, int places, bool fixed);

// An optional sign ("-" or "+"), then every byte is a digit: "1"-"9" count
// as themselves and every other byte as 0 ("12a3" is 1203). The value wraps
// in the result's width. The unsigned forms take a sign as a zero digit.
int StringToInt32(CString const& text);
long StringToInt64(CString const& text);
unsigned int StringToUInt32(CString const& text);
unsigned long StringToUInt64(CString const& text);
// The longest prefix that reads as a number after white space (wcstod in the
// C locale); 0 when there is none.
double StringToFloat(CString const& text);

// The last "." becomes the user's decimal character, and back.
void LocalizeStringDecimal(CString& text);
CString FloatToLocalizedString(double value);
CString FloatToLocalizedString(double value, int places, bool fixed);
void DelocalizeStringDecimal(CString& text);
void DelocalizeStringAllDecimals(CString& text);
// Full-width digits become "0"-"9", then every decimal character ".".
void DelocalizeNumericExpression(CString& text);
double LocalizedStringToFloat(CString const& text);
// A copy with storage of its own, shared with nothing.
CString CopyString(CString const& text);

} // namespace Dravon
