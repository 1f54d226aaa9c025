// The list sheet: an outline of rows in a stand-in window. The tests build
// small trees of named rows and nodes (nodes build their children when they
// are first needed, and count it), lay them out, edit them, move the
// selection with the arrow keys and check what the sheet remembers when a
// row leaves the tree. The end-to-end test runs a window from a layout text
// while the scripted user clicks, double-clicks, presses keys and removes a
// row through its context menu; the window is compared with the approved
// picture (inputs/list-sheet.png).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "plat/testing/Cursors.h"
#include "plat/ui/Cursor.h"
#include "support/WindowRoot.h"
#include "views/CursorImages.h"
#include "views/CListSheet.h"
#include "views/CListSheetNode.h"
#include "views/CListSheetRoot.h"
#include "windows/CCommandItem.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::WindowRoot;

// A row of a test tree: a leaf, or a node with the entries of its children.
struct Entry {
    std::string name;
    bool node = false;
    std::vector<Entry> children;
};

Entry Leaf(std::string name) { return {std::move(name), false, {}}; }
Entry Node(std::string name, std::vector<Entry> children = {}) { return {std::move(name), true, std::move(children)}; }

// The top-level rows the next sheet builds.
std::vector<Entry> gTree;

CItemID const kRemoveRow("Test/List/RemoveRow");

constexpr int kRowHeight = 16;

// The name a test row or node carries.
struct Named {
    std::string name;
    int height = kRowHeight;
};

std::string NameOf(CListSheetSlot const* slot)
{
    auto const* const named = dynamic_cast<Named const*>(slot);
    return named ? named->name : slot ? "(unnamed)" : "(none)";
}

// A row: white with its name indented by its depth; nodes show ">" closed
// and "v" open. The selected row is blue with white text, the row under the
// mouse pale, the row of an open context menu outlined.
void DrawRow(CListSheet& sheet, CListSheetSlot& slot, CRectL const& rect, int depth)
{
    CSystemPort* const port = sheet.GetPort();
    if (!port)
        return;
    bool const selected = slot.IsSelected();
    std::uint32_t const fill = selected ? 0x3875D7 : sheet.GetRolloverSlot() == &slot ? 0xE8F0FA : 0xFFFFFF;
    port->FillRect(rect, CBrush(CColor(fill), kDrawMode_Normal));
    if (sheet.GetContextMenuSlot() == &slot)
        port->StrokeRect(rect, CPen(CColor(0x3875D7), 1, -1, kDrawMode_Normal));
    std::string label = NameOf(&slot);
    if (CListSheetNode const* const node = slot.AsNode())
        label = (node->IsOpen() ? "v " : "> ") + label;
    CRectL const text(rect.left + 4 + depth * 12, rect.top, rect.right, rect.bottom);
    CFont font(kTextMode_Transparent);
    font.SetForeground(CColor(selected ? 0xFFFFFF : 0x202020));
    port->DrawString(CString(label.c_str()), text, font, kAlign_Left, kAlign_Center, 0);
}

// The "remove" command of the context menu takes the row out of the tree.
bool RemoveOnCommand(CListSheetSlot& slot, CCommandMessage const& message)
{
    if (message.ID() != kRemoveRow)
        return false;
    slot.GetParent()->RemoveChild(&slot, true, true);
    return true;
}

CListSheetSlot* MakeSlot(CListSheetNode* parent, Entry const& entry);

class TestRow : public CListSheetSlot, public Named {
public:
    TestRow(CListSheetNode* parent, Entry const& entry) : CListSheetSlot(parent), Named {entry.name} {}

    CPointL CalculateSlotSize() override { return CPointL(int(name.size()) * 7 + 8, height); }
    void DrawSlot(CListSheet& sheet, CRegion const&, CRectL const& rect, int depth) override
    {
        DrawRow(sheet, *this, rect, depth);
    }
    bool HandleCommand(CCommandMessage const& message) override { return RemoveOnCommand(*this, message); }
};

class TestNode : public CListSheetNode, public Named {
public:
    TestNode(CListSheetNode* parent, Entry const& entry)
        : CListSheetNode(parent), Named {entry.name}, entries(entry.children)
    {
    }

    std::vector<Entry> entries;
    int builds = 0;

    CPointL CalculateSlotSize() override { return CPointL(int(name.size()) * 7 + 22, height); }
    void BuildChildren() override
    {
        ++builds;
        for (Entry const& entry : entries)
            AppendChild(MakeSlot(this, entry), false, false);
    }
    void DrawSlot(CListSheet& sheet, CRegion const&, CRectL const& rect, int depth) override
    {
        DrawRow(sheet, *this, rect, depth);
    }
    bool HandleCommand(CCommandMessage const& message) override { return RemoveOnCommand(*this, message); }
};

CListSheetSlot* MakeSlot(CListSheetNode* parent, Entry const& entry)
{
    if (entry.node)
        return new TestNode(parent, entry);
    return new TestRow(parent, entry);
}

// A list of the rows of gTree, from a layout or in code.
class TestSheet : public CListSheet {
public:
    TestSheet(CView& parent, CExpressView& view) : CListSheet(parent, view) {}
    TestSheet(CView& parent, CRectL const& frame)
        : CListSheet(parent, frame, 0, kBind_Scrollable | kBind_LimitTopLeft, CObjID("Test/List"))
    {
    }

    void BuildRoot(CList<CListSheetSlot>& children) override
    {
        for (Entry const& entry : gTree)
            children.Append(MakeSlot(GetRoot(), entry));
    }
};

CPaneBuilder<TestSheet> gSheetBuilder("TestListSheet");

// The row named so among the children built so far (depth first).
CListSheetSlot* Find(CListSheetNode* node, std::string const& name)
{
    if (!node->ChildrenAreValid())
        return nullptr;
    for (unsigned int i = 0; i < node->GetChildCount(); ++i) {
        CListSheetSlot* const child = node->GetChildByIndex(i);
        if (NameOf(child) == name)
            return child;
        if (CListSheetNode* const inner = child->AsNode())
            if (CListSheetSlot* const found = Find(inner, name))
                return found;
    }
    return nullptr;
}

// The rows as the sheet lays them out: from the top of the bounds, each
// found by hit testing at its top, indented by its depth.
std::vector<std::string> Rows(CListSheet& sheet)
{
    std::vector<std::string> rows;
    CRectL bounds;
    sheet.GetBounds(bounds);
    for (int y = bounds.top; y < bounds.bottom;) {
        int top = -1;
        CListSheetSlot* const slot = sheet.GetSlotByLocation(CPointL(3, y), &top);
        if (!slot || top != y) {
            rows.push_back("(gap at " + std::to_string(y) + ")");
            break;
        }
        rows.push_back(std::string(slot->GetDepth() * 2, ' ') + NameOf(slot));
        y += slot->GetSlotSize().y;
    }
    return rows;
}

using Lines = std::vector<std::string>;

class ListSheetTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        gTree = {Node("Alpha", {Leaf("a1"), Node("a2", {Leaf("a2x")}), Leaf("a3")}), Leaf("Beta"), Node("Gamma"),
                 Node("Delta", {Leaf("d1")})};
        Make();
    }
    void TearDown() override
    {
        root.reset();
        UITest::TearDown();
    }

    // A sheet of 200 x 100 in a window of that size, initialised.
    void Make()
    {
        root.reset();
        root = std::make_unique<WindowRoot>(200, 100);
        root->Activate();
        sheet = new TestSheet(*root, CRectL(0, 0, 200, 100));
        root->InitializeHierarchy();
    }
    CListSheetSlot* Slot(std::string const& name) { return Find(sheet->GetRoot(), name); }
    TestNode* NodeNamed(std::string const& name) { return dynamic_cast<TestNode*>(Slot(name)); }

    std::unique_ptr<WindowRoot> root;
    TestSheet* sheet = nullptr;
};

TEST_F(ListSheetTest, TheOpenTreeIsLaidOutInPreOrderFromTheTopOfTheBounds)
{
    EXPECT_TRUE(sheet->GetRoot()->IsOpen()) << "initialising opens the root";
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "Beta", "Gamma", "Delta"}));
    CRectL bounds;
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 5 * 7 + 22, 4 * kRowHeight)) << "as wide as the widest row";
    EXPECT_EQ(NodeNamed("Alpha")->builds, 0) << "a closed node builds nothing";
    EXPECT_EQ(NodeNamed("Delta")->builds, 0);

    sheet->OpenNode(NodeNamed("Alpha"), false);
    sheet->OpenNode(NodeNamed("a2"), false);
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "  a1", "  a2", "    a2x", "  a3", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(NodeNamed("Alpha")->builds, 1);
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds.bottom, 8 * kRowHeight);

    // A row spans the sheet; a node's total rectangle holds its open content.
    CRectL row;
    ASSERT_TRUE(Slot("a2")->GetSlotRect(*sheet, row));
    EXPECT_EQ(row, CRectL(0, 2 * kRowHeight, 200, 3 * kRowHeight));
    ASSERT_TRUE(Slot("Alpha")->GetTotalRect(*sheet, row));
    EXPECT_EQ(row, CRectL(0, 0, 200, 5 * kRowHeight));
    struct Depth {
        char const* name;
        unsigned int depth;
    } const depths[] = {{"Alpha", 0}, {"a2", 1}, {"a2x", 2}, {"Beta", 0}};
    for (Depth const& d : depths)
        EXPECT_EQ(Slot(d.name)->GetDepth(), d.depth) << d.name;
    EXPECT_EQ(sheet->GetRoot()->GetDepth(), ~0u);
    EXPECT_TRUE(Slot("a2x")->PathContains(NodeNamed("Alpha")));
    EXPECT_FALSE(Slot("a2x")->PathContains(NodeNamed("Delta")));

    // Closing Alpha hides its rows; a2 stays open inside it.
    sheet->CloseNode(NodeNamed("Alpha"), false);
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_TRUE(NodeNamed("a2")->IsOpen());
    EXPECT_FALSE(Slot("a2x")->IsExposed());
    EXPECT_FALSE(Slot("a2x")->GetSlotRect(*sheet, row)) << "a hidden row is not laid out";
    // Below and beside the rows nothing is hit.
    EXPECT_EQ(sheet->GetSlotByLocation(CPointL(3, 4 * kRowHeight), nullptr), nullptr);
    EXPECT_EQ(sheet->GetSlotByLocation(CPointL(3, -1), nullptr), nullptr);
}

TEST_F(ListSheetTest, OpeningAndRevealing)
{
    // A node without children is refused by its PreOpen.
    sheet->OpenNode(NodeNamed("Gamma"), false);
    EXPECT_FALSE(NodeNamed("Gamma")->IsOpen());
    sheet->ToggleNode(NodeNamed("Gamma"), false);
    EXPECT_FALSE(NodeNamed("Gamma")->IsOpen());
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "Beta", "Gamma", "Delta"}));

    // Revealing a hidden row opens its ancestors and selects it.
    NodeNamed("Alpha")->UpdateAllChildren();
    CListSheetSlot* const deep = Slot("a2x");
    ASSERT_NE(deep, nullptr);
    sheet->RevealSlot(deep, true, true, false, false);
    EXPECT_EQ(sheet->GetSelectedSlot(), deep);
    EXPECT_TRUE(deep->IsSelected());
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "  a1", "  a2", "    a2x", "  a3", "Beta", "Gamma", "Delta"}));

    // Every child node at once.
    sheet->SetChildrenOpen(sheet->GetRoot(), true, false);
    EXPECT_TRUE(NodeNamed("Delta")->IsOpen());
    EXPECT_FALSE(NodeNamed("Gamma")->IsOpen());
    sheet->SetChildrenOpen(sheet->GetRoot(), false, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "Beta", "Gamma", "Delta"}));
}

TEST_F(ListSheetTest, EditingTheTreeKeepsTheLayoutAndForgetsWhatLeaves)
{
    CListSheetRoot* const top = sheet->GetRoot();
    top->InsertChild(MakeSlot(top, Leaf("last")), 99, true, false);
    top->PrependChild(MakeSlot(top, Leaf("first")), true, false);
    top->InsertChild(nullptr, 0, true, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"first", "Alpha", "Beta", "Gamma", "Delta", "last"}));
    top->MoveChild(Slot("last"), 1, true, false);
    top->MoveChild(Slot("first"), 99, true, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"first", "last", "Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(top->GetChildByIndex(top->GetChildCount()), nullptr);
    EXPECT_EQ(top->GetIndexOfChild(Slot("Beta")), 3u);

    // A slot of another node is no child here: nothing moves or goes (its
    // index would read 0, the first row's).
    NodeNamed("Alpha")->UpdateChildren();
    CListSheetSlot* const foreign = Slot("a1");
    EXPECT_EQ(top->GetIndexOfChild(foreign), 0u);
    top->RemoveChild(foreign, true, false);
    top->MoveChild(foreign, 2, true, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"first", "last", "Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(Slot("a1"), foreign);

    // The selected, rollover and last clicked row leaves: the sheet keeps
    // none of them (ASan would see a use after the removal otherwise).
    sheet->SetSelectedSlot(Slot("Beta"), false);
    sheet->SetRolloverSlot(Slot("Beta"), 2, false);
    top->RemoveIndex(3, true, false);
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
    EXPECT_EQ(sheet->GetRolloverSlot(), nullptr);
    EXPECT_EQ(sheet->GetRolloverPart(), 0);
    top->RemoveIndex(99, true, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"first", "last", "Alpha", "Gamma", "Delta"}));

    // A selection inside a node that is built anew goes first; so does one
    // inside a node that is removed.
    sheet->SetSelectedSlot(Slot("a1"), false);
    sheet->RefreshNodeChildren(NodeNamed("Alpha"), false);
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
    EXPECT_EQ(NodeNamed("Alpha")->builds, 2);
    sheet->SetSelectedSlot(Slot("a1"), false);
    top->RemoveChild(Slot("Alpha"), true, false);
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);

    // Emptied, a node counts its children as built and no longer opens.
    TestNode* const delta = NodeNamed("Delta");
    delta->RemoveAllChildren(true, false);
    EXPECT_EQ(delta->GetChildCount(), 0u);
    EXPECT_EQ(delta->builds, 1) << "no rebuild after emptying";
    sheet->OpenNode(delta, false);
    EXPECT_FALSE(delta->IsOpen());
}

TEST_F(ListSheetTest, SizesAreCachedUntilInvalidatedAndTheInvalidationReachesTheSheet)
{
    sheet->OpenNode(NodeNamed("Alpha"), false);
    sheet->OpenNode(NodeNamed("a2"), false);
    auto* const deep = dynamic_cast<TestRow*>(Slot("a2x"));
    ASSERT_NE(deep, nullptr);
    CRectL bounds;
    deep->height = 40;
    sheet->UpdateSheet(false);
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds.bottom, 8 * kRowHeight) << "the cached size holds";

    deep->InvalidateSlotSize();
    sheet->UpdateSheet(false);
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds.bottom, 7 * kRowHeight + 40);
    int top = -1;
    EXPECT_EQ(sheet->GetSlotByLocation(CPointL(3, 3 * kRowHeight + 39), &top), deep);
    EXPECT_EQ(top, 3 * kRowHeight);
    EXPECT_EQ(NameOf(sheet->GetSlotByLocation(CPointL(3, 3 * kRowHeight + 40), &top)), "a3");

    // Within a closed node a change waits until the node opens.
    sheet->CloseNode(NodeNamed("Alpha"), false);
    deep->height = 16;
    deep->InvalidateSlotSize();
    sheet->UpdateSheet(false);
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds.bottom, 4 * kRowHeight);
    sheet->OpenNode(NodeNamed("Alpha"), false);
    EXPECT_EQ(Rows(*sheet), (Lines {"Alpha", "  a1", "  a2", "    a2x", "  a3", "Beta", "Gamma", "Delta"}));

    // An empty tree has no extent at all; rows added later show.
    gTree.clear();
    Make();
    sheet->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 0, 0));
    EXPECT_TRUE(sheet->GetRoot()->IsOpen());
    sheet->GetRoot()->AppendChild(MakeSlot(sheet->GetRoot(), Leaf("late")), true, false);
    EXPECT_EQ(Rows(*sheet), (Lines {"late"}));
}

// A key-down of the platform's key code, as the window hands it on.
CKeyboardMessage KeyDown(plat::ui::KeyCode code, plat::ui::ModifierFlags modifiers = 0)
{
    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.keyCode = code;
    event.modifierFlags = modifiers;
    return CKeyboardMessage(event);
}

TEST_F(ListSheetTest, ArrowKeysWalkTheOpenRowsAndOpenAndCloseNodes)
{
    sheet->OpenNode(NodeNamed("Alpha"), false);
    sheet->OpenNode(NodeNamed("Delta"), false);
    constexpr plat::ui::ModifierFlags kCommand = plat::ui::kModifierCommand;
    struct Step {
        plat::ui::KeyCode key;
        plat::ui::ModifierFlags modifiers;
        bool handled;
        char const* selected;
        char const* opened; // a node whose state the step shows, "" for none
        bool open;
    } const steps[] = {
        // Up with nothing selected: the last open row, deep in Delta.
        {plat::ui::kKeyUpArrow, 0, true, "d1", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "Delta", "", false},
        {plat::ui::kKeyUpArrow, plat::ui::kModifierShift, true, "Gamma", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "Beta", "", false},
        // Above Beta the last row of Alpha's open tree.
        {plat::ui::kKeyUpArrow, 0, true, "a3", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "a2", "", false},
        // Command-right opens the selected node, command-left closes it;
        // without command the arrows across are not the sheet's.
        {plat::ui::kKeyRightArrow, kCommand, true, "a2", "a2", true},
        {plat::ui::kKeyDownArrow, 0, true, "a2x", "", false},
        {plat::ui::kKeyDownArrow, 0, true, "a3", "", false},
        {plat::ui::kKeyLeftArrow, kCommand, true, "a3", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "a2x", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "a2", "", false},
        {plat::ui::kKeyLeftArrow, 0, false, "a2", "a2", true},
        {plat::ui::kKeyLeftArrow, kCommand | plat::ui::kModifierOption, false, "a2", "a2", true},
        {plat::ui::kKeyLeftArrow, kCommand, true, "a2", "a2", false},
        {plat::ui::kKeyDownArrow, 0, true, "a3", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "a2", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "a1", "", false},
        {plat::ui::kKeyUpArrow, 0, true, "Alpha", "", false},
        // The first row has the root above it: the selection stays.
        {plat::ui::kKeyUpArrow, 0, true, "Alpha", "", false},
        {plat::ui::kKeyLeftArrow, kCommand, true, "Alpha", "Alpha", false},
        {plat::ui::kKeyDownArrow, 0, true, "Beta", "", false},
        // Gamma has no children: command-right is taken and does nothing.
        {plat::ui::kKeyDownArrow, 0, true, "Gamma", "", false},
        {plat::ui::kKeyRightArrow, kCommand, true, "Gamma", "Gamma", false},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " modifiers " << step.modifiers << " to "
                                        << step.selected);
        EXPECT_EQ(sheet->HandleKeyNavigation(KeyDown(step.key, step.modifiers)), step.handled);
        EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), step.selected);
        if (*step.opened)
            EXPECT_EQ(NodeNamed(step.opened)->IsOpen(), step.open);
    }
    // Down with nothing selected: the first row.
    sheet->SelectNone(false);
    EXPECT_TRUE(sheet->HandleKeyNavigation(KeyDown(plat::ui::kKeyDownArrow)));
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "Alpha");
}

TEST_F(ListSheetTest, ScrollStepsAndTheEnd)
{
    struct Row {
        int viewHeight;
        int page;
    } const rows[] = {{20, 16}, {32, 16}, {100, 84}};
    for (Row const& row : rows) {
        root.reset();
        root = std::make_unique<WindowRoot>(100, row.viewHeight);
        auto* const small = new TestSheet(*root, CRectL(0, 0, 100, row.viewHeight));
        root->InitializeHierarchy();
        CPointL line(1, 1), page(10, 10);
        small->GetScrollIncrements(line, page);
        EXPECT_EQ(line, CPointL(16, 16));
        EXPECT_EQ(page, CPointL(84, row.page)) << row.viewHeight;
    }

    // Every node that can open open: 9 rows of 16 in a view of 100. End goes to the bottom
    // and keeps the horizontal position; Home to the top left.
    Make();
    sheet->SetChildrenOpen(sheet->GetRoot(), true, false);
    sheet->OpenNode(NodeNamed("a2"), false);
    sheet->ScrollTo(CPointL(0, 20), false, false);
    CPointL end(-1, -1), home(-1, -1);
    sheet->GetScrollEnd(end);
    sheet->GetScrollHome(home);
    EXPECT_EQ(end, CPointL(sheet->GetScrollPosition().x, 9 * kRowHeight - 100));
    EXPECT_EQ(home, CPointL(0, 0));

    // Selecting with the keys scrolls the row into view.
    sheet->SetSelectedSlot(Slot("d1"), false);
    sheet->ScrollTo(CPointL(0, 0), false, false);
    sheet->ScrollSlotIntoView(Slot("d1"), true);
    EXPECT_EQ(sheet->GetScrollPosition().y, 9 * kRowHeight - 100);
}

// The mouse in the sheet's coordinates (the sheet fills the root): the row
// under the pointer rolls over, clicks select and deselect, and the cursor
// is the arrow but for a context click where a menu would pop up.
TEST_F(ListSheetTest, TheMouseRollsOverSelectsAndChoosesTheCursor)
{
    test::CursorImages const images;
    auto const state = [](int x, int y) { return CMouseState(CPointD(x, y)); };
    auto const click = [&](int x, int y, CObjID button = kID_PrimaryButton) {
        return CMouseClick(state(x, y), button);
    };
    auto const cursor = [] { return plat::testing::CurrentCursor(); };
    plat::ui::Cursor const* const arrow = plat::ui::Cursor::arrowCursor();
    plat::ui::Cursor const* const contextual = test::CursorImages::Of(ContextualCursor());

    sheet->MouseEnter(state(5, 20));
    EXPECT_EQ(NameOf(sheet->GetRolloverSlot()), "Beta");
    sheet->MouseMove(state(5, 50));
    EXPECT_EQ(NameOf(sheet->GetRolloverSlot()), "Delta");
    sheet->MouseMove(state(5, 90));
    EXPECT_EQ(sheet->GetRolloverSlot(), nullptr) << "below the rows";
    sheet->MouseMove(state(5, 2));
    sheet->MouseLeave();
    EXPECT_EQ(sheet->GetRolloverSlot(), nullptr);

    sheet->Click(click(5, 20));
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "Beta");
    EXPECT_EQ(sheet->GetLastClickedSlot(), Slot("Beta"));
    sheet->Click(click(5, 90));
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr) << "a click off the rows deselects";
    // A second click of a series on the same node toggles it; on a leaf it
    // is a plain click.
    sheet->Click(click(5, 2));
    EXPECT_TRUE(sheet->MultiClick(click(6, 3), 2));
    EXPECT_TRUE(NodeNamed("Alpha")->IsOpen());
    sheet->Click(click(5, 20));
    EXPECT_FALSE(sheet->MultiClick(click(5, 20), 2));
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "a1");
    sheet->CloseNode(NodeNamed("Alpha"), false);

    // Cursors: the arrow, and the contextual cursor only where a context
    // click would pop a menu.
    sheet->SetCursor(state(5, 20));
    EXPECT_EQ(cursor(), arrow);
    sheet->SetContextualCursor(state(5, 20));
    EXPECT_EQ(cursor(), arrow) << "no menu";
    CMenu menu(CString("Row"), CMenuID("Test/RowMenu"), CMenuItem::kEnabled);
    sheet->SetSheetContextMenu(&menu);
    sheet->SetContextualCursor(state(5, 20));
    EXPECT_EQ(cursor(), contextual);
    sheet->SetContextualCursor(state(5, 90));
    EXPECT_EQ(cursor(), contextual) << "off the rows the sheet's menu";
    sheet->SetSheetContextMenu(nullptr);
    sheet->SetContextualCursor(state(5, 90));
    EXPECT_EQ(cursor(), arrow);

    // Without a menu a context click on a row is a plain click, off the
    // rows it deselects.
    sheet->ClickContextual(click(5, 20, kID_ContextButton));
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "Beta");
    sheet->ClickContextual(click(5, 90, kID_ContextButton));
    EXPECT_EQ(sheet->GetLastClickedSlot(), nullptr);
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);

    // An unable sheet ignores the mouse.
    sheet->Disable();
    sheet->Click(click(5, 20));
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
}

// End to end ------------------------------------------------------------------------

// The selections the recording list made (it goes with its window).
std::vector<std::string> gSelections;

// A list of gTree that writes down each selection it makes.
class RecordingSheet : public TestSheet {
public:
    using TestSheet::TestSheet;
    void SelectionChanged(bool notify) override { gSelections.push_back(NameOf(GetSelectedSlot())); }
};

CPaneBuilder<RecordingSheet> gRecordingBuilder("TestRecordingListSheet");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'List', window_can_close: true, window_can_move: true, window_can_target: true,
                window_can_bullseye: true, placement: place_column, margin: 8) {
    TestRecordingListSheet(view_id: 'Test/List', width: 160, height: 112, view_target: true, view_bullseye: true,
                           view_context_click: true);
}
)";

// A point on the screen (y up) in row `index` of the sheet as it will be
// laid out: `dy` below the row's top, 20 in from the left.
plat::ui::Point OnRow(CListSheet& sheet, int index, int dy = 8)
{
    CRectL bounds;
    sheet.GetBounds(bounds);
    CPointL at(bounds.left + 20, bounds.top + index * kRowHeight + dy);
    sheet.LocalToGlobal(at);
    return TranslateScreenCPointToCG(at);
}

// The scripted user clicks a row, double-clicks a node open, clicks twice
// quickly across two rows (no toggle), walks down with the arrow key and
// removes a row through its context menu; the menu's command deletes the
// very row the menu was popped for, and the keys after it find no stale
// row.
TEST_F(ListSheetTest, TheUserSelectsOpensWalksAndRemovesARowThroughItsContextMenu)
{
    CProcess process(false);
    gSelections.clear();
    gTree = {Node("Alpha", {Leaf("a1"), Leaf("a2"), Leaf("a3")}), Leaf("Beta"), Node("Gamma"),
             Node("Delta", {Leaf("d1")}), Leaf("Epsilon")};
    std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto* const list = dynamic_cast<RecordingSheet*>(window->FindChildPane(CObjID("Test/List"), true));
    ASSERT_NE(list, nullptr);
    unsigned int constexpr kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu menu(CString("Row"), CMenuID("Test/RowMenu"), kOn);
    new CCommandItem(&menu, CString("Remove"), kRemoveRow, kOn);
    list->SetSheetContextMenu(&menu);
    window->SetModal(true);

    // Rows: Alpha, Beta, ... and, once Alpha is open, Alpha, a1, a2, a3, Beta.
    User::click(OnRow(*list, 1));
    User::wait(1.0);
    User::click(OnRow(*list, 0), 0, 2);
    User::wait(1.0);
    // The foot of Alpha's row, then 3 lower: a1's row.
    User::click(OnRow(*list, 0, 14));
    User::click(OnRow(*list, 0, 17));
    User::wait(1.0);
    User::pressKey(plat::ui::kKeyDownArrow);
    User::wait(0.5);
    User::click(OnRow(*list, 3), 0, 1, User::Button::Right);
    User::chooseMenuEntry(0);
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyDownArrow);
    User::wait(1.0);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());
    test::ArgbRaster picture;
    bool contextRowForgotten = false;
    Lines rows;
    test::After const look(4.5, [&] {
        contextRowForgotten = list->GetContextMenuSlot() == nullptr;
        rows = Rows(*list);
        window->InvalidateAll();
        window->GetOSContentView()->displayIfNeeded();
        picture = test::RasterOfView(*window->GetOSContentView());
    });
    window->Run();

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(plat::testing::Menus::opened().size(), 1u) << "the right click popped the row's menu";
    // Beta; Alpha (its double click opened it); a1 (the quick second click
    // fell on another row: no toggle); a2 by the key; a3 by the right click;
    // after a3 went, nothing was selected, so Down took the first row.
    EXPECT_EQ(gSelections, (Lines {"Beta", "Alpha", "a1", "a2", "a3", "Alpha"}));
    EXPECT_EQ(rows, (Lines {"Alpha", "  a1", "  a2", "Beta", "Gamma", "Delta", "Epsilon"}));
    EXPECT_TRUE(contextRowForgotten);
    ASSERT_GT(picture.width, 0);
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/list-sheet.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/list-sheet.png"));
}

} // namespace
} // namespace Dravon
