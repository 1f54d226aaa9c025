#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plat/fs/Url.h"

namespace plat::ui {

class Pasteboard;

// A URL of any scheme, as the platform's URL class takes it from text: a
// scheme (a letter, then letters, digits, "+", "-" and "."), a colon, and
// the rest written only in the characters a URL may hold (letters, digits,
// "-._~", ":/?#[]@", "!$&'()*+,;=") and percent escapes of two hex digits.
// Anything else (spaces, other ASCII, bytes past 127, a stray "%") makes no
// URL. A file URL is one of the "file" scheme (in any case).
class URL {
public:
    static std::optional<URL> fromString(std::string_view text);
    // The file URL of an absolute path (see plat::fs::Url); none for a path
    // that makes none.
    static std::optional<URL> fileURLWithPath(std::string_view path);

    std::string const& absoluteString() const { return m_text; }
    bool isFileURL() const;
    // The file URL as a path; none for other schemes, or a file URL that
    // names no path (another host, a malformed escape, a NUL byte).
    std::optional<plat::fs::Url> fileURL() const;

    // On a pasteboard that offers the URL type: a property list of two
    // strings, the URL's text and its base (none: empty). Reading takes the
    // first entry when the data is an array whose first entry is a string
    // that makes a URL; a base is not used.
    bool writeToPasteboard(Pasteboard& pasteboard) const;
    static std::optional<URL> fromPasteboard(Pasteboard const& pasteboard);

    friend bool operator==(URL const&, URL const&) = default;

private:
    explicit URL(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};

} // namespace plat::ui
