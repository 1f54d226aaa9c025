/*
 * Checks the resource file format in both directions: ResourceWriter produces the bytes,
 * ResourceFile parses them, and Read turns the entries back into plain rows that can be compared
 * with the input. The damage test changes a good file at known offsets and expects a given error
 * and no entries. The Load tests repeat the reading through files in the sandbox and add the
 * errors that come from the file system.
 */
#include "plat/res/ResourceFile.h"

#include <functional>
#include <stdexcept>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ResourceSandbox.h"
#include "plat/res/ResourceWriter.h"

namespace {

using plat::res::MakeResType;
using plat::res::ResourceFile;
using plat::res::ResourceWriter;

// The identifier is a plain int for easy initialisers, but Writer narrows it to 16 bits, so rows
// must stay within -32768 to 32767. The defaulted comparison lets whole vectors be compared at
// once.
struct Resource {
    std::string type;
    int id;
    std::string name;
    std::string data;
    bool operator==(const Resource&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// Resource.
void PrintTo(const Resource& r, std::ostream* os)
{
    *os << "{'" << r.type << "' " << r.id << " \"" << r.name << "\" \"" << r.data << "\"}";
}

std::vector<Resource> Read(const ResourceFile& file)
{
    std::vector<Resource> out;
    for (const auto& entry : file.Entries()) {
        const auto data = file.Data(entry);
        // The type is a 32-bit number with its first letter in the highest byte, so shifts of 24,
        // 16, 8 and 0 give the letters back in order. The array has no terminator, which is why
        // the length 4 is passed on.
        const char type[4] = {char(entry.type >> 24), char(entry.type >> 16), char(entry.type >> 8), char(entry.type)};
        out.push_back({std::string(type, 4), entry.id, std::string(file.Name(entry)), std::string(data.begin(), data.end())});
    }
    return out;
}

// Add throws on a repeated pair of type and identifier, so the rows passed in must be distinct in
// that respect.
ResourceWriter Writer(const std::vector<Resource>& resources)
{
    ResourceWriter writer;
    for (const Resource& r : resources)
        writer.Add(MakeResType(r.type), std::int16_t(r.id), r.name, Bytes(r.data));
    return writer;
}

// Two resources: offsets of the fields the corruption table patches.
const std::vector<Resource> kTwo = {
    {"Yrlt", 128, "Dravon", "$$$/a=b"},
    {"LYXf", -3, "", "layout"},
};
// Entries follow the header directly and have a fixed size, so kEntry0 is the "Yrlt" row of kTwo
// and kEntry1 the "LYXf" row.
constexpr std::size_t kEntry0 = ResourceFile::kHeaderSize;
constexpr std::size_t kEntry1 = kEntry0 + ResourceFile::kEntrySize;

// Writes the value with its highest byte first, as the format stores it: 3 becomes 00 00 00 03.
// The caller must leave four bytes of room at the offset.
void Patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

TEST(ResourceFile, WrittenResourcesReadBackInOrder)
{
    // The rows sit on the limits: a name of 255 characters, empty data, and the lowest and highest
    // identifiers. The last one holds a zero byte, so its length of 7 is given; without it the
    // string would end after four bytes.
    const std::vector<Resource> resources = {
        {"Drvn", 0, "", "marker"},
        {"Yrlt", 128, "Dravon", "$$$/x=y"},
        {"Yrlt", 129, std::string(255, 'n'), ""},     // longest name, no data
        {"LYXf", -32768, "ElectricImage.lyxa", "x"},  // lowest identifier
        {"PNGf", 32767, "About.png", std::string("\x89PNG\0\r\n", 7)},
    };
    ResourceFile file;
    ASSERT_EQ(ResourceFile::Parse(Writer(resources).Bytes(), file), plat::res::kNoErr);
    EXPECT_EQ(Read(file), resources);
}

TEST(ResourceFile, FileWithoutResourcesIsValid)
{
    ResourceFile file;
    const auto bytes = ResourceWriter().Bytes();
    EXPECT_EQ(bytes.size(), ResourceFile::kHeaderSize);
    EXPECT_EQ(ResourceFile::Parse(bytes, file), plat::res::kNoErr);
    EXPECT_TRUE(file.Entries().empty());
}

TEST(ResourceFile, WriterRefusesWhatTheReaderWouldRefuse)
{
    ResourceWriter writer;
    writer.Add(MakeResType("Yrlt"), 1, "a", {});
    writer.Add(MakeResType("LYXf"), 1, "a", {}); // same identifier, other type: fine
    EXPECT_THROW(writer.Add(MakeResType("Yrlt"), 1, "b", {}), std::invalid_argument);
    // 256 characters is one more than the longest name allowed. The count of 2 below shows that a
    // refused Add leaves nothing behind.
    EXPECT_THROW(writer.Add(MakeResType("Yrlt"), 2, std::string(256, 'n'), {}), std::invalid_argument);
    ResourceFile file;
    ASSERT_EQ(ResourceFile::Parse(writer.Bytes(), file), plat::res::kNoErr);
    EXPECT_EQ(file.Entries().size(), 2u);
}

// Each row damages a good two-resource file. The damaged bytes go to the
// reader in a buffer of exactly their size, so a read past them is caught by
// the address sanitizer.
TEST(ResourceFile, DamagedFilesAreRefused)
{
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    // Damage is a std::function because some rows capture the file size, which a plain function
    // pointer cannot do.
    struct Row {
        const char* name;
        Damage damage;
        int expected;
    };
    const std::size_t size = Writer(kTwo).Bytes().size();
    // Rows expect kEofErr when the file promises more bytes than it has, and kMapReadErr when the
    // bytes are there but contradict the format. The six letters of "Dravon" placed at size - 5
    // would end one byte past the file. In the wrapping row, 0x20 + 0xFFFFFFF0 is 0x100000010,
    // which 32 bits cut to 0x10, so a sum in 32 bits would look valid. The last row copies six
    // bytes, the type and the identifier, from the first entry to the second.
    const Row rows[] = {
        {"empty file", [](auto& b) { b.clear(); }, plat::res::kEofErr},
        {"start of the magic only", [](auto& b) { b.resize(3); }, plat::res::kEofErr},
        {"header cut short", [](auto& b) { b.resize(ResourceFile::kHeaderSize - 1); }, plat::res::kEofErr},
        {"other magic", [](auto& b) { b[0] = 'X'; }, plat::res::kMapReadErr},
        {"other version", [](auto& b) { b[5] = 2; }, plat::res::kMapReadErr},
        {"flags set", [](auto& b) { b[7] = 1; }, plat::res::kMapReadErr},
        {"last byte missing", [](auto& b) { b.pop_back(); }, plat::res::kEofErr},
        {"cut inside the entries", [](auto& b) { b.resize(kEntry1 + 4); }, plat::res::kEofErr},
        {"byte after the end", [](auto& b) { b.push_back(0); }, plat::res::kMapReadErr},
        {"recorded length too small", [&](auto& b) { Patch32(b, 8, std::uint32_t(size - 1)); }, plat::res::kMapReadErr},
        {"count beyond the entries", [](auto& b) { Patch32(b, 12, 3); }, plat::res::kEofErr},
        {"largest count", [](auto& b) { Patch32(b, 12, 0xFFFFFFFF); }, plat::res::kEofErr},
        {"reserved byte set", [](auto& b) { b[kEntry1 + 7] = 1; }, plat::res::kMapReadErr},
        {"name past the end", [&](auto& b) { Patch32(b, kEntry0 + 8, std::uint32_t(size - 5)); }, plat::res::kEofErr},
        {"name offset huge", [](auto& b) { Patch32(b, kEntry0 + 8, 0xFFFFFFFF); }, plat::res::kEofErr},
        {"data past the end", [&](auto& b) { Patch32(b, kEntry1 + 16, std::uint32_t(size)); }, plat::res::kEofErr},
        // offset + length wraps around 32 bits to a small number
        {"data length wraps", [](auto& b) { Patch32(b, kEntry1 + 12, 0x20); Patch32(b, kEntry1 + 16, 0xFFFFFFF0); },
         plat::res::kEofErr},
        {"two resources of one type and identifier",
         [](auto& b) { std::copy(b.begin() + kEntry0, b.begin() + kEntry0 + 6, b.begin() + kEntry1); },
         plat::res::kMapReadErr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so that one damage does not add to another.
        std::vector<std::uint8_t> damaged = Writer(kTwo).Bytes();
        row.damage(damaged);
        // Shrinking a vector keeps its old capacity, so damaged may still own memory past its end.
        // A copy made from the range gets its own allocation.
        std::vector<std::uint8_t> exact(damaged.begin(), damaged.end());
        ResourceFile file;
        EXPECT_EQ(ResourceFile::Parse(std::move(exact), file), row.expected);
        // Holds even when the damage is in the second entry: the good first entry must not remain.
        EXPECT_TRUE(file.Entries().empty());
    }
}

class ResourceFileLoad : public ResourceSandbox {};

TEST_F(ResourceFileLoad, ReadsTheFileOnDisk)
{
    ResourceFile file;
    ASSERT_EQ(ResourceFile::Load(Write("two.rsrc", Writer(kTwo)), file), plat::res::kNoErr);
    EXPECT_EQ(Read(file), kTwo);
}

TEST_F(ResourceFileLoad, ReportsWhyAFileCannotBeRead)
{
    struct Row {
        const char* name;
        std::string path;
        int expected;
    };
    // Creates the folder "dir" with a file in it, which serves both the row that loads a folder
    // and the row that uses a file as a folder.
    Write("dir/inside", Bytes("x"));
    auto truncated = Writer(kTwo).Bytes();
    truncated.pop_back();
    // Some rows write their file while the table is being built, so those files exist before the
    // loop starts. The 5000-character name is longer than Linux accepts, which gives an error of
    // its own and not "not found".
    const Row rows[] = {
        {"missing file", Path("missing.rsrc"), plat::res::kFileNotFound},
        {"missing folder", Path("missing/x.rsrc"), plat::res::kFileNotFound},
        {"a folder", Path("dir"), plat::res::kFileNotFound},
        {"a file as folder", Path("dir/inside/x.rsrc"), plat::res::kFileNotFound},
        {"name too long", Path(std::string(5000, 'n')), plat::res::kBadNameErr},
        {"truncated file", Write("cut.rsrc", truncated), plat::res::kEofErr},
        {"not a resource file", Write("text.txt", Bytes("hello, world, this is text")), plat::res::kMapReadErr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResourceFile file;
        EXPECT_EQ(ResourceFile::Load(row.path, file), row.expected);
        EXPECT_TRUE(file.Entries().empty());
    }
}

} // namespace
