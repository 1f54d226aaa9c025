#pragma once

namespace Dravon {

// The value a button holds, which also picks the column of a button
// graphic's state draws (the layout constants "kOff", "kOn", "kNeutral").
enum EButtonValue : int {
    kButtonOff = 0,
    kButtonOn = 1,
    kButtonNeutral = 2, // mixed
};

} // namespace Dravon
