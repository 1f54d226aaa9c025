#pragma once

#include <memory>
#include <vector>

#include "controls/CRadioPopupItem.h"
#include "controls/CSystemControl.h"
#include "core/CObjID.h"

namespace plat::ui {
class Menu;
class MenuItem;
} // namespace plat::ui

namespace Dravon {

class CFontMetrics;
class STRAVELLCocoaRadioPopup;

// The platform's popup button that chooses one of its items: closed, it
// shows the chosen item's text; a click opens the platform's menu; a choice
// sends the owner a value message (CValMsg<unsigned int>: new, old, first;
// code 2, or 7 while tracking).
//
// Positions count items from 1 (0: none, or "the first"/"the end" where one
// is given); indexes count from 0. The station is the chosen item's
// position, 0 when none is chosen. Insertions and removals keep the same
// item chosen where they can; SetStation never sends a message.
//
// Popups whose object ids are equal share one native menu (by a menu id
// made from the id): each adds its own items to it, and a choice never
// yields a station beyond the popup's own item count. A popup that goes
// takes its items out of the shared menu; the last one frees it.
//
// The native control sits within the pane's bounds inset by a cushion of 2
// on each side, and the framework draws it with the widget skin.
//
// A popup whose layout gives no width takes the width its widest item
// needs whenever its items or their texts change (never less than the
// builder measured), keeping its left edge, as far as its parent's room
// allows (FitWidthToContent). The closed popup's text is trimmed at its
// end to what room there is.
class CRadioPopup : public CSystemControl {
public:
    using Inherited = CSystemControl;

    // "radio_options".
    enum : unsigned int {
        kRadio_CustomItems = 0x1,
        kRadio_ReportAll = 0x2,
    };
    static constexpr int kDefaultMaxItems = 32;

    // From a layout: the host's keys, "max_items" (32) and "radio_options".
    CRadioPopup(CView& parent, CExpressView& layout);
    CRadioPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CFont const& font);
    // The options are limited to 0x3; a maximum below 1 is 32.
    CRadioPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CFlags<unsigned int> radioOptions, CFont const& font, int maxItems);
    ~CRadioPopup() override;

    static CPaneBuilder<CRadioPopup>* GetBuilder();
    static CRectL MakeCushion() { return CRectL(2, 2, 2, 2); }
    // The popup-button inset's width, at least 14.
    static int DefaultWidth();
    // The line height and 6, and 2 more unless small.
    static int DefaultHeight(CFontMetrics const& metrics, bool small);
    static CRectL DefaultOutset();

    virtual unsigned int GetStation() const { return mStation; }
    virtual CRadioPopupItem* GetStationItem() const { return GetItemByPosition(mStation); }
    // Limited to the item count; a change selects the native entry and
    // redraws. No message.
    virtual void SetStation(unsigned int station, bool redraw);
    virtual unsigned int ItemCount() const { return static_cast<unsigned int>(mItems.size()); }
    virtual CRadioPopupItem* GetItemByIndex(unsigned int index) const;
    virtual CRadioPopupItem* GetItemByPosition(unsigned int position) const;
    // 0 when absent, as for the first item.
    virtual unsigned int ItemToIndex(CRadioPopupItem const* item) const;
    // 0 when absent.
    virtual unsigned int ItemToPosition(CRadioPopupItem const* item) const;
    virtual bool IsItemEnabled(unsigned int position) const;
    virtual bool IsItemDivider(unsigned int position) const;
    virtual bool IsItemSelectable(unsigned int position) const;
    virtual CString GetItemText(unsigned int position) const;
    virtual void* GetItemData(unsigned int position) const;
    virtual void SetItemText(unsigned int position, CString const& text, bool redraw);
    virtual void SetItemEnabled(unsigned int position, bool enabled, bool redraw);
    virtual void SetItemData(unsigned int position, void* data);
    // Take a ready item (null: nothing): at count + 1, at 1, or at the
    // position (0: the first; past count + 1: the end).
    virtual void AppendNewItem(CRadioPopupItem* item, bool update, bool redraw);
    virtual void PrependNewItem(CRadioPopupItem* item, bool update, bool redraw);
    virtual void InsertNewItem(CRadioPopupItem* item, unsigned int position, bool update, bool redraw);
    // The position (0: the first; past the count: the last).
    virtual void RemoveItem(unsigned int position, bool update, bool redraw);
    virtual void RemoveAllItems(bool update, bool redraw);
    // The native entry of the station selected, redrawn when asked, and the
    // content invalidated.
    virtual void UpdateItems(bool redraw);
    // The native entry of the position takes the item's text and enabled
    // state (not a divider's); the station's is selected again.
    virtual void UpdateItem(unsigned int position, bool redraw);
    virtual void SetMinDropdownWidth(int width) {}
    // Tells the owner (see the class comment); nothing without an owner,
    // with the id none, or when new equals old without report-all. Posted
    // to the owner when `post`, else sent.
    virtual void StationChanged(unsigned int first, unsigned int oldStation, unsigned int newStation, bool tracking,
                                bool post);

    // The platform's menu-event hooks: not handled (-9874).
    virtual int HandleMenuBeginTracking(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuEndTracking(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuChangeTrackingMode(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuOpening(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuClosed(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuTargetItem(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuMatchKey(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuEnableItems(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleMenuDispose(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }
    virtual int HandleDefaultMenuEvent(THandlerInfo& info);
    virtual int HandleMenuEvent(THandlerInfo& info) { return HandleDefaultMenuEvent(info); }

    void AppendItem(CString const& text, bool update, bool redraw);
    void PrependItem(CString const& text, bool update, bool redraw);
    void InsertItem(CString const& text, unsigned int position, bool update, bool redraw);
    void AppendTextItem(CString const& text, void* data, bool enabled, bool update, bool redraw);
    void PrependTextItem(CString const& text, void* data, bool enabled, bool update, bool redraw);
    void InsertTextItem(CString const& text, unsigned int position, void* data, bool enabled, bool update,
                        bool redraw);
    void AppendDivider(bool update, bool redraw);
    void PrependDivider(bool update, bool redraw);
    void InsertDivider(unsigned int position, bool update, bool redraw);

    // The native selection plus 1.
    unsigned int GetListSelection() const;
    // Selects the native entry of the position; the station stays.
    void SetListSelection(unsigned int position, bool redraw);
    bool IsListDropped() const { return false; }
    // As a choice in the native menu.
    void PopupSelectionChanged();
    // The gate of a click: visible, and something of the bounds inset by
    // the cushion (the bottom by one more) within the visible region.
    bool HitTest() const;

    CFlags<unsigned int> GetRadioOptions() const { return mOptions; }
    int GetMaxItems() const { return mMaxItems; }
    CMenuID GetMenuID() const { return mMenuID; }
    unsigned short GetMenuKey() const { return mMenuKey; }
    std::shared_ptr<plat::ui::Menu> const& GetNativeMenu() const { return mMenu; }

    // The cushion.
    void InsetToControl(CRectL& inset) const override { inset = MakeCushion(); }
    // What lies behind the pane, then the host's drawing.
    void Draw(CViewState const& state) override;
    // (the width that shows the widest item text whole, the height);
    // (DefaultWidth, 0) outside a root.
    CPointL GetMinSize() const override;
    // The pane's width that shows a text of that width whole: the
    // drop-down's room around the text and the trim's spare, at least
    // DefaultWidth + the text.
    static int WidthFor(int textWidth);
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // Nothing: the native control follows the scale itself.
    void BackingScaleFactorChanged() override {}
    // A choice (a hit): the native selection becomes the station and is
    // reported (see the class comment). Other actions do nothing.
    void HandleAction(ETrackAction action, TTrackData& data, void* context, short part) override;
    // Leaves the shared menu (taking its entries out of it) and the list of
    // live popups, then the host's tear-down, then the items go.
    void DestructPane() override;

    // The native control's drawing, from its drawRect.
    bool DrawNative();
    // The drop-down (the widget skin) in the bounds inset by the cushion,
    // and the station's text from 10 in from the left to 15 in from the
    // right, trimmed at its end, left aligned and centred from top to
    // bottom: in the view's pen when it has a foreground colour of its
    // own, else in the button text colour; grey when disabled.
    void DrawButton(bool pressed, bool enabled, bool focused);

private:
    void Construct();
    // Out of the shared menu and the live list; the menu fields cleared.
    void LeaveMenu();
    STRAVELLCocoaRadioPopup* NativePopup() const;
    // The native menu's index of the item's entry; -1 when none.
    int NativeIndexOf(unsigned int position) const;
    void SelectNative(unsigned int position, bool redraw);
    // Without a width from the layout: the width the widest item needs
    // (see the class comment).
    void FitToItems();

    std::vector<std::unique_ptr<CRadioPopupItem>> mItems;
    // The native entries this popup added, in item order.
    std::vector<std::shared_ptr<plat::ui::MenuItem>> mEntries;
    CFlags<unsigned int> mOptions;
    unsigned int mStation = 0;
    int mMaxItems;
    CRadioPopup* mNextPopup = nullptr;
    std::shared_ptr<plat::ui::Menu> mMenu;
    unsigned short mMenuKey = 0;
    CMenuID mMenuID;
    // The builder's measure: the least a popup whose layout left its width
    // open takes.
    int mLeastWidth = 0;
};

// "CRadioPopup" measures an undefined width as DefaultWidth + "pad_width"
// + 32 and leaves the rest to the popup, which fits its items as they come
// (its items are added in code, after the layout is built); an undefined
// height as "pad_height" + the line height of "control_font" + 6 (2 more
// when the font is larger than the small system font); under the
// platform's own look a bottom cushion below 1 becomes 1.
template <>
class CPaneBuilder<CRadioPopup> : public CPaneBuilder<CSystemControl> {
public:
    using CPaneBuilder<CSystemControl>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
