#pragma once

#include <memory>
#include <vector>

#include "controls/CSystemControl.h"
#include "core/CString.h"

namespace Dravon {

class CBrush;
class CComboEdit;
class CComboItem;
class CComboPopdown;
template <class T>
class CValMsg;
class CCommandMessage;
class CFontMetrics;
class CIconSet;
class CKeyboardMessage;
class CMenuMessage;
class CMouseClick;
class CMouseState;

// The ids of a combo box's text field and of its popdown list window.
extern CObjID const kID_ComboBoxEdit;    // "Dravon/ComboBox/Edit"
extern CObjID const kID_ComboBoxPopdown; // "Dravon/ComboBox/Popdown"

// Combo options (the layout's "combo_options").
enum : unsigned int {
    kCombo_Editable = 0x1,
    kCombo_CustomItems = 0x2,
    // Tab keys pass from the text field to the box; always set.
    kCombo_PassTab = 0x8,
};

// A drop-down choice control the framework draws: a field showing the
// current item, the "station", with a drop-down button at its right end,
// and, when editable, a text field (CComboEdit) in it. A click opens the
// list of items in a popdown window under the box (CComboPopdown), which
// changes the station live as the mouse or the arrow keys move over it;
// typing a text equal to an item's makes that item the station. Items
// count from 1 ("positions"); station 0 is none.
//
//   L                                 R - d     R
//   +-------------------------------------+------+   d: the drop-down
//   | item rectangle (inset 3)             |  \/  |   button's width, 18
//   +-------------------------------------+------+   below a height of 22
//   |<----------- item frame ------------>|      |   else 22
//
// Value messages, sent only when the box has an id: 1 editing began; 2 the
// text changed; 5 the text was entered; and the station's changes as
// CValMsg<unsigned int> (new, old, station when the list opened), kind 7
// while the list tracks, else 2; the list's commit is posted to the box's
// owner and arrives once the list has closed.
class CComboBox : public CSystemControl {
public:
    using Inherited = CSystemControl;

    // The control's layout reading with target, bullseye and tab stop, then
    // "max_items" (32), "max_characters" (0), "control_font" and
    // "combo_options" (with "combo_editable", "combo_custom_items").
    CComboBox(CView& parent, CExpressView& layout);
    CComboBox(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              CObjID id, CFlags<unsigned int> comboOptions, CFont const& font, int maxItems, int maxCharacters);
    ~CComboBox() override;

    // The builder that layout texts reach as "CComboBox".
    static CPaneBuilder<CComboBox>* GetBuilder();
    // The box's room around its item: none.
    static CRectL MakeCushion() { return CRectL(); }

    // -- Text, through the field of an editable box (false, empty, 0 or
    // nothing without one)

    virtual bool IsEditable() const;
    virtual void SetEditable(bool editable);
    virtual CString GetString() const;
    virtual void SetString(CString const& text, bool localise, bool flag);
    virtual int StringLength() const;
    virtual bool CanFitMoreCharacters() const;
    virtual void GetSelection(int& start, int& end) const;
    virtual void SetSelection(int start, int end);
    virtual void SelectAll();
    void BullseyeSelect() override { SelectAll(); }

    // -- The station

    virtual unsigned int GetStation() const { return mStation; }
    unsigned int GetListSelection() const { return mStation; }
    // Null for station 0.
    virtual CComboItem* GetStationItem() const;
    // The station becomes min(position, count) and, when it changed, shows;
    // no message.
    virtual void SetStation(unsigned int position, bool redraw);
    // Shows the item at the position without making it the station.
    virtual void SetListSelection(unsigned int position, bool redraw);
    // The station of the text: whether it changed.
    virtual bool UpdateStringPos();
    // The item's text, or the present text for no item.
    virtual CString PosToString(unsigned int position) const;
    // The first selectable item whose text equals the text, compared
    // case-sensitively first, then without case; 0 for none.
    virtual unsigned int StringToPos(CString const& text) const;

    // -- Items

    virtual unsigned int ItemCount() const { return static_cast<unsigned int>(mItems.size()); }
    // 0-based; null past the end.
    virtual CComboItem* GetItemByIndex(unsigned int index) const;
    // 1-based; null for 0 or past the end.
    virtual CComboItem* GetItemByPosition(unsigned int position) const;
    // 0 when absent (a 0-based index for a present item).
    virtual unsigned int ItemToIndex(CComboItem const* item) const;
    virtual unsigned int ItemToPosition(CComboItem const* item) const;
    virtual bool IsItemEnabled(unsigned int position) const;
    virtual bool IsItemDivider(unsigned int position) const;
    virtual bool IsItemSelectable(unsigned int position) const;
    virtual CString GetItemText(unsigned int position) const;
    virtual void* GetItemData(unsigned int position) const;
    virtual void SetItemText(unsigned int position, CString const& text, bool redraw);
    virtual void SetItemEnabled(unsigned int position, bool enabled, bool redraw);
    virtual void SetItemData(unsigned int position, void* data);
    // Limits the position to the items and moves it (toward 1 when
    // backward) to the nearest selectable item: whether it found one. No
    // items: 0 and false.
    virtual bool ConfirmNudgePosition(unsigned int& position, bool backward) const;
    // The box takes the item (null is ignored): at 0 or 1 it goes first,
    // past the end last; the station moves with its item.
    virtual void AppendItem(CComboItem* item, bool update, bool redraw);
    virtual void PrependItem(CComboItem* item, bool update, bool redraw);
    virtual void InsertItem(CComboItem* item, unsigned int position, bool update, bool redraw);
    // Position 0 is 1, past the end the last; a station after it moves
    // down with its item. Nothing without items.
    virtual void RemoveItem(unsigned int position, bool update, bool redraw);
    virtual void RemoveAllItems(bool update, bool redraw);
    void AppendTextItem(CString const& text, bool update, bool redraw);
    void PrependTextItem(CString const& text, bool update, bool redraw);
    void InsertTextItem(CString const& text, unsigned int position, bool update, bool redraw);
    void AppendDivider(bool update, bool redraw);
    void PrependDivider(bool update, bool redraw);
    void InsertDivider(unsigned int position, bool update, bool redraw);
    // Shows the station item again: the box redrawn, or its text put in
    // the field.
    virtual void UpdateItems(bool redraw);
    // Measures the item again; the station item shows again.
    virtual void UpdateItem(unsigned int position, bool redraw);

    // -- Geometry

    virtual CRectL GetItemFrame() const;
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    virtual int GetWidestItemWidth() const { return mWidestItemWidth; }
    static int GetPopupWidth(int height);
    static int DefaultWidth();
    static int DefaultHeight(CFontMetrics const& metrics, bool flag);

    // -- Focus and editing

    CMessenger* GetDefaultBullseye() override;
    CMessenger* GetRetireBullseye() override;
    virtual bool CanPaste() const;
    virtual void DoCut();
    virtual void DoCopy();
    virtual void DoPaste();
    virtual void DoClear();
    bool HandleMenu(CMenuMessage const& message) override;
    // The popdown's closing lifts the button.
    bool HandleCommand(CCommandMessage const& message) override;
    // Value message 1.
    virtual void DoEditOn();
    virtual void DoEditOff() {}
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    // The text changed: the station of the text, value message 2, and the
    // station's message when it changed.
    virtual void Changed();
    // The text was entered: as Changed with value message 5; true.
    virtual bool Entered();
    // The entered command under the box's id: whether it was handled.
    virtual bool SendEnteredCommand();
    // The station's message (see the class comment) when it changed and
    // the box has an id and an owner; posted or sent at once. A commit
    // posted while the list is open is posted as the list closes, so that
    // it arrives after.
    virtual void StationChanged(unsigned int atOpen, unsigned int oldStation, unsigned int newStation,
                                bool tracking, bool post);
    // Tab (key-down 48 and the Tab character) passes from the field.
    virtual bool IsPassKey(CKeyboardMessage const& message) const;
    // Only character messages.
    virtual bool IsValidKey(CKeyboardMessage const& message) const;
    // The edit key commands; OK enters, cancel passes on, while the list is
    // closed. `result` says the key is to go on.
    virtual bool PreprocessKey(CKeyboardMessage const& message, bool& result);

    // -- The view

    void SetFont(CFont const& font) override;
    // The largest row width of the items (0 without) and the default
    // height; (0, 0) outside a window.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    void Draw(CViewState const& state) override;
    void SetCursor(CMouseState const& state) override;
    // Opens or closes the list on the button (the whole box when not
    // editable) of an able, active box with items; any other click closes
    // the popups above the box's window.
    void Click(CMouseClick const& click) override;
    // The end of the opening click: a quick click leaves the list open, a
    // press held past the double-click interval closes it.
    void TrackDispose(CViewTracker* tracker) override;
    // Up and down step the station while the list is closed; Tab moves the
    // focus on.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    void DestructPane() override;

    CFlags<unsigned int> GetComboOptions() const { return mComboOptions; }
    int GetMaxItems() const { return mMaxItems; }
    int GetMaxCharacters() const { return mMaxCharacters; }
    bool IsFocused() const { return mFocused; }
    bool IsListDropped() const { return mListDropped; }
    CComboEdit* GetEditField() const { return mEdit; }
    // Null until the first opening click.
    CComboPopdown* GetPopdown() const { return mPopdown.get(); }
    // The brush the item shows on: pressed while the list is open, the
    // drop-down fill when usable, else the disabled fill.
    CBrush FillBrush() const;
    // The width a row of the item needs: for the widest width with its
    // icon and a second scroll bar's room.
    int RowWidth(CComboItem const& item, bool widest) const;

private:
    void Construct();
    // The area a click opens the list in.
    CRectL HitArea() const;
    void SetListDropped(bool dropped);
    void SendKind(int kind);
    // Without a width from the layout: the width the widest item needs.
    void FitToItems();

    std::vector<std::unique_ptr<CComboItem>> mItems;
    CFlags<unsigned int> mComboOptions;
    unsigned int mStation = 0;
    int mMaxItems = 32;
    int mMaxCharacters = 0;
    bool mFocused = false;
    int mWidestItemWidth = 0;
    // The builder's measure: the least a box whose layout left its width
    // open takes as it fits its widest item (FitWidthToContent).
    int mLeastWidth = 0;
    CComboEdit* mEdit = nullptr;
    std::unique_ptr<CComboPopdown> mPopdown;
    bool mListDropped = false;
    // A commit waiting for the list to close.
    std::unique_ptr<CValMsg<unsigned int>> mPendingCommit;
};

// "CComboBox" measures an open width for a short item and an open height
// for one line of its font.
template <>
class CPaneBuilder<CComboBox> : public CPaneBuilder<CSystemControl> {
public:
    using CPaneBuilder<CSystemControl>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
