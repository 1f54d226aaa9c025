// eihost as a whole program, run as a user runs it: the bundle it finds
// beside itself, its files, its signals.

#include "TestImages.h"
#include "host/HostInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern char** environ;

using eihost_test::Listing;

namespace {

// Starts eihost with `args`, in an environment that names no bundle: the
// program finds the one beside it. Its standard output and error go where
// `actions` sends them, if given.
pid_t Spawn(std::vector<std::string> const& args, posix_spawn_file_actions_t const* actions = nullptr)
{
    std::vector<std::string> all { EIHOST_PROGRAM };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "EIHOST_BUNDLE=", 14) != 0)
            environment.push_back(*entry);
    environment.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(::posix_spawn(&child, EIHOST_PROGRAM, actions, nullptr, argv.data(), environment.data()), 0);
    return child;
}

int WaitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Writes all of `bytes` into the pipe, as fast as the child reads them;
// false when the child stops reading (it ended, or a minute passed).
bool Feed(int pipe, pid_t child, std::string const& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        pollfd ready { pipe, POLLOUT, 0 };
        int const polled = ::poll(&ready, 1, 60000);
        if (polled == 0 || ::waitpid(child, nullptr, WNOHANG) != 0)
            return false;
        if (polled < 0)
            continue;
        ssize_t const put = ::write(pipe, bytes.data() + done, bytes.size() - done);
        if (put > 0)
            done += std::size_t(put);
        else if (errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}

TEST(EihostProcess, AnInterruptedRunLeavesNoPartialOutput)
{
    // An image of 3 MB whose rows come through a pipe, so that the run can
    // be stopped while its output is half written.
    int const side = 1000;
    std::string pam = "P7\nWIDTH 1000\nHEIGHT 1000\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    for (std::size_t i = 0; i < std::size_t(side) * side * 3; ++i)
        pam += char((i * 2654435761u) >> 13);
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(::strsignal(signal));
        dravon_test::TempDir dir;
        std::string const in = dir.File("in.pam"), out = dir.File("out.ei");
        dravon_test::WriteFile(out, "the old output");
        ASSERT_EQ(::mkfifo(in.c_str(), 0600), 0);
        // Open for reading and writing, so that the child's open never waits,
        // and without blocking, so that a child that stops reading fails the
        // test instead of hanging it.
        int const pipe = ::open(in.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(pipe, 0);
        pid_t const child = Spawn({ "write", in, out });
        ASSERT_GT(child, 0); // a signal goes to this child alone
        // Once half the image has gone into a pipe of 64 KiB, the child has
        // read its header and is writing rows.
        ASSERT_TRUE(Feed(pipe, child, pam.substr(0, pam.size() / 2)));
        std::set<std::string> const during = Listing(dir.Path());
        EXPECT_EQ(during.size(), 3u); // the input, the old output and the run's own temporary
        ::kill(child, signal);
        int const status = WaitFor(child);
        ::close(pipe);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Listing(dir.Path()), (std::set<std::string> { "in.pam", "out.ei" }));
        EXPECT_EQ(dravon_test::ReadFile(out), "the old output");
    }
}

// Eight runs writing one output each published their half-written bytes
// under one fixed staging name, and the last rename won with a corrupt PNG.
TEST(EihostProcess, RunsWritingOneOutputLeaveItWhole)
{
    dravon_test::TempDir dir;
    testhost::HostImage image;
    image.Resize(kImageModeRGBColor, 300, 200, 3);
    for (std::size_t i = 0; i < image.samples.size(); ++i)
        image.samples[i] = std::uint8_t(i * 7 / 5);
    eihost_test::WritePng(dir.File("in.png"), image);
    ASSERT_EQ(WaitFor(Spawn({ "write", dir.File("in.png"), dir.File("in.ei") })), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back(Spawn({ "read", dir.File("in.ei"), dir.File("out.png") }));
    for (pid_t run : runs)
        EXPECT_EQ(WaitFor(run), 0);
    EXPECT_EQ(eihost_test::ReadPng(dir.File("out.png")).colours, eihost_test::Colours(image));
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string> { "in.png", "in.ei", "out.png" }));
}

// What the shell does with `eihost info IN.ei > /dev/full`.
TEST(EihostProcess, AStandardOutputOnAFullDiskIsAFailure)
{
    dravon_test::TempDir dir;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT, 0644);
    int const status = WaitFor(Spawn({ "info", std::string(DRAVON_TEST_INPUTS) + "/frames3.ei" }, &actions));
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(dravon_test::ReadFile(dir.File("err")), "eihost: standard output: No space left on device\n");
}

} // namespace
