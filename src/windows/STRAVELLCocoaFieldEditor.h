#pragma once

#include "plat/ui/TextView.h"

namespace Dravon {

class CEditString;
class CWindow;

// A framework window's field editor: the one text view that edits the
// window's text fields, serving the edit field it is bound to
// (CWindow::GetFieldEditor). With a field served:
//   - Return types a line break when the field wants one
//     (ShouldInsertNewLine), else it ends editing as a field editor does;
//   - Command-X, -C, -V and -A are the field's DoCut, DoCopy, DoPaste (when
//     it CanPaste; the key is used either way) and SelectAll;
//   - every key with characters goes to the field first
//     (HandleEditStringEvent), and to the text view only when the field
//     leaves it; keys while an input method composes (marked text) go to
//     the text view alone.
// Without a field the text view's own behaviour holds. Neither the window
// nor the field is owned.
class STRAVELLCocoaFieldEditor : public plat::ui::TextView {
public:
    STRAVELLCocoaFieldEditor() : TextView(plat::ui::Rect()) {}

    // Stores the window and makes the view a field editor, editable and
    // selectable.
    void init(CWindow* window);
    CWindow* getDravonWindow() const { return mWindow; }
    void setDravonEdit(CEditString* edit) { fDravonEdit = edit; }
    CEditString* getDravonEdit() const { return fDravonEdit; }

    void insertNewline() override;
    bool performKeyEquivalent(plat::ui::Event const& event) override;
    void keyDown(plat::ui::Event const& event) override;
    void keyUp(plat::ui::Event const& event) override;
    // A key-down before the window's key equivalents: the field's first, then
    // the text view's; false for a key both leave that belongs to the
    // window (Return, Enter, Tab, Escape ending the entry; Command keys).
    bool keyDownFirst(plat::ui::Event const& event) override;

private:
    // The key to the field; whether it took it.
    bool FieldTakes(plat::ui::Event const& event);

    CWindow* mWindow = nullptr;
    CEditString* fDravonEdit = nullptr;
};

} // namespace Dravon
