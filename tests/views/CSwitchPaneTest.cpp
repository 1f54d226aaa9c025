// Switch and case panes: cases found by id, index and position among the
// children that are cases, showing one case, the case a layout names shown
// when the tree is initialised, and localised titles.

#include "views/CSwitchPane.h"

#include <memory>

#include <gtest/gtest.h>

#include "layout/CExpressView.h"
#include "support/Text.h"
#include "views/CCasePane.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

// A switch with the children case "One", a plain pane "Plain", case "Two"
// and case "Three".
class CSwitchPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sw = new CSwitchPane(root, CRectL(0, 0, 100, 80), 0, 0, CObjID("Test/Switch"), CObjID());
        one = new CCasePane(*sw, CRectL(0, 0, 100, 80), 0, 0, CObjID("One"), CString("1"));
        plain = new CPane(*sw, CRectL(0, 0, 10, 10), 0, 0, CObjID("Plain"));
        two = new CCasePane(*sw, CRectL(0, 0, 100, 80), 0, 0, CObjID("Two"), CString("2"));
        three = new CCasePane(*sw, CRectL(0, 0, 100, 80), 0, 0, CObjID("Three"), CString("3"));
    }

    // Which of the cases show, as "1", "2" and "3"; and the plain pane.
    std::string Shown() const
    {
        std::string shown;
        for (CCasePane const* c : {one, two, three})
            shown += c->IsShown() ? test::Text(c->Title()) : "";
        return shown;
    }

    test::Root root;
    CSwitchPane* sw = nullptr;
    CCasePane* one = nullptr;
    CPane* plain = nullptr;
    CCasePane* two = nullptr;
    CCasePane* three = nullptr;
};

// Only cases count; 0 means none; the null id names none.
TEST_F(CSwitchPaneTest, FindsCasesAmongTheChildren)
{
    EXPECT_EQ(sw->GetCaseCount(), 3u);
    struct Case {
        unsigned int n;
        CCasePane* at;
    } const cases[] = {{0, nullptr}, {1, one}, {2, two}, {3, three}, {4, nullptr}};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.n);
        EXPECT_EQ(sw->GetCaseByPosition(k.n), k.at);
        EXPECT_EQ(sw->GetCaseByIndex(k.n), k.at);
        EXPECT_EQ(sw->CaseIndexToID(k.n), k.at ? k.at->ID() : CObjID());
        if (k.at)
            EXPECT_EQ(sw->CaseIDToIndex(k.at->ID()), k.n);
    }
    EXPECT_EQ(sw->CaseIDToIndex(CObjID()), 0u);
    EXPECT_EQ(sw->CaseIDToIndex(CObjID("Plain")), 0u) << "no case";
    EXPECT_EQ(sw->GetCaseByID(CObjID("Plain")), nullptr);
    EXPECT_EQ(sw->GetCaseByID(CObjID()), nullptr);
    EXPECT_EQ(sw->GetCaseByID(CObjID("Three")), three);
    EXPECT_TRUE(sw->IsTargetView());
    EXPECT_TRUE(one->IsTargetView());
}

// One case shows; the plain pane between cases is neither counted nor
// touched.
TEST_F(CSwitchPaneTest, ShowsOneCaseByIndexOrID)
{
    sw->SetCaseIndex(2);
    EXPECT_EQ(Shown(), "2");
    EXPECT_TRUE(plain->IsShown());
    EXPECT_EQ(sw->GetCaseID(), CObjID("Two"));
    EXPECT_EQ(sw->GetCasePane(), two);
    EXPECT_EQ(sw->GetCaseIndex(), 2u);

    struct Case {
        char const* name;
        void (*choose)(CSwitchPane&);
        char const* shown;
        CObjID current;
    } const cases[] = {
        {"by id", [](CSwitchPane& s) { s.SetCaseID(CObjID("Three")); }, "3", CObjID("Three")},
        {"index 1", [](CSwitchPane& s) { s.SetCaseIndex(1); }, "1", CObjID("One")},
        {"index 0", [](CSwitchPane& s) { s.SetCaseIndex(0); }, "", CObjID()},
        {"past the last", [](CSwitchPane& s) { s.SetCaseIndex(4); }, "", CObjID()},
        {"null id", [](CSwitchPane& s) { s.SetCaseID(CObjID()); }, "", CObjID()},
        {"no such case", [](CSwitchPane& s) { s.SetCaseID(CObjID("Plain")); }, "", CObjID()},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        sw->SetCaseIndex(2);
        plain->Hide();
        k.choose(*sw);
        EXPECT_EQ(Shown(), k.shown);
        EXPECT_EQ(sw->GetCaseID(), k.current);
        EXPECT_FALSE(plain->IsShown()) << "left alone";
        plain->Show();
    }

    // Two cases of one id both show.
    three->ID(CObjID("One"));
    sw->SetCaseID(CObjID("One"));
    EXPECT_EQ(Shown(), "13");
}

// The case "case_id" names shows once the tree is initialised; a name no
// case has hides them all.
TEST_F(CSwitchPaneTest, ShowsTheLayoutsCaseWhenInitialised)
{
    struct Case {
        char const* caseID;
        char const* shown;
    } const cases[] = {{"'B'", "B"}, {"'C'", "C"}, {"'Nowhere'", ""}};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.caseID);
        test::Root tree(CRectL(0, 0, 200, 100));
        std::string const layout = std::string("CSwitchPane(width: 100, height: 60, case_id: ") + k.caseID
                                   + ") { CCasePane(view_id: 'A', title: 'a'); CPane(width: 5, height: 5); "
                                     "CCasePane(view_id: 'B', title: 'b'); CCasePane(view_id: 'C', title: 'c'); }";
        auto* const built = dynamic_cast<CSwitchPane*>(MakeLyxaPane(layout.c_str(), tree, nullptr));
        ASSERT_NE(built, nullptr);
        tree.InitializeHierarchy();
        std::string shown;
        for (char const* id : {"A", "B", "C"}) {
            auto* const c = dynamic_cast<CCasePane*>(built->FindChildPane(CObjID(id), false));
            ASSERT_NE(c, nullptr);
            shown += c->IsShown() ? id : "";
        }
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(built->GetCaseID(), *k.shown ? CObjID(k.shown) : CObjID());
        EXPECT_TRUE(built->IsTargetView());
    }
}

// A title that is a localisation key is its text; others stay.
TEST_F(CSwitchPaneTest, CaseTitlesAreLocalised)
{
    auto* const coded = new CCasePane(*sw, CRectL(), 0, 0, CObjID(), CString("$$$/Test/Switch/Page=Colours"));
    EXPECT_EQ(test::Text(coded->Title()), "Colours");
    auto* const laid = dynamic_cast<CCasePane*>(
        MakeLyxaPane("CCasePane(title: '$$$/Test/Switch/Other=Sizes');", *sw, nullptr));
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(test::Text(laid->Title()), "Sizes");
    laid->SetTitle(CString("Plain"));
    EXPECT_EQ(test::Text(laid->Title()), "Plain");
}

} // namespace
} // namespace Dravon
