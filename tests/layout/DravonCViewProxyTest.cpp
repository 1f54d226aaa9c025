/*
 * Exercises the layout of nested views from a text definition down to the positions and sizes
 * passed to the generator. A definition is evaluated in a global scope, which asks a recording
 * generator for natural sizes, computes the layout and then has the views created; the tests
 * compare the recorded lines. A line gives the view, its parent or "-" for none, the position
 * inside that parent, the size and the width of the label column. Most tests are tables of
 * definitions with their expected lines, while the last two use a single proxy directly.
 */
#include "layout/DravonCViewProxy.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGenerator.h"
#include "layout/CExpressViewScope.h"

namespace {

using Lines = std::vector<std::string>;

// The Create lines of a layout, evaluated with buttons of a natural size.
Lines Layout(char const* text)
{
    RecordingGenerator generator;
    // Gives a CButton without width and height parameters a size of 60 by 20. Other views in the
    // tables have no natural size, so an omitted dimension appears as 0.
    generator.SetNatural("CButton", {{"width", 60}, {"height", 20}});
    // A new scope and generator for each layout keep variables such as gSpace and recorded lines
    // from leaking into the next case.
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    global->EvaluateViewDefinition(text);
    return generator.Creates();
}

// The creates are listed in the order of creation, which matters because whole vectors are
// compared.
struct Row {
    char const* name;
    char const* text;
    Lines creates;
};

void Check(std::vector<Row> const& rows)
{
    for (Row const& row : rows) {
        // Both the case name and its definition are attached to a failure, since the comparison
        // sits in a shared helper and its line would not tell the cases apart.
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Layout(row.text), row.creates);
    }
}

TEST(DravonCViewProxy, Column)
{
    // With height 100, the fill case uses 20 + 8 + 30 = 58 and splits the other 42 evenly: A
    // becomes 41, B becomes 51 and starts at 41 + 8 = 49. In the centred case A receives all 40
    // spare units, half above and half below it, so A lies at 20 and B at 20 + 10 + 20 = 50. For
    // the margins, the more specific key wins: 6 + 10 + 6 = 22 wide, 1 + 10 + 4 = 15 high. A cap
    // on the column shortens the column but not its children.
    Check({
        {"heights and spacing add up",
         "K(spacing: 8) { A(height: 20); B(height: 30); }",
         {"Create K in - at 0,0 size 0x58 label 0", "Create A in K at 0,0 size 0x20 label 0",
          "Create B in K at 0,28 size 0x30 label 0"}},
        {"fill children share the extra height",
         "K(spacing: 8, height: 100) { A(height: 20, vertical: align_fill); B(height: 30, vertical: align_fill); }",
         {"Create K in - at 0,0 size 0x100 label 0", "Create A in K at 0,0 size 0x41 label 0",
          "Create B in K at 0,49 size 0x51 label 0"}},
        {"the bottom group sits on the bottom margin and takes no extra",
         "K(spacing: 8, height: 100) { A(height: 20, vertical: align_top); B(height: 30, vertical: align_bottom); }",
         {"Create K in - at 0,0 size 0x100 label 0", "Create A in K at 0,0 size 0x20 label 0",
          "Create B in K at 0,70 size 0x30 label 0"}},
        {"bottom outside the bottom group is placed like top",
         "K(height: 100) { A(height: 20, vertical: align_bottom); B(height: 30, vertical: align_top); }",
         {"Create K in - at 0,0 size 0x100 label 0", "Create A in K at 0,0 size 0x20 label 0",
          "Create B in K at 0,20 size 0x30 label 0"}},
        {"centred children are moved by half their share",
         "K(height: 60) { A(height: 10); B(height: 10, vertical: align_top); }",
         {"Create K in - at 0,0 size 0x60 label 0", "Create A in K at 0,20 size 0x10 label 0",
          "Create B in K at 0,50 size 0x10 label 0"}},
        {"max_height caps the column",
         "K(max_height: 50) { A(height: 40); B(height: 40); }",
         {"Create K in - at 0,0 size 0x50 label 0", "Create A in K at 0,0 size 0x40 label 0",
          "Create B in K at 0,40 size 0x40 label 0"}},
        {"max_height 0 does not cap",
         "K(max_height: 0) { A(height: 40); B(height: 40); }",
         {"Create K in - at 0,0 size 0x80 label 0", "Create A in K at 0,0 size 0x40 label 0",
          "Create B in K at 0,40 size 0x40 label 0"}},
        {"a filling child is capped by its own max_height",
         "K(height: 100) { A(height: 10, max_height: 30, vertical: align_fill); }",
         {"Create K in - at 0,0 size 0x100 label 0", "Create A in K at 0,0 size 0x30 label 0"}},
        {"margins: margin, then margin_width and margin_height, then each side",
         "K(margin: 4, margin_width: 6, margin_top: 1) { A(width: 10, height: 10); }",
         {"Create K in - at 0,0 size 22x15 label 0", "Create A in K at 6,1 size 10x10 label 0"}},
        {"gSpace is the default spacing",
         "gSpace = 4; K() { A(height: 10); B(height: 10); }",
         {"Create K in - at 0,0 size 0x24 label 0", "Create A in K at 0,0 size 0x10 label 0",
          "Create B in K at 0,14 size 0x10 label 0"}},
        {"offsets move a child after layout",
         "K() { A(height: 10, left_offset: 3, top_offset: -2); }",
         {"Create K in - at 0,0 size 0x10 label 0", "Create A in K at 3,-2 size 0x10 label 0"}},
    });
}

TEST(DravonCViewProxy, ColumnProportional)
{
    // Stacked without gaps the children would start at 0, 10 and 20. They move by 0, 34 and 69,
    // which gives 0, 44 and 89, so the first stays at the start and later ones travel further.
    Check({
        {"each child moves by its share of the travelled distance",
         "K(height: 100) { A(height: 10, vertical: align_proportional); B(height: 10, vertical: align_proportional);"
         " C(height: 10, vertical: align_proportional); }",
         {"Create K in - at 0,0 size 0x100 label 0", "Create A in K at 0,0 size 0x10 label 0",
          "Create B in K at 0,44 size 0x10 label 0", "Create C in K at 0,89 size 0x10 label 0"}},
        // Used to divide by zero: a single proportional child has no room left.
        {"no room left places the child at the start",
         "K(height: 50) { A(height: 10, vertical: align_proportional); }",
         {"Create K in - at 0,0 size 0x50 label 0", "Create A in K at 0,0 size 0x10 label 0"}},
    });
}

TEST(DravonCViewProxy, ColumnWidths)
{
    // In the first case the inner width is 100 - 2 * 10 = 80: A fills it, B starts at 10 + (80 -
    // 20) / 2 = 40 and C at 10 + 5 = 15. In the label case the wider label, 60, becomes the common
    // column. A keeps its 60 units beside the label and grows to 120, B fills the same 120, and
    // the container reports 10 + 60 = 70 as its own label width.
    Check({
        {"fill takes the inner width, center halves the rest, left takes the inset",
         "K(width: 100, margin_width: 10) { A(width: 20, horizontal: align_fill);"
         " B(width: 20, horizontal: align_center); C(width: 20, inset: 5); }",
         {"Create K in - at 0,0 size 100x0 label 0", "Create A in K at 10,0 size 80x0 label 0",
          "Create B in K at 40,0 size 20x0 label 0", "Create C in K at 15,0 size 20x0 label 0"}},
        // Right is measured from margin_left and less left_outset.
        {"right uses margin_left and subtracts left_outset",
         "K(width: 100, margin_left: 10, left_outset: 3) { A(width: 20, horizontal: align_right);"
         " B(width: 20, horizontal: align_center); }",
         {"Create K in - at 0,0 size 100x0 label 0", "Create A in K at 67,0 size 20x0 label 0",
          "Create B in K at 43,0 size 20x0 label 0"}},
        {"labels line up and the container's label column includes its margin",
         "K(margin_left: 10) { A(label_width: 40, width: 100);"
         " B(label_width: 60, width: 80, horizontal: align_fill); }",
         {"Create K in - at 0,0 size 130x0 label 70", "Create A in K at 10,0 size 120x0 label 60",
          "Create B in K at 10,0 size 120x0 label 60"}},
        {"a child's outset beyond the margin grows the container's",
         "K(margin: 2) { A(outset: 5, width: 10, height: 10); }",
         {"Create K in - at 0,0 size 14x14 label 0", "Create A in K at 5,5 size 10x10 label 0"}},
    });
}

TEST(DravonCViewProxy, Row)
{
    // Centred: 60 of widths and 10 of spacing leave 30, so each child gets 10 and moves by 5,
    // giving 5, 30 and 65. Baseline: the larger top inset is 10, so A with inset 4 goes down by 6
    // and the row becomes 6 + 20 = 26 high. Right group: the buttons end at 200 - 6 = 194 and
    // start at 134 and 70, and A grows by the remaining 46 to 66. Labels: B's column widens from
    // 20 to the 50 of A, so B becomes 60 wide and C starts at 60.
    Check({
        {"centred children share the extra width",
         "R(placement: place_row, spacing: 5, width: 100) { A(width: 10, horizontal: align_center);"
         " B(width: 20, horizontal: align_center); C(width: 30, horizontal: align_center); }",
         {"Create R in - at 0,0 size 100x0 label 0", "Create A in R at 5,0 size 10x0 label 0",
          "Create B in R at 30,0 size 20x0 label 0", "Create C in R at 65,0 size 30x0 label 0"}},
        {"top-aligned children share one baseline",
         "R(placement: place_row) { A(height: 20, top_inset: 4, vertical: align_top);"
         " B(height: 20, top_inset: 10, vertical: align_top); }",
         {"Create R in - at 0,0 size 0x26 label 0", "Create A in R at 0,6 size 0x20 label 0",
          "Create B in R at 0,0 size 0x20 label 0"}},
        {"by default they are centred between the baseline top and the bottom",
         "R(placement: place_row) { A(height: 20, top_inset: 4); B(height: 20, top_inset: 10); }",
         {"Create R in - at 0,0 size 0x26 label 0", "Create A in R at 0,6 size 0x20 label 0",
          "Create B in R at 0,3 size 0x20 label 0"}},
        {"fill and bottom across the row",
         "R(placement: place_row, height: 40, max_height: 30) { A(height: 10, vertical: align_fill);"
         " B(height: 10, vertical: align_bottom); }",
         {"Create R in - at 0,0 size 0x30 label 0", "Create A in R at 0,0 size 0x30 label 0",
          "Create B in R at 0,20 size 0x10 label 0"}},
        {"fill takes the extra width uncapped; the right group sits on the right margin",
         "R(placement: place_row, width: 200, spacing: 4, margin_right: 6) {"
         " A(width: 20, height: 20, horizontal: align_fill);"
         " CButton(horizontal: align_right); CButton(horizontal: align_right); }",
         {"Create R in - at 0,0 size 200x20 label 0", "Create A in R at 0,0 size 66x20 label 0",
          "Create CButton in R at 70,0 size 60x20 label 0", "Create CButton in R at 134,0 size 60x20 label 0"}},
        {"a row's first label lines up with the column's and fills the row's label column",
         "K(margin_left: 10) { A(label_width: 50, width: 90);"
         " R(placement: place_row, label_width: 40) { B(label_width: 20, width: 30); C(width: 10); } }",
         {"Create K in - at 0,0 size 100x0 label 60", "Create A in K at 10,0 size 90x0 label 50",
          "Create R in K at 10,0 size 70x0 label 50", "Create B in R at 0,0 size 60x0 label 50",
          "Create C in R at 60,0 size 10x0 label 0"}},
        {"a proportional child without room left stays at the start",
         "R(placement: place_row, width: 50) { A(width: 10, horizontal: align_proportional); }",
         {"Create R in - at 0,0 size 50x0 label 0", "Create A in R at 0,0 size 10x0 label 0"}},
    });
}

TEST(DravonCViewProxy, Offscreen)
{
    // Offscreen children lie on top of each other, so the tallest decides the height: 70 + 2 * 5 =
    // 80 exceeds the requested 60. Both children get the inner 90 by 70, and B is then held to its
    // max_height of 40.
    Check({
        {"children fill the width and take the full height",
         "O(placement: place_offscreen, width: 100, height: 60, margin: 5) { A(width: 20, height: 10);"
         " B(width: 30, height: 70, max_height: 40); }",
         {"Create O in - at 0,0 size 100x80 label 0", "Create A in O at 5,5 size 90x70 label 0",
          "Create B in O at 5,5 size 90x40 label 0"}},
        {"child_horizontal overrides the fill",
         "O(placement: place_offscreen, child_horizontal: align_right, width: 100, margin_left: 10) { A(width: 20); }",
         {"Create O in - at 0,0 size 100x0 label 0", "Create A in O at 70,0 size 20x0 label 0"}},
    });
}

TEST(DravonCViewProxy, Reverse)
{
    // Reversing changes the positions as well as the creation order: C takes 0 to 30, B 30 to 50
    // and A starts at 50.
    Check({
        {"the last child is laid out and created first",
         "R(placement: place_row, reverse: true) { A(width: 10); B(width: 20); C(width: 30); }",
         {"Create R in - at 0,0 size 60x0 label 0", "Create C in R at 0,0 size 30x0 label 0",
          "Create B in R at 30,0 size 20x0 label 0", "Create A in R at 50,0 size 10x0 label 0"}},
        {"one child changes nothing",
         "R(placement: place_row, reverse: true) { A(width: 10); }",
         {"Create R in - at 0,0 size 10x0 label 0", "Create A in R at 0,0 size 10x0 label 0"}},
    });
}

// A dialog with a text above a row of a check box and two buttons on the right.
TEST(DravonCViewProxy, NestedContainersWholeLog)
{
    // This test needs the whole log and not just the Create lines, so it sets up its own generator
    // instead of using the helper.
    RecordingGenerator generator;
    generator.SetNatural("CButton", {{"width", 60}, {"height", 20}});
    auto global = CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, 1);
    // The row needs 80 + 8 + 60 + 8 + 60 = 216, so with margins the dialog becomes 236 wide
    // although it asks for 200. Its height is 10 + 16 + 6 + 20 + 10 = 62, and the row starts at 10
    // + 16 + 6 = 32.
    global->EvaluateViewDefinition(
        "CDialog(width: 200, margin: 10, spacing: 6) {"
        "  CStatic(height: 16, horizontal: align_fill);"
        "  CRow(placement: place_row, spacing: 8, horizontal: align_fill) {"
        "    CCheck(width: 80, height: 20);"
        "    CButton(horizontal: align_right);"
        "    CButton(horizontal: align_right);"
        "  }"
        "}");
    // All Calculate lines come before the first Create line, because a parent's size depends on
    // its children and must be known before the parent is created. Within both groups a container
    // precedes its content.
    EXPECT_EQ(generator.Log(), (Lines{
                                   "Calculate CDialog",
                                   "Calculate CStatic",
                                   "Calculate CRow",
                                   "Calculate CCheck",
                                   "Calculate CButton",
                                   "Calculate CButton",
                                   "Create CDialog in - at 0,0 size 236x62 label 0",
                                   "Create CStatic in CDialog at 10,10 size 216x16 label 0",
                                   "Create CRow in CDialog at 10,32 size 216x20 label 0",
                                   "Create CCheck in CRow at 0,0 size 80x20 label 0",
                                   "Create CButton in CRow at 88,0 size 60x20 label 0",
                                   "Create CButton in CRow at 156,0 size 60x20 label 0",
                               }));
}

// Values at the ends of the 32-bit range wrap instead of overflowing.
TEST(DravonCViewProxy, ExtremeValuesWrap)
{
    // The definitions combine the largest and smallest 32-bit values in sums, shares and
    // alignments, for a column, a row and an offscreen container. One width is 2147483648, one
    // more than a signed 32-bit integer holds.
    std::string const texts[] = {
        "K(width: 2147483647, height: 2147483647, spacing: 2147483647, margin: -2147483648) {"
        " A(height: 2147483647, width: 2147483647, inset: 5, vertical: align_fill, label_width: -2147483648);"
        " B(height: -2147483648, vertical: align_proportional, horizontal: align_center);"
        " C(vertical: align_bottom, horizontal: align_right, height: 2147483647); }",
        "R(placement: place_row, width: 2147483647, spacing: -2147483648, top_inset: 2147483647) {"
        " A(width: 2147483647, horizontal: align_proportional, label_width: 1, top_inset: -2147483648);"
        " B(width: 2147483647, horizontal: align_fill, vertical: align_fill);"
        " C(width: 2147483647, horizontal: align_right, outset: 2147483647); }",
        "O(placement: place_offscreen, margin: 2147483647, outset: -2147483648, width: 2147483648) {"
        " A(width: 2147483647, outset: 2147483647); B(horizontal: align_center, width: -2147483648); }",
    };
    for (std::string const& text : texts) {
        SCOPED_TRACE(text);
        // Just the number of created views is compared, not their wrapped positions. The column
        // and the row have three children and so four views; the offscreen definition, which
        // starts with 'O', has two children and so three.
        EXPECT_EQ(Layout(text.c_str()).size(), 4u - (text[0] == 'O'));
    }
}

TEST(DravonCViewProxy, MakeReadsTheParametersBack)
{
    RecordingGenerator generator;
    auto global = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
    // The variable is set in the outer scope and not in the parameters, so the spacing of 7 below
    // shows that the lookup goes on to the parent scope.
    global->SetVariable("gSpace", 7);
    auto parameters = CExpressionScope::Make(global.get(), nullptr, nullptr, nullptr);
    // The general outset is combined with a more specific top_outset, while margin_height stands
    // alone, so the sides it does not cover must keep their default.
    parameters->EvaluateStatements("width = 5; outset = 3; top_outset = 1; margin_height = 2; vertical = 4;");
    // The 2 and 3 are the default horizontal and vertical alignments. The parameters replace the
    // vertical one with 4 and leave the horizontal one.
    AViewProxy const proxy = DravonCViewProxy::Make(&generator, "V", parameters.get(), nullptr, 2, 3, false);

    EXPECT_EQ(proxy->name, "V");
    EXPECT_EQ(proxy->width, 5);
    EXPECT_EQ(proxy->left_outset, 3);
    EXPECT_EQ(proxy->top_outset, 1);
    // margin_height supplies both top and bottom, while the left margin stays 0 because nothing
    // names it.
    EXPECT_EQ(proxy->margin_top, 2);
    EXPECT_EQ(proxy->margin_bottom, 2);
    EXPECT_EQ(proxy->margin_left, 0);
    EXPECT_EQ(proxy->spacing, 7);
    EXPECT_EQ(proxy->horizontal, 2); // the default, absent from the parameters
    EXPECT_EQ(proxy->vertical, 4);   // the parameter
    EXPECT_FALSE(proxy->has_label);
    // The proxy's own scope uses the generator's string store, but it is not chained to the
    // parameter scope it was made from.
    EXPECT_EQ(proxy->scope->GetStringScope(), generator.GetStringScope());
    EXPECT_EQ(proxy->scope->GetParent(), nullptr);
    // Make itself asks the generator to calculate the view, exactly once, and creates nothing.
    EXPECT_EQ(generator.Log(), Lines{"Calculate V"});
}

TEST(DravonCViewProxy, RowWithoutChildrenIsALogicError)
{
    RecordingGenerator generator;
    auto parameters = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
    // The proxy is built directly, without children, because a row's calculation requires at least
    // one of them.
    AViewProxy const proxy = DravonCViewProxy::Make(&generator, "R", parameters.get(), nullptr, 0, 0, false);
    // A plain try block is used since the message is checked as well as the exception type. The
    // text carries the condition that did not hold.
    try {
        proxy->CalculateRow();
        FAIL() << "no exception";
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Warning! (size() > 0)");
    }
}

} // namespace
