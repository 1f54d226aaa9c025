/*
 * Checks what the framework keeps for the whole process: its version, the main thread, the
 * registrar of classes, its services and its resource file, and also the theme query and the
 * loading of private bundles. DravonInitialize sets this state up and DravonDispose drops it, so
 * tests that start the framework dispose of it at the end. Other global settings, such as the
 * registrar and the main bundle, are put back as well, because later tests run in the same
 * process.
 */
#include "core/Framework.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/CReporter.h"
#include "core/CString.h"
#include "plat/res/Bundle.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Resources.h"
#include "plat/testing/ThemeIdentifier.h"
#include "support/ResourceFiles.h"

namespace Dravon {
namespace {

TEST(Framework, Version)
{
    // The major version 1 sits in the top byte and the build 15 is the 0F at the bottom; the same
    // three numbers make up "1.0.15".
    EXPECT_EQ(DravonVersion(), 0x0100000Fu);
    EXPECT_EQ(DravonVersionNumber(), 0x0100000Fu);
    EXPECT_EQ(DravonVersionMajor(), 1u);
    EXPECT_EQ(DravonVersionMinor(), 0u);
    EXPECT_EQ(DravonVersionBuild(), 15u);
    EXPECT_EQ(std::string(DravonVersionStr()), "1.0.15");
    EXPECT_TRUE(UIMacAqua());
    EXPECT_FALSE(UIMacClassic() || UIWinClassic() || UIWinXP());
}

TEST(Framework, MainThreadIsTheOneThatStartedLast)
{
    bool onOther = true;
    // The main thread is whichever one called DravonInitialize last, not the one the process
    // started on. Joining before the flag is read keeps the two threads from racing on it.
    std::thread([&] {
        DravonInitialize();
        onOther = IsMainThread();
    }).join();
    EXPECT_TRUE(onOther);
    EXPECT_FALSE(IsMainThread());
    DravonInitialize();
    EXPECT_TRUE(IsMainThread());
    std::thread([&] { onOther = IsMainThread(); }).join();
    EXPECT_FALSE(onOther);
    DravonDispose();
}

// This lives outside the test because the registrar below is a lambda without captures and can
// reach only such a variable.
int gRegistrations = 0;

TEST(Framework, StartUpRegistersTheLayoutClassesLast)
{
    ClassRegistrar const previous = SetClassRegistrar([] {
        ++gRegistrations;
        // The main thread must already be recorded when the registrar is called.
        EXPECT_TRUE(IsMainThread());
    });
    gRegistrations = 0;
    DravonInitialize();
    DravonInitialize();
    // Start-up is not skipped when it has run before: each call registers again.
    EXPECT_EQ(gRegistrations, 2);
    SetClassRegistrar(previous);
    DravonDispose();
}

TEST(Framework, ShutdownDestroysTheServices)
{
    DravonInitialize();
    ASSERT_NE(CReporter::Get(true), nullptr);
    DravonDispose();
    // Get(true) makes the reporter if need be, while Get(false) only looks, so null here means
    // that shutdown destroyed it.
    EXPECT_EQ(CReporter::Get(false), nullptr);
}

TEST(Framework, ResourceFileIsTheOneMarkedForTheFramework)
{
    test::ResourceFiles files;
    plat::res::ResourceWriter marked;
    marked.Add(test::kFrameworkMark, 0, "", test::Bytes("Dravon"));
    plat::res::ResourceWriter plain;
    plain.Add(plat::res::MakeResType("TEXT"), 1, "", test::Bytes("x"));
    short const framework = files.Open("framework.rsrc", marked);
    // The plain file is opened after the marked one, so an answer of framework shows that the mark
    // decides and not the order of opening.
    short const top = files.Open("top.rsrc", plain);

    // Disposing first forgets any resource file that an earlier test left known.
    DravonDispose();
    DravonInitialize();
    EXPECT_EQ(GetResourceRefNum(), framework);

    // Known until shutdown or a clear: a file opened since does not matter.
    plat::res::ResourceWriter other;
    other.Add(test::kFrameworkMark, 0, "", test::Bytes("other"));
    short const newer = files.Open("newer.rsrc", other);
    DravonInitialize();
    EXPECT_EQ(GetResourceRefNum(), framework);
    // After the clear the next query searches again, and of the two marked files it finds the one
    // opened last.
    ClearResourceRefNum();
    EXPECT_EQ(GetResourceRefNum(), newer);

    // Shutdown forgets it; start-up looks again. Without a marked file in
    // the chain the current file stands in.
    DravonDispose();
    plat::res::CloseResFile(newer);
    plat::res::CloseResFile(framework);
    plat::res::UseResFile(top);
    DravonInitialize();
    EXPECT_EQ(GetResourceRefNum(), top);
    DravonDispose();
}

// The whole identifier has to match, with only the case ignored. The answer must follow each
// override, so it cannot be kept from the first query.
TEST(Framework, GAquaGraphiteComparesTheThemeIdentifierWithoutCase)
{
    struct Case {
        char const* name;
        std::optional<std::string> identifier;
        bool graphite;
    } const cases[] = {
        {"no identifier, as the stand-in has none", std::nullopt, false},
        {"graphite", "com.apple.theme.appearance.aqua.graphite", true},
        {"graphite in capitals", "COM.Apple.Theme.Appearance.Aqua.GRAPHITE", true},
        {"another appearance", "com.apple.theme.appearance.aqua.blue", false},
        {"graphite as a prefix", "com.apple.theme.appearance.aqua.graphite2", false},
    };
    EXPECT_FALSE(GAquaGraphite());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::ThemeIdentifierOverride theme(c.identifier);
        EXPECT_EQ(GAquaGraphite(), c.graphite);
    }
}

// The main bundle's private frameworks, laid out in a sandbox around a host
// program that need not exist.
class PrivateFrameworks : public testing::Test {
protected:
    PrivateFrameworks() { plat::testing::SetMainBundleExecutable(mSandbox.path("Host.app/Contents/Linux/host")); }
    // The main bundle is global, so it is reset here, before the sandbox that holds its path goes
    // away.
    ~PrivateFrameworks() override { plat::testing::SetMainBundleExecutable(std::nullopt); }

    std::string Frameworks() const { return mSandbox.path("Host.app/Contents/Frameworks"); }

    // A bundle folder in the frameworks folder with `file` as its executable.
    std::string Lay(std::string const& bundle, std::string const& executable, std::string const& file)
    {
        // The executable sits in Contents/Linux, as the host's own does. copy_file throws if the
        // target exists, so a test can lay the same executable only once.
        std::filesystem::path const folder = std::filesystem::path(Frameworks()) / bundle / "Contents" / "Linux";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(file, folder / executable);
        return (folder / executable).string();
    }

    plat::testing::FileSandbox mSandbox;
};

TEST_F(PrivateFrameworks, LoadsTheNamedBundlesExecutable)
{
    std::string const executable = Lay("Helper.framework", "libHelper.so", DRAVON_TEST_FRAMEWORK);
    std::unique_ptr<plat::res::Bundle> const bundle = LoadPrivateFrameworkBundle(CString("Helper.framework"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Executable(), executable);
    EXPECT_EQ(bundle->Path(), Frameworks() + "/Helper.framework");
    EXPECT_TRUE(bundle->IsExecutableLoaded());
    // RTLD_NOLOAD gives a handle only for a library that is already loaded, so this proves that
    // the bundle loaded it and not this call. The handle counts as one more reference, which
    // dlclose gives back.
    void* const loaded = ::dlopen(executable.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr);
    auto const answer = reinterpret_cast<int (*)()>(::dlsym(loaded, "DravonTestFrameworkAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    ::dlclose(loaded);
}

TEST_F(PrivateFrameworks, AnythingMissingOrUnloadableGivesNoBundle)
{
    std::filesystem::create_directories(Frameworks() + "/Empty.framework/Contents/Linux");
    std::ofstream(mSandbox.path("not-an-object.so")) << "text, not a shared object";
    Lay("Broken.framework", "libBroken.so", mSandbox.path("not-an-object.so"));
    Lay("Helper.framework", "libHelper.so", DRAVON_TEST_FRAMEWORK);
    // Helper.framework is laid out properly so that the last name leads to a real folder and is
    // still refused. An empty name and a step upwards give no bundle either.
    for (char const* name : {"Missing.framework", "Empty.framework", "Broken.framework", "", "..",
                             "Helper.framework/Contents"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadPrivateFrameworkBundle(CString(name)), nullptr);
    }
    // No frameworks folder at all.
    plat::testing::SetMainBundleExecutable(mSandbox.path("Other.app/Contents/Linux/other"));
    // Helper.framework still exists under Host.app, but the search starts from the main bundle,
    // which is now Other.app.
    EXPECT_EQ(LoadPrivateFrameworkBundle(CString("Helper.framework")), nullptr);
}

} // namespace
} // namespace Dravon
