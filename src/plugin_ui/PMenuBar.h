#pragma once

#include "windows/CMenuBar.h"

namespace Project {

// The menu bar of a filter plug-in's process, in the host's style; its
// View items are the filter layer's zoom commands.
class PMenuBar : public Dravon::CMenuBar {
public:
    PMenuBar() = default;
    ~PMenuBar() override = default;
};

} // namespace Project
