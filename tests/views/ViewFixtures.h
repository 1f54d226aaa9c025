#pragma once

// Views for the view tree's tests: a root that is seen and capable as a
// window makes it, and panes that log what happens to them.

#include <string>
#include <vector>

#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon::test {

using Log = std::vector<std::string>;

// A view's frame in its enclosure.
inline CRectL FrameOf(CView const& view)
{
    CRectL frame;
    view.GetEnclosureView(frame);
    return frame;
}

// The root of a tree outside any window, seen and capable as a window makes
// its root.
class Root : public CView {
public:
    explicit Root(CRectL const& frame = CRectL(0, 0, 200, 100), unsigned int options = 0)
        : CView(nullptr, nullptr, frame, options, 0, 0, 0, CObjID())
    {
        SetSeen(true);
        SetCapable(true);
    }
    using CView::SetStateBits;
};

// A pane that logs, under its name, its hooks and its end.
class LoggingPane : public CPane {
public:
    LoggingPane(CView& parent, CRectL const& frame, Log& log, std::string name, unsigned int options = 0,
                unsigned int binding = 0)
        : CPane(parent, frame, options, binding, CObjID(name.c_str())), mLog(log), mName(std::move(name))
    {
    }
    ~LoggingPane() override { mLog.push_back(mName + " deleted"); }

    void MouseLeave() override { mLog.push_back(mName + " leave"); }
    std::string const& Name() const { return mName; }
    using CView::SetStateBits;

protected:
    void DoShow() override { mLog.push_back(mName + " show"); }
    void DoHide() override { mLog.push_back(mName + " hide"); }
    void DoEnable() override { mLog.push_back(mName + " enable"); }
    void DoDisable() override { mLog.push_back(mName + " disable"); }
    void DoActivate() override { mLog.push_back(mName + " activate"); }
    void DoDeactivate() override { mLog.push_back(mName + " deactivate"); }
    void DoMinimize() override { mLog.push_back(mName + " minimize"); }
    void DoMaximize() override { mLog.push_back(mName + " maximize"); }
    void DoNormalize() override { mLog.push_back(mName + " normalize"); }
    void InitializeView() override { mLog.push_back(mName + " initialize"); }

private:
    Log& mLog;
    std::string mName;
};

} // namespace Dravon::test
