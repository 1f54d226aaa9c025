#pragma once

// The drawing tools' tests: a fresh service for each test, under a process
// whose colour theme and highlight colour the test sets; and the bundle the
// icon makers load from.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/IconFixture.h"

namespace Dravon::test {

// Every test starts and ends without a drawing-tools instance (nor any other
// service), under theme 2 with highlight colour 0.
class DrawToolsTest : public testing::Test {
protected:
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }

    static CDrawTools& Tools() { return *CDrawTools::Get(true); }

    ThemedProcess process;
};

// The themed icons and icon sets, in maker order, by the names their users
// know them by.
inline std::vector<std::string> const kIconNames = {
    "SliderGrooveLeft",   "SliderGrooveHMid",   "SliderGrooveRight",   "SliderGrooveTop",    "SliderGrooveVMid",
    "SliderGrooveBottom", "Slider2GrooveLeft",  "Slider2GrooveHMid",   "Slider2GrooveRight", "Slider2GrooveTop",
    "Slider2GrooveVMid",  "Slider2GrooveBottom", "Slider3GrooveLeft",  "Slider3GrooveHMid",  "Slider3GrooveRight",
    "Slider3GrooveTop",   "Slider3GrooveVMid",  "Slider3GrooveBottom", "IconTabFillTop",     "IconTabFillTopFront",
    "IconTabFillBottom",
};

inline std::vector<std::string> const kIconSetNames = {
    "Plus", "Minus", "ZoomInMtn", "ZoomOutMtn", "Flyout", "FlyoutX", "UpDnPopupArrows", "FolderClose", "FolderOpen",
    "DiscloseChevronDown", "DiscloseChevronUp", "DiscloseRight", "DiscloseLeft", "DiscloseDown", "Eye", "New",
    "Trash", "PopoutRightAqua", "PopoutRightGraphite", "TabFrontLeftNoGrip", "TabFrontLeftFill", "TabFrontCenter",
    "TabFrontCenterFill", "TabFrontRight", "TabFrontRightFill", "TabBackLeft", "TabBackLeftFill", "TabBackCenter",
    "TabBackCenterFill", "TabBackRight", "TabBackRightFill", "TabCycle", "TabFlyoutShape", "TabFlyoutShapeFill",
    "TabOptionFlyout", "PopupDnArrowLg", "PopupDnArrowMd", "PopupDnArrowSm", "PopupLfArrowLg", "PopupLfArrowMd",
    "PopupLfArrowSm", "PopupRtArrowLg", "PopupRtArrowMd", "PopupRtArrowSm", "PopupUpArrowLg", "PopupUpArrowMd",
    "PopupUpArrowSm", "SliderDnButtonLg", "SliderDnButtonSm", "SliderLfButtonLg", "SliderLfButtonSm",
    "SliderRtButtonLg", "SliderRtButtonSm", "SliderUpButtonLg", "SliderUpButtonSm", "Slider2DnButton",
    "Slider2LfButton", "Slider2RtButton", "Slider2UpButton", "Slider3DnButton", "Slider3LfButton", "Slider3RtButton",
    "Slider3UpButton", "Dial", "DialHub", "BSB1H_Track", "BSB1H_ThumbLeft", "BSB1H_ThumbMid", "BSB1H_ThumbRight",
    "BSB1H_Grip", "BSB1H_BtnLeft", "BSB1H_BtnRight", "BSB1V_Track", "BSB1V_ThumbTop", "BSB1V_ThumbMid",
    "BSB1V_ThumbBottom", "BSB1V_Grip", "BSB1V_BtnUp", "BSB1V_BtnDown", "SBH_Background", "SBH_ThumbLeft",
    "SBH_ThumbMid", "SBH_ThumbRight", "SBH_BtnLeft", "SBH_BtnRight", "SBV_Background", "SBV_ThumbTop",
    "SBV_ThumbMid", "SBV_ThumbBottom", "SBV_BtnUp", "SBV_BtnDown", "IconTabBox", "IconTabFlyout", "ZubTabBackCont",
    "ZubTabBackEdge", "ZubTabFrontCont", "ZubTabFrontEdge", "ZubTabDivider", "ZubTabFlyoutD", "ZubTabFlyoutL",
};

// The resource a themed image loads: its name and ".png", except that the
// tab sets load the "Tb2" artwork and the flyout set "ZUBFlyout.png".
inline std::string ResourceOf(std::string const& name)
{
    if (name == "Flyout")
        return "ZUBFlyout.png";
    if (name.starts_with("Tab"))
        return "Tb2" + name.substr(3) + ".png";
    return name + ".png";
}

// A bundle whose resource file holds exactly the images the tools load: a
// 'PNGf' image under each icon's resource name and a 'PICn' picture under
// each icon set's, plus a 'PIND' alternative for "Plus.png". Every image has
// a size of its own, so a loaded image tells which resource it came from.
// There is no icon resource index, so the images come from the file.
class DrawToolsBundle {
public:
    DrawToolsBundle()
    {
        std::filesystem::create_directories(mSandbox.path("Tools.bundle/Contents/Resources"));
        plat::testing::SetBundleExecutable(mSandbox.path("Tools.bundle/Contents/Linux/libTools.so"));
        plat::res::ResourceWriter writer;
        writer.Add(kFrameworkMark, 0, "", Bytes("Dravon"));
        int index = 0;
        auto const add = [&](unsigned int type, std::string const& resource) {
            int const width = 2 + index % 12;
            int const height = 1 + index / 12;
            ++index;
            mSizes[{type, resource}] = {width, height};
            writer.Add(type, static_cast<short>(128 + index), resource.c_str(),
                       WritePng(RandomImage(width, height, kRGBA, static_cast<std::uint32_t>(index))));
        };
        for (std::string const& name : kIconNames)
            add('PNGf', ResourceOf(name));
        for (std::string const& name : kIconSetNames)
            add('PICn', ResourceOf(name));
        add('PIND', "Plus.png");
        mFiles.Open("Tools.rsrc", writer);
        ClearResourceRefNum();
    }
    ~DrawToolsBundle()
    {
        ClearResourceRefNum();
        plat::testing::SetBundleExecutable(std::nullopt);
    }
    DrawToolsBundle(DrawToolsBundle const&) = delete;
    DrawToolsBundle& operator=(DrawToolsBundle const&) = delete;

    // The width and height of the image of that type and name; none when
    // the bundle has no such image.
    std::optional<std::pair<int, int>> Size(unsigned int type, std::string const& resource) const
    {
        auto const found = mSizes.find({type, resource});
        if (found == mSizes.end())
            return std::nullopt;
        return found->second;
    }

private:
    plat::testing::FileSandbox mSandbox;
    ResourceFiles mFiles;
    std::map<std::pair<unsigned int, std::string>, std::pair<int, int>> mSizes;
};

} // namespace Dravon::test
