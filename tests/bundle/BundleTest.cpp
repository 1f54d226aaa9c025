/*
 * Checks a built plug-in bundle by loading its shared object and calling the exported entries
 * through looked-up symbols. A table of entry names and kinds drives the first two tests: one
 * resolves the names, the other calls the entries with a range of selectors and compares the
 * answers with a small model. The last test runs each listed fixture once through the codec linked
 * into the test and once through the bundle, then compares result code, alerts and pixels. The
 * loaded bundle is shared by the whole process, while hosts, sandboxes and alert recorders are
 * made afresh inside the tests.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/HostInterface.h"
#include "host/electric_image/CodecTestSupport.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/User.h"
#include "testhost/FormatHost.h"
#include "testhost/PluginBundle.h"

// The bundle as the build lays it out, loaded as an editor loads it.
namespace {

using codec_test::ExpectImage;
using codec_test::Inputs;
using testhost::FormatHost;
using testhost::PluginBundle;

// Can be called as often as needed, since a repeated Load answers the same bundle. A failed load
// throws std::runtime_error, which fails the calling test.
PluginBundle const& Bundle() { return PluginBundle::Load(DRAVON_BUNDLE_EXECUTABLE); }

// The entries, by index, with their kinds.
enum class Kind { kFormat, kFilter, kExport };
struct EntryName {
    char const* name;
    Kind kind;
};
// Order matters: EveryEntryTakesEverySelector singles out position 6 by number. The fixed size
// rejects a 32nd entry at compile time, but a shorter list would leave null names at the end.
EntryName const kEntries[31] = {
    { "EntryBMP", Kind::kFormat },          { "EntryGIF", Kind::kFormat },
    { "EntryAIFF", Kind::kFormat },         { "EntryOpenEXR", Kind::kFormat },
    { "EntryPNG", Kind::kFormat },          { "EntryTarga", Kind::kFormat },
    { "EntryElectricImage", Kind::kFormat }, { "EntryColorHalftone", Kind::kFilter },
    { "EntryCropPhotos", Kind::kFilter },   { "EntryCrystallize", Kind::kFilter },
    { "EntryDeinterlace", Kind::kFilter },  { "EntryDisplace", Kind::kFilter },
    { "EntryExtrude", Kind::kFilter },      { "EntryFibers", Kind::kFilter },
    { "EntryHsbhsl", Kind::kFilter },       { "EntryLensFlare", Kind::kFilter },
    { "EntryMezzotint", Kind::kFilter },    { "EntryRadialBlur", Kind::kFilter },
    { "EntryRipple", Kind::kFilter },       { "EntryPinch", Kind::kFilter },
    { "EntryPointillize", Kind::kFilter },  { "EntryPolar", Kind::kFilter },
    { "EntryShear", Kind::kFilter },        { "EntrySmartBlur", Kind::kFilter },
    { "EntrySpherize", Kind::kFilter },     { "EntryTiles", Kind::kFilter },
    { "EntryTwirl", Kind::kFilter },        { "EntryWave", Kind::kFilter },
    { "EntryWind", Kind::kFilter },         { "EntryZigZag", Kind::kFilter },
    { "EntryLinevoExport", Kind::kExport },
};

using FilterEntryProc = void (*)(short, FilterRecord*, void**, short*);
using ExportEntryProc = void (*)(short, ExportRecord*, void**, short*);

TEST(Bundle, ExportsTheThirtyOneEntriesAndNothingElse)
{
    // EXPECT rather than ASSERT, so one run reports every missing name.
    for (EntryName const& entry : kEntries)
        EXPECT_NE(Bundle().Symbol(entry.name), nullptr) << entry.name;
    // The framework inside stays inside.
    EXPECT_EQ(Bundle().Symbol("_ZN6Dravon14CImagrixFormat5EntryEsP12FormatRecordPPvPsi"), nullptr);
    EXPECT_EQ(Bundle().Symbol("_ZN6Dravon17DravonInitializeEv"), nullptr);
}

// What an entry without an object answers: 1 where the selector needs one.
short NoObjectAnswer(Kind kind, short selector)
{
    switch (kind) {
    case Kind::kFormat: {
        // For example, selector 2 gives 1 but 3 gives 0. Since no selector is listed twice, the
        // count is 0 or 1.
        static std::vector<short> const load { 0, 1, 2, 5, 6, 9, 10, 13, 14, 17, 20, 21, 22, 23, 24, 25, 26, 27,
                                               28, 29, 30, 31, 32, 33, 34 };
        return std::count(load.begin(), load.end(), selector) ? 1 : 0;
    }
    case Kind::kFilter:
        return selector >= 0 && selector <= 3 ? 1 : 0;
    case Kind::kExport:
        return selector == 0 || selector == 1 || selector == 4 ? 1 : 0;
    }
    return 0;
}

TEST(Bundle, EveryEntryTakesEverySelector)
{
    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    for (std::size_t index = 0; index < std::size(kEntries); ++index) {
        EntryName const& entry = kEntries[index];
        SCOPED_TRACE(entry.name);
        // Built for every entry, filters included: its record is lent to the other format entries,
        // and its suites and faults are checked after the selectors.
        FormatHost host(Bundle().FormatEntry("EntryElectricImage"));
        FilterRecord filter {};
        // Kept across all selectors of one entry, so a pointer left by one call is also seen by
        // the next.
        void* data = nullptr;
        // Starts below zero and runs past 34, the highest selector the model knows, so unknown
        // selectors are covered too; they must answer 0.
        for (short selector = -2; selector <= 42; ++selector) {
            SCOPED_TRACE(selector);
            // Neither 0 nor 1, so an entry that returns without writing its result fails the
            // comparison below.
            short result = 77;
            switch (entry.kind) {
            case Kind::kFormat:
                // Must stay the position of EntryElectricImage in kEntries.
                if (index == 6) {
                    // The plug-in itself: whatever it answers, it answers
                    // without falling over, and leaves nothing behind.
                    if (selector == 0)
                        Bundle().FormatEntry(entry.name)(0, reinterpret_cast<FormatRecord*>(&host.Services().About()),
                                                         &data, &result);
                    else
                        host.Call(selector);
                    // Goes on to the next selector, past the two expectations below, which hold
                    // only for entries without an object.
                    continue;
                }
                reinterpret_cast<FormatEntryProc>(Bundle().Symbol(entry.name))(selector, &host.Record(), &data,
                                                                                &result);
                break;
            case Kind::kFilter:
                reinterpret_cast<FilterEntryProc>(Bundle().Symbol(entry.name))(selector, &filter, &data, &result);
                break;
            case Kind::kExport:
                // The record is null, so an export entry has to answer without reading through it.
                reinterpret_cast<ExportEntryProc>(Bundle().Symbol(entry.name))(selector, nullptr, &data, &result);
                break;
            }
            EXPECT_EQ(result, NoObjectAnswer(entry.kind, selector));
            EXPECT_EQ(data, nullptr);
        }
        // A persistent object made by 24 goes with 25.
        host.Call(25);
        EXPECT_EQ(host.Services().SuitesHeld(), 0);
        EXPECT_TRUE(host.Faults().empty());
    }
}

struct Fixture {
    std::string file;
    unsigned int frame;
};

// Reads one fixture per line: file name, tab, frame number; further fields are ignored. A line
// without a number in the second field, even a blank one, makes std::stoul throw.
std::vector<Fixture> Fixtures()
{
    std::vector<Fixture> fixtures;
    std::ifstream in(Inputs("cases.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Fixture f;
        std::string frame;
        std::getline(fields, f.file, '\t');
        std::getline(fields, frame, '\t');
        f.frame = unsigned(std::stoul(frame));
        fixtures.push_back(f);
    }
    return fixtures;
}

// The frame count of the file's header (big-endian, after the version).
unsigned int FrameCount(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    // Zeroed first, so a missing or short file counts its unread bytes as 0. Bytes 2 to 5 hold the
    // count: 00 00 01 02 gives 258.
    unsigned char head[6] {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    return unsigned(head[2]) << 24 | unsigned(head[3]) << 16 | unsigned(head[4]) << 8 | head[5];
}

TEST(Bundle, EveryFixtureReadsTheSameThroughTheFrontDoorAsThroughTheCodec)
{
    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    for (Fixture const& f : Fixtures()) {
        SCOPED_TRACE(f.file + " frame " + std::to_string(f.frame));
        // A frame beyond the file's is the codec's own test: the dialog's
        // field keeps to the frames there are.
        unsigned int const frames = FrameCount(Inputs(f.file));
        // With 3 frames, a fixture asking for frame 5 is skipped; with a count of 0 or 1, none is.
        if (frames >= 2 && f.frame > frames)
            continue;
        alerts.Clear();
        short direct;
        testhost::HostImage directImage;
        {
            // Lives only in this block, so the choice and the first host are gone before the
            // bundle's run.
            codec_test::ScopedFrameChoice choice(f.frame);
            FormatHost host(ElectricImage::Entry);
            host.SetTakeFirstFrame(false);
            direct = host.Read(Inputs(f.file));
            directImage = host.Image();
        }
        // A copy, because the recorder is cleared for the second run.
        std::vector<std::string> const directMessages = alerts.Messages();

        alerts.Clear();
        FormatHost host(Bundle().FormatEntry("EntryElectricImage"));
        host.SetTakeFirstFrame(false);
        // Typed ahead, since Read does not return until the dialog has been answered.
        plat::testing::User::typeText(std::to_string(f.frame) + "\n");
        short const front = host.Read(Inputs(f.file));
        // Drops any typing Read did not use, so it cannot reach the next fixture.
        plat::testing::User::clear();

        EXPECT_EQ(front, direct);
        EXPECT_EQ(alerts.Messages(), directMessages);
        if (direct == 0)
            ExpectImage(host.Image(), directImage);
    }
}

} // namespace
