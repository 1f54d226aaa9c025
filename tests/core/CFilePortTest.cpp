/*
 * Drives a file port through opening, positioned reads and writes, length changes and closing, and
 * checks both the port's answers and the bytes on disk. DescriptorFaults stands between the port
 * and the system calls: it can shorten a transfer, make a call fail with a chosen errno, or simply
 * count calls. With it the tests show that transfers carry on after partial results and
 * interruptions, and that real failures come out as mapped codes.
 */
#include "core/CFilePort.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/FileTestSupport.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

using Faults = plat::testing::DescriptorFaults;
using Call = Faults::Call;
using test::Stat;
using test::ThrownCode;

// 36 different characters, so a character tells its offset: 'a' is at 10 and 'z' at 35.
std::string const kPayload = "0123456789abcdefghijklmnopqrstuvwxyz";

class FilePort : public test::FileTree {
protected:
    // Makes the file when it is missing, because opening a port does not.
    CFile File(char const* name) const { return CFile(CDirectory(PathStr("")), CString(name), true); }
};

TEST_F(FilePort, OpeningNeedsAnExistingFile)
{
    CFilePort port;
    EXPECT_FALSE(port.IsOpen());
    // Built from a URL because the path constructor throws for a missing file or a directory, and
    // the test would then never reach the port.
    CFile const missing(CFileURLRef(PathStr("missing"), nullptr, kURLFile));
    EXPECT_EQ(ThrownCode([&] { port.Open(missing, kReadAccess, kDefaultFilePort); }), -43);
    EXPECT_FALSE(test::Exists(Path("missing"))) << "a port never makes a file";
    CFile const directory(CFileURLRef(PathStr("dir"), nullptr, kURLFile));
    EXPECT_EQ(ThrownCode([&] { port.Open(directory, kReadWriteAccess, kDefaultFilePort); }), -36) << "EISDIR";
    EXPECT_EQ(ThrownCode([&] { CFilePort(missing, kReadAccess, kDefaultFilePort, 5); }), -43);

    CFilePort opened(CFile(PathStr("data.txt")), kReadAccess, kDefaultFilePort, 0x11);
    EXPECT_TRUE(opened.IsOpen());
    EXPECT_EQ(opened.GetFlags().Get(), 0x11u);
    EXPECT_EQ(opened.GetLength(), 12u);
    EXPECT_EQ(ThrownCode([&] { opened.Write("x", 1); }), -36) << "read only: EBADF";
    opened.Close();
    EXPECT_FALSE(opened.IsOpen());
    // Closing a port that is already closed does nothing and does not throw.
    opened.Close();
}

TEST_F(FilePort, ReadingAndWritingShareOnePosition)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    port.Write(kPayload.data(), kPayload.size());
    EXPECT_EQ(port.GetPosition(), kPayload.size());
    char buffer[4] = {};
    port.ReadAt(buffer, 4, 10);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(port.GetPosition(), 14u);
    // From 14, four back is 10; reading "ab" moves on to 12. The relative write below skips one to
    // 13, replaces "de" with "XY" and ends at 15.
    port.ReadRelative(buffer, 2, -4);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    port.WriteRelative("XY", 2, 1);
    EXPECT_EQ(port.GetPosition(), 15u);
    port.WriteAt("!", 1, 0);
    port.SetReadPosition(35);
    port.Read(buffer, 1);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(test::ReadFile(Path("data")), "!123456789abcXYfghijklmnopqrstuvwxyz");
    // The position is 36 after reading the 'z', so this would land at -64, before the start of the
    // file.
    EXPECT_EQ(ThrownCode([&] { port.SetReadRelative(-100); }), -37) << "EINVAL";
    port.Flush();
}

TEST_F(FilePort, SetLengthBringsAPositionBeyondItBack)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    port.Write(kPayload.data(), kPayload.size());
    // The position was 36, past the new end, so it moves to 10.
    port.SetLength(10);
    EXPECT_EQ(port.GetPosition(), 10u);
    EXPECT_EQ(Stat("%s", Path("data")), "10");
    port.SetWritePosition(4);
    port.SetLength(100);
    EXPECT_EQ(port.GetPosition(), 4u) << "a position inside stays";
    EXPECT_EQ(port.GetLength(), 100u);
    EXPECT_EQ(Stat("%s", Path("data")), "100");
}

TEST_F(FilePort, WritesGoOnAfterShortTransfersAndInterruptions)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    Faults faults;
    // Faults are used up in the order added. One write moves 3 bytes, two are interrupted, four
    // move 1 byte each and the last moves the remaining 29: eight calls for 36 bytes.
    faults.add({.call = Call::Write, .limit = 3});
    faults.add({.call = Call::Write, .error = EINTR, .times = 2});
    faults.add({.call = Call::Write, .limit = 1, .times = 4});
    port.Write(kPayload.data(), kPayload.size());
    EXPECT_EQ(faults.count(Call::Write), 8u);
    EXPECT_EQ(test::ReadFile(Path("data")), kPayload);
}

TEST_F(FilePort, AFullDiskIsReportedNotSwallowed)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    Faults faults;
    faults.add({.call = Call::Write, .limit = 3});
    faults.add({.call = Call::Write, .error = ENOSPC});
    EXPECT_EQ(ThrownCode([&] { port.Write(kPayload.data(), kPayload.size()); }), -34);
    EXPECT_EQ(Stat("%s", Path("data")), "3") << "what reached the disk before it filled";

    // A write that moves no bytes is treated as a full disk; simply trying again could go on
    // without end.
    faults.add({.call = Call::Write, .limit = 0}); // moves nothing and reports nothing
    EXPECT_EQ(ThrownCode([&] { port.Write("x", 1); }), -34);
}

TEST_F(FilePort, FailingCallsThrowTheirMappedCodes)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    port.Write(kPayload.data(), kPayload.size());
    // The errno decides the code, not the call: EIO gives -36 for both a read and an fsync.
    struct Row {
        Call call;
        int error;
        int code;
    };
    Row const rows[] = {
        {Call::Read, EIO, -36},          {Call::Write, EACCES, -54},     {Call::Lseek, EINVAL, -37},
        {Call::Ftruncate, EFBIG, -36},   {Call::Fstat, ENOMEM, -41},     {Call::Fsync, EIO, -36},
        {Call::Write, EEXIST, -48},      {Call::Read, ENOENT, -43},
    };
    char buffer[8];
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "call " << int(row.call) << " errno " << row.error);
        // Made anew for each row, so no fault carries over to the next one, and none is active
        // when the file is read at the end.
        Faults faults;
        faults.add({.call = row.call, .error = row.error});
        int const thrown = ThrownCode([&] {
            // Each case has to reach the system call its row makes fail; the default stands for
            // fsync.
            switch (row.call) {
            case Call::Read: port.ReadAt(buffer, 8, 0); break;
            case Call::Write: port.WriteAt(buffer, 8, 0); break;
            case Call::Lseek: port.GetPosition(); break;
            case Call::Ftruncate: port.SetLength(0); break;
            case Call::Fstat: port.GetLength(); break;
            default: port.Flush(); break;
            }
        });
        EXPECT_EQ(thrown, row.code);
    }
    EXPECT_EQ(test::ReadFile(Path("data")), kPayload) << "no failed call changed the file";
}

TEST_F(FilePort, ReadsCompleteOrReportTheEnd)
{
    CFilePort port(File("data"), kReadWriteAccess, kDefaultFilePort, 0);
    port.Write(kPayload.data(), kPayload.size());
    Faults faults;
    // Five bytes arrive, the next read is interrupted, and the port goes on for the other 15.
    faults.add({.call = Call::Read, .limit = 5});
    faults.add({.call = Call::Read, .error = EINTR});
    std::string buffer(20, '\0');
    port.ReadAt(buffer.data(), 20, 0);
    EXPECT_EQ(buffer, kPayload.substr(0, 20));

    std::string const marked(10, '#');
    buffer = marked;
    EXPECT_EQ(ThrownCode([&] { port.ReadAt(buffer.data(), 10, 30); }), -39) << "only 6 bytes are left";
}

TEST_F(FilePort, OpeningAgainClosesFirstAndTheDestructorCloses)
{
    // Both files are made before the counting starts, so only the port's own closes are counted.
    CFile const data = File("data");
    CFile const inner(PathStr("dir/inner"));
    Faults faults;
    {
        CFilePort port(data, kReadAccess, kDefaultFilePort, 0);
        port.Open(inner, kReadAccess, kDefaultFilePort);
        // The second Open gave up the first descriptor. The length of 4 belongs to dir/inner,
        // which shows that the port has really changed files.
        EXPECT_EQ(faults.count(Call::Close), 1u);
        EXPECT_EQ(port.GetLength(), 4u);
    }
    EXPECT_EQ(faults.count(Call::Close), 2u);
}

} // namespace
} // namespace Dravon
