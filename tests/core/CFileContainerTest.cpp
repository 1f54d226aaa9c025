/*
 * Checks a container that reads and writes a file through a port, either one lent by the caller or
 * one it opens itself. The tests follow its length and position and compare them with the file on
 * disk after each kind of change. DescriptorFaults counts the closes and makes writes fail on
 * demand.
 */
#include "core/CFileContainer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/CFile.h"
#include "core/FileTestSupport.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

using FileContainer = test::FileTree;

using Faults = plat::testing::DescriptorFaults;
using test::Stat;
using test::ThrownCode;

TEST_F(FileContainer, ContainerStartsAtZeroWithTheFilesLength)
{
    CFilePort port(CFile(PathStr("data.txt")), kReadWriteAccess, kDefaultFilePort, 0);
    // Moved away from 0 so that the check below shows the container rewinding the port.
    port.SetReadPosition(7);
    {
        CFileContainer container(port);
        EXPECT_EQ(container.GetLength(), 12u);
        EXPECT_EQ(container.GetPosition(), 0u);
        EXPECT_EQ(port.GetPosition(), 0u);
        char text[6] = {};
        container.Get(text, 5);
        EXPECT_STREQ(text, "hello");
    }
    EXPECT_TRUE(port.IsOpen()) << "the caller's port stays open";

    // Made after the first container is gone, so it counts only the close of the second one's
    // port.
    Faults faults;
    {
        CFileContainer own(CFile(PathStr("data.txt")), kReadAccess, kDefaultFilePort, 0);
    }
    EXPECT_EQ(faults.count(Faults::Call::Close), 1u) << "a port of its own is closed with it";
}

TEST_F(FileContainer, ContainerWritesThroughToTheFile)
{
    CFileContainer container(CFile(PathStr("data.txt")), kReadWriteAccess, kDefaultFilePort, 0);
    // Five bytes from offset 7 end exactly at 12, so the length does not change; the four after
    // them bring it to 16.
    container.SetWritePosition(7);
    container.Put("there", 5);
    EXPECT_EQ(test::ReadFile(Path("data.txt")), "hello, there");
    container.Put_unum32(0x64636261); // "abcd" on a little-endian machine
    EXPECT_EQ(container.GetLength(), 16u);
    EXPECT_EQ(test::ReadFile(Path("data.txt")), "hello, thereabcd");
    // The position was 16, beyond the new end, and is pulled back to 5. Pad then adds its three
    // bytes from there, giving 8.
    container.SetLength(5);
    EXPECT_EQ(container.GetPosition(), 5u);
    EXPECT_EQ(Stat("%s", Path("data.txt")), "5");
    container.Pad(3);
    EXPECT_EQ(Stat("%s", Path("data.txt")), "8");
    container.Flush();

    char byte;
    container.SetReadPosition(0);
    container.Skip(4);
    container.Get(&byte, 1);
    EXPECT_EQ(byte, 'o');
}

TEST_F(FileContainer, ContainerReportsAFullDisk)
{
    CFileContainer container(CFile(PathStr("data.txt")), kReadWriteAccess, kDefaultFilePort, 0);
    Faults faults;
    // Two of the nine bytes go through before the disk is full. The failed Put still leaves the
    // container's length at 12.
    faults.add({.call = Faults::Call::Write, .limit = 2});
    faults.add({.call = Faults::Call::Write, .error = ENOSPC});
    container.SetWritePosition(12);
    EXPECT_EQ(ThrownCode([&] { container.Put("more text", 9); }), -34);
    EXPECT_EQ(container.GetLength(), 12u) << "the container does not count what was not written";
}

} // namespace
} // namespace Dravon
