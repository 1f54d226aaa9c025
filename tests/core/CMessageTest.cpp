/*
 * Checks the message classes as values: what a message holds when little is given, what a copy, a
 * clone or an assignment takes over, and what a menu message does without an item. The posted mark
 * belongs to one object and not to its content, so it is set explicitly and must not travel to
 * another message. Clones come back as base pointers, and casting them to the derived class shows
 * that the kind was kept.
 */
#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "plat/testing/Loop.h"
#include "support/Text.h"

namespace Dravon {
namespace {

TEST(CMessage, DefaultsAreNoSenderNoModifiersAndTheTimeOfMaking)
{
    // The clock has to move before the message is made, since the message takes its time at
    // construction.
    plat::testing::Loop::advanceClock(7.0);
    CCommandMessage const message;
    EXPECT_EQ(message.Sender(), nullptr);
    EXPECT_EQ(message.Modifiers().Get(), 0u);
    EXPECT_DOUBLE_EQ(message.Time().Seconds(), 7.0);
    EXPECT_EQ(message.ID(), CObjID());
    EXPECT_FALSE(message.Posted());
}

TEST(CMessage, ValueMessageCarriesOneByDefault)
{
    EXPECT_EQ(CValueMessage().Value(), 1);
    EXPECT_EQ(CValueMessage(nullptr, CObjID(5), -3).Value(), -3);
}

TEST(CMessage, CopiesAndClonesOfAPostedMessageAreNotPosted)
{
    CMessenger sender;
    CValueMessage message(&sender, CKeyboardMod(CKeyboardMod::kShift), 2.5, CObjID(0x10042), 9);
    // Each field gets a value other than its default, so a field that a copy drops shows up below.
    message.Posted(true);
    ASSERT_TRUE(message.Posted());

    CValueMessage const copy(message);
    EXPECT_FALSE(copy.Posted());
    EXPECT_EQ(copy.Sender(), &sender);
    EXPECT_EQ(copy.Modifiers(), CKeyboardMod(CKeyboardMod::kShift));
    EXPECT_DOUBLE_EQ(copy.Time().Seconds(), 2.5);
    EXPECT_EQ(copy.ID(), CObjID(0x10042));
    EXPECT_EQ(copy.Value(), 9);

    std::unique_ptr<CMessage> const clone = message.Clone();
    EXPECT_FALSE(clone->Posted());
    // The cast gives null if Clone made only a base message, which is why the pointer is asserted
    // before it is used.
    auto const* value = dynamic_cast<CValueMessage const*>(clone.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Value(), 9);

    CValueMessage assigned;
    assigned = message;
    EXPECT_FALSE(assigned.Posted());
    EXPECT_EQ(assigned.Value(), 9);
}

TEST(CMessage, SelfAssignmentKeepsThePostedMark)
{
    CCommandMessage message(CObjID(3));
    message.Posted(true);
    // The reference names the same object, so the next line assigns the message to itself.
    // Clearing the mark as for a foreign source would lose it here.
    CMessage& self = message;
    message = static_cast<CCommandMessage const&>(self);
    EXPECT_TRUE(message.Posted());
}

TEST(CMessage, VoidMessengerForgetsOnlyThatSender)
{
    CMessenger sender, other;
    CCommandMessage message(&sender, CObjID(1));
    // Naming a messenger that is not the sender must change nothing; only the matching one is
    // cleared, so the message keeps no pointer to it.
    message.VoidMessenger(&other);
    EXPECT_EQ(message.Sender(), &sender);
    message.VoidMessenger(&sender);
    EXPECT_EQ(message.Sender(), nullptr);
}

TEST(CMessage, ScrollMessageKeepsItsPointsInOrder)
{
    // All eight coordinates differ, so swapped points or swapped axes cannot go unnoticed.
    CScrollMessage const message(nullptr, CObjID(4), { 1, 2 }, { 3, 4 }, { -5, 6 }, { 7, -8 });
    std::unique_ptr<CMessage> const clone = message.Clone();
    auto const& copy = dynamic_cast<CScrollMessage const&>(*clone);
    EXPECT_EQ(copy.Point(0), CPointL(1, 2));
    EXPECT_EQ(copy.Point(1), CPointL(3, 4));
    EXPECT_EQ(copy.Point(2), CPointL(-5, 6));
    EXPECT_EQ(copy.Point(3), CPointL(7, -8));
    EXPECT_EQ(copy.ID(), CObjID(4));
}

// A value message with three object ids reaches a handler as a value
// message, and its clone keeps its kind and all three ids.
TEST(CMessage, ValMsgCarriesItsThreeValuesThroughAClone)
{
    CMessenger sender;
    CValMsg<CObjID> const message(&sender, CObjID(0x10007), 2, CObjID(0x10010), CObjID(0x10011), CObjID(0x10012));
    CValueMessage const& value = message;
    EXPECT_EQ(value.Value(), 2);
    EXPECT_EQ(value.Sender(), &sender);
    // Clone is called through the base reference, so the call has to be dispatched to the
    // templated class for the three ids to survive.
    std::unique_ptr<CMessage> const clone = value.Clone();
    auto const* copy = dynamic_cast<CValMsg<CObjID> const*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID(), CObjID(0x10007));
    EXPECT_EQ(copy->NewValue(), CObjID(0x10010));
    EXPECT_EQ(copy->PreviousValue(), CObjID(0x10011));
    EXPECT_EQ(copy->StartValue(), CObjID(0x10012));

    CValMsg<double> const numbers(nullptr, CKeyboardMod(CKeyboardMod::kShift), 4.0, CObjID(3), 7, 1.5, -2.0, 0.25);
    auto const numbersClone = numbers.Clone();
    // A cast to a reference throws when the kind is wrong, and that fails the test without a
    // separate check.
    auto const& n = dynamic_cast<CValMsg<double> const&>(*numbersClone);
    EXPECT_EQ(n.Modifiers(), CKeyboardMod(CKeyboardMod::kShift));
    EXPECT_DOUBLE_EQ(n.Time().Seconds(), 4.0);
    EXPECT_EQ(n.Value(), 7);
    EXPECT_EQ(n.NewValue(), 1.5);
    EXPECT_EQ(n.PreviousValue(), -2.0);
    EXPECT_EQ(n.StartValue(), 0.25);
}

// Without an item the getters answer nothing and the setters do nothing.
TEST(CMessage, MenuMessageWithoutItem)
{
    // The message is const and the setters can still be called on it: they are meant for the menu
    // item, not for the message.
    CMenuMessage const message;
    EXPECT_FALSE(message.IsEnabled());
    EXPECT_FALSE(message.IsChecked());
    EXPECT_TRUE(message.GetText().IsEmpty());
    EXPECT_EQ(message.GetRadio(), CItemID());
    EXPECT_TRUE(message.GetCommand().IsEmpty());
    message.SetEnabled(true);
    message.SetText(CString("x"));
    message.SetCommand(CKeyCommand(12, CKeyboardMod()));
    EXPECT_EQ(message.Item(), nullptr);
    EXPECT_EQ(message.Menu(), nullptr);
    EXPECT_EQ(message.Index(), 0u);
    EXPECT_FALSE(message.Flag());
}

} // namespace
} // namespace Dravon
