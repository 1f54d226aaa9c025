/*
 * Checks lookup, counting, handle lifetime and error reporting over a chain of open resource
 * files. The fixture opens file A and then file B, so B is on top and current. A search starts at
 * the current file and goes down to those opened earlier, while the calls with a 1 in their name
 * stay in the current file. UseResFile moves the starting point, and closing a file takes it out
 * of the chain together with its handles. Results are paired with ResError, which has to be read
 * before the next resource call.
 */
#include "plat/res/Resources.h"

#include <gtest/gtest.h>

#include "ResourceSandbox.h"
#include "plat/memory/Memory.h"

namespace {

using namespace plat::res;

const ResType kText = MakeResType("TEXT");
const ResType kPict = MakeResType("PICT");
const ResType kDict = MakeResType("Yrlt");

// Two files, B opened after A, so the chain reads B -> A -> system.
//   A: TEXT 128 "alpha", TEXT 129 "shared", PICT 1 (no name), PICT 2 (empty),
//      Yrlt 1
//   B: TEXT 128 "beta" (hides A's), TEXT 200 "shared", Yrlt 7
class ResourceChain : public ResourceSandbox {
protected:
    void SetUp() override
    {
        // The base class goes first, before Write puts files into the sandbox.
        ResourceSandbox::SetUp();
        ResourceWriter a;
        a.Add(kText, 128, "alpha", Bytes("A128"));
        a.Add(kText, 129, "shared", Bytes("A129"));
        a.Add(kPict, 1, "", Bytes("A-pict"));
        a.Add(kPict, 2, "empty", {});
        a.Add(kDict, 1, "first", Bytes("A-dict"));
        ResourceWriter b;
        b.Add(kText, 128, "beta", Bytes("B128"));
        b.Add(kText, 200, "shared", Bytes("B200"));
        b.Add(kDict, 7, "second", Bytes("B-dict"));
        // The order of these two lines forms the chain; swapping them would put A on top and
        // change nearly every expected result.
        fA = OpenResFile(Write("a.rsrc", a));
        fB = OpenResFile(Write("b.rsrc", b));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on two
        // valid file numbers.
        ASSERT_GT(fA, 0);
        ASSERT_GT(fB, 0);
    }

    RefNum fA = kNoResFile;
    RefNum fB = kNoResFile;
};

// The outcome of one lookup: the resource's contents and the error left.
struct Outcome {
    // A null handle reads as "<null>", which keeps a missing resource apart from one that is
    // present but has no data.
    std::string contents;
    int error;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "{\"" << o.contents << "\", " << o.error << "}";
}

Outcome Look(Handle handle)
{
    // The lookup has already run as the argument, and a braced list is evaluated from left to
    // right, so ResError is read last. The contents are copied and stay valid after the handle is
    // released.
    return {Contents(handle), ResError()};
}

const Outcome kNotFound = {"<null>", kResNotFound};

TEST_F(ResourceChain, OpeningPutsTheFileOnTopAndMakesItCurrent)
{
    EXPECT_NE(fA, fB);
    EXPECT_EQ(CurResFile(), fB);
    EXPECT_EQ(ResError(), kNoErr);
}

TEST_F(ResourceChain, LooksUpFromTheCurrentFileDownTheChain)
{
    // currentIsA chooses where the search starts: false means B, then A, then the system file;
    // true leaves B out.
    struct Row {
        const char* name;
        bool currentIsA;
        Handle (*lookup)();
        Outcome expected;
    };
    // Indexes follow the chain and, within a file, the order of adding. For TEXT from B, 1 is
    // B128, 2 is B200, 3 is A128 and 4 is A129. So index 3 reaches the A128 that a lookup by
    // identifier from B cannot see.
    const Row rows[] = {
        {"top file hides the one below", false, [] { return GetResource(kText, 128); }, {"B128", kNoErr}},
        {"found in the file below", false, [] { return GetResource(kText, 129); }, {"A129", kNoErr}},
        {"one file: current only", false, [] { return Get1Resource(kText, 129); }, kNotFound},
        {"file above the current is not searched", true, [] { return GetResource(kText, 200); }, kNotFound},
        {"one file after switching", true, [] { return Get1Resource(kText, 128); }, {"A128", kNoErr}},
        {"a resource without data", false, [] { return GetResource(kPict, 2); }, {"", kNoErr}},
        {"other type, same identifier", false, [] { return GetResource(kPict, 128); }, kNotFound},
        {"by name: top file first", false, [] { return GetNamedResource(kText, "shared"); }, {"B200", kNoErr}},
        {"by name: from the file below", false, [] { return GetNamedResource(kText, "alpha"); }, {"A128", kNoErr}},
        {"by name, one file", false, [] { return Get1NamedResource(kText, "alpha"); }, kNotFound},
        {"by name after switching", true, [] { return GetNamedResource(kText, "shared"); }, {"A129", kNoErr}},
        {"names compare exactly", false, [] { return GetNamedResource(kText, "Shared"); }, kNotFound},
        {"no name is not the empty name", false, [] { return GetNamedResource(kPict, ""); }, kNotFound},
        {"by index, chain order", false, [] { return GetIndResource(kText, 3); }, {"A128", kNoErr}},
        {"by index, last", false, [] { return GetIndResource(kText, 4); }, {"A129", kNoErr}},
        {"by index, past the count", false, [] { return GetIndResource(kText, 5); }, kNotFound},
        {"by index 0", false, [] { return GetIndResource(kText, 0); }, kNotFound},
        {"by index, one file", false, [] { return Get1IndResource(kText, 2); }, {"B200", kNoErr}},
        {"by index, one file, past its count", false, [] { return Get1IndResource(kText, 3); }, kNotFound},
        {"by index after switching", true, [] { return GetIndResource(kDict, 1); }, {"A-dict", kNoErr}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set again for each row, so that the rows do not depend on their order.
        UseResFile(row.currentIsA ? fA : fB);
        EXPECT_EQ(Look(row.lookup()), row.expected);
        // Finding a resource in a lower file must not make that file current.
        EXPECT_EQ(CurResFile(), row.currentIsA ? fA : fB);
    }
}

TEST_F(ResourceChain, CountsAndTypesOverTheChainAndInOneFile)
{
    // Hidden resources count too: two in B and two in A make 4, although identifier 128 occurs
    // twice.
    EXPECT_EQ(CountResources(kText), 4);
    EXPECT_EQ(Count1Resources(kText), 2);
    EXPECT_EQ(CountResources(kPict), 2);
    EXPECT_EQ(Count1Resources(kPict), 0);
    EXPECT_EQ(CountResources(MakeResType("none")), 0);

    // Types in order of first appearance: B's, then those only A has.
    EXPECT_EQ(CountTypes(), 3);
    EXPECT_EQ(Count1Types(), 2);
    EXPECT_EQ(GetIndType(1), kText);
    EXPECT_EQ(GetIndType(2), kDict);
    EXPECT_EQ(GetIndType(3), kPict);
    EXPECT_EQ(Get1IndType(2), kDict);
    // Type indexes run from 1, so 0 is out of range, as are 4 with three types in the chain and 3
    // with two types in B.
    for (ResType type : {GetIndType(0), GetIndType(4), Get1IndType(3)}) {
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(ResError(), kResNotFound);
    }

    // From A the order is the one A was written in, TEXT, PICT, Yrlt, so Yrlt moves from index 2
    // to index 3.
    UseResFile(fA);
    EXPECT_EQ(CountResources(kText), 2);
    EXPECT_EQ(CountTypes(), 3);
    EXPECT_EQ(GetIndType(1), kText);
    EXPECT_EQ(GetIndType(3), kDict);
    EXPECT_EQ(ResError(), kNoErr);
}

TEST_F(ResourceChain, ResourceKeepsItsHandleUntilReleased)
{
    // Identifier 129 exists in A alone, so this handle comes from below the current file. Any
    // later route to the same resource, such as index 4, must give this very handle.
    Handle first = GetResource(kText, 129);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(GetNamedResource(kText, "alpha"), first);
    EXPECT_EQ(GetIndResource(kText, 4), first);
    EXPECT_EQ(HomeResFile(first), fA);
    EXPECT_EQ(ResError(), kNoErr);
    EXPECT_EQ(plat::mem::HGetState(first) & plat::mem::kHandleResource, plat::mem::kHandleResource);

    // A change to the handle stays until the resource is released; then the
    // file's own data comes back.
    (*first)[0] = 'X';
    // A repeated lookup returns the loaded handle and does not read the data again, which is why
    // the changed first byte shows up.
    EXPECT_EQ(Contents(GetResource(kText, 129)), "X129");
    ReleaseResource(first);
    EXPECT_EQ(ResError(), kNoErr);
    EXPECT_EQ(Look(GetResource(kText, 129)), (Outcome {"A129", kNoErr}));
}

TEST_F(ResourceChain, ClosingAFileFreesItsHandles)
{
    // A loaded resource adds one live block, so three lookups add 3. Closing B frees its two, and
    // the handle from A survives until it is released.
    const std::size_t before = plat::testing::LiveMemoryBlocks();
    ASSERT_NE(GetResource(kText, 128), nullptr); // B
    Handle fromA = GetResource(kText, 129);
    ASSERT_NE(GetResource(kText, 200), nullptr); // B
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before + 3);
    CloseResFile(fB);
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before + 1);
    ReleaseResource(fromA);
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before);
}

TEST_F(ResourceChain, NoMemoryForTheHandleIsReported)
{
    // The failed allocation must be reported as lack of memory and not as a missing resource. The
    // second lookup succeeds, so the failure left nothing behind that blocks a retry.
    plat::testing::FailAllocation(1);
    EXPECT_EQ(Look(GetResource(kText, 128)), (Outcome {"<null>", kMemFullErr}));
    EXPECT_EQ(Look(GetResource(kText, 128)), (Outcome {"B128", kNoErr}));
}

TEST_F(ResourceChain, HandlesThatAreNoResourcesAreRefused)
{
    // Built on the stack to look like a handle, though no lookup returned it.
    char byte = 0;
    char* pointer = &byte;
    Handle stranger = &pointer;
    EXPECT_EQ(HomeResFile(stranger), kNoResFile);
    EXPECT_EQ(ResError(), kResNotFound);
    ReleaseResource(stranger);
    EXPECT_EQ(ResError(), kResNotFound);
    EXPECT_EQ(HomeResFile(nullptr), kNoResFile);
    ReleaseResource(nullptr);
    EXPECT_EQ(ResError(), kResNotFound);

    // A released resource's handle is no resource any more.
    Handle released = GetResource(kText, 128);
    ReleaseResource(released);
    // The block is gone by now, so the answer has to come from the handle's address without
    // reading through it.
    EXPECT_EQ(HomeResFile(released), kNoResFile);
}

TEST_F(ResourceChain, SwitchingToAnUnknownFileChangesNothing)
{
    UseResFile(fA);
    // fB + 1 lies just above the numbers in use. After a refused switch the earlier choice of A
    // must still stand.
    for (RefNum unknown : {RefNum(-1), RefNum(999), RefNum(fB + 1)}) {
        UseResFile(unknown);
        EXPECT_EQ(ResError(), kResFNotFound);
        EXPECT_EQ(CurResFile(), fA);
    }
    // The system file is always open, empty, and ends every chain.
    UseResFile(kSystemResFile);
    EXPECT_EQ(ResError(), kNoErr);
    // The search starts at the empty system file and has nothing below it, so the open files A and
    // B are not reached.
    EXPECT_EQ(Look(GetResource(kText, 128)), kNotFound);
    EXPECT_EQ(CountTypes(), 0);
    UseResFile(fA);
    EXPECT_EQ(CurResFile(), fA);
}

TEST_F(ResourceChain, ClosingTheCurrentFileMakesTheOneBelowCurrent)
{
    // Loaded before the close to show that open handles do not prevent it. fromB must not be used
    // once its file is closed.
    Handle fromB = GetResource(kText, 200);
    ASSERT_NE(fromB, nullptr);
    CloseResFile(fB);
    EXPECT_EQ(ResError(), kNoErr);
    EXPECT_EQ(CurResFile(), fA);
    // Identifier 200 was in B alone, while 128 now gives A's version, which B had hidden.
    EXPECT_EQ(Look(GetResource(kText, 200)), kNotFound);
    EXPECT_EQ(Look(GetResource(kText, 128)), (Outcome {"A128", kNoErr}));

    // A closed number is refused for closing and for switching alike, and the system file cannot
    // be closed at all.
    CloseResFile(fB);
    EXPECT_EQ(ResError(), kResFNotFound);
    UseResFile(fB);
    EXPECT_EQ(ResError(), kResFNotFound);
    CloseResFile(kSystemResFile);
    EXPECT_EQ(ResError(), kResFNotFound);

    CloseResFile(fA);
    EXPECT_EQ(CurResFile(), kSystemResFile);
}

TEST_F(ResourceChain, ClosingAFileBelowKeepsTheCurrentOne)
{
    // B stays current because the closed file lies below it. The resources it held drop out of
    // lookups and counts, leaving B's two TEXT resources.
    CloseResFile(fA);
    EXPECT_EQ(CurResFile(), fB);
    EXPECT_EQ(Look(GetResource(kText, 129)), kNotFound);
    EXPECT_EQ(CountResources(kText), 2);
    // The freed number is given again.
    ResourceWriter c;
    c.Add(kText, 1, "", Bytes("C1"));
    // Because numbers are reused, a file number kept after its file was closed may later stand for
    // a different file.
    EXPECT_EQ(OpenResFile(Write("c.rsrc", c)), fA);
}

TEST_F(ResourceChain, FailedOpenLeavesTheChainAsItWas)
{
    // An empty resource file is just a header, so removing one byte cuts the header short.
    auto truncated = ResourceWriter().Bytes();
    truncated.pop_back();
    struct Row {
        const char* name;
        std::string path;
        int expected;
    };
    const Row rows[] = {
        {"missing file", Path("missing.rsrc"), kFileNotFound},
        {"truncated file", Write("cut.rsrc", truncated), kEofErr},
        {"not a resource file", Write("text.txt", Bytes("just some text here")), kMapReadErr},
    };
    // A is chosen because B is the top file: a failed open that reset the current file to the top
    // would be noticed.
    UseResFile(fA);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OpenResFile(row.path), kNoResFile);
        EXPECT_EQ(ResError(), row.expected);
        EXPECT_EQ(CurResFile(), fA);
        // A alone holds three types, so the count confirms that its contents can still be reached
        // after the failure.
        EXPECT_EQ(CountTypes(), 3);
    }
}

} // namespace
