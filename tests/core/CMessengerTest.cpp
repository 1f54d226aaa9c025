/*
 * Checks the tree of messengers in its two roles: passing the focus around and passing messages
 * up. One messenger at most is the bullseye, kept for the whole process; its owners up to the root
 * are targets, and each owner remembers which messenger below it is its target. A message goes the
 * other way, from owner to owner, until a handler returns true. Nodes that share one log record
 * each question, notification and offer, so the tests can compare the exact order.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CMessenger.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

// A messenger that records its notifications and the messages it is
// offered, and handles the kinds it is told to.
class Node : public CMessenger {
public:
    Node(std::string name, Node* owner, unsigned int capabilities, Log& log) : mName(std::move(name)), mLog(log)
    {
        SetOwner(owner);
        SetCanTarget(capabilities & kCanTarget);
        SetCanBullseye(capabilities & kCanBullseye);
        // Clears whatever the setup above has noted, so the log is empty once the last node is
        // made.
        mLog.clear();
    }

    bool refuseSurrender = false;
    std::string handles; // the kinds this node handles: "command", "value", ...

    bool ConfirmSurrender(bool force) override
    {
        Note("confirm");
        // The answer does not look at force. It is up to the caller to go ahead with a forced
        // change in spite of a refusal.
        return !refuseSurrender;
    }
    bool HandleCommand(CCommandMessage const&) override { return Offered("command"); }
    bool HandleValue(CValueMessage const&) override { return Offered("value"); }
    bool HandleMenu(CMenuMessage const&) override { return Offered("menu"); }
    bool HandleOther(CMessage const&) override { return Offered("other"); }
    bool HandleApple(CAppleEventMessage const&) override { return Offered("apple"); }
    void Target_Activate() override { Note("target+"); }
    void Target_Deactivate() override { Note("target-"); }
    void Bullseye_Activate() override { Note("bullseye+"); }
    void Bullseye_Deactivate() override { Note("bullseye-"); }
    void Bullseye_Changed() override { Note("changed"); }

private:
    void Note(char const* what) { mLog.push_back(mName + " " + what); }
    bool Offered(char const* kind)
    {
        Note(kind);
        // The kinds are found by substring, so one string can name several of them.
        return handles.find(kind) != std::string::npos;
    }

    std::string mName;
    Log& mLog;
};

constexpr unsigned int kBoth = CMessenger::kCanTarget | CMessenger::kCanBullseye;

// root > window > pane > { field, other }
struct Tree {
    // The log comes first because the nodes write to it while they are made, and as the first
    // member it is destroyed last. Owners stand before the nodes they own, so on destruction the
    // owned nodes go first.
    Log log;
    Node root { "root", nullptr, CMessenger::kCanTarget, log };
    Node window { "window", &root, CMessenger::kCanTarget, log };
    Node pane { "pane", &window, kBoth, log };
    Node field { "field", &pane, kBoth, log };
    Node other { "other", &pane, kBoth, log };
};

TEST(CMessenger, CanBullseyeNeedsBothCapabilities)
{
    Log log;
    Node onlyBullseye("a", nullptr, CMessenger::kCanBullseye, log);
    EXPECT_FALSE(onlyBullseye.CanTarget());
    // The bullseye capability was stored but has no effect by itself. Adding the target capability
    // below is enough to bring it out, without setting it again.
    EXPECT_FALSE(onlyBullseye.CanBullseye());
    onlyBullseye.SetCanTarget(true);
    EXPECT_TRUE(onlyBullseye.CanBullseye());
}

TEST(CMessenger, BecomingTheBullseyeMakesEveryOwnerATarget)
{
    Tree tree;
    ASSERT_TRUE(tree.field.BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), &tree.field);
    EXPECT_TRUE(tree.field.IsBullseye());
    for (Node* owner : { &tree.pane, &tree.window, &tree.root }) {
        EXPECT_TRUE(owner->IsTarget());
        EXPECT_FALSE(owner->IsBullseye());
    }
    // The remembered targets form a chain from the root down to the bullseye.
    EXPECT_EQ(tree.root.GetTarget(), &tree.window);
    EXPECT_EQ(tree.window.GetTarget(), &tree.pane);
    EXPECT_EQ(tree.pane.GetTarget(), &tree.field);
    // Activation is reported up to the root.
    EXPECT_EQ(tree.log, (Log { "root target+", "window target+", "pane target+", "field target+", "field bullseye+",
                               "field changed", "pane changed", "window changed", "root changed" }));
}

TEST(CMessenger, FocusMovesToASiblingWhenTheHolderSurrenders)
{
    Tree tree;
    ASSERT_TRUE(tree.field.BecomeBullseye(false));
    tree.log.clear();
    ASSERT_TRUE(tree.other.BecomeBullseye(false));
    EXPECT_FALSE(tree.field.IsTarget());
    EXPECT_FALSE(tree.field.IsBullseye());
    EXPECT_EQ(tree.pane.GetTarget(), &tree.other);
    EXPECT_EQ(CMessenger::Bullseye(), &tree.other);
    // The holder is asked before anything else is noted, so a refusal can still stop the change.
    EXPECT_EQ(tree.log.front(), "field confirm");
}

TEST(CMessenger, ARefusedSurrenderKeepsTheFocusUnlessForced)
{
    Tree tree;
    ASSERT_TRUE(tree.field.BecomeBullseye(false));
    tree.field.refuseSurrender = true;
    EXPECT_FALSE(tree.other.BecomeBullseye(false));
    // A refusal leaves everything as it was: the bullseye, the target state of both siblings and
    // the target the pane remembers.
    EXPECT_EQ(CMessenger::Bullseye(), &tree.field);
    EXPECT_TRUE(tree.field.IsBullseye());
    EXPECT_FALSE(tree.other.IsTarget());
    EXPECT_EQ(tree.pane.GetTarget(), &tree.field);

    // The field still refuses, but a forced change takes the focus away all the same.
    EXPECT_TRUE(tree.other.BecomeBullseye(true));
    EXPECT_EQ(CMessenger::Bullseye(), &tree.other);
    EXPECT_FALSE(tree.field.IsTarget());
}

TEST(CMessenger, BecomeTargetPassesTheFocusDownTheTargetChain)
{
    Tree tree;
    ASSERT_TRUE(tree.field.BecomeBullseye(false));
    ASSERT_TRUE(tree.window.Surrender(false));
    // Surrendering the window takes the focus from everything below it, yet the chain from window
    // to pane to field stays remembered. The BecomeTarget call further down depends on that.
    EXPECT_FALSE(tree.window.IsTarget());
    EXPECT_FALSE(tree.field.IsBullseye());
    EXPECT_EQ(CMessenger::Bullseye(), nullptr);

    // The window cannot take the bullseye itself: the deepest messenger on
    // its remembered target chain that can takes it.
    ASSERT_TRUE(tree.window.BecomeTarget(false));
    EXPECT_EQ(CMessenger::Bullseye(), &tree.field);
    EXPECT_TRUE(tree.window.IsTarget());
}

TEST(CMessenger, LosingTheCapabilityRetiresTheBullseyeToTheOwner)
{
    Tree tree;
    ASSERT_TRUE(tree.field.BecomeBullseye(false));
    tree.field.SetCanTarget(false);
    EXPECT_FALSE(tree.field.IsTarget());
    // The pane can be bullseye and so takes over directly. The window could not have, as it only
    // has the target capability.
    EXPECT_EQ(CMessenger::Bullseye(), &tree.pane);
    EXPECT_TRUE(tree.pane.IsBullseye());
}

TEST(CMessenger, DestroyingTheBullseyeLeavesNoneAndClearsTheOwnersTarget)
{
    Log log;
    Node root("root", nullptr, kBoth, log);
    {
        Node leaf("leaf", &root, kBoth, log);
        ASSERT_TRUE(leaf.BecomeBullseye(false));
        ASSERT_EQ(root.GetTarget(), &leaf);
    }
    // The owner's pointer has to be cleared while the leaf is destroyed, or it would refer to an
    // object that no longer exists.
    EXPECT_EQ(root.GetTarget(), nullptr);
    // No process exists in this test: no bullseye at all.
    EXPECT_EQ(CMessenger::Bullseye(), nullptr);
    // With no bullseye there is nobody to ask, and the answer is yes.
    EXPECT_TRUE(CMessenger::ConfirmBullseyeSurrender(false));
}

TEST(CMessenger, MessagesAreSortedByKind)
{
    struct Row {
        char const* kind;
        std::unique_ptr<CMessage> message;
    };
    // A bare nullptr would pass through make_unique as std::nullptr_t; the variable keeps the
    // pointer type.
    CMenuItem* const noItem = nullptr;
    Row rows[] = {
        { "command", std::make_unique<CCommandMessage>(CObjID(1)) },
        { "value", std::make_unique<CValueMessage>() },
        { "menu", std::make_unique<CMenuMessage>(CItemID(), noItem, false) },
        { "apple", std::make_unique<CAppleEventMessage>() },
        // Scroll messages have no receiver of their own.
        { "other", std::make_unique<CScrollMessage>(nullptr, CObjID(2), CPointL(), CPointL(), CPointL(), CPointL()) },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        Log log;
        Node owner("owner", nullptr, 0, log);
        Node sender("sender", &owner, 0, log);
        owner.handles = row.kind;
        // Send offers the message to the owner first, so the sender itself does not appear in the
        // log. Handling messages takes no capability: both nodes have 0.
        EXPECT_TRUE(sender.Send(*row.message));
        EXPECT_EQ(log, (Log { std::string("owner ") + row.kind }));
    }
}

TEST(CMessenger, AMessageClimbsUntilAHandlerTakesIt)
{
    Tree tree;
    tree.window.handles = "value";
    CValueMessage const message(&tree.field, CObjID(1), 3);
    // ReceiveValue begins with the field itself. The window takes the message, so the root is not
    // offered it.
    EXPECT_TRUE(tree.field.ReceiveValue(message));
    EXPECT_EQ(tree.log, (Log { "field value", "pane value", "window value" }));

    tree.log.clear();
    EXPECT_FALSE(tree.field.SendCommand(CCommandMessage(CObjID(2))));
    // SendCommand begins one level higher than receiving does. Nobody handles the command, so it
    // climbs to the root and the result is false.
    EXPECT_EQ(tree.log, (Log { "pane command", "window command", "root command" }));
    // The root has no owner to send to, so the message stays unhandled.
    EXPECT_FALSE(tree.root.Send(message));
}

TEST(CMessenger, LocateFindsItselfById)
{
    Log log;
    Node node("node", nullptr, 0, log);
    node.ID(CObjID(0x10077));
    EXPECT_EQ(node.Locate(CObjID(0x10077)), &node);
    EXPECT_EQ(node.Locate(CObjID(0x10078)), nullptr);
}

} // namespace
} // namespace Dravon
