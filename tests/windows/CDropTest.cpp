// What a drop target is told: the action from the modifiers and what the
// source allows, the platform's operation, a drop made from the platform's
// dragging information, and the files on the drag pasteboard, also when
// another program put them there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlatformGeometry.h"
#include "plat/testing/Loop.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/Window.h"
#include "support/WindowRoot.h"
#include "windows/CDrag.h"
#include "windows/CDrop.h"

namespace Dravon {
namespace {

using plat::ui::Pasteboard;
using plat::ui::PropertyList;

// Builds drops by hand and asks them what a target would ask: the action, the platform's
// operation, the mouse and the files. Two things outlive a single drop and tie the tests together:
// the drag pasteboard, which Offer fills and Files reads back through a drop, and the global
// tracker, where a drop made from dragging information finds its source.
class CDropTest : public test::UITest {
protected:
    void TearDown() override
    {
        // A test may leave its drag in this global. Cleared here, it can't become the source of a
        // drop made in a later test.
        CNonPollingTracker::gNonPollingTracker.reset();
        UITest::TearDown();
    }

    static Pasteboard& DragPasteboard() { return Pasteboard::withName(plat::ui::kDragPboard); }
    // The drag pasteboard as another program leaves it: one type, and its
    // data.
    static void Offer(char const* type, PropertyList list)
    {
        // The type is declared before its data is set, because the pasteboard takes data for a
        // type it has been told of.
        DragPasteboard().declareTypes({ type });
        DragPasteboard().setPropertyList(std::move(list), type);
    }
    // Reads the files through the drop and returns them as UTF-8 text. The list starts with one
    // entry, "kept", so the result also shows that the call adds to the list: one path found gives
    // { "kept", "/tmp/a.ei" }, and nothing found gives { "kept" }. The call's own answer goes to
    // `found`.
    static std::vector<std::string> Files(CDrop const& drop, unsigned int kind, bool& found)
    {
        std::vector<CString> files { CString("kept") };
        found = drop.GetDraggingFilesForType(files, kind);
        std::vector<std::string> texts;
        for (CString const& file : files)
            texts.emplace_back(file.AsUTF8());
        return texts;
    }
};

// Reads the bytes as UTF-8 explicitly, for names with characters beyond ASCII. The plain ASCII
// paths in these tests use CString's constructor directly.
CString Utf8(char const* text)
{
    CString string;
    string.AssignUTF8(reinterpret_cast<unsigned char const*>(text));
    return string;
}

CKeyboardMod Mods(bool command, bool option, bool control = false)
{
    CKeyboardMod mods;
    mods.SetCommand(command);
    mods.SetOption(option);
    mods.SetControl(control);
    return mods;
}

// A drag source that allows what it is made with.
std::shared_ptr<CDrag> Source(bool move, bool copy, bool link)
{
    // The options 4, 8 and 16 become the drag's permissions to move, copy and link, so
    // Source(true, true, false) passes 12. The drag is shared because a drop takes its source as a
    // shared pointer.
    return std::make_shared<CDrag>(nullptr, (move ? 4 : 0) | (copy ? 8 : 0) | (link ? 16 : 0));
}

TEST_F(CDropTest, TheDefaultActionFollowsTheModifiersAndTheSource)
{
    auto const all = Source(true, true, true);
    auto const copyOnly = Source(false, true, false);
    auto const moveOnly = Source(true, false, false);
    auto const noLink = Source(true, true, false);
    // Command with option asks for a link, option alone for a copy, and the other cases for a
    // move. What the source forbids falls back to something it allows: a link refused by `noLink`
    // becomes a copy, and a copy refused by `moveOnly` becomes a move. A given action stays when
    // no modifier is held, even if the source allows nothing, but command replaces a given trash
    // with a move.
    struct Row {
        char const* what;
        std::shared_ptr<CDrag> source;
        CKeyboardMod mods;
        unsigned int given;
        unsigned int action;
    } const rows[] = {
        { "no source, no modifiers", nullptr, Mods(false, false), 0, CDrop::kActionMove },
        { "no source, option", nullptr, Mods(false, true), 0, CDrop::kActionCopy },
        { "no source, command and option", nullptr, Mods(true, true), 0, CDrop::kActionLink },
        { "no source, command", nullptr, Mods(true, false), 0, CDrop::kActionMove },
        { "no source, control", nullptr, Mods(false, false, true), 0, CDrop::kActionMove },
        { "no source, trash given", nullptr, Mods(false, false), CDrop::kActionTrash, CDrop::kActionTrash },
        { "no source, trash given, command", nullptr, Mods(true, false), CDrop::kActionTrash, CDrop::kActionMove },
        { "all allowed, option", all, Mods(false, true), 0, CDrop::kActionCopy },
        { "copy only", copyOnly, Mods(false, false), 0, CDrop::kActionCopy },
        { "copy only, command", copyOnly, Mods(true, false), 0, CDrop::kActionCopy },
        { "move only, option", moveOnly, Mods(false, true), 0, CDrop::kActionMove },
        { "move and copy, command and option", noLink, Mods(true, true), 0, CDrop::kActionCopy },
        { "nothing allowed", Source(false, false, false), Mods(true, true), 0, CDrop::kActionNone },
        { "link given, nothing allowed", Source(false, false, false), Mods(false, false), CDrop::kActionLink,
          CDrop::kActionLink },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        // A new drop for each row, so no action carries over from the row before. Only the
        // modifiers matter here; the place and the time are arbitrary.
        CDrop drop(row.source, CMouseState(CPointD(5, 5), row.mods, CSystemTime()));
        drop.SetDefaultAction(row.given);
        EXPECT_EQ(drop.GetDropAction(), row.action);
    }
}

TEST_F(CDropTest, ActionsBecomeThePlatformsOperations)
{
    // Indexed by the action's number and written as plain numbers, so a change in either numbering
    // fails the test. Action 1 must give 16, for example, and action 5 gives 0, just as action 0
    // does.
    unsigned int const operations[] = { 0, 16, 1, 2, 32, 0 };
    for (unsigned int action = 0; action < 6; ++action) {
        CDrop drop;
        drop.SetDropAction(action);
        EXPECT_EQ(drop.GetDragOperation(), operations[action]) << action;
    }
    CDrop plain;
    // Starts at 0, so the 1 expected below must have been written by HasTypes, which reports only
    // that bit of the 0x7 asked for.
    unsigned int found = 0;
    EXPECT_TRUE(plain.HasTypes(0x7, found));
    EXPECT_EQ(found, 1u);
    EXPECT_FALSE(plain.CanGoAsync());
    // With no source to ask, all three are allowed. A drop that has a source answers from that
    // drag's permissions instead, as the next test shows.
    EXPECT_TRUE(plain.CanMove() && plain.CanCopy() && plain.CanLink()) << "from another program";
}

// A drop from the platform: the modifiers stand for what the source allows,
// the place is the mouse on the screen made global, and the source is the
// drag of this program that runs.
TEST_F(CDropTest, ADropFromThePlatformsDraggingInformation)
{
    using namespace plat::ui;
    // The origin is away from zero so that window and screen coordinates differ: (10, 20) in the
    // window is (110, 220) on the screen, and a conversion left out would show.
    Window window({ { 100, 200 }, 300, 200 }, "Target");
    // The mask is matched as a whole, not bit by bit. Copy alone gives option and copy with
    // generic gives command and option, but copy with move gives no modifier although the copy bit
    // is set. The same goes for 55, which has five bits set.
    struct Row {
        unsigned int mask;
        CKeyboardMod mods;
    } const rows[] = {
        { kDragOperationCopy, Mods(false, true) },
        { kDragOperationLink, Mods(false, false, true) },
        { kDragOperationGeneric, Mods(true, false) },
        { kDragOperationCopy | kDragOperationGeneric, Mods(true, true) },
        { kDragOperationCopy | kDragOperationMove, Mods(false, false) },
        { 55, Mods(false, false) },
        { kDragOperationNone, Mods(false, false) },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.mask);
        DraggingInfo const info { { 10, 20 }, &window, row.mask };
        CDrop const drop(&info);
        EXPECT_TRUE(drop.GetMouse().Mods() == row.mods);
        EXPECT_EQ(drop.GetMouse().Where(), TranslateScreenCGToCPointD(window.convertBaseToScreen({ 10, 20 })));
        EXPECT_EQ(drop.GetSource(), nullptr);
        // Dragging information alone chooses no action; that waits for SetDefaultAction or
        // SetDropAction.
        EXPECT_EQ(drop.GetDropAction(), CDrop::kActionNone);
    }
    // Null information is accepted and leaves the mouse at the default point.
    CDrop const none(nullptr);
    EXPECT_EQ(none.GetMouse().Where(), CPointD());

    auto const drag = Source(false, true, false);
    // Put in place by hand, since no drag is really tracked here. The drop made below must find
    // this very drag and take its permissions from it: copy, but not move.
    CNonPollingTracker::gNonPollingTracker = drag;
    // Without a window the location is taken as a screen point, so only the change from screen to
    // global coordinates remains.
    DraggingInfo const info { { 10, 20 }, nullptr, kDragOperationCopy };
    CDrop const fromHere(&info);
    EXPECT_EQ(fromHere.GetSource(), drag);
    EXPECT_EQ(fromHere.GetMouse().Where(), TranslateScreenCGToCPointD({ 10, 20 })) << "on the screen already";
    EXPECT_FALSE(fromHere.CanMove());
    EXPECT_TRUE(fromHere.CanCopy());
}

// Files another program put on the drag pasteboard: a list counts only as
// an array of strings, empty text and text that is not UTF-8 are passed
// over, a URL must parse, and a file URL is taken as its path. What the list
// already held stays; nothing is added when there is nothing to take.
TEST_F(CDropTest, FilesFromAnotherProgram)
{
    // 0xC3 opens a two-byte sequence, but 0x28 is an opening parenthesis and can't continue it.
    std::string const notUtf8 = "/tmp/\xC3\x28";
    // Unusable entries don't spoil a list: the number, the nested list and the bad text are
    // skipped and "/tmp/ok" is still found. In the URL rows the first entry is the URL, and the
    // empty second one may be absent. "%20" comes back as a space in a file's path, while a web
    // URL stays as written, query and fragment included. "%FF" is a valid escape, but its byte
    // can't occur in UTF-8; "%G1" is no escape, as G is not a hex digit.
    struct Row {
        char const* what;
        char const* type;
        PropertyList data;
        unsigned int kind;
        bool found;
        std::vector<std::string> files;
    } const rows[] = {
        { "a list of paths", plat::ui::kFilenamesPboardType,
          PropertyList::Array { "/tmp/a.ei", "/Volumes/Photos/b c.ei" }, CDrop::kFileNames, true,
          { "kept", "/tmp/a.ei", "/Volumes/Photos/b c.ei" } },
        { "an empty list", plat::ui::kFilenamesPboardType, PropertyList::Array {}, CDrop::kFileNames, false,
          { "kept" } },
        { "one path, not in a list", plat::ui::kFilenamesPboardType, "/tmp/a.ei", CDrop::kFileNames, false,
          { "kept" } },
        { "a list of other things", plat::ui::kFilenamesPboardType,
          PropertyList::Array { 3.0, PropertyList::Array { "/tmp/nested" }, "/tmp/ok", notUtf8 }, CDrop::kFileNames,
          true, { "kept", "/tmp/ok" } },
        { "nothing but text that is not UTF-8", plat::ui::kFilenamesPboardType, PropertyList::Array { notUtf8 },
          CDrop::kFileNames, false, { "kept" } },
        { "an empty name", plat::ui::kFilenamesPboardType, PropertyList::Array { "", "/tmp/a" }, CDrop::kFileNames,
          true, { "kept", "/tmp/a" } },
        { "names asked of a URL", plat::ui::kURLPboardType, PropertyList::Array { "file:///tmp/a.ei", "" },
          CDrop::kFileNames, false, { "kept" } },
        { "a file URL", plat::ui::kURLPboardType, PropertyList::Array { "file:///tmp/b%20c.ei", "" }, CDrop::kFileURL,
          true, { "kept", "/tmp/b c.ei" } },
        { "a file URL in capitals", plat::ui::kURLPboardType, PropertyList::Array { "FILE:///tmp/x" },
          CDrop::kFileURL, true, { "kept", "/tmp/x" } },
        { "a web URL", plat::ui::kURLPboardType, PropertyList::Array { "https://example.com/p?q=1#f", "" },
          CDrop::kFileURL, true, { "kept", "https://example.com/p?q=1#f" } },
        { "a URL with a space", plat::ui::kURLPboardType, PropertyList::Array { "https://example.com/a b" },
          CDrop::kFileURL, false, { "kept" } },
        { "no scheme", plat::ui::kURLPboardType, PropertyList::Array { "/tmp/a.ei" }, CDrop::kFileURL, false,
          { "kept" } },
        { "a file URL of another host", plat::ui::kURLPboardType, PropertyList::Array { "file://server/tmp/a" },
          CDrop::kFileURL, false, { "kept" } },
        { "an escape that is not UTF-8", plat::ui::kURLPboardType, PropertyList::Array { "file:///tmp/%FF" },
          CDrop::kFileURL, false, { "kept" } },
        { "a broken escape", plat::ui::kURLPboardType, PropertyList::Array { "http://a/%G1" }, CDrop::kFileURL,
          false, { "kept" } },
        { "a URL not in a list", plat::ui::kURLPboardType, "file:///tmp/a.ei", CDrop::kFileURL, false, { "kept" } },
        { "another kind", plat::ui::kFilenamesPboardType, PropertyList::Array { "/tmp/a.ei" }, 2, false,
          { "kept" } },
    };
    // Made once, before the rows put anything on the pasteboard, so each answer must come from the
    // pasteboard as it is when asked.
    CDrop const drop;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Offer(row.type, row.data);
        bool found = false;
        EXPECT_EQ(Files(drop, row.kind, found), row.files);
        EXPECT_EQ(found, row.found);
        // This looks at the declared type, not at the data: for the empty list it is true although
        // no file is found. The test on `kind` comes first because kind 2 has no type and would
        // otherwise be checked as a URL.
        EXPECT_EQ(drop.ContainsObjectForType(row.kind),
                  row.kind < 2 && DragPasteboard().hasType(row.kind == 0 ? plat::ui::kFilenamesPboardType
                                                                         : plat::ui::kURLPboardType));
    }
    // The last row left a readable path under the file names type, which would be found below if
    // it were not cleared.
    DragPasteboard().clearContents();
    bool found = true;
    EXPECT_EQ(Files(drop, CDrop::kFileNames, found), std::vector<std::string> { "kept" });
    EXPECT_FALSE(found);
    EXPECT_FALSE(drop.ContainsObjectForType(CDrop::kFileNames));
}

// What a drag of this program puts on the pasteboard comes back out.
TEST_F(CDropTest, FilesADragPutsThere)
{
    // The drag has no permissions and isn't in a shared pointer; writing files to the pasteboard
    // needs neither.
    CDrag drag(nullptr, 0);
    CDrop const drop;
    bool found = false;
    EXPECT_FALSE(drag.SetDraggingFilesForType({}, CDrop::kFileNames)) << "an empty list";
    EXPECT_FALSE(drag.SetDraggingFilesForType({ CString("/tmp/a") }, 2));

    // The bytes C3 A9 are an accented e in UTF-8. Each hex escape ends at the "t" or the "." after
    // it; a following letter from a to f would be read as part of the escape.
    ASSERT_TRUE(drag.SetDraggingFilesForType({ CString("/tmp/a.ei"), Utf8("/tmp/\xC3\xA9t\xC3\xA9.ei") },
                                             CDrop::kFileNames));
    EXPECT_EQ(DragPasteboard().types(), std::vector<std::string> { plat::ui::kFilenamesPboardType });
    EXPECT_EQ(Files(drop, CDrop::kFileNames, found),
              (std::vector<std::string> { "kept", "/tmp/a.ei", "/tmp/\xC3\xA9t\xC3\xA9.ei" }));

    // As a URL only the first file is written, and it replaces the names from the step before. The
    // space in the path must survive the way into a URL and back.
    ASSERT_TRUE(drag.SetDraggingFilesForType({ CString("/tmp/b c.ei"), CString("/tmp/ignored") }, CDrop::kFileURL));
    EXPECT_EQ(DragPasteboard().types(), std::vector<std::string> { plat::ui::kURLPboardType }) << "the URL only";
    EXPECT_EQ(Files(drop, CDrop::kFileURL, found), (std::vector<std::string> { "kept", "/tmp/b c.ei" }));
    EXPECT_FALSE(drag.SetDraggingFilesForType({ CString("relative/path") }, CDrop::kFileURL));

    // This declares the file names type without data, so the drop says it contains names and yet
    // finds none.
    drag.ClearAndPrepareFirstItem();
    EXPECT_EQ(DragPasteboard().types(), std::vector<std::string> { plat::ui::kFilenamesPboardType });
    EXPECT_TRUE(drop.ContainsObjectForType(CDrop::kFileNames));
    EXPECT_EQ(Files(drop, CDrop::kFileNames, found), std::vector<std::string> { "kept" }) << "declared, not written";
    EXPECT_FALSE(found);
}

} // namespace
} // namespace Dravon
