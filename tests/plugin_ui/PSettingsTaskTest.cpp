// Settings tasks on the filter's undo stack: what makes two changes
// different, their names on the Edit menu, and undo and redo exchanging
// the changed fields with the filter's settings while the dialog runs,
// reloading its controls and giving the focus back.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SettingsFilter.h"
#include "controls/CEditNumber.h"
#include "core/CProcess.h"
#include "core/CService.h"
#include "core/CTaskStack.h"
#include "core/Framework.h"
#include "layout/CExpressView.h"
#include "plat/testing/FileSandbox.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PSettingsTask.h"
#include "plugin_ui/PTaskStack.h"
#include "support/WindowRoot.h"

namespace Project {
namespace {

using test::TwoSettings;

// These IDs must match the view_id strings in the layouts below, since the controls are looked up
// by them.
Dravon::CObjID const kAmount("Test/Settings/Amount");
Dravon::CObjID const kRadius("Test/Settings/Radius");

// Both fields start at 0, which differs from the settings the tests use, so a field shows the
// right value only after a reload.
char const* const kFields = R"(
CDialog(placement: place_column, margin: 10, spacing: 6) {
    CEditNumber(view_id: 'Test/Settings/Amount', width: 60, height: 20, number_value: 0, number_minimum: 0, number_maximum: 100);
    CEditNumber(view_id: 'Test/Settings/Radius', width: 60, height: 20, number_value: 0, number_minimum: 0, number_maximum: 100);
}
)";

// There is no radius field here, so the dialog has to cope with a missing control. The bullseye
// option lets the preview pane take the focus, which the test of undo expects of it.
char const* const kFieldsAndPreview = R"(
CDialog(placement: place_column, margin: 10, spacing: 6) {
    CEditNumber(view_id: 'Test/Settings/Amount', width: 60, height: 20, number_value: 0, number_minimum: 0, number_maximum: 100);
    PPreviewPane(view_id: 'Project/Dialog/PreviewPane', width: 80, height: 60,
                 view_options: kView_Target + kView_Bullseye);
}
)";

// The filter's dialog, built from a layout; its controls show the filter's
// settings. Its run is the test's script.
class SettingsDialog : public PDialog {
public:
    // The layout is built into the dialog in the constructor, so the controls can be found before
    // Run is called.
    SettingsDialog(Dravon::CExecutable* owner, test::SettingsFilter& filter, char const* layout)
        : PDialog(owner, "$$$/Test/Settings=Settings"),
          mFilter(filter)
    {
        Dravon::CExpressView view;
        view.BuildWindow(layout, *this);
    }

    // Copies the settings into whichever fields the layout has, then lets the base class finish
    // with the new values in place. The count lets a test see that an undo reloaded the controls.
    void UpdateControls(bool redraw) override
    {
        ++reloads;
        if (auto* const field = dynamic_cast<Dravon::CEditNumber*>(FindChildPane(kAmount, true)))
            field->SetValue(mFilter.Settings().amount);
        if (auto* const field = dynamic_cast<Dravon::CEditNumber*>(FindChildPane(kRadius, true)))
            field->SetValue(mFilter.Settings().radius);
        PDialog::UpdateControls(redraw);
    }
    // No event loop runs: the window opens, the script acts on it, and the dialog's run ends when
    // the script returns.
    void Run() override
    {
        OpenDisplay();
        if (during)
            during(*this);
    }

    std::function<void(SettingsDialog&)> during;
    // Opening the dialog may reload as well, so tests compare this with an earlier reading and not
    // with a fixed number.
    int reloads = 0;

private:
    // A reference to the live settings' owner, so the filter must outlive the dialog.
    test::SettingsFilter& mFilter;
};

class PSettingsTaskTest : public test::SettingsFilterTest {
protected:
    // Runs the filter's dialog of `layout`, calling `act` while it runs.
    void WithDialog(char const* layout, std::function<void(SettingsDialog&)> act)
    {
        // The factory holds `layout` and `act` by reference, so the dialog has to be made and run
        // before this method returns, as the call below does.
        filter->makeDialog = [&] {
            auto* const dialog = new SettingsDialog(filter.get(), *filter, layout);
            dialog->during = act;
            return dialog;
        };
        filter->RunProjectDialog();
    }

    // The user's change: the settings as they were go into a task on the
    // stack, then the settings take the new value.
    void Change(unsigned int field, int to, Dravon::CObjID control)
    {
        // The task must be made first: built after the assignment it would hold the new value, and
        // an undo would exchange two equal values. The task counts as done already, so Do records
        // it without changing the settings.
        filter->GetTasks()->Do(std::make_unique<PSettingsTask>(filter->Settings(), field, control, false));
        (field == TwoSettings::kAmount ? filter->Settings().amount : filter->Settings().radius) = to;
    }
};

TEST_F(PSettingsTaskTest, ChangesDifferByTheirMaskAndControlOnly)
{
    // The two settings differ in both fields, so the first row shows that values alone do not make
    // a change different.
    TwoSettings const some(1, 2);
    TwoSettings const other(50, 60);
    PSettingsTask const task(some, TwoSettings::kAmount, kAmount, false);
    struct Case {
        char const* what;
        unsigned int mask;
        Dravon::CObjID control;
        bool different;
    } const cases[] = {
        {"same mask and control, other values", TwoSettings::kAmount, kAmount, false},
        {"another field", TwoSettings::kRadius, kAmount, true},
        {"both fields", TwoSettings::kAmount | TwoSettings::kRadius, kAmount, true},
        {"another control", TwoSettings::kAmount, kRadius, true},
        {"no control", TwoSettings::kAmount, Dravon::CObjID(), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(task.IsDifferent(other, c.mask, c.control), c.different);
    }
    EXPECT_TRUE(task.IsDone()) << "a change is made done";
    EXPECT_FALSE(task.GetFlag());
    // The cast to a reference throws if the snapshot was cut down to its base class, so it proves
    // the type as well as the value.
    EXPECT_EQ(dynamic_cast<TwoSettings const&>(task.GetSnapshot()).amount, 1) << "the snapshot keeps the kind";
}

TEST_F(PSettingsTaskTest, TheStackKeepsAHundredChangesNamedOnTheEditMenu)
{
    Dravon::CTaskStack* const tasks = filter->GetTasks();
    ASSERT_NE(dynamic_cast<PTaskStack*>(tasks), nullptr) << "the filter makes the plug-in's stack";
    unsigned int maximum = 0;
    EXPECT_TRUE(tasks->GetMaxTasks(maximum));
    EXPECT_EQ(maximum, 100u);

    // All the changes have the same mask and control, yet each stays a task of its own. Change i
    // stores the value before it, i - 1, and the last 100 are those from 20 to 119. The oldest one
    // kept therefore stores 19, where undoing everything ends.
    for (int i = 0; i < 120; ++i)
        Change(TwoSettings::kAmount, i, kAmount);
    int undone = 0;
    while (tasks->CanUndo()) {
        tasks->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(filter->Settings().amount, 19) << "the oldest changes went";

    Dravon::CString text;
    ASSERT_TRUE(tasks->CanMenuRedo(text));
    EXPECT_STREQ(text.AsUTF8(), "Redo Filter Setting");
    Dravon::CString name;
    // TaskString gives the whole resource string with its key, while the menu text above has just
    // the part after the equals sign, behind "Redo".
    PSettingsTask const task(filter->Settings(), TwoSettings::kAmount, kAmount, false);
    EXPECT_TRUE(task.TaskString(name));
    EXPECT_STREQ(name.AsUTF8(), "$$$/DravonFilter/Task/Setting/Changed=Filter Setting");
}

// Undo and redo exchange the changed fields both ways (and leave the
// others), reload the controls, and give the focus to the control that
// made the change; without one, to the preview pane, else to the dialog.
TEST_F(PSettingsTaskTest, UndoAndRedoSwapTheChangedFieldsAndPutTheFocusBack)
{
    enum class Focus { Amount, Preview, Dialog };
    struct Case {
        char const* what;
        char const* layout;
        Dravon::CObjID control;
        Focus focus;
    } const cases[] = {
        {"the field that changed", kFields, kAmount, Focus::Amount},
        {"no control, a preview", kFieldsAndPreview, Dravon::CObjID(), Focus::Preview},
        {"no control, no preview", kFields, Dravon::CObjID(), Focus::Dialog},
        {"a control the dialog lacks", kFields, Dravon::CObjID("Test/Settings/Gone"), Focus::Dialog},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the values and the stack are set back for each row, because the row before ends
        // with its task undone and still open to redo.
        filter->Settings() = TwoSettings(10, 3);
        filter->GetTasks()->DeleteAllTasks();
        bool ran = false;
        WithDialog(c.layout, [&](SettingsDialog& dialog) {
            ran = true;
            // The casts bring the three kinds of view to one pointer type. The control that the
            // dialog lacks falls in the last branch, the dialog itself.
            Dravon::CView* const expected = c.focus == Focus::Amount ? static_cast<Dravon::CView*>(
                                                dialog.FindChildPane(kAmount, true))
                : c.focus == Focus::Preview ? static_cast<Dravon::CView*>(dialog.GetPreviewPane())
                                            : &dialog;
            ASSERT_NE(expected, nullptr);
            // A view other than the expected one, so that the focus has to move for the check to
            // pass.
            Dravon::CView* const elsewhere = c.focus == Focus::Dialog
                ? static_cast<Dravon::CView*>(dialog.FindChildPane(kAmount, true))
                : &dialog;

            Change(TwoSettings::kAmount, 42, c.control);
            filter->Settings().radius = 7; // not the task's field
            // Read after the change, so that the difference below comes from the undo alone.
            int const reloads = dialog.reloads;
            ASSERT_TRUE(elsewhere->BecomeBullseye(false));
            filter->GetTasks()->Undo();
            EXPECT_EQ(filter->Settings().amount, 10) << "undo gives back the value";
            EXPECT_EQ(filter->Settings().radius, 7) << "other fields stay";
            EXPECT_EQ(dialog.reloads, reloads + 1);
            EXPECT_TRUE(expected->IsBullseye());
            if (c.focus == Focus::Amount) {
                auto* const field = dynamic_cast<Dravon::CEditNumber*>(dialog.FindChildPane(kAmount, true));
                EXPECT_DOUBLE_EQ(field->GetValue(), 10) << "the field shows it";
            }

            // The undo has put the focus on the expected view, so it is moved away again before
            // the redo is tested.
            ASSERT_TRUE(elsewhere->BecomeBullseye(false));
            filter->GetTasks()->Redo();
            EXPECT_EQ(filter->Settings().amount, 42) << "redo takes the change again";
            EXPECT_EQ(filter->Settings().radius, 7);
            EXPECT_TRUE(expected->IsBullseye());

            // A third exchange shows that the redo stored 10 again when it took 42 back.
            filter->GetTasks()->Undo();
            EXPECT_EQ(filter->Settings().amount, 10) << "and back";
        });
        // A failed ASSERT in the script leaves just the script, and a script that was not called
        // would fail nothing, so the run itself is checked.
        EXPECT_TRUE(ran);
    }
}

// Without a dialog the values still change places.
TEST_F(PSettingsTaskTest, UndoWithoutADialogSwapsTheValues)
{
    // The fixture's settings start at an amount of 10 and a radius of 3. The task holds the 3
    // while the radius is 9, and each undo or redo exchanges the two.
    Change(TwoSettings::kRadius, 9, kRadius);
    filter->GetTasks()->Undo();
    EXPECT_EQ(filter->Settings().radius, 3);
    filter->GetTasks()->Redo();
    EXPECT_EQ(filter->Settings().radius, 9);
    EXPECT_EQ(filter->Settings().amount, 10);
}

} // namespace
} // namespace Project
