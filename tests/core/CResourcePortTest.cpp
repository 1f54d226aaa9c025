/*
 * Checks resource lookups over a chain of two open resource files, and what they leave behind in
 * the current file and in memory. The fixture writes and opens both files anew for a test, and a
 * port is then aimed at one of them, or at -1 for whichever is current. Found turns a lookup's
 * outcome into a string, so that hits, misses and a block left unemptied compare alike. The
 * current file is state shared with the resource manager, so the tests check that it is switched
 * back.
 */
#include "core/CResourcePort.h"

#include <string>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CException.h"
#include "core/Framework.h"
#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"
#include "support/ResourceFiles.h"

namespace Dravon {
namespace {

using plat::res::MakeResType;
using test::Bytes;

unsigned int const kText = MakeResType("TEXT");
unsigned int const kPict = MakeResType("PICT");
std::string const kLongName(254, 'n');
// One byte past the longest name GetByName looks up. The fixture stores a resource under it, so
// the miss in the table comes from the length and not from an absent resource.
std::string const kTooLongName(255, 'n');

// Two files, B opened after A, so the chain reads B -> A -> system, B current.
//   A: TEXT 128 "alpha", TEXT 129 "shared", PICT 1 (no name), TEXT 130 with a
//      254-byte name, TEXT 131 with a 255-byte name
//   B: TEXT 128 "beta" (hides A's), TEXT 200 "shared"
class CResourcePortTest : public testing::Test {
protected:
    void SetUp() override
    {
        plat::res::ResourceWriter a;
        a.Add(kText, 128, "alpha", Bytes("A128"));
        a.Add(kText, 129, "shared", Bytes("A129"));
        a.Add(kPict, 1, "", Bytes("A-pict"));
        a.Add(kText, 130, kLongName, Bytes("A130"));
        a.Add(kText, 131, kTooLongName, Bytes("A131"));
        plat::res::ResourceWriter b;
        b.Add(kText, 128, "beta", Bytes("B128"));
        b.Add(kText, 200, "shared", Bytes("B200"));
        mA = mFiles.Open("a.rsrc", a);
        mB = mFiles.Open("b.rsrc", b);
        // -1 means the current file to a port and 0 is the system port, so a failed open has to
        // stop the test here rather than let it run on another file.
        ASSERT_GT(mA, 0);
        ASSERT_GT(mB, 0);
    }

    test::ResourceFiles mFiles;
    short mA = -1;
    short mB = -1;
};

// A block's bytes; "<none>" when a lookup answered false (checking the block
// was emptied).
template <class Lookup>
std::string Found(Lookup lookup)
{
    // Five bytes are in the block beforehand, so a failed lookup that does not empty it shows up
    // as a kept block.
    CObjectBlock out(reinterpret_cast<unsigned char const*>("stale"), 0, 5, 1);
    if (!lookup(out))
        return out.Size() == 0 ? "<none>" : "<none, block kept>";
    return std::string(reinterpret_cast<char const*>(out.Data()), out.Size());
}

TEST_F(CResourcePortTest, LookupsThroughTheChain)
{
    struct Case {
        char const* name;
        short file;
        bool chain;
        char const* by; // "id", "name" or "index"
        long key;       // id or index
        std::string resourceName;
        std::string found;
    };
    // Indexes count from 0 through B's two TEXT resources and on into A's, so index 2 down the
    // chain is A's 128, although a lookup by id finds B's 128 instead. Index 2 in B alone is past
    // the end.
    Case const cases[] = {
        {"current file, chain, hidden below", -1, true, "id", 128, "", "B128"},
        {"current file, chain, from below", -1, true, "id", 129, "", "A129"},
        {"current file alone", -1, false, "id", 129, "", "<none>"},
        {"A alone", mA, false, "id", 128, "", "A128"},
        {"A and below does not see B", mA, true, "id", 200, "", "<none>"},
        {"by name, B first", mB, true, "name", 0, "shared", "B200"},
        {"by name in A alone", mA, false, "name", 0, "shared", "A129"},
        {"by name, from below", mB, true, "name", 0, "alpha", "A128"},
        {"null name is the empty name; unnamed resources have none", mA, true, "null", 0, "", "<none>"},
        {"longest name", mB, true, "name", 0, kLongName, "A130"},
        {"too long a name is not looked up", mB, true, "name", 0, kTooLongName, "<none>"},
        {"index 0 is the first", mB, true, "index", 0, "", "B128"},
        {"indexes run on down the chain", mB, true, "index", 2, "", "A128"},
        {"index in one file", mA, false, "index", 1, "", "A129"},
        {"index past the end", mB, false, "index", 2, "", "<none>"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CResourcePort const port(c.file, c.chain);
        std::string const by = c.by;
        std::string const found = Found([&](CBlock& out) {
            if (by == "id")
                return port.GetByID(out, kText, static_cast<short>(c.key), false);
            if (by == "name")
                return port.GetByName(out, kText, c.resourceName.c_str(), false);
            // The PICT in A has no name. Were a null or empty name to match unnamed resources,
            // this would find A-pict.
            if (by == "null")
                return port.GetByName(out, kPict, nullptr, false);
            return port.GetByIndex(out, kText, static_cast<unsigned int>(c.key), false);
        });
        EXPECT_EQ(found, c.found);
        // B is current before the lookup, so a port on A has to switch back, on a miss as well as
        // on a hit.
        EXPECT_EQ(plat::res::CurResFile(), mB);
    }
}

TEST_F(CResourcePortTest, CountsAndTypes)
{
    struct Case {
        char const* name;
        short file;
        bool chain;
        // Resources add up over the chain, hidden ones included: B's 2 and A's 4 make 6. Types
        // count once, so TEXT in both files and PICT in A make 2.
        unsigned int texts, types, firstType, secondType;
    } const cases[] = {
        {"B and below", mB, true, 6, 2, kText, kPict},
        {"B alone", mB, false, 2, 1, kText, 0},
        {"A alone", mA, false, 4, 2, kText, kPict},
        {"current file", -1, false, 2, 1, kText, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CResourcePort const port(c.file, c.chain);
        EXPECT_EQ(port.ResourceCount(kText), c.texts);
        EXPECT_EQ(port.ResourceCount(MakeResType("none")), 0u);
        EXPECT_EQ(port.TypeCount(), c.types);
        EXPECT_EQ(port.GetType(0), c.firstType);
        EXPECT_EQ(port.GetType(1), c.secondType);
        EXPECT_EQ(port.GetType(0xFFFFFFFF), 0u);
        EXPECT_EQ(plat::res::CurResFile(), mB);
    }
}

TEST_F(CResourcePortTest, PrepareAndRestoreSwitchTheCurrentFile)
{
    // PreparePort returns the number to hand to RestorePort: the file that was current, or -1 when
    // it switched nothing, which RestorePort takes as nothing to undo.
    EXPECT_EQ(CResourcePort::PreparePort(-1), -1);
    EXPECT_EQ(plat::res::CurResFile(), mB);
    EXPECT_EQ(CResourcePort::PreparePort(mA), mB);
    EXPECT_EQ(plat::res::CurResFile(), mA);
    CResourcePort::RestorePort(-1);
    EXPECT_EQ(plat::res::CurResFile(), mA);
    CResourcePort::RestorePort(mB);
    EXPECT_EQ(plat::res::CurResFile(), mB);

    // A port on no particular file works on whatever is current.
    plat::res::UseResFile(mA);
    EXPECT_EQ(Found([](CBlock& out) { return CResourcePort(false).GetByID(out, kText, 128, false); }), "A128");
    EXPECT_EQ(plat::res::CurResFile(), mA);
}

TEST_F(CResourcePortTest, ReleaseFreesTheResourceManagersCopy)
{
    CResourcePort const port(mA, false);
    std::size_t const before = plat::testing::LiveMemoryBlocks();
    EXPECT_EQ(Found([&](CBlock& out) { return port.GetByID(out, kText, 129, false); }), "A129");
    // Found's own block is gone when it returns, so the extra block is the copy the resource
    // manager keeps. The lookup below passes true for release and brings the count back.
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before + 1);
    EXPECT_EQ(Found([&](CBlock& out) { return port.GetByID(out, kText, 129, true); }), "A129");
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before);
}

TEST_F(CResourcePortTest, FailedCopyRestoresFileAndReleases)
{
    plat::testing::ScopedMemoryControls const controls;
    // The resource manager's handle exists already, so the copy's block is
    // the next allocation.
    plat::res::UseResFile(mA);
    ASSERT_NE(plat::res::Get1Resource(kText, 129), nullptr);
    plat::res::UseResFile(mB);
    // Counted with the loaded resource included, so one block fewer at the end means it was
    // released although the copy failed.
    std::size_t const before = plat::testing::LiveMemoryBlocks();

    CObjectBlock out;
    plat::testing::FailAllocation(1);
    try {
        CResourcePort(mA, false).GetByID(out, kText, 129, true);
        ADD_FAILURE() << "no exception";
    } catch (CSystemError const& e) {
        EXPECT_EQ(e.GetCode(), -108);
    }
    EXPECT_EQ(plat::res::CurResFile(), mB);
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before - 1);
}

TEST_F(CResourcePortTest, WellKnownPorts)
{
    EXPECT_EQ(GetDefaultResourcePort(), -1);
    EXPECT_EQ(GetCurrentResourcePort(), mB);
    EXPECT_EQ(GetSystemResourcePort(), 0);
    EXPECT_EQ(CResourcePort(true).RefNum(), -1);
    EXPECT_EQ(MakeOSResType(kText), kText);

    // No file holds the framework's mark: the file current at the lookup.
    ClearResourceRefNum();
    EXPECT_EQ(GetModuleResourcePort(), mB);
    EXPECT_EQ(GetProcessResourcePort(), mB);
    ClearResourceRefNum();
}

} // namespace
} // namespace Dravon
