#pragma once

#include "core/CObjID.h"
#include "graphics/TextOptions.h"
#include "views/CScrollPane.h"

namespace Dravon {

class CCommandMessage;
class CEditString;
class CFont;
class CMenu;
class CMenuMessage;
class CString;

// The id of a sheet's in-place edit field ("Dravon/Sheet/EditField").
extern CObjID const kID_SheetEditField;

// A scroll pane of editable content, the base of the cell sheets. It can
// open a frameless text field over any rectangle of itself (to rename what
// lies there), and closes that field whenever the content moves or changes
// size, and when the sheet loses the focus or its window's activation:
//
//   absent --OpenEditField--> open --close, scroll, resize,--> closed
//                              ^     deactivate, Return             |
//                              +--------- OpenEditField ------------+
//                                  (the closed field is deleted first)
//
// A closed field stays, hidden and disabled, until the next one opens or
// the sheet goes; there is only ever one. Return or Enter commits the field
// through HandleSheetKeyboard, which derived sheets call from their key
// handling. A sheet may carry a context menu it does not own.
class CSheet : public CScrollPane {
public:
    using Inherited = CScrollPane;

    // From a layout: "view_options" (context clicks by default), always
    // redrawn on activation and never drawn in parts; "view_binding"
    // (sizeable, scrollable, limited at the top left by default); the
    // content size; the id.
    CSheet(CView& parent, CExpressView& view);
    // The options lose kView_DrawParts and gain kView_InvalidOnActivate.
    CSheet(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
           CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    CSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
           int boundsWidth, int boundsHeight, CObjID id);
    // DestructPane.
    ~CSheet() override;

    // The builder that layout texts reach as "CSheet"; it measures as a
    // pane does.
    static CPaneBuilder<CSheet>* GetBuilder();

    // The virtual operations it adds, in the order of their slots.

    virtual CMenu* GetSheetContextMenu() const { return mContextMenu; }
    virtual void SetSheetContextMenu(CMenu* menu) { mContextMenu = menu; }
    // The field while it is open (visible and able); else null.
    virtual CEditString* GetEditField() const;
    virtual bool IsEditFieldOpen() const;
    // Deletes the field there was and opens a new one over the rectangle
    // (grown by a pixel, kept within the view) with the text; with `focus`
    // it takes the focus with all of its text selected. Null when no field
    // could be made.
    virtual CEditString* OpenEditField(CRectL const& rect, CFont const& font, CString const& text,
                                       ETextAlign align, bool focus);
    // Hides and disables the field, which stays until the next open.
    virtual void CloseEditField();
    // Hooks for derived sheets' menus, commands and values: not taken here.
    virtual bool HandleSheetMenu(CMenuMessage const& message) { return false; }
    virtual bool HandleSheetCommand(CCommandMessage const& message) { return false; }
    virtual bool HandleSheetValue(CValueMessage const& message) { return false; }
    // Return or Enter while the open field is the target commits it: the
    // field gives up the target (delivering its value) and closes. Whether
    // it did; nothing changes otherwise.
    virtual bool HandleSheetKeyboard(CKeyboardMessage const& message);
    // The field over the rectangle, not yet shown or enabled.
    virtual CEditString* MakeEditField(CRectL const& rect, CFont const& font, ETextAlign align);

    // The field goes before the pane's children.
    void DestructPane() override;
    // A resize, a scroll or losing the target closes the field.
    void AdjustView(CRectL const& frameDelta) override;
    void PreScroll(int dx, int dy) override;
    void Target_Deactivate() override;

protected:
    // Deactivation closes the field.
    void DoDeactivate() override;

private:
    CMenu* mContextMenu = nullptr;
    // Owned; also a child of the sheet.
    CEditString* mEditField = nullptr;
};

} // namespace Dravon
