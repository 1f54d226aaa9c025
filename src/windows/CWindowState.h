#pragma once

#include "core/CPointL.h"
#include "core/Forward.h"
#include "core/CPointS.h"
#include "core/CRectL.h"

namespace Dravon {

class CExpressView;
class CWindow;

// How a window was last shown (0 normal; the window interprets the others)
// and which monitor it goes on (the desktop interprets the values; 9 is the
// monitor under the owner window).
enum EWindowState : int {};
enum EMonitor : int {};

// The saved placement of a window: its state and monitor, the bounds it had
// when last closed and the bounds the user last chose, and its default size
// and position with the slop kept free at the screen's edges.
//
// Default size and position mix two units. A size of w >= 0 is a content
// width in pixels (0 counts as 1); -p is p percent of the work area less
// the slop, for the outer frame. A position of x >= 0 is an offset in
// pixels from the work area's edge less the slop; -p puts the frame at p
// percent of the room left beside it (-50 centres it).
//
// The stream form, every number in the stream's byte order:
//
//   version 2 (32)  payload length (32)  state  monitor  last l t r b
//   user l t r b  size x y  position x y  (all 32, signed)  slop x y (16)
//
// A reader skips a record of another version whole, keeping what it had.
class CWindowState {
public:
    static constexpr unsigned int kStreamVersion = 2;

    CWindowState() = default;
    explicit CWindowState(EWindowState state) : mState(state) {}
    CWindowState(EWindowState state, CRectL const& bounds) : mState(state), mLastBounds(bounds), mUserBounds(bounds) {}
    CWindowState(EWindowState state, CRectL const& last, CRectL const& user)
        : mState(state), mLastBounds(last), mUserBounds(user)
    {
    }
    CWindowState(EMonitor monitor, CPointL const& size, CPointL const& position)
        : mMonitor(monitor), mSize(size), mPosition(position)
    {
    }
    CWindowState(EMonitor monitor, CPointL const& size, CPointL const& position, CPointS const& slop)
        : mMonitor(monitor), mSize(size), mPosition(position), mSlop(slop)
    {
    }
    // The defaults, then SetLyxa.
    explicit CWindowState(CExpressView const& view);
    CWindowState(CWindowState const&) = default;
    CWindowState& operator=(CWindowState const&) = default;

    friend bool operator==(CWindowState const&, CWindowState const&) = default;

    // Every field from the layout's keys: "window_state", "window_monitor",
    // "window_size_x" and "_y" (default the layout's width and height, 0
    // when undefined), "window_position_x" and "_y", "window_slop_x" and
    // "_y" (default 2), "window_last_left" ... "_bottom" and
    // "window_user_left" ... "_bottom" (default 0).
    void SetLyxa(CExpressView const& view);

    void GetStream(CStream& stream);
    void PutStream(CStream& stream) const;

    EWindowState GetState() const { return mState; }
    EMonitor GetMonitor() const { return mMonitor; }
    CPointL GetSize() const { return mSize; }
    CPointL GetPosition() const { return mPosition; }
    CPointS GetSlop() const { return mSlop; }

    CRectL LastBounds() const { return mLastBounds; }
    CRectL UserBounds() const { return mUserBounds; }
    void GetLastBounds(CRectL& bounds) const { bounds = mLastBounds; }
    void GetUserBounds(CRectL& bounds) const { bounds = mUserBounds; }
    void SetBounds(CRectL const& bounds) { mLastBounds = mUserBounds = bounds; }
    void SetLastBounds(CRectL const& bounds) { mLastBounds = bounds; }
    void SetUserBounds(CRectL const& bounds) { mUserBounds = bounds; }

    void SetState(EWindowState state) { mState = state; }
    void SetState(EWindowState state, CRectL const& bounds);
    void SetState(EWindowState state, CRectL const& last, CRectL const& user);

    // State 0, the monitor, size and position, and the slop (2, 2) unless
    // given; the bounds stay.
    void SetDefault(EMonitor monitor, CPointL const& size, CPointL const& position);
    void SetDefault(EMonitor monitor, CPointL const& size, CPointL const& position, CPointS const& slop);
    // Replaces the width and the height of the default size each only where
    // it is 0.
    void SetSizeIfZero(CPointL const& size);

    // The default content rectangle of the window: on the work bounds of the
    // state's monitor, for the window's frame.
    void GetDefaultBounds(CWindow const& window, CRectL& bounds) const;
    // The default content rectangle on a screen whose work bounds are
    // `screen`, for a window whose outer frame lies `frameDelta` (left, top,
    // right, bottom) from its content: the screen less the slop, the size
    // and position applied as above, percentages rounded half away from
    // zero.
    CRectL DefaultBounds(CRectL const& screen, CRectL const& frameDelta) const;

private:
    EWindowState mState {};
    EMonitor mMonitor {};
    CRectL mLastBounds;
    CRectL mUserBounds;
    CPointL mSize { -100, -100 };
    CPointL mPosition;
    CPointS mSlop { 2, 2 };
};

} // namespace Dravon
