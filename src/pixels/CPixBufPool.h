#pragma once

namespace Dravon {

// A pool of pixel buffers of one size, shared by the pixel operations of a
// process (the process makes one on first use).
class CPixBufPool {
public:
    CPixBufPool(int buffers, unsigned int bytes);
    ~CPixBufPool();
    CPixBufPool(CPixBufPool const&) = delete;
    CPixBufPool& operator=(CPixBufPool const&) = delete;

    int BufferCount() const { return mBuffers; }
    unsigned int BufferBytes() const { return mBytes; }

private:
    int mBuffers;
    unsigned int mBytes;
};

} // namespace Dravon
