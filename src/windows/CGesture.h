#pragma once

#include "windows/CMouseState.h"

namespace Dravon {

// A touch gesture: where and when it happened, with the modifiers held.
// Windows turn gestures into their gesture hooks by kind.
class CGesture {
public:
    // At the mouse's place now, with the live modifiers.
    CGesture();
    explicit CGesture(CMouseState const& state) : mState(state) {}
    virtual ~CGesture() = default;

    // Whether this is the gesture's last report.
    virtual bool Ended() const { return true; }

    CMouseState const& State() const { return mState; }
    CPointD const& Where() const { return mState.Where(); }
    CKeyboardMod const& Mods() const { return mState.Mods(); }
    CSystemTime const& When() const { return mState.When(); }

private:
    CMouseState mState;
};

// A swipe, by how far it went and the direction that makes.
class CSwipeGesture : public CGesture {
public:
    enum : unsigned int {
        kLeft = 0,
        kUp = 1,
        kRight = 2,
        kDown = 3,
        kLeftUp = 4,
        kRightUp = 5,
        kRightDown = 6,
        kLeftDown = 7,
    };

    CSwipeGesture(float deltaX, float deltaY)
        : mDeltaX(deltaX), mDeltaY(deltaY), mDirection(ToDirection(deltaX, deltaY))
    {
    }
    CSwipeGesture(float deltaX, float deltaY, CMouseState const& state)
        : CGesture(state), mDeltaX(deltaX), mDeltaY(deltaY), mDirection(ToDirection(deltaX, deltaY))
    {
    }

    float DeltaX() const { return mDeltaX; }
    float DeltaY() const { return mDeltaY; }
    unsigned int Direction() const { return mDirection; }
    bool IsLeft() const { return mDirection == kLeft; }
    bool IsUp() const { return mDirection == kUp; }
    bool IsRight() const { return mDirection == kRight; }
    bool IsDown() const { return mDirection == kDown; }

    // Left or right by the sign of x, combined with up (y above 0) or down
    // (y below 0); with no x movement up when y is above 0 and down
    // otherwise, so a swipe that went nowhere is down.
    static unsigned int ToDirection(double deltaX, double deltaY);

private:
    float mDeltaX;
    float mDeltaY;
    unsigned int mDirection;
};

// A rotation by some degrees: clockwise when 0 or less. A rotation of 0 ends
// the gesture.
class CRotateGesture : public CGesture {
public:
    explicit CRotateGesture(float degrees) : mDegrees(degrees) {}
    CRotateGesture(float degrees, CMouseState const& state) : CGesture(state), mDegrees(degrees) {}
    explicit CRotateGesture(CMouseState const& state) : CGesture(state), mDegrees(0.0f) {}

    bool Ended() const override { return mDegrees == 0.0f; }
    float Degrees() const { return mDegrees; }
    bool IsCW() const { return mDegrees <= 0.0f; }
    bool IsCCW() const { return mDegrees > 0.0f; }

private:
    float mDegrees;
};

// A pinch by some amount. An amount of 0 ends the gesture.
class CMagnifyGesture : public CGesture {
public:
    explicit CMagnifyGesture(float amount) : mAmount(amount) {}
    CMagnifyGesture(float amount, CMouseState const& state) : CGesture(state), mAmount(amount) {}
    explicit CMagnifyGesture(CMouseState const& state) : CGesture(state), mAmount(0.0f) {}

    bool Ended() const override { return mAmount == 0.0f; }
    float Amount() const { return mAmount; }

private:
    float mAmount;
};

} // namespace Dravon
