#pragma once

#include "core/CFlags.h"

namespace Dravon {

// The keyboard modifiers held with an input event, one 32-bit flag word.
// Every message carries one, which is why the type lives with the messages
// in the core; reading the live keyboard belongs to the window layer.
class CKeyboardMod : public CFlags<unsigned int> {
public:
    enum : unsigned int {
        kCommand = 1,
        kOption = 2,
        kControl = 4,
        kShift = 8,
        kCapsLock = 16,
        kSpacebar = 32,
        kPageScroll = 64,
        kNumLock = 128,
    };

    CKeyboardMod() = default;
    explicit CKeyboardMod(unsigned int bits) : CFlags(bits) {}
    // From a native event's modifier flags; the space bar from the live key
    // state.
    static CKeyboardMod FromOSFlags(unsigned long long flags);

    bool IsCommand() const { return Has(kCommand); }
    bool IsOption() const { return Has(kOption); }
    bool IsControl() const { return Has(kControl); }
    bool IsShift() const { return Has(kShift); }
    bool IsCapsLock() const { return Has(kCapsLock); }
    bool IsSpacebar() const { return Has(kSpacebar); }
    bool IsPageScroll() const { return Has(kPageScroll); }
    bool IsNumLock() const { return Has(kNumLock); }

    void SetCommand(bool on) { Put(kCommand, on); }
    void SetOption(bool on) { Put(kOption, on); }
    void SetControl(bool on) { Put(kControl, on); }
    void SetShift(bool on) { Put(kShift, on); }
    void SetCapsLock(bool on) { Put(kCapsLock, on); }
    void SetSpacebar(bool on) { Put(kSpacebar, on); }
    void SetPageScroll(bool on) { Put(kPageScroll, on); }
    void SetNumLock(bool on) { Put(kNumLock, on); }

    void Clear() { Set(0); }

    // The command modifiers (command, option, control, shift) of both sets
    // are the same; caps lock, space bar, page scroll and num lock do not
    // count.
    bool CommandKeyMatch(CKeyboardMod const& other) const { return ((Get() ^ other.Get()) & 0xF) == 0; }

private:
    bool Has(unsigned int bit) const { return (Get() & bit) != 0; }
    void Put(unsigned int bit, bool on) { Set(on ? Get() | bit : Get() & ~bit); }
};

} // namespace Dravon
