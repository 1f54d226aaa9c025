#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The arithmetic parser's reading of its text, apart so that its tests can
// hold it against the patterns that define it.
namespace MathParser::detail {

struct Span {
    std::size_t position;
    std::size_t length;

    bool operator==(Span const&) const = default;
};

// Each run of blanks becomes one space, then ASCII letters become lower case
// (bytes, never through the process locale).
std::string Normalise(std::string const& text);

// Walks the text with the scan pattern (a token or a run of blanks). Gives
// the tokens and true, or false with the first stretch that no pattern
// matches; the tokens before it are given too.
bool Scan(std::string_view text, std::vector<Span>& tokens, Span& unmatched);

} // namespace MathParser::detail
