#pragma once

// Runs a command-line tool and answers what it printed, so that tests can
// hold the files layer's answers against the system's own tools.

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat::fs::test {

inline std::string shellQuoted(const std::string& argument)
{
    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Standard output of the command, without its last newline; throws when the
// command fails.
inline std::string commandOutput(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += shellQuoted(argument) + " ";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + line);
    std::string output;
    std::array<char, 512> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    if (pclose(pipe) != 0)
        throw std::runtime_error("failed: " + line);
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace plat::fs::test
