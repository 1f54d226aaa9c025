/*
 * Checks how icon images, sizes and hot spots are found through an index file and one data file
 * per resolution. IconBundle supplies a sandboxed resources folder and a current process, Standard
 * builds a matching index and data, and each test writes these before asking a provider. The
 * provider reads the index at the first icon query and a data file when an image from it is
 * needed, so the order of writes and queries is often what a test is about. An index that breaks a
 * rule disables its provider for good, while a plain miss or an absent data file does not. The
 * last test goes through resource ports and needs a process of its own.
 */
#include "core/CResourceDataProvider.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CProcess.h"
#include "core/CResourcePort.h"
#include "core/CString.h"
#include "core/FreshProcess.h"
#include "core/IconIndexBuilder.h"
#include "plat/res/ResourceWriter.h"
#include "plat/res/Resources.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Resources.h"
#include "support/ResourceFiles.h"

namespace Dravon {
namespace {

using test::IconData;
using test::IconIndexBuilder;
using test::Metadata;

// A bundle in a sandbox, with a process whose plug-in resources folder is
// the bundle's.
class IconBundle {
public:
    IconBundle()
    {
        // The folder has to exist before Write is called, since an output file stream does not
        // create directories.
        std::filesystem::create_directories(Resources());
        plat::testing::SetBundleExecutable(mSandbox.path("X.bundle/Contents/Linux/libX.so"));
        mProcess = std::make_unique<CProcess>(false);
    }
    ~IconBundle()
    {
        // The process goes first, so that it never outlives the executable path it was created
        // under. Leaving it to the member's own destruction would clear the path while the process
        // still exists.
        mProcess.reset();
        plat::testing::SetBundleExecutable(std::nullopt);
    }
    // The executable path is one setting for the whole program. A second owner would clear it in
    // its destructor while the first was still in use.
    IconBundle(IconBundle const&) = delete;
    IconBundle& operator=(IconBundle const&) = delete;

    std::string Resources() const { return mSandbox.path("X.bundle/Contents/Resources"); }
    std::string Outside() const { return mSandbox.path("X.bundle/Contents"); }

    void Write(std::string const& name, std::string const& bytes) const
    {
        std::ofstream(Resources() + "/" + name, std::ios::binary) << bytes;
    }
    void Remove(std::string const& name) const { std::filesystem::remove(Resources() + "/" + name); }

private:
    // Declared before the process, so the sandbox is ready when the constructor asks it for paths.
    plat::testing::FileSandbox mSandbox;
    std::unique_ptr<CProcess> mProcess;
};

// The families most tests look up, images named by what they are:
//   Alpha_133  (0,0) "std-133"  (0,2) "disabled-133"  (1,0) "hi-133"
//              (1,4) "pressed-hi-133"; 16x16 and 32x32; hot spots (3,4)
//              and (6,8)
//   -5         (0,0) "minus-5"
//   Alpha_7    twice: (0,0) "old-7", then (0,0) "new-7"
//   arrow      (0,0) "arrow"; 12x20; hot spot (0,0)
//   ""         (0,0) "empty name"
//   offset 0   (0,0) at offset 0 with a length: no image
//   sizeless   (0,0) "sizeless", no size
struct Standard {
    // The index refers to images by offset and length, and the offsets come from Add on the two
    // data objects. Index and data therefore have to be built together and written together.
    IconIndexBuilder index;
    IconData standard;
    IconData high;

    Standard()
    {
        index.DataFile(0, "Icons.dat").DataFile(1, "Icons@2x.dat");
        index.Family("Alpha_133", Metadata()
                                      .Size(0, 16, 16)
                                      .Size(1, 32, 32)
                                      .HotSpot(0, 3, 4)
                                      .HotSpot(1, 6, 8)
                                      .Image(0, 0, standard.Add("std-133"), 7)
                                      .Image(0, 2, standard.Add("disabled-133"), 12)
                                      .Image(1, 0, high.Add("hi-133"), 6)
                                      .Image(1, 4, high.Add("pressed-hi-133"), 14));
        index.Family("-5", Metadata().Size(0, 8, 8).Image(0, 0, standard.Add("minus-5"), 7));
        index.Family("Alpha_7", Metadata().Size(0, 8, 8).Image(0, 0, standard.Add("old-7"), 5));
        index.Family("arrow", Metadata().Size(0, 12, 20).Image(0, 0, standard.Add("arrow"), 5));
        index.Family("", Metadata().Size(0, 1, 1).Image(0, 0, standard.Add("empty name"), 10));
        // The offset is written as a literal 0 here, with a length of 5, to show that the offset
        // alone marks an image as absent. Add must therefore not return 0 for a real image.
        index.Family("offset 0", Metadata().Size(0, 4, 4).Image(0, 0, 0, 5));
        index.Family("sizeless", Metadata().Image(0, 0, standard.Add("sizeless"), 8));
        // Added last on purpose: the later family of a name replaces the earlier one, so this line
        // has to stay after the one with "old-7".
        index.Family("Alpha_7", Metadata().Size(0, 9, 9).Image(0, 0, standard.Add("new-7"), 5));
    }

    void WriteTo(IconBundle const& bundle) const
    {
        bundle.Write("IconResources.idx", index.Bytes());
        bundle.Write("Icons.dat", standard.Bytes());
        bundle.Write("Icons@2x.dat", high.Bytes());
    }
};

// The bytes a lookup copied; "<none>" when it answered false (the block
// then keeps what it held).
template <class Lookup>
std::string Copied(Lookup lookup)
{
    // The block starts with the 4 bytes of "kept", so a failed lookup that resized it shows up as
    // a different text from a plain miss.
    CObjectBlock out(reinterpret_cast<unsigned char const*>("kept"), 0, 4, 1);
    if (!lookup(out))
        return out.Size() == 4 ? "<none>" : "<none, block changed>";
    return std::string(reinterpret_cast<char const*>(out.Data()), out.Size());
}

std::vector<std::string> Keys(CResourceDataProvider const& provider)
{
    // The keys come in the iterator's order, which the image test compares as well as the names. A
    // name given to two families appears once.
    std::vector<std::string> keys;
    for (auto i = provider.GetResourceIteratorBegin(); i != provider.GetResourceIteratorEnd(); ++i)
        keys.push_back(i->first);
    return keys;
}

class CResourceDataProviderTest : public testing::Test {
protected:
    IconBundle bundle;
};

TEST_F(CResourceDataProviderTest, ImagesByTypeAndIDOrName)
{
    Standard().WriteTo(bundle);
    CResourceDataProvider provider;
    // A row with an id goes through GetIconByID, one without through GetIconByName. The type
    // selects resolution and state, so 'HICp' with 133 means family "Alpha_133", resolution 1,
    // state 4, which holds "pressed-hi-133". Several types may lead to the same image: 'PICn',
    // 'PNGf' and 'PICr' all reach resolution 0, state 0.
    struct Row {
        char const* name;
        unsigned int type;
        std::optional<short> id;
        char const* resourceName;
        char const* found;
    } const rows[] = {
        {"an ID is looked up as Alpha_ and its digits", 'PICn', 133, nullptr, "std-133"},
        {"'PICd' is state 2", 'PICd', 133, nullptr, "disabled-133"},
        {"'HICn' is resolution 1", 'HICn', 133, nullptr, "hi-133"},
        {"'HICp' is state 4 of resolution 1", 'HICp', 133, nullptr, "pressed-hi-133"},
        {"'PICp' has no image in this family", 'PICp', 133, nullptr, "<none>"},
        {"'PIND' has no image in this family", 'PIND', 133, nullptr, "<none>"},
        {"a negative ID gets no prefix", 'PNGf', -5, nullptr, "minus-5"},
        {"the later of two families of a name", 'PICr', 7, nullptr, "new-7"},
        {"an ID without a family", 'PICn', 134, nullptr, "<none>"},
        {"not an icon type", 'TEXT', 133, nullptr, "<none>"},
        {"a name", 'PNGf', {}, "arrow", "arrow"},
        {"a name ending in .png", 'PICn', {}, "arrow.png", "arrow"},
        {"the ending in any case", 'PICn', {}, "arrow.PnG", "arrow"},
        {"a name beginning with a digit", 'PICn', {}, "133", "std-133"},
        {"a name beginning with a digit, ending .png", 'PICn', {}, "133.png", "std-133"},
        {"the full key as a name", 'PICn', {}, "Alpha_133", "std-133"},
        {"a null name is the empty name", 'PICn', {}, nullptr, "empty name"},
        {"an offset of 0 is no image", 'PICn', {}, "offset 0", "<none>"},
        {"a name without a family", 'PICn', {}, "arrows", "<none>"},
        {"a name for a type that is not an icon type", 'PICz', {}, "arrow", "<none>"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string const found = Copied([&](CBlock& out) {
            return row.id ? provider.GetIconByID(out, row.type, *row.id)
                          : provider.GetIconByName(out, row.type, row.resourceName);
        });
        EXPECT_EQ(found, row.found);
    }
    // The misses above are ordinary answers and must not disable the provider.
    EXPECT_FALSE(provider.IsDisabled());
    // Standard adds eight families but "Alpha_7" twice, which leaves seven keys in byte order:
    // "-5" before "Alpha_133", and that before "Alpha_7" because '1' sorts below '7'.
    EXPECT_EQ(Keys(provider),
              (std::vector<std::string>{"", "-5", "Alpha_133", "Alpha_7", "arrow", "offset 0", "sizeless"}));
}

TEST_F(CResourceDataProviderTest, SizesAndHotSpots)
{
    Standard().WriteTo(bundle);
    CResourceDataProvider provider;
    // Size and hot spot follow different rules. A size needs an image of the exact resolution and
    // state: 'HICd' has none, although resolution 1 of the family is 32x32. A hot spot needs only
    // the family and is that of resolution 0, so 'HICn' gives 3,4 and not 6,8. A family without a
    // hot spot answers 0,0 and still counts as found.
    struct Row {
        char const* name;
        unsigned int type;
        std::optional<short> id;
        char const* resourceName;
        char const* size;
        char const* hotSpot;
    } const rows[] = {
        {"standard resolution", 'PICn', 133, nullptr, "16x16", "3,4"},
        {"high resolution: its size, the standard hot spot", 'HICn', 133, nullptr, "32x32", "3,4"},
        {"a state with an image", 'PICd', 133, nullptr, "16x16", "3,4"},
        {"a state without an image has no size", 'HICd', 133, nullptr, "none", "3,4"},
        {"an image without a size", 'PICn', {}, "sizeless", "none", "0,0"},
        {"a hot spot of 0,0 is an answer", 'PICn', {}, "arrow", "12x20", "0,0"},
        {"names for sizes are taken as given", 'PICn', {}, "arrow.png", "none", "none"},
        {"the later of two families", 'PICn', 7, nullptr, "9x9", "0,0"},
        {"no family", 'PICn', 134, nullptr, "none", "none"},
        {"not an icon type", 'ICN#', 133, nullptr, "none", "none"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from -1 makes a query that answers true without setting its results show up as
        // "-1x-1" or "-1,-1".
        int width = -1, height = -1, x = -1, y = -1;
        bool const sized = row.id ? provider.GetIconSizeByID(row.type, *row.id, width, height)
                                  : provider.GetIconSizeByName(row.type, row.resourceName, width, height);
        bool const spotted = row.id ? provider.GetIconHotSpotByID(row.type, *row.id, x, y)
                                    : provider.GetIconHotSpotByName(row.type, row.resourceName, x, y);
        EXPECT_EQ(sized ? std::to_string(width) + "x" + std::to_string(height) : "none", row.size);
        EXPECT_EQ(spotted ? std::to_string(x) + "," + std::to_string(y) : "none", row.hotSpot);
    }
}

TEST_F(CResourceDataProviderTest, ByNameQueriesForEveryResolution)
{
    Standard standard;
    // Adds a third resolution to the standard index, with an image in state 7, the highest state
    // that is accepted. Resolution 3 has neither a data file nor an image.
    standard.index.DataFile(2, "Icons@3x.dat");
    IconData third;
    standard.index.Family("three", Metadata().Size(2, 48, 48).Image(2, 7, third.Add("three-7"), 7));
    standard.WriteTo(bundle);
    bundle.Write("Icons@3x.dat", third.Bytes());
    CResourceDataProvider provider;

    // Both results start with values that a lookup has to replace. On a miss they must become 0
    // and null, so that a caller who ignores the answer is not left with the pointer of an earlier
    // image.
    unsigned long length = 1;
    char const* data = "stale";
    ASSERT_TRUE(provider.GetIconDataPointer("three", 2, 7, length, data));
    EXPECT_EQ(std::string(data, length), "three-7");
    int width = 0, height = 0;
    EXPECT_TRUE(provider.GetIconSize("three", 2, 7, width, height));
    EXPECT_EQ(width, 48);
    // Resolutions run from 0 to 3 and states from 0 to 7. The pairs step just outside each end,
    // and the last one, (3,0), is inside the range but has no image.
    for (auto const& [resolution, state] : {std::pair{4, 0}, {-1, 0}, {0, 8}, {0, -1}, {3, 0}}) {
        SCOPED_TRACE(std::to_string(resolution) + "," + std::to_string(state));
        EXPECT_FALSE(provider.GetIconDataPointer("Alpha_133", resolution, state, length, data));
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(data, nullptr);
        EXPECT_FALSE(provider.GetIconSize("Alpha_133", resolution, state, width, height));
    }
    EXPECT_EQ(provider.GetIconDataFilenameThisResolution(2), "Icons@3x.dat");
    EXPECT_EQ(provider.GetIconDataFilenameThisResolution(3), "");
    EXPECT_EQ(provider.GetIconDataFilenameThisResolution(4), "");
}

TEST(CResourceDataProviderIndex, Validation)
{
    std::string const whole = Standard().index.Bytes();
    // The header is a signature of 32 bytes and four data file records of 128 bytes each, 544
    // bytes in all. The families follow directly after it.
    std::string const headerOnly = whole.substr(0, 32 + 512);
    // Takes the bytes by value, so each row changes a copy and `whole` stays intact for the
    // others.
    auto const with = [](std::string bytes, std::size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    // Gives resolution 0 another file name and leaves the rest of the standard index as it is, so
    // the name alone decides the outcome.
    auto const withDataFile = [](std::string const& name) {
        return Standard().index.DataFile(0, name).Bytes();
    };
    // The family "Alpha_133" starts right after the header records; a NUL
    // after "Alpha" makes it "Alpha".
    std::size_t const firstName = 32 + 512;
    // The rows work at the edges of the fixed fields. A family name has 48 bytes including its
    // NUL, so 47 letters pass and 48 do not; a data file name has 128, so 127 pass. Accepted and
    // found are separate questions: the 127-byte name leaves seven families, but no file by that
    // name exists to supply the image. In the last row the byte at 549 is the underscore of
    // "Alpha_133", so the family is still counted but under the name "Alpha".
    struct Row {
        char const* name;
        std::optional<std::string> index; // nullopt: no index file
        bool disabled;
        std::size_t families;
        bool found; // 'PICn' 133
    } const rows[] = {
        {"a whole index", whole, false, 7, true},
        {"the header alone: an index of no family", headerOnly, false, 0, false},
        {"one byte short of the header", headerOnly.substr(0, headerOnly.size() - 1), true, 0, false},
        {"a family area one byte past whole families", whole + std::string(1, '\0'), true, 0, false},
        {"a family area one byte short", whole.substr(0, whole.size() - 1), true, 0, false},
        {"a wrong first byte of the signature", with(whole, 0, 'i'), true, 0, false},
        {"a signature without its line feed", with(whole, 31, '\0'), true, 0, false},
        {"shorter than the signature", whole.substr(0, 20), true, 0, false},
        {"an empty file", std::string(), true, 0, false},
        {"no index file", std::nullopt, true, 0, false},
        {"a family name without a NUL in its field",
         Standard().index.Family(std::string(48, 'n'), Metadata()).Bytes(), true, 0, false},
        {"a family name of 47 bytes", Standard().index.Family(std::string(47, 'n'), Metadata()).Bytes(), false, 8,
         true},
        {"a data file name without a NUL in its record", withDataFile(std::string(128, 'd')), true, 0, false},
        {"a data file name of 127 bytes (no such file)", withDataFile(std::string(127, 'd')), false, 7, false},
        {"a data file name with a slash", withDataFile("icons/Icons.dat"), true, 0, false},
        {"a data file name climbing out", withDataFile("../Icons.dat"), true, 0, false},
        {"a data file name of ..", withDataFile(".."), true, 0, false},
        {"a data file name at the root", withDataFile("/etc/passwd"), true, 0, false},
        {"a NUL inside a family name ends it", with(whole, firstName + 5, '\0'), false, 7, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new bundle, so that the row without an index file cannot pick up the
        // index of the row before it.
        IconBundle bundle;
        Standard const standard;
        if (row.index)
            bundle.Write("IconResources.idx", *row.index);
        bundle.Write("Icons.dat", standard.standard.Bytes());
        bundle.Write("Icons@2x.dat", standard.high.Bytes());
        CResourceDataProvider provider;
        // The answer is true even for a refused index, so it does not tell whether the index can
        // be used. IsDisabled does.
        EXPECT_TRUE(provider.LoadIconResourceIndex());
        EXPECT_EQ(provider.IsDisabled(), row.disabled);
        EXPECT_EQ(Keys(provider).size(), row.families);
        CObjectBlock out;
        EXPECT_EQ(provider.GetIconByID(out, 'PICn', 133), row.found);
    }
}

TEST(CResourceDataProviderIndex, ImagesMustLieInsideTheirDataFile)
{
    // An image may end exactly at the end of the file: 60 + 40 = 100 passes and 61 + 40 = 101 does
    // not. In 32 bits 0xFFFFFFFF + 2 comes to 1, which would look small enough, so the check must
    // not rely on the wrapped sum. An offset or length of 0 means no image, and the other number
    // is then not checked.
    std::uint32_t const size = 100;
    struct Row {
        char const* name;
        std::uint32_t offset;
        std::uint32_t length;
        bool disabled;
    } const rows[] = {
        {"ending at the end", 60, 40, false},
        {"the whole file but its first byte", 1, 99, false},
        {"one byte past the end", 61, 40, true},
        {"starting past the end", 101, 1, true},
        {"an offset and length whose sum wraps", 0xFFFFFFFF, 2, true},
        {"a length past the end with offset 0: no image", 0, 1000, false},
        {"an offset past the end with no length: no image", 1000, 0, false},
    };
    // Images can be checked against a data file only when it is there. With the file present the
    // index is refused as soon as it is read; otherwise the refusal comes when the data file is
    // first loaded. Both orders must end in the same state.
    for (bool const dataFileFirst : {true, false}) {
        for (Row const& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (dataFileFirst ? ", data file there" : ", data file made later"));
            IconBundle bundle;
            IconIndexBuilder index;
            index.DataFile(1, "high.dat");
            // The image under test belongs to "Alpha_1", but the queries below ask only for
            // "Alpha_2", whose 4 bytes at offset 1 are valid. This shows that one bad image makes
            // the whole index unusable and not just its own family.
            index.Family("Alpha_1", Metadata().Size(1, 2, 2).Image(1, 3, row.offset, row.length));
            index.Family("Alpha_2", Metadata().Size(1, 2, 2).Image(1, 0, 1, 4));
            bundle.Write("IconResources.idx", index.Bytes());
            if (dataFileFirst)
                bundle.Write("high.dat", std::string(size, 'x'));
            CResourceDataProvider provider;
            int width = 0, height = 0;
            // Sizes need no data: whether they answer says whether the index
            // was refused at once.
            EXPECT_EQ(provider.GetIconSizeByID('HICn', 2, width, height), !(row.disabled && dataFileFirst));
            if (!dataFileFirst)
                bundle.Write("high.dat", std::string(size, 'x'));
            CObjectBlock out;
            // This lookup needs the bytes, so it loads high.dat and brings on the check that had
            // to wait when the file was made later.
            EXPECT_EQ(provider.GetIconByID(out, 'HICn', 2), !row.disabled);
            EXPECT_EQ(provider.IsDisabled(), row.disabled);
        }
    }
}

TEST_F(CResourceDataProviderTest, AnIndexWithoutFamiliesIsReadAgainAtEachLookup)
{
    Standard const standard;
    // The first 544 bytes are a valid header with no family after it. Such an index is accepted,
    // but since it yields nothing to keep, the next lookup reads the file again.
    bundle.Write("IconResources.idx", standard.index.Bytes().substr(0, 32 + 512));
    bundle.Write("Icons.dat", standard.standard.Bytes());
    CResourceDataProvider provider;
    CObjectBlock out;
    EXPECT_FALSE(provider.GetIconByID(out, 'PICn', 133));
    // The same provider now finds the full index, which it could not do if the empty one had been
    // kept or had disabled it.
    bundle.Write("IconResources.idx", standard.index.Bytes());
    EXPECT_TRUE(provider.GetIconByID(out, 'PICn', 133));
    // Once it holds families it is kept.
    bundle.Remove("IconResources.idx");
    EXPECT_TRUE(provider.GetIconByName(out, 'PICn', "arrow"));
}

TEST_F(CResourceDataProviderTest, ARefusedIndexStaysRefused)
{
    CResourceDataProvider provider;
    CObjectBlock out;
    // No index file exists yet, and that counts as a refusal: the provider is disabled by its
    // first lookup.
    EXPECT_FALSE(provider.GetIconByID(out, 'PICn', 133));
    EXPECT_TRUE(provider.IsDisabled());
    // A complete and valid bundle now appears, but the refusal is final for this provider. Images,
    // hot spots, whole data files and keys all stay unavailable; a new provider would be needed to
    // read it.
    Standard().WriteTo(bundle);
    int x = 0, y = 0;
    EXPECT_FALSE(provider.GetIconByID(out, 'PICn', 133));
    EXPECT_FALSE(provider.GetIconHotSpot("Alpha_133", x, y));
    EXPECT_EQ(provider.LoadIconDataAll(0), nullptr);
    EXPECT_TRUE(Keys(provider).empty());
}

TEST_F(CResourceDataProviderTest, TypesThatAreNotIconsLeaveTheIndexUnread)
{
    CResourceDataProvider provider;
    CObjectBlock out;
    int width = 0, height = 0;
    // The bundle has no index file, so reading the index would disable the provider. That it is
    // still enabled at the end shows that the type is tested before the index is touched, for
    // images and for sizes.
    EXPECT_FALSE(provider.GetIconByID(out, 'TEXT', 133));
    EXPECT_FALSE(provider.GetIconByName(out, 'Yrlt', "Dravon"));
    EXPECT_FALSE(provider.GetIconSizeByID('PICT', 1, width, height));
    EXPECT_FALSE(provider.IsDisabled()) << "no index was looked for";
}

TEST_F(CResourceDataProviderTest, AMissingDataFileIsTriedAgain)
{
    Standard const standard;
    standard.WriteTo(bundle);
    bundle.Remove("Icons@2x.dat");
    CResourceDataProvider provider;
    CObjectBlock out;
    // A missing data file affects only its own resolution. The index stays accepted, and images of
    // resolution 0 are still found.
    EXPECT_TRUE(provider.GetIconByID(out, 'PICn', 133));
    EXPECT_FALSE(provider.GetIconByID(out, 'HICn', 133));
    bundle.Write("Icons@2x.dat", std::string());
    EXPECT_FALSE(provider.GetIconByID(out, 'HICn', 133)) << "an empty data file cannot be read";
    // The two failed attempts were not remembered, so the lookup succeeds once the file has its
    // proper content.
    bundle.Write("Icons@2x.dat", standard.high.Bytes());
    EXPECT_EQ(Copied([&](CBlock& block) { return provider.GetIconByID(block, 'HICn', 133); }), "hi-133");
    EXPECT_FALSE(provider.IsDisabled());
    // Read once, kept: a change on disk is not seen.
    bundle.Write("Icons@2x.dat", std::string(standard.high.Bytes().size(), 'z'));
    // The replacement has the same length, so a second read would pass the range check and return
    // a run of 'z'. Asking for a different image than before shows that the whole file is kept in
    // memory, not just the image already copied.
    EXPECT_EQ(Copied([&](CBlock& block) { return provider.GetIconByID(block, 'HICp', 133); }), "pressed-hi-133");
}

TEST_F(CResourceDataProviderTest, NothingOutsideTheResourcesFolderIsRead)
{
    // A data file of the right name one folder up, which a reader that
    // followed the name would find.
    Standard const standard;
    std::ofstream(bundle.Outside() + "/Icons.dat", std::ios::binary) << standard.standard.Bytes();
    bundle.Write("IconResources.idx", Standard().index.DataFile(0, "../Icons.dat").Bytes());
    CResourceDataProvider provider;
    CObjectBlock out;
    EXPECT_FALSE(provider.GetIconByID(out, 'PICn', 133));
    // Being disabled shows that the name itself was refused. If the data file had merely not been
    // found, the lookup would fail too but the provider would stay enabled.
    EXPECT_TRUE(provider.IsDisabled());
}

TEST_F(CResourceDataProviderTest, WithoutAProcessThereIsNoIndex)
{
    Standard().WriteTo(bundle);
    // The fixture still owns this process, so the pointer is only set aside here and must be made
    // current again before the test ends.
    CProcess* const current = CProcess::Get();
    CProcess::SetCurrent(nullptr);
    // Made while no process is current and used again after one is back, so the provider has to
    // look up the process at each call instead of remembering it from its construction.
    CResourceDataProvider provider;
    unsigned long size = 0;
    EXPECT_EQ(provider.LoadIconDataAllFromFileOrResource("IconResources.idx", size), nullptr);
    EXPECT_EQ(size, 0u);
    CProcess::SetCurrent(current);
    // The caller owns the returned buffer. The size is the exact length of the file, as the
    // comparison with the index bytes shows.
    std::unique_ptr<char[]> const index = provider.LoadIconDataAllFromFileOrResource("IconResources.idx", size);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(std::string(index.get(), size), Standard().index.Bytes());
    EXPECT_EQ(provider.LoadIconDataAllFromFileOrResource("missing", size), nullptr);
}

TEST(ResourceDataProvider, KeysOfNames)
{
    // Only the first character matters: a digit brings the prefix "Alpha_", so "0abc" becomes
    // "Alpha_0abc" while "a1" and "-5" stay as they are. A name that already has the prefix does
    // not get it twice, and null gives the empty key.
    struct Row {
        char const* name;
        char const* key;
    } const rows[] = {
        {"133", "Alpha_133"}, {"9", "Alpha_9"}, {"0abc", "Alpha_0abc"}, {"-5", "-5"},
        {"a1", "a1"},         {"", ""},         {nullptr, ""},          {"Alpha_133", "Alpha_133"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name ? row.name : "null");
        EXPECT_EQ(ResourceDataProvider::MessageForAlphaStart(row.name), row.key);
    }
}

// The fixture bundle's images are whole PNG streams of the sizes the index
// gives (tests/core/inputs/make_icon_bundle.py made them).
TEST(IconFixtureBundle, ImagesArePNGsOfTheIndexedSizes)
{
    plat::testing::SetBundleExecutable(DRAVON_TEST_INPUTS "/IconBundle/Contents/Linux/libIcons.so");
    {
        // The inner block ends the provider and the process before the executable path is
        // withdrawn below.
        CProcess process(false);
        CResourceDataProvider provider;
        // Names for the image; sizes are asked by the family's own name.
        struct Row {
            unsigned int type;
            short id;
            char const* name;
            char const* family;
        } const rows[] = {
            {'PICn', 133, nullptr, nullptr},   {'PICd', 133, nullptr, nullptr}, {'HICn', 133, nullptr, nullptr},
            {'HICp', 133, nullptr, nullptr},   {'PICn', 0, "arrow.png", "arrow"}, {'HICn', 0, "arrow", "arrow"},
            {'PIND', 9, nullptr, nullptr},
        };
        for (Row const& row : rows) {
            SCOPED_TRACE(row.name ? row.name : std::to_string(row.id));
            CObjectBlock png;
            int width = 0, height = 0;
            ASSERT_TRUE(row.name ? provider.GetIconByName(png, row.type, row.name)
                                 : provider.GetIconByID(png, row.type, row.id));
            ASSERT_TRUE(row.name ? provider.GetIconSizeByName(row.type, row.family, width, height)
                                 : provider.GetIconSizeByID(row.type, row.id, width, height));
            // 33 bytes are the least needed for the reads that follow: 8 of signature, then the
            // IHDR chunk with 4 of length, 4 of type, 13 of data and 4 of checksum. The assertion
            // stops the test before a shorter block could be read past its end.
            ASSERT_GE(png.Size(), 33u);
            unsigned char const* const bytes = png.Data();
            EXPECT_EQ(std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8), 0);
            EXPECT_EQ(std::memcmp(bytes + 12, "IHDR", 4), 0);
            // PNG stores numbers with the highest byte first. The IHDR data begins at 16 with the
            // width, followed by the height at 20; the bytes 0, 0, 0, 16 give 16.
            auto const big = [&](int at) {
                return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | bytes[at + 3];
            };
            EXPECT_EQ(big(16), width);
            EXPECT_EQ(big(20), height);
            // The closing chunk has no data and takes 12 bytes: length, type and checksum of 4
            // each. Its type therefore starts 8 bytes before the end.
            EXPECT_EQ(std::memcmp(bytes + png.Size() - 8, "IEND", 4), 0);
        }
        int x = 0, y = 0;
        EXPECT_TRUE(provider.GetIconHotSpotByID('HICn', 133, x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(3, 4));
    }
    plat::testing::SetBundleExecutable(std::nullopt);
}

// Resource ports ask the process's provider before the resource files. The
// provider is made once per process, so this runs in a fresh one.
TEST(CResourceDataProviderDeathTest, PortsAskTheProviderFirst)
{
    // In this style the child runs the test program anew instead of continuing from a fork of the
    // current state, so no provider made by an earlier test is present.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both sources hold a 'PICn' 133, and "std-133" in the result shows that the provider wins by
    // ID. What it does not have, 200 and "file icon", comes from the file, and so does 'TEXT',
    // which is not an icon type. The lookup by index gives "from the file", the file's own 133,
    // because the provider does not answer by index. The current resource file must be the same
    // afterwards. The answers are joined into one text, so a single comparison in the child covers
    // them all.
    EXPECT_EXIT(
        {
            IconBundle bundle;
            Standard().WriteTo(bundle);
            test::ResourceFiles files;
            plat::res::ResourceWriter writer;
            writer.Add('PICn', 133, "icon", test::Bytes("from the file"));
            writer.Add('PICn', 200, "file icon", test::Bytes("file 200"));
            writer.Add('TEXT', 133, "arrow", test::Bytes("text 133"));
            short const file = files.Open("icons.rsrc", writer);
            CResourcePort const port(file, false);
            std::string found;
            for (auto const& lookup : std::vector<std::function<bool(CBlock&)>>{
                     [&](CBlock& out) { return port.GetByID(out, 'PICn', 133, true); },
                     [&](CBlock& out) { return port.GetByID(out, 'PICn', 200, true); },
                     [&](CBlock& out) { return port.GetByID(out, 'TEXT', 133, true); },
                     [&](CBlock& out) { return port.GetByName(out, 'PICn', "arrow.png", true); },
                     [&](CBlock& out) { return port.GetByName(out, 'PICn', "file icon", true); },
                     [&](CBlock& out) { return port.GetByIndex(out, 'PICn', 0, true); },
                 })
                found += Copied(lookup) + ";";
            found += plat::res::CurResFile() == file ? " current file kept" : " current file changed";
            test::ExitMatching(found, "std-133;file 200;text 133;arrow;file 200;from the file; current file kept");
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Dravon
