#pragma once

#include <string>

namespace dravon_test {

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes away. Tests put their files here,
// never in the working or home directory.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::string const& Path() const { return mPath; }
    // Path of `name` inside the directory.
    std::string File(std::string const& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Whole-file helpers for fixtures and results.
std::string ReadFile(std::string const& path);
void WriteFile(std::string const& path, std::string const& bytes);
bool FileExists(std::string const& path);

} // namespace dravon_test
