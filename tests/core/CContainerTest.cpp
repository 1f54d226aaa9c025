/*
 * Checks the rules by which a container moves its length and position, and which storage calls it
 * makes on the way. LoggingContainer records those calls, so a test can tell a refused operation
 * from one that had already touched the storage. Copy is tested between two memory containers,
 * including the size and order of its writes.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

// Takes as many bytes as the container's length, whatever the size of the block behind it.
Bytes Contents(CMemoryContainer const& c) { return Bytes(c.Block().Data(), c.Block().Data() + c.GetLength()); }

// A memory container that logs its storage calls.
class LoggingContainer : public CMemoryContainer {
public:
    LoggingContainer() : CMemoryContainer(16) {}
    std::vector<std::string> calls;

protected:
    void AdjustLength(unsigned long n) override
    {
        calls.push_back("length " + std::to_string(n));
        CMemoryContainer::AdjustLength(n);
    }
    // Only logs and does not call the base, unlike the other three overrides.
    void AdjustPosition(unsigned long p) override { calls.push_back("position " + std::to_string(p)); }
    void Read(void* target, unsigned long n) override
    {
        calls.push_back("read " + std::to_string(n));
        CMemoryContainer::Read(target, n);
    }
    void Write(void const* source, unsigned long n) override
    {
        calls.push_back("write " + std::to_string(n));
        CMemoryContainer::Write(source, n);
    }
};

TEST(CContainer, EndOfDataIsAnAlertingError)
{
    CMemoryContainer c(16);
    try {
        c.Get_unum8();
        // Reached only when nothing was thrown. FAIL returns from the test instead of throwing, so
        // the handler below does not catch it.
        FAIL() << "reading an empty container succeeded";
    } catch (CException const& e) {
        EXPECT_NE(dynamic_cast<CError const*>(&e), nullptr);
        EXPECT_EQ(test::Text(e.Error()),
                  "$$$/Dravon/Container/Error/EndOfData=The end of data was reached while reading from a container.");
        EXPECT_FALSE(e.IsSilent());
        EXPECT_TRUE(e.ShowAlert());
    }
}

// Each row starts from a container holding the six bytes 0..5 at position 4
// and runs one operation.
TEST(CContainer, OperationsMoveLengthAndPositionByTheRules)
{
    // The expected length, position and contents also hold after a throw. A read past the end is
    // refused before any storage call; GetAt is the exception, as it has already moved to its
    // offset, here 6, when the read fails.
    struct Row {
        char const* name;
        std::function<void(CContainer&)> operation;
        bool endOfData;
        unsigned long length, position;
        Bytes contents;
        std::vector<std::string> calls; // storage calls the operation makes
    };
    Bytes const six{0, 1, 2, 3, 4, 5};
    // From position 4, a count of ~0ul would wrap the sum to 3, which looks as if it were inside
    // the six bytes, so the check must not rely on that sum. A write over the end grows the length
    // by itself, without a length call. PutAt at 7 first lengthens to 7 with a zero byte, then
    // moves, then writes, ending at 8. Aligning goes up to the next multiple: to 3 it moves from 4
    // to 6, and to 8 it needs four more bytes.
    Row const rows[] = {
        {"get past the end", [](CContainer& c) { c.Get_unum32(); }, true, 6, 4, six, {}},
        {"get to the end", [](CContainer& c) { c.Get_unum16(); }, false, 6, 6, six, {"read 2"}},
        {"get nothing", [](CContainer& c) { c.Get(nullptr, 0); }, false, 6, 4, six, {}},
        {"get a count that would wrap", [](CContainer& c) { c.Get(nullptr, ~0ul); }, true, 6, 4, six, {}},
        {"skip to the end", [](CContainer& c) { c.Skip(2); }, false, 6, 6, six, {"position 6"}},
        {"skip past the end", [](CContainer& c) { c.Skip(3); }, true, 6, 4, six, {}},
        {"put over the end grows", [](CContainer& c) { c.Put("abc", 3); }, false, 7, 7, {0, 1, 2, 3, 'a', 'b', 'c'},
         {"write 3"}},
        {"put inside keeps the length", [](CContainer& c) { c.Put("a", 1); }, false, 6, 5, {0, 1, 2, 3, 'a', 5},
         {"write 1"}},
        {"pad inside", [](CContainer& c) { c.Pad(1); }, false, 6, 5, six, {"position 5"}},
        {"pad past the end", [](CContainer& c) { c.Pad(4); }, false, 8, 8, {0, 1, 2, 3, 4, 5, 0, 0},
         {"length 8", "position 8"}},
        {"read position to the same place", [](CContainer& c) { c.SetReadPosition(4); }, false, 6, 4, six, {}},
        {"read position to the end", [](CContainer& c) { c.SetReadPosition(6); }, false, 6, 6, six, {"position 6"}},
        {"read position past the end", [](CContainer& c) { c.SetReadPosition(7); }, true, 6, 4, six, {}},
        {"write position past the end", [](CContainer& c) { c.SetWritePosition(8); }, false, 8, 8,
         {0, 1, 2, 3, 4, 5, 0, 0}, {"length 8", "position 8"}},
        {"get one byte", [](CContainer& c) { EXPECT_EQ(c.Get_unum8(), 4); }, false, 6, 5, six, {"read 1"}},
        {"get at past the end", [](CContainer& c) { c.GetAt(nullptr, 1, 6); }, true, 6, 6, six, {"position 6"}},
        {"put at past the end", [](CContainer& c) { c.PutAt("z", 1, 7); }, false, 8, 8,
         {0, 1, 2, 3, 4, 5, 0, 'z'}, {"length 7", "position 7", "write 1"}},
        {"shorten below the position", [](CContainer& c) { c.SetLength(2); }, false, 2, 2, {0, 1}, {"length 2"}},
        {"lengthen", [](CContainer& c) { c.SetLength(7); }, false, 7, 4, {0, 1, 2, 3, 4, 5, 0}, {"length 7"}},
        {"same length", [](CContainer& c) { c.SetLength(6); }, false, 6, 4, six, {}},
        {"skip-align to 4 when aligned", [](CContainer& c) { c.SkipAlign(4); }, false, 6, 4, six, {}},
        {"skip-align to 3", [](CContainer& c) { c.SkipAlign(3); }, false, 6, 6, six, {"position 6"}},
        {"skip-align past the end", [](CContainer& c) { c.SkipAlign(8); }, true, 6, 4, six, {}},
        {"pad-align to 8", [](CContainer& c) { c.PadAlign(8); }, false, 8, 8, {0, 1, 2, 3, 4, 5, 0, 0},
         {"length 8", "position 8"}},
        {"fill-align to 8", [](CContainer& c) { c.FillAlign(8, 0xEE); }, false, 8, 8,
         {0, 1, 2, 3, 0xEE, 0xEE, 0xEE, 0xEE}, {"write 4"}},
        {"fill-align to 1 never writes", [](CContainer& c) { c.FillAlign(1, 0xEE); }, false, 6, 4, six, {}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        LoggingContainer c;
        c.Put(six.data(), six.size());
        // Put leaves the position at 6, so it is moved back to 4. The log is cleared afterwards so
        // that the setup does not count.
        c.SetReadPosition(4);
        c.calls.clear();
        if (row.endOfData)
            EXPECT_THROW(row.operation(c), CError);
        else
            EXPECT_NO_THROW(row.operation(c));
        EXPECT_EQ(c.GetLength(), row.length);
        EXPECT_EQ(c.GetPosition(), row.position);
        EXPECT_EQ(Contents(c), row.contents);
        EXPECT_EQ(c.calls, row.calls);
    }
}

// Padding an empty container gives ten zero bytes. Writing "xy" at 3 moves the position to 5 and
// keeps the length at 10.
TEST(CContainer, PaddingThenWritingInside)
{
    CMemoryContainer c(16);
    c.Pad(10);
    EXPECT_EQ(c.GetLength(), 10u);
    EXPECT_EQ(c.GetPosition(), 10u);
    c.SetWritePosition(3);
    c.Put("xy", 2);
    EXPECT_EQ(c.GetLength(), 10u);
    EXPECT_EQ(c.GetPosition(), 5u);
    EXPECT_EQ(Contents(c), (Bytes{0, 0, 0, 'x', 'y', 0, 0, 0, 0, 0}));

    c.PadAlign(4); // 5 -> 8
    EXPECT_EQ(c.GetPosition(), 8u);
    // Position 8 is already a multiple of 4, so a second call moves nothing.
    c.PadAlign(4);
    EXPECT_EQ(c.GetPosition(), 8u);
}

// The target is emptied first. Then the part that does not fill a buffer is copied, followed by
// whole buffers of 1048576 bytes: 0x100001 bytes make a write of 1 and a write of 1048576. An
// exact multiple has no remainder and starts with a full buffer.
TEST(CContainer, CopyMovesTheRemainderFirstThenWholeMegabytes)
{
    struct Row {
        char const* name;
        unsigned long length;
        std::vector<std::string> writes;
    };
    Row const rows[] = {
        {"empty source only empties the target", 0, {"length 0"}},
        {"less than a buffer", 10, {"length 0", "write 10"}},
        {"one buffer exactly", 0x100000, {"length 0", "write 1048576"}},
        {"one byte more than a buffer", 0x100001, {"length 0", "write 1", "write 1048576"}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryContainer source(4096);
        source.Fill(row.length, 0);
        // Marks the last byte, so that the comparison notices when the end is lost or misplaced.
        // An empty source has no last byte, and the index would wrap.
        if (row.length > 0)
            source.Block().Data()[row.length - 1] = 0x77;
        // Copy reads from the source's current position, which filling has left at the end.
        source.SetReadPosition(0);
        LoggingContainer target;
        // Old contents that must be gone after the copy.
        target.Put("previous", 8);
        target.calls.clear();

        Copy(target, source);
        EXPECT_EQ(target.calls, row.writes);
        EXPECT_EQ(target.GetLength(), row.length);
        EXPECT_EQ(target.GetPosition(), row.length);
        EXPECT_TRUE(target.Block().Equals(source.Block()));
    }
}

// Copy does not rewind its source. The length says 4 but the position is at the end, so the first
// read throws and the target stays empty; a caller has to set the read position first.
TEST(CContainer, CopyReadsFromTheSourcesPosition)
{
    CMemoryContainer source(16);
    source.Put("abcd", 4); // left at the end: there is nothing to read
    CMemoryContainer target(16);
    EXPECT_THROW(Copy(target, source), CError);
    EXPECT_EQ(target.GetLength(), 0u);
}

} // namespace
} // namespace Dravon
