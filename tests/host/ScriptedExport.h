#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CReporter.h"
#include "host/PExport.h"

// The export plug-in factory of the host tests, in place of the bundle's
// (ScriptedExport.cpp defines CImagrixExport::Create, which gives no object
// in this configuration): kExportTestIndex makes a Project export whose
// exporter the test scripts, kBaseExportIndex an export that keeps every
// hook of the base, every other index none.
namespace Dravon::test {

constexpr int kExportTestIndex = 201;
constexpr int kBaseExportIndex = 202;
constexpr int kNoExport = 30;

// What the scripted exports did, in order.
extern std::vector<std::string> gExportLog;

// A Project export whose exporter answers `results` by selector (0 when
// not scripted); its life, the exporter's calls and About are logged. It
// makes a service (the reporter), so that the framework it runs in shows.
class ScriptedExport : public Project::PExport {
public:
    ScriptedExport()
    {
        gExportLog.push_back("made");
        CReporter::Get(true);
    }
    ~ScriptedExport() override { gExportLog.push_back("deleted"); }

    std::function<short(short)> exporter = [](short) -> short { return 0; };
    std::function<void()> about = [] {};

    void PortedExportEntry(short selector, ExportRecord* record, void** data, short* result) override
    {
        gExportLog.push_back("export " + std::to_string(selector));
        seenRecord = record;
        seenData = data;
        *result = exporter(selector);
    }
    void GetPreferenceFilePathStrings(CString& regPath, CString& fileName) override
    {
        regPath = "Export Test";
        fileName = "Export Test Prefs.qzp";
    }
    Project::PDialog* GetProjectDialog() override { return nullptr; }
    void DoAboutBox() override
    {
        gExportLog.push_back("about");
        about();
    }

    ExportRecord* seenRecord = nullptr;
    void** seenData = nullptr;
};

// An export with the base's hooks and its memory split, which the test may
// change.
class BaseExport : public CImagrixExport {
public:
    BaseExport() : CImagrixExport(0, 0) { gExportLog.push_back("made base"); }
    ~BaseExport() override { gExportLog.push_back("deleted base"); }

    std::function<bool(unsigned int, unsigned int&, unsigned int&)> configureMemory;
    bool ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin) override
    {
        return configureMemory ? configureMemory(total, buffers, plugin)
                               : CImagrixExport::ConfigureMemory(total, buffers, plugin);
    }
};

// Applied to the next object the factory makes.
extern std::function<void(ScriptedExport&)> gExportScript;
extern std::function<void(BaseExport&)> gBaseExportScript;

} // namespace Dravon::test
