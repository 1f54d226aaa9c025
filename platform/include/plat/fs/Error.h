#pragma once

// How the files layer reports a failure.
//
// Two kinds of operation fail in two different ways, as they do on the
// platform the system was written for:
//
//   - descriptor calls (plat/fs/Posix.h) fail the POSIX way, -1 with errno;
//   - the file-manager operations (creating, listing, removing entries,
//     reading and writing type and creator codes, special directories) return
//     an Error in the file-manager domain, whose codes say whether reading or
//     writing failed and why, with the errno behind it kept in posixCode.
//
// Callers turn both into the classic error codes with one table of their own;
// errno values are Linux's, which agree with the classic table's numbers
// (ENOENT 2, ENOMEM 12, EACCES 13, EEXIST 17, EINVAL 22, ENOSPC 28).

#include <ostream>

namespace plat::fs {

enum class ErrorDomain {
    None,
    Posix,       // code is an errno value
    FileManager, // code is one of the file-manager codes below
};

struct Error {
    ErrorDomain domain = ErrorDomain::None;
    int code = 0;
    int posixCode = 0; // the errno that caused it, 0 when none

    explicit operator bool() const { return domain != ErrorDomain::None; }
    bool operator==(const Error&) const = default;
};

// For test failures.
inline void PrintTo(const Error& error, std::ostream* out)
{
    static const char* const domains[] = {"none", "posix", "file manager"};
    *out << "{" << domains[int(error.domain)] << " " << error.code << ", errno " << error.posixCode << "}";
}

// File-manager error codes, with the platform's numbers.
namespace filemanager {
inline constexpr int kNoSuchFile = 4;             // a writing operation found no entry
inline constexpr int kReadUnknown = 256;
inline constexpr int kReadNoPermission = 257;
inline constexpr int kReadInvalidFileName = 258;
inline constexpr int kReadNoSuchFile = 260;
inline constexpr int kWriteUnknown = 512;
inline constexpr int kWriteNoPermission = 513;
inline constexpr int kWriteInvalidFileName = 514;
inline constexpr int kWriteFileExists = 516;
inline constexpr int kWriteOutOfSpace = 640;
inline constexpr int kWriteVolumeReadOnly = 642;
inline constexpr int kFeatureUnsupported = 3328; // an attribute the file system cannot keep
} // namespace filemanager

} // namespace plat::fs
