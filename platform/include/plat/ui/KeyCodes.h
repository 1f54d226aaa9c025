/*
 * Names the numbers by which key events, the live key map and keyboard layouts say which key is
 * meant. The constants hold no state: Event carries such a number in keyCode,
 * InputState::isKeyDown takes one, and KeyboardLayout::translate turns one into the characters
 * typed. The values run from 0 to 126, so each has its bit in the 128-bit key map. They follow
 * neither the alphabet nor the digits and leave gaps, so code has to compare names rather than
 * compute one code from another.
 */
#pragma once

#include <cstdint>

// The platform's virtual key codes: they name physical keys, by where the key
// sits on a US keyboard, whatever it types on the current layout.

namespace plat::ui {

using KeyCode = std::uint16_t;

// Zero is a real key, so it cannot stand for "no key": an Event whose keyCode was never set reads
// as this one. On a French AZERTY layout this key types q.
inline constexpr KeyCode kKeyA = 0;
inline constexpr KeyCode kKeyS = 1;
inline constexpr KeyCode kKeyD = 2;
inline constexpr KeyCode kKeyF = 3;
inline constexpr KeyCode kKeyH = 4;
inline constexpr KeyCode kKeyG = 5;
inline constexpr KeyCode kKeyZ = 6;
inline constexpr KeyCode kKeyX = 7;
inline constexpr KeyCode kKeyC = 8;
inline constexpr KeyCode kKeyV = 9;
inline constexpr KeyCode kKeyB = 11;
inline constexpr KeyCode kKeyQ = 12;
inline constexpr KeyCode kKeyW = 13;
inline constexpr KeyCode kKeyE = 14;
inline constexpr KeyCode kKeyR = 15;
inline constexpr KeyCode kKeyY = 16;
inline constexpr KeyCode kKeyT = 17;
inline constexpr KeyCode kKey1 = 18;
inline constexpr KeyCode kKey2 = 19;
inline constexpr KeyCode kKey3 = 20;
inline constexpr KeyCode kKey4 = 21;
// 6 comes before 5 here, and 9 before 7, so subtracting kKey1 from a code does not give the digit.
inline constexpr KeyCode kKey6 = 22;
inline constexpr KeyCode kKey5 = 23;
inline constexpr KeyCode kKeyEqual = 24;
inline constexpr KeyCode kKey9 = 25;
inline constexpr KeyCode kKey7 = 26;
inline constexpr KeyCode kKeyMinus = 27;
inline constexpr KeyCode kKey8 = 28;
inline constexpr KeyCode kKey0 = 29;
inline constexpr KeyCode kKeyRightBracket = 30;
inline constexpr KeyCode kKeyO = 31;
inline constexpr KeyCode kKeyU = 32;
inline constexpr KeyCode kKeyLeftBracket = 33;
inline constexpr KeyCode kKeyI = 34;
inline constexpr KeyCode kKeyP = 35;
// Falls between P (35) and L (37), so no single range of codes covers just the letters. The
// keypad's Enter has its own code, 76; accepting either key takes two comparisons.
inline constexpr KeyCode kKeyReturn = 36;
inline constexpr KeyCode kKeyL = 37;
inline constexpr KeyCode kKeyJ = 38;
inline constexpr KeyCode kKeyQuote = 39;
inline constexpr KeyCode kKeyK = 40;
inline constexpr KeyCode kKeySemicolon = 41;
inline constexpr KeyCode kKeyBackslash = 42;
inline constexpr KeyCode kKeyComma = 43;
inline constexpr KeyCode kKeySlash = 44;
inline constexpr KeyCode kKeyN = 45;
inline constexpr KeyCode kKeyM = 46;
inline constexpr KeyCode kKeyPeriod = 47;
inline constexpr KeyCode kKeyTab = 48;
inline constexpr KeyCode kKeySpace = 49;
inline constexpr KeyCode kKeyGrave = 50;
inline constexpr KeyCode kKeyDelete = 51;
inline constexpr KeyCode kKeyEscape = 53;
inline constexpr KeyCode kKeyCommand = 55;
inline constexpr KeyCode kKeyShift = 56;
inline constexpr KeyCode kKeyCapsLock = 57;
inline constexpr KeyCode kKeyOption = 58;
inline constexpr KeyCode kKeyControl = 59;
inline constexpr KeyCode kKeyKeypadDecimal = 65;
inline constexpr KeyCode kKeyKeypadMultiply = 67;
inline constexpr KeyCode kKeyKeypadPlus = 69;
inline constexpr KeyCode kKeyKeypadClear = 71;
inline constexpr KeyCode kKeyKeypadDivide = 75;
inline constexpr KeyCode kKeyKeypadEnter = 76;
inline constexpr KeyCode kKeyKeypadMinus = 78;
inline constexpr KeyCode kKeyKeypadEquals = 81;
inline constexpr KeyCode kKeyKeypad0 = 82;
inline constexpr KeyCode kKeyKeypad1 = 83;
inline constexpr KeyCode kKeyKeypad2 = 84;
inline constexpr KeyCode kKeyKeypad3 = 85;
inline constexpr KeyCode kKeyKeypad4 = 86;
inline constexpr KeyCode kKeyKeypad5 = 87;
inline constexpr KeyCode kKeyKeypad6 = 88;
inline constexpr KeyCode kKeyKeypad7 = 89;
// Code 90 is skipped: keypad 0 to 7 are 82 to 89, but 8 is 91, so code minus kKeyKeypad0 would
// give 9 for this key.
inline constexpr KeyCode kKeyKeypad8 = 91;
inline constexpr KeyCode kKeyKeypad9 = 92;
inline constexpr KeyCode kKeyF5 = 96;
inline constexpr KeyCode kKeyF6 = 97;
inline constexpr KeyCode kKeyF7 = 98;
inline constexpr KeyCode kKeyF3 = 99;
inline constexpr KeyCode kKeyF8 = 100;
inline constexpr KeyCode kKeyF9 = 101;
inline constexpr KeyCode kKeyF11 = 103;
inline constexpr KeyCode kKeyF13 = 105;
inline constexpr KeyCode kKeyF14 = 107;
inline constexpr KeyCode kKeyF10 = 109;
inline constexpr KeyCode kKeyF12 = 111;
inline constexpr KeyCode kKeyF15 = 113;
inline constexpr KeyCode kKeyHelp = 114;
inline constexpr KeyCode kKeyHome = 115;
inline constexpr KeyCode kKeyPageUp = 116;
inline constexpr KeyCode kKeyForwardDelete = 117;
inline constexpr KeyCode kKeyF4 = 118;
inline constexpr KeyCode kKeyEnd = 119;
inline constexpr KeyCode kKeyF2 = 120;
inline constexpr KeyCode kKeyPageDown = 121;
inline constexpr KeyCode kKeyF1 = 122;
inline constexpr KeyCode kKeyLeftArrow = 123;
inline constexpr KeyCode kKeyRightArrow = 124;
inline constexpr KeyCode kKeyDownArrow = 125;
// The highest code named here: in the key map, 126 is bit 6 (126 % 8) of byte 15 (126 / 8), the
// last byte.
inline constexpr KeyCode kKeyUpArrow = 126;

} // namespace plat::ui
