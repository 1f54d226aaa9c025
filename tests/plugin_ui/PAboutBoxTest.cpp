// The filter's About box: its texts from the filter over the picture, their
// places, and closing on any click or an OK or cancel key, as the scripted
// user gives them through the window routing.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "controls/BundleArtwork.h"
#include "controls/CStaticText.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PAboutBox.h"
#include "support/ApprovedPicture.h"
#include "support/WindowRoot.h"
#include "windows/WindowFixtures.h"

namespace Project {
namespace {

using Dravon::CRectL;
using plat::testing::User;

// A filter with something to say about itself.
class AboutFilter : public test::TestFilter {
public:
    void GetAboutInfo(Dravon::CString& title, Dravon::CString& line1, Dravon::CString& line2, Dravon::CString& line3,
                      Dravon::CString& version) override
    {
        title = "$$$/Test/About/Title=Curve Lab";
        line1 = "$$$/Test/About/Line1=Shapes the tones of a picture along a curve.";
        line2 = "Made for the picture editor's filter menu.";
        line3 = "All rights kept.";
        version = "Version 1.4";
    }
};

// The box as the user sees it: the text of each of its labels.
std::string TextOf(Dravon::CStaticText const* text) { return text ? text->GetText().AsUTF8() : "(none)"; }

CRectL FrameOf(Dravon::CStaticText const* text)
{
    CRectL frame;
    text->GetEnclosureView(frame);
    return frame;
}

class PAboutBoxTest : public Dravon::test::UITest {
protected:
    void TearDown() override
    {
        User::clear();
        UITest::TearDown();
    }
    Dravon::test::BundleArtwork artwork;
};

TEST_F(PAboutBoxTest, TheFilterSaysWhatTheBoxShows)
{
    struct Case {
        char const* what;
        bool informs;
        char const* title;
        char const* lines;
        char const* version;
    } const cases[] = {
        {"a filter that says nothing", false, "", "", "Version 23.2.2"},
        {"a filter with its information", true, "Curve Lab",
         "Shapes the tones of a picture along a curve.\nMade for the picture editor's filter menu.\nAll rights kept.",
         "Version 1.4"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<test::TestFilter> const filter
            = c.informs ? std::make_unique<AboutFilter>() : std::make_unique<test::TestFilter>();
        Dravon::CProcess process(false);
        PAboutBox box(filter.get());
        EXPECT_EQ(box.GetTitleText(), nullptr) << "nothing before it is built";
        box.BuildWindow();
        EXPECT_EQ(TextOf(box.GetTitleText()), c.title);
        EXPECT_EQ(TextOf(box.GetLinesText()), c.lines);
        EXPECT_EQ(TextOf(box.GetVersionText()), c.version);
        box.DisposeWindow();
        EXPECT_EQ(box.GetTitleText(), nullptr);
        EXPECT_EQ(box.GetLinesText(), nullptr);
        EXPECT_EQ(box.GetVersionText(), nullptr);
        EXPECT_EQ(box.ChildCount(), 0u);
    }

    // Without a filter plug-in the information stays as given.
    PAboutBox box(nullptr);
    Dravon::CString title("kept");
    std::vector<Dravon::CString> lines;
    Dravon::CString version("kept too");
    box.GetAboutInfo(title, lines, version);
    EXPECT_STREQ(title.AsUTF8(), "kept");
    EXPECT_TRUE(lines.empty());
    EXPECT_STREQ(version.AsUTF8(), "kept too");
}

// The 400 x 350 window: the picture over all of it, the version right of
// the middle under the banner, the title and the lines below.
TEST_F(PAboutBoxTest, TheBoxDrawsThePictureAndItsTextsInPlace)
{
    AboutFilter filter;
    Dravon::CProcess process(false);
    PAboutBox box(&filter);
    box.BuildWindow();
    CRectL bounds;
    box.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 400, 350));
    EXPECT_EQ(box.GetPicture().Size(), Dravon::CPointL(400, 350)) << "the picture is packed";
    EXPECT_EQ(FrameOf(box.GetTitleText()), CRectL(13, 220, 387, 240));
    EXPECT_EQ(FrameOf(box.GetLinesText()), CRectL(13, 250, 387, 342));
    EXPECT_EQ(FrameOf(box.GetVersionText()), CRectL(100, 190, 387, 210));
    EXPECT_EQ(box.GetTitleText()->GetXAlign(), Dravon::kAlign_Center);

    // As the user sees it while it runs.
    Dravon::test::ArgbRaster picture;
    Dravon::test::After const look(0.1, [&] {
        box.InvalidateAll();
        box.GetOSContentView()->displayIfNeeded();
        picture = Dravon::test::RasterOfView(*box.GetOSContentView());
        User::pressKey(plat::ui::kKeyEscape);
    });
    box.Run();
    // The banner's deep blue at the top, the theme's dark behind the
    // texts, and the texts light on it.
    std::uint32_t const top = picture.At(20, 10);
    EXPECT_LT(top >> 16 & 0xFF, 0x40u);
    EXPECT_GT(top & 0xFF, 0x40u);
    EXPECT_LT(picture.At(5, 300) >> 16 & 0xFF, 0x40u);
    unsigned int lightest = 0;
    for (int x = 13; x < 387; ++x)
        for (int y = 222; y < 238; ++y)
            lightest = std::max(lightest, picture.At(x, y) >> 8 & 0xFF);
    EXPECT_GT(lightest, 0xA0u) << "the title reads on the panel";
    EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/about-box.png",
                                                     std::string(DRAVON_TEST_OUTPUT) + "/about-box.png"));
}

// A click anywhere, Return, Enter or Escape ends the box's modal run.
TEST_F(PAboutBoxTest, AnyClickOrOKOrCancelKeyClosesTheBox)
{
    AboutFilter filter;
    Dravon::CProcess process(false);
    enum class Act { ClickPicture, ClickText, Return, Enter, Escape };
    struct Case {
        char const* what;
        Act act;
    } const cases[] = {
        {"Return", Act::Return},
        {"Enter", Act::Enter},
        {"Escape", Act::Escape},
        {"a click on the picture", Act::ClickPicture},
        {"a click on a text", Act::ClickText},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        PAboutBox box(&filter);
        box.BuildWindow();
        Dravon::CPointL at = c.act == Act::ClickText ? Dravon::CPointL(200, 230) : Dravon::CPointL(30, 40);
        Dravon::test::After const act(0.1, [&] {
            box.LocalToGlobal(at);
            switch (c.act) {
            case Act::ClickPicture:
            case Act::ClickText:
                User::click(TranslateScreenCPointToCG(at));
                break;
            case Act::Return:
                User::pressKey(plat::ui::kKeyReturn);
                break;
            case Act::Enter:
                User::pressKey(plat::ui::kKeyKeypadEnter);
                break;
            case Act::Escape:
                User::pressKey(plat::ui::kKeyEscape);
                break;
            }
        });
        box.Run();
        EXPECT_EQ(User::pendingActions(), 0u);
        EXPECT_FALSE(box.IsVisible()) << "the run ended and the box went";
    }
}

} // namespace
} // namespace Project
