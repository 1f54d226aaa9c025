#pragma once

namespace Dravon {

// The system alert sound.
void Beep();
// The sound of a click the desktop refuses; the same alert sound.
void BadDesktopClickSound();

} // namespace Dravon
