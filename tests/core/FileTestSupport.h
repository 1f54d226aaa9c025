#pragma once

// What the tests of files, directories and volumes share: a sandbox with a
// small tree in it, and conversions between the framework's strings and the
// paths the system's tools take.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CString.h"
#include "platform/fs/Shell.h"
#include "support/Text.h"
#include "support/ThrownCode.h"
#include "plat/testing/FileSandbox.h"

namespace Dravon::test {

inline CString Str(std::string const& bytes)
{
    CString text;
    text.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return text;
}

inline void WriteFile(std::string const& path, std::string const& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

inline std::string ReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(std::string const& path)
{
    struct stat s {};
    return lstat(path.c_str(), &s) == 0;
}

// The stat tool's answer for the entry itself (links not followed).
inline std::string Stat(std::string const& format, std::string const& path)
{
    return plat::fs::test::commandOutput({"stat", "--format=" + format, path});
}

// The stat tool's kind of the entry, "" when nothing is there.
inline std::string KindOnDisk(std::string const& path) { return Exists(path) ? Stat("%F", path) : ""; }

// Making an entry by name in a directory, with or without `create`: the code
// the constructor throws (0 for none) and the stat tool's kind of what is
// there afterwards ("" for nothing).
struct MakeRow {
    char const* name;
    bool create;
    int thrown;
    char const* after;
};

template <class Make>
void ExpectMade(std::string const& directory, std::initializer_list<MakeRow> rows, Make const& make)
{
    for (MakeRow const& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.name << (row.create ? " made" : ""));
        EXPECT_EQ(ThrownCode([&] { make(CString(row.name), row.create); }), row.thrown);
        EXPECT_EQ(KindOnDisk(directory + "/" + row.name), row.after);
    }
}

// A sandbox holding, under its root:
//   data.txt ("hello, world"), .hidden (empty), x#y z%.PNG (3000 bytes),
//   dir/ with inner ("1234") and sub/deep ("abcdef"), empty/,
//   link-to-dir -> dir, dangling -> missing, outside/ with keep ("precious").
class FileTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(Path("data.txt"), "hello, world");
        WriteFile(Path(".hidden"), "");
        WriteFile(Path("x#y z%.PNG"), std::string(3000, 'x'));
        ASSERT_EQ(mkdir(Path("dir").c_str(), 0755), 0);
        WriteFile(Path("dir/inner"), "1234");
        ASSERT_EQ(mkdir(Path("dir/sub").c_str(), 0755), 0);
        WriteFile(Path("dir/sub/deep"), "abcdef");
        ASSERT_EQ(mkdir(Path("empty").c_str(), 0755), 0);
        ASSERT_EQ(symlink("dir", Path("link-to-dir").c_str()), 0);
        ASSERT_EQ(symlink("missing", Path("dangling").c_str()), 0);
        ASSERT_EQ(mkdir(Path("outside").c_str(), 0755), 0);
        WriteFile(Path("outside/keep"), "precious");
    }

    std::string Path(std::string const& relative) const { return sandbox.path(relative); }
    CString PathStr(std::string const& relative) const { return Str(Path(relative)); }

    plat::testing::FileSandbox sandbox;
};

} // namespace Dravon::test
