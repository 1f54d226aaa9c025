/*
 * Keeps a window's saved placement, carries it to and from a stream and turns it into a content
 * rectangle for a given screen. Layout keys, a stream record or the setters fill the same fields;
 * GetDefaultBounds asks the window for screen and frame and leaves the arithmetic to
 * DefaultBounds, which works out each axis alone. The last and user bounds are only stored and
 * play no part in that result. PutStream and GetStream have to take the fields in the same order.
 */
#include "windows/CWindowState.h"

#include <algorithm>
#include <cstdint>

#include "core/CMemoryContainer.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "layout/CExpressView.h"
#include "windows/CWindow.h"

namespace Dravon {

// SetLyxa assigns every field, so the built-in size of -100, -100 does not survive: without size
// keys the layout's width and height take its place.
CWindowState::CWindowState(CExpressView const& view) { SetLyxa(view); }

void CWindowState::SetLyxa(CExpressView const& view)
{
    // An undefined metric becomes 0, which SetSizeIfZero may still replace and DefaultAxis takes
    // as 1 pixel.
    auto const metric = [&view](CExpressView::EMetric index) {
        int const value = view.GetMetric(index);
        return CExpressView::IsDefined(value) ? value : 0;
    };
    auto const rect = [&view](char const* left, char const* top, char const* right, char const* bottom) {
        return CRectL(view.Get_num32(left, 0), view.Get_num32(top, 0), view.Get_num32(right, 0),
                      view.Get_num32(bottom, 0));
    };
    mState = static_cast<EWindowState>(view.Get_num32("window_state", 0));
    mMonitor = static_cast<EMonitor>(view.Get_num32("window_monitor", 0));
    mSize = CPointL(view.Get_num32("window_size_x", metric(CExpressView::kWidth)),
                    view.Get_num32("window_size_y", metric(CExpressView::kHeight)));
    mPosition = CPointL(view.Get_num32("window_position_x", 0), view.Get_num32("window_position_y", 0));
    mSlop = CPointS(static_cast<short>(view.Get_num32("window_slop_x", 2)),
                    static_cast<short>(view.Get_num32("window_slop_y", 2)));
    mLastBounds = rect("window_last_left", "window_last_top", "window_last_right", "window_last_bottom");
    mUserBounds = rect("window_user_left", "window_user_top", "window_user_right", "window_user_bottom");
}

namespace {

void PutRect(CStream& stream, CRectL const& rect)
{
    stream.Put_num32(rect.left);
    stream.Put_num32(rect.top);
    stream.Put_num32(rect.right);
    stream.Put_num32(rect.bottom);
}

// Filled by separate statements because C++ leaves the evaluation order of constructor arguments
// in parentheses open, and the stream gives left, top, right, bottom in turn.
CRectL GetRect(CStream& stream)
{
    CRectL rect;
    rect.left = stream.Get_num32();
    rect.top = stream.Get_num32();
    rect.right = stream.Get_num32();
    rect.bottom = stream.Get_num32();
    return rect;
}

// One axis of the default bounds: the content's extent and the frame's
// offset from the start of the area (both in pixels). Stored values may be
// anything: the sums run in 64 bits and the results stop at the ends of the
// 32-bit range.
struct Axis {
    std::int64_t content;
    std::int64_t offset;
};

// p percent of the extent, rounded half away from zero, within the range
// that doubles hold exactly.
std::int64_t Percent(std::int64_t extent, std::int64_t percent)
{
    // The clamp keeps the cast defined: a double beyond the 64-bit range must not be converted to
    // an integer.
    double const value = RoundF(double(extent) * double(percent) / 100.0);
    return static_cast<std::int64_t>(std::clamp(value, -0x1p53, 0x1p53));
}

// Position works on the outer frame, so both units of size first yield frame and content. With
// area 1020, deltas -4 and 4, size -50 and position -50, the frame is 510, the content 510 - 4 - 4
// = 502 and the offset half of the remaining 510, 255.
Axis DefaultAxis(std::int64_t area, std::int64_t size, std::int64_t position, std::int64_t deltaStart,
                 std::int64_t deltaEnd)
{
    std::int64_t frame;
    std::int64_t content;
    if (size < 0) {
        frame = Percent(area, -size);
        content = frame - deltaEnd + deltaStart;
    } else {
        content = size == 0 ? 1 : size;
        frame = deltaEnd + content - deltaStart;
    }
    // A frame wider than the area leaves negative room: area 1000, frame 1200 and position -50
    // give -100, so it sticks out equally on both sides.
    std::int64_t const offset = position < 0 ? Percent(area - frame, -position) : position;
    return {content, offset};
}

} // namespace

void CWindowState::PutStream(CStream& stream) const
{
    // Gathered apart from the stream because the length goes out before the fields; here it is 60
    // bytes, fourteen 32-bit and two 16-bit numbers.
    CMemoryContainer payload(4096);
    payload.SetSwap(stream.GetSwap());
    payload.Put_num32(mState);
    payload.Put_num32(mMonitor);
    PutRect(payload, mLastBounds);
    PutRect(payload, mUserBounds);
    payload.Put_num32(mSize.x);
    payload.Put_num32(mSize.y);
    payload.Put_num32(mPosition.x);
    payload.Put_num32(mPosition.y);
    payload.Put_num16(mSlop.x);
    payload.Put_num16(mSlop.y);

    stream.Put_unum32(kStreamVersion);
    stream.Put_unum32(static_cast<unsigned int>(payload.GetLength()));
    stream.PutBuffer(payload);
}

void CWindowState::GetStream(CStream& stream)
{
    unsigned int const version = stream.Get_unum32();
    unsigned int const length = stream.Get_unum32();
    if (version != kStreamVersion) {
        stream.Skip(length);
        return;
    }
    // Read whole before any field changes: a record cut short leaves the
    // state as it was.
    CWindowState read(*this);
    read.mState = static_cast<EWindowState>(stream.Get_num32());
    read.mMonitor = static_cast<EMonitor>(stream.Get_num32());
    read.mLastBounds = GetRect(stream);
    read.mUserBounds = GetRect(stream);
    read.mSize.x = stream.Get_num32();
    read.mSize.y = stream.Get_num32();
    read.mPosition.x = stream.Get_num32();
    read.mPosition.y = stream.Get_num32();
    read.mSlop.x = stream.Get_num16();
    read.mSlop.y = stream.Get_num16();
    *this = read;
}

void CWindowState::SetState(EWindowState state, CRectL const& bounds)
{
    mState = state;
    SetBounds(bounds);
}

void CWindowState::SetState(EWindowState state, CRectL const& last, CRectL const& user)
{
    mState = state;
    mLastBounds = last;
    mUserBounds = user;
}

void CWindowState::SetDefault(EMonitor monitor, CPointL const& size, CPointL const& position)
{
    SetDefault(monitor, size, position, CPointS(2, 2));
}

void CWindowState::SetDefault(EMonitor monitor, CPointL const& size, CPointL const& position, CPointS const& slop)
{
    mState = EWindowState {};
    mMonitor = monitor;
    mSize = size;
    mPosition = position;
    mSlop = slop;
}

void CWindowState::SetSizeIfZero(CPointL const& size)
{
    // Each axis is tested alone: (0, -50) filled from (400, 300) becomes (400, -50).
    if (mSize.x == 0)
        mSize.x = size.x;
    if (mSize.y == 0)
        mSize.y = size.y;
}

void CWindowState::GetDefaultBounds(CWindow const& window, CRectL& bounds) const
{
    CRectL screen;
    CRectL delta;
    window.GetScreenBounds(mMonitor, screen);
    window.GetFrameDelta(delta);
    bounds = DefaultBounds(screen, delta);
}

CRectL CWindowState::DefaultBounds(CRectL const& screen, CRectL const& frameDelta) const
{
    std::int64_t const areaLeft = std::int64_t(screen.left) + mSlop.x;
    std::int64_t const areaTop = std::int64_t(screen.top) + mSlop.y;
    std::int64_t const areaRight = std::int64_t(screen.right) - mSlop.x;
    std::int64_t const areaBottom = std::int64_t(screen.bottom) - mSlop.y;
    Axis const x = DefaultAxis(areaRight - areaLeft, mSize.x, mPosition.x, frameDelta.left, frameDelta.right);
    Axis const y = DefaultAxis(areaBottom - areaTop, mSize.y, mPosition.y, frameDelta.top, frameDelta.bottom);
    // The offset places the frame; subtracting the delta moves on to the content's edge. In the
    // example at DefaultAxis, with the area starting at 2, left is 255 + 2 + 4 = 261 and right 261
    // + 502 = 763.
    std::int64_t const left = SaturateToInt32(x.offset + areaLeft - frameDelta.left);
    std::int64_t const top = SaturateToInt32(y.offset + areaTop - frameDelta.top);
    return CRectL(int(left), int(top), SaturateToInt32(left + x.content), SaturateToInt32(top + y.content));
}

} // namespace Dravon
