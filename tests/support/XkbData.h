#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

// The keyboard descriptions of xkb-data (installed by scripts/setup.sh), read
// as independent oracles of the keyboard tables: the key codes of an old
// Apple keyboard (the platform's key codes plus 8) and the characters of the
// US layout, both by the keys' xkb names (<AC01> is the key right of Caps
// Lock).
namespace Dravon::test {

inline std::string XkbDirectory()
{
#ifdef DRAVON_XKB_DIR
    return DRAVON_XKB_DIR;
#else
    return "";
#endif
}

// The body of one named section (`xkb_keycodes "old" { ... };`) of a file
// under the xkb directory; empty when the file or section is missing.
inline std::string XkbSection(std::string const& file, std::string const& kind, std::string const& name)
{
    std::ifstream in(XkbDirectory() + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string const all = text.str();
    std::string const opening = kind + " \"" + name + "\"";
    std::size_t const start = all.find(opening);
    if (start == std::string::npos)
        return "";
    std::size_t const end = all.find("\n};", start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Drops "//" comments, which hold keys the section leaves out.
inline std::string WithoutComments(std::string const& text)
{
    return std::regex_replace(text, std::regex("//[^\n]*"), "");
}

// Key name to key code of a keycodes section.
inline std::map<std::string, int> XkbKeycodes(std::string const& file, std::string const& section)
{
    std::map<std::string, int> codes;
    std::string const body = WithoutComments(XkbSection("keycodes/" + file, "xkb_keycodes", section));
    std::regex const line(R"(<(\w+)>\s*=\s*(\d+)\s*;)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), line); it != std::sregex_iterator(); ++it)
        codes[(*it)[1]] = std::stoi((*it)[2]);
    return codes;
}

// The character a keysym name of the ASCII range stands for: letters and
// digits are their own names.
inline std::optional<char16_t> KeysymCharacter(std::string const& name)
{
    if (name.size() == 1)
        return static_cast<char16_t>(name[0]);
    static std::map<std::string, char16_t> const named {
        { "space", u' ' },        { "exclam", u'!' },      { "quotedbl", u'"' },    { "numbersign", u'#' },
        { "dollar", u'$' },       { "percent", u'%' },     { "ampersand", u'&' },   { "apostrophe", u'\'' },
        { "parenleft", u'(' },    { "parenright", u')' },  { "asterisk", u'*' },    { "plus", u'+' },
        { "comma", u',' },        { "minus", u'-' },       { "period", u'.' },      { "slash", u'/' },
        { "colon", u':' },        { "semicolon", u';' },   { "less", u'<' },        { "equal", u'=' },
        { "greater", u'>' },      { "question", u'?' },    { "at", u'@' },          { "bracketleft", u'[' },
        { "backslash", u'\\' },   { "bracketright", u']' }, { "asciicircum", u'^' }, { "underscore", u'_' },
        { "grave", u'`' },        { "braceleft", u'{' },   { "bar", u'|' },         { "braceright", u'}' },
        { "asciitilde", u'~' },
    };
    auto const found = named.find(name);
    if (found == named.end())
        return std::nullopt;
    return found->second;
}

// Key name to the plain and shifted characters of a symbols section, for
// the keys whose two levels are ASCII keysyms.
inline std::map<std::string, std::pair<char16_t, char16_t>> XkbSymbols(std::string const& file,
                                                                       std::string const& section)
{
    std::map<std::string, std::pair<char16_t, char16_t>> symbols;
    std::string const body = WithoutComments(XkbSection("symbols/" + file, "xkb_symbols", section));
    std::regex const line(R"(key\s*<(\w+)>\s*\{\s*\[\s*(\w+)\s*,\s*(\w+)\s*\])");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), line); it != std::sregex_iterator(); ++it) {
        auto const plain = KeysymCharacter((*it)[2]);
        auto const shifted = KeysymCharacter((*it)[3]);
        if (plain && shifted)
            symbols[(*it)[1]] = { *plain, *shifted };
    }
    return symbols;
}

// The platform key codes of an old Apple keyboard, by xkb key name.
inline std::map<std::string, int> PlatformKeyCodesByXkbName()
{
    std::map<std::string, int> codes = XkbKeycodes("macintosh", "old");
    for (auto& [name, code] : codes)
        code -= 8;
    return codes;
}

} // namespace Dravon::test
