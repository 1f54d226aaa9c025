#pragma once

namespace Dravon {

// Registers the layout builder of every view class under its class name, so
// layout texts can name them. Called once by DravonInitialize as its last
// step (through the core's class-registrar hook, which this library installs
// when it is loaded).
void LyxaRegisterClasses();

} // namespace Dravon
