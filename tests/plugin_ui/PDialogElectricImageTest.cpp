// The frame-choice dialog: built from "ElectricImage.lyxa" with the real
// label, number field and push buttons, and run by the ElectricImage format
// plug-in through the stand-in host while the scripted user types, holds
// modifiers and clicks.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CPushButton.h"
#include "controls/CStaticText.h"
#include "core/CProcess.h"
#include "core/CService.h"
#include "core/Framework.h"
#include "host/CImagrixFormat.h"
#include "host/electric_image/CodecTestSupport.h"
#include "host/electric_image/FrameChoice.h"
#include "plat/res/Resources.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PDialogElectricImage.h"
#include "support/ResourceFiles.h"
#include "support/TempDir.h"
#include "support/WindowEvents.h"
#include "testhost/FormatHost.h"
#include "windows/WindowIDs.h"

namespace Project {
namespace {

using plat::testing::User;

constexpr short kUserCanceled = -128;
constexpr short kFileError = -30501;

std::string Codec(char const* name) { return std::string(DRAVON_CODEC_INPUTS) + "/" + name; }

void ElectricImageEntry(short selector, FormatRecord* record, void** data, short* result)
{
    *result = 0;
    Dravon::CImagrixFormat::Entry(selector, record, data, result, 6);
}

Dravon::CEditNumber* FrameField(PDialog const& dialog)
{
    return dynamic_cast<Dravon::CEditNumber*>(dialog.FindChildPane(kElectricImage_FrameNumber, true));
}

Dravon::CPushButton* Button(PDialog const& dialog, Dravon::CObjID id)
{
    return dynamic_cast<Dravon::CPushButton*>(dialog.FindChildPane(id, true));
}

plat::ui::Point Centre(Dravon::CView const& view)
{
    Dravon::CRectL frame;
    view.GetView(frame);
    return Dravon::test::ScreenPointOf(view, Dravon::CPointD((frame.left + frame.right) / 2.0,
                                                             (frame.top + frame.bottom) / 2.0));
}

// What the dialog showed when the script looked at it.
struct Look {
    std::string message;
    std::string cancelTitle;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    bool open = false;
    bool fieldHasFocus = false;
};

Look LookAt(PDialog const& dialog)
{
    Look look;
    if (auto* const label = dynamic_cast<Dravon::CStaticText*>(
            dialog.FindChildPane(kElectricImage_NumberOfImages, true)))
        look.message = label->GetText().AsUTF8();
    if (Dravon::CPushButton* const cancel = Button(dialog, kDialog_CancelButton))
        look.cancelTitle = cancel->Title().AsUTF8();
    if (Dravon::CEditNumber* const field = FrameField(dialog)) {
        look.value = field->RawValue();
        look.minimum = field->GetMinimum();
        look.maximum = field->GetMaximum();
        look.fieldHasFocus = field->IsBullseye();
    }
    look.open = dialog.IsOpen() && !dialog.IsClosing();
    return look;
}

// A step of the script at the dialog as it runs: the look finds the plug-in
// dialog behind the key window and hands it on, so that what follows can
// be aimed at its panes.
void AtTheDialog(std::function<void(PDialog&)> then)
{
    User::snapshot([then = std::move(then)](plat::ui::Window& window, plat::gfx::BitmapContext const&) {
        auto* const dialog = dynamic_cast<PDialog*>(Dravon::CWindow::OSWinToWindow(&window));
        ASSERT_NE(dialog, nullptr) << "the key window is the plug-in's dialog";
        then(*dialog);
    });
}

class FrameChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mSandbox.path("home/.config"));
        ASSERT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
        Dravon::ClearResourceRefNum();
    }
    void TearDown() override
    {
        User::clear();
        Dravon::CService::DisposeAll();
        Dravon::ClearResourceRefNum();
    }

    // Reads the file through the plug-in, its dialog answered by the script.
    short Read(std::string const& path)
    {
        mHost.SetTakeFirstFrame(false);
        return mHost.Read(path);
    }
    // The frame of the three-frame file the host holds now; 0 for none.
    unsigned int ChosenFrame()
    {
        for (unsigned int n = 1; n <= 3; ++n) {
            testhost::HostImage const expected
                = codec_test::LoadExpected(Codec(("frames3.f" + std::to_string(n) + ".expected").c_str()));
            testhost::HostImage const& got = mHost.Image();
            if (got.width == expected.width && got.height == expected.height && got.samples == expected.samples)
                return n;
        }
        return 0;
    }

    // The resource files' own sandbox first: the test's is the innermost.
    Dravon::test::ResourceFiles mFiles;
    plat::testing::FileSandbox mSandbox;
    plat::testing::AlertRecorder mAlerts;
    testhost::FormatHost mHost {&ElectricImageEntry};
    std::vector<Look> mLooks;
};

TEST_F(FrameChoiceTest, TheDialogComesFromItsLayoutWithTheRealControls)
{
    AtTheDialog([this](PDialog& dialog) {
        mLooks.push_back(LookAt(dialog));
        // The layout made the controls the dialog needs, by their own
        // builders, with the roles the layout gives the buttons.
        EXPECT_NE(dynamic_cast<Dravon::CStaticText*>(dialog.FindChildPane(kElectricImage_NumberOfImages, true)),
                  nullptr);
        EXPECT_NE(FrameField(dialog), nullptr);
        Dravon::CPushButton* const ok = Button(dialog, kDialog_OKButton);
        Dravon::CPushButton* const cancel = Button(dialog, kDialog_CancelButton);
        ASSERT_TRUE(ok && cancel);
        EXPECT_TRUE(ok->IsOKButton());
        EXPECT_FALSE(ok->IsCancelButton());
        EXPECT_TRUE(cancel->IsCancelButton());
        EXPECT_FALSE(cancel->IsOKButton());
        EXPECT_STREQ(ok->Title().AsUTF8(), "OK");
        Dravon::CString title;
        dialog.GetTitle(title);
        EXPECT_STREQ(title.AsUTF8(), "ElectricImage");
        // The layout's size is the dialog's least.
        Dravon::CRectL content;
        dialog.GetDesktopBounds(content);
        EXPECT_EQ(dialog.GetMinSize(), Dravon::CPointL(content.Width(), content.Height()));
        EXPECT_GT(dialog.GetMinSize().x, 0);
        User::typeText("2\n");
    });
    EXPECT_EQ(Read(Codec("frames3.ei")), 0);
    ASSERT_EQ(mLooks.size(), 1u);
    EXPECT_EQ(mLooks[0].message, "This file contains 3 frames.");
    // The proposed frame, within 1 ... 3 that the dialog set (the layout
    // gives the field no limits of its own), the focus in the field.
    EXPECT_EQ(mLooks[0].value, 1);
    EXPECT_EQ(mLooks[0].minimum, 1);
    EXPECT_EQ(mLooks[0].maximum, 3);
    EXPECT_TRUE(mLooks[0].fieldHasFocus);
    EXPECT_EQ(mAlerts.Alerts().size(), 0u);
    EXPECT_EQ(User::pendingActions(), 0u);
}

TEST_F(FrameChoiceTest, ReturnTakesTheFieldRoundedHalvesAwayFromZero)
{
    struct Case {
        char const* typed;
        unsigned int frame;
    } const cases[] = {
        {"2.5\n", 3},
        {"2.49\n", 2},
        {"3\n", 3},
        {"1.5\n", 2},
        {"\n", 1}, // the proposal
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        User::typeText(c.typed);
        ASSERT_EQ(Read(Codec("frames3.ei")), 0);
        EXPECT_EQ(ChosenFrame(), c.frame);
        EXPECT_EQ(mAlerts.Alerts().size(), 0u);
    }
}

TEST_F(FrameChoiceTest, ResetAndDefaultPutTheProposalBackAndKeepTheDialogOpen)
{
    struct Case {
        char const* name;
        plat::ui::ModifierFlags held;
        char const* title;
    } const cases[] = {
        {"option: Reset", plat::ui::kModifierOption, "Reset"},
        {"command: Default", plat::ui::kModifierCommand, "Default"},
        {"both: Reset, option wins", plat::ui::kModifierOption | plat::ui::kModifierCommand, "Reset"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        mLooks.clear();
        User::typeText("3");
        User::holdModifiers(c.held);
        // The title follows the keys on the timer, with no event of its
        // own.
        User::wait(0.1);
        AtTheDialog([this](PDialog& dialog) {
            mLooks.push_back(LookAt(dialog));
            User::click(Centre(*Button(dialog, kDialog_CancelButton)));
            User::releaseModifiers();
            User::wait(0.1);
            AtTheDialog([this](PDialog& dialog) {
                mLooks.push_back(LookAt(dialog));
                User::pressKey(plat::ui::kKeyReturn);
            });
        });
        ASSERT_EQ(Read(Codec("frames3.ei")), 0);
        ASSERT_EQ(mLooks.size(), 2u);
        EXPECT_EQ(mLooks[0].cancelTitle, c.title);
        EXPECT_TRUE(mLooks[1].open) << "the click reset and left the dialog open";
        EXPECT_EQ(mLooks[1].cancelTitle, "Cancel") << "back within 1/15 s of the release";
        EXPECT_EQ(mLooks[1].value, 1);
        EXPECT_EQ(ChosenFrame(), 1u) << "the proposal, put back";
    }
}

// OK and Cancel answer the user's click wherever the dialog stands: as it
// opened, moved by its title bar, with a frame typed, and after a Reset.
TEST_F(FrameChoiceTest, OKAndCancelAnswerAClickInEveryState)
{
    struct State {
        char const* name;
        std::function<void(PDialog&)> reach;
        unsigned int frame; // what OK reads
    } const states[] = {
        {"opened", [](PDialog&) {}, 1},
        {"moved by its title bar",
         [](PDialog& dialog) { User::moveWindow(dialog.GetOSWindow()->windowNumber(), 60, -40); }, 1},
        {"a frame typed", [](PDialog&) { User::typeText("2"); }, 2},
        {"reset with an option-click",
         [](PDialog& dialog) {
             User::typeText("3");
             User::holdModifiers(plat::ui::kModifierOption);
             User::wait(0.1);
             User::click(Centre(*Button(dialog, kDialog_CancelButton)));
             User::releaseModifiers();
             User::wait(0.1);
         },
         1},
    };
    struct Press {
        char const* name;
        Dravon::CObjID button;
        bool accepts;
    } const presses[] = {{"OK", kDialog_OKButton, true}, {"Cancel", kDialog_CancelButton, false}};
    for (State const& state : states) {
        for (Press const& press : presses) {
            SCOPED_TRACE(std::string(press.name) + ", the dialog " + state.name);
            User::clear();
            AtTheDialog([&](PDialog& dialog) {
                state.reach(dialog);
                AtTheDialog([&](PDialog& dialog) {
                    User::click(Centre(*Button(dialog, press.button)));
                    // Only when the click was not answered.
                    User::wait(0.5);
                    User::pressKey(plat::ui::kKeyEscape);
                });
            });
            short const result = Read(Codec("frames3.ei"));
            EXPECT_GT(User::pendingActions(), 0u) << "the click left the dialog open";
            if (press.accepts) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(ChosenFrame(), state.frame);
            } else {
                EXPECT_EQ(result, kUserCanceled);
            }
            EXPECT_EQ(mAlerts.Alerts().size(), 0u);
        }
    }
}

TEST_F(FrameChoiceTest, AFrameOutOfRangeIsAlertedAndCorrectedAndTheDialogStaysOpen)
{
    User::typeText("9\n");
    AtTheDialog([this](PDialog& dialog) {
        mLooks.push_back(LookAt(dialog));
        User::pressKey(plat::ui::kKeyReturn);
    });
    ASSERT_EQ(Read(Codec("frames3.ei")), 0);
    ASSERT_EQ(mLooks.size(), 1u);
    EXPECT_TRUE(mLooks[0].open);
    EXPECT_EQ(mLooks[0].value, 3) << "held at the maximum";
    EXPECT_EQ(mAlerts.Alerts().size(), 1u);
    EXPECT_EQ(ChosenFrame(), 3u);
}

TEST_F(FrameChoiceTest, CancelOverAnInvalidEntryIsAlertedAndTheClickDropped)
{
    User::typeText("9");
    AtTheDialog([this](PDialog& dialog) {
        User::click(Centre(*Button(dialog, kDialog_CancelButton)));
        AtTheDialog([this](PDialog& dialog) {
            mLooks.push_back(LookAt(dialog));
            User::pressKey(plat::ui::kKeyEscape);
        });
    });
    EXPECT_EQ(Read(Codec("frames3.ei")), kUserCanceled);
    ASSERT_EQ(mLooks.size(), 1u);
    EXPECT_TRUE(mLooks[0].open) << "the click never reached the button";
    EXPECT_TRUE(mLooks[0].fieldHasFocus);
    EXPECT_EQ(mAlerts.Alerts().size(), 1u);
}

TEST_F(FrameChoiceTest, CancelEscapeAndTheCloseBoxCancelTheRead)
{
    struct Case {
        char const* name;
        std::function<void(PDialog&)> act;
    } const cases[] = {
        {"Cancel", [](PDialog& dialog) { User::click(Centre(*Button(dialog, kDialog_CancelButton))); }},
        {"Escape", [](PDialog&) { User::pressKey(plat::ui::kKeyEscape); }},
        // Modal dialogs never have a close box in their frame, whatever
        // their features say; the close request that one would send still
        // reaches the window's handler.
        {"the close box",
         [](PDialog& dialog) {
             Dravon::THandlerInfo info;
             dialog.HandleWindowClose(info);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        User::typeText("2");
        AtTheDialog(c.act);
        EXPECT_EQ(Read(Codec("frames3.ei")), kUserCanceled);
        EXPECT_EQ(mAlerts.Alerts().size(), 0u);
    }
}

// Regression: a header may say the file holds 2^32 - 1 frames. The count
// showed negative, and the chosen frame converted out of range.
TEST_F(FrameChoiceTest, AHugeFrameCountIsShownAndTakenAsItIs)
{
    std::ifstream in(Codec("frames3.ei"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 6u);
    bytes.replace(2, 4, "\xFF\xFF\xFF\xFF", 4);
    dravon_test::TempDir dir;
    std::string const path = dir.File("huge.ei");
    std::ofstream(path, std::ios::binary) << bytes;

    User::typeText("4294967295");
    AtTheDialog([this](PDialog& dialog) {
        mLooks.push_back(LookAt(dialog));
        User::pressKey(plat::ui::kKeyReturn);
    });
    // The frame chosen is past the file's end: the read fails there.
    EXPECT_EQ(Read(path), kFileError);
    ASSERT_EQ(mLooks.size(), 1u);
    EXPECT_EQ(mLooks[0].message, "This file contains 4294967295 frames.");
    EXPECT_EQ(mLooks[0].maximum, 4294967295.0);
    EXPECT_EQ(mLooks[0].value, 4294967295.0);
    EXPECT_EQ(mAlerts.Alerts().size(), 0u);
}

// The dialog on its own, the shared frame choice set by hand: OK keeps the
// chosen frame within 1 ... count whatever the field holds, and a count
// past the signed range converts without overflow.
TEST(PDialogElectricImage, OKClampsTheRoundedValueIntoTheFrames)
{
    Dravon::test::ResourceFiles files;
    ASSERT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
    Dravon::ClearResourceRefNum();
    struct Case {
        unsigned int count;
        double value;
        unsigned int frame;
    } const cases[] = {
        {3, 2.5, 3},
        {3, -7, 1},
        {3, 1e300, 3},
        {0x80000000u, 2147483648.4, 0x80000000u},
        {0xFFFFFFFFu, 4294967294.5, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 1e20, 0xFFFFFFFFu},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        unsigned int frame = 1;
        ElectricImage::totalFrames = c.count;
        ElectricImage::importFrame = &frame;
        {
            PDialogElectricImage dialog(nullptr);
            dialog.OpenFromResourceName("ElectricImage.lyxa");
            Dravon::CEditNumber* const field = FrameField(dialog);
            ASSERT_NE(field, nullptr);
            // As a layout's wider limits would let it through.
            field->SetValueAndLimits(c.value, -1e308, 1e308);
            EXPECT_TRUE(dialog.DoOK());
            EXPECT_TRUE(dialog.IsClosing());
        }
        EXPECT_EQ(frame, c.frame);
    }
    ElectricImage::totalFrames = 0;
    ElectricImage::importFrame = nullptr;
    Dravon::CService::DisposeAll();
    Dravon::ClearResourceRefNum();
}

} // namespace
} // namespace Project
