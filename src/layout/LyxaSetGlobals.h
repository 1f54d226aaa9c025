#pragma once

#include <span>

namespace Dravon {

class CExpressView;

// One named constant of the layout language: masks of bits are defined
// unsigned, enumerations signed.
struct LyxaGlobalConstant {
    char const* name;
    unsigned int value;
    bool isMask;
};

// The constants, family by family in definition order (view options,
// bindings, tip placement, window kinds and features, ... positions).
std::span<LyxaGlobalConstant const> LyxaGlobalConstants();

// Defines the language's constants ("kView_Invisible", "kFrameEtched", ...)
// in the global scope of the evaluation in progress; outside an evaluation
// it does nothing.
void LyxaSetGlobals(CExpressView& view);

} // namespace Dravon
