/*
 * Checks which path specialDirectory answers for each kind of directory, and when it creates one.
 * The tests go through four sources of the answer: fixed places under a sandbox root, the
 * user-dirs.dirs file, the XDG environment variables, and the volume the caller names. Sandboxes,
 * fake volumes and changed variables last as long as the objects that set them up, so their scopes
 * and order of declaration matter.
 */
#include "plat/fs/SpecialDirectory.h"

#include "plat/fs/Entry.h"
#include "plat/fs/Items.h"
#include "plat/testing/FakeVolumes.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat::fs;
using Sd = plat::fs::SpecialDirectory;

namespace {

// By default it only asks: nothing is to be created and no volume is named. An error is recorded
// here without ending the test, so callers need to compare only the path.
std::string directoryOf(Sd which, bool create = false, const std::string* volume = nullptr)
{
    std::string path;
    Error error = specialDirectory(which, volume, create, path);
    EXPECT_EQ(error, Error{});
    return path;
}

// A missing entry answers false just like one of another kind, so callers need not check for
// existence first.
bool isDirectory(const std::string& path)
{
    std::optional<EntryStatus> entry = status(path);
    return entry && entry->kind == EntryKind::Directory;
}

// Sets an environment variable for the object's lifetime.
class ScopedVariable {
public:
    // A null value removes the variable for the object's lifetime, which is not the same as
    // setting it to an empty string.
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is changed.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // The optional tells a variable that was empty from one that was not set, and each is put
        // back as it was.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct Expected {
    Sd which;
    const char* name;
    const char* relative; // under the sandbox root, or under a home for XDG
    bool alwaysMade = false; // exists after the first question, asked to make it or not
};

} // namespace

TEST(SpecialDirectory, UnderTheSandboxRoot)
{
    plat::testing::FileSandbox sandbox;
    // The environment is not read under a sandbox.
    ScopedVariable home("HOME", "/nonexistent-home");
    // These values point nowhere useful on purpose: if one were read after all, it would show in
    // the answered path.
    ScopedVariable data("XDG_DATA_HOME", "/nonexistent-data");
    ScopedVariable temporary("TMPDIR", "/nonexistent-tmp");

    const Expected rows[] = {
        {Sd::Documents, "documents", "home/Documents"},
        {Sd::Temporary, "temporary", "tmp"},
        {Sd::Desktop, "desktop", "home/Desktop"},
        // A fresh account may lack it; the platform's callers rely on it.
        {Sd::Preferences, "preferences", "home/.config", true},
        {Sd::Fonts, "fonts", "home/.local/share/fonts"},
        {Sd::Trash, "trash", "home/.local/share/Trash/files"},
        {Sd::ApplicationSupport, "application support", "home/.local/share"},
        {Sd::LocalApplicationSupport, "machine-wide application support", "usr/local/share"},
        {Sd::Caches, "caches", "home/.cache"},
        {Sd::Applications, "applications", "opt"},
    };
    // This pass has to come first. It checks that asking creates nothing, and the second pass
    // leaves the directories behind.
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(directoryOf(row.which), sandbox.path(row.relative));
        if (row.alwaysMade)
            EXPECT_TRUE(isDirectory(sandbox.path(row.relative)));
        else
            EXPECT_FALSE(status(sandbox.path(row.relative))) << "not made without being asked";
    }
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected = sandbox.path(row.relative);
        EXPECT_EQ(directoryOf(row.which, true), expected);
        EXPECT_TRUE(isDirectory(expected));
        // Asks once more now that the directory exists, so finding it there must not count as an
        // error.
        EXPECT_EQ(directoryOf(row.which, true), expected) << "an existing one is fine";
    }
}

TEST(SpecialDirectory, UserDirectoriesFromTheirFile)
{
    plat::testing::FileSandbox sandbox;
    ASSERT_EQ(createDirectories(sandbox.path("home/.config")), Error{});
    std::ofstream(sandbox.path("home/.config/user-dirs.dirs"))
        << "# written by the desktop\n"
           "XDG_DESKTOP_DIR=\"$HOME/Schreib tisch\"\n"
           "  XDG_DOCUMENTS_DIR=\"/elsewhere/Docs\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n"  // the last assignment wins
           "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    // Covers a name with a space, an indented line, a slash at the end that is dropped, and a
    // later assignment that replaces an earlier one.
    EXPECT_EQ(directoryOf(Sd::Desktop), sandbox.path("home/Schreib tisch"));
    EXPECT_EQ(directoryOf(Sd::Documents), sandbox.path("home/Dokumente"));

    struct Row {
        const char* line;
        const char* expected; // relative to the sandbox
    };
    // Apart from the first two rows, the line is not accepted and the answer falls back to
    // home/Desktop. In the second row the file holds a\"b, and the backslash goes when the value
    // is read.
    const Row rows[] = {
        {"XDG_DESKTOP_DIR=\"$HOME\"", "home"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"", "home/a\"b"},
        {"XDG_DESKTOP_DIR=\"relative/path\"", "home/Desktop"}, // ignored
        {"XDG_DESKTOP_DIR=\"$HOMEWORK\"", "home/Desktop"},     // not $HOME
        {"XDG_DESKTOP_DIR=\"$HOME/unclosed", "home/Desktop"},
        {"XDG_DESKTOP_DIRX=\"/x\"", "home/Desktop"},
        {"", "home/Desktop"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Opening the stream empties the file, so the row's line stands alone in it. The answer
        // must follow the file each time, and a value remembered from an earlier row would fail.
        std::ofstream(sandbox.path("home/.config/user-dirs.dirs")) << row.line << "\n";
        EXPECT_EQ(directoryOf(Sd::Desktop), sandbox.path(row.expected));
    }
}

TEST(SpecialDirectory, XdgDirectoriesInUse)
{
    // Normal use (no sandbox root), with the environment pointed into a
    // directory of the test's own.
    char pattern[] = "/tmp/plat-xdg-XXXXXX";
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array
    // and not a pointer to a literal.
    ASSERT_TRUE(mkdtemp(pattern));
    std::string root = pattern;
    // Declared before the variables below and therefore destroyed after them: the environment is
    // restored first, then the directory is removed.
    struct Cleanup {
        std::string root;
        ~Cleanup() { (void)removeItem(root); }
    } cleanup{root};

    std::string home = root + "/user";
    ScopedVariable homeVariable("HOME", home.c_str());
    // The slash at the end should not survive: the row for Temporary expects "/t".
    ScopedVariable temporary("TMPDIR", (root + "/t/").c_str());
    {
        // With the variable unset, the answer is built from HOME: "/user/.config" for Preferences.
        ScopedVariable config("XDG_CONFIG_HOME", nullptr);
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        // A relative path is passed over as if the variable were not set, so Caches is expected at
        // "/user/.cache".
        ScopedVariable cache("XDG_CACHE_HOME", "relative/ignored");
        const Expected defaults[] = {
            {Sd::Documents, "documents", "/user/Documents"},
            {Sd::Desktop, "desktop", "/user/Desktop"},
            {Sd::Preferences, "preferences", "/user/.config"},
            {Sd::Fonts, "fonts", "/user/.local/share/fonts"},
            {Sd::Trash, "trash", "/user/.local/share/Trash/files"},
            {Sd::ApplicationSupport, "application support", "/user/.local/share"},
            {Sd::Caches, "caches", "/user/.cache"},
            {Sd::Temporary, "temporary", "/t"},
        };
        for (const Expected& row : defaults) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(directoryOf(row.which), root + row.relative);
        }
    }
    ScopedVariable config("XDG_CONFIG_HOME", (root + "/cfg").c_str());
    ScopedVariable data("XDG_DATA_HOME", (root + "/data").c_str());
    ScopedVariable cache("XDG_CACHE_HOME", (root + "/cache").c_str());
    ASSERT_EQ(createDirectories(root + "/cfg"), Error{});
    // The file is looked for in the changed configuration home, while $HOME inside it still means
    // HOME. Documents therefore becomes "/user/Papers" and not "/cfg/Papers".
    std::ofstream(root + "/cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    const Expected overridden[] = {
        {Sd::Preferences, "preferences", "/cfg"},
        {Sd::Documents, "documents from the configuration home", "/user/Papers"},
        {Sd::Fonts, "fonts", "/data/fonts"},
        {Sd::Trash, "trash", "/data/Trash/files"},
        {Sd::Caches, "caches", "/cache"},
    };
    for (const Expected& row : overridden) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(directoryOf(row.which), root + row.relative);
    }
    // These two are outside the home, so neither HOME nor the XDG variables above move them.
    EXPECT_EQ(directoryOf(Sd::LocalApplicationSupport), "/usr/local/share");
    EXPECT_EQ(directoryOf(Sd::Applications), "/opt");
}

TEST(SpecialDirectory, TemporaryAndTrashOnAnotherVolume)
{
    plat::testing::FileSandbox sandbox;
    ASSERT_EQ(createDirectories(sandbox.path("volumes/scratch")), Error{});
    ASSERT_EQ(createDirectories(sandbox.path("tmp")), Error{});
    std::string scratch = sandbox.path("volumes/scratch");
    // Holds the root of the sandbox, which is also the root of the first fake volume, and not the
    // home directory below it.
    std::string home = sandbox.root();
    // The second volume lies inside the first one's tree, so a path under scratch matches both
    // roots and the inner one has to win.
    plat::testing::FakeVolumes volumes({
        {.root = sandbox.root(), .totalBytes = 1 << 30, .availableBytes = 1 << 29, .rootFileSystem = true},
        {.root = scratch, .totalBytes = 1 << 30, .availableBytes = 1 << 20},
    });
    std::string uid = std::to_string(getuid());

    // The sandbox's own volume holds the usual ones.
    EXPECT_EQ(directoryOf(Sd::Temporary, false, &home), sandbox.path("tmp"));
    EXPECT_EQ(directoryOf(Sd::Trash, false, &home), sandbox.path("home/.local/share/Trash/files"));

    // Asked to create it, because the permissions are read from the disk below. This volume has no
    // shared temporary directory, so the answer is one with the user's number in its name.
    std::string temporary = directoryOf(Sd::Temporary, true, &scratch);
    EXPECT_EQ(temporary, scratch + "/.tmp-" + uid);
    ASSERT_TRUE(isDirectory(temporary));
    struct stat s {};
    ASSERT_EQ(stat(temporary.c_str(), &s), 0);
    // The mask picks the bits for group and others: 0700 leaves 0, while 0755 would leave 055.
    EXPECT_EQ(s.st_mode & 077, 0u) << "private to the user";
    // Only the name is checked, as the call does not ask for the directory to be made.
    EXPECT_EQ(directoryOf(Sd::Trash, false, &scratch), scratch + "/.Trash-" + uid + "/files");

    // Other directories do not depend on the volume.
    EXPECT_EQ(directoryOf(Sd::Caches, false, &scratch), sandbox.path("home/.cache"));
}

TEST(SpecialDirectory, SharedTemporaryWhenItIsOnTheVolume)
{
    plat::testing::FileSandbox sandbox;
    ASSERT_EQ(createDirectories(sandbox.path("tmp")), Error{});
    ASSERT_EQ(createDirectories(sandbox.path("var/tmp")), Error{});
    // The volume begins at var, so var/tmp lies on it while the sandbox's own tmp belongs to the
    // outer volume.
    std::string var = sandbox.path("var");
    plat::testing::FakeVolumes volumes({
        {.root = sandbox.root(), .rootFileSystem = true},
        {.root = var},
    });
    // An existing shared directory on the named volume is preferred to a private one such as the
    // .tmp- directory of the test above.
    EXPECT_EQ(directoryOf(Sd::Temporary, false, &var), sandbox.path("var/tmp"));
}
