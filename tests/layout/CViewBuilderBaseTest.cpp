/*
 * Tests the registry that maps a view class name to its builder. Constructing a builder enters it
 * under its name, so the builders at namespace scope are registered before a test runs. The tests
 * look builders up by name, publish globals through the registry while counting which builders are
 * reached, and check that builder types derive from each other as the view classes do.
 */
#include "layout/CViewBuilderBase.h"

#include <gtest/gtest.h>

#include "core/CSymbolTable.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/CWindowBuilder.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CDialog.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

// Builders that count their SetGlobals calls.
class CountingBuilder : public CViewBuilderBase {
public:
    explicit CountingBuilder(char const* name) : CViewBuilderBase(name) {}
    void SetGlobals(CExpressView&) override { ++calls; }
    // Lets a test see whether publishing reached this builder, and how often.
    int calls = 0;
};

// Registered while the test program loads, the second under the first's
// name.
CountingBuilder gReplaced("TestReplaced");
// Objects in one source file are constructed in the order of their definitions, so this one
// registers last and wins. Swapping the two definitions would swap the result.
CountingBuilder gReplacing("TestReplaced");
// Names that share a bucket with "TestReplaced"'s neighbours are unlikely;
// these spread over several buckets.
CountingBuilder gSpread[] = {CountingBuilder("TestSpreadA"), CountingBuilder("TestSpreadBB"),
                             CountingBuilder("TestSpreadCCC")};

TEST(CViewBuilderBase, LookupIsByExactName)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPane"), CPane::GetBuilder());
    // Names are compared with case, and a trailing blank or a missing last letter is enough to
    // miss. Null and empty names give null instead of failing.
    EXPECT_EQ(CViewBuilderBase::GetBuilder("cpane"), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPane "), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPan"), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("NoSuchClass"), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder(""), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder(nullptr), nullptr);
}

TEST(CViewBuilderBase, TheFrameworkClassesRegisterUnderTheirNames)
{
    struct Case {
        char const* name;
        CViewBuilderBase* builder;
    };
    Case const cases[] = {
        {"CView", CView::GetBuilder()},   {"CContext", CContext::GetBuilder()}, {"CWindow", CWindow::GetBuilder()},
        {"CDialog", CDialog::GetBuilder()}, {"CPane", CPane::GetBuilder()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.builder, nullptr);
        EXPECT_EQ(CViewBuilderBase::GetBuilder(c.name), c.builder);
    }
}

TEST(CViewBuilderBase, ALaterRegistrationReplacesTheEarlier)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("TestReplaced"), &gReplacing);
    // One entry: publishing reaches only the later builder, once.
    gReplaced.calls = 0;
    // The counters are reset first because other tests publish through the same registry and raise
    // them too.
    gReplacing.calls = 0;
    CExpressView view;
    CViewBuilderBase::SetBuilderGlobals(view);
    EXPECT_EQ(gReplaced.calls, 0);
    EXPECT_EQ(gReplacing.calls, 1);
}

TEST(CViewBuilderBase, PublishingCallsEveryBuilderOnceAcrossBuckets)
{
    for (CountingBuilder& builder : gSpread)
        builder.calls = 0;
    CExpressView view;
    CViewBuilderBase::SetBuilderGlobals(view);
    for (CountingBuilder& builder : gSpread)
        EXPECT_EQ(builder.calls, 1);
    // If both names fell into one bucket, the loop above would not show that publishing goes on
    // from one bucket to the next. The numbers 11 and 12 are the lengths of the names.
    EXPECT_NE(HashIndex("TestSpreadA", 11, 1021), HashIndex("TestSpreadBB", 12, 1021));
}

// A pane class that names no base of its own for its builder.
class PlainPane : public CPane {
public:
    PlainPane(CView& parent, CExpressView& view) : CPane(parent, view) {}
};

// Constructing the builder registers the class; no further call is needed before the lookup by
// name.
CPaneBuilder<PlainPane> gPlain("TestPlainPane");

// The builder templates follow the class tree.
TEST(CViewBuilderBase, BuildersMirrorTheClassTree)
{
    // With no base named, the builder of a pane class derives from the builder of CPane.
    EXPECT_NE(dynamic_cast<CPaneBuilder<CPane>*>(CViewBuilderBase::GetBuilder("TestPlainPane")), nullptr);
    EXPECT_NE(dynamic_cast<CWindowBuilderBase*>(CDialog::GetBuilder()), nullptr);
    // A dialog's builder is also a window's builder, so what the window builder does applies to
    // dialogs as well.
    EXPECT_NE(dynamic_cast<CWindowBuilder<CWindow>*>(CDialog::GetBuilder()), nullptr);
    EXPECT_NE(dynamic_cast<CPaneBuilderBase*>(CPane::GetBuilder()), nullptr);
    // A context is not a pane, so the cast fails. The registration test rules out that the null
    // comes from a missing builder.
    EXPECT_EQ(dynamic_cast<CPaneBuilderBase*>(CContext::GetBuilder()), nullptr);
    EXPECT_NE(dynamic_cast<CViewBuilder<CContext>*>(CWindow::GetBuilder()), nullptr);
}

} // namespace
} // namespace Dravon
