/*
 * Puts three static functions into a copy of the descriptor table; each forwards to the table that
 * was in force before and logs the call with its result. Having no object of their own, they find
 * the recorder through one file-wide pointer, so only one recorder can be served at a time.
 */
#include "support/DescriptorRecorder.h"

#include <algorithm>
#include <iterator>

namespace dravon_test {

namespace {

DescriptorRecorder* gRecorder = nullptr;

} // namespace

DescriptorRecorder::DescriptorRecorder()
{
    mNext = &plat::fs::posix::calls();
    // Copied whole first, so the entries not replaced below stay as they were.
    mTable = *mNext;
    mTable.read = Read;
    mTable.write = Write;
    mTable.lseek = Seek;
    // Set before the table is installed, since the static functions use the pointer unchecked.
    gRecorder = this;
    plat::fs::posix::installCalls(mTable);
}

DescriptorRecorder::~DescriptorRecorder()
{
    // The earlier table goes back before the pointer is cleared, so no later call through the
    // table meets a null recorder.
    plat::fs::posix::installCalls(*mNext);
    gRecorder = nullptr;
}

std::vector<DescriptorRecorder::Call> DescriptorRecorder::CallsOf(Kind kind) const
{
    std::vector<Call> calls;
    std::copy_if(mCalls.begin(), mCalls.end(), std::back_inserter(calls),
                 [kind](Call const& call) { return call.kind == kind; });
    return calls;
}

ssize_t DescriptorRecorder::Read(int descriptor, void* buffer, std::size_t count)
{
    ssize_t result = gRecorder->mNext->read(descriptor, buffer, count);
    // Logged after forwarding, so failed and short reads are kept with their actual result.
    gRecorder->mCalls.push_back({ kRead, descriptor, std::int64_t(count), 0, result });
    return result;
}

ssize_t DescriptorRecorder::Write(int descriptor, void const* buffer, std::size_t count)
{
    ssize_t result = gRecorder->mNext->write(descriptor, buffer, count);
    gRecorder->mCalls.push_back({ kWrite, descriptor, std::int64_t(count), 0, result });
    return result;
}

off_t DescriptorRecorder::Seek(int descriptor, off_t offset, int whence)
{
    off_t result = gRecorder->mNext->lseek(descriptor, offset, whence);
    gRecorder->mCalls.push_back({ kSeek, descriptor, std::int64_t(offset), whence, result });
    return result;
}

} // namespace dravon_test
