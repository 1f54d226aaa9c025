#pragma once

#include <gtest/gtest.h>

#include "graphics/CDrawToolData.h"

namespace dravon_graphics_test {

// The part of a pen's or brush's value that both hold, and the platform
// fields derived from it.
inline void ExpectToolValue(Dravon::CDrawToolData const& d, Dravon::CColor foreground, Dravon::CColor background,
                            Dravon::CTexture const& texture, Dravon::EDrawMode mode, Dravon::EDrawTheme theme,
                            short themeText)
{
    EXPECT_EQ(d.foreground, foreground);
    EXPECT_EQ(d.background, background);
    EXPECT_TRUE(d.texture.Equals(texture)) << testing::PrintToString(d.texture);
    EXPECT_EQ(d.mode, mode);
    EXPECT_EQ(d.theme, theme);
    EXPECT_EQ(d.themeText, themeText);
    EXPECT_EQ(d.osPattern, texture.GetOSTexture());
    EXPECT_EQ(d.osForeground, foreground.GetOSColor());
    EXPECT_EQ(d.osBackground, background.GetOSColor());
    EXPECT_EQ(d.osMode, Dravon::OSDrawMode(mode));
}

} // namespace dravon_graphics_test
