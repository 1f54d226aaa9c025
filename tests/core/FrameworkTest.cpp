#include "core/Framework.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/CReporter.h"
#include "support/ResourceFiles.h"

namespace Dravon {
namespace {

TEST(Framework, Version)
{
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

int gRegistrations = 0;

TEST(Framework, StartUpRegistersTheLayoutClassesLast)
{
    ClassRegistrar const previous = SetClassRegistrar([] {
        ++gRegistrations;
        EXPECT_TRUE(IsMainThread());
    });
    gRegistrations = 0;
    DravonInitialize();
    DravonInitialize();
    EXPECT_EQ(gRegistrations, 2);
    SetClassRegistrar(previous);
    DravonDispose();
}

TEST(Framework, ShutdownDestroysTheServices)
{
    DravonInitialize();
    ASSERT_NE(CReporter::Get(true), nullptr);
    DravonDispose();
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
    short const top = files.Open("top.rsrc", plain);

    DravonDispose();
    DravonInitialize();
    EXPECT_EQ(GetResourceRefNum(), framework);

    // Known until shutdown or a clear: a file opened since does not matter.
    plat::res::ResourceWriter other;
    other.Add(test::kFrameworkMark, 0, "", test::Bytes("other"));
    short const newer = files.Open("newer.rsrc", other);
    DravonInitialize();
    EXPECT_EQ(GetResourceRefNum(), framework);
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

} // namespace
} // namespace Dravon
