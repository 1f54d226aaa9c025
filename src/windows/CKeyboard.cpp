#include "windows/CKeyboard.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "plat/ui/InputState.h"

namespace Dravon {

void CKeyboard::Modifiers(CKeyboardMod& mods, bool)
{
    mods = CKeyboardMod::FromOSFlags(plat::ui::InputState::modifierFlags());
}

} // namespace Dravon

namespace Dravon {

namespace {

constexpr unsigned int kNoKey = 255;
constexpr unsigned int kLastKey = 167;

// The platform key codes of the framework's key numbers, by ranges of
// numbers: the first number and the codes of it and those after it.
struct KeyRange {
    unsigned int first;
    std::initializer_list<unsigned char> codes;
};

struct KeyCodeTable {
    unsigned char codes[kLastKey + 1];

    KeyCodeTable()
    {
        std::fill(std::begin(codes), std::end(codes), kNoKey);
        KeyRange const ranges[] = {
            {1, {49, 51, 48, 36}},                                     // space, backspace, tab, return
            {10, {0,  11, 8,  2,  14, 3,  5,  4, 34, 38, 40, 37, 46,   // a to m
                  45, 31, 35, 12, 15, 1,  17, 32, 9, 13, 7,  16, 6}},  // n to z
            {40, {18, 19, 20, 21, 23, 22, 26, 28, 25, 29}},            // 1 to 9, 0
            {50, {18, 19, 20, 21, 23, 22, 26, 28, 25, 29}},            // ! to )
            {60, {50, 27, 24, 33, 30, 42, 41, 39, 43, 47, 44}},        // ` to /
            {80, {50, 27, 24, 33, 30, 42, 41, 39, 43, 47, 44}},        // ~ to ?
            {99, {53}},                                                // escape
            {100, {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113}}, // f1 to f15
            {130, {114, 117, 115, 119, 116, 121}},                     // insert to page down
            {140, {123, 124, 126, 125}},                               // left, right, up, down
            {150, {83, 84, 85, 86, 87, 88, 89, 91, 92, 82}},           // pad 1 to 9, pad 0
            {160, {65, 69, 78, 67, 75, 81, 71, 76}},                   // pad . + - * / = clear enter
        };
        for (KeyRange const& range : ranges) {
            unsigned int number = range.first;
            for (unsigned char const code : range.codes)
                codes[number++] = code;
        }
    }
};

} // namespace

unsigned int CKeyboard::KeyCode(unsigned int key)
{
    static KeyCodeTable const table;
    return key <= kLastKey ? table.codes[key] : kNoKey;
}

} // namespace Dravon
