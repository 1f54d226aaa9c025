#pragma once

// What the tests of files, directories and volumes share: a sandbox with a
// small tree in it, and conversions between the framework's strings and the
// paths the system's tools take.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CException.h"
#include "core/CString.h"
#include "platform/fs/Shell.h"
#include "plat/testing/FileSandbox.h"

namespace Dravon::test {

inline std::string Utf8(CString const& text)
{
    CArray<unsigned char, CObjectBlock> bytes;
    unsigned int const count = text.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), count);
}

inline CString Str(std::string const& bytes)
{
    CString text;
    text.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return text;
}

// The code a call throws as CSystemError; 0 when it throws nothing.
template <class Work>
int ThrownCode(Work work)
{
    try {
        work();
    } catch (CSystemError const& error) {
        return error.GetCode();
    }
    return 0;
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
