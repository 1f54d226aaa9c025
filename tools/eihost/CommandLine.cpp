/*
 * Turns the argument words into a CommandLine or throws UsageError. One pass sorts the words into
 * options and operands; only then is the command, the first operand, looked at, so options may
 * also stand before it. Checks that need both the command and the options, or two options
 * together, therefore come last.
 */
#include "CommandLine.h"

#include "ImageFileNames.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace eihost {

namespace {

// A frame number: decimal digits, from 1, at most nine of them.
bool ParseFrame(std::string const& text, unsigned int& frame)
{
    // Nine digits at most keep the value to 999999999, so std::stoul cannot overflow. "000" passes
    // this test and is refused below as frame 0.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    frame = unsigned(std::stoul(text));
    return frame >= 1;
}

bool IsImage(std::string const& path)
{
    return HasExtension(path, ".png") || HasExtension(path, ".pam");
}

} // namespace

CommandLine CommandLine::Parse(std::vector<std::string> const& args)
{
    auto const end = std::find(args.begin(), args.end(), "--");
    // Help wins over any mistake elsewhere on the line, since nothing has been checked yet. A
    // "--help" after "--" is an operand and does not count.
    if (std::find_if(args.begin(), end, [](std::string const& a) { return a == "--help" || a == "-h"; }) != end)
        return CommandLine {};

    CommandLine line;
    std::vector<std::string> operands;
    std::set<std::string> seen;
    std::string readOption; // the first option only `read` takes
    bool frameGiven = false;
    bool cancel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string const& arg = args[i];
        // A lone "-" is an operand, as is each word after the first "--". That first "--" is
        // dropped; a second one is kept as an operand.
        if (args.begin() + std::ptrdiff_t(i) >= end || arg.size() < 2 || arg[0] != '-') {
            if (arg != "--" || args.begin() + std::ptrdiff_t(i) != end)
                operands.push_back(arg);
            continue;
        }
        // "--frame=2" is "--frame 2".
        std::string name = arg;
        std::optional<std::string> value;
        // Only the first "=" splits the word: "--bundle=a=b" names the folder "a=b".
        if (std::size_t const equals = arg.find('='); equals != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        bool const takesValue = name == "--frame" || name == "--bundle";
        if (name != "--silent" && name != "--cancel" && !takesValue)
            throw UsageError("unknown option '" + arg + "'");
        // The name is stored without its value, so "--frame=1 --frame 2" counts as a repeat.
        if (!seen.insert(name).second)
            throw UsageError(name + " given twice");
        if (value && !takesValue)
            throw UsageError(name + " takes no value");
        if (takesValue && !value) {
            if (i + 1 >= args.size())
                throw UsageError(name + (name == "--frame" ? " needs a frame number" : " needs the bundle's folder"));
            // The next word is the value even when it begins with a dash: "--frame -1" gets as far
            // as ParseFrame and is refused there.
            value = args[++i];
        }
        // Leaves before readOption is set, because the bundle may be named for any command.
        if (name == "--bundle") {
            line.bundle = *value;
            continue;
        }
        if (readOption.empty())
            readOption = name;
        if (name == "--silent") {
            line.silent = true;
        } else if (name == "--cancel") {
            cancel = true;
        } else {
            if (!ParseFrame(*value, line.frame))
                throw UsageError("--frame takes a frame number from 1, not '" + *value + "'");
            frameGiven = true;
        }
    }

    if (operands.empty())
        throw UsageError("no command given");
    std::string const command = operands.front();
    operands.erase(operands.begin());
    if (command == "read") {
        line.command = Command::kRead;
        if (operands.size() != 2)
            throw UsageError("read takes IN.ei and OUT.png or OUT.pam");
        if (!IsImage(operands[1]))
            throw UsageError(operands[1] + ": read writes a .png or .pam image");
    } else if (command == "write") {
        line.command = Command::kWrite;
        if (operands.size() != 2)
            throw UsageError("write takes IN.png or IN.pam and OUT.ei");
        // Tested before the input so that "write out.ei in.png" gets the hint about swapped names,
        // not a complaint about out.ei.
        if (IsImage(operands[1]))
            throw UsageError(operands[1] + ": write makes an ElectricImage file, not an image (are the two names "
                                           "swapped?)");
        if (!IsImage(operands[0]))
            throw UsageError(operands[0] + ": write reads a .png or .pam image");
    } else if (command == "info") {
        line.command = Command::kInfo;
        if (operands.size() != 1)
            throw UsageError("info takes IN.ei");
    } else {
        throw UsageError("unknown command '" + command + "'");
    }
    if (line.command != Command::kRead && !readOption.empty())
        throw UsageError(readOption + " is an option of read");
    if (frameGiven && cancel)
        throw UsageError("--frame and --cancel both answer the frame dialog: give one");
    // The check above has ruled out both answers together, so the message can name the single one
    // given.
    if (line.silent && (frameGiven || cancel))
        throw UsageError(std::string("--silent shows no frame dialog for ") + (cancel ? "--cancel" : "--frame")
                         + " to answer");
    line.answer = frameGiven ? Answer::kFrame : cancel ? Answer::kCancel : Answer::kFirstFrame;
    line.input = operands[0];
    if (operands.size() > 1)
        line.output = operands[1];
    return line;
}

} // namespace eihost
