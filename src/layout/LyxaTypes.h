#pragma once

#include <cstdint>

// The kinds of value the layout language describes itself with, and the names
// of its enumerations.
namespace Lyxa {

// What a variable, a parameter or a property holds. A variable reference (a
// parameter such as the trailing "&name" arguments of "step") is held and read
// like an integer.
enum DataType : std::int32_t {
    kDataTypeNone = 0,
    kDataTypeInteger = 1,
    kDataTypeVariable = 2,
    kDataTypeString = 3,
};

// Names of the enumerations whose values a layout may write by name.
inline constexpr char const* kEnumNameBool = "bool";
inline constexpr char const* kEnumNameFrame = "frame";
inline constexpr char const* kEnumNameHorizontal = "horizontal";
inline constexpr char const* kEnumNamePlacement = "placement";
inline constexpr char const* kEnumNameVertical = "vertical";

} // namespace Lyxa
