#pragma once

namespace Dravon {

// The size of a control (the layout constants "kControlSize_...").
enum EControlSize : int {
    kControlSize_Normal = 0,
    kControlSize_Small = 1,
    kControlSize_Large = 2,
};

} // namespace Dravon
