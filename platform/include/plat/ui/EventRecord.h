#pragma once

#include <cstdint>

namespace plat::ui {

// The platform's classic event record, which older event code still reads:
// the kind, a message word, the time in ticks, where (vertical first, in
// 16-bit screen coordinates) and the 16-bit modifier word.
struct EventRecord {
    std::uint16_t what { 0 };
    std::uint32_t message { 0 };
    std::uint32_t when { 0 };
    struct {
        std::int16_t v { 0 };
        std::int16_t h { 0 };
    } where;
    std::uint16_t modifiers { 0 };
};

// Kinds of classic event.
inline constexpr std::uint16_t kEventRecordMouseDown = 1;
inline constexpr std::uint16_t kEventRecordMouseUp = 2;

// Bits of the classic modifier word.
inline constexpr std::uint16_t kEventRecordCommandKey = 0x0100;
inline constexpr std::uint16_t kEventRecordShiftKey = 0x0200;
inline constexpr std::uint16_t kEventRecordCapsLockKey = 0x0400;
inline constexpr std::uint16_t kEventRecordOptionKey = 0x0800;
inline constexpr std::uint16_t kEventRecordControlKey = 0x1000;

} // namespace plat::ui
