#include "windows/CTip.h"

namespace Dravon {

namespace {

bool gTipsEnabled = true;

} // namespace

void CTip::SetTipsEnabled(bool enabled) { gTipsEnabled = enabled; }

bool CTip::TipsEnabled() { return gTipsEnabled; }

void CTip::ClearCurrentTip() {}

} // namespace Dravon
