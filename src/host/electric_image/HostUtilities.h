#pragma once

// Plug-in utilities over the host's 16-bit rectangles and its callback
// tables. Each wrapper tests the table's version, its count of procedures and
// the procedures it needs; a table that does not pass gives a fixed neutral
// answer (or, for handles, the memory manager's), never an error.

#include "host/HostInterface.h"

#include <cstdint>

namespace ElectricImage {

// Rectangles (top, left, bottom, right; bottom and right exclusive).
void PISetRect(Rect* rect, short left, short top, short right, short bottom);
bool PIOffsetRect(Rect* rect, short dh, short dv);
bool PIInsetRect(Rect* rect, short dh, short dv);
bool PIPtInRect(Point point, Rect const* rect);
bool SectRect(Rect const* a, Rect const* b, Rect* out);
bool EmptyRect(Rect const* rect);

// Whether the host's tables can serve the wrappers below. A table newer than
// the version known here does not pass, and sets *newerVersion when asked.
bool HostBufferProcsAvailable(BufferProcs const* procs, bool* newerVersion);
bool WarnHostBufferProcsAvailable(BufferProcs const* procs);
bool HostResourceProcsAvailable(ResourceProcs const* procs, bool* newerVersion);
bool WarnHostResourceProcsAvailable(ResourceProcs const* procs);
bool HostHandleProcsAvailable(HandleProcs const* procs, bool* newerVersion);
bool WarnHostHandleProcsAvailable(HandleProcs const* procs);
bool WarnHostAdvanceStateAvailable(AdvanceStateProc proc);

// Buffers.
std::int32_t HostBufferSpace(BufferProcs const* procs);
short HostAllocateBuffer(BufferProcs const* procs, std::int32_t size, BufferID* bufferID);
void* HostLockBuffer(BufferProcs const* procs, BufferID bufferID, bool moveHigh);
void HostUnlockBuffer(BufferProcs const* procs, BufferID bufferID);
void HostFreeBuffer(BufferProcs const* procs, BufferID bufferID);

// The largest band of rows (from minRows to maxRows) of rowBytes each that
// the host's free buffer space, divided by `divisor`, allows. Answers the
// last allocation's result; 0 with a null id when not even minRows fit, so
// the caller must test the id.
short HostAllocateStripBuffer(BufferProcs const* procs, std::int32_t rowBytes, std::int32_t minRows,
                              std::int32_t maxRows, std::int32_t divisor, std::int32_t* rows,
                              BufferID* bufferID);

// Resources, by four-character type and index.
std::int16_t HostCountPIResources(ResourceProcs const* procs, std::uint32_t type);
Handle HostGetPIResource(ResourceProcs const* procs, std::uint32_t type, std::int16_t index);
void HostDeletePIResource(ResourceProcs const* procs, std::uint32_t type, std::int16_t index);
short HostAddPIResource(ResourceProcs const* procs, std::uint32_t type, Handle data);

// Handles: the host's, or the memory manager's when the host offers none.
Handle HostNewHandle(HandleProcs const* procs, std::int32_t size);
void HostDisposeHandle(HandleProcs const* procs, Handle handle);
std::int32_t HostGetHandleSize(HandleProcs const* procs, Handle handle);
short HostSetHandleSize(HandleProcs const* procs, Handle handle, std::int32_t size);
void* HostLockHandle(HandleProcs const* procs, Handle handle, bool moveHigh);
void HostUnlockHandle(HandleProcs const* procs, Handle handle);

// The host's interpolation preference for resampling, as the host's
// property value minus 1.
short GetInterpolationMethod(FilterRecord const* record);

} // namespace ElectricImage
