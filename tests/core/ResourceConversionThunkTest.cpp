/*
 * Checks how four-character resource types map to an icon state and resolution, how the low and
 * high types of a pair convert into each other, and how names lose a .png ending. One table row
 * drives the three type calls together, so a row's resolution also decides which of the two pair
 * conversions has to succeed.
 */
#include "core/ResourceConversionThunk.h"

#include <string>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "support/Text.h"

namespace Dravon {
namespace {

TEST(ResourceConversionThunk, IconTypes)
{
    struct Row {
        unsigned int type;
        bool icon;
        ResourceIconState state;
        ResourceIconResolution resolution;
        unsigned int other; // the pair's other type; 0 for none
    } const rows[] = {
        {'PICn', true, 0, 0, 'HICn'}, {'HICn', true, 0, 1, 'PICn'}, {'PICr', true, 0, 0, 'HICr'},
        {'HICr', true, 0, 1, 'PICr'}, {'PNGf', true, 0, 0, 'HNGf'}, {'HNGf', true, 0, 1, 'PNGf'},
        {'PICd', true, 2, 0, 'HICd'}, {'HICd', true, 2, 1, 'PICd'}, {'PICi', true, 2, 0, 'HICi'},
        {'HICi', true, 2, 1, 'PICi'}, {'PICx', true, 2, 0, 'HICx'}, {'HICx', true, 2, 1, 'PICx'},
        {'PICp', true, 4, 0, 'HICp'}, {'HICp', true, 4, 1, 'PICp'}, {'PIND', true, 6, 0, 'HIND'},
        {'HIND', true, 6, 1, 'PIND'}, {'PICz', false, 8, 4, 0},      {'PICT', false, 8, 4, 0},
        {'HICN', false, 8, 4, 0},     {'TEXT', false, 8, 4, 0},      {0, false, 8, 4, 0},
    };
    ResourceConversionThunk thunk;
    for (Row const& row : rows) {
        std::string const code{char(row.type >> 24), char(row.type >> 16), char(row.type >> 8), char(row.type)};
        SCOPED_TRACE(code);
        // -1 appears in no row, so the checks below prove that both outputs are written even when
        // the call returns false, as 8 and 4 for 'TEXT'.
        ResourceIconState state = -1;
        ResourceIconResolution resolution = -1;
        EXPECT_EQ(thunk.ConvertID(row.type, state, resolution), row.icon);
        EXPECT_EQ(state, row.state);
        EXPECT_EQ(resolution, row.resolution);
        unsigned int other = 0;
        bool const low = row.icon && row.resolution == 0;
        EXPECT_EQ(thunk.ConvertIDFromLowToHigh(row.type, other), low);
        // The output counts only after a successful conversion; on failure both sides become 0 and
        // whatever the call left there goes unchecked.
        EXPECT_EQ(low ? other : 0u, low ? row.other : 0u);
        other = 0;
        bool const high = row.icon && row.resolution == 1;
        EXPECT_EQ(thunk.ConvertIDFromHighToLow(row.type, other), high);
        EXPECT_EQ(high ? other : 0u, high ? row.other : 0u);
    }
}

TEST(ResourceConversionThunk, NamesLoseAPngEnding)
{
    // The ending matches in lower or upper case, and only at the very end: a.b.png gives a.b,
    // while arrow.pngx stays whole. A null name gives empty text.
    struct Row {
        char const* name;
        char const* converted;
    } const rows[] = {
        {"arrow.png", "arrow"}, {"arrow.PNG", "arrow"}, {"a.b.png", "a.b"},     {".png", ""},
        {"arrow", "arrow"},     {"arrow.pngx", "arrow.pngx"}, {"png", "png"},   {"arrowpng", "arrowpng"},
        {"", ""},               {nullptr, ""},          {"flèche.png", "flèche"},
    };
    ResourceConversionThunk thunk;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name ? row.name : "null");
        EXPECT_EQ(test::Text(thunk.ConvertName(row.name)), row.converted);
    }
}

} // namespace
} // namespace Dravon
