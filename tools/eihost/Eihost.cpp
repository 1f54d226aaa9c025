/*
 * Runs one command of the host: parse the words, do the work, turn what was thrown into a message
 * and an exit status. Reading and writing set up the input, the checks and the plug-in before the
 * output file is opened, then let FormatHost drive the plug-in against a document object that
 * streams the pixels. Errors come back by three ways, the document's kept problem, the recorded
 * alerts and the result code, and are looked at in that order of preference. Publishing the output
 * is the last step, reached only when none of them reported anything.
 */
#include "Eihost.h"

#include "CommandLine.h"
#include "ElectricImageHeaders.h"
#include "HostDocuments.h"
#include "ImageFileNames.h"
#include "OutputFile.h"
#include "host/HostErrorText.h"
#include "plat/testing/Alert.h"
#include "plat/testing/User.h"
#include "testhost/FormatHost.h"
#include "testhost/PluginBundle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace eihost {

namespace {

using testhost::FormatHost;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

char const kUsage[] = "usage: eihost read IN.ei OUT.png|OUT.pam [--frame N | --cancel] [--silent]\n"
                      "       eihost write IN.png|IN.pam OUT.ei\n"
                      "       eihost info IN.ei\n"
                      "       eihost --help\n"
                      "The plug-in comes from --bundle DIR, else $EIHOST_BUNDLE, else ElectricImage.bundle\n"
                      "beside eihost.\n";

// Writing the output would destroy the input when both name one file.
void RefuseSameFile(int input, std::string const& output)
{
    // A failing stat, as when the output does not exist yet, means there is nothing to destroy.
    // Device and inode are compared rather than names, so a link or another spelling of the path
    // is caught too.
    struct stat in {}, out {};
    if (::fstat(input, &in) == 0 && ::stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev
        && in.st_ino == out.st_ino)
        throw Failure(output + ": is the input file; writing it would destroy it");
}

std::string ExecutableDirectory()
{
    char path[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t const length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string const executable(path, std::size_t(length));
    // Keeps what stands before the last slash: "/opt/bin/eihost" gives "/opt/bin".
    return executable.substr(0, executable.rfind('/'));
}

// The plug-in's entry from the bundle the command line, the environment or
// the program's own folder names.
FormatEntryProc PluginEntry(CommandLine const& line)
{
    std::string bundle;
    // The command line goes before the environment, and an empty EIHOST_BUNDLE counts as not set.
    if (line.bundle)
        bundle = *line.bundle;
    else if (char const* named = std::getenv("EIHOST_BUNDLE"); named != nullptr && *named != '\0')
        bundle = named;
    else
        bundle = ExecutableDirectory() + "/ElectricImage.bundle";
    // A name ending in .so is taken as the library itself; any other is taken as a bundle folder
    // with the library at its fixed place inside.
    std::string const executable
        = HasExtension(bundle, ".so") ? bundle : bundle + "/Contents/Linux/libElectricImage.so";
    FormatEntryProc entry = nullptr;
    try {
        entry = testhost::PluginBundle::Load(executable).FormatEntry("EntryElectricImage");
    } catch (std::exception const& error) {
        // Run has no handler for std::exception, so whatever the loader throws is turned into a
        // Failure here.
        throw Failure("cannot load the plug-in: " + std::string(error.what()));
    }
    if (entry == nullptr)
        throw Failure(bundle + ": the plug-in exports no EntryElectricImage");
    return entry;
}

// What a result code of the plug-in means: its own codes in the words of
// what it was doing, the host's codes in the host's words.
std::string ResultWords(short code, bool writing)
{
    // The same code means different things in the two directions, so the caller says which one was
    // running.
    switch (code) {
    case -30500:
        return writing ? "the plug-in cannot write this kind of image" : "the file holds no such frame";
    case -30501:
        return writing ? "the file could not be written" : "not an ElectricImage file the plug-in can read";
    case -30900:
        return "the host lacks what the plug-in needs";
    case 1:
        return "the plug-in has no pixel converter for the frame's depth";
    case 2:
        return "the plug-in cannot write pixels of this length";
    default:
        break;
    }
    std::string const text = Dravon::HostErrorString(code);
    // Keeps what follows the first "=". Without one, find gives npos, npos + 1 wraps to 0 and the
    // whole text is kept.
    return text.substr(text.find('=') + 1);
}

// One line for a failure of the plug-in: the file, what the plug-in said (or
// what its code means), the code. The plug-in speaks only of failures: one it
// reports in words alone, its code lost on the way, is a failure too.
std::string PluginFailure(std::string const& file, short code, plat::testing::AlertRecorder const& alerts,
                          bool writing)
{
    std::string words;
    // Several alerts are joined in the order they were recorded, as "first; second".
    for (std::string const& message : alerts.Messages())
        words += (words.empty() ? "" : "; ") + message;
    if (words.empty())
        words = ResultWords(code, writing);
    return file + ": " + words + (code != 0 ? " (result " + std::to_string(code) + ")" : "");
}

// Reads one frame into an image file. The frame number, the same-file test and the plug-in are
// settled before OutputFile is created, so a mistake in any of them ends the command with the
// output untouched.
void Read(CommandLine const& line)
{
    InputFile const input(line.input);
    ElectricImageHeaders const headers(input.Descriptor(), line.input);
    std::uint32_t const frames = headers.File().frameCount;
    // Uses the count from the host's own reading of the header, so a bad frame number is refused
    // without loading the plug-in.
    if (line.answer == CommandLine::Answer::kFrame && line.frame > frames)
        throw Failure(line.input + ": frame " + std::to_string(line.frame) + " is out of range: the file has "
                      + std::to_string(frames) + (frames == 1 ? " frame" : " frames"));
    RefuseSameFile(input.Descriptor(), line.output);
    FormatEntryProc const entry = PluginEntry(line);

    OutputFile output(line.output);
    ByteWriter bytes(output.Descriptor(), line.output);
    ImageOutput document(bytes, line.output);
    FormatHost host(entry);
    host.SetSilent(line.silent);
    // Without an answer a file of several frames is read at its first;
    // with one, the scripted user gives it when the dialog waits for input.
    host.SetTakeFirstFrame(line.answer == CommandLine::Answer::kFirstFrame);
    // The keys must be queued before host.Read, because the dialog opens and waits inside that
    // call. Frame 12 is typed as "12" and Return.
    if (line.answer == CommandLine::Answer::kFrame)
        plat::testing::User::typeText(std::to_string(line.frame) + "\n");
    else if (line.answer == CommandLine::Answer::kCancel)
        plat::testing::User::pressKey(plat::ui::kKeyEscape);
    // Has to exist before the plug-in runs, since the alerts raised during the call are read from
    // it afterwards.
    plat::testing::AlertRecorder alerts;
    short const result = host.Read(input.Descriptor(), document);
    // A file of one frame asks nothing: the answer is left unused.
    plat::testing::User::clear();
    // The document's problem comes first: it holds the cause, such as a failed write, while the
    // plug-in's result may merely pass on the code the document returned.
    if (!document.Problem().empty())
        throw Failure(document.Problem());
    if (result != 0 || !alerts.Alerts().empty())
        throw Failure(PluginFailure(line.input, result, alerts, false));
    // Finish throws when rows are missing, so it must come before Publish; otherwise a partial
    // image could appear under the output's name.
    document.Finish();
    output.Publish();
}

// The reverse of Read: the rows come from an image reader and the plug-in writes its file straight
// to the output's descriptor. The image is opened before the plug-in is loaded, so an unreadable
// image is reported first.
void Write(CommandLine const& line, std::ostream& err)
{
    InputFile const input(line.input);
    RefuseSameFile(input.Descriptor(), line.output);
    ByteReader bytes(input.Descriptor(), line.input);
    std::unique_ptr<RowReader> const reader = OpenImage(bytes, err, "eihost");
    FormatEntryProc const entry = PluginEntry(line);

    OutputFile output(line.output);
    ImageInput document(*reader, line.input);
    FormatHost host(entry);
    plat::testing::AlertRecorder alerts;
    short const result = host.Write(document, output.Descriptor());
    if (!document.Problem().empty())
        throw Failure(document.Problem());
    // The failure names the output, the file the plug-in was working on, where Read names the
    // input.
    if (result != 0 || !alerts.Alerts().empty())
        throw Failure(PluginFailure(line.output, result, alerts, true));
    output.Publish();
}

void Info(CommandLine const& line, std::ostream& out)
{
    InputFile const input(line.input);
    ElectricImageHeaders const headers(input.Descriptor(), line.input);
    // Every frame is checked before anything is printed.
    headers.Frames([](std::uint32_t, std::int64_t, ElectricImage::FrameHeader const&) {});
    std::uint32_t const frames = headers.File().frameCount;
    out << "file: version " << headers.File().version << ", " << frames << (frames == 1 ? " frame" : " frames")
        << "\n";
    char const* const types[] = { "true colour", "colour-mapped", "floating point" };
    char const* const packings[] = { "raw", "run-length" };
    // The second pass prints. The type and packing can index the tables above because Frames
    // checks each header before visiting it and refuses values beyond the last one defined.
    headers.Frames([&](std::uint32_t number, std::int64_t at, ElectricImage::FrameHeader const& f) {
        out << "frame " << number << " at byte " << at << ": " << f.right - f.left << " x " << f.bottom - f.top
            << " (top " << f.top << ", left " << f.left << ", bottom " << f.bottom << ", right " << f.right
            << "), depth " << int(f.depth) << ", alpha depth " << int(f.alphaDepth) << ", type " << int(f.frameType)
            << " (" << types[f.frameType] << "), packing " << int(f.packing) << " (" << packings[f.packing]
            << "), colour table " << f.colorTableCount << ", data length " << f.dataLength << "\n";
    });
}

void RunCommand(CommandLine const& line, std::ostream& out, std::ostream& err)
{
    try {
        switch (line.command) {
        case CommandLine::Command::kHelp:
            out << kUsage;
            break;
        case CommandLine::Command::kRead:
            Read(line);
            break;
        case CommandLine::Command::kWrite:
            Write(line, err);
            break;
        case CommandLine::Command::kInfo:
            Info(line, out);
            break;
        }
    } catch (std::bad_alloc const&) {
        // Caught here, where the input's name is still known; Run can only say that memory ran
        // out.
        throw Failure(line.input + ": not enough memory");
    }
}

} // namespace

int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    int status = 0;
    try {
        RunCommand(CommandLine::Parse(args), out, err);
    } catch (UsageError const& error) {
        err << "eihost: " << error.what() << "\n" << kUsage;
        status = kExitUsage;
    } catch (Failure const& failure) {
        err << "eihost: " << failure.what() << "\n";
        status = kExitFailure;
    } catch (std::bad_alloc const&) {
        err << "eihost: not enough memory\n";
        status = kExitFailure;
    }
    // Output is buffered, so a full disk or closed pipe may show only at the flush. It is tested
    // after failures as well, and a failed flush makes the status 1 even where it was 2.
    if (int error = 0; !Flushed(out, error)) {
        err << "eihost: " << SystemMessage("standard output", error) << "\n";
        status = kExitFailure;
    }
    return status;
}

} // namespace eihost
