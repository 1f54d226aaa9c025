/*
 * Checks what a menu message and a menu command do with the item they carry, and how a process
 * answers such messages for undo and redo. Changes made through a message go straight to its item,
 * and a plain CMenuItem ignores being disabled. In the last test the message's id names a command
 * while the item has none, and the process enables and names the item from its task stack.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/CTaskStack.h"
#include "core/CommandIDs.h"
#include "support/Text.h"
#include "windows/CTextItem.h"

namespace Dravon {
namespace {

TEST(CMenuMessage, AccessorsActOnTheItem)
{
    CTextItem item(CString("Copy"), CKeyCommand(8, CKeyboardMod(CKeyboardMod::kCommand)), CItemID("test/menu/copy"),
                   CMenuItem::kEnabled);
    CMenuMessage const message(item.ID(), &item, nullptr, 3, true);
    EXPECT_TRUE(message.IsEnabled());
    message.SetEnabled(false);
    EXPECT_FALSE(item.IsEnabled());
    message.SetChecked(true);
    EXPECT_TRUE(message.IsChecked());
    message.SetText(CString("Copy All"));
    EXPECT_EQ(test::Text(message.GetText()), "Copy All");
    EXPECT_EQ(message.GetCommand(), CKeyCommand(8, CKeyboardMod(CKeyboardMod::kCommand)));
    message.SetCommand(CKeyCommand(9, CKeyboardMod()));
    EXPECT_EQ(item.GetCommand(), CKeyCommand(9, CKeyboardMod()));
    EXPECT_TRUE(item.GetItemFlags() & CTextItem::kItemCommandSet);
}

TEST(CMenuMessage, APlainItemHasTheBaseBehaviourAndNoCommand)
{
    CMenuItem item(CItemID("test/menu/plain"));
    CMenuMessage const message(item.ID(), &item, false);
    EXPECT_TRUE(message.IsEnabled());
    message.SetEnabled(false);
    EXPECT_TRUE(message.IsEnabled());
    EXPECT_FALSE(message.IsChecked());
    EXPECT_TRUE(message.GetText().IsEmpty());
    EXPECT_EQ(message.GetRadio(), CItemID());
    EXPECT_TRUE(message.GetCommand().IsEmpty());
}

class Sorter : public CMessenger {
public:
    int commands = 0;
    int menus = 0;
    // The new count is never 0 here, so it converts to true: the command is counted and reported
    // as handled in one step.
    bool HandleCommand(CCommandMessage const&) override { return ++commands; }
    bool HandleMenu(CMenuMessage const&) override { return ++menus; }
};

TEST(CMenuMessage, AMenuCommandIsACommand)
{
    CMenuItem item(CItemID("test/menu/command"));
    CMenuCommand const command(item);
    EXPECT_EQ(command.ID(), item.ID());
    EXPECT_EQ(command.Item(), &item);
    Sorter owner;
    CMessenger sender;
    sender.SetOwner(&owner);
    // The sender has no handler of its own, so the command goes up to its owner.
    EXPECT_TRUE(sender.Send(command));
    EXPECT_EQ(owner.commands, 1);
    EXPECT_EQ(owner.menus, 0);
}

class Task : public CTask {
public:
    Task() : CTask(false) {}
    bool TaskString(CString& name) const override
    {
        name = "Blur";
        return true;
    }
    void DoUndo() override {}
    void DoRedo() override {}
};

class PluginProcess : public CProcess {
public:
    PluginProcess() : CProcess(true) {}
    std::unique_ptr<CTaskStack> MakeTaskStack() override { return std::make_unique<CTaskStack>(); }
};

TEST(CMenuMessage, TheProcessNamesAndEnablesUndoAndRedo)
{
    PluginProcess process;
    CTextItem undo { CItemID(), 0 };
    CTextItem redo { CItemID(), 0 };
    CTextItem stepForward { CItemID(), 0 };
    // A menu update asks about the item of a command; the item starts
    // disabled, as the menu update leaves it.
    auto Ask = [&](CObjID command, CTextItem& item) {
        item.SetEnabled(false, nullptr, 0);
        CMenuMessage message(CItemID(), &item, false);
        message.SetID(command);
        return process.ReceiveMenu(message);
    };
    // True means that the process knows the command, not that it can be done: with an empty stack
    // the question is handled and the item stays disabled.
    EXPECT_TRUE(Ask(kCmnd_Undo, undo));
    EXPECT_FALSE(undo.IsEnabled()); // nothing to undo

    process.GetTaskStack()->Do(std::make_unique<Task>());
    EXPECT_TRUE(Ask(kCmnd_Undo, undo));
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_EQ(test::Text(undo.GetText()), "Undo Blur");
    EXPECT_TRUE(Ask(kCmnd_Redo, redo));
    EXPECT_FALSE(redo.IsEnabled());

    process.GetTaskStack()->Undo();
    // After the undo the single task can only be redone, so the combined command offers Redo and
    // takes the rest of its text from TaskString.
    EXPECT_TRUE(Ask(kCmnd_UndoRedo, redo));
    EXPECT_EQ(test::Text(redo.GetText()), "Redo Blur");
    EXPECT_TRUE(Ask(kCmnd_StepForward, stepForward));
    // The same redoable task enables the step forward, but the item's text is left as it was.
    EXPECT_TRUE(stepForward.IsEnabled());
    EXPECT_TRUE(stepForward.GetText().IsEmpty());
    // Other menu items are not the process's business.
    EXPECT_FALSE(Ask(CObjID("test/menu/other"), undo));

    // Behind another process, the menus are left alone.
    process.Suspend();
    // Having nothing to undo still gave true at the start, so false here comes from the
    // suspension.
    EXPECT_FALSE(Ask(kCmnd_Undo, undo));
}

} // namespace
} // namespace Dravon
