#pragma once

#include "core/CFlags.h"

namespace plat::ui {
struct Event;
struct EventRecord;
} // namespace plat::ui

namespace Dravon {

// The keyboard modifiers held with an input event, one 32-bit flag word.
// Every message carries one, which is why the type lives with the messages
// in the core; reading the live keyboard belongs to the window layer
// (CKeyboard). The command modifiers are the low four bits.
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
        kCommandModifiers = kCommand | kOption | kControl | kShift,
    };

    CKeyboardMod() = default;
    explicit CKeyboardMod(unsigned int bits) : CFlags(bits) {}
    // From a native event's modifier flags; the space bar from the live key
    // state.
    explicit CKeyboardMod(plat::ui::Event const& event);
    // From a classic event record's modifier word (SetMacModifiers).
    explicit CKeyboardMod(plat::ui::EventRecord const& record);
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
    void SetOSCmnd(bool on) { Put(kCommand, on); }
    void SetOption(bool on) { Put(kOption, on); }
    void SetAlt(bool on) { Put(kOption, on); }
    void SetControl(bool on) { Put(kControl, on); }
    void SetShift(bool on) { Put(kShift, on); }
    void SetCapsLock(bool on) { Put(kCapsLock, on); }
    void SetSpacebar(bool on) { Put(kSpacebar, on); }
    void SetPageScroll(bool on) { Put(kPageScroll, on); }
    void SetNumLock(bool on) { Put(kNumLock, on); }

    void Clear() { Set(0); }

    // The classic 16-bit modifier word: command, option, control, shift and
    // caps lock are taken from it and every other bit cleared, then the
    // space bar from the live key state; and back (bits without a place in
    // the word are dropped).
    void SetMacModifiers(unsigned short modifiers);
    unsigned short GetMacModifiers() const;

    // The command modifiers (command, option, control, shift) of both sets
    // are the same; caps lock, space bar, page scroll and num lock do not
    // count.
    bool CommandKeyMatch(CKeyboardMod const& other) const
    {
        return ((Get() ^ other.Get()) & kCommandModifiers) == 0;
    }
    // Of the command modifiers exactly control is held: a control-click
    // asks for a context menu.
    bool Contextual() const { return (Get() & kCommandModifiers) == kControl; }

private:
    bool Has(unsigned int bit) const { return (Get() & bit) != 0; }
    void Put(unsigned int bit, bool on) { Set(on ? Get() | bit : Get() & ~bit); }
};

} // namespace Dravon
