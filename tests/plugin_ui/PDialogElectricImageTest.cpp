#include <string>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "host/electric_image/FrameChoice.h"
#include "plat/testing/User.h"
#include "plat/ui/TextField.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PDialogElectricImage.h"

namespace Project {
namespace {

using plat::testing::User;

// The static text and the number field, in the order the dialog made them.
struct Fields {
    plat::ui::TextField* message = nullptr;
    plat::ui::TextField* frame = nullptr;
};

Fields FieldsOf(PDialogElectricImage& dialog)
{
    Fields fields;
    for (plat::ui::Control* const control : dialog.GetOSWindow()->controls()) {
        if (auto* const text = dynamic_cast<plat::ui::TextField*>(control))
            (text->isEditable() ? fields.frame : fields.message) = text;
    }
    return fields;
}

class PDialogElectricImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ElectricImage::totalFrames = 3;
        ElectricImage::importFrame = &mFrame;
    }
    void TearDown() override
    {
        ElectricImage::totalFrames = 0;
        ElectricImage::importFrame = nullptr;
        Dravon::CService::DisposeAll();
    }

    unsigned int mFrame = 2;
};

TEST_F(PDialogElectricImageTest, ShowsTheFrameCountAndProposesTheFrame)
{
    PDialogElectricImage dialog(nullptr);
    dialog.OpenFromResourceName("ElectricImage.lyxa");
    Fields const fields = FieldsOf(dialog);
    ASSERT_NE(fields.message, nullptr);
    ASSERT_NE(fields.frame, nullptr);
    EXPECT_EQ(fields.message->stringValue(), u"This file contains 3 frames.");
    EXPECT_EQ(fields.frame->stringValue(), u"2");
    EXPECT_EQ(dialog.GetOSWindow()->title(), "ElectricImage");
    // The field has the focus, its text selected for typing over.
    EXPECT_EQ(dialog.GetOSWindow()->firstResponder(), fields.frame);
    EXPECT_EQ(fields.frame->selectionStart(), 0u);
    EXPECT_EQ(fields.frame->selectionEnd(), 1u);
}

TEST_F(PDialogElectricImageTest, OKTakesTheFieldRoundedAndWithinItsLimits)
{
    struct Case {
        char const* typed;
        unsigned int frame;
    };
    Case const cases[] = {
        { "3\n", 3 }, { "2.5\n", 3 }, { "2.49\n", 2 }, { "1\n", 1 },
        // The field keeps its value within 1 ... 3.
        { "7\n", 3 }, { "0\n", 1 }, { "-4\n", 1 }, { "x\n", 1 },
        // Return alone accepts the proposal.
        { "\n", 2 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        mFrame = 2;
        PDialogElectricImage dialog(nullptr);
        dialog.OpenFromResourceName("ElectricImage.lyxa");
        User::typeText(c.typed);
        dialog.Run();
        EXPECT_EQ(mFrame, c.frame);
        EXPECT_TRUE(dialog.GetOKResult());
        EXPECT_FALSE(dialog.IsOpen());
    }
}

TEST_F(PDialogElectricImageTest, CancelLeavesTheFrame)
{
    PDialogElectricImage dialog(nullptr);
    dialog.OpenFromResourceName("ElectricImage.lyxa");
    User::typeText("3");
    User::pressKey(plat::ui::kKeyEscape);
    dialog.Run();
    EXPECT_EQ(mFrame, 2u);
    EXPECT_FALSE(dialog.GetOKResult());
    EXPECT_FALSE(dialog.IsOpen());
}

} // namespace
} // namespace Project
