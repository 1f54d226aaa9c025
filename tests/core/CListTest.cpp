/*
 * Checks two containers that refer to elements they do not own; here the elements are locals of
 * each test. CLinkList threads its elements together through links inside the elements themselves,
 * so the tests walk it in both directions to see that the two chains agree. CList holds plain
 * pointers by index and may hold the same pointer twice.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/CLink.h"
#include "core/CList.h"

namespace Dravon {
namespace {

struct Item : CLink<Item> {
    explicit Item(int value) : value(value) {}
    int value;
};

std::vector<int> Forward(CLinkList<Item> const& list)
{
    std::vector<int> values;
    for (Item* item = list.First(); item; item = item->Next())
        values.push_back(item->value);
    return values;
}

// Walks from the tail and inserts at the front, so the result equals Forward exactly when the
// previous links mirror the next links.
std::vector<int> Backward(CLinkList<Item> const& list)
{
    std::vector<int> values;
    for (Item* item = list.Last(); item; item = item->Previous())
        values.insert(values.begin(), item->value);
    return values;
}

TEST(CLinkList, InsertsAtBothEndsAndBeforeAnElement)
{
    Item a(1), b(2), c(3), d(4);
    CLinkList<Item> list;
    list.PushBack(&b);
    list.PushFront(&a);
    list.PushBack(&d);
    // The new element comes first, the one already in the list second: c goes in front of d.
    list.InsertBefore(&c, &d);
    EXPECT_EQ(Forward(list), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(Backward(list), Forward(list));
    EXPECT_EQ(list.Count(), 4u);
}

TEST(CLinkList, RemovingLeavesTheLinksEmptyAndTheRestJoined)
{
    Item a(1), b(2), c(3);
    CLinkList<Item> list;
    for (Item* item : { &a, &b, &c })
        list.PushBack(item);
    list.Remove(&b);
    // A removed element must not keep pointing at its former neighbours.
    EXPECT_EQ(b.Previous(), nullptr);
    EXPECT_EQ(b.Next(), nullptr);
    EXPECT_EQ(Backward(list), (std::vector<int> { 1, 3 }));
    list.Remove(&a);
    list.Remove(&c);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Last(), nullptr);
}

TEST(CList, KeepsPointersInOrder)
{
    int a = 0, b = 0, c = 0;
    CList<int> list;
    list.Append(&a);
    list.Append(&c);
    list.Insert(1, &b);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list.Last(), &c);
    EXPECT_EQ(list.IndexOf(&c), 2);
}

TEST(CList, RemoveTakesTheFirstOccurrenceOnly)
{
    int a = 0, b = 0;
    CList<int> list(64);
    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    // The list a, b, a becomes b, a: the later entry moves down and stays.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
    int absent = 0;
    EXPECT_FALSE(list.Remove(&absent));
    // Elements are compared by address. All three ints hold 0, yet this one is not found.
    EXPECT_EQ(list.IndexOf(&absent), -1);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
}

} // namespace
} // namespace Dravon
