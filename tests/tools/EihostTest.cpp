/*
 * Runs the eihost command line inside the test process, through eihost::Run with its two output
 * streams captured, and checks exit status, messages, pixels and files left behind. Images are
 * built in memory, written as PNG or PAM into a temporary folder, turned into ElectricImage files
 * by `write` and back by `read`; stored fixtures supply the damaged and many-framed files.
 * Failures are judged by the first words or the whole of standard error, together with a listing
 * of the folder. The runs load the plug-in bundle through an environment variable that a static
 * object sets before the tests start. Tests that bring up the frame dialog keep a file sandbox
 * alive around the run, since the dialog stores its place in the user's preferences.
 */
#include "Eihost.h"

#include "TestImages.h"
#include "host/HostInterface.h"
#include "host/electric_image/CodecTestSupport.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"
#include "support/ApprovedPicture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using eihost_test::Colours;
using eihost_test::Listing;
using testhost::HostImage;

namespace {

// In-process runs load the bundle the build laid out.
struct BundleOfTheBuild {
    // The last argument overwrites a value already in the environment, so a bundle named in the
    // developer's shell does not replace the one under test.
    BundleOfTheBuild() { ::setenv("EIHOST_BUNDLE", EIHOST_TEST_BUNDLE, 1); }
} const gBundleOfTheBuild;

std::string Fixture(std::string const& name)
{
    return std::string(DRAVON_TEST_INPUTS) + "/" + name;
}

// What one in-process run leaves: the exit status it would give the shell, and the full text of
// its standard output and standard error, kept apart so that a test can require either one to be
// empty.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs one command line, given without the program's name, in this process. Both streams are new
// for each call, so nothing said by an earlier run can satisfy a later check.
Outcome Eihost(std::vector<std::string> const& args)
{
    std::ostringstream out, err;
    int status = eihost::Run(args, out, err);
    return { status, out.str(), err.str() };
}

// Builds a repeatable test image whose rows alternate three noisy pixels with three flat ones, so
// that a run-length coder meets both literals and runs. On plane 1, row 2, column 1 gives 37 + 22
// + 90 = 149, while columns 3 to 5 all give 60 + 2 = 62. Planes and rows get different values, so
// swapped planes or shifted rows show up in a comparison.
HostImage Make(short mode, int planes, int width, int height)
{
    HostImage image;
    image.Resize(mode, width, height, planes);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.At(p, y, x) = std::uint8_t(x / 3 % 2 ? 60 * p + y : (x * 37 + y * 11 + p * 90) & 0xFF);
    // The colour table is filled whatever the mode. Red rises, blue falls and green wraps modulo
    // 256 (entry 40 has 280 - 256 = 24), so red alone already makes all 256 entries distinct, and
    // an index mapped to the wrong entry changes the colour.
    for (int i = 0; i < 256; ++i) {
        image.red[std::size_t(i)] = std::uint8_t(i);
        image.green[std::size_t(i)] = std::uint8_t(i * 7);
        image.blue[std::size_t(i)] = std::uint8_t(255 - i);
    }
    return image;
}

// The names in a folder, its own files only.
std::string FileMode(std::string const& path)
{
    // Zeroed first, so that a path stat cannot read gives "0", which matches no expected mode,
    // rather than whatever was on the stack.
    struct stat status {};
    ::stat(path.c_str(), &status);
    std::ostringstream mode;
    // The mask drops the file type bits and octal gives the form chmod uses: a regular file's
    // 0100640 becomes "640".
    mode << std::oct << (status.st_mode & 0777);
    return mode.str();
}

// Takes each kind of image through `write` and then `read` and compares colours instead of file
// bytes, so that a palette image may come back as a PAM, which has no palette, and still count as
// the same.
TEST(Eihost, WriteThenReadGivesBackTheSamePixels)
{
    struct Case {
        char const* name;
        short mode;
        int planes;
        char const* input;
        char const* output;
    } const cases[] = {
        { "grey PNG", kImageModeGrayScale, 1, "png", "png" },
        { "palette PNG", kImageModeIndexedColor, 1, "png", "png" },
        { "RGB PNG", kImageModeRGBColor, 3, "png", "png" },
        { "RGBA PNG", kImageModeRGBColor, 4, "png", "png" },
        { "grey PAM", kImageModeGrayScale, 1, "pam", "pam" },
        { "RGB PAM", kImageModeRGBColor, 3, "pam", "pam" },
        { "RGBA PAM", kImageModeRGBColor, 4, "pam", "pam" },
        { "palette PNG read as PAM", kImageModeIndexedColor, 1, "png", "pam" },
        { "RGBA PAM read as PNG", kImageModeRGBColor, 4, "pam", "png" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        dravon_test::TempDir dir;
        // 45 columns make 15 stretches of three, eight noisy and seven flat, so a row both begins
        // and ends in literals. Neither side is a multiple of eight or even, so a row length or
        // height wrongly rounded up would show.
        HostImage const image = Make(c.mode, c.planes, 45, 17);
        std::string const in = dir.File(std::string("in.") + c.input);
        std::string const back = dir.File(std::string("back.") + c.output);
        if (std::string(c.input) == "png")
            eihost_test::WritePng(in, image);
        else
            eihost_test::WritePam(in, image);

        Outcome written = Eihost({ "write", in, dir.File("x.ei") });
        // Stops here when the first half failed: reading back a file that was not made would only
        // bury the message that matters. The empty standard error is checked as well, because a
        // lossy conversion succeeds and still says something.
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.err, "");
        Outcome read = Eihost({ "read", dir.File("x.ei"), back });
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.err, "");

        if (std::string(c.output) == "png") {
            eihost_test::PngPixels const got = eihost_test::ReadPng(back);
            EXPECT_EQ(got.width, image.width);
            EXPECT_EQ(got.height, image.height);
            EXPECT_EQ(got.colours, Colours(image));
        } else {
            EXPECT_EQ(eihost_test::ReadPam(back), Colours(image));
        }
        // Nothing but the files asked for.
        EXPECT_EQ(Listing(dir.Path()), (std::set<std::string> { "in." + std::string(c.input), "x.ei",
                                                                 "back." + std::string(c.output) }));
    }
}

// Reads one file with a colour table of its own and one that was grey, and looks at how the PNG
// stores its pixels, not only at their colours: a grey image saved as a palette of greys would
// pass a comparison of colours alone.
TEST(Eihost, ImagesAreStoredInTheFormTheirTablesCall)
{
    dravon_test::TempDir dir;
    struct Case {
        char const* name;
        std::string input;
        bool grey;
        bool palette;
    } const cases[] = {
        // A file's table of two colours: a palette of all 256 entries.
        { "a colour table", Fixture("table_count2.ei"), false, true },
        // A grey image comes back over the grey ramp: a grey PNG, not a
        // palette of greys.
        { "the grey ramp", "grey", true, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = c.input;
        // "grey" is a marker, not a path: this case has no fixture, so its input is made here by
        // writing a grey PNG through eihost first.
        if (input == "grey") {
            eihost_test::WritePng(dir.File("grey.png"), Make(kImageModeGrayScale, 1, 30, 7));
            ASSERT_EQ(Eihost({ "write", dir.File("grey.png"), dir.File("grey.ei") }).status, 0);
            input = dir.File("grey.ei");
        }
        Outcome read = Eihost({ "read", input, dir.File("out.png") });
        ASSERT_EQ(read.status, 0) << read.err;
        eihost_test::PngPixels const got = eihost_test::ReadPng(dir.File("out.png"));
        EXPECT_EQ(got.grey, c.grey);
        EXPECT_EQ(got.palette, c.palette);
        if (c.palette)
            EXPECT_EQ(got.paletteEntries, 256);
    }
    // Both cases write out.png, so this reads what the last one left. The grey case has to stay
    // last for the comparison to hold.
    EXPECT_EQ(eihost_test::ReadPng(dir.File("out.png")).colours, Colours(Make(kImageModeGrayScale, 1, 30, 7)));
}

// An interlaced PNG delivers its pixels in seven passes, so no row is complete until the later
// passes are merged; a reader that took rows as they came would store a thinned picture. The
// sides, 37 and 29, each leave 5 over from the 8 x 8 interlace pattern, so the passes end in
// partial blocks at the right and bottom.
TEST(Eihost, InterlacedImagesAreReadWhole)
{
    dravon_test::TempDir dir;
    HostImage const image = Make(kImageModeRGBColor, 3, 37, 29);
    eihost_test::WriteInterlacedPng(dir.File("in.png"), image);
    ASSERT_EQ(Eihost({ "write", dir.File("in.png"), dir.File("x.ei") }).status, 0);
    ASSERT_EQ(Eihost({ "read", dir.File("x.ei"), dir.File("out.pam") }).status, 0);
    EXPECT_EQ(eihost_test::ReadPam(dir.File("out.pam")), Colours(image));
}

// What is lost on the way is said, and the rest goes through.
TEST(Eihost, LossyConversionsAreSaid)
{
    dravon_test::TempDir dir;
    // One image per kind of loss: `deep` has samples of 16 bits, `clear` has a palette with a
    // translucent entry.
    std::string const deep = dir.File("deep.png"), clear = dir.File("clear.png");
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        png.width = 4;
        png.height = 2;
        png.format = PNG_FORMAT_LINEAR_RGB;
        // 4 x 2 pixels of three samples each, 24 in all. The linear format is libpng's 16-bit one,
        // and the 0 passed for conversion to 8 bits on writing keeps the file at 16.
        std::vector<std::uint16_t> samples(4 * 2 * 3, 40000);
        ASSERT_TRUE(png_image_write_to_file(&png, deep.c_str(), 0, samples.data(), 0, nullptr));
        // Started afresh, because the first write leaves its own state in the structure and libpng
        // expects a cleared one with only the version and the image's description set.
        png = png_image {};
        png.version = PNG_IMAGE_VERSION;
        png.width = 4;
        png.height = 2;
        png.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
        png.colormap_entries = 2;
        // Two RGBA entries: opaque red, and blue with alpha 128. The second makes libpng store
        // transparency along with the palette, which is what the message is about.
        std::uint8_t const colormap[] = { 255, 0, 0, 255, 0, 0, 255, 128 };
        std::uint8_t const indices[] = { 0, 1, 0, 1, 1, 0, 1, 0 };
        ASSERT_TRUE(png_image_write_to_file(&png, clear.c_str(), 0, indices, 0, colormap));
    }
    struct Case {
        std::string input;
        char const* said;
    } const cases[] = {
        { deep, "16-bit samples cut to 8" },
        { clear, "palette transparency dropped" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.said);
        Outcome written = Eihost({ "write", c.input, dir.File("x.ei") });
        EXPECT_EQ(written.status, 0);
        // Compared whole, so the warning must be the only thing said, and the run still ends with
        // status 0: a loss is reported, not treated as a failure.
        EXPECT_EQ(written.err, "eihost: " + c.input + ": " + c.said + "\n");
        EXPECT_TRUE(dravon_test::FileExists(dir.File("x.ei")));
    }
}

// Each command line: its exit status, the words it says, and the files it
// leaves: none on failure, an old output untouched.
TEST(Eihost, CommandLines)
{
    dravon_test::TempDir dir;
    // `good` is made by eihost itself from `png`, so cases that use it fail for the reason they
    // name and not because of a bad input. `old` stands for an output that is already there.
    std::string const good = dir.File("good.ei"), png = dir.File("in.png"), old = dir.File("old.png");
    eihost_test::WritePng(png, Make(kImageModeRGBColor, 3, 6, 5));
    ASSERT_EQ(Eihost({ "write", png, good }).status, 0);
    std::string const frames3 = Fixture("frames3.ei");
    std::string const aFile = dir.File("a-file");
    dravon_test::WriteFile(aFile, "not a folder");
    ::mkdir(dir.File("folder.png").c_str(), 0755);
    ::symlink("in.png", dir.File("link-to-input.ei").c_str());
    ::symlink("/dev/null", dir.File("device.png").c_str());
    std::string const usage = "usage: eihost";
    // In the table, mistakes in the command line itself end with status 2 and the usage, and
    // trouble with files, frames or the bundle ends with status 1 and no usage, since the command
    // was well formed. A new case should keep to that split. The output link-to-input.ei is a
    // symbolic link to in.png, so the run has to recognise its input by what the name leads to,
    // not by comparing names.
    struct Case {
        char const* name;
        std::vector<std::string> args;
        int status;
        std::string said; // the first line on standard error
        bool usage;       // the usage follows
    } const cases[] = {
        { "no command", {}, 2, "no command given", true },
        { "an unknown command", { "convert", "a", "b" }, 2, "unknown command 'convert'", true },
        { "an unknown option", { "read", good, old, "--fast" }, 2, "unknown option '--fast'", true },
        { "a frame that is no number", { "read", good, old, "--frame", "abc" }, 2,
          "--frame takes a frame number from 1, not 'abc'", true },
        { "frame 0", { "read", good, old, "--frame=0" }, 2, "--frame takes a frame number from 1, not '0'", true },
        { "a frame without its number", { "read", good, old, "--frame" }, 2, "--frame needs a frame number", true },
        { "an option twice", { "read", good, old, "--silent", "--silent" }, 2, "--silent given twice", true },
        { "a frame and a cancel", { "read", good, old, "--frame", "2", "--cancel" }, 2,
          "--frame and --cancel both answer the frame dialog: give one", true },
        { "a frame for a silent host", { "read", good, old, "--silent", "--frame", "2" }, 2,
          "--silent shows no frame dialog for --frame to answer", true },
        { "a read option to write", { "write", png, dir.File("x.ei"), "--cancel" }, 2, "--cancel is an option of read",
          true },
        { "read without its output", { "read", good }, 2, "read takes IN.ei and OUT.png or OUT.pam", true },
        { "info of two files", { "info", good, good }, 2, "info takes IN.ei", true },
        { "an output of no image type", { "read", good, dir.File("b.jpg") }, 2,
          dir.File("b.jpg") + ": read writes a .png or .pam image", true },
        { "an input of no image type", { "write", dir.File("a.gif"), dir.File("b.ei") }, 2,
          dir.File("a.gif") + ": write reads a .png or .pam image", true },
        { "swapped names", { "write", good, png }, 2,
          png + ": write makes an ElectricImage file, not an image (are the two names swapped?)", true },

        { "a missing input, reading", { "read", dir.File("missing.ei"), old }, 1,
          dir.File("missing.ei") + ": No such file or directory", false },
        { "a missing input, writing", { "write", dir.File("missing.png"), dir.File("x.ei") }, 1,
          dir.File("missing.png") + ": No such file or directory", false },
        { "a folder that does not exist, reading", { "read", good, dir.File("none/x.png") }, 1,
          dir.File("none/x.png") + ": No such file or directory", false },
        { "a folder that does not exist, writing", { "write", png, dir.File("none/x.ei") }, 1,
          dir.File("none/x.ei") + ": No such file or directory", false },
        { "a folder that is a file, reading", { "read", good, aFile + "/x.png" }, 1,
          aFile + "/x.png: Not a directory", false },
        { "a folder that is a file, writing", { "write", png, aFile + "/x.ei" }, 1, aFile + "/x.ei: Not a directory",
          false },
        { "an output that is a folder", { "read", good, dir.File("folder.png") }, 1,
          dir.File("folder.png") + ": Is a directory", false },
        { "an output that is a device", { "read", good, dir.File("device.png") }, 1,
          dir.File("device.png") + ": not a regular file", false },
        { "an input that is a folder", { "info", dir.Path() }, 1, dir.Path() + ": Is a directory", false },
        { "a frame past the file's frames", { "read", frames3, old, "--frame", "4" }, 1,
          frames3 + ": frame 4 is out of range: the file has 3 frames", false },
        { "an output over its own input", { "write", png, dir.File("link-to-input.ei") }, 1,
          dir.File("link-to-input.ei") + ": is the input file; writing it would destroy it", false },
        { "not an ElectricImage file", { "read", png, old }, 1, png + ": not an ElectricImage file (version 35152)",
          false },
        { "a bundle that is not there", { "read", good, old, "--bundle", dir.File("none.bundle") }, 1,
          "cannot load the plug-in: ", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for every case, and before the listing is taken, so that each case starts
        // from the same folder and damage done by one cannot hide in the next.
        dravon_test::WriteFile(old, "the old output");
        std::set<std::string> const before = Listing(dir.Path());
        Outcome outcome = Eihost(c.args);
        EXPECT_EQ(outcome.status, c.status);
        std::string const first = outcome.err.substr(0, outcome.err.find('\n'));
        // Only the start of the first line is compared, because some messages go on with words
        // that depend on the system, such as why a bundle could not be loaded. Searching backwards
        // from position 0 can match only at the very start.
        EXPECT_EQ(first.rfind("eihost: " + c.said, 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.err.find(usage) != std::string::npos, c.usage) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        // The same set of names before and after means that no output appeared and that no
        // temporary file was left; the contents of the old output are checked separately below, as
        // a listing would not show them overwritten.
        EXPECT_EQ(Listing(dir.Path()), before);
        EXPECT_EQ(dravon_test::ReadFile(old), "the old output");
    }
}

// Help that was asked for is a success: status 0 and nothing on standard error, unlike the usage
// after a mistake. `read` has neither of its file names here, so the request for help must be
// honoured before the arguments are counted.
TEST(Eihost, HelpGoesToStandardOutput)
{
    for (char const* help : { "--help", "-h" }) {
        SCOPED_TRACE(help);
        Outcome outcome = Eihost({ "read", help });
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out.rfind("usage: eihost read IN.ei", 0), 0u);
        EXPECT_EQ(outcome.err, "");
    }
}

// One line for a failure: the file, the plug-in's words (or, when it may show
// none, what its result means) and the result code.
TEST(Eihost, APluginFailureIsOneLineNamingTheFile)
{
    dravon_test::TempDir dir;
    std::string const packing2 = Fixture("packing2.ei"), cut = Fixture("truncated_rows.ei");
    std::string const png = dir.File("x.png");
    // The first two cases read the same fixture and get the same result code; only --silent
    // differs. They show that the words come from the plug-in when it may show a message and from
    // eihost's reading of the code when it may not.
    struct Case {
        char const* name;
        std::vector<std::string> args;
        std::string said;
    } const cases[] = {
        { "the plug-in's message", { "read", packing2, png }, packing2 + ": Unknown frame packing, contact author "
                                                                         "(result -30501)" },
        { "a silent plug-in", { "read", packing2, png, "--silent" },
          packing2 + ": not an ElectricImage file the plug-in can read (result -30501)" },
        { "rows cut short", { "read", cut, png }, cut + ": not an ElectricImage file the plug-in can read (result "
                                                        "-30501)" },
        { "a frame the file cannot hold", { "read", Fixture("rows_past_the_file.ei"), png },
          Fixture("rows_past_the_file.ei") + ": not an ElectricImage file the plug-in can read (result -30501)" },
        { "the dialog cancelled", { "read", Fixture("frames3.ei"), png, "--cancel" },
          Fixture("frames3.ei") + ": The operation was canceled. (result -128)" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::FileSandbox sandbox; // the frame dialog keeps its place
        Outcome outcome = Eihost(c.args);
        EXPECT_EQ(outcome.status, 1);
        // The comparison covers the whole text up to its newline, so a second line, or a message
        // printed both by the plug-in's host and by eihost, fails the test.
        EXPECT_EQ(outcome.err, "eihost: " + c.said + "\n");
        // The inputs are fixtures from elsewhere, so this folder starts empty and must end so:
        // neither x.png nor a temporary beside it may remain.
        EXPECT_EQ(Listing(dir.Path()), std::set<std::string> {});
    }
}

// The headers written again at the end of a write fail on a full disk,
// after every row went well: no file is published with the header of a file
// that was never finished.
TEST(Eihost, AWriteWhoseEndFailsLeavesNoFile)
{
    dravon_test::TempDir dir;
    eihost_test::WritePng(dir.File("in.png"), Make(kImageModeGrayScale, 1, 10, 10));
    // Declared after the input image is written, so that only the writes of the run itself can
    // meet the fault.
    plat::testing::DescriptorFaults faults;
    // The rows reach the disk; the headers after them do not.
    faults.add({ plat::testing::DescriptorFaults::Call::Write, ENOSPC, 0, 1, 0 });
    Outcome written = Eihost({ "write", dir.File("in.png"), dir.File("out.ei") });
    EXPECT_EQ(written.status, 1);
    EXPECT_EQ(written.err, "eihost: " + dir.File("out.ei") + ": File error, writing header (result -30501)\n");
    // Only the input remains: the unfinished file is gone under its temporary name too, not merely
    // kept from the name out.ei.
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string> { "in.png" });
}

TEST(Eihost, TheFrameDialogIsAnsweredFromTheCommandLine)
{
    dravon_test::TempDir dir;
    // The dialog keeps its place in the user's preferences.
    plat::testing::FileSandbox sandbox;
    // `options` are added after the two file names, and `frame`, counted from 1, picks the stored
    // pixels to compare with: 2 means frames3.f2.expected.
    struct Case {
        char const* name;
        std::vector<std::string> options;
        int frame;
    };
    Case const cases[] = {
        { "without an answer the first frame", {}, 1 },
        { "the frame typed", { "--frame", "2" }, 2 },
        { "the last frame", { "--frame", "3" }, 3 },
        { "a silent host asks nothing", { "--silent" }, 1 },
    };
    // All the cases write the same f.pam, so each run also replaces the output of the one before;
    // a run that left the old file in place would show the wrong frame wherever the number
    // changes.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const out = dir.File("f.pam");
        std::vector<std::string> args { "read", Fixture("frames3.ei"), out };
        args.insert(args.end(), c.options.begin(), c.options.end());
        Outcome read = Eihost(args);
        ASSERT_EQ(read.status, 0) << read.err;
        HostImage const expected
            = codec_test::LoadExpected(Fixture("frames3.f" + std::to_string(c.frame) + ".expected"));
        EXPECT_EQ(eihost_test::ReadPam(out), Colours(expected));
    }
}

// End to end on the built bundle: the scripted user looks at the frame
// dialog before eihost's own answer (the frame typed, Return). The dialog is
// the one the layout generator built from "ElectricImage.lyxa" with the
// real label, number field and push buttons, compared with the approved
// picture (inputs/frame-dialog.png); the menu bar meanwhile is the host's.
TEST(Eihost, TheFrameDialogIsBuiltFromItsLayout)
{
    dravon_test::TempDir dir;
    plat::testing::FileSandbox sandbox;
    // Filled in by the callback while the dialog is up and checked after the run has returned,
    // when the window can no longer be asked.
    struct Seen {
        std::string title;
        std::vector<std::string> menus;
        Dravon::test::ArgbRaster picture;
    } seen;
    // Queued before the run, because the run does not return until the dialog has been answered.
    // The callback holds `seen` by reference, so `seen` has to outlive the run.
    plat::testing::User::snapshot([&seen](plat::ui::Window& window, plat::gfx::BitmapContext const& raster) {
        seen.title = window.title();
        seen.picture = Dravon::test::RasterOf(raster);
        // Without a menu bar the list stays empty, and the check for an empty list below reports
        // it before the first entry is skipped.
        if (plat::ui::Menu const* const bar = plat::ui::Application::shared().mainMenu().get()) {
            for (int i = 0; i < bar->numberOfItems(); ++i) {
                std::u16string const& title = bar->itemAtIndex(i)->title();
                // Copies the UTF-16 units one by one into bytes, which is enough for the plain
                // ASCII titles compared below.
                seen.menus.push_back(std::string(title.begin(), title.end()));
            }
        }
    });
    std::string const out = dir.File("out.png");
    Outcome read = Eihost({ "read", Fixture("frames3.ei"), out, "--frame", "2" });
    ASSERT_EQ(read.status, 0) << read.err;
    // Nothing left in the queue shows that the snapshot was really taken and that the answer was
    // used up. Otherwise `seen` might hold only its initial values.
    EXPECT_EQ(plat::testing::User::pendingActions(), 0u);

    EXPECT_EQ(seen.title, "ElectricImage");
    // The application menu's entry first, then the host's menus.
    ASSERT_FALSE(seen.menus.empty());
    // The first entry is left out of the comparison, so the test does not depend on how the
    // application menu is titled; the order of the rest matters.
    EXPECT_EQ(std::vector<std::string>(seen.menus.begin() + 1, seen.menus.end()),
              (std::vector<std::string> { "File", "Edit", "Image", "Layer", "Type", "Select", "Filter", "3D", "View",
                                          "Window", "Help" }));
    // The size is asserted, not just expected, because the pixel positions below are fixed and
    // mean something only in a picture of this size.
    ASSERT_EQ(seen.picture.width, 292);
    ASSERT_EQ(seen.picture.height, 114);
    // The pixels that matter: the line of text is written; the field's
    // proposed frame is selected (the selection's blue), ready to be typed
    // over, on the field's dark inside.
    std::uint32_t const face = seen.picture.At(8, 8);
    // Counts the pixels that differ from the dialog's face in a band 16 high and 260 wide, 4160 in
    // all. More than 100 shows that text was drawn there without tying this check to the shapes of
    // the letters; the approved picture does that.
    int inked = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 276; ++x)
            inked += seen.picture.At(x, y) != face;
    EXPECT_GT(inked, 100);
    std::uint32_t const selected = seen.picture.At(21, 55);
    // Blue is the low byte and red is bits 16 to 23, so the test asks for blue more than 60 above
    // red: 0xFF2060C0 has 192 against 32 and passes, while any grey has equal parts and fails.
    EXPECT_GT(int(selected & 0xFF), int((selected >> 16) & 0xFF) + 60) << std::hex << selected;
    EXPECT_NE(seen.picture.At(60, 55), face);
    EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(seen.picture, std::string(EIHOST_TEST_PICTURES) + "/frame-dialog.png",
                                                     std::string(EIHOST_TEST_OUTPUT) + "/frame-dialog.png"));

    // The frame the user chose, as the fixture generator wrote it.
    eihost_test::PngPixels const png = eihost_test::ReadPng(out);
    EXPECT_EQ(png.colours, Colours(codec_test::LoadExpected(Fixture("frames3.f2.expected"))));
}

// Checks the listing for a file of three frames: one line for the file and one for each frame,
// hence four. The count is asserted first because the lines are then reached by index.
TEST(Eihost, InfoListsTheHeaders)
{
    Outcome info = Eihost({ "info", Fixture("frames3.ei") });
    ASSERT_EQ(info.status, 0) << info.err;
    std::istringstream lines(info.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], "file: version 5, 3 frames");
    // Compared up to "data length " only, so the test fixes the frame's place, size and kind but
    // not the number of bytes its rows take. The 4 x 3 follows from the rectangle: right 4 less
    // left 0, bottom 3 less top 0.
    EXPECT_EQ(all[1].rfind("frame 1 at byte 6: 4 x 3 (top 0, left 0, bottom 3, right 4), depth 24, alpha depth 0, "
                           "type 0 (true colour), packing 1 (run-length), colour table 1, data length ",
                           0),
              0u)
        << all[1];
    EXPECT_NE(all[2].find("type 2 (floating point)"), std::string::npos) << all[2];
}

// A file that is not what info would print is said to be what it is, and
// nothing is printed.
TEST(Eihost, InfoChecksWhatItPrints)
{
    dravon_test::TempDir dir;
    eihost_test::WritePng(dir.File("image.png"), Make(kImageModeGrayScale, 1, 3, 3));
    // The version reported for the PNG is its first two signature bytes, 0x89 and 0x50, read as
    // one big-endian number: 137 x 256 + 80 = 35152. In the last case 32767 x 32767 is over a
    // thousand million pixels, which four bytes cannot describe.
    struct Case {
        std::string file;
        std::string said;
    } const cases[] = {
        { dir.File("image.png"), "not an ElectricImage file (version 35152)" },
        { Fixture("frames0.ei"), "not an ElectricImage file (no frames)" },
        { Fixture("truncated_header.ei"), "frame 1's header is cut short" },
        { Fixture("frame_type3.ei"), "frame 1 is not an ElectricImage frame (type 3)" },
        { Fixture("packing2.ei"), "frame 1 is not an ElectricImage frame (packing 2)" },
        { Fixture("depth12.ei"), "frame 1 is not an ElectricImage frame (depth 12)" },
        { Fixture("frames2_skip_past_end.ei"), "frame 1 lies past the end of the file" },
        { Fixture("rows_past_the_file.ei"), "frame 1's 4 bytes of rows cannot hold 32767 x 32767 pixels" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome info = Eihost({ "info", c.file });
        EXPECT_EQ(info.status, 1);
        // A listing must not start and then break off: a header found bad leaves standard output
        // empty, so a script never takes a partial listing for a whole one.
        EXPECT_EQ(info.out, "");
        EXPECT_EQ(info.err.rfind("eihost: " + c.file + ": " + c.said, 0), 0u) << info.err;
    }
}

// A stream whose every write fails, as standard output does on a full disk.
class FullDisk : public std::streambuf {
protected:
    // No buffer is ever set, so the first character written already comes here. Returning
    // end-of-file makes the stream mark itself bad, and errno is set as a failed system write
    // would set it, since the message expected below is that error's text.
    int overflow(int) override
    {
        errno = ENOSPC;
        return traits_type::eof();
    }
    // A flush comes here, and -1 marks the stream bad too, so the failure is seen even by a caller
    // that checks only after flushing.
    int sync() override
    {
        errno = ENOSPC;
        return -1;
    }
};

// Uses a command that would otherwise succeed, so the status 1 and the message can come only from
// the output stream. It covers in this process what a run with its output sent to /dev/full meets.
TEST(Eihost, AStandardOutputThatCannotBeWrittenIsAFailure)
{
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(eihost::Run({ "info", Fixture("frames3.ei") }, out, err), 1);
    EXPECT_EQ(err.str(), "eihost: standard output: No space left on device\n");
}

// Sizes are checked before memory is set aside: these used to take
// gigabytes, or end in an uncaught bad_alloc.
TEST(Eihost, HeadersThatPromiseTooMuchAreRefusedAtOnce)
{
    dravon_test::TempDir dir;
    // Each header breaks one rule. A side of 100000 or 40000 is over the limit of 32767; 30000 x
    // 30000 is within it but would need 3.6 GB as RGBA, with only a header in the file; the last
    // PAM promises 2 x 2 x 3 = 12 bytes of samples and brings 3.
    struct Case {
        std::string bytes;
        char const* said;
    } const cases[] = {
        { eihost_test::PngHeaderOnly(100000, 100000, PNG_COLOR_TYPE_RGBA), "larger than 32767 pixels a side" },
        { eihost_test::PngHeaderOnly(30000, 30000, PNG_COLOR_TYPE_RGBA),
          "the file is too short to hold its 30000 x 30000 pixels" },
        { "P7\nWIDTH 40000\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nENDHDR\n", "larger than 32767 pixels a side" },
        { "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 65535\nENDHDR\n", "only 8-bit samples (MAXVAL 255) are read" },
        { "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nENDHDR\nabc", "the samples are cut short" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.said);
        // The name's ending decides how eihost reads the file, so it is chosen from the bytes:
        // "P7" is how a PAM begins, and the other cases are PNGs.
        std::string const in = dir.File(c.bytes.rfind("P7", 0) == 0 ? "in.pam" : "in.png");
        dravon_test::WriteFile(in, c.bytes);
        Outcome outcome = Eihost({ "write", in, dir.File("x.ei") });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "eihost: " + in + ": " + c.said + "\n");
        EXPECT_FALSE(dravon_test::FileExists(dir.File("x.ei")));
        // Removed so that the next case cannot find an input left by this one.
        std::remove(in.c_str());
    }
}

// The fixed staging name of old followed a link planted there and wrote over
// the file it pointed to.
TEST(Eihost, TheOutputIsMadeBesideItUnderANameOfItsOwn)
{
    dravon_test::TempDir dir;
    // The link lies where the old staging name for out.png would be and leads to `victim`. Had the
    // run opened that name for writing, the image would have replaced "precious".
    std::string const victim = dir.File("victim");
    dravon_test::WriteFile(victim, "precious");
    ::symlink(victim.c_str(), dir.File("out.png.eihost-partial").c_str());
    dravon_test::WriteFile(dir.File("out.png"), "old");
    ::chmod(dir.File("out.png").c_str(), 0640);
    ASSERT_EQ(Eihost({ "read", Fixture("rgb24_raw.ei"), dir.File("out.png") }).status, 0);
    EXPECT_EQ(dravon_test::ReadFile(victim), "precious");
    // The fixture is 6 pixels wide, and the output held only the word "old" before, so this shows
    // that the new image really took its place.
    EXPECT_EQ(eihost_test::ReadPng(dir.File("out.png")).width, 6);
    // A replaced output keeps its permissions; a new one has the usual.
    EXPECT_EQ(FileMode(dir.File("out.png")), "640");
    // Fixes the process's mask for this one run, so that a new file's 0666 becomes 0644 whatever
    // mask the tests were started with; the old mask is put back afterwards. The 0640 given to
    // out.png above differs from this default, so kept permissions cannot be mistaken for fresh
    // ones.
    mode_t const mask = ::umask(022);
    ASSERT_EQ(Eihost({ "read", Fixture("rgb24_raw.ei"), dir.File("new.png") }).status, 0);
    ::umask(mask);
    EXPECT_EQ(FileMode(dir.File("new.png")), "644");
    // The planted link is still there and untouched, and no temporary file has been added under
    // another name.
    EXPECT_EQ(Listing(dir.Path()),
              (std::set<std::string> { "victim", "out.png.eihost-partial", "out.png", "new.png" }));
}

// The whole of a large file, read in one go.
std::string Contents(std::string const& path)
{
    // Opened at its end, so the position there is the size and the string can be made in one
    // allocation. The file must exist, since a failed open has no position to give; the caller
    // asserts that the run succeeded first.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// A 6000 x 4000 RGB image used to take the whole of the host's buffer room
// for its strip, and the row buffer after it failed with -108.
TEST(Eihost, ImagesOfTensOfMegabytesGoThrough)
{
    dravon_test::TempDir dir;
    int const width = 6000, height = 4000;
    // Eight kinds of rows, in bands of runs and stretches of literals.
    std::vector<std::string> rows(8, std::string(std::size_t(width) * 3, '\0'));
    // A row has four bands of 1500 pixels. In even bands each pixel repeats: kind 2 gives 2, 42,
    // 82 throughout band 0 and 4, 44, 84 throughout band 2. In odd bands each byte is its offset
    // times the kind, so kinds above 0 change from byte to byte there, while kind 0 is one long
    // run of zeros.
    for (std::size_t kind = 0; kind < rows.size(); ++kind)
        for (std::size_t i = 0; i < rows[kind].size(); ++i)
            rows[kind][i] = char(i / 3 / 1500 % 2 ? i * kind : i / 3 / 1500 + i % 3 * 40 + kind);
    std::string pam = "P7\nWIDTH 6000\nHEIGHT 4000\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    // Room for all 72,000,000 bytes of samples at once, so that appending the rows does not copy
    // the growing string again and again.
    pam.reserve(pam.size() + std::size_t(width) * height * 3);
    // Steps through the kinds by five: 0, 5, 2, 7, 4, 1, 6, 3 and round again. Five and eight
    // share no factor, so every kind is used and neighbouring rows always differ, which makes a
    // repeated or skipped row visible.
    for (int y = 0; y < height; ++y)
        pam += rows[std::size_t(y) * 5 % rows.size()];
    dravon_test::WriteFile(dir.File("big.pam"), pam);
    Outcome written = Eihost({ "write", dir.File("big.pam"), dir.File("big.ei") });
    ASSERT_EQ(written.status, 0) << written.err;
    Outcome read = Eihost({ "read", dir.File("big.ei"), dir.File("back.pam") });
    ASSERT_EQ(read.status, 0) << read.err;
    // Compares the whole file, header included, so `read` must write its PAM header in exactly the
    // form used above. The comparison is made inside EXPECT_TRUE because EXPECT_EQ would try to
    // print both strings of 72 MB when they differ.
    EXPECT_TRUE(Contents(dir.File("back.pam")) == pam);
}

} // namespace
