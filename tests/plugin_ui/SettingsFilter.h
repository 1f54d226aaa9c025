#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "core/CFlags.h"
#include "core/CProcess.h"
#include "core/CService.h"
#include "core/CString.h"
#include "core/Framework.h"
#include "host/PFilter.h"
#include "host/PSettings.h"
#include "plat/testing/FileSandbox.h"
#include "plugin_ui/PDialog.h"
#include "support/WindowRoot.h"

namespace Project::test {

// A filter's settings of two fields, each named by a bit of the field mask.
class TwoSettings : public PSettings {
public:
    enum : unsigned int { kAmount = 0x1, kRadius = 0x2 };

    TwoSettings(int amount = 0, int radius = 0)
        : amount(amount),
          radius(radius)
    {
    }

    void CopyFields(PSettings const& source, Dravon::CFlags<unsigned int> const& fields) override
    {
        auto const& from = dynamic_cast<TwoSettings const&>(source);
        if (fields.Get() & kAmount)
            amount = from.amount;
        if (fields.Get() & kRadius)
            radius = from.radius;
    }
    std::unique_ptr<PSettings> Clone() const override { return std::make_unique<TwoSettings>(*this); }

    int amount;
    int radius;
};

// A filter with those settings whose dialog the test makes; it filters
// nothing and keeps no preferences of its own.
class SettingsFilter : public PFilter {
public:
    void PortedFilterEntry(short, FilterRecord*, void**, short* result) override { *result = 0; }
    PDialog* GetProjectDialog() override { return makeDialog ? makeDialog() : nullptr; }
    void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) override
    {
        regPath = "Settings Test";
        fileName = "Settings Test Prefs.qzp";
    }
    PSettings* GetSettings() override { return &settings; }
    TwoSettings& Settings() { return settings; }

    std::function<PDialog*()> makeDialog;

private:
    TwoSettings settings {10, 3};
};

// Each test with the framework started, a sandbox for the preferences, and
// such a filter as the current process.
class SettingsFilterTest : public Dravon::test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::filesystem::create_directories(sandbox.path("home/.config"));
        Dravon::DravonInitialize();
        filter = std::make_unique<SettingsFilter>();
        Dravon::CProcess::SetCurrent(filter.get());
    }
    void TearDown() override
    {
        filter.reset();
        Dravon::CService::DisposeAll();
        UITest::TearDown();
    }

    plat::testing::FileSandbox sandbox;
    std::unique_ptr<SettingsFilter> filter;
};

} // namespace Project::test
