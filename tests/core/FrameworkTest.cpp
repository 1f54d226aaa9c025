#include "core/Framework.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/CReporter.h"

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

} // namespace
} // namespace Dravon
