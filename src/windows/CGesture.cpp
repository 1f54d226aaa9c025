#include "windows/CGesture.h"

#include "windows/CKeyboard.h"
#include "windows/CMouse.h"

namespace Dravon {

CGesture::CGesture() : mState(CMouse::Location(), CKeyboard::Modifiers(), CSystemTime::Now()) {}

unsigned int CSwipeGesture::ToDirection(double deltaX, double deltaY)
{
    if (deltaX < 0.0)
        return deltaY > 0.0 ? kLeftUp : deltaY < 0.0 ? kLeftDown : kLeft;
    if (deltaX > 0.0)
        return deltaY > 0.0 ? kRightUp : deltaY < 0.0 ? kRightDown : kRight;
    return deltaY > 0.0 ? kUp : kDown;
}

} // namespace Dravon
