#pragma once

#include <string>

namespace eihost {

// An output file made the safe way: the bytes go to a private temporary
// beside the output (created exclusively under a random name, never through
// a link), which takes the output's name only when complete. Until then the
// old output, if any, is untouched, and a failure, a second run writing the
// same output or a SIGINT or SIGTERM (once RemoveOnSignals has run) leaves
// no partial file behind. A replaced output keeps its permissions.
class OutputFile {
public:
    // Throws Failure naming `path`: an existing output that is not a regular
    // file, a folder that does not exist or cannot be written.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(OutputFile const&) = delete;
    OutputFile& operator=(OutputFile const&) = delete;

    int Descriptor() const { return mDescriptor; }
    std::string const& Path() const { return mPath; }

    // Renames the temporary into place; throws Failure naming the output.
    void Publish();

    // From now on SIGINT and SIGTERM remove the temporary of the live output
    // file, then end the process as the signal would.
    static void RemoveOnSignals();

private:
    std::string mPath;
    std::string mTemporary;
    int mDescriptor = -1;
};

} // namespace eihost
