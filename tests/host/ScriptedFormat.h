#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CReporter.h"
#include "host/CImagrixFormat.h"

// The format plug-in factory of the host tests, in place of the bundle's
// (ScriptedFormat.cpp defines CImagrixFormat::Create): index 6 is the real
// ElectricImage object, kTestIndex a format object the test scripts, every
// other index has none. The entries below call the dispatcher with those
// indices, as the bundle's entries do with theirs.
namespace Dravon::test {

constexpr int kElectricImage = 6;
constexpr int kTestIndex = 100;
constexpr int kNoPlugin = 0;

// What the scripted objects did, in order.
extern std::vector<std::string> gLog;

// A format object whose hooks the test scripts; its life and every hook are
// logged.
class ScriptedFormat : public CImagrixFormat {
public:
    ScriptedFormat() : CImagrixFormat(0, 0) { gLog.push_back("made"); }
    ~ScriptedFormat() override { gLog.push_back("deleted"); }

    std::function<bool()> prepareMemory = [] { return true; };
    std::function<bool()> prepare = [] { return true; };
    std::function<bool()> start = [] { return true; };
    std::function<void()> finish = [] {};
    std::function<bool()> filterFile = [] { return true; };
    std::function<void()> unload = [] {};
    std::function<void()> initializeUI = [] {};

    bool DoPrepareMemory() override { return Logged("prepare memory", prepareMemory); }
    bool DoReadPrepare() override { return Logged("read prepare", prepare); }
    bool DoReadStart() override { return Logged("read start", start); }
    bool DoReadContinue() override { return Logged("read continue", std::function<bool()>([] { return true; })); }
    void DoReadFinish() override { Logged("read finish", finish); }
    bool DoFilterFile() override { return Logged("filter file", filterFile); }
    void DoLoad(bool persistent) override
    {
        gLog.push_back(persistent ? "load persistent" : "load");
        CReporter::Get(true);
    }
    void DoUnload(bool persistent) override
    {
        gLog.push_back(persistent ? "unload persistent" : "unload");
        unload();
    }
    void InitializeUI(PropertyProcs const* procs) override
    {
        CImagrixFormat::InitializeUI(procs);
        initializeUI();
    }

private:
    static bool Logged(char const* name, std::function<bool()> const& hook)
    {
        gLog.push_back(name);
        return hook();
    }
    static void Logged(char const* name, std::function<void()> const& hook)
    {
        gLog.push_back(name);
        hook();
    }
};

// Applied to the next scripted object the factory makes.
extern std::function<void(ScriptedFormat&)> gScript;

void ScriptedEntry(short selector, FormatRecord* record, void** data, short* result);
void ElectricImageEntry(short selector, FormatRecord* record, void** data, short* result);
void NoPluginEntry(short selector, FormatRecord* record, void** data, short* result);

} // namespace Dravon::test
