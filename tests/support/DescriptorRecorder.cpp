#include "support/DescriptorRecorder.h"

#include "plat/testing/Descriptor.h"

#include <algorithm>
#include <cerrno>

namespace dravon_test {

namespace {

DescriptorRecorder* gRecorder = nullptr;

int IndexOf(DescriptorRecorder::Kind kind)
{
    return kind == DescriptorRecorder::kRead ? 0 : kind == DescriptorRecorder::kWrite ? 1 : 2;
}

} // namespace

DescriptorRecorder::DescriptorRecorder()
{
    gRecorder = this;
    plat::testing::SetDescriptorCalls({ Read, Write, Seek });
}

DescriptorRecorder::~DescriptorRecorder()
{
    plat::testing::ResetDescriptorCalls();
    gRecorder = nullptr;
}

std::vector<DescriptorRecorder::Call> DescriptorRecorder::CallsOf(Kind kind) const
{
    std::vector<Call> calls;
    std::copy_if(mCalls.begin(), mCalls.end(), std::back_inserter(calls),
                 [kind](Call const& call) { return call.kind == kind; });
    return calls;
}

void DescriptorRecorder::Fail(Kind kind, int nth, int error)
{
    mPlanned.push_back({ kind, mCounts[IndexOf(kind)] + nth, error });
}

void DescriptorRecorder::FailAll(Kind kind, int error)
{
    mPlanned.push_back({ kind, 0, error });
}

bool DescriptorRecorder::Failing(Kind kind)
{
    int ordinal = ++mCounts[IndexOf(kind)];
    for (Planned const& plan : mPlanned) {
        if (plan.kind == kind && (plan.at == 0 || plan.at == ordinal)) {
            mError = plan.error;
            return true;
        }
    }
    return false;
}

template<typename Operation>
std::int64_t DescriptorRecorder::Record(Kind kind, int descriptor, std::int64_t count, int whence,
                                        Operation operation)
{
    DescriptorRecorder* self = gRecorder;
    std::int64_t result;
    if (self->Failing(kind)) {
        errno = self->mError;
        result = -1;
    } else {
        result = operation(self->mLimit);
    }
    self->mCalls.push_back({ kind, descriptor, count, whence, result });
    return result;
}

namespace {

std::size_t Limited(std::size_t count, std::int64_t limit)
{
    return limit > 0 ? std::min<std::size_t>(count, std::size_t(limit)) : count;
}

} // namespace

ssize_t DescriptorRecorder::Read(int descriptor, void* buffer, std::size_t count)
{
    return Record(kRead, descriptor, std::int64_t(count), 0, [&](std::int64_t limit) {
        return plat::testing::SystemDescriptorCalls().read(descriptor, buffer, Limited(count, limit));
    });
}

ssize_t DescriptorRecorder::Write(int descriptor, void const* buffer, std::size_t count)
{
    return Record(kWrite, descriptor, std::int64_t(count), 0, [&](std::int64_t limit) {
        return plat::testing::SystemDescriptorCalls().write(descriptor, buffer, Limited(count, limit));
    });
}

off_t DescriptorRecorder::Seek(int descriptor, off_t offset, int whence)
{
    return Record(kSeek, descriptor, std::int64_t(offset), whence, [&](std::int64_t) {
        return plat::testing::SystemDescriptorCalls().seek(descriptor, offset, whence);
    });
}

} // namespace dravon_test
