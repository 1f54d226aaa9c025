#pragma once

#include "windows/CPopup.h"

namespace Dravon {

class CComboBox;
class CComboSheet;
class CScroller;

// The ids of the list's scroller and sheet.
extern CObjID const kID_ComboPopdownScroller; // "Dravon/ComboPopdown/Scroller"
extern CObjID const kID_ComboPopdownSheet;    // "Dravon/ComboPopdown/Sheet"

// The list a combo box opens under itself: a popup window holding a
// vertical scroller with a one-column cell sheet (CComboSheet) whose cells
// are the box's items. It is made at the box's first opening click and
// reused; its scroller and sheet are made with each build of the window
// and go with its disposal.
//
// The popup's owner view is the box, so its commands (its closing among
// them) reach the box.
class CComboPopdown : public CPopup {
public:
    using Inherited = CPopup;

    explicit CComboPopdown(CComboBox& box);
    ~CComboPopdown() override;

    CComboBox& GetBox() const { return *mBox; }
    // Null while the window is not built.
    CScroller* GetScroller() const { return mScroller; }
    CComboSheet* GetSheet() const { return mSheet; }
    unsigned int GetStationAtOpen() const { return mStationAtOpen; }

    // The sheet.
    CView* PopupView() const override;
    // As many rows as the box has items, at most its maximum, each as high
    // as its item rectangle, but no taller than the desktop less 50 (and at
    // least one row); as wide as the box or its widest item.
    CPointL PopupSize() const override;
    // Remembers the box's station, opens the list at `at` and carries the
    // opening click into it.
    void PopupWithClick(CMouseClick const& click, CPointL const& at, double fx, double fy,
                        double (*round)(double)) override;
    // Outside the list the box shows its item of the opening again.
    void MouseLeave() override;
    // A quick click in the window keeps it open, the box on its item of the
    // opening.
    void TrackDispose(CViewTracker* tracker) override;

protected:
    void DoBuild() override;
    void DoDispose() override;

private:
    CComboBox* mBox;
    CScroller* mScroller = nullptr;
    CComboSheet* mSheet = nullptr;
    unsigned int mStationAtOpen = 0;
};

} // namespace Dravon
