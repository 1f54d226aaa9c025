#pragma once

namespace plat::theme {

// Results of the theme calls, by the platform's numbers.
enum : int {
    kNoErr = 0,
    kParamErr = -50,
};

} // namespace plat::theme
