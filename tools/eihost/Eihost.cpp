#include "Eihost.h"

#include "Pam.h"
#include "Png.h"
#include "plat/testing/User.h"
#include "testhost/FormatHost.h"
#include "testhost/PluginBundle.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>

namespace eihost {

namespace {

using testhost::FormatHost;
using testhost::HostImage;

constexpr int kExitPlugin = 1;
constexpr int kExitUsage = 2;

char const kUsage[] = "usage: eihost read IN.ei OUT.(png|pam) [--frame N | --cancel] [--silent]\n"
                      "       eihost write IN.(png|pam) OUT.ei\n"
                      "       eihost info IN.ei\n";

// How the user answers the frame dialog, when a file of several frames
// brings it up: no dialog (the first frame), a frame typed and Return, or
// Escape.
struct FrameAnswer {
    enum { kFirstFrame, kFrame, kCancel } kind = kFirstFrame;
    unsigned int frame = 0;
};

// The plug-in's entry, from the bundle the build lays out; null with a
// message when it cannot be loaded.
FormatEntryProc PluginEntry(std::ostream& err)
{
    try {
        FormatEntryProc const entry
            = testhost::PluginBundle::Load(EIHOST_BUNDLE_EXECUTABLE).FormatEntry("EntryElectricImage");
        if (!entry)
            err << "eihost: the plug-in exports no EntryElectricImage\n";
        return entry;
    } catch (std::exception const& error) {
        err << "eihost: cannot load the plug-in: " << error.what() << "\n";
        return nullptr;
    }
}

bool EndsWith(std::string const& text, std::string const& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return a == char(std::tolower(static_cast<unsigned char>(b))); });
}

// Output goes to a file beside the target and takes its name only once it is
// complete, so a failure never leaves a partial file at the output path.
std::string Staging(std::string const& path)
{
    return path + ".eihost-partial";
}

bool Publish(std::string const& staged, std::string const& path, std::ostream& err)
{
    if (std::rename(staged.c_str(), path.c_str()) == 0)
        return true;
    err << "eihost: cannot create " << path << "\n";
    std::remove(staged.c_str());
    return false;
}

int Read(std::string const& in, std::string const& outPath, FrameAnswer answer, bool silent, std::ostream& err)
{
    bool const png = EndsWith(outPath, ".png");
    if (!png && !EndsWith(outPath, ".pam")) {
        err << "eihost: " << outPath << ": the output must be .png or .pam\n";
        return kExitUsage;
    }
    FormatEntryProc const entry = PluginEntry(err);
    if (!entry)
        return kExitUsage;
    FormatHost host(entry);
    host.SetSilent(silent);
    // Without an answer a file of several frames is read at its first;
    // with one, the scripted user gives it when the dialog waits for input.
    host.SetTakeFirstFrame(answer.kind == FrameAnswer::kFirstFrame);
    if (answer.kind == FrameAnswer::kFrame)
        plat::testing::User::typeText(std::to_string(answer.frame) + "\n");
    else if (answer.kind == FrameAnswer::kCancel)
        plat::testing::User::pressKey(plat::ui::kKeyEscape);
    short const result = host.Read(in);
    // A file of one frame asks nothing: the answer is left unused.
    plat::testing::User::clear();
    if (result != 0) {
        err << "eihost: result " << result << "\n";
        return kExitPlugin;
    }
    std::string const staged = Staging(outPath);
    std::string const problem = png ? WritePng(staged, host.Image()) : WritePam(staged, host.Image());
    if (!problem.empty()) {
        std::remove(staged.c_str());
        err << "eihost: " << problem << "\n";
        return kExitUsage;
    }
    return Publish(staged, outPath, err) ? 0 : kExitUsage;
}

int Write(std::string const& in, std::string const& outPath, std::ostream& err)
{
    HostImage image;
    std::string problem;
    if (EndsWith(in, ".png"))
        problem = ReadPng(in, image);
    else if (EndsWith(in, ".pam"))
        problem = ReadPam(in, image);
    else
        problem = in + ": the input must be .png or .pam";
    if (!problem.empty()) {
        err << "eihost: " << problem << "\n";
        return kExitUsage;
    }
    FormatEntryProc const entry = PluginEntry(err);
    if (!entry)
        return kExitUsage;
    FormatHost host(entry);
    std::string const staged = Staging(outPath);
    if (short result = host.Write(image, staged)) {
        std::remove(staged.c_str());
        err << "eihost: result " << result << "\n";
        return kExitPlugin;
    }
    return Publish(staged, outPath, err) ? 0 : kExitUsage;
}

// Big-endian fields of the headers.
std::uint32_t Field(std::uint8_t const* bytes, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

std::int32_t Signed16(std::uint8_t const* bytes)
{
    return std::int16_t(Field(bytes, 2));
}

int Info(std::string const& in, std::ostream& out, std::ostream& err)
{
    std::ifstream file(in, std::ios::binary);
    std::uint8_t head[6];
    if (!file || !file.read(reinterpret_cast<char*>(head), sizeof head)) {
        err << "eihost: " << in << ": no ElectricImage file header\n";
        return kExitUsage;
    }
    std::uint32_t const frames = Field(head + 2, 4);
    out << "file: version " << Field(head, 2) << ", " << frames << (frames == 1 ? " frame" : " frames") << "\n";
    char const* const types[] = { "true colour", "colour-mapped", "floating point" };
    char const* const packings[] = { "raw", "run-length" };
    std::int64_t at = 6;
    for (std::uint32_t n = 1; n <= frames; ++n) {
        std::uint8_t f[32];
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(f), sizeof f)) {
            err << "eihost: " << in << ": frame " << n << " is cut short\n";
            return kExitUsage;
        }
        std::int32_t const top = Signed16(f + 14), left = Signed16(f + 16);
        std::int32_t const bottom = Signed16(f + 18), right = Signed16(f + 20);
        std::uint32_t const dataLength = Field(f + 24, 4), colors = Field(f + 28, 2);
        out << "frame " << n << " at byte " << at << ": " << right - left << " x " << bottom - top << " (top " << top
            << ", left " << left << ", bottom " << bottom << ", right " << right << "), depth " << int(f[12])
            << ", alpha depth " << int(f[23]) << ", type " << int(f[13]);
        if (f[13] < 3)
            out << " (" << types[f[13]] << ")";
        out << ", packing " << int(f[22]);
        if (f[22] < 2)
            out << " (" << packings[f[22]] << ")";
        out << ", colour table " << colors << ", data length " << dataLength << "\n";
        at += 32 + 3 * std::int64_t(colors) + dataLength;
    }
    return 0;
}

// The options of `read` after its two paths; false for anything else.
bool ReadOptions(std::vector<std::string> const& args, FrameAnswer& answer, bool& silent)
{
    for (std::size_t i = 3; i < args.size(); ++i) {
        std::string const& option = args[i];
        if (option == "--silent" && !silent) {
            silent = true;
        } else if (option == "--cancel" && answer.kind == FrameAnswer::kFirstFrame) {
            answer.kind = FrameAnswer::kCancel;
        } else if (option == "--frame" && answer.kind == FrameAnswer::kFirstFrame && i + 1 < args.size()) {
            std::string const& number = args[++i];
            if (number.empty() || number.size() > 9
                || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            answer.kind = FrameAnswer::kFrame;
            answer.frame = static_cast<unsigned int>(std::stoul(number));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    std::string const command = args.empty() ? "" : args[0];
    FrameAnswer answer;
    bool silent = false;
    if (command == "read" && args.size() >= 3 && ReadOptions(args, answer, silent))
        return Read(args[1], args[2], answer, silent, err);
    if (command == "write" && args.size() == 3)
        return Write(args[1], args[2], err);
    if (command == "info" && args.size() == 2)
        return Info(args[1], out, err);
    err << kUsage;
    return kExitUsage;
}

} // namespace eihost
