#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eihost {

// What the words after the program's name ask for:
//
//   read IN.ei OUT.(png|pam) [--frame N | --cancel] [--silent]
//   write IN.(png|pam) OUT.ei
//   info IN.ei
//   --help | -h
//
// Options may stand anywhere after the command, and "--" ends them; --bundle
// DIR (any command) names the plug-in's bundle.
struct CommandLine {
    enum class Command { kHelp, kRead, kWrite, kInfo };
    // How the frame dialog is answered, when a file of several frames
    // brings it up: not at all (the first frame), a frame typed and Return,
    // or Escape.
    enum class Answer { kFirstFrame, kFrame, kCancel };

    Command command = Command::kHelp;
    std::string input;
    std::string output;
    Answer answer = Answer::kFirstFrame;
    unsigned int frame = 0;
    bool silent = false;
    std::optional<std::string> bundle;

    // Throws UsageError saying what is wrong.
    static CommandLine Parse(std::vector<std::string> const& args);
};

} // namespace eihost
