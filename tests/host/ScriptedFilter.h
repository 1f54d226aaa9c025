#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CReporter.h"
#include "host/CImagrixFilter.h"

// The filter plug-in factory of the host tests, in place of the bundle's
// (ScriptedFilter.cpp defines CImagrixFilter::Create, which gives no object
// in this configuration): kFilterTestIndex makes a filter object the test
// scripts, every other index none. The entries below call the dispatcher
// with those indices, as the bundle's entries do with theirs.
namespace Dravon::test {

constexpr int kFilterTestIndex = 101;
constexpr int kNoFilter = 7;

// What the scripted filters did, in order.
extern std::vector<std::string> gFilterLog;

// A filter object whose hooks the test scripts; its life and every hook are
// logged. Hooks left alone answer true (Start included).
class ScriptedFilter : public CImagrixFilter {
public:
    // It makes a service (the reporter), so that the framework it runs in
    // shows.
    ScriptedFilter() : CImagrixFilter(0, 0)
    {
        gFilterLog.push_back("made");
        CReporter::Get(true);
    }
    ~ScriptedFilter() override { gFilterLog.push_back("deleted"); }

    std::function<bool()> parameters = [] { return true; };
    std::function<bool()> prepareMemory;
    std::function<bool()> prepare = [] { return true; };
    std::function<bool()> start = [] { return true; };
    std::function<bool()> carryOn = [] { return true; };
    std::function<void()> finish = [] {};
    std::function<void()> about = [] {};
    std::function<void()> initializeUI = [] {};
    std::function<bool(unsigned int, unsigned int&, unsigned int&)> configureMemory;
    // The platform window the plug-in's windows belong to.
    plat::ui::Window* ownerWindow = nullptr;
    // The display double: what the host's pixel display would be given.
    std::function<void(CMemoryPixmap const&, CRectL const&, CSystemPort&, int, int, bool, int)> display;

    bool DoParameters() override { return Logged("parameters", parameters); }
    bool DoPrepareMemory() override
    {
        gFilterLog.push_back("prepare memory");
        return prepareMemory ? prepareMemory() : CImagrixFilter::DoPrepareMemory();
    }
    bool DoPrepare() override { return Logged("prepare", prepare); }
    bool DoStart() override { return Logged("start", start); }
    bool DoContinue() override { return Logged("continue", carryOn); }
    void DoFinish() override
    {
        gFilterLog.push_back("finish");
        finish();
    }
    void DoAboutBox() override
    {
        gFilterLog.push_back("about");
        about();
    }
    void InitializeUI(PropertyProcs const* procs) override
    {
        CImagrixFilter::InitializeUI(procs);
        initializeUI();
    }
    bool ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin) override
    {
        return configureMemory ? configureMemory(total, buffers, plugin)
                               : CImagrixFilter::ConfigureMemory(total, buffers, plugin);
    }
    void DisplayModePixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y,
                           bool mask, int mode) override
    {
        if (display)
            display(pixmap, rect, port, x, y, mask, mode);
    }
    plat::ui::Window* OSWindowOwner() const override
    {
        return ownerWindow != nullptr ? ownerWindow : CImagrixFilter::OSWindowOwner();
    }

private:
    static bool Logged(char const* name, std::function<bool()> const& hook)
    {
        gFilterLog.push_back(name);
        return hook();
    }
};

// Applied to the next scripted filter the factory makes.
extern std::function<void(ScriptedFilter&)> gFilterScript;

void ScriptedFilterEntry(short selector, FilterRecord* record, void** data, short* result);
void NoFilterEntry(short selector, FilterRecord* record, void** data, short* result);

} // namespace Dravon::test
