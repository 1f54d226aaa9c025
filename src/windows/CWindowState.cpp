#include "windows/CWindowState.h"

#include "core/CMemoryContainer.h"
#include "core/NumericUtilities.h"
#include "layout/CExpressView.h"
#include "windows/CWindow.h"

namespace Dravon {

CWindowState::CWindowState(CExpressView const& view) { SetLyxa(view); }

void CWindowState::SetLyxa(CExpressView const& view)
{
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
// offset from the start of the area (both in pixels).
struct Axis {
    int content;
    int offset;
};

Axis DefaultAxis(int area, int size, int position, int deltaStart, int deltaEnd)
{
    int frame;
    int content;
    if (size < 0) {
        frame = static_cast<int>(RoundF(double(area) * -size / 100.0));
        content = frame - deltaEnd + deltaStart;
    } else {
        content = size == 0 ? 1 : size;
        frame = deltaEnd + content - deltaStart;
    }
    int const offset = position < 0 ? static_cast<int>(RoundF(double(area - frame) * -position / 100.0)) : position;
    return { content, offset };
}

} // namespace

void CWindowState::PutStream(CStream& stream) const
{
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
    mState = static_cast<EWindowState>(stream.Get_num32());
    mMonitor = static_cast<EMonitor>(stream.Get_num32());
    mLastBounds = GetRect(stream);
    mUserBounds = GetRect(stream);
    mSize.x = stream.Get_num32();
    mSize.y = stream.Get_num32();
    mPosition.x = stream.Get_num32();
    mPosition.y = stream.Get_num32();
    mSlop.x = stream.Get_num16();
    mSlop.y = stream.Get_num16();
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
    CRectL const area(screen.left + mSlop.x, screen.top + mSlop.y, screen.right - mSlop.x, screen.bottom - mSlop.y);
    Axis const x = DefaultAxis(area.Width(), mSize.x, mPosition.x, frameDelta.left, frameDelta.right);
    Axis const y = DefaultAxis(area.Height(), mSize.y, mPosition.y, frameDelta.top, frameDelta.bottom);
    int const left = x.offset + area.left - frameDelta.left;
    int const top = y.offset + area.top - frameDelta.top;
    return CRectL(left, top, left + x.content, top + y.content);
}

} // namespace Dravon
