#pragma once

#include "core/CService.h"
#include "core/VirtualHeapFixture.h"
#include "host/CImagrixExport.h"
#include "host/ScriptedExport.h"
#include "plat/testing/Alert.h"
#include "testhost/HostServices.h"

namespace Dravon::test {

// The stand-in editor's side of an export call: the record over the host
// services, and the entry called by plug-in index.
class ExportTest : public testing_support::VirtualHeapTest {
protected:
    ExportTest()
    {
        UseVolumes({Volume("volume", 100 * testing_support::kGiB),
                    TemporaryVolume(100 * testing_support::kGiB)});
        // The log and both scripts outlive a fixture, so leftovers of an earlier test are cleared
        // first.
        gExportLog.clear();
        gExportScript = nullptr;
        gBaseExportScript = nullptr;
        record.maxData = 1000;
        record.handleProcs = &services.HandleTable();
        record.propertyProcs = &services.PropertyTable();
        record.resourceProcs = &services.ResourceTable();
        record.sSPBasic = &services.BasicSuite();
        record.plugInRef = services.PluginRef();
        record.hostSig = kImagrixHostSignature;
    }
    // Every test ends its export run while its host lives.
    ~ExportTest() override
    {
        gExportScript = nullptr;
        gBaseExportScript = nullptr;
        EXPECT_EQ(CImagrixExport::Get(), nullptr);
        EXPECT_FALSE(FrameworkRunning());
    }

    short Call(short selector, int index = kExportTestIndex)
    {
        short result = 0;
        CImagrixExport::Entry(selector, &record, &data, &result, index);
        return result;
    }
    short About(int index = kExportTestIndex)
    {
        short result = 0;
        // About uses a different record behind the same parameter, so the selector decides how the
        // pointer may be read.
        CImagrixExport::Entry(kExportSelectorAbout, reinterpret_cast<ExportRecord*>(&services.About()), &data,
                              &result, index);
        return result;
    }

    static bool FrameworkRunning() { return CService::gStack != nullptr; }
    // Null when no export is live or the live one is of another class.
    static ScriptedExport* Live() { return dynamic_cast<ScriptedExport*>(CImagrixExport::Get()); }

    testhost::HostServices services;
    ExportRecord record {};
    void* data = nullptr;
    plat::testing::AlertRecorder alerts;
};

} // namespace Dravon::test
