/*
 * Holds CBlendTable to the rounded product a x b / 255 for every pair of bytes, with pixman as the
 * independent reference and a few entries worked by hand. It then follows the shared table through
 * CBlendTable::Get: made on demand, registered once on the CService stack, gone after
 * DravonDispose, and absent after a failed build. That stack is global state, so the fixture
 * empties it before and after each test.
 */
#include "pixels/CBlendTable.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CService.h"
#include "core/Framework.h"
#include "pixels/PixmanOracle.h"
#include "plat/testing/Memory.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

// Stops at 100 so that a stack linked into a loop fails the test instead of hanging it.
int StackDepth()
{
    int depth = 0;
    for (CService* s = CService::gStack; s && depth < 100; s = s->Next())
        ++depth;
    return depth;
}

class CBlendTableTest : public testing::Test {
protected:
    void SetUp() override { CService::DisposeAll(); }
    void TearDown() override { CService::DisposeAll(); }
};

// pixman's rounded 8-bit product of every pair: row a of a 256 x 256 a8
// image holding 0 to 255 in every row, IN a solid a8 of value a.
std::vector<std::uint8_t> PixmanProducts()
{
    std::vector<std::uint8_t> products(256 * 256);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            products[a * 256 + b] = static_cast<std::uint8_t>(b);
        dravon_test::PixmanInSolid(&products[a * 256], 256, 1, 256, static_cast<std::uint8_t>(a));
    }
    return products;
}

TEST_F(CBlendTableTest, EqualsPixmansRoundedProductForEveryPair)
{
    CBlendTable const table;
    // Fatal on failure, since the loops below read all 65536 entries.
    ASSERT_EQ(table.Size(), 65536u);
    std::vector<std::uint8_t> const expected = PixmanProducts();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(table.Data()[a << 8 | b], expected[a * 256 + b]) << "a = " << a << ", b = " << b;
}

TEST_F(CBlendTableTest, KnownEntries)
{
    // The rounding shows at 1 x 127 / 255 = 0.498, which gives 0, and 1 x 128 / 255 = 0.502, which
    // gives 1.
    struct Case {
        int a, b, product;
    } const cases[] = {
        {0, 200, 0}, {255, 200, 200}, {128, 128, 64}, {128, 255, 128}, {1, 127, 0}, {1, 128, 1}, {255, 255, 255},
    };
    CBlendTable const table;
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        EXPECT_EQ(table.Data()[c.a << 8 | c.b], c.product);
        EXPECT_EQ(table.Data()[c.b << 8 | c.a], c.product);
    }
}

TEST_F(CBlendTableTest, ServiceMakesOneTableAndPushesOnce)
{
    EXPECT_EQ(CBlendTable::Get(false), nullptr);
    EXPECT_EQ(CService::gStack, nullptr);

    CBlendTable* const table = CBlendTable::Get(true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Size(), 65536u);
    EXPECT_EQ(CBlendTable::Get(true), table);
    EXPECT_EQ(CBlendTable::Get(false), table);
    EXPECT_EQ(StackDepth(), 1);

    // Shutting the framework down destroys it; the next demand makes
    // another.
    DravonDispose();
    EXPECT_EQ(CService::gStack, nullptr);
    EXPECT_EQ(CBlendTable::Get(false), nullptr);
    // The new table may land at the old address, so its contents are checked rather than its
    // pointer.
    CBlendTable* const again = CBlendTable::Get(true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Data()[128 << 8 | 255], 128);
    EXPECT_EQ(StackDepth(), 1);
}

TEST_F(CBlendTableTest, FailedBuildLeavesNoTableAndIsTriedAgain)
{
    pt::ScopedMemoryControls controls;
    pt::FailAllocation(1); // the table's block
    EXPECT_EQ(test::ThrownCode([] { CBlendTable::Get(true); }), -108);
    EXPECT_EQ(CBlendTable::Get(false), nullptr);
    EXPECT_EQ(CService::gStack, nullptr);
    // The injected failure is used up by now, so the same call succeeds.
    ASSERT_NE(CBlendTable::Get(true), nullptr);
    EXPECT_EQ(StackDepth(), 1);
}

} // namespace
} // namespace Dravon
