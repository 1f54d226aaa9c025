/*
 * Evaluates short view definitions and checks what reaches the view generator. A text is parsed
 * into a tree of view proxies; sizes are then calculated for the tree, and views are created from
 * the root down. RecordingGenerator stands at the end of that path and logs the Calculate and
 * Create calls, which most expectations read. Errors in the text surface as std::logic_error
 * carrying the failed condition, before any view is created. Two tests listen through a
 * CParseObserver instead, and one stops after parsing to look at the proxies.
 */
#include "layout/CExpressViewScope.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGenerator.h"
#include "layout/DravonCViewProxy.h"

namespace {

using Lines = std::vector<std::string>;

// One layout evaluation: a recording generator and a global scope with the
// language's constants.
struct Evaluation {
    // Declared before the scope, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the generator outlives its user.
    RecordingGenerator generator;
    std::unique_ptr<CExpressViewScope> global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);

    private_token* Run(char const* text) { return global->EvaluateViewDefinition(text); }
};

// Returns the error text, or an empty string when nothing was thrown. Other exception types, such
// as the generator's std::runtime_error, pass through.
std::string Thrown(Evaluation& evaluation, char const* text)
{
    try {
        evaluation.Run(text);
    } catch (std::logic_error const& e) {
        return e.what();
    }
    return "";
}

TEST(CExpressViewScope, RootWithOneChild)
{
    Evaluation e;
    private_token* const root = e.Run("CDialog(width: 300) { CPushButton(); }");
    // Both Calculate lines come before the first Create: the whole tree is laid out before any
    // view exists. The height was not given and stays 0.
    EXPECT_EQ(e.generator.Log(), (Lines{
                                     "Calculate CDialog",
                                     "Calculate CPushButton",
                                     "Create CDialog in - at 0,0 size 300x0 label 0",
                                     "Create CPushButton in CDialog at 0,0 size 0x0 label 0",
                                 }));
    ASSERT_NE(e.generator.ViewOf(root), nullptr);
    EXPECT_EQ(e.generator.ViewOf(root)->name, "CDialog");
}

// Two conditions catch most of these texts. The first applies when the text was read to its end
// but did not give exactly one root; the second when the parser stopped early and left characters
// over. An unknown variable has a condition of its own.
TEST(CExpressViewScope, MalformedTextsCreateNothing)
{
    struct Row {
        char const* text;
        char const* error;
    };
    char const* const one = "Warning! (viewProxyList->size() == 1)";
    char const* const unread = "Warning! (*definition == 0)";
    Row const rows[] = {
        {"CDialog(); CDialog();", one},              // two roots
        {"", one},                                   // none
        {"  x = 1; ", one},                          // statements only
        {"CDialog() { } ;", unread},                 // a block is not followed by ";"
        {"CDialog()", unread},                       // neither ";" nor a block
        {"CDialog(width: 300 { }", unread},
        {"CDialog() { CButton(); ", unread},         // unclosed block
        {"CDialog() { CButton() }", unread},         // a child without ";"
        {"CDialog(width 300);", unread},
        {"CDialog(); }", unread},
        {"CDialog(width: nowhere);", "Warning! (variable != NULL)"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        // A new evaluation for each row keeps variables and log entries of one text out of the
        // next.
        Evaluation e;
        EXPECT_EQ(Thrown(e, row.text), row.error);
        EXPECT_EQ(e.generator.Creates(), Lines{});
    }
}

TEST(CExpressViewScope, StatementsMayStandAroundTheRoot)
{
    Evaluation e;
    // Statements run on both sides of the root. The call after it stores its results through &b
    // and &c, and they stay readable in the global scope.
    e.Run("a = 1; CDialog(); step(2, 1, &b, &c);");
    int c = 0;
    EXPECT_TRUE(e.global->GetVariable("c", &c));
    EXPECT_EQ(c, 3);
    EXPECT_EQ(e.generator.Creates().size(), 1u);
}

TEST(CExpressViewScope, BlockVariablesStayInTheBlock)
{
    Evaluation e;
    // The log lists those of the named variables that the view's scope can see, its outer scopes
    // included. That is how gap turns up for CPushButton although it was set outside the block,
    // while spacing, a parameter of CDialog, does not.
    e.generator.RecordParameters({"spacing", "width", "x", "gap"});
    e.Run("gap = 8; CDialog(spacing: gap) { x = 2; CPushButton(width: x * 10); }");
    EXPECT_EQ(e.generator.Log()[0], "Calculate CDialog spacing=8 gap=8");
    EXPECT_EQ(e.generator.Log()[1], "Calculate CPushButton width=20 x=2 gap=8");
    EXPECT_TRUE(e.global->DefinedVariable("gap"));
    EXPECT_FALSE(e.global->DefinedVariable("x"));
    // Parameters live in a scope of their own too.
    EXPECT_FALSE(e.global->DefinedVariable("spacing"));
}

TEST(CExpressViewScope, ParameterUsesAnEarlierOne)
{
    Evaluation e;
    e.generator.RecordParameters({"a", "b", "title"});
    // Parameters are evaluated from left to right, each stored before the next is read, so b finds
    // a and becomes 5 + 1.
    e.Run("CDialog(a: 5, b: a + 1, title: 'Frame');");
    EXPECT_EQ(e.generator.Log()[0], "Calculate CDialog a=5 b=6 title='Frame'");
}

TEST(CExpressViewScope, LanguageConstants)
{
    struct Row {
        char const* name;
        int value;
    };
    Row const rows[] = {
        {"true", 1},          {"false", 0},           {"align_fill", 1},   {"align_center", 2},
        {"align_proportional", 3}, {"align_left", 4}, {"align_right", 5},  {"align_top", 4},
        {"align_bottom", 5},  {"frame_none", 0},      {"frame_bevel", 1},  {"frame_rectangle", 2},
        {"place_column", 0},  {"place_row", 1},       {"place_offscreen", 2},
    };
    RecordingGenerator generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    auto bare = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 0);
    // The count matches the 15 rows above, so an added constant fails here and a missing or
    // changed one fails in the loop.
    EXPECT_EQ(global->MakeVariableList().GetCount(), 15);
    EXPECT_FALSE(bare->HasVariables());
    EXPECT_TRUE(bare->GetBooleanMode());
    EXPECT_TRUE(bare->GetInFunctionMode());
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // No constant has the value -1, so a lookup that leaves the output untouched is noticed.
        int value = -1;
        EXPECT_TRUE(global->GetVariable(row.name, &value));
        EXPECT_EQ(value, row.value);
    }
}

TEST(CExpressViewScope, GeneratorComesFromAViewParent)
{
    RecordingGenerator generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    CExpressViewScope const block(global.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(block.GetGenerator(), &generator);

    auto plain = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
    // Neither parent can supply a generator: one is null and the other is a plain expression
    // scope. The constructor must throw in both cases, so reaching the line after it is a failure.
    CExpressionScope const* const parents[] = {nullptr, plain.get()};
    for (CExpressionScope const* parent : parents) {
        try {
            CExpressViewScope scope(parent, nullptr, nullptr, nullptr);
            ADD_FAILURE() << "made without a generator";
        } catch (std::logic_error const& e) {
            EXPECT_STREQ(e.what(), "Warning! (viewParentScope)");
        }
    }
}

TEST(CExpressViewScope, GeneratorResultReplacesTheRoot)
{
    struct Replacing : RecordingGenerator {
        private_token* Create(char const* name, CExpressionScope const* scope, private_token* parent) override
        {
            // The base class still creates and logs the view, which is returned as usual so that
            // children get their real parent. The result is set at the first call and left alone
            // afterwards.
            private_token* view = RecordingGenerator::Create(name, scope, parent);
            if (!GetResult())
                SetResult(reinterpret_cast<private_token*>(&marker));
            return view;
        }
        // Serves just as a unique address to compare with; nothing reads it as a token.
        int marker = 0;
    } generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    EXPECT_EQ(global->EvaluateViewDefinition("CWindow() { CPane(); }"),
              reinterpret_cast<private_token*>(&generator.marker));
}

TEST(CExpressViewScope, GeneratorExceptionPassesThrough)
{
    Evaluation e;
    e.generator.FailCreating("CButton");
    EXPECT_THROW(e.Run("CDialog() { CPane() { CButton(); CText(); } }"), std::runtime_error);
    // Parents are created before their children, so the two entries are CDialog and CPane. The
    // exception ends the walk at CButton, and CText is never reached.
    EXPECT_EQ(e.generator.Creates().size(), 2u);
}

TEST(CExpressViewScope, ViewNestingIsBounded)
{
    // Opens the given number of blocks and closes them all; a depth of 2 gives "CPane() { CPane()
    // { }}".
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "CPane() { ";
        return text + std::string(std::size_t(depth), '}');
    };
    Evaluation e;
    EXPECT_NO_THROW(e.Run(nested(CExpressionScope::kMaxNesting).c_str()));
    Evaluation deep;
    // One level too many is reported like unread text. A depth of 20000 must end the same way,
    // which shows that the parser stops at the limit and does not recurse with the input.
    EXPECT_EQ(Thrown(deep, nested(CExpressionScope::kMaxNesting + 1).c_str()), "Warning! (*definition == 0)");
    Evaluation deeper;
    EXPECT_EQ(Thrown(deeper, nested(20000).c_str()), "Warning! (*definition == 0)");
}

// The proxies as the parser builds them, before any layout.
TEST(CExpressViewScope, ParserHandsDefaultsAndTheOffscreenFlagDown)
{
    RecordingGenerator generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    char const* p = "CDialog(child_horizontal: align_right, child_vertical: align_bottom) {"
                    "  COff(placement: place_offscreen) { CPane() { CButton(); } }"
                    "  CText(horizontal: align_left);"
                    "}";
    AViewProxyList proxies;
    // The parser moves p forward as it reads, so p standing on the final zero proves that the
    // whole text was accepted.
    ASSERT_TRUE(global->IsViewStatementSequence(&p, &proxies, AViewProxy()));
    EXPECT_EQ(*p, '\0');
    ASSERT_EQ(proxies.size(), 1u);
    DravonCViewProxy const& dialog = *proxies[0];
    ASSERT_EQ(dialog.children.size(), 2u);
    DravonCViewProxy const& off = *dialog.children[0];
    DravonCViewProxy const& text = *dialog.children[1];
    DravonCViewProxy const& pane = *off.children[0];
    DravonCViewProxy const& button = *pane.children[0];

    EXPECT_FALSE(dialog.offscreen);
    EXPECT_TRUE(off.offscreen);
    EXPECT_TRUE(pane.offscreen);
    EXPECT_TRUE(button.offscreen);
    EXPECT_FALSE(text.offscreen);
    // The flag starts at COff, whose own parent is on screen, and is handed down to CPane and
    // CButton. CText is a sibling of COff and is not affected.
    EXPECT_FALSE(off.IsParentOffscreen());
    EXPECT_TRUE(button.IsParentOffscreen());

    EXPECT_EQ(off.parent, &dialog);
    EXPECT_EQ(button.parent, &pane);
    // align_right and align_bottom are both 5. CDialog's child defaults reach its direct children
    // and go no further: CButton, two levels below COff, ends with 0.
    EXPECT_EQ(off.default_horizontal, 5);
    EXPECT_EQ(off.horizontal, 5);
    EXPECT_EQ(off.vertical, 5);
    EXPECT_EQ(text.horizontal, 4); // its own parameter wins
    EXPECT_EQ(pane.horizontal, 1); // an offscreen container's children fill
    EXPECT_EQ(button.horizontal, 0);
}

TEST(CExpressViewScope, ObserverHearsTheViewUnits)
{
    struct Observer : CParseObserver {
        void HandleUnit(LyxaExpressionUnitType unit, char const* start, char const* end) override
        {
            // Keeps the view units and drops the lower-numbered ones that expressions report.
            if (unit >= kUnit_LayoutText)
                units.push_back(std::to_string(int(unit)) + " " + std::string(start, end));
        }
        bool ResolveVariables() override { return true; }
        Lines units;
    } observer;
    RecordingGenerator generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, &observer, 1);
    global->EvaluateViewDefinition(" V() { W(); } ");
    // A unit is reported once it is complete, so inner units come before those around them: W is
    // finished before the block that holds it, and the whole sequence comes last. Its text
    // includes the blanks at both ends.
    EXPECT_EQ(observer.units, (Lines{
                                  "52 V()",
                                  "52 W()",
                                  "51 W();",
                                  "50 W();",
                                  "49 W();",
                                  "53 { W(); }",
                                  "51 V() { W(); }",
                                  "50 V() { W(); }",
                                  "49 V() { W(); }",
                                  "48  V() { W(); } ",
                              }));
}

// Used to report an empty block's sequence as ending before it started.
TEST(CExpressViewScope, EmptySequenceSpansNothing)
{
    struct Observer : CParseObserver {
        void HandleUnit(LyxaExpressionUnitType unit, char const* start, char const* end) override
        {
            EXPECT_LE(start, end) << "unit " << unit;
            if (unit == kUnit_ViewStatementSequence && start == end)
                ++empty;
        }
        bool ResolveVariables() override { return true; }
        int empty = 0;
    } observer;
    RecordingGenerator generator;
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, &observer, 1);
    global->EvaluateViewDefinition("V() {  }");
    // The block's own sequence is the one empty span, even though two blanks stand between the
    // braces. The outer sequence contains V and so is not counted.
    EXPECT_EQ(observer.empty, 1);
}

} // namespace
