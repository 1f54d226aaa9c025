/*
 * Holds URL text that has passed a check of its scheme, characters and percent escapes. fromString
 * makes that check, and URLs built from file paths or read from the pasteboard go through it too,
 * so the same rules hold whatever the source. The text is kept as given, without changing case or
 * decoding escapes; only the conversion to a file-system URL rewrites the scheme.
 */
#include "plat/ui/URL.h"

#include <cctype>

#include "plat/ui/Pasteboard.h"

namespace plat::ui {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters a URL may hold as they are.
bool IsURLCharacter(char c)
{
    // The percent sign is absent because fromString handles it separately, together with its two
    // digits.
    static constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=";
    return IsAlpha(c) || IsDigit(c) || kOthers.find(c) != std::string_view::npos;
}

// The length of the scheme before the first colon; 0 when the text does
// not begin with one.
std::size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsAlpha(text[0]))
        return 0;
    std::size_t i = 1;
    auto schemeCharacter = [](char c) { return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.'; };
    while (i < text.size() && schemeCharacter(text[i]))
        ++i;
    return i < text.size() && text[i] == ':' ? i : 0;
}

} // namespace

std::optional<URL> URL::fromString(std::string_view text)
{
    if (SchemeLength(text) == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both hex digits must be within the text: "a:%41" passes and "a:%4" is refused.
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2]))
                return std::nullopt;
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else if (!IsURLCharacter(text[i])) {
            return std::nullopt;
        }
    }
    return URL(std::string(text));
}

// Accepts absolute paths only, and checks the built text like any other URL.
std::optional<URL> URL::fileURLWithPath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::optional<fs::Url> const url = fs::Url::fromPath(path, false);
    return url ? fromString(url->text()) : std::nullopt;
}

bool URL::isFileURL() const
{
    std::size_t const length = SchemeLength(m_text);
    // A length of 4 also guarantees that the four characters compared below exist.
    if (length != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(m_text[i])) != "file"[i])
            return false;
    return true;
}

std::optional<fs::Url> URL::fileURL() const
{
    if (!isFileURL())
        return std::nullopt;
    // The scheme in lower case, as the file-system URL reads it.
    return fs::Url::fromText("file" + m_text.substr(4));
}

bool URL::writeToPasteboard(Pasteboard& pasteboard) const
{
    // The URL text must be the first of the two strings, as fromPasteboard reads only that one.
    return pasteboard.setPropertyList(PropertyList::Array { m_text, std::string() }, kURLPboardType);
}

std::optional<URL> URL::fromPasteboard(Pasteboard const& pasteboard)
{
    std::optional<PropertyList> const list = pasteboard.propertyListForType(kURLPboardType);
    // A missing, differently shaped or empty list gives no URL, and front needs at least one
    // element.
    if (!list || !list->array() || list->array()->empty())
        return std::nullopt;
    std::string const* const text = list->array()->front().string();
    return text ? fromString(*text) : std::nullopt;
}

} // namespace plat::ui
