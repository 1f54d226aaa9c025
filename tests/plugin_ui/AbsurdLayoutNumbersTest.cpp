// Every view class a layout text can name, built with each integer key its
// builder reads set in turn to an absurd number: the view is built or
// refused, then its window draws it and the scripted user clicks it, with
// no sanitizer report and no hang. The classes come from the builder
// registry and the keys from what each builder asks of its statement, so a
// new class or key is covered as soon as it exists.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/PopupFixtures.h"
#include "core/CException.h"
#include "core/PlatformGeometry.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilderBase.h"
#include "layout/CViewBuilderBase.h"
#include "layout/CWindowBuilderBase.h"
#include "views/CPane.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

using plat::testing::User;

// The numbers each key takes in turn, as the layout language writes them:
// 0, -1, INT_MIN, INT_MAX and 10^9 (a count or size far beyond a screen).
char const* const kAbsurd[] = {"0", "-1", "-2147483647 - 1", "2147483647", "1000000000"};

// The statement of a class with one key set, or none.
std::string Statement(std::string const& name, std::string const& key = std::string(), char const* value = nullptr)
{
    return name + "(" + (key.empty() ? std::string() : key + ": " + value) + ");";
}

class AbsurdLayoutNumbersTest : public test::PopupWindowTest {
protected:
    // The integer keys the builder of the class reads while it builds a
    // plain statement of its class, in the test's window.
    std::vector<std::string> IntegerKeysOf(std::string const& name)
    {
        std::set<std::string> keys;
        CExpressView view;
        view.SetIntegerKeyListener([&keys](char const* key) { keys.insert(key); });
        Build(view, Statement(name));
        // And the size every statement gives its view, which the layout
        // context reads for each.
        keys.insert("width");
        keys.insert("height");
        return std::vector<std::string>(keys.begin(), keys.end());
    }

    // Builds the statement (a window of its own for a window class, a pane
    // in the test's window for any other), draws it, has the user click the
    // middle of what shows of it, and lets it go. Refusing is allowed.
    void Build(CExpressView& view, std::string const& text)
    {
        auto* const builder = CViewBuilderBase::GetBuilder(text.substr(0, text.find('(')).c_str());
        try {
            if (dynamic_cast<CWindowBuilderBase*>(builder)) {
                std::unique_ptr<CWindow> const made(view.MakeWindow(text.c_str(), nullptr));
                if (made) {
                    made->Show();
                    DrawAndClick(*made, *made);
                }
            } else {
                std::unique_ptr<CPane> const made(view.MakePane(text.c_str(), window, nullptr));
                if (made)
                    DrawAndClick(window, *made);
            }
        } catch (CException const&) {
            // Refused.
        }
        CPopup::CloseAllPopups(false);
        CNonPollingTracker::gNonPollingTracker.reset();
        User::clear();
    }

    void DrawAndClick(CWindow& shown, CView& view)
    {
        CRectL port;
        shown.GetPortBounds(port);
        shown.InvalidateAll();
        shown.UpdateNow(CRegion(port));
        CRegion visible;
        view.GetVisibleView(visible);
        CRectL const seen = visible.GetBounds();
        CView const& target = visible.IsEmpty() ? static_cast<CView const&>(shown) : view;
        CRectL const at = visible.IsEmpty() ? port : seen;
        User::click(test::ScreenPointOf(target, CPointD(at.left / 2.0 + at.right / 2.0, at.top / 2.0 + at.bottom / 2.0)));
        // A menu the click opens is closed with no choice.
        User::dismissMenu();
        test::WindowEvents::Run(0.1);
        shown.UpdateNow(CRegion(port));
    }
};

TEST_F(AbsurdLayoutNumbersTest, EveryBuilderBuildsOrRefusesEveryExtremeOfEveryIntegerKey)
{
    std::vector<std::string> const names = CViewBuilderBase::RegisteredNames();
    ASSERT_NE(std::find(names.begin(), names.end(), "CStaticImage"), names.end()) << "the classes are registered";
    for (std::string const& name : names) {
        std::vector<std::string> const keys = IntegerKeysOf(name);
        for (std::string const& key : keys) {
            for (char const* absurd : kAbsurd) {
                std::string const text = Statement(name, key, absurd);
                SCOPED_TRACE(text);
                CExpressView view;
                Build(view, text);
            }
        }
    }
}

} // namespace
} // namespace Dravon
