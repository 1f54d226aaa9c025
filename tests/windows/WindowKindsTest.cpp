// The window kinds: their classes and builders, the dialog's edit commands
// while a navigation panel is open, the document window's close, the
// toolbar's OK key; the owner, make and run functions and the names.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CApplication.h"
#include "core/CDocument.h"
#include "core/CMessage.h"
#include "core/CNavigator.h"
#include "core/CProcess.h"
#include "core/CommandIDs.h"
#include "layout/CViewBuilderBase.h"
#include "layout/CWindowBuilder.h"
#include "plat/ui/Application.h"
#include "plat/ui/Control.h"
#include "windows/CAlert.h"
#include "windows/CDialog.h"
#include "windows/CDocumentWindow.h"
#include "windows/CFloater.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CTextItem.h"
#include "windows/CToolbar.h"
#include "windows/EventIDs.h"
#include "windows/MenuIDs.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

// Builds the window kinds from layout text or on the stack, sends them commands, menu messages and
// keys by direct calls, and looks at the state they are left in. Other tests compare the answers
// of the owner and name functions with and without a process. The base fixture disposes the
// framework services around each test, so an application or process exists only where a test body
// creates one, and several checks count on its absence. Locals are destroyed in reverse order, so
// a window declared after its application or document goes before it.
class WindowKindsTest : public test::WindowsTest {};

// Each kind's builder is registered under its class name and makes a window
// of its class from a layout.
TEST_F(WindowKindsTest, EachKindIsBuiltFromALayoutWithItsClass)
{
    struct Case {
        char const* name;
        int windowClass;
        CWindowBuilderBase* builder;
    };
    // CWindow and CDocumentWindow both come out as kWin_Document, so the window class alone cannot
    // tell a mixed-up builder from the right one. That is why the builder pointer is compared as
    // well.
    Case const cases[] = {
        {"CWindow", kWin_Document, CWindow::GetBuilder()},
        {"CDocumentWindow", kWin_Document, CDocumentWindow::GetBuilder()},
        {"CAlert", kWin_Alert, CAlert::GetBuilder()},
        {"CDialog", kWin_Dialog, CDialog::GetBuilder()},
        {"CFloater", kWin_Palette, CFloater::GetBuilder()},
        {"CToolbar", kWin_Toolbar, CToolbar::GetBuilder()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CViewBuilderBase::GetBuilder(c.name), c.builder);
        // For the first row this gives CWindow(width: 120, height: 60, window_title: 'Made'); and
        // the three attributes are read back below as a size of (120, 60) and a title.
        std::string const text = std::string(c.name) + "(width: 120, height: 60, window_title: 'Made');";
        std::unique_ptr<CWindow> const window(MakeWindow(text.c_str(), nullptr));
        // Stops the whole test instead of this row only, since the lines below use the pointer.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWindowClass(), c.windowClass);
        EXPECT_STREQ(window->Title().AsUTF8(), "Made");
        EXPECT_EQ(window->GetBoundsSize(), CPointL(120, 60));
    }
    // The generic window takes its class from the layout.
    std::unique_ptr<CWindow> const styled(
        MakeWindow("CWindow(window_style: kWin_Palette, window_can_tabstop: true);", nullptr));
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->GetWindowClass(), kWin_Palette);
    // The whole feature word is compared, not a mask: the one tabstop attribute must bring all the
    // targeting bits, and the layout must add no other feature.
    EXPECT_EQ(styled->GetFeatures().Get(), unsigned(kWin_AllTargeting));
    EXPECT_EQ(MakeWindow("CPane();", nullptr), nullptr) << "a layout of no window";
}

TEST_F(WindowKindsTest, RunWindowRunsTheWindowAndDeletesIt)
{
    // A modeless window runs the process's loop until it closes: here there
    // is no process, so the run ends at once and the window goes.
    RunWindow("CWindow(width: 50, height: 40);", nullptr);
    // RunWindow hands nothing back, so the platform's global list of windows serves as the proof
    // that the window was deleted and not merely closed.
    EXPECT_TRUE(plat::ui::Window::allWindows().empty());
}

TEST_F(WindowKindsTest, OwnersComeFromTheProcess)
{
    EXPECT_EQ(GetWindowOwner(), nullptr);
    EXPECT_EQ(GetFloaterOwner(), nullptr);
    EXPECT_EQ(GetDocumentOwner(), nullptr);
    EXPECT_EQ(GetAppModalOwner(), nullptr);
    EXPECT_EQ(GetDocModalOwner(), nullptr);
    // The functions take no argument and must find the owner through state shared by the process.
    // Constructing the application is the only change between the two halves; it need not run to
    // become the owner.
    CApplication application;
    EXPECT_EQ(GetWindowOwner(), &application);
    EXPECT_EQ(GetFloaterOwner(), &application);
    EXPECT_EQ(GetDocumentOwner(), &application);
    EXPECT_EQ(GetAppModalOwner(), &application);
    EXPECT_EQ(GetDocModalOwner(), &application);
}

TEST_F(WindowKindsTest, ClassNamesAndSignaturesWithAndWithoutAProcess)
{
    struct Name {
        int kind;
        char const* without;
        char const* with;
    };
    // Only kind 8 depends on the process: it is named Dravon_ChildClass without one and
    // Dravon_WindowClass with one. Kind 9 shares the name of kind 1 in both cases.
    Name const names[] = {
        {1, "Dravon_WindowClass", "Dravon_WindowClass"},    {2, "Dravon_ModalClass", "Dravon_ModalClass"},
        {3, "Dravon_FloatingClass", "Dravon_FloatingClass"}, {4, "Dravon_PopupClass", "Dravon_PopupClass"},
        {5, "Dravon_LayeredClass", "Dravon_LayeredClass"},   {6, "Dravon_MDIFrameClass", "Dravon_MDIFrameClass"},
        {7, "Dravon_MDIChildClass", "Dravon_MDIChildClass"}, {8, "Dravon_ChildClass", "Dravon_WindowClass"},
        {9, "Dravon_WindowClass", "Dravon_WindowClass"},
    };
    struct Signature {
        int kind;
        unsigned int signature;
    };
    // Kind 5 answers with the same signature as kind 0. Literals of four characters have a value
    // that the compiler defines, so these rows are not portable numbers.
    Signature const signatures[] = {{0, 'Dwin'}, {1, 'Dmvw'}, {2, 'Dctl'}, {3, 'Dpop'}, {4, 'Dcbx'}, {5, 'Dwin'}};
    // The round without a process runs first, and the process of the second round is destroyed at
    // its end. The signatures, unlike the names, have a single expected value for both rounds.
    for (bool const withProcess : {false, true}) {
        std::unique_ptr<CProcess> const process(withProcess ? new CProcess(false) : nullptr);
        for (Name const& n : names) {
            SCOPED_TRACE(n.kind);
            EXPECT_STREQ(WindowClassToName(EWindowClass(n.kind)), withProcess ? n.with : n.without);
        }
        for (Signature const& s : signatures) {
            SCOPED_TRACE(s.kind);
            EXPECT_EQ(WindowSignature(EWindowSignature(s.kind)), s.signature);
        }
    }
}

TEST_F(WindowKindsTest, AliasesOfTheAlertButtonsShareTheirIds)
{
    EXPECT_EQ(kID_CloseBox, CObjID("Dravon/Window/CloseBox"));
    EXPECT_EQ(kMsg_PopupClosed, CObjID("Dravon/Message/PopupClosed"));
    // Equal ids mean that a handler which compares with kAlert_OK hears all four of these buttons,
    // and also that it cannot tell from the id which wording the alert showed.
    for (CObjID const& id : {kAlert_Yes, kAlert_Retry, kAlert_Save, kAlert_Apply})
        EXPECT_EQ(id, kAlert_OK);
    EXPECT_EQ(kAlert_Abort, kAlert_Cancel);
    for (CObjID const& id : {kAlert_No, kAlert_Ignore, kAlert_DontSave, kAlert_DontApply})
        EXPECT_EQ(id, kAlert_Other);
    EXPECT_EQ(kAlert_All, kAlert_Other2);
    EXPECT_EQ(kAlert_DoNotShowAgain, CObjID("Dravon/Alert/DNSA"));
    EXPECT_NE(kAlert_PromptEdit, kAlert_Other);
}

// The key window's first responder, which takes the actions a dialog sends
// while a navigation panel is open.
struct PanelField : plat::ui::Control {
    PanelField() : Control(plat::ui::Rect{}) {}
    std::vector<std::string> performed;
    bool acceptsFirstResponder() const override { return true; }
    bool tryToPerform(std::string_view action) override
    {
        // The text is copied into a string, because a string_view does not keep the characters
        // alive after the call.
        performed.emplace_back(action);
        return true;
    }
};

TEST_F(WindowKindsTest, WithANavigationPanelOpenTheDialogPassesEditCommandsOn)
{
    CDialog dialog(nullptr, kWin_CanMove, CWindowState(), CObjID());
    dialog.Open();
    plat::ui::Window panel({{0, 0}, 300, 200}, "Panel");
    // The panel takes ownership of the field, so the reference is good only as long as the panel
    // lives.
    PanelField& field = panel.add(std::make_unique<PanelField>());
    panel.makeFirstResponder(&field);
    // The panel and not the dialog has to be the key window here, since the edit actions are
    // expected at the key window's first responder.
    panel.makeKeyAndOrderFront();

    CTextItem cut(CString("Cut"), kCmnd_Cut, 0);
    CMenu apple(CString("Apple"), kMenu_Apple, 0);
    // Disables the item before it asks, so that a true result needs both a handled message and an
    // item that the dialog itself enabled. A state left by an earlier call cannot pass for an
    // answer.
    auto const enabled = [&dialog](CMenuItem& item) {
        item.SetEnabled(false, nullptr, 0);
        bool const handled = dialog.HandleMenu(CMenuMessage(item.ID(), &item, false));
        return handled && item.IsEnabled();
    };
    // The control case, before any navigator exists: the Apple menu is enabled all the same, while
    // Cut is neither enabled nor performed and the field hears nothing.
    EXPECT_TRUE(enabled(apple));
    EXPECT_FALSE(enabled(cut));
    EXPECT_FALSE(dialog.HandleCommand(CCommandMessage(nullptr, kCmnd_Cut)));
    EXPECT_TRUE(field.performed.empty());
    {
        // Nothing is called on this object. That it exists is enough to turn the refusals above
        // into acceptance, and the end of the block ends that state.
        CExternalNavigator const navigator;
        EXPECT_TRUE(enabled(cut));
        EXPECT_TRUE(enabled(apple));
        for (CObjID const& command : {CObjID(kCmnd_Cut), CObjID(kCmnd_Copy), CObjID(kCmnd_Paste),
                                      CObjID(kCmnd_Clear), CObjID(kCmnd_SelectAll)})
            EXPECT_TRUE(dialog.HandleCommand(CCommandMessage(nullptr, command)));
        // The close box still closes the dialog.
        EXPECT_TRUE(dialog.HandleCommand(CCommandMessage(nullptr, kID_CloseBox)));
    }
    // The actions arrive in the order of the commands; kCmnd_Clear is the one whose action has
    // another name, "delete:".
    EXPECT_EQ(field.performed, (std::vector<std::string>{"cut:", "copy:", "paste:", "delete:", "selectAll:"}));
    EXPECT_TRUE(dialog.IsClosing());
}

TEST_F(WindowKindsTest, ADocumentWindowsCloseClosesItsDocumentOrItself)
{
    CApplication application;
    CDocument document(&application, CObjID(), false);
    document.Open();
    CDocumentWindow inDocument(&document, kWin_CanMove | kWin_CanClose, CWindowState(), CObjID());
    inDocument.Open();
    // Owned by the application directly, with no document in between, and without kWin_CanClose.
    // The Close command below closes it all the same.
    CDocumentWindow alone(&application, kWin_CanMove, CWindowState(), CObjID(), false);
    alone.Open();
    EXPECT_EQ(CDocumentWindow::OwnerToStyle(&document), kWin_Document);

    // The window passes the close on to its document. Its own closing flag is still false right
    // after the call, so that flag alone does not show that a close has begun.
    EXPECT_TRUE(inDocument.HandleCommand(CCommandMessage(nullptr, kID_CloseBox)));
    EXPECT_TRUE(document.IsClosing());
    EXPECT_FALSE(inDocument.IsClosing());
    EXPECT_TRUE(alone.HandleCommand(CCommandMessage(nullptr, kCmnd_Close)));
    EXPECT_TRUE(alone.IsClosing());
    EXPECT_FALSE(alone.HandleCommand(CCommandMessage(nullptr, kCmnd_Cut)));

    // By now the window is already closing, yet it still takes the Close item and leaves Cut
    // alone, just as it did with the two commands.
    CTextItem close(CString("Close"), kCmnd_Close, 0);
    EXPECT_TRUE(alone.HandleMenu(CMenuMessage(close.ID(), &close, false)));
    EXPECT_TRUE(close.IsEnabled());
    CTextItem cut(CString("Cut"), kCmnd_Cut, 0);
    EXPECT_FALSE(alone.HandleMenu(CMenuMessage(cut.ID(), &cut, false)));
}

// An OK key that reaches the toolbar while it is the target gives the
// target up first.
TEST_F(WindowKindsTest, TheToolbarGivesUpTheTargetOnAnOKKey)
{
    CApplication application;
    CToolbar toolbar(&application, kWin_CanTarget | kWin_CanBullseye, CWindowState(), CObjID());
    toolbar.Open();
    toolbar.Activate();
    // Without the target at the start, the last check on the toolbar would pass with nothing
    // proved.
    ASSERT_TRUE(toolbar.BecomeTarget(true));
    CKeyboardMessage const letter(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(), 1.0, 0);
    toolbar.HandleKeyboard(letter);
    EXPECT_TRUE(toolbar.IsTarget());
    // Differs from the letter only in its key, so the loss of the target comes from this key and
    // not from keyboard messages as such.
    CKeyboardMessage const ok(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(), 1.0, 0);
    toolbar.HandleKeyboard(ok);
    EXPECT_FALSE(toolbar.IsTarget());

    // Floaters and toolbars float; alerts are modal.
    CFloater floater(&application, 0, CWindowState(), CObjID());
    floater.BuildWindow();
    // The floater and the alert are made with a feature word of 0, so floating and modality come
    // from the kind of window and not from the caller's flags.
    EXPECT_TRUE(floater.GetOptions().Get() & CWindow::kOptFloating);
    CAlert alert(&application, 0, CWindowState(), CObjID());
    alert.BuildWindow();
    EXPECT_TRUE(alert.IsModal());
}

} // namespace
} // namespace Dravon
