/*
 * Turns paths and URL text into one normalised absolute path plus a flag for directories, and
 * turns that back into URL text or a path in either style. Both factories stack up components,
 * starting with those of the base or working directory when the input is relative, and then join
 * them. Dots are resolved by text alone, so ".." after a symbolic link drops the link's name
 * instead of following it.
 */
#include "plat/fs/Url.h"

#include "FsState.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace plat::fs {

namespace {

// Joins the components of `raw` onto `out`, resolving "." and ".." by text.
void appendNormalised(std::vector<std::string_view>& out, std::string_view raw)
{
    // With "a/b" the last component ends at 3 and `start` becomes 4, past the size, which ends the
    // loop. A ".." with nothing left to drop is ignored, so the result cannot climb above the
    // root.
    size_t start = 0;
    while (start <= raw.size()) {
        size_t end = raw.find('/', start);
        if (end == std::string_view::npos)
            end = raw.size();
        std::string_view component = raw.substr(start, end - start);
        if (component == "..") {
            if (!out.empty())
                out.pop_back();
        } else if (!component.empty() && component != ".") {
            // Only a view is stored: the text behind `raw` must stay alive until the components
            // are joined.
            out.push_back(component);
        }
        start = end + 1;
    }
}

std::string joinComponents(const std::vector<std::string_view>& components)
{
    if (components.empty())
        return "/";
    std::string path;
    for (std::string_view component : components) {
        path += '/';
        path += component;
    }
    return path;
}

// The raw path ends in a way that names a directory: "/", "/." or "/..".
bool endsAsDirectory(std::string_view raw)
{
    if (raw.empty())
        return false;
    if (raw.back() == '/')
        return true;
    size_t slash = raw.rfind('/');
    std::string_view last = slash == std::string_view::npos ? raw : raw.substr(slash + 1);
    return last == "." || last == "..";
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the sign. In "a%2", `i` is 1 and `i + 2` equals the size, so the
        // whole text is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Length of a leading "scheme:", 0 when the text has none.
size_t schemeLength(std::string_view text)
{
    // The length includes the colon, so "file:/a" gives 5. In "a/b:c" the slash comes before the
    // colon and rules a scheme out.
    if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')))
        return 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':')
            return i + 1;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+'
                  || c == '-' || c == '.';
        if (!ok)
            return 0;
    }
    return 0;
}

// Characters the URL text carries unescaped.
bool isPlainUrlCharacter(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case '/': case '!': case '$': case '&': case '\'':
    case '(': case ')': case '*': case '+': case ',': case ';': case '=': case ':': case '@':
        return true;
    default:
        return false;
    }
}

} // namespace

// Expects an absolute path, so a single character can only be the root, which is a directory
// whatever the caller says.
Url::Url(std::string path, bool directory)
    : m_path(std::move(path))
    , m_directory(directory || m_path.size() == 1)
{
}

std::optional<Url> Url::fromPath(std::string_view path, bool directory, const Url* base)
{
    // A null byte would cut the path short in the C calls that receive it later.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> components;
    // Declared outside the block below because the components are views into it until they are
    // joined.
    std::string workingDirectory;
    if (path.front() != '/') {
        if (base) {
            // The base counts as a directory whatever its flag: "c" against "/a/b" gives "/a/b/c",
            // not "/a/c".
            appendNormalised(components, base->m_path);
        } else {
            char buffer[PATH_MAX];
            if (!getcwd(buffer, sizeof buffer))
                return std::nullopt;
            workingDirectory = buffer;
            appendNormalised(components, workingDirectory);
        }
    }
    appendNormalised(components, path);
    return Url(joinComponents(components), directory || endsAsDirectory(path));
}

std::optional<Url> Url::fromText(std::string_view text, const Url* base)
{
    std::string_view rest = text;
    size_t scheme = schemeLength(rest);
    if (scheme) {
        if (!equalsIgnoringCase(rest.substr(0, scheme), "file:"))
            return std::nullopt;
        rest.remove_prefix(scheme);
        // Text with a scheme stands by itself, so "file:a" is refused further down instead of
        // being resolved against the base.
        base = nullptr;
    }
    bool absolute = scheme != 0;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !equalsIgnoringCase(host, "localhost"))
            return std::nullopt;
        // "//localhost/a" leaves "/a"; with no slash after the host, the root is meant.
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
        absolute = true;
    }
    if (absolute && (rest.empty() || rest.front() != '/'))
        return std::nullopt;
    if (!absolute && (rest.empty() || rest.front() != '/') && !base)
        return std::nullopt;

    std::optional<std::string> decoded = percentDecode(rest);
    if (!decoded || decoded->find('\0') != std::string::npos)
        return std::nullopt;

    std::vector<std::string_view> components;
    // The checks above let a relative `rest` through only when there is a base, so the pointer is
    // not null here.
    if (rest.empty() || rest.front() != '/')
        appendNormalised(components, base->m_path);
    appendNormalised(components, *decoded);
    bool directory = endsAsDirectory(rest) || (rest.empty() && base);
    return Url(joinComponents(components), directory);
}

std::string Url::text() const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "file://";
    // The byte must be unsigned: a negative one would give a negative index into the digits. A
    // space, 32, becomes "%20".
    for (unsigned char c : m_path) {
        if (isPlainUrlCharacter(c)) {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    // The root's path already ends in the slash that marks a directory.
    if (m_directory && !isRoot())
        out += '/';
    return out;
}

std::string Url::lastComponent() const
{
    return detail::nameOf(m_path);
}

std::string Url::fileSystemPath(PathStyle style) const
{
    if (style == PathStyle::Posix)
        return m_path;
    std::string out;
    // Starting at 1 drops the leading slash. Colons separate components in this style, so a colon
    // inside a name has to become a slash: the directory "/a/b:c" gives "a:b/c:", and the root
    // gives ":".
    for (std::size_t i = 1; i < m_path.size(); ++i) {
        char const c = m_path[i];
        out += c == '/' ? ':' : c == ':' ? '/' : c;
    }
    if (m_directory || isRoot())
        out += ':';
    return out;
}

std::optional<Url> Url::parent() const
{
    if (isRoot())
        return std::nullopt;
    return Url(detail::parentOf(m_path), true);
}

} // namespace plat::fs
