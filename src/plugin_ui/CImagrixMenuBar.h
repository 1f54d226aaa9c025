#pragma once

#include "windows/CMenuBar.h"

namespace Dravon {

// The menu bar of a plug-in's process, in the host's style.
class CImagrixMenuBar : public CMenuBar {
public:
    CImagrixMenuBar() = default;
    ~CImagrixMenuBar() override = default;
};

} // namespace Dravon
