// The themed icons and icon sets of the drawing tools, loaded from a bundle
// that holds exactly the images they name.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/DrawToolsFixture.h"

namespace Dravon {
namespace {

using test::DrawToolsTest;
using test::ResourceOf;

class DrawToolsIconsTest : public test::DrawToolsTest {
protected:
    test::DrawToolsBundle bundle;
};

struct Loaded {
    std::string name;
    CIcon icon; // a set's normal icon
};

std::vector<Loaded> AllIcons(CDrawTools& tools)
{
    std::vector<Loaded> icons;
#define DRAVON_TEST_ICON(name, ...) icons.push_back({#name, tools.Icon_##name()});
    DRAVON_DRAW_TOOLS_ICONS(DRAVON_TEST_ICON)
#undef DRAVON_TEST_ICON
    return icons;
}

std::vector<Loaded> AllIconSets(CDrawTools& tools)
{
    std::vector<Loaded> sets;
#define DRAVON_TEST_ICON_SET(name, ...) sets.push_back({#name, tools.IconSet_##name().Normal()});
    DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_TEST_ICON_SET)
#undef DRAVON_TEST_ICON_SET
    return sets;
}

// Each maker, in the order of the list its users know, loads the image of
// its own resource name: the image's size tells which one it got.
TEST_F(DrawToolsIconsTest, EveryMakerFindsItsImage)
{
    process.SetColorTheme(0);
    struct Kind {
        char const* name;
        std::vector<Loaded> loaded;
        std::vector<std::string> const& expected;
        unsigned int type;
    } const kinds[] = {
        {"icons", AllIcons(Tools()), test::kIconNames, 'PNGf'},
        {"icon sets", AllIconSets(Tools()), test::kIconSetNames, 'PICn'},
    };
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_EQ(kind.loaded.size(), kind.expected.size());
        std::set<std::string> resources;
        for (std::size_t i = 0; i < kind.loaded.size(); ++i) {
            Loaded const& loaded = kind.loaded[i];
            SCOPED_TRACE(loaded.name);
            EXPECT_EQ(loaded.name, kind.expected[i]) << "maker order";
            std::string const resource = ResourceOf(loaded.name);
            resources.insert(resource);
            auto const size = bundle.Size(kind.type, resource);
            ASSERT_TRUE(size) << resource;
            EXPECT_NE(loaded.icon.Pixmap(0), nullptr) << resource;
            EXPECT_EQ(std::pair(loaded.icon.Width(), loaded.icon.Height()), *size) << resource;
        }
        EXPECT_EQ(resources.size(), kind.expected.size()) << "every image loaded once";
    }
}

TEST_F(DrawToolsIconsTest, ResourceNamesOfTheTabsAndTheFlyout)
{
    struct Row {
        char const* name;
        CIcon icon;
        char const* resource;
    } const rows[] = {
        {"TabCycle", Tools().IconSet_TabCycle().Normal(), "Tb2Cycle.png"},
        {"IconTabBox", Tools().IconSet_IconTabBox().Normal(), "IconTabBox.png"},
        {"Flyout", Tools().IconSet_Flyout().Normal(), "ZUBFlyout.png"},
        {"TabFrontLeftNoGrip", Tools().IconSet_TabFrontLeftNoGrip().Normal(), "Tb2FrontLeftNoGrip.png"},
        {"PopoutRightGraphite", Tools().IconSet_PopoutRightGraphite().Normal(), "PopoutRightGraphite.png"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::pair(row.icon.Width(), row.icon.Height()), *bundle.Size('PICn', row.resource));
    }
}

// Under themes 2 and 3 a set prefers its family's alternative normal
// picture; icons and sets are loaded again after a change of theme.
TEST_F(DrawToolsIconsTest, AThemeChangeReloadsAndPrefersTheAlternative)
{
    process.SetColorTheme(1);
    CIconSet* const plus = &Tools().IconSet_Plus();
    CIcon* const groove = &Tools().Icon_SliderGrooveLeft();
    EXPECT_EQ(std::pair(plus->Width(), plus->Height()), *bundle.Size('PICn', "Plus.png"));
    process.SetColorTheme(3);
    CIconSet& themed = Tools().IconSet_Plus();
    EXPECT_NE(&themed, plus);
    EXPECT_EQ(std::pair(themed.Width(), themed.Height()), *bundle.Size('PIND', "Plus.png"));
    EXPECT_EQ(std::pair(Tools().IconSet_Minus().Width(), Tools().IconSet_Minus().Height()),
              *bundle.Size('PICn', "Minus.png"))
        << "a family without an alternative keeps its picture";
    EXPECT_NE(&Tools().Icon_SliderGrooveLeft(), groove);
}

// Without the bundle's images the makers still answer, with empty values.
TEST_F(DrawToolsTest, MissingImagesGiveEmptyValues)
{
    EXPECT_EQ(Tools().Icon_IconTabFillBottom().Pixmap(0), nullptr);
    EXPECT_EQ(Tools().IconSet_Eye().Normal().Pixmap(0), nullptr);
    EXPECT_EQ(Tools().IconSet_Eye().Pressed().Pixmap(0), nullptr);
}

} // namespace
} // namespace Dravon
