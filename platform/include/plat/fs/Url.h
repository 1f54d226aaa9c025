#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::fs {

// The ways of writing a file-system path, with the platform's numbers.
enum class PathStyle {
    Posix = 0, // "/dir/name", as Url::path() holds it
    Colon = 1, // "dir:name", the older form that separates names with ":"
};

// An absolute file URL: a POSIX path in normal form plus a directory flag.
//
// The path always begins with "/", has no empty, "." or ".." components (".."
// is resolved by text, as URL resolution does) and no trailing "/" except for
// the root itself. The directory flag is what the URL's text shows as a
// trailing "/": "file:///a/b/" is the directory path of /a/b. The root always
// has a directory path.
//
// The path holds the name bytes as they are, so "#", "?" and "%" in a name are
// just characters; only the URL text escapes them.
class Url {
public:
    // A file-system path, taken relative to `base` (its path is used as a
    // directory whatever its flag) or, without one, to the working directory
    // when it does not begin with "/". The URL has a directory path when
    // `directory` is set or the path ends in "/". No URL for an empty path or
    // one holding a NUL byte.
    static std::optional<Url> fromPath(std::string_view path, bool directory,
                                       const Url* base = nullptr);

    // URL text: "file:" with an empty or "localhost" authority and an absolute
    // path, or a relative reference resolved against `base`. Percent escapes
    // are decoded; "#" and "?" belong to the path (a file URL has no query or
    // fragment). No URL for another scheme, another host, a malformed escape, a
    // NUL byte or a relative reference without a base.
    static std::optional<Url> fromText(std::string_view text, const Url* base = nullptr);

    const std::string& path() const { return m_path; }
    bool hasDirectoryPath() const { return m_directory; }
    bool isRoot() const { return m_path.size() == 1; }

    // The same path with a directory path.
    Url asDirectory() const { return Url(m_path, true); }

    // "file://" and the percent-escaped path, with a trailing "/" for a
    // directory path.
    std::string text() const;

    // The last component; "/" for the root.
    std::string lastComponent() const;

    // The path written in `style`. The colon form joins the path's names
    // with ":", writes a ":" inside a name as "/" (the two trade places, as
    // neither form allows its own separator in a name) and ends a directory
    // path with ":". It has no leading separator: its first name stands where
    // the form puts a volume's name. The root, a volume without a name, is
    // ":".
    std::string fileSystemPath(PathStyle style) const;

    // The URL with its last component removed, as a directory path; none for
    // the root.
    std::optional<Url> parent() const;

    bool operator==(const Url&) const = default;

private:
    Url(std::string path, bool directory);

    std::string m_path;
    bool m_directory;
};

} // namespace plat::fs
