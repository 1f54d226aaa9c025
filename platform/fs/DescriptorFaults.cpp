/*
 * Makes chosen descriptor calls fail or move fewer bytes than asked, so that error handling can be
 * exercised. Constructing a DescriptorFaults installs a table of wrappers and remembers the table
 * it replaced; destroying it puts that table back. Each wrapper asks the current object whether a
 * fault applies before it forwards the call. The wrappers are static functions with no object of
 * their own, so they reach it through one global pointer, which allows one set of faults at a
 * time.
 */
#include "plat/testing/DescriptorFaults.h"

#include <algorithm>
#include <cassert>
#include <cerrno>

namespace plat::testing {

namespace {

DescriptorFaults* gCurrent = nullptr;

} // namespace

// The table installed while faults are in force: each call is counted, then
// failed, shortened or passed on to the table underneath.
struct DescriptorFaultsTable {
    using Call = DescriptorFaults::Call;

    // Fails the call when its fault says so; otherwise lets it through with
    // `count` cut to the fault's limit.
    static bool intercept(Call call, size_t* count = nullptr)
    {
        const DescriptorFaults::Fault* fault = gCurrent->take(call);
        if (!fault)
            return false;
        // An error takes precedence over the limit: the call is not shortened as well.
        if (fault->error) {
            errno = fault->error;
            return true;
        }
        // Calls without a byte count pass null, so a limit does nothing to them. With a limit of
        // 512, a request for 4096 bytes goes down as 512 and one for 100 stays at 100.
        if (count)
            *count = std::min(*count, fault->limit);
        return false;
    }

    static const plat::fs::posix::Calls& next() { return *gCurrent->m_next; }

    static int open(const char* path, int flags, mode_t mode)
    {
        return intercept(Call::Open) ? -1 : next().open(path, flags, mode);
    }
    static int openat(int directory, const char* path, int flags, mode_t mode)
    {
        return intercept(Call::Openat) ? -1 : next().openat(directory, path, flags, mode);
    }
    static int close(int fd)
    {
        if (intercept(Call::Close)) {
            // A failed close still releases the descriptor, as on Linux.
            next().close(fd);
            return -1;
        }
        return next().close(fd);
    }
    static ssize_t read(int fd, void* buffer, size_t count)
    {
        return intercept(Call::Read, &count) ? -1 : next().read(fd, buffer, count);
    }
    static ssize_t write(int fd, const void* buffer, size_t count)
    {
        return intercept(Call::Write, &count) ? -1 : next().write(fd, buffer, count);
    }
    static off_t lseek(int fd, off_t offset, int whence)
    {
        return intercept(Call::Lseek) ? -1 : next().lseek(fd, offset, whence);
    }
    static int ftruncate(int fd, off_t length)
    {
        return intercept(Call::Ftruncate) ? -1 : next().ftruncate(fd, length);
    }
    static int fstat(int fd, struct stat* status)
    {
        return intercept(Call::Fstat) ? -1 : next().fstat(fd, status);
    }
    static int fsync(int fd)
    {
        return intercept(Call::Fsync) ? -1 : next().fsync(fd);
    }

    // Filled by position, so the order here must follow the members of Calls.
    static constexpr plat::fs::posix::Calls kTable{open, openat, close, read, write, lseek, ftruncate, fstat, fsync};
};

DescriptorFaults::DescriptorFaults()
{
    assert(!gCurrent && "one set of descriptor faults at a time");
    // The wrappers dereference gCurrent, so no descriptor call may come between this line and the
    // next.
    m_next = &plat::fs::posix::installCalls(DescriptorFaultsTable::kTable);
    gCurrent = this;
}

DescriptorFaults::~DescriptorFaults()
{
    gCurrent = nullptr;
    plat::fs::posix::installCalls(*m_next);
}

void DescriptorFaults::add(const Fault& fault)
{
    m_faults.push_back({fault});
}

unsigned DescriptorFaults::count(Call call) const
{
    return m_counts[int(call)];
}

// Picks the first fault, in the order added, that names this call and is not used up; `times` of 0
// never runs out. With skip 2 and times 1 on Read, the first two reads pass, the third gets the
// fault, and the fourth falls through to any later fault for Read.
const DescriptorFaults::Fault* DescriptorFaults::take(Call call)
{
    ++m_counts[int(call)];
    for (Active& active : m_faults) {
        const Fault& fault = active.fault;
        if (fault.call != call || (fault.times != 0 && active.used >= fault.times))
            continue;
        // A skipped call ends the search, so later faults for the same call neither act on it nor
        // count it.
        if (active.passed < fault.skip) {
            ++active.passed;
            return nullptr;
        }
        ++active.used;
        return &fault;
    }
    return nullptr;
}

} // namespace plat::testing
