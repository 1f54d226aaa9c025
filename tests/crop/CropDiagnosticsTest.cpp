#include <gtest/gtest.h>

#include "crop/CropDiagnostics.h"
#include "crop/ForkedLog.h"
#include "crop/RotatedFRectangle.h"
#include "support/TempDir.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace CropPhotos {
namespace {

TEST(GenPrintf, AProcessStartsTheFileAndAppendsItsLaterLines)
{
    dravon_test::TempDir sandbox;
    dravon_test::WriteFile(sandbox.File("GenPrintf.txt"), "left by an earlier run\n");
    RunAsProcess(sandbox.Path(), [] {
        if (GenPrintf("first %d\n", 1) != 8 || GenPrintf("second %s\n", "line") != 12)
            _exit(3);
    });
    EXPECT_EQ(Log(sandbox), "first 1\nsecond line\n");
    RunAsProcess(sandbox.Path(), [] { GenPrintf("third\n"); });
    EXPECT_EQ(Log(sandbox), "third\n");
}

TEST(GenPrintf, WritesTheFormattedTextUnchanged)
{
    dravon_test::TempDir sandbox;
    RunAsProcess(sandbox.Path(), [] {
        // A doubled percent sign stays one percent sign: the line is not
        // formatted a second time on its way to the file.
        GenPrintf("%d%% of %s\n", 42, "100%d");
        RotatedFRectangle const r {{1, 2}, {3.5, 4}, {5, 6}, {7, 8.25}};
        GenPrintfRotatedFRectangle("photo", r);
    });
    EXPECT_EQ(Log(sandbox), "42% of 100%d\n"
                            "photo = [1.000000 2.000000; 3.500000 4.000000; 5.000000 6.000000; 7.000000 8.250000];\n");
}

TEST(GenPrintf, ALongLineIsCutToTheLineBuffer)
{
    // The line used to be formatted into a fixed buffer without a bound.
    dravon_test::TempDir sandbox;
    std::string const tenKilobytes(10 * 1024, 'x');
    RunAsProcess(sandbox.Path(), [&] {
        if (GenPrintf("%s|", tenKilobytes.c_str()) != 1023)
            _exit(3);
        GenPrintf("\nnext\n");
    });
    EXPECT_EQ(Log(sandbox), std::string(1023, 'x') + "\nnext\n");
}

TEST(GenPrintf, ALogThatCannotBeOpenedLosesItsLineAndTheNextStillStartsAfresh)
{
    dravon_test::TempDir sandbox;
    // A folder in the file's place: the first line is lost, the flag set,
    // and once the folder is gone the next line appends to a new file.
    ASSERT_EQ(mkdir(sandbox.File("GenPrintf.txt").c_str(), 0700), 0);
    std::string const log = sandbox.File("GenPrintf.txt");
    RunAsProcess(sandbox.Path(), [&] {
        if (GenPrintf("lost\n") != 5 || rmdir(log.c_str()) != 0)
            _exit(3);
        GenPrintf("kept\n");
    });
    EXPECT_EQ(Log(sandbox), "kept\n");
}

TEST(Stopwatch, MeasuresProcessorTimeAndKnowsTheClocksErrorValue)
{
    EXPECT_EQ(Toc(~0ul, kTimeUnitsSeconds), -1.0);
    EXPECT_EQ(Toc(~0ul, kTimeUnitsMilliseconds), -1.0);
    unsigned long const start = Tic();
    ASSERT_NE(start, ~0ul);
    volatile double sink = 0;
    for (int i = 0; i < 20000000 && Toc(start, kTimeUnitsSeconds) < 0.01; ++i)
        sink = sink + i;
    double const seconds = Toc(start, kTimeUnitsSeconds);
    double const milliseconds = Toc(start, 7);
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 10.0);
    // Milliseconds read later, so never fewer than a thousand times the seconds.
    EXPECT_GE(milliseconds, seconds * 1000.0);
    EXPECT_LT(milliseconds, seconds * 1000.0 + 1000.0);
}

} // namespace
} // namespace CropPhotos
