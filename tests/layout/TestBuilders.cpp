/*
 * Supplies the builders, panes and windows that layout tests evaluate against, and the counters
 * they inspect. The builders are static objects that enter their names in a shared map when
 * constructed and count SetGlobals calls there. Panes and windows keep live counts through their
 * constructors and destructors, and the probe builder forwards its view to whichever callback is
 * set at that moment.
 */
#include "TestBuilders.h"

#include <map>

#include "controls/CEditNumber.h"
#include "controls/CPushButton.h"
#include "controls/CStaticText.h"

namespace Dravon::test {
namespace {

int gLivePanes = 0;
int gLiveWindows = 0;
Probe gProbe;
Probe gCalculateProbe;
// The class name whose builder is building right now.
std::string gBuilding;

// The map is created on first use, so it exists by the time a static builder's constructor writes
// to it.
std::map<std::string, int>& Counts()
{
    static std::map<std::string, int> counts;
    return counts;
}

// A pane builder under a name, building test panes.
class PaneBuilder : public CPaneBuilder<TestPane> {
public:
    // Entering a zero makes the name appear in GlobalsCounts even before its first SetGlobals
    // call.
    explicit PaneBuilder(char const* name) : CPaneBuilder<TestPane>(name), mName(name) { Counts()[mName] = 0; }

    void SetGlobals(CExpressView& view) override
    {
        ++Counts()[mName];
        if (mName == "TestPane")
            view.SetGlobal_num32("kTest_Answer", 42);
    }
    CView* Build(CView& parent, CExpressView& view) override
    {
        // The pane's constructor receives no class name, so it is left in gBuilding, which
        // TestPane copies while it is being constructed.
        gBuilding = mName;
        return CPaneBuilder<TestPane>::Build(parent, view);
    }

private:
    std::string mName;
};

class WindowBuilder : public CWindowBuilder<TestWindow> {
public:
    explicit WindowBuilder(char const* name) : CWindowBuilder<TestWindow>(name), mName(name)
    {
        Counts()[mName] = 0;
    }

    void SetGlobals(CExpressView&) override { ++Counts()[mName]; }

private:
    std::string mName;
};

class ProbeBuilder : public CPaneBuilderBase {
public:
    ProbeBuilder() : CPaneBuilderBase("TestProbe") { Counts()["TestProbe"] = 0; }

    void SetGlobals(CExpressView&) override { ++Counts()["TestProbe"]; }
    void Calculate(CExpressView& view) override
    {
        if (gCalculateProbe)
            gCalculateProbe(view);
    }
    CView* Build(CView&, CExpressView& view) override
    {
        // Calling an empty std::function would throw, so a statement without a probe set does
        // nothing.
        if (gProbe)
            gProbe(view);
        return nullptr;
    }
};

PaneBuilder gTestPane("TestPane");
PaneBuilder gTestRow("TestRow");
WindowBuilder gTestWindow("TestWindow");
WindowBuilder gDialog("PDialog");
ProbeBuilder gProbeBuilder;

} // namespace

TestPane::TestPane(CView& parent, CExpressView& view) : CPane(parent, view), mClassName(gBuilding)
{
    ++gLivePanes;
}

TestPane::~TestPane() { --gLivePanes; }

int TestPane::LiveCount() { return gLivePanes; }

TestWindow::TestWindow(CExecutable* owner, CExpressView& view) : CWindow(owner, view) { ++gLiveWindows; }

TestWindow::~TestWindow() { --gLiveWindows; }

int TestWindow::LiveCount() { return gLiveWindows; }

void SetProbe(Probe probe) { gProbe = std::move(probe); }

void SetCalculateProbe(Probe probe) { gCalculateProbe = std::move(probe); }

std::vector<GlobalsCount> GlobalsCounts()
{
    std::vector<GlobalsCount> counts;
    for (auto const& [name, count] : Counts())
        counts.push_back(GlobalsCount{name, count});
    return counts;
}

void ResetGlobalsCounts()
{
    // Counts are zeroed and not erased, so every builder stays listed.
    for (auto& [name, count] : Counts())
        count = 0;
}

std::string ClassOf(CView const* view)
{
    // The first cast that succeeds decides, so a class has to be tested before any of its bases. A
    // null view fails all the casts and gives an empty string.
    auto const* pane = dynamic_cast<TestPane const*>(view);
    if (pane)
        return pane->ClassName();
    if (dynamic_cast<CEditNumber const*>(view))
        return "CEditNumber";
    if (dynamic_cast<CEditString const*>(view))
        return "CEditString";
    if (dynamic_cast<CPushButton const*>(view))
        return "CPushButton";
    return dynamic_cast<CStaticText const*>(view) ? "CStaticText" : std::string();
}

} // namespace Dravon::test
