/*
 * Checks how a bundle is found and how its paths follow from its executable: by an address inside
 * a loaded object, from the running program, or by its folder. The layout is
 * root/Contents/Linux/object, so the root lies three steps above the executable and resources sit
 * in Contents/Resources. Several tests replace the executable path through the testing hooks and
 * build small folder trees in the sandbox. The last test instead reads the bundle produced by the
 * build.
 */
#include "plat/res/Bundle.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ResourceSandbox.h"
#include "plat/res/Resources.h"
#include "plat/testing/Resources.h"

namespace {

using plat::res::Bundle;
using plat::res::MakeResType;

class BundleTest : public ResourceSandbox {};

TEST_F(BundleTest, FoundFromTheSharedObjectThatHoldsAnAddress)
{
    // The address of a function in the platform library, so the bundle found is that library's and
    // not the test program's.
    const auto bundle = Bundle::Containing(reinterpret_cast<const void*>(&plat::res::CurResFile));
    ASSERT_TRUE(bundle);
    const std::filesystem::path executable = bundle->Executable();
    EXPECT_TRUE(executable.is_absolute());
    EXPECT_EQ(executable.filename(), "libdravonplat.so");
    EXPECT_TRUE(std::filesystem::exists(executable));
    EXPECT_EQ(bundle->ExecutableDirectory(), executable.parent_path().string());
    // The three steps drop the file name, "Linux" and "Contents": X.bundle/Contents/Linux/libX.so
    // leads to X.bundle.
    EXPECT_EQ(bundle->Path(), executable.parent_path().parent_path().parent_path().string());
    EXPECT_EQ(bundle->ResourcesDirectory(), bundle->Path() + "/Contents/Resources");
}

TEST_F(BundleTest, TheMainBundleIsTheProgramsOwn)
{
    const auto main = Bundle::Main();
    ASSERT_TRUE(main);
    // canonical follows the /proc link to the real path of the running program.
    EXPECT_EQ(main->Executable(), std::filesystem::canonical("/proc/self/exe").string());
}

TEST_F(BundleTest, LaidOutAroundItsSharedObject)
{
    // With this path set, Containing answers with it even for a null address. libX.so is not
    // created, so the paths below come from the text of the path alone.
    plat::testing::SetBundleExecutable(Path("X.bundle/Contents/Linux/libX.so"));
    const auto bundle = Bundle::Containing(nullptr);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Executable(), Path("X.bundle/Contents/Linux/libX.so"));
    EXPECT_EQ(bundle->ExecutableDirectory(), Path("X.bundle/Contents/Linux"));
    EXPECT_EQ(bundle->Path(), Path("X.bundle"));
    EXPECT_EQ(bundle->ResourcesDirectory(), Path("X.bundle/Contents/Resources"));

    // No resources folder yet.
    EXPECT_FALSE(bundle->ResourceFile());
    // The first "*.rsrc" file by name; folders and other files do not count.
    Write("X.bundle/Contents/Resources/b.rsrc", Bytes(""));
    // Both a.txt and the folder 0.rsrc sort ahead of b.rsrc, so either would win if the extension
    // or the file type were ignored.
    Write("X.bundle/Contents/Resources/a.txt", Bytes(""));
    Write("X.bundle/Contents/Resources/0.rsrc/inside", Bytes(""));
    EXPECT_EQ(bundle->ResourceFile(), Path("X.bundle/Contents/Resources/b.rsrc"));
    // Added after the first lookup, yet it is found, so the folder must be read again on a later
    // call.
    Write("X.bundle/Contents/Resources/a.rsrc", Bytes(""));
    EXPECT_EQ(bundle->ResourceFile(), Path("X.bundle/Contents/Resources/a.rsrc"));
}

// A bundle found by its folder, as the ones a bundle carries in its private
// frameworks folder are.
TEST_F(BundleTest, FoundByItsFolder)
{
    plat::testing::SetMainBundleExecutable(Path("Host.app/Contents/Linux/host"));
    const auto main = Bundle::Main();
    // Cleared as soon as the bundle is taken. The bundle keeps its own path, so the checks below
    // still hold.
    plat::testing::SetMainBundleExecutable(std::nullopt);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Path(), Path("Host.app"));
    EXPECT_EQ(main->PrivateFrameworksDirectory(), Path("Host.app/Contents/Frameworks"));

    const std::string folder = Path("Host.app/Contents/Frameworks/H.framework");
    EXPECT_FALSE(Bundle::AtPath(folder)) << "no folder";
    Write("Host.app/Contents/Frameworks/H.framework/Contents/Linux/notes.txt", Bytes(""));
    EXPECT_FALSE(Bundle::AtPath(folder)) << "no shared object";
    // Plain text is enough for AtPath, which picks libH.so over libZ.so without loading it. The
    // load then has to fail cleanly.
    Write("Host.app/Contents/Frameworks/H.framework/Contents/Linux/libH.so", Bytes("not an object"));
    Write("Host.app/Contents/Frameworks/H.framework/Contents/Linux/libZ.so", Bytes(""));
    const auto framework = Bundle::AtPath(folder);
    ASSERT_TRUE(framework);
    EXPECT_EQ(framework->Executable(), folder + "/Contents/Linux/libH.so");
    EXPECT_EQ(framework->Path(), folder);
    EXPECT_FALSE(framework->LoadExecutable());
    EXPECT_FALSE(framework->IsExecutableLoaded());
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are for the comparison. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The resource file the build packed from resources/ is where the bundle
// looks, and holds what the manifest lists.
TEST_F(BundleTest, PackedResourceFileIsFoundAndRead)
{
    // The macro is a string literal, joined to the rest of the path at compile time.
    plat::testing::SetBundleExecutable(DRAVON_BUNDLE_DIR "/Contents/Linux/libElectricImage.so");
    const auto bundle = Bundle::Containing(nullptr);
    ASSERT_TRUE(bundle);
    const auto path = bundle->ResourceFile();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, DRAVON_BUNDLE_DIR "/Contents/Resources/ElectricImage.rsrc");

    // A number above 0 means the file is open. It also becomes the current file, where the lookups
    // below start.
    const plat::res::RefNum file = plat::res::OpenResFile(*path);
    ASSERT_GT(file, 0) << plat::res::ResError();
    plat::res::Handle marker = plat::res::GetResource(MakeResType("Drvn"), 0);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(plat::res::HomeResFile(marker), file);
    EXPECT_EQ(Contents(marker), FileText(DRAVON_RESOURCES_SOURCE_DIR "/Dravon.txt"));

    // The calls with a 1 in their name stay in the current file, and their indexes start at 1.
    ASSERT_EQ(plat::res::Count1Resources(MakeResType("Yrlt")), 1);
    EXPECT_EQ(Contents(plat::res::Get1IndResource(MakeResType("Yrlt"), 1)),
              FileText(DRAVON_RESOURCES_SOURCE_DIR "/strings/Dravon.yrlt"));
}

} // namespace
