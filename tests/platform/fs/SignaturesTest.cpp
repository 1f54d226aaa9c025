/*
 * Checks that a pair of 32-bit codes can be written to a file, a directory or a symbolic link and
 * read back. The codes live in an extended attribute or, while RefuseExtendedAttributes exists, in
 * the memory of the process, and callers should see no difference. The fixture makes one entry of
 * each kind and finds out whether the file system keeps user attributes. Tests that look at the
 * raw attribute skip themselves where it does not; the others go through readSignatures and
 * writeSignatures alone.
 */
#include "plat/fs/Items.h"

#include "plat/fs/Entry.h"
#include "plat/testing/ExtendedAttributes.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace plat::fs;

namespace {

// Packs four characters with the first in the highest byte: "EIMG" becomes 0x45494D47. The
// parameter is an array of five, so a literal of another length does not compile. The casts to
// uint8_t keep a negative char from spreading its sign over the higher bytes.
constexpr std::uint32_t code(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16
           | std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint8_t(text[3]);
}

class SignaturesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(sandbox.path("file")) << "x";
        ASSERT_EQ(mkdir(sandbox.path("dir").c_str(), 0755), 0);
        // The target is relative, so it resolves next to the link and names the file made above.
        ASSERT_EQ(symlink("file", sandbox.path("link").c_str()), 0);
        // Whether this file system keeps user attributes at all.
        attributesKept = lsetxattr(sandbox.path("file").c_str(), "user.probe", "1", 1, 0) == 0;
        // Takes the probe away again so the tests start without it. The result is ignored because
        // there is nothing to remove when the probe failed.
        lremovexattr(sandbox.path("file").c_str(), "user.probe");
    }

    Signatures read(const std::string& name)
    {
        // Starts from codes that are not zero, so a read that finds nothing must clear them;
        // leaving the argument untouched would fail the comparisons with Signatures{}.
        Signatures signatures{1, 1};
        EXPECT_EQ(readSignatures(sandbox.path(name), signatures), Error{});
        return signatures;
    }

    plat::testing::FileSandbox sandbox;
    bool attributesKept = false;
};

} // namespace

namespace plat::fs {

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// Signatures and not in the unnamed one. It puts the stream back to decimal, as later output
// shares it.
void PrintTo(const Signatures& s, std::ostream* out)
{
    *out << std::hex << "{" << s.type << ", " << s.creator << "}" << std::dec;
}

} // namespace plat::fs

TEST_F(SignaturesFixture, RoundTripOnEveryKindOfEntry)
{
    const Signatures image{code("EIMG"), code("Dvrn")};
    for (bool refused : {false, true}) {
        // An optional lets the refusal begin conditionally and still last to the end of this pass.
        std::optional<plat::testing::RefuseExtendedAttributes> refuse;
        if (refused)
            refuse.emplace();
        for (const char* name : {"file", "dir", "link"}) {
            SCOPED_TRACE(std::string(name) + (refused ? ", attributes refused" : ""));
            EXPECT_EQ(read(name), Signatures{}) << "no codes before any are written";
            ASSERT_EQ(writeSignatures(sandbox.path(name), image), Error{});
            EXPECT_EQ(read(name), image);
            // One code with all bits set and one with only the lowest, so lost bits or swapped
            // fields would show.
            ASSERT_EQ(writeSignatures(sandbox.path(name), {0xFFFFFFFF, 0x00000001}), Error{});
            EXPECT_EQ(read(name), (Signatures{0xFFFFFFFF, 0x00000001}));
            // Writing zeros also clears the entry for the second pass, which uses the same three
            // and expects to find no codes.
            ASSERT_EQ(writeSignatures(sandbox.path(name), {}), Error{});
            EXPECT_EQ(read(name), Signatures{});
        }
    }
}

TEST_F(SignaturesFixture, LinkAndTargetKeepTheirOwnCodes)
{
    ASSERT_EQ(writeSignatures(sandbox.path("file"), {code("TEXT"), code("ttxt")}), Error{});
    // Written after the file's codes: a write that followed the link would replace them, and the
    // next check would fail.
    ASSERT_EQ(writeSignatures(sandbox.path("link"), {code("slnk"), code("rhap")}), Error{});
    EXPECT_EQ(read("file"), (Signatures{code("TEXT"), code("ttxt")}));
    EXPECT_EQ(read("link"), (Signatures{code("slnk"), code("rhap")}));
}

TEST_F(SignaturesFixture, CodesAreStoredMostSignificantByteFirst)
{
    if (!attributesKept)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_EQ(writeSignatures(sandbox.path("file"), {code("EIMG"), code("Dvrn")}), Error{});
    char bytes[16] = {};
    // Eight bytes are the type's four followed by the creator's four. The larger buffer lets a
    // longer attribute show up as a wrong size.
    ASSERT_EQ(getxattr(sandbox.path("file").c_str(), "user.plat.signatures", bytes, sizeof bytes), 8);
    EXPECT_EQ(std::string(bytes, 8), "EIMGDvrn");

    ASSERT_EQ(writeSignatures(sandbox.path("file"), {}), Error{});
    EXPECT_LT(getxattr(sandbox.path("file").c_str(), "user.plat.signatures", bytes, sizeof bytes), 0)
        << "two zeros remove the attribute";
}

TEST_F(SignaturesFixture, AnAttributeOfAnotherSizeIsNoCodes)
{
    if (!attributesKept)
        GTEST_SKIP() << "this file system keeps no user attributes";
    // One value is shorter than the expected 8 bytes and one is longer. They are set directly,
    // since writeSignatures would not produce such sizes.
    for (std::string contents : {std::string("ABC"), std::string("ABCDEFGHIJ")}) {
        SCOPED_TRACE(contents);
        ASSERT_EQ(setxattr(sandbox.path("file").c_str(), "user.plat.signatures", contents.data(), contents.size(), 0), 0);
        EXPECT_EQ(read("file"), Signatures{});
    }
}

TEST_F(SignaturesFixture, MissingEntries)
{
    Signatures signatures;
    // Reading and writing report a missing entry with different codes, though the underlying errno
    // is ENOENT in both cases.
    EXPECT_EQ(readSignatures(sandbox.path("missing"), signatures),
              (Error{ErrorDomain::FileManager, filemanager::kReadNoSuchFile, ENOENT}));
    EXPECT_EQ(writeSignatures(sandbox.path("missing"), {1, 2}),
              (Error{ErrorDomain::FileManager, filemanager::kNoSuchFile, ENOENT}));
    // The in-process store must not accept codes for a path that does not exist, so the error
    // stays the same without attributes.
    plat::testing::RefuseExtendedAttributes refuse;
    EXPECT_EQ(writeSignatures(sandbox.path("missing"), {1, 2}),
              (Error{ErrorDomain::FileManager, filemanager::kNoSuchFile, ENOENT}));
}

TEST_F(SignaturesFixture, RemovalForgetsCodesKeptInTheProcess)
{
    // Inode numbers are reused (ext4 hands the last freed one out next): a
    // new file must not inherit a removed one's codes.
    plat::testing::RefuseExtendedAttributes refuse;
    std::string path = sandbox.path("file");
    ASSERT_EQ(writeSignatures(path, {code("OLD "), code("OLD ")}), Error{});
    ASSERT_EQ(removeItem(path), Error{});
    ASSERT_EQ(createFile(path), Error{});
    EXPECT_EQ(read("file"), Signatures{});

    // The codes sit on an entry deep inside the tree while only its top is removed, so the removal
    // has to forget codes for what it deletes on the way as well.
    ASSERT_EQ(createDirectories(sandbox.path("tree/sub")), Error{});
    ASSERT_EQ(createFile(sandbox.path("tree/sub/inner")), Error{});
    ASSERT_EQ(writeSignatures(sandbox.path("tree/sub/inner"), {code("OLD "), 0}), Error{});
    ASSERT_EQ(removeItem(sandbox.path("tree")), Error{});
    ASSERT_EQ(createFile(path + "2"), Error{});
    EXPECT_EQ(read("file2"), Signatures{});
}
