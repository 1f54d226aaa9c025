#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/CWindowBuilder.h"
#include "views/CPane.h"
#include "windows/CWindow.h"

namespace Dravon::test {

// A pane that remembers the class name it was built under and counts the
// live ones, so a test sees what an evaluation left behind.
class TestPane : public CPane {
public:
    using Inherited = CPane;

    TestPane(CView& parent, CExpressView& view);
    ~TestPane() override;

    std::string const& ClassName() const { return mClassName; }
    static int LiveCount();

private:
    std::string mClassName;
};

// A window built from a layout, counted like the test panes.
class TestWindow : public CWindow {
public:
    using Inherited = CWindow;

    TestWindow(CExecutable* owner, CExpressView& view);
    ~TestWindow() override;

    static int LiveCount();
};

// The builders the tests register: "TestPane" and "TestRow" build
// TestPanes; "TestWindow" and "PDialog" build TestWindows. "TestProbe"
// builds nothing: it hands the layout context to the probe (while its
// statement is built) and answers null.
//
// Each builder counts its SetGlobals calls; "TestPane"'s defines
// "kTest_Answer" 42.
// SetCalculateProbe's probe runs in "TestProbe"'s Calculate (while a layout
// is measured or built in a context), where the statement's scope is
// writable.
using Probe = std::function<void(CExpressView&)>;
void SetProbe(Probe probe);
void SetCalculateProbe(Probe probe);

// The SetGlobals calls of each test builder since the last reset, by name.
struct GlobalsCount {
    std::string name;
    int count;
};
std::vector<GlobalsCount> GlobalsCounts();
void ResetGlobalsCounts();

// The name a test pane was built under, "CStaticText" for a label,
// "CPushButton" for a push button; else "".
std::string ClassOf(CView const* view);

} // namespace Dravon::test
