/*
 * Checks a set of six icons, one for each button state, from loading through deriving missing
 * states to sharing its record with copies. The fixture tests load sets from resources, the icon
 * index or loose files and compare decoded planes with the ones expected under a label such as
 * "PICn 128". Where they compare pixmap pointers instead, the point is whether two states share
 * one image. The plain tests load nothing: they fill sets with one-pixel icons whose value tells
 * which state an icon came from. Tests index the states by the order in which States lists them,
 * so 3 to 5 are the inactive and disabled ones.
 */
#include "graphics/CIconSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CFile.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "graphics/IconFixture.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon {
namespace {

using test::DimmedAlpha;
using CIconSetTest = test::IconFixture;
using test::Planes;
using test::PlanesOf;

// The six states in order: normal, pressed, rollover, inactive, disabled,
// disabled-inactive.
std::vector<CIcon> States(CIconSet const& set)
{
    // The vector holds copies of the icons, and copies share images, so a pixmap pointer taken
    // from it can be compared with one from the set. Tests rely on this order when they index by
    // number.
    return {set.Normal(), set.Pressed(), set.Rollover(), set.Inactive(), set.Disabled(), set.Disactive()};
}

// An icon with a one-pixel standard image of this value in every plane.
CIcon Marked(unsigned char value)
{
    auto pixmap = std::make_unique<CMemoryPixmap>(8, 1, 1, 4, 1, 0);
    // Planes start GetPlaneBytes() apart, which need not be the single byte that a 1 x 1 plane
    // uses.
    for (int p = 0; p < 4; ++p)
        pixmap->Base()[p * pixmap->GetPlaneBytes()] = value;
    return CIcon(std::move(pixmap), nullptr);
}

// The value Marked put in an icon; -1 for an empty icon.
int MarkOf(CIcon const& icon) { return icon.Pixmap(0) ? icon.Pixmap(0)->Base()[0] : -1; }

// The marks follow the parameter order of SetIcons: 10 is normal, 11 pressed, 12 rollover, 13
// inactive, 14 disabled, 15 disabled and inactive. The rows further down depend on these numbers.
CIconSet MarkedSet()
{
    CIconSet set;
    set.SetIcons(Marked(10), Marked(11), Marked(12), Marked(13), Marked(14), Marked(15));
    return set;
}

TEST_F(CIconSetTest, OnlyTheNormalPictureDerivesTheOtherStates)
{
    CIconSet const set(128);
    std::vector<CIcon> const states = States(set);
    Planes const normal = Expected("PICn 128");
    EXPECT_EQ(PlanesOf(states[0].Pixmap(0)), normal) << "the normal alpha is untouched";
    EXPECT_EQ(states[1].Pixmap(0), states[0].Pixmap(0)) << "pressed shares the normal image";
    EXPECT_EQ(states[2].Pixmap(0), states[0].Pixmap(0)) << "rollover shares the normal image";
    // The dimmed image has to be separate from the normal one, which states 0 to 2 still share. If
    // dimming wrote into the shared pixmap, the check of the normal alpha above would fail.
    for (int state = 3; state < 6; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(PlanesOf(states[state].Pixmap(0)), DimmedAlpha(normal));
    }
    // Equal planes alone would also pass if each state had been dimmed into an image of its own;
    // equal pointers show that one dimmed image serves all three.
    EXPECT_EQ(states[4].Pixmap(0), states[3].Pixmap(0)) << "disabled shares the inactive image";
    EXPECT_EQ(states[5].Pixmap(0), states[3].Pixmap(0)) << "disabled-inactive shares it too";
    EXPECT_EQ(set.Size(), CPointL(6, 5));
    EXPECT_EQ(set.Bounds(), CRectL(0, 0, 6, 5));
}

TEST_F(CIconSetTest, EveryStateWithAPictureOfItsOwn)
{
    CIconSet const set(130);
    std::vector<CIcon> const states = States(set);
    // The labels stand in the order of States, so label and state share one index. A state filled
    // from another state's picture, or derived although it has its own, gives planes that differ
    // from its label.
    char const* const labels[] = {"PICn 130", "PICp 130", "PICr 130", "PICi 130", "PICd 130", "PICx 130"};
    for (int state = 0; state < 6; ++state) {
        SCOPED_TRACE(labels[state]);
        EXPECT_EQ(PlanesOf(states[state].Pixmap(0)), Expected(labels[state])) << "none dimmed";
    }
    EXPECT_EQ(PlanesOf(set.Normal().Pixmap(1)), Expected("HICn 130")) << "each icon loads its twin";
}

TEST_F(CIconSetTest, TheColourThemeChoosesTheNormalPicture)
{
    struct Row {
        char const* name;
        std::optional<int> theme; // none: no current process
        char const* normal;
    } const rows[] = {
        {"theme 0 takes 'PICn'", 0, "PICn 129"},
        {"theme 1 takes 'PICn'", 1, "PICn 129"},
        {"theme 2 prefers 'PIND'", 2, "PIND 129"},
        {"theme 3 prefers 'PIND'", 3, "PIND 129"},
        {"a theme outside 0 ... 3 takes 'PICn'", 7, "PICn 129"},
        {"no process is theme 2", std::nullopt, "PIND 129"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The sets are not told which process to use, so the theme reaches them only through the
        // current one. It lives to the end of the row and is therefore in force while both sets
        // load.
        std::unique_ptr<test::ThemedProcess> process;
        if (row.theme) {
            process = std::make_unique<test::ThemedProcess>();
            process->SetColorTheme(*row.theme);
        } else {
            EndProcess();
        }
        CIconSet const byID(129);
        EXPECT_EQ(PlanesOf(byID.Normal().Pixmap(0)), Expected(row.normal));
        CIconSet const byName("Themed");
        EXPECT_EQ(PlanesOf(byName.Normal().Pixmap(0)), Expected(row.normal));
        // The inactive icon is derived from whichever normal picture the theme chose, so it
        // changes with the theme as well.
        EXPECT_EQ(PlanesOf(byID.Inactive().Pixmap(0)), DimmedAlpha(Expected(row.normal)));
    }

    // Without a 'PIND' picture, theme 2 falls back on 'PICn'.
    test::ThemedProcess process;
    process.SetColorTheme(2);
    EXPECT_EQ(PlanesOf(CIconSet(128).Normal().Pixmap(0)), Expected("PICn 128"));
}

TEST_F(CIconSetTest, ByNameTheRolloverIsAlwaysTheNormalIcon)
{
    CIconSet const byName("Knob");
    EXPECT_EQ(byName.Rollover().Pixmap(0), byName.Normal().Pixmap(0));
    EXPECT_EQ(PlanesOf(byName.Pressed().Pixmap(0)), Expected("PICp 131"));
    EXPECT_EQ(PlanesOf(byName.Inactive().Pixmap(0)), DimmedAlpha(Expected("PICn 131")));

    // The same pictures loaded by ID do give a rollover of its own. The shared rollover above
    // therefore comes from loading by name and not from a missing 'PICr' picture.
    CIconSet const byID(131);
    EXPECT_EQ(PlanesOf(byID.Rollover().Pixmap(0)), Expected("PICr 131"));
}

TEST_F(CIconSetTest, SetsFromTheIconResourceIndex)
{
    Process().SetColorTheme(0);
    CIconSet const plain(400);
    EXPECT_EQ(PlanesOf(plain.Normal().Pixmap(0)), Expected("index std 0 400"));
    EXPECT_EQ(PlanesOf(plain.Normal().Pixmap(1)), Expected("index high 0 400"));
    EXPECT_EQ(PlanesOf(plain.Inactive().Pixmap(1)), DimmedAlpha(Expected("index high 0 400")))
        << "both resolutions dimmed";

    // The theme is read when a set loads: the same ID now gives image 6 of the family, the
    // alternative normal picture, where theme 0 gave image 0.
    Process().SetColorTheme(3);
    CIconSet const themed(400);
    EXPECT_EQ(PlanesOf(themed.Normal().Pixmap(0)), Expected("index std 6 400"));
}

TEST_F(CIconSetTest, ASetWithNoNormalPictureIsEmpty)
{
    CIconSet set(999);
    EXPECT_EQ(set.Size(), CPointL(0, 0));
    EXPECT_EQ(set.Bounds(), CRectL());
    // Pixmap(1) falls back on the standard image, so a null here proves that both resolutions are
    // missing.
    for (CIcon const& icon : States(set))
        EXPECT_EQ(icon.Pixmap(1), nullptr);
    EXPECT_FALSE(set.SetID(999));
    EXPECT_TRUE(set.SetID(128));
    EXPECT_TRUE(set.SetName("Knob"));
    EXPECT_FALSE(set.SetName(nullptr));
    // The set held the icons of "Knob" before the null name was tried. A size of zero shows that
    // the failed call emptied it instead of leaving the old icons in place.
    EXPECT_EQ(set.Width(), 0);
    EXPECT_EQ(set.Height(), 0);
}

TEST_F(CIconSetTest, ALoadThatThrowsPassesTheErrorOn)
{
    // 'PICp' 132 is not a PNG.
    EXPECT_THROW(CIconSet(132), CError);
    EXPECT_THROW(CIconSet("Broken"), CError);
    // A set that already holds icons passes the error on as well. What it holds afterwards is not
    // checked here.
    CIconSet set(128);
    EXPECT_THROW(set.SetID(132), CError);
}

TEST_F(CIconSetTest, SetsFromAFileDeriveEveryOtherState)
{
    std::string const png = WriteLooseFile("knob.png", Png("PICn 128"));
    std::string const text = WriteLooseFile("knob.txt", {'k', 'n', 'o', 'b'});
    Planes const normal = Expected("PICn 128");

    struct Row {
        char const* name;
        std::function<CIconSet()> make;
        ResourceIconResolution resolution;
    } const rows[] = {
        {"from a path", [&] { return CIconSet(CString(png.c_str())); }, 0},
        {"from a file", [&] { return CIconSet(CFile(CString(png.c_str()))); }, 0},
        {"SetPath", [&] {
             // Starts from 130, which has a picture for all six states, so a state that SetPath
             // failed to replace would show up as a leftover.
             CIconSet set(130);
             EXPECT_TRUE(set.SetPath(CString(png.c_str()), 0));
             return set;
         }, 0},
        {"SetFile at high resolution", [&] {
             CIconSet set;
             EXPECT_TRUE(set.SetFile(CFile(CString(png.c_str())), 1));
             return set;
         }, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CIconSet const set = row.make();
        std::vector<CIcon> const states = States(set);
        CMemoryPixmap const* const image = states[0].Pixmap(row.resolution);
        EXPECT_EQ(PlanesOf(image), normal);
        EXPECT_EQ(states[1].Pixmap(row.resolution), image);
        EXPECT_EQ(states[2].Pixmap(row.resolution), image);
        for (int state = 3; state < 6; ++state)
            EXPECT_EQ(PlanesOf(states[state].Pixmap(row.resolution)), DimmedAlpha(normal)) << state;
        // The fallback between resolutions works one way only: with just a high-resolution image,
        // asking for the standard one gives null. In the rows at resolution 0 the pointer must be
        // there.
        EXPECT_EQ(set.Pressed().Pixmap(0) == nullptr, row.resolution == 1);
    }

    // Starts from a filled set so that the null images below can only come from the failed SetPath
    // clearing it.
    CIconSet set(128);
    EXPECT_FALSE(set.SetPath(CString(text.c_str()), 0));
    for (CIcon const& icon : States(set))
        EXPECT_EQ(icon.Pixmap(1), nullptr) << "a file that does not decode leaves the set empty";
    EXPECT_FALSE(set.SetPath(CString((png + ".missing").c_str()), 0));
    EXPECT_EQ(CIconSet(CString(text.c_str())).Size(), CPointL(0, 0));
}

TEST(CIconSet, StateAndButtonStatePickTheIcons)
{
    CIconSet const set = MarkedSet();
    // Enabled and active are decided first and pick one of four groups. Pressed and rollover
    // matter only when both are true, so {true, false, true, true} still gives 13.
    struct Row {
        bool enabled;
        bool active;
        bool pressed;
        bool rollover;
        int mark;
    } const rows[] = {
        {true, true, false, false, 10},   // normal
        {true, true, true, false, 11},    // pressed
        {true, true, true, true, 11},     // pressed wins over rollover
        {true, true, false, true, 12},    // rollover
        {true, false, false, false, 13},  // inactive, whatever the pointer
        {true, false, true, true, 13},
        {false, true, false, false, 14},  // disabled
        {false, true, true, true, 14},
        {false, false, false, false, 15}, // disabled and inactive
        {false, false, true, false, 15},
        {false, false, false, true, 15},
        {false, false, true, true, 15},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.enabled << row.active << row.pressed << row.rollover);
        EXPECT_EQ(MarkOf(set.State(row.enabled, row.active, row.pressed, row.rollover)), row.mark);
    }

    // The values 0 to 5 follow the order of States; values outside that range, here 6 and -1, give
    // the normal icon.
    struct ButtonRow {
        int state;
        int mark;
    } const buttons[] = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 10}, {-1, 10}};
    for (ButtonRow const& row : buttons) {
        SCOPED_TRACE(row.state);
        EXPECT_EQ(MarkOf(set.ButtonState(static_cast<EButtonState>(row.state))), row.mark);
    }
}

TEST(CIconSet, ChangesToASharedSetLeaveTheOtherAlone)
{
    CIconSet const original = MarkedSet();
    CIconSet changed(original);
    EXPECT_EQ(changed.Normal().Pixmap(0), original.Normal().Pixmap(0));

    // Both sets hold the same record at this point, so SetIcons must give this set a record of its
    // own before writing. Otherwise the marks read from the original would be 20 to 25.
    changed.SetIcons(Marked(20), Marked(21), Marked(22), Marked(23), Marked(24), Marked(25));
    std::vector<int> marks;
    for (CIcon const& icon : States(original))
        marks.push_back(MarkOf(icon));
    EXPECT_EQ(marks, (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(MarkOf(changed.Disactive()), 25);

    CIconSet cleared(original);
    cleared.Clear();
    EXPECT_EQ(MarkOf(cleared.Normal()), -1);
    EXPECT_EQ(MarkOf(original.Normal()), 10);

    // Cleared alone, a set empties its own icons.
    CIconSet alone = MarkedSet();
    CIcon const kept = alone.Pressed();
    alone.Clear();
    EXPECT_EQ(MarkOf(alone.Pressed()), -1);
    EXPECT_EQ(MarkOf(kept), 11) << "a copy of an icon taken before keeps its image";
}

TEST(CIconSet, SharingTheData)
{
    CIconSet first = MarkedSet();
    CIconSet second;
    second = first;
    CIconSet const& same = second;
    second = same;
    EXPECT_EQ(second.Normal().Pixmap(0), first.Normal().Pixmap(0));

    auto* const data = new CIconSetData;
    data->mNormal = Marked(30);
    CIconSet third;
    third.ReplaceData(data);
    // One reference belongs to the code that made the record and one to the set. After ReleaseData
    // gives back the first, the pointer stays usable only because the third set still holds the
    // record.
    EXPECT_EQ(data->mRefCount, 2u);
    CIconSet::ReleaseData(data);
    EXPECT_EQ(MarkOf(third.Normal()), 30);

    CIconSet copy(third);
    copy.CloneData();
    // Copying the set raised the count to 2, and CloneData gave that reference back when it moved
    // the copy to its own record.
    EXPECT_EQ(data->mRefCount, 1u);
    EXPECT_EQ(copy.Normal().Pixmap(0), third.Normal().Pixmap(0)) << "the handles are copied, the images shared";
    copy.SetIcons(Marked(31), Marked(31), Marked(31), Marked(31), Marked(31), Marked(31));
    EXPECT_EQ(MarkOf(third.Normal()), 30);
}

} // namespace
} // namespace Dravon
