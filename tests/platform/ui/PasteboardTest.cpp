// Named pasteboards of property lists, and URLs as the platform takes them
// from text and puts them on a pasteboard.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Loop.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/URL.h"

namespace {

using plat::ui::Pasteboard;
using plat::ui::PropertyList;
using plat::ui::URL;

// Loop::reset() also empties the pasteboards, which the end of the first test checks, so nothing
// written by one test is there for the next.
class PasteboardTest : public testing::Test {
protected:
    void SetUp() override { plat::testing::Loop::reset(); }
};

// A writer declares the types it offers, which empties the pasteboard and
// counts a change, then writes each; only declared types take data.
TEST_F(PasteboardTest, DeclaredTypesTakeDataAndEveryDeclarationCounts)
{
    Pasteboard& drag = Pasteboard::withName(plat::ui::kDragPboard);
    EXPECT_EQ(&Pasteboard::withName(plat::ui::kDragPboard), &drag) << "one pasteboard a name";
    EXPECT_NE(&Pasteboard::withName(plat::ui::kGeneralPboard), &drag);
    // Counts are compared with this starting value, so the test does not depend on how many
    // changes the pasteboard has seen before.
    long const before = drag.changeCount();
    // A type named twice is kept once, at its first place, and the whole declaration counts as one
    // change.
    EXPECT_EQ(drag.declareTypes({ "b", "a", "b" }), before + 1);
    EXPECT_EQ(drag.types(), (std::vector<std::string> { "b", "a" }));
    EXPECT_EQ(drag.propertyListForType("a"), std::nullopt) << "declared, nothing written yet";
    EXPECT_TRUE(drag.setPropertyList(PropertyList::Array { "x", 2.0, true }, "a"));
    EXPECT_TRUE(drag.setString("text", "b"));
    EXPECT_FALSE(drag.setString("text", "c")) << "not declared";
    EXPECT_EQ(drag.propertyListForType("a"), (PropertyList(PropertyList::Array { "x", 2.0, true })));
    EXPECT_EQ(drag.stringForType("b"), "text");
    EXPECT_EQ(drag.stringForType("a"), std::nullopt) << "not a string";
    EXPECT_EQ(drag.propertyListForType("c"), std::nullopt);

    // Clearing counts as a change of its own. The total is before + 2, one for the declaration and
    // one for this, so the writes in between did not move the count.
    EXPECT_EQ(drag.clearContents(), before + 2);
    EXPECT_TRUE(drag.types().empty());
    EXPECT_FALSE(drag.hasType("a"));
    // Declared again so that the reset has something to remove; after clearContents() the check
    // below would hold without it.
    drag.declareTypes({ "a" });
    plat::testing::Loop::reset();
    EXPECT_TRUE(Pasteboard::withName(plat::ui::kDragPboard).types().empty()) << "a test starts with none";
}

// Text makes a URL when it has a scheme and only the characters a URL may
// hold; a file URL gives its path, decoded, when it names one.
TEST_F(PasteboardTest, URLsParseAsThePlatformTakesThem)
{
    // The path is empty both for other schemes and for file URLs that name no local path: a host
    // other than localhost, or %00, which would decode to a NUL inside the path. Among the refused
    // texts, %4 is cut short, %zz is not hexadecimal, and a scheme may not begin with a digit.
    struct Row {
        std::string text;
        bool parses;
        bool file;
        std::optional<std::string> path;
    } const rows[] = {
        { "file:///tmp/a%20b.ei", true, true, "/tmp/a b.ei" },
        { "file://localhost/tmp/x", true, true, "/tmp/x" },
        { "File:///tmp/x", true, true, "/tmp/x" },
        { "file://server/tmp/x", true, true, std::nullopt },
        { "file:///tmp/%00", true, true, std::nullopt },
        { "https://example.com/a?b=c&d#e", true, false, std::nullopt },
        { "x-custom+1.0:opaque", true, false, std::nullopt },
        { "mailto:someone@example.com", true, false, std::nullopt },
        { "", false, false, std::nullopt },
        { "no scheme here", false, false, std::nullopt },
        { "/tmp/a.ei", false, false, std::nullopt },
        { "1http://a", false, false, std::nullopt },
        { "http://a b", false, false, std::nullopt },
        { "http://a/%4", false, false, std::nullopt },
        { "http://a/%zz", false, false, std::nullopt },
        { "http://a/\"q\"", false, false, std::nullopt },
        { "http://caf\xC3\xA9.example/", false, false, std::nullopt },
        { "http://a/\xFF", false, false, std::nullopt },
        { "http://a/\t", false, false, std::nullopt },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        std::optional<URL> const url = URL::fromString(row.text);
        // This has to be an ASSERT: it ends the test on a mismatch. Rows that rightly do not parse
        // leave the loop body just below, before url is dereferenced.
        ASSERT_EQ(url.has_value(), row.parses);
        if (!url)
            continue;
        EXPECT_EQ(url->absoluteString(), row.text);
        EXPECT_EQ(url->isFileURL(), row.file);
        std::optional<plat::fs::Url> const file = url->fileURL();
        EXPECT_EQ(file ? std::optional<std::string>(file->path()) : std::nullopt, row.path);
    }
    // A space may not stand in a URL, and a bare # would begin a fragment, so both have to be
    // escaped on the way in and decoded on the way out for the same path to come back.
    std::optional<URL> const made = URL::fileURLWithPath("/tmp/a b#1.ei");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->fileURL()->path(), "/tmp/a b#1.ei");
    EXPECT_FALSE(URL::fileURLWithPath("relative"));
    EXPECT_FALSE(URL::fileURLWithPath(""));
}

// On a pasteboard a URL is its text and an empty base; reading takes an
// array whose first entry is text that parses, and nothing else.
TEST_F(PasteboardTest, URLsOnAPasteboard)
{
    Pasteboard& drag = Pasteboard::withName(plat::ui::kDragPboard);
    URL const url = *URL::fromString("https://example.com/x");
    // After the reset no type is declared, so the pasteboard refuses the data and the URL passes
    // that on as false.
    EXPECT_FALSE(url.writeToPasteboard(drag)) << "the URL type is not offered";
    drag.declareTypes({ plat::ui::kURLPboardType });
    ASSERT_TRUE(url.writeToPasteboard(drag));
    EXPECT_EQ(drag.propertyListForType(plat::ui::kURLPboardType),
              (PropertyList(PropertyList::Array { "https://example.com/x", "" })));
    EXPECT_EQ(URL::fromPasteboard(drag), url);

    // Only the first entry decides: an array without the base still reads, while a number in first
    // place is not skipped in favour of the good text after it.
    struct Row {
        char const* what;
        PropertyList data;
        bool read;
    } const rows[] = {
        { "the text alone", PropertyList::Array { "https://example.com/y" }, true },
        { "a string, not an array", "https://example.com/y", false },
        { "an empty array", PropertyList::Array {}, false },
        { "a number first", PropertyList::Array { 1.0, "https://example.com/y" }, false },
        { "text that does not parse", PropertyList::Array { "not a url" }, false },
        { "a dictionary", PropertyList::Dictionary { { "url", "https://example.com/y" } }, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        // The URL type is still declared from above, so each write replaces the data of the row
        // before without a new declaration.
        drag.setPropertyList(row.data, plat::ui::kURLPboardType);
        EXPECT_EQ(URL::fromPasteboard(drag).has_value(), row.read);
    }
    // A new declaration drops the earlier types with their data, so there is no URL type left to
    // read.
    drag.declareTypes({ plat::ui::kFilenamesPboardType });
    EXPECT_EQ(URL::fromPasteboard(drag), std::nullopt);
}

} // namespace
