/*
 * Runs the descriptor wrappers of plat::fs::posix against scripted failures and checks how they
 * recover or report. A typical test opens a file in its own sandbox, creates a Faults object and
 * adds rules to it, then compares the wrapper's result, errno and the number of calls counted. The
 * rules act from inside the posix:: call table, which is swapped for as long as the Faults object
 * lives, so its scope decides which calls can fail. Calls that no rule matches still reach the
 * system, which is why the tests can close their descriptors with the faults in place.
 */
#include "plat/fs/Posix.h"

#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>

namespace posix = plat::fs::posix;
using Faults = plat::testing::DescriptorFaults;
using Call = Faults::Call;

namespace {

class PosixFixture : public ::testing::Test {
protected:
    // O_CREAT is added to whatever the caller asks for, so a test can start with or without a
    // file. A failed open is recorded but does not stop the test; the caller closes the
    // descriptor.
    int openFile(int flags)
    {
        int fd = posix::open(path.c_str(), flags | O_CREAT, 0644);
        EXPECT_GE(fd, 0);
        return fd;
    }

    // Reads through the standard library and not through posix::, so the result does not depend on
    // the wrappers being tested.
    std::string contents() const
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    plat::testing::FileSandbox sandbox;
    // Must stay below sandbox: members are initialised in the order of declaration, and this one
    // calls into it.
    std::string path = sandbox.path("file");
    // 36 bytes with no character twice, so a piece that is lost, repeated or out of place changes
    // the comparison.
    const std::string payload = "0123456789abcdefghijklmnopqrstuvwxyz";
};

} // namespace

TEST_F(PosixFixture, WriteFullyGoesOnAfterShortWritesAndInterruptions)
{
    int fd = openFile(O_WRONLY);
    Faults faults;
    // A rule without a times serves one call. The three rules cover 1 + 2 + 3 = 6 writes and let 5
    // + 3 = 8 bytes through, which leaves 28 for the seventh.
    faults.add({.call = Call::Write, .limit = 5});
    faults.add({.call = Call::Write, .error = EINTR, .times = 2});
    faults.add({.call = Call::Write, .limit = 1, .times = 3});
    EXPECT_EQ(posix::writeFully(fd, payload.data(), payload.size()), ssize_t(payload.size()));
    // 5 bytes, two interruptions, three single bytes, then the rest at once.
    EXPECT_EQ(faults.count(Call::Write), 7u);
    posix::close(fd);
    EXPECT_EQ(contents(), payload);
}

TEST_F(PosixFixture, WriteFullyReportsADiskThatFillsUp)
{
    int fd = openFile(O_WRONLY);
    Faults faults;
    faults.add({.call = Call::Write, .limit = 10});
    // A times of 0 does not switch the rule off: the second write has to meet it for the expected
    // ENOSPC.
    faults.add({.call = Call::Write, .error = ENOSPC, .times = 0});
    // Cleared first, so that the value checked below can only come from this call.
    errno = 0;
    EXPECT_EQ(posix::writeFully(fd, payload.data(), payload.size()), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(faults.count(Call::Write), 2u) << "a full disk is not retried";
    posix::close(fd);
    EXPECT_EQ(contents(), payload.substr(0, 10)) << "what was written before stays";
}

TEST_F(PosixFixture, WriteFullyTurnsAWriteThatMovesNothingIntoDiskFull)
{
    int fd = openFile(O_WRONLY);
    Faults faults;
    // A write that returns 0 sets no errno and makes no progress, so a loop that simply carried on
    // would never end. One call has to be enough to give up, and the wrapper has to supply the
    // error itself.
    faults.add({.call = Call::Write, .limit = 0, .times = 0});
    EXPECT_EQ(posix::writeFully(fd, payload.data(), payload.size()), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(faults.count(Call::Write), 1u);
    posix::close(fd);
}

TEST_F(PosixFixture, ReadFullyCollectsShortReadsAndStopsAtTheEnd)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary) << payload;
    int fd = openFile(O_RDONLY);
    Faults faults;
    // The first readFully gets 3 + 3 bytes, is interrupted once, and then reads the missing 14 to
    // reach 20.
    faults.add({.call = Call::Read, .limit = 3, .times = 2});
    faults.add({.call = Call::Read, .error = EINTR});
    char buffer[64] = {};
    EXPECT_EQ(posix::readFully(fd, buffer, 20), 20);
    EXPECT_EQ(std::string(buffer, 20), payload.substr(0, 20));
    // Asks for 64 bytes where 36 - 20 = 16 are left: reaching the end gives a short count and not
    // an error, and only the next call answers 0.
    EXPECT_EQ(posix::readFully(fd, buffer, sizeof buffer), ssize_t(payload.size() - 20)) << "the end of the file";
    EXPECT_EQ(std::string(buffer, payload.size() - 20), payload.substr(20));
    EXPECT_EQ(posix::readFully(fd, buffer, sizeof buffer), 0);
    posix::close(fd);
}

TEST_F(PosixFixture, ReadFullyReportsAnInputOutputError)
{
    std::ofstream(path, std::ios::binary) << payload;
    int fd = openFile(O_RDONLY);
    Faults faults;
    faults.add({.call = Call::Read, .limit = 4});
    faults.add({.call = Call::Read, .error = EIO});
    char buffer[64];
    // The 4 bytes already read are not reported: an error after partial progress still makes the
    // whole result -1.
    EXPECT_EQ(posix::readFully(fd, buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EIO);
    posix::close(fd);
}

TEST_F(PosixFixture, FaultsReachEveryCallOfTheTable)
{
    struct Row {
        Call call;
        int error;
        // A plain function pointer is enough because the lambdas below capture nothing; what they
        // need comes in as arguments.
        int (*run)(int fd, const std::string& path);
    };
    const Row rows[] = {
        {Call::Open, EACCES, [](int, const std::string& p) { return posix::open(p.c_str(), O_RDONLY); }},
        {Call::Openat, EMFILE, [](int, const std::string& p) { return posix::openat(AT_FDCWD, p.c_str(), O_RDONLY); }},
        {Call::Lseek, EINVAL, [](int fd, const std::string&) { return int(posix::lseek(fd, 0, SEEK_END)); }},
        {Call::Ftruncate, EFBIG, [](int fd, const std::string&) { return posix::ftruncate(fd, 100); }},
        {Call::Fstat, EOVERFLOW, [](int fd, const std::string&) {
             struct stat s;
             return posix::fstat(fd, &s);
         }},
        {Call::Fsync, EIO, [](int fd, const std::string&) { return posix::fsync(fd); }},
        {Call::Close, EINTR, [](int fd, const std::string&) { return posix::close(dup(fd)); }},
    };
    // Open for reading and writing, since the ftruncate row needs a writable descriptor. The close
    // row works on a duplicate, so this one stays usable until the end.
    int fd = openFile(O_RDWR);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        {
            // The inner scope ends the faults before the same call is made again, this time
            // against the system.
            Faults faults;
            faults.add({.call = row.call, .error = row.error});
            errno = 0;
            EXPECT_EQ(row.run(fd, path), -1);
            EXPECT_EQ(errno, row.error);
            EXPECT_EQ(faults.count(row.call), 1u);
        }
        int result = row.run(fd, path);
        EXPECT_GE(result, 0) << "without faults the call works";
        // Only these two rows answer a new descriptor. For the others the result is a status or an
        // offset, and closing a 0 would close standard input.
        if (row.call == Call::Open || row.call == Call::Openat)
            posix::close(result);
    }
    posix::close(fd);
}

TEST_F(PosixFixture, FaultsSkipCallsAndAreUsedUpInOrder)
{
    int fd = openFile(O_RDWR);
    Faults faults;
    // Calls 1 and 2 pass, 3 and 4 give EIO, 5 gives ENOSPC and 6 finds no rule left. The second
    // rule has no skip, yet it must not take the first two calls: it waits until the one before it
    // is used up.
    faults.add({.call = Call::Fsync, .error = EIO, .skip = 2, .times = 2});
    faults.add({.call = Call::Fsync, .error = ENOSPC});
    std::string outcomes;
    for (int i = 0; i < 6; ++i)
        outcomes += posix::fsync(fd) == 0 ? "ok " : errno == EIO ? "EIO " : errno == ENOSPC ? "ENOSPC " : "? ";
    EXPECT_EQ(outcomes, "ok ok EIO EIO ENOSPC ok ");
    EXPECT_EQ(faults.count(Call::Fsync), 6u);
    EXPECT_EQ(faults.count(Call::Write), 0u);
    posix::close(fd);
}

TEST(DescriptorCalls, TheSystemTableIsBackAfterTheFaults)
{
    // Compares addresses, so it tells which table is in force and not merely whether two tables
    // hold the same functions.
    const posix::Calls* before = &posix::calls();
    EXPECT_EQ(before, &posix::systemCalls());
    {
        Faults faults;
        EXPECT_NE(&posix::calls(), before);
    }
    EXPECT_EQ(&posix::calls(), before);
}
