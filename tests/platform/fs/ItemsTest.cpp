/*
 * Runs the operations that create, list, remove, replace and re-attribute entries, checking both
 * the returned error and what is left on disk. A default Error means success; a failure carries a
 * domain, a code and the errno value behind it. Each fixture test works in its own sandbox and
 * looks at the outcome through status, readSignatures, file streams or plain POSIX calls. Failures
 * that are hard to cause with real files are injected into the open calls for as long as a Faults
 * object lives.
 */
#include "plat/fs/Items.h"

#include "plat/fs/Entry.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat::fs;
namespace fm = plat::fs::filemanager;
using Faults = plat::testing::DescriptorFaults;

namespace {

// Creates the file or empties an existing one, and has closed it by the time it returns.
void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// Goes through status, which does not follow links, so a dangling link counts as existing.
bool exists(const std::string& path)
{
    return status(path).has_value();
}

// The error expected from operations that change something. Listing has read codes of its own: the
// same ENOENT is kNoSuchFile here but kReadNoSuchFile there, so the listing test spells its errors
// out.
Error writeError(int code, int posixCode)
{
    return Error{ErrorDomain::FileManager, code, posixCode};
}

class ItemsFixture : public ::testing::Test {
protected:
    plat::testing::FileSandbox sandbox;
};

} // namespace

TEST_F(ItemsFixture, CreateOutcomes)
{
    std::string directory = sandbox.path("new-dir");
    std::string file = sandbox.path("new-file");
    EXPECT_EQ(createDirectory(directory), Error{});
    EXPECT_EQ(status(directory)->kind, EntryKind::Directory);
    EXPECT_EQ(createFile(file), Error{});
    EXPECT_EQ(status(file)->kind, EntryKind::RegularFile);
    EXPECT_EQ(status(file)->size, 0u);

    // The link's target is left missing on purpose. Creating a file through the link would make
    // "nowhere" appear, which the last check of this test rules out.
    ASSERT_EQ(symlink("nowhere", sandbox.path("dangling").c_str()), 0);
    struct Row {
        const char* name;
        Error error;
        Error expected;
    };
    // The calls run while this array is being initialised, in the order written, and the loop
    // below merely compares results. The directory, the file and the dangling link must therefore
    // exist already. ENOTDIR has no code of its own and comes back as kWriteUnknown with the errno
    // kept. A name of 300 bytes is over Linux's limit of 255.
    const Row rows[] = {
        {"directory over a directory", createDirectory(directory), writeError(fm::kWriteFileExists, EEXIST)},
        {"directory over a file", createDirectory(file), writeError(fm::kWriteFileExists, EEXIST)},
        {"file over a file", createFile(file), writeError(fm::kWriteFileExists, EEXIST)},
        {"file over a dangling link", createFile(sandbox.path("dangling")), writeError(fm::kWriteFileExists, EEXIST)},
        {"directory without its parent", createDirectory(sandbox.path("no/such")), writeError(fm::kNoSuchFile, ENOENT)},
        {"file without its parent", createFile(sandbox.path("no/such")), writeError(fm::kNoSuchFile, ENOENT)},
        {"file under a file", createFile(file + "/x"), writeError(fm::kWriteUnknown, ENOTDIR)},
        {"name too long", createFile(sandbox.path(std::string(300, 'n'))),
         writeError(fm::kWriteInvalidFileName, ENAMETOOLONG)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.error, row.expected);
    }
    EXPECT_FALSE(exists(sandbox.path("nowhere"))) << "the dangling link's target was not made";
}

TEST_F(ItemsFixture, CreateDirectoriesMakesEveryMissingLevel)
{
    std::string deep = sandbox.path("a/b/c");
    EXPECT_EQ(createDirectories(deep), Error{});
    EXPECT_EQ(status(deep)->kind, EntryKind::Directory);
    // Here createDirectory would answer with EEXIST; this call asks for the directory to be there,
    // however it came about.
    EXPECT_EQ(createDirectories(deep), Error{}) << "an existing directory is success";

    writeFile(sandbox.path("plain"), "x");
    // The level above is a file, so the missing one cannot be made below it.
    EXPECT_EQ(createDirectories(sandbox.path("plain/sub")), writeError(fm::kWriteUnknown, ENOTDIR));
}

TEST_F(ItemsFixture, ListingNamesEveryEntryOnce)
{
    std::string directory = sandbox.path("list");
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    for (const char* name : {"b", ".hidden", "a#1", "sub"})
        writeFile(directory + "/" + name, "");
    // Must show up by its own name and must not be followed, or the root directory's entries would
    // be listed too.
    ASSERT_EQ(symlink("/", (directory + "/link").c_str()), 0);

    // Starts with a stray name to show that listing replaces the vector's contents instead of
    // adding to them.
    std::vector<std::string> names{"left over"};
    EXPECT_EQ(listDirectory(directory, names), Error{});
    // Directory order is up to the file system, so the names are sorted before comparing. The
    // expected list also has no "." or "..".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a#1", "b", "link", "sub"}));

    ASSERT_EQ(mkdir(sandbox.path("empty").c_str(), 0755), 0);
    EXPECT_EQ(listDirectory(sandbox.path("empty"), names), Error{});
    EXPECT_TRUE(names.empty());
}

TEST_F(ItemsFixture, ListingFailuresAreReadErrors)
{
    writeFile(sandbox.path("file"), "");
    ASSERT_EQ(symlink(sandbox.root().c_str(), sandbox.path("link").c_str()), 0);
    std::vector<std::string> names;
    EXPECT_EQ(listDirectory(sandbox.path("missing"), names),
              (Error{ErrorDomain::FileManager, fm::kReadNoSuchFile, ENOENT}));
    EXPECT_EQ(listDirectory(sandbox.path("file"), names),
              (Error{ErrorDomain::FileManager, fm::kReadUnknown, ENOTDIR}));

    Faults faults;
    // The sandbox root exists and can be listed, so EIO can come from nowhere but this fault. It
    // is added last, after the listings that need a real open.
    faults.add({.call = Faults::Call::Open, .error = EIO});
    EXPECT_EQ(listDirectory(sandbox.root(), names), (Error{ErrorDomain::FileManager, fm::kReadUnknown, EIO}));
}

TEST_F(ItemsFixture, RemovingATreeLeavesALinkedDirectoryIntact)
{
    // outside/ is what a link inside the tree names; it must survive.
    std::string outside = sandbox.path("outside");
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    writeFile(outside + "/precious", "keep me");

    std::string tree = sandbox.path("tree");
    ASSERT_EQ(createDirectories(tree + "/a/b"), Error{});
    writeFile(tree + "/top", "1");
    writeFile(tree + "/a/b/deep", "2");
    writeFile(tree + "/.hidden", "3");
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/a/link-out").c_str()), 0);
    // From tree/a/b, ".." is tree/a, so a removal that followed this link would come back to a
    // directory it is already working on.
    ASSERT_EQ(symlink("..", (tree + "/a/b/loop").c_str()), 0);

    EXPECT_EQ(removeItem(tree), Error{});
    EXPECT_FALSE(exists(tree));
    EXPECT_TRUE(exists(outside + "/precious"));
    // The contents are read back as well, because a file that was emptied would still pass the
    // check for existence.
    std::ifstream kept(outside + "/precious");
    std::string contents;
    std::getline(kept, contents);
    EXPECT_EQ(contents, "keep me");
}

TEST_F(ItemsFixture, RemovingALinkToADirectoryRemovesOnlyTheLink)
{
    std::string target = sandbox.path("target");
    ASSERT_EQ(createDirectories(target + "/inside"), Error{});
    ASSERT_EQ(symlink(target.c_str(), sandbox.path("link").c_str()), 0);

    // The path resolves to a directory that is not empty, yet what is removed is the link entry
    // itself.
    EXPECT_EQ(removeItem(sandbox.path("link")), Error{});
    EXPECT_FALSE(exists(sandbox.path("link")));
    EXPECT_TRUE(exists(target + "/inside"));
}

TEST_F(ItemsFixture, RemovingSingleEntriesAndMissingOnes)
{
    writeFile(sandbox.path("file"), "x");
    ASSERT_EQ(mkdir(sandbox.path("empty").c_str(), 0755), 0);
    EXPECT_EQ(removeItem(sandbox.path("file")), Error{});
    EXPECT_EQ(removeItem(sandbox.path("empty")), Error{});
    EXPECT_FALSE(exists(sandbox.path("file")));
    EXPECT_FALSE(exists(sandbox.path("empty")));
    // Removing the same path a second time is an error and not a silent success.
    EXPECT_EQ(removeItem(sandbox.path("file")), writeError(fm::kNoSuchFile, ENOENT));
}

TEST_F(ItemsFixture, RemovalThatCannotOpenASubdirectoryReportsIt)
{
    std::string tree = sandbox.path("tree");
    ASSERT_EQ(createDirectories(tree + "/sub"), Error{});
    writeFile(tree + "/sub/file", "x");

    {
        // Lives in a block of its own, so the fault is gone before the second removal, which has
        // to succeed on the same tree.
        Faults faults;
        faults.add({.call = Faults::Call::Openat, .error = EIO});
        EXPECT_EQ(removeItem(tree), writeError(fm::kWriteUnknown, EIO));
        // A single openat shows that the removal gave up at the subdirectory without trying again.
        EXPECT_EQ(faults.count(Faults::Call::Openat), 1u);
    }
    EXPECT_TRUE(exists(tree + "/sub/file")) << "nothing below the failure was touched";
    EXPECT_EQ(removeItem(tree), Error{});
    EXPECT_FALSE(exists(tree));
}

TEST_F(ItemsFixture, ReplacingPutsTheNewEntryInTheOldOnesPlace)
{
    std::string const old = sandbox.path("prefs");
    std::string const fresh = sandbox.path(".prefs.new");
    writeFile(old, "old");
    writeFile(fresh, "new");
    // Written to the new entry before the replacement, so finding the same codes under the old
    // path afterwards shows that they moved along with the file.
    ASSERT_EQ(writeSignatures(fresh, {0x54455854, 0x44727660}), Error{});
    // Opened but not yet read, so its contents are fetched after the replacement. Getting "old"
    // then means that the old file was unlinked and not overwritten in place.
    std::ifstream reader(old, std::ios::binary); // opened before the replacement

    EXPECT_EQ(replaceItem(fresh, old), Error{});
    EXPECT_FALSE(exists(fresh));
    std::ifstream replaced(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new");
    Signatures signatures;
    EXPECT_EQ(readSignatures(old, signatures), Error{});
    EXPECT_EQ(signatures, (Signatures{0x54455854, 0x44727660}));
    // A reader of the old file goes on reading the old file whole.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old");

    // Nothing there yet: the entry just moves.
    EXPECT_EQ(replaceItem(old, sandbox.path("moved")), Error{});
    EXPECT_TRUE(exists(sandbox.path("moved")));

    ASSERT_EQ(createDirectories(sandbox.path("full/inside")), Error{});
    EXPECT_EQ(replaceItem(sandbox.path("missing"), sandbox.path("moved")), writeError(fm::kNoSuchFile, ENOENT));
    // A file cannot take the place of a directory. The check after this one shows that the failed
    // call left the source where it was.
    EXPECT_EQ(replaceItem(sandbox.path("moved"), sandbox.path("full")), writeError(fm::kWriteUnknown, EISDIR));
    EXPECT_TRUE(exists(sandbox.path("moved")));
}

TEST_F(ItemsFixture, AttributesLandWhereLinuxKeepsThem)
{
    std::string const file = sandbox.path("file");
    writeFile(file, "x");
    // Sets both codes first. The attributes below give just a creator code, so the type must come
    // through unchanged.
    ASSERT_EQ(writeSignatures(file, {0x54455854, 0x44727660}), Error{});
    Attributes all;
    all.posixPermissions = 0100640; // only the permission bits count
    all.modificationTime = 1000000000;
    all.creatorCode = 0x51554958;
    // The file is not immutable, so this asks for the state it already has, and the call must
    // still succeed.
    all.immutable = false;
    EXPECT_EQ(setAttributes(file, all), Error{});
    struct stat s {};
    ASSERT_EQ(lstat(file.c_str(), &s), 0);
    // 0100640 also carries the regular file bit; masked with 07777 it leaves 0640.
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    EXPECT_EQ(status(file)->modificationTime, 1000000000);
    EXPECT_FALSE(status(file)->immutable);
    Signatures signatures;
    EXPECT_EQ(readSignatures(file, signatures), Error{});
    EXPECT_EQ(signatures, (Signatures{0x54455854, 0x51554958})) << "the type not given stays";

    // A link's own time and codes change; what it names keeps its own.
    std::string const link = sandbox.path("link");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    // Just a time and a type code, because permissions and the immutable flag are refused for a
    // link.
    Attributes ofLink;
    ofLink.modificationTime = 2000000000;
    ofLink.typeCode = 0x4C494E4B;
    EXPECT_EQ(setAttributes(link, ofLink), Error{});
    EXPECT_EQ(status(link)->modificationTime, 2000000000);
    EXPECT_EQ(status(file)->modificationTime, 1000000000);
    EXPECT_EQ(readSignatures(link, signatures), Error{});
    EXPECT_EQ(signatures.type, 0x4C494E4Bu);
    EXPECT_EQ(readSignatures(file, signatures), Error{});
    EXPECT_EQ(signatures.type, 0x54455854u);

    EXPECT_EQ(setAttributes(sandbox.path("missing"), all), writeError(fm::kNoSuchFile, ENOENT));
}

TEST_F(ItemsFixture, AttributesLinuxCannotKeepAreRefusedBeforeAnyChange)
{
    std::string const file = sandbox.path("file");
    std::string const link = sandbox.path("link");
    writeFile(file, "x");
    // Sets the mode outright, since the umask decides what a new file gets; the last check
    // compares against 0644.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    struct Row {
        const char* name;
        std::string path;
        Attributes attributes;
    };
    Attributes creation;
    creation.creationTime = 1000000000;
    Attributes hidden;
    hidden.extensionHidden = true;
    Attributes linkPermissions;
    linkPermissions.posixPermissions = 0600;
    Attributes linkImmutable;
    // Refused although the value is false: what counts is that the attribute was given at all, not
    // what it asks for.
    linkImmutable.immutable = false;
    const Row rows[] = {
        {"a creation time", file, creation},
        {"a hidden extension", file, hidden},
        {"permissions of a link", link, linkPermissions},
        {"the immutable flag of a link", link, linkImmutable},
    };
    // Taken by copy, because the rows are const and two more attributes are added to each.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        // Whatever else is asked with it is not done either.
        row.attributes.modificationTime = 1234567890;
        // The time and the type code could be kept on both the file and the link, so finding
        // neither changed shows that the request is checked as a whole before anything is written.
        row.attributes.typeCode = 0x54455854;
        // The errno part is 0 because the refusal does not come from a failed system call.
        EXPECT_EQ(setAttributes(row.path, row.attributes), (Error{ErrorDomain::FileManager, fm::kFeatureUnsupported, 0}));
        EXPECT_NE(status(row.path)->modificationTime, 1234567890);
        Signatures signatures;
        EXPECT_EQ(readSignatures(row.path, signatures), Error{});
        // Reading an entry without codes succeeds and gives default signatures, so equality here
        // means that none were written.
        EXPECT_EQ(signatures, Signatures{});
    }
    struct stat s {};
    // The link row asked for 0600. Finding 0644 on the file shows that the request did not pass
    // through the link to its target.
    ASSERT_EQ(stat(file.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0644u);
}
