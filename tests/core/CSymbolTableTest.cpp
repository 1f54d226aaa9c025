/*
 * Checks the name-hashing functions and the chained hash table that uses them. HashIndex is first
 * compared with the same sum done in one piece in 128-bit arithmetic; the table tests then use it
 * to search for names that collide, so that they can read one bucket's chain entry by entry. Those
 * chains show what callers may depend on: a new name goes to the head, a copy keeps the order, and
 * a copy holds name bytes of its own.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "core/CSymbolTable.h"

namespace Dravon {
namespace {

// The bytes of a short name as one base-256 number modulo m, computed
// directly rather than step by step.
unsigned int WholeNumberModulo(std::string const& bytes, unsigned int m)
{
    // Sixteen bytes fill the 128 bits, so a longer name would lose its leading bytes; the longest
    // name in the rows has fifteen. For "ab" the value is 97 * 256 + 98 = 24930, which is 426
    // modulo 1021.
    unsigned __int128 value = 0;
    // Reading through unsigned char keeps \xFF at 255; where char is signed it would count as -1
    // and spoil the sum.
    for (unsigned char b : bytes)
        value = value * 256 + b;
    return static_cast<unsigned int>(value % m);
}

TEST(HashIndex, IsTheNameAsABase256NumberModuloTheBucketCount)
{
    struct Row {
        char const* name; // what the row shows
        std::string bytes;
        unsigned int buckets;
    };
    // With 1 << 24 buckets, a remainder times 256 plus a byte is at most 2^32 - 1, so a hash that
    // reduces after each byte still fits 32 bits. Eight \xFF bytes then give 16777215, the highest
    // index.
    Row const rows[] = {
        {"single byte", "a", 1021},
        {"single byte above the count", "\xFF", 7},
        {"two bytes", "ab", 1021},
        {"high bytes", "\xFE\xFF\x80", 1021},
        {"fifteen bytes", "dravon/tab/pane", 1021},
        {"largest bucket count", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 1u << 24},
        {"one bucket", "anything", 1},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HashIndex(row.bytes.data(), static_cast<unsigned int>(row.bytes.size()), row.buckets),
                  WholeNumberModulo(row.bytes, row.buckets));
    }
}

TEST(HashIndex, NullOrEmptyIsBucketZero)
{
    // A null name counts as empty even when the length says 5.
    EXPECT_EQ(HashIndex(nullptr, 5, 1021), 0u);
    EXPECT_EQ(HashIndex("abc", 0, 1021), 0u);
}

TEST(HashIndex, LongNamesStayBelowTheBucketCount)
{
    // A thousand bytes are far more than WholeNumberModulo can hold, so only the bound is checked,
    // not the exact index.
    std::string const name(1000, '\xFF');
    for (unsigned int m : {1021u, 65521u, 1u << 24})
        EXPECT_LT(HashIndex(name.data(), 1000, m), m) << m;
}

TEST(SymbolLength, CountsBytesBeforeTheTerminator)
{
    EXPECT_EQ(SymbolLength(nullptr), 0u);
    EXPECT_EQ(SymbolLength(""), 0u);
    EXPECT_EQ(SymbolLength("dravon/editSlider/edit"), 22u);
    // These two bytes are one character in UTF-8: the length counts bytes, not characters.
    EXPECT_EQ(SymbolLength("\xC3\xA9"), 2u);
}

using Table = CSymbolTable<unsigned int>;

// Two-byte names that share a bucket of a 1021-bucket table with `first`.
std::vector<std::string> NamesInBucketOf(std::string const& first, unsigned int count)
{
    // Exactly two bytes are hashed, so `first` has to be a two-byte name.
    unsigned int const bucket = HashIndex(first.data(), 2, 1021);
    std::vector<std::string> names;
    // Goes through the two-byte values upwards, so the result is the same on each run. For "ab",
    // in bucket 426, the first matches are 426 (bytes 01 AA) and 1447 (bytes 05 A7), 1021 apart.
    // Fewer than `count` names come back if the values run out.
    for (unsigned int v = 0; v < 65536 && names.size() < count; ++v) {
        std::string name{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        // A name with a zero byte is passed over because the tests insert names as C strings,
        // which would end at that byte.
        if (name != first && name.find('\0') == std::string::npos && HashIndex(name.data(), 2, 1021) == bucket)
            names.push_back(name);
    }
    return names;
}

// The names of a bucket's chain, head first.
std::vector<std::string> Chain(Table const& table, unsigned int bucket)
{
    std::vector<std::string> names;
    for (auto const* entry = table.Bucket(bucket); entry; entry = entry->next)
        names.emplace_back(entry->name, entry->length);
    return names;
}

TEST(CSymbolTable, InsertHonoursTheReplaceFlag)
{
    Table table;
    EXPECT_EQ(table.BucketCount(), 1021u);
    EXPECT_EQ(table.Lookup("a"), nullptr);

    EXPECT_TRUE(table.Insert("a", 1, false));
    EXPECT_FALSE(table.Insert("a", 2, false)); // kept
    ASSERT_NE(table.Lookup("a"), nullptr);
    EXPECT_EQ(*table.Lookup("a"), 1u);

    EXPECT_TRUE(table.Insert("a", 3, true)); // replaced
    EXPECT_EQ(*table.Lookup("a"), 3u);
}

TEST(CSymbolTable, NamesOfOneBucketAreToldApartAndTheNewestLeads)
{
    std::string const first = "ab";
    auto const others = NamesInBucketOf(first, 2);
    // Stops the test here on a short result, since both names are indexed below.
    ASSERT_EQ(others.size(), 2u);
    unsigned int const bucket = HashIndex(first.data(), 2, 1021);

    Table table;
    table.Insert(first.c_str(), 10, false);
    table.Insert(others[0].c_str(), 11, false);
    table.Insert(others[1].c_str(), 12, false);

    EXPECT_EQ(Chain(table, bucket), (std::vector<std::string>{others[1], others[0], first}));
    // All three entries hang in one chain, so Lookup has to compare the names themselves to find
    // the right value.
    EXPECT_EQ(*table.Lookup(first.c_str()), 10u);
    EXPECT_EQ(*table.Lookup(others[0].c_str()), 11u);
    EXPECT_EQ(*table.Lookup(others[1].c_str()), 12u);
    // A longer name in the same bucket is a different name.
    EXPECT_EQ(table.Lookup((first + "c").c_str()), nullptr);
}

TEST(CSymbolTable, TheEmptyNameIsAName)
{
    Table table;
    // A null name is stored as the empty name: it is found under "" and blocks a second insert of
    // "".
    EXPECT_TRUE(table.Insert(nullptr, 7, false));
    ASSERT_NE(table.Lookup(""), nullptr);
    EXPECT_EQ(*table.Lookup(""), 7u);
    EXPECT_FALSE(table.Insert("", 8, false));
    // The empty name hashes to 0, so its entry is looked for in bucket 0.
    auto const* entry = table.Bucket(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->length, 0u);
    EXPECT_STREQ(entry->name, "");
}

TEST(CSymbolTable, CopiesKeepChainOrderAndOwnTheirNames)
{
    std::string const first = "ab";
    auto const others = NamesInBucketOf(first, 1);
    unsigned int const bucket = HashIndex(first.data(), 2, 1021);

    auto table = std::make_unique<CSymbolTable<CString>>();
    table->Insert(first.c_str(), CString("one"), false);
    table->Insert(others[0].c_str(), CString("two"), false);
    table->Insert("$$$/Dravon/Test", CString("three"), false);

    CSymbolTable<CString> copy(*table);
    // Starts with another bucket count and an entry of its own, to show that assignment takes over
    // the source's 1021 buckets and drops what was there before.
    CSymbolTable<CString> assigned(7);
    assigned.Insert("gone", CString("x"), false);
    assigned = *table;
    table.reset(); // the copies must not depend on the source's names

    for (auto const* t : {&copy, &assigned}) {
        EXPECT_EQ(t->BucketCount(), 1021u);
        EXPECT_EQ(t->Lookup("gone"), nullptr);
        ASSERT_NE(t->Lookup("$$$/Dravon/Test"), nullptr);
        EXPECT_TRUE(t->Lookup("$$$/Dravon/Test")->EqualsASCII("three"));
        EXPECT_TRUE(t->Lookup(first.c_str())->EqualsASCII("one"));
        std::vector<std::string> chain;
        for (auto const* entry = t->Bucket(bucket); entry; entry = entry->next)
            chain.emplace_back(entry->name, entry->length);
        // Walking the source chain and inserting each entry at the head would reverse it;
        // others[0] before first shows that the order survived.
        EXPECT_EQ(chain, (std::vector<std::string>{others[0], first}));
    }

    auto const& same = assigned;
    assigned = same; // self-assignment keeps everything
    EXPECT_TRUE(assigned.Lookup(first.c_str())->EqualsASCII("one"));
}

} // namespace
} // namespace Dravon
