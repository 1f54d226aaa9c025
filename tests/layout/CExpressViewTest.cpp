/*
 * Tests how a layout text becomes sizes, panes and windows through a CExpressView. The first tests
 * use a view by itself: its metrics, their codes and their passage through scopes. The next read
 * and write parameters from a callback that gets the view of a running statement, while a view is
 * created or while its size is calculated. The rest build or measure whole layouts from text, a
 * block or a resource. The calculate probe, the process locale and the debug log path are shared
 * state, which the tests that change them put back.
 */
#include "layout/CExpressView.h"

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestBuilders.h"
#include "WithProbe.h"
#include "core/CBlock.h"
#include "core/DebugLog.h"
#include "core/Framework.h"
#include "layout/CExpressionScope.h"
#include "layout/CWindowBuilder.h"
#include "windows/CDialog.h"
#include "plat/res/Resources.h"
#include "support/ResourceFiles.h"
#include "support/TempDir.h"

namespace Dravon {
namespace {

using test::ClassOf;
using test::TestPane;
using test::TestWindow;
using test::WithProbe;

constexpr int kUndefined = CExpressView::kUndefinedMetric;

// The integer of a key of a scope, or "-" when it has none.
std::string IntOf(CExpressionScope const& scope, char const* key)
{
    int value = 0;
    return scope.GetVariable(key, &value) ? std::to_string(value) : "-";
}

TEST(CExpressView, AFreshViewHasNoCodesAndUndefinedMetrics)
{
    CExpressView view;
    // The loop leans on the order of the enumeration: metrics up to kChildVertical hold codes,
    // where 0 means none, and those after it hold sizes, where 0 would be a real size and so
    // cannot stand for unset. A code metric added after kChildVertical would break this split.
    for (int i = 0; i < CExpressView::kMetricCount; ++i)
        EXPECT_EQ(view.GetMetric(CExpressView::EMetric(i)), i <= CExpressView::kChildVertical ? 0 : kUndefined) << i;
    EXPECT_EQ(view.GetGenerator(), nullptr);
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_EQ(view.GetContext(), nullptr);
    EXPECT_FALSE(view.IsMeasuring());
}

TEST(CExpressView, CodeConversionsBothWays)
{
    struct Case {
        int layout;
        int placement;
        int alignment;
    };
    // The view keeps 0 for no code, so its numbers differ from the layout's. Layout placement 0
    // (place_column) becomes 1 and 1 (place_row) becomes 2, while alignments are reordered: 1
    // (align_fill) becomes 4 and 4 (align_left or align_top) becomes 1. The numbers -1, 6 and 7
    // fit neither set and give 0.
    Case const cases[] = {
        {-1, 0, 0}, {0, 1, 0}, {1, 2, 4}, {2, 3, 3}, {3, 0, 5}, {4, 0, 1}, {5, 0, 2}, {6, 0, 0}, {7, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(CExpressView::IntToPlacement(c.layout), c.placement);
        EXPECT_EQ(CExpressView::IntToAlignment(c.layout, true), c.alignment);
        EXPECT_EQ(CExpressView::IntToAlignment(c.layout, false), c.alignment);
        // The way back is checked for real codes alone, since several layout numbers share the
        // code 0: -1, 3 and 4 are all without a placement, so 0 cannot lead back to one of them.
        if (c.placement != 0)
            EXPECT_EQ(CExpressView::PlacementToInt(ELyxaPlacement(c.placement)), c.layout);
        if (c.alignment != 0)
            EXPECT_EQ(CExpressView::AlignmentToInt(ELyxaAlignment(c.alignment), true), c.layout);
    }
    // Unknown codes fall back to 0. For a placement that is also the number of a column, so the
    // result does not tell the two apart.
    EXPECT_EQ(CExpressView::PlacementToInt(ELyxaPlacement(4)), 0);
    EXPECT_EQ(CExpressView::AlignmentToInt(ELyxaAlignment(6), false), 0);
}

TEST(CExpressView, MetricsReadFromAndWrittenToScopes)
{
    // A row fills a scope with given, reads it into a view, checks one metric and writes the view
    // out again; "-" in written means that the key must be missing there.
    struct Case {
        char const* name;
        std::vector<std::pair<char const*, int>> given;
        CExpressView::EMetric metric;
        int read;
        std::vector<std::pair<char const*, std::string>> written;
    };
    // A side can be read under two names but is written under one: outset_left 1 comes back as
    // left_outset 1, while outset 3 fills the other three sides. With both names present,
    // outset_top 4 beats top_outset 9. outset_width 4 stands for left and right together, yet an
    // explicit right_outset 9 stays, so left 4 and right 9 are written. Codes are converted both
    // ways, as placement 1 to 2 and back to 1.
    Case const cases[] = {
        {"row placement", {{"placement", 1}}, CExpressView::kPlacement, 2, {{"placement", "1"}}},
        {"column placement", {{"placement", 0}}, CExpressView::kPlacement, 1, {{"placement", "0"}}},
        {"placement not given", {{"width", 5}}, CExpressView::kPlacement, 0, {{"placement", "-"}, {"width", "5"}}},
        {"unknown placement is not written", {{"placement", 7}}, CExpressView::kPlacement, 0, {{"placement", "-"}}},
        {"fill", {{"horizontal", 1}}, CExpressView::kHorizontal, 4, {{"horizontal", "1"}}},
        {"no alignment", {{"horizontal", 0}}, CExpressView::kHorizontal, 0, {{"horizontal", "-"}}},
        {"alignment out of range", {{"vertical", 6}}, CExpressView::kVertical, 0, {{"vertical", "-"}}},
        {"child bottom", {{"child_vertical", 5}}, CExpressView::kChildVertical, 2, {{"child_vertical", "5"}}},
        {"outset spread, one side explicit",
         {{"outset", 3}, {"outset_left", 1}},
         CExpressView::kOutsetLeft,
         1,
         {{"outset", "3"}, {"left_outset", "1"}, {"top_outset", "3"}, {"right_outset", "3"}, {"bottom_outset", "3"}}},
        {"second outset name", {{"left_outset", 2}}, CExpressView::kOutsetLeft, 2, {{"left_outset", "2"}}},
        {"first outset name wins", {{"outset_top", 4}, {"top_outset", 9}}, CExpressView::kOutsetTop, 4,
         {{"top_outset", "4"}, {"outset_top", "-"}}},
        {"width outset against an explicit right",
         {{"outset_width", 4}, {"right_outset", 9}},
         CExpressView::kOutsetWidth,
         4,
         {{"left_outset", "4"}, {"right_outset", "9"}, {"top_outset", "-"}, {"outset_width", "-"}}},
        {"height outset", {{"height_outset", 6}}, CExpressView::kOutsetHeight, 6,
         {{"top_outset", "6"}, {"bottom_outset", "6"}}},
        {"plain metric", {{"cushion_x", 7}}, CExpressView::kCushionX, 7, {{"cushion_x", "7"}, {"width", "-"}}},
        {"top inset", {{"top_inset", 14}}, CExpressView::kTopInset, 14, {{"top_inset", "14"}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const read = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
        for (auto const& [key, value] : c.given)
            read->SetVariable(key, value);
        CExpressView view;
        view.ReadMetrics(read.get());
        EXPECT_EQ(view.GetMetric(c.metric), c.read);
        // A second scope is needed because the first still holds the given keys: for placement 7
        // the check for a missing key would find the 7 put there for reading.
        auto const written = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
        view.WriteMetrics(written.get());
        for (auto const& [key, value] : c.written)
            EXPECT_EQ(IntOf(*written, key), value) << key;
    }
}

TEST(CExpressView, ReadingWithoutAScopeResetsTheMetrics)
{
    CExpressView view;
    view.SetMetric(CExpressView::kWidth, 10);
    view.SetMetric(CExpressView::kPlacement, 2);
    view.ReadMetrics(nullptr);
    EXPECT_EQ(view.GetMetric(CExpressView::kWidth), kUndefined);
    EXPECT_EQ(view.GetMetric(CExpressView::kPlacement), 0);
    view.WriteMetrics(nullptr); // nothing to write into
}

TEST(CExpressView, TypedReadsOfTheStatementsParameters)
{
    WithProbe("text: '1.5e1x', three: 3, undefined: 2147483648, name: 'Some/Name', flag: true, negative: -1, "
              "long: 'abcd', icon: 'About.png'",
              [](CExpressView& view) {
                  // Reading stops at the first character that cannot belong to the number: 1.5e1
                  // gives 15 and the x is dropped.
                  EXPECT_EQ(view.Get_floatT("text", 0), 15.0);
                  EXPECT_EQ(view.Get_floatT("three", 0), 3.0);
                  // 2147483648 is the undefined value. The key is present, so the default 7 is not
                  // used and the result is 0; the id reader below likewise ignores its default 9.
                  EXPECT_EQ(view.Get_floatT("undefined", 7), 0.0);
                  EXPECT_EQ(view.Get_floatT("name", 7), 0.0); // no number at its start
                  EXPECT_EQ(double(view.Get_CNumber("three")), 3.0);
                  EXPECT_EQ(view.Get_TObjID("name", CObjID()), CObjID("Some/Name"));
                  EXPECT_EQ(view.Get_TObjID("three", CObjID()), CObjID(3u));
                  EXPECT_EQ(view.Get_TObjID("undefined", CObjID(9u)), CObjID());
                  EXPECT_EQ(view.Get_TItemID("name", CItemID()).Value(), CItemID("Some/Name").Value());
                  EXPECT_EQ(view.Get_TMenuID("name", CMenuID()).Value(), CMenuID("Some/Name").Value());
                  EXPECT_TRUE(view.Get_bool("flag", false));
                  // -1 has its bits all set, so an unsigned read gives the largest value of its
                  // width: 0xFFFFFFFF in 32 bits, 0xFFFF in 16 and 0xFF in 8.
                  EXPECT_EQ(view.Get_unum32("negative", 0), 0xFFFFFFFFu);
                  EXPECT_EQ(view.Get_CFlags8("negative", 0).Get(), 0xFF);
                  EXPECT_EQ(view.Get_CFlags16("negative", 0).Get(), 0xFFFF);
                  // A string is text; an integer is not.
                  EXPECT_STREQ(view.Get_CString("name").AsUTF8(), "Some/Name");
                  EXPECT_STREQ(view.Get_CString("long").AsUTF8(), "abcd");
                  CString kept("kept");
                  // A present key of the wrong type counts as not found and leaves the
                  // out-argument as it was.
                  EXPECT_FALSE(view.Find_CString("three", kept));
                  EXPECT_STREQ(kept.AsUTF8(), "kept");
                  // Absent keys leave the out-argument alone.
                  int number = 11;
                  EXPECT_FALSE(view.Find_num32("absent", number));
                  EXPECT_EQ(number, 11);
                  EXPECT_EQ(view.Get_num32("absent", -4), -4);
                  EXPECT_EQ(double(view.Get_CNumber("absent")), 0.0);
                  CIcon icon;
                  EXPECT_TRUE(view.Find_CIcon("icon", icon));
                  EXPECT_FALSE(view.Find_CIcon("absent", icon));
                  // Writers go to the statement's own scope.
                  EXPECT_FALSE(view.FindGlobal_num32("three", number));
              });
}

TEST(CExpressView, NumbersReadFromTextWhateverTheProcessLocale)
{
    // Passing null asks for the current locale without changing it. The answer is copied because a
    // later setlocale call may overwrite the buffer it points to.
    std::string const saved = std::setlocale(LC_ALL, nullptr);
    // A failed call returns null and leaves the locale as it was, so the skip has nothing to
    // restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    // This locale writes decimals with a comma. Reading must not follow it: '1.5' gives 1.5, and
    // '1,5' stops at the comma and gives 1.
    WithProbe("half: '1.5', comma: '1,5'", [](CExpressView& view) {
        EXPECT_EQ(view.Get_floatT("half", 0), 1.5);
        EXPECT_EQ(double(view.Get_CNumber("half")), 1.5);
        EXPECT_EQ(view.Get_floatT("comma", 0), 1.0);
    });
    // The locale belongs to the whole process, so tests that run later would otherwise inherit it.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CExpressView, OutsideAnEvaluationReadersAnswerDefaultsAndWritersDoNothing)
{
    CExpressView view;
    int value = 5;
    EXPECT_FALSE(view.Find_num32("width", value));
    EXPECT_FALSE(view.FindGlobal_num32("kWin_AllFeatures", value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(view.Get_num32("width", 8), 8);
    EXPECT_EQ(view.GetGlobal_num32("kWin_AllFeatures", 8), 8);
    EXPECT_STREQ(view.Get_CString("text", CString("default")).AsUTF8(), "default");
    view.Set_num32("width", 3);
    view.SetGlobal_num32("width", 3);
    EXPECT_EQ(view.Get_num32("width", 8), 8);
}

TEST(CExpressView, SettersWriteTheStatementAndTheGlobalScope)
{
    // While a statement is calculated its own scope is writable, and what
    // the builder writes (a natural width here) flows into the layout.
    bool ran = false;
    // The probe stays installed until it is replaced. It captures ran by reference, so it must be
    // removed before this function returns.
    test::SetCalculateProbe([&](CExpressView& view) {
        ran = true;
        view.Set_bool("on", true);
        view.Set_TObjID("id", CObjID("Some/Name"));
        view.Set_unum32("big", 0x80000001u);
        EXPECT_EQ(view.Get_num32("on", 0), 1);
        EXPECT_EQ(view.Get_TObjID("id", CObjID()), CObjID("Some/Name"));
        EXPECT_EQ(view.Get_unum32("big", 0), 0x80000001u);
        view.SetGlobal_CFlags32("kGlobal", 0x30);
        EXPECT_EQ(view.GetGlobal_CFlags32("kGlobal", 0).Get(), 0x30u);
        EXPECT_EQ(view.GetGlobal_num32("kTest_Answer", 0), 42); // a builder's constant
        // The probe runs for both statements of the layout below. The one with a height has no
        // width and gets 60; the other keeps its own 7.
        if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
            view.SetMetric(CExpressView::kWidth, 60);
    });
    CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
    // In a row the widths add up and the tallest height counts: 60 + 7 = 67 wide, and 5 high
    // because the second probe has no height.
    EXPECT_EQ(MeasureLyxaPane("TestPane(placement: place_row) { TestProbe(height: 5); TestProbe(width: 7); }",
                              window, nullptr),
              CPointL(67, 5));
    test::SetCalculateProbe(nullptr);
    // Had the probe not run, its expectations would have been skipped unnoticed.
    EXPECT_TRUE(ran);
    // While a view is created there is nothing to write into.
    WithProbe("", [](CExpressView& view) {
        view.Set_num32("later", 1);
        EXPECT_EQ(view.Get_num32("later", 0), 0);
    });
}

TEST(CExpressView, BuilderConstantsAreSeenByTheText)
{
    WithProbe("answer: kTest_Answer + 1", [](CExpressView& view) { EXPECT_EQ(view.Get_num32("answer", 0), 43); });
}

TEST(CExpressView, EveryBuildersSetGlobalsRunsOncePerEvaluation)
{
    // Evaluations made by earlier tests in the same process would otherwise add to the counts.
    test::ResetGlobalsCounts();
    WithProbe("", [](CExpressView&) {});
    auto const counts = test::GlobalsCounts();
    EXPECT_GE(counts.size(), 5u); // the test builders
    for (auto const& count : counts)
        EXPECT_EQ(count.count, 1) << count.name;
}

// The panes below a root, depth first, as "class:id-name" with their frames.
void Describe(CView const& view, std::vector<std::string>& out, int depth)
{
    // A pane is written before its children and indented by two spaces a level. Positions are
    // relative to the parent, so a field at 22,0 in a pane at 0,10 sits 10 below the outer pane's
    // top.
    for (unsigned int i = 0; i < view.ChildCount(); ++i) {
        CPane const* const child = view.GetChild(i);
        CRectL frame;
        child->GetView(frame);
        CPointL const at = child->GetLocation();
        out.push_back(std::string(depth * 2, ' ') + ClassOf(child) + " " + std::to_string(at.x) + "," +
                      std::to_string(at.y) + " " + std::to_string(frame.Width()) + "x" +
                      std::to_string(frame.Height()));
        Describe(*child, out, depth + 1);
    }
}

TEST(CExpressView, MakePaneBuildsNestedStatementsInTextOrder)
{
    CView root;
    // The outer pane is 100 wide as given, and its column adds up to 10 + 8 + 12 = 30 high. The
    // inner row is 20 + 2 + 30 = 52 wide with the spacing, which puts the number field at 22. The
    // static text follows at 10 + 8 = 18. The button's 20 by 8 grows by 6 on each side to 32 by
    // 20.
    CPane* const pane = MakeLyxaPane("TestPane(width: 100, placement: place_column) {"
                                     "  TestRow(width: 40, height: 10);"
                                     "  TestPane(placement: place_row, spacing: 2) {"
                                     "    CPushButton(width: 20, height: 8); CEditNumber(width: 30, height: 8);"
                                     "  }"
                                     "  CStaticText(width: 50, height: 12, view_id: 'Test/Label');"
                                     "}",
                                     root, nullptr);
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> tree;
    Describe(root, tree, 0);
    // The push button's pane reaches 6 beyond the frame the layout gives it.
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "TestPane 0,0 100x30",
                        "  TestRow 0,0 40x10",
                        "  TestPane 0,10 52x8",
                        "    CPushButton -6,-6 32x20", // its frame grown by its outset
                        "    CEditNumber 22,0 30x8",
                        "  CStaticText 0,18 50x12",
                    }));
    EXPECT_EQ(pane->GetChild(2)->ID(), CObjID("Test/Label"));
    // The parent was not initialized, so the panes are not either.
    EXPECT_FALSE(pane->IsInitialized());
}

TEST(CExpressView, PanesMadeIntoAnInitializedParentAreInitialized)
{
    CView root;
    // This must come before the panes are made: they follow the state their parent has at that
    // moment, as the uninitialized parent in the test above shows.
    root.InitializeHierarchy();
    CPane* const pane = MakeLyxaPane("TestPane() { TestPane(); }", root, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsInitialized());
    EXPECT_TRUE(pane->GetChild(0)->IsInitialized());
}

TEST(CExpressView, WhatMakePaneRefuses)
{
    CView root;
    // A root that builds nothing, an unknown class, a null text, a window.
    EXPECT_EQ(MakeLyxaPane("TestProbe();", root, nullptr), nullptr);
    EXPECT_EQ(MakeLyxaPane(nullptr, root, nullptr), nullptr);
    EXPECT_EQ(root.ChildCount(), 0u);
    // A malformed text passes the parser's refusal on, before anything is
    // built.
    EXPECT_THROW(MakeLyxaPane("TestPane() { TestPane(); ", root, nullptr), std::logic_error);
    // The text breaks off after a complete child statement, and even that child must not have been
    // built.
    EXPECT_EQ(root.ChildCount(), 0u);
    // Children of a root that builds nothing go into the parent itself.
    EXPECT_EQ(MakeLyxaPane("CNoSuchClass() { TestPane(); }", root, nullptr), nullptr);
    // A null result does not mean an untouched parent: the TestPane inside the unknown class was
    // added here.
    EXPECT_EQ(root.ChildCount(), 1u);
}

TEST(CExpressView, MakeWindowBuildsTheWindowAndItsContent)
{
    CExpressView view;
    std::unique_ptr<CWindow> const window(view.MakeWindow(
        "TestWindow(width: 200, height: 80, window_title: 'Title') { TestPane(width: 50, height: 20); }", nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TestWindow::LiveCount(), 1);
    EXPECT_STREQ(window->Title().AsUTF8(), "Title");
    EXPECT_NE(window->GetOSWindow(), nullptr);
    EXPECT_TRUE(window->IsInitialized());
    ASSERT_EQ(window->ChildCount(), 1u);
    EXPECT_EQ(ClassOf(window->GetChild(0)), "TestPane");
    EXPECT_TRUE(window->GetChild(0)->IsInitialized());
    CRectL bounds;
    window->GetDesktopBounds(bounds);
    EXPECT_EQ(bounds.Width(), 200);
    EXPECT_EQ(bounds.Height(), 80);
    // The state keeps the layout's size; the places are cleared again.
    CWindowState state;
    window->GetWindowState(state);
    EXPECT_EQ(state.GetSize(), CPointL(200, 80));
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_EQ(view.GetGenerator(), nullptr);
}

TEST(CExpressView, TheFrameworkWindowClassesBuildFromALayout)
{
    struct Case {
        char const* text;
        bool modal;
    };
    // The rows differ in the class name alone, which decides whether the window is modal. No y is
    // given for the position, so it must come out as 0.
    Case const cases[] = {
        {"CWindow(width: 90, height: 40, view_id: 'Test/Window', window_position_x: 7) { TestPane(); }", false},
        {"CDialog(width: 90, height: 40, view_id: 'Test/Window', window_position_x: 7) { TestPane(); }", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        CExpressView view;
        std::unique_ptr<CWindow> const window(view.MakeWindow(c.text, nullptr));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsModal(), c.modal);
        EXPECT_EQ(dynamic_cast<CDialog*>(window.get()) != nullptr, c.modal);
        EXPECT_EQ(window->ID(), CObjID("Test/Window"));
        CWindowState state;
        window->GetWindowState(state);
        EXPECT_EQ(state.GetPosition(), CPointL(7, 0));
        EXPECT_EQ(state.GetSize(), CPointL(90, 40));
        EXPECT_EQ(window->ChildCount(), 1u);
    }
}

TEST(CExpressView, MakeWindowOfAPaneRootGivesNullAndLeavesNothingBehind)
{
    CExpressView view;
    // The root decides the outcome: a pane root gives null even when a window is nested in it, as
    // in the second call.
    EXPECT_EQ(view.MakeWindow("TestPane(width: 10) { TestPane(); }", nullptr), nullptr);
    EXPECT_EQ(view.MakeWindow("TestPane() { TestWindow(); }", nullptr), nullptr);
    EXPECT_EQ(TestPane::LiveCount(), 0);
    EXPECT_EQ(TestWindow::LiveCount(), 0);
}

TEST(CExpressView, BuildWindowFillsTheGivenWindow)
{
    // The stored size of 0 by 0 counts as empty, so the layout's 120 by 60 can take its place
    // below.
    CWindow window(nullptr, kWin_Dialog, kWin_CanMove, CWindowState(EMonitor(0), CPointL(0, 0), CPointL(0, 0)),
                   CObjID(), false);
    window.SetTitle("Before");
    CExpressView view;
    // The text's root stands for the window passed in: its parameters size that window and its
    // children go into it.
    view.BuildWindow("PDialog(width: 120, height: 60) { CEditNumber(width: 40, height: 20); }", window);
    EXPECT_EQ(TestWindow::LiveCount(), 0); // filled in place, nothing new
    EXPECT_STREQ(window.Title().AsUTF8(), "Before");
    ASSERT_EQ(window.ChildCount(), 1u);
    EXPECT_EQ(ClassOf(window.GetChild(0)), "CEditNumber");
    EXPECT_TRUE(window.IsInitialized());
    // An empty stored size takes the layout's, and the state places the
    // window.
    CWindowState state;
    window.GetWindowState(state);
    EXPECT_EQ(state.GetSize(), CPointL(120, 60));
    CRectL bounds;
    window.GetDesktopBounds(bounds);
    EXPECT_EQ(bounds.Width(), 120);
    EXPECT_EQ(bounds.Height(), 60);
    // A root of another kind is not the window: it is deleted.
    view.BuildWindow("TestPane();", window);
    EXPECT_EQ(window.ChildCount(), 1u);
}

TEST(CExpressView, FinishingSizesTheWindowAndKeepsAStoredSize)
{
    struct Case {
        char const* name;
        CPointL stored;
        CPointL kept;
    };
    // Width and height are decided separately, and 0 is what counts as empty. A stored (300, 0)
    // keeps its 300 and takes 90 from the metrics, while (-100, -50) is kept although it is
    // negative.
    Case const cases[] = {
        {"empty state", CPointL(0, 0), CPointL(150, 90)},
        {"stored width", CPointL(300, 0), CPointL(300, 90)},
        {"stored size", CPointL(-100, -50), CPointL(-100, -50)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(EMonitor(0), c.stored, CPointL(0, 0)),
                       CObjID(), false);
        window.SetTitle("Title");
        window.BuildWindow();
        CExpressView view;
        view.SetMetric(CExpressView::kWidth, 150);
        view.SetMetric(CExpressView::kHeight, 90);
        CWindow::GetBuilder()->Finish(window, view);
        CWindowState state;
        window.GetWindowState(state);
        EXPECT_EQ(state.GetSize(), c.kept);
        CRectL bounds;
        window.GetDesktopBounds(bounds);
        // The window itself takes the metrics' 150 by 90 in all three cases; a stored size
        // survives in the state alone.
        EXPECT_EQ(CPointL(bounds.Width(), bounds.Height()), CPointL(150, 90));
        // Without "window_title" the title stays.
        EXPECT_STREQ(window.Title().AsUTF8(), "Title");
    }
}

TEST(CExpressView, MeasurePaneGivesTheRootsSizeWithoutBuilding)
{
    CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
    struct Case {
        char const* text;
        CPointL size;
    };
    // Given sizes win over the children, so the first pane is 100 by 40. The row is 10 + 20 = 30
    // wide and as high as its tallest child, 7. With cushion 5 and cushion_top 1 the sums are 5 +
    // 100 + 5 = 110 and 1 + 40 + 5 = 46. A cushion_x of 2 counts on both sides, so 30 becomes 34
    // and the height stays 10.
    Case const cases[] = {
        {"TestPane(width: 100, height: 40) { TestPane(width: 10, height: 10); }", CPointL(100, 40)},
        {"TestPane(placement: place_row) { TestPane(width: 10, height: 5); TestPane(width: 20, height: 7); }",
         CPointL(30, 7)},
        // The pane builder adds the cushions to the defined sizes.
        {"TestPane(width: 100, height: 40, cushion: 5, cushion_top: 1);", CPointL(110, 46)},
        {"TestPane() { TestPane(width: 30, height: 10, cushion_x: 2); }", CPointL(34, 10)},
        // Measuring an unknown class records its settled size all the same.
        {"CNoSuchClass(width: 7, height: 3);", CPointL(7, 3)},
        // Failures give what was recorded: nothing.
        {"TestPane(", CPointL(0, 0)},
        {"", CPointL(0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MeasureLyxaPane(c.text, window, nullptr), c.size);
        EXPECT_EQ(TestPane::LiveCount(), 0);
        EXPECT_EQ(window.ChildCount(), 0u);
    }
}

#ifndef NDEBUG
TEST(CExpressView, MeasuringLogsWhatItSwallowsInDebugBuilds)
{
    dravon_test::TempDir dir;
    std::string const log = dir.File("DebugLog.txt");
    // The path is set before initialization and reset after disposal, so it holds for the whole
    // time between them.
    SetDebugLogPath(log.c_str());
    DravonInitialize(); // the log is written from the main thread
    {
        // The inner block ends the window's life before DravonDispose runs.
        CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
        // The text lacks its closing parenthesis. The caller gets a size of 0 by 0 and no
        // exception, so the log is where the reason shows.
        EXPECT_EQ(MeasureLyxaPane("TestPane(width: 3", window, nullptr), CPointL(0, 0));
    }
    DravonDispose();
    SetDebugLogPath(nullptr);
    EXPECT_NE(dravon_test::ReadFile(log).find("Warning! (*definition == 0)"), std::string::npos);
}
#endif

TEST(CExpressView, TheFormsFromABlock)
{
    std::string const text = "TestPane(width: 12, height: 34);";
    CObjectBlock const block(text.data(), 0, text.size(), 1);
    CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
    // The same block is measured first and built afterwards, so measuring must not use it up.
    EXPECT_EQ(MeasureLyxaPaneFromBlock(block, window, nullptr), CPointL(12, 34));
    CView root;
    int client = 0;
    CPane* const pane = MakeLyxaPaneFromBlock(block, root, &client);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(root.GetChild(0), pane);
}

// The bundle's resource file, opened as the module's own.
class BundleResources : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the opened file.
        ASSERT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
        ClearResourceRefNum();
    }
    void TearDown() override { ClearResourceRefNum(); }

    test::ResourceFiles mFiles;
};

TEST_F(BundleResources, MeasuringTheFrameChoiceLayoutByName)
{
    // The expected width is 16 + 260 + 16 = 292. The height is two margins of 16, the rows 16 + 22
    // + 20 = 58 and two gaps of 12, which makes 114.
    CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
    // 16 margins around a 260-wide label; label 16, field 22, buttons 20
    // high, 12 apart.
    EXPECT_EQ(MeasureLyxaPaneFromResourceName("ElectricImage.lyxa", window, nullptr), CPointL(292, 114));
    // A missing resource gives an empty size and no exception. Number 128 below leads to the same
    // layout as the name, so the two sizes must agree.
    EXPECT_EQ(MeasureLyxaPaneFromResourceName("NoSuchLayout.lyxa", window, nullptr), CPointL(0, 0));
    EXPECT_EQ(MeasureLyxaPaneFromResourceID(128, window, nullptr), CPointL(292, 114));
    EXPECT_EQ(MeasureLyxaPaneFromResourceID(1, window, nullptr), CPointL(0, 0));
}

TEST_F(BundleResources, TheFrameChoiceLayoutBuildsItsControlsIntoTheDialog)
{
    CWindow dialog(nullptr, kWin_Dialog, kWin_CanMove, CWindowState(), CObjID(), false);
    CExpressView view;
    view.BuildWindowFromResourceName("ElectricImage.lyxa", dialog);
    // The title shows translated: the key's default text without a string table.
    EXPECT_STREQ(dialog.Title().AsUTF8(), "ElectricImage");
    for (char const* id : {"ElectricImage/NumberOfImages", "ElectricImage/FrameNumber", "Project/Dialog/OKButton",
                           "Project/Dialog/CancelButton"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(dialog.SubLocate(CObjID(id)), nullptr);
    }
    // A missing control and one of another type both end as null here, since dynamic_cast of null
    // gives null; the assertion below catches both.
    auto const* field = dynamic_cast<CView*>(dialog.SubLocate(CObjID("ElectricImage/FrameNumber")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ClassOf(field), "CEditNumber");
}

TEST_F(BundleResources, MissingResourcesBuildNothing)
{
    CView root;
    EXPECT_EQ(MakeLyxaPaneFromResourceName("NoSuchLayout.lyxa", root, nullptr), nullptr);
    EXPECT_EQ(MakeLyxaPaneFromResourceID(1, root, nullptr), nullptr);
    CExpressView view;
    EXPECT_EQ(view.MakeWindowFromResourceName("NoSuchLayout.lyxa", nullptr), nullptr);
    EXPECT_EQ(view.MakeFromResourceID(1), nullptr);
    // None of the failed calls above may have left a pane in the root.
    EXPECT_EQ(root.ChildCount(), 0u);
}

} // namespace
} // namespace Dravon
