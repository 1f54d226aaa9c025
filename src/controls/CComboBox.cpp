/*
 * Runs a drop-down box whose rows are CComboItems and whose current row is mStation, a position
 * counted from 1, with 0 for none. With the editable option a CComboEdit child holds the text:
 * Changed and Entered look the typed text up among the rows, while SetStation and UpdateItems
 * write a row's text back. The list is a CComboPopdown made on the first click that opens it, and
 * mListDropped records for painting whether it is down. Station changes reach the owner through
 * StationChanged, which sends, posts or holds them until the list closes.
 */
#include "controls/CComboBox.h"

#include <algorithm>
#include <cstdint>

#include "controls/CComboEdit.h"
#include "controls/CComboItem.h"
#include "controls/CComboPopdown.h"
#include "controls/CScrollBar.h"
#include "controls/ContentWidth.h"
#include "controls/DropDownGeometry.h"
#include "core/CMessage.h"
#include "core/CProcessEvent.h"
#include "core/CSystemTime.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/CCursor.h"
#include "graphics/Cursors.h"
#include "graphics/ThemeMetrics.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/CViewTracker.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowIDs.h"

namespace Dravon {

CObjID const kID_ComboBoxEdit("Dravon/ComboBox/Edit");
CObjID const kID_ComboBoxPopdown("Dravon/ComboBox/Popdown");

namespace {

CPaneBuilder<CComboBox> gBuilder("CComboBox");

// Target, bullseye and tab stop.
constexpr unsigned int kComboViewOptions = 0x1C;
constexpr int kDefaultMaxItems = 32;
// The item rectangle inside the item frame.
constexpr int kItemInset = 3;
// The room of a row beside its text.
constexpr int kRowRoom = 23;
// The room of a measured box beside its scroll bar's.
constexpr int kMeasuredRoom = 55;
constexpr int kFieldHeightRoom = 4;
// Key numbers (CKeyboard) and key codes.
constexpr unsigned int kKeyUp = 142;
constexpr unsigned int kKeyDown = 143;
constexpr unsigned int kCodeTab = 48;
constexpr unsigned int kCharTab = 9;
// A posted station message goes to its messenger, after what is queued.
constexpr signed char kPostPriority = 1;

double Unchanged(double x) { return x; }

CRectL EditFrame() { return ThemeFrameSize(kThemeFrame_EditText); }

// Sums in 64 bits before LayoutSum: an ascent of 12, a descent of 3 and a leading of 1 give 16.
int LineHeight(CFontMetrics const& metrics)
{
    return LayoutSum(std::int64_t(metrics.ascent) + metrics.descent, metrics.leading);
}

// The right and bottom edges are outside: between 0 and 20, an x of 19.9 truncates to 19 and is
// in, while 20 is out.
bool Inside(CRectL const& rect, CPointD const& point)
{
    int const x = TruncToInt32(point.x);
    int const y = TruncToInt32(point.y);
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Both constructors go through here, so a box starts out letting Tab through in IsPassKey whatever
// options it was given.
CFlags<unsigned int> ComboOptions(CFlags<unsigned int> given) { return given.Get() | kCombo_PassTab; }

} // namespace

CPaneBuilder<CComboBox>* CComboBox::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CComboBox>::Build(CView& parent, CExpressView& view) { return new CComboBox(parent, view); }

void CPaneBuilder<CComboBox>::Measure(CContext& context, CExpressView& view)
{
    CRectL const frame = EditFrame();
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth))) {
        // No item text is measured here. With no pad, a scroll bar of 15 and frame sides of 2, the
        // width is 55 + 15 + 2 + 2 = 74.
        view.SetMetric(CExpressView::kWidth,
                       LayoutSum(std::int64_t(LyxaPadWidth(view, 0)) + kMeasuredRoom + CScrollBar::DefaultThickness()
                                     + frame.left,
                                 frame.right));
        // Noted only when the width was undefined, so a width fixed by the layout is not marked as
        // coming from the content.
        LyxaNoteWidthFromContent(view);
    }
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight))) {
        CFontMetrics metrics;
        context.FontMetrics(LyxaControlFont(view), metrics);
        // The same sum as DefaultHeight plus the layout's pad: a line of 16 with frame sides of 2
        // gives 4 + 16 + 2 + 2 = 24.
        view.SetMetric(CExpressView::kHeight,
                       LayoutSum(std::int64_t(LyxaPadHeight(view, 0)) + kFieldHeightRoom + LineHeight(metrics)
                                     + frame.top,
                                 frame.bottom));
    }
    CPaneBuilder<CSystemControl>::Measure(context, view);
}

CComboBox::CComboBox(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, LyxaFrame(layout, &parent), MakeCushion(),
                     LyxaViewOptions(layout, 0, kComboViewOptions, 0), LyxaViewBinding(layout, 0, 0, 0),
                     LyxaViewID(layout, CObjID()), LyxaControlFont(layout))
    , mComboOptions(ComboOptions(LyxaComboOptions(layout, 0, 0, 0)))
    , mMaxItems(LyxaMaxItems(layout, kDefaultMaxItems))
    , mMaxCharacters(LyxaMaxCharacters(layout, 0))
{
    Construct();
    CRectL frame;
    GetEnclosureView(frame);
    // The width the box was laid out with becomes the least width that FitToItems passes on.
    mLeastWidth = frame.Width();
}

CComboBox::CComboBox(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CFlags<unsigned int> comboOptions, CFont const& font, int maxItems,
                     int maxCharacters)
    : CSystemControl(parent, bounds, MakeCushion(), options.Get() | kComboViewOptions, binding, id, font)
    , mComboOptions(ComboOptions(comboOptions))
    , mMaxItems(maxItems)
    , mMaxCharacters(maxCharacters)
{
    Construct();
}

CComboBox::~CComboBox() = default;

void CComboBox::Construct()
{
    // Zero or a negative maximum falls back to the default of 32.
    if (mMaxItems < 1)
        mMaxItems = kDefaultMaxItems;
    // The other methods tell a box with a text field from a pick-only one by whether mEdit is
    // null. The field covers just the item rectangle, leaving the drop button to the box.
    if (mComboOptions.Get() & kCombo_Editable)
        mEdit = new CComboEdit(*this, GetItemRect(), CRectL(1, 1, 1, 1), kView_TabStop, kBind_Sizeable,
                               kID_ComboBoxEdit, CEditString::kText_Unframed, GetFont(), mMaxCharacters);
    // The box is built before it shows: its own setting counts, not whether
    // it could take the focus yet. An editable box's field is its tab stop;
    // the box as one too would take two Tabs for one control.
    SetTargeting(IsTargetView(), IsBullseyeView(), IsTabStopView() && !mEdit);
    SetNoFocusOnClick(true);
}

void CComboBox::DestructPane()
{
    // The popdown was made with a reference to this box, so it goes before anything it could reach
    // through it.
    mPopdown.reset();
    if (CComboEdit* const edit = mEdit) {
        // Cleared before the delete, so that a call back into the box during the field's teardown
        // finds no field.
        mEdit = nullptr;
        delete edit;
    }
    CSystemControl::DestructPane();
    // The rows go only after the base class has torn down, so lookups by position still work until
    // then.
    while (!mItems.empty())
        mItems.pop_back();
}

// -- Text

bool CComboBox::IsEditable() const { return mEdit && mEdit->IsEditable(); }

void CComboBox::SetEditable(bool editable)
{
    if (mEdit)
        mEdit->SetEditable(editable);
}

// Empty for a pick-only box even when it has a station; PosToString gives a row's text.
CString CComboBox::GetString() const { return mEdit ? mEdit->GetString() : CString(); }

void CComboBox::SetString(CString const& text, bool localise, bool flag)
{
    if (mEdit)
        mEdit->SetString(text, localise, flag);
}

int CComboBox::StringLength() const { return static_cast<int>(GetString().Count()); }

bool CComboBox::CanFitMoreCharacters() const { return mEdit && mEdit->CanFitMoreCharacters(); }

void CComboBox::GetSelection(int& start, int& end) const
{
    if (mEdit)
        mEdit->GetSelection(start, end);
    else
        start = end = 0;
}

void CComboBox::SetSelection(int start, int end)
{
    if (mEdit)
        mEdit->SetSelection(start, end);
}

void CComboBox::SelectAll()
{
    if (mEdit)
        mEdit->SelectAll();
}

// -- Items

CComboItem* CComboBox::GetItemByIndex(unsigned int index) const
{
    return index < mItems.size() ? mItems[index].get() : nullptr;
}

CComboItem* CComboBox::GetItemByPosition(unsigned int position) const
{
    // A position is an index plus one, so position 3 is mItems[2]. Position 0 means no item, and
    // one past the end gives null as well.
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

// An item that is not in the list gives 0, as the first item does; ItemToPosition tells the two
// apart.
unsigned int CComboBox::ItemToIndex(CComboItem const* item) const
{
    for (unsigned int i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == item)
            return i;
    return 0;
}

unsigned int CComboBox::ItemToPosition(CComboItem const* item) const
{
    for (unsigned int i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == item)
            return i + 1;
    return 0;
}

bool CComboBox::IsItemEnabled(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item && item->IsEnabled();
}

bool CComboBox::IsItemDivider(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item && item->IsDivider();
}

bool CComboBox::IsItemSelectable(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item && item->IsSelectable();
}

CString CComboBox::GetItemText(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item ? item->GetText() : CString();
}

void* CComboBox::GetItemData(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item ? item->GetUserData() : nullptr;
}

void CComboBox::SetItemText(unsigned int position, CString const& text, bool redraw)
{
    if (CComboItem* const item = GetItemByPosition(position))
        item->SetText(text, redraw);
}

void CComboBox::SetItemEnabled(unsigned int position, bool enabled, bool redraw)
{
    if (CComboItem* const item = GetItemByPosition(position))
        item->SetEnabled(enabled, redraw);
}

void CComboBox::SetItemData(unsigned int position, void* data)
{
    if (CComboItem* const item = GetItemByPosition(position))
        item->SetUserData(data);
}

// Looks for the nearest selectable row, starting with the given one and going one way only. If row
// 3 of 5 is a divider, position 3 becomes 4 going forward and 2 going backward. When the end comes
// first it returns false, and position is left on that unselectable end row.
bool CComboBox::ConfirmNudgePosition(unsigned int& position, bool backward) const
{
    unsigned int const count = ItemCount();
    if (count == 0) {
        position = 0;
        return false;
    }
    // Brings a position of 0 up to the first row and one past the end down to the last.
    position = std::clamp(position, 1u, count);
    while (!IsItemSelectable(position)) {
        if (backward ? position == 1 : position == count)
            return false;
        // Adding -1 to an unsigned number wraps to one less; the test above stops at 1, so
        // position never reaches 0.
        position += backward ? -1 : 1;
    }
    return true;
}

void CComboBox::AppendItem(CComboItem* item, bool update, bool redraw)
{
    InsertItem(item, ItemCount() + 1, update, redraw);
}

void CComboBox::PrependItem(CComboItem* item, bool update, bool redraw) { InsertItem(item, 1, update, redraw); }

void CComboBox::InsertItem(CComboItem* item, unsigned int position, bool update, bool redraw)
{
    if (item == nullptr)
        return;
    // Ownership is taken at once, so the item is freed even if the insertion throws.
    std::unique_ptr<CComboItem> owned(item);
    unsigned int const count = ItemCount();
    // Position 0 inserts at the front, and anything past the end appends.
    position = std::clamp(position, 1u, count + 1);
    mItems.insert(mItems.begin() + (position - 1), std::move(owned));
    // The item pointer is still good here: the move handed over ownership and left the object
    // where it was.
    mWidestItemWidth = std::max(mWidestItemWidth, RowWidth(*item, true));
    // Keeps the same row current: with station 2, an insertion at 2 pushes that row to 3 and the
    // station follows. A station of 0 stays 0, as position is at least 1.
    if (mStation >= position)
        ++mStation;
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CComboBox::RemoveItem(unsigned int position, bool update, bool redraw)
{
    unsigned int const count = ItemCount();
    if (count == 0)
        return;
    // Out of range positions are pulled in, not refused: removing position 9 of 3 removes the
    // third row.
    position = std::clamp(position, 1u, count);
    mItems.erase(mItems.begin() + (position - 1));
    // The station's own item going leaves the one before it current; no
    // message says so.
    if (mStation >= position)
        --mStation;
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CComboBox::RemoveAllItems(bool update, bool redraw)
{
    while (!mItems.empty())
        mItems.pop_back();
    // With no station left, UpdateItems does not touch the text in an editable box's field.
    mStation = 0;
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CComboBox::AppendTextItem(CString const& text, bool update, bool redraw)
{
    InsertTextItem(text, ItemCount() + 1, update, redraw);
}

void CComboBox::PrependTextItem(CString const& text, bool update, bool redraw)
{
    InsertTextItem(text, 1, update, redraw);
}

void CComboBox::InsertTextItem(CString const& text, unsigned int position, bool update, bool redraw)
{
    // The new item belongs to the list from here on; InsertItem takes it over.
    InsertItem(new CComboItem(this, text, 0, 0, nullptr), position, update, redraw);
}

void CComboBox::AppendDivider(bool update, bool redraw) { InsertDivider(ItemCount() + 1, update, redraw); }

void CComboBox::PrependDivider(bool update, bool redraw) { InsertDivider(1, update, redraw); }

void CComboBox::InsertDivider(unsigned int position, bool update, bool redraw)
{
    InsertItem(new CComboItem(this, CComboItem::kDivider | CComboItem::kDisabled, nullptr), position, update,
               redraw);
}

void CComboBox::UpdateItems(bool redraw)
{
    // A pick-only box paints the station's row itself in Draw, so a repaint is all it needs.
    if (!mEdit) {
        InvalidateContent();
        return;
    }
    // Without a station the field keeps what the user typed.
    if (CComboItem const* const item = GetStationItem())
        mEdit->SetString(item->GetText(), false, redraw);
}

void CComboBox::UpdateItem(unsigned int position, bool redraw)
{
    CComboItem const* const item = GetItemByPosition(position);
    if (!item)
        return;
    mWidestItemWidth = std::max(mWidestItemWidth, RowWidth(*item, true));
    FitToItems();
    // The closed box shows only the station's row, so a change to another row can affect the width
    // but needs no new text.
    if (position == mStation)
        UpdateItems(redraw);
}

void CComboBox::FitToItems()
{
    // Without a context GetMinSize gives 0 by 0, which must not be taken for the width of the
    // content.
    if (GetContext())
        FitWidthToContent(*this, GetMinSize().x, mLeastWidth);
}

// The plain width serves GetMinSize; the widest one, which adds the icon and a second scroll bar
// thickness, feeds mWidestItemWidth. With frame sides of 2, a thickness of 15 and a text of 60,
// the plain width is 23 + 4 + 15 + 60 = 102, and a 16 wide icon makes the widest 102 + 16 + 15 =
// 133.
int CComboBox::RowWidth(CComboItem const& item, bool widest) const
{
    CRectL const frame = EditFrame();
    int const thickness = CScrollBar::DefaultThickness();
    std::int64_t width = std::int64_t(kRowRoom) + frame.left + frame.right + thickness;
    if (CContext* const context = GetContext())
        width += context->StringWidth(item.GetText(), GetFont(), 1);
    if (widest) {
        if (item.GetIcon())
            width += item.GetIcon()->Width();
        width += thickness;
    }
    return LayoutSum(width, 0);
}

// -- The station

CComboItem* CComboBox::GetStationItem() const { return GetItemByPosition(mStation); }

// Sends no message; a caller that wants the change reported calls StationChanged afterwards, as
// HandleKeyboard does.
void CComboBox::SetStation(unsigned int position, bool redraw)
{
    // Position 9 of 4 rows selects the last one, and 0 clears the station.
    unsigned int const station = std::min(position, ItemCount());
    if (station == mStation)
        return;
    mStation = station;
    UpdateItems(redraw);
}

// Shows a row's text without moving mStation, so the station can still differ from what the field
// shows.
void CComboBox::SetListSelection(unsigned int position, bool redraw)
{
    if (!mEdit) {
        InvalidateContent();
        return;
    }
    if (CComboItem const* const item = GetItemByPosition(position))
        mEdit->SetString(item->GetText(), false, redraw);
}

// A position without an item, such as 0, gives the text in the field instead.
CString CComboBox::PosToString(unsigned int position) const
{
    CComboItem const* const item = GetItemByPosition(position);
    return item ? item->GetText() : GetString();
}

unsigned int CComboBox::StringToPos(CString const& text) const
{
    // The first pass respects case, so an exact match further down beats a looser one above it.
    // With rows "abc" and "ABC", the text "ABC" finds 2, while "Abc" fails the first pass and
    // finds 1 in the second. Rows that cannot be selected are passed over.
    for (bool const caseSensitive : {true, false})
        for (unsigned int i = 0; i < mItems.size(); ++i)
            if (mItems[i]->IsSelectable() && mItems[i]->GetText().Compare(text, caseSensitive, true, true) == 0)
                return i + 1;
    return 0;
}

bool CComboBox::UpdateStringPos()
{
    unsigned int position = StringToPos(GetString());
    if (!IsItemSelectable(position))
        position = 0;
    bool const changed = position != mStation;
    // Set directly, because SetStation would write the row's own text over what the user is
    // typing.
    mStation = position;
    return changed;
}

// -- Messages

void CComboBox::SendKind(int kind)
{
    if (ID() != CObjID())
        SendValue(CValueMessage(this, ID(), kind));
}

void CComboBox::DoEditOn() { SendKind(1); }

void CComboBox::Changed()
{
    // Read before UpdateStringPos replaces the station, since the message needs the old one.
    unsigned int const old = mStation;
    bool const changed = UpdateStringPos();
    // The text change goes out first as a plain value message; a second one carrying the positions
    // follows only when the text now matches a different row or none.
    SendKind(2);
    if (changed)
        StationChanged(old, old, mStation, false, false);
}

bool CComboBox::Entered()
{
    unsigned int const old = mStation;
    bool const changed = UpdateStringPos();
    // The entry's handler may close the window, and this box with it.
    CLifeline::CWatch const box = Watch();
    SendKind(5);
    // The local flag is tested first, and mStation is read only while the box still exists.
    if (changed && box.Alive())
        StationChanged(old, old, mStation, false, false);
    return true;
}

bool CComboBox::SendEnteredCommand()
{
    if (ID() == CObjID())
        return false;
    return SendCommand(CCommandMessage(this, ID()));
}

// Kind 7 reports a move while tracking and kind 2 a settled change. A list opened at 2 and tracked
// from row 3 to row 4 sends kind 7 with 4, 3 and 2. Nothing goes out without a real change, an
// owner and an identifier.
void CComboBox::StationChanged(unsigned int atOpen, unsigned int oldStation, unsigned int newStation, bool tracking,
                               bool post)
{
    CMessenger* const next = GetOwner();
    if (newStation == oldStation || next == nullptr || ID() == CObjID())
        return;
    CValMsg<unsigned int> const message(this, ID(), tracking ? 7 : 2, newStation, oldStation, atOpen);
    // A posted change that settles while the list is still open waits in mPendingCommit, where a
    // later one replaces it, until HandleCommand learns of the close. Other posted changes are
    // queued at once.
    if (!post)
        SendValue(message);
    else if (!tracking && mPopdown && mPopdown->IsOpen())
        mPendingCommit = std::make_unique<CValMsg<unsigned int>>(message);
    else
        CMessageEvent::Post(message, next, CMessageEvent::kToTarget, kPostPriority);
}

// -- Keys and editing

bool CComboBox::CanPaste() const { return mEdit && mEdit->CanPaste(); }

void CComboBox::DoCut()
{
    if (mEdit)
        mEdit->DoCut();
}

void CComboBox::DoCopy()
{
    if (mEdit)
        mEdit->DoCopy();
}

void CComboBox::DoPaste()
{
    if (mEdit)
        mEdit->DoPaste();
}

void CComboBox::DoClear()
{
    if (mEdit)
        mEdit->DoClear();
}

bool CComboBox::HandleMenu(CMenuMessage const& message) { return CMessenger::HandleMenu(message); }

bool CComboBox::IsPassKey(CKeyboardMessage const& message) const
{
    if (!(mComboOptions.Get() & kCombo_PassTab))
        return false;
    // A key-down is recognised by its key code and a typed character by its value, so Tab passes
    // in both forms.
    if (message.ID() == kMsg_KeyDown)
        return message.Key().KeyCode() == kCodeTab;
    return message.ID() == kMsg_KeyChar && message.Key().Character() == kCharTab;
}

bool CComboBox::IsValidKey(CKeyboardMessage const& message) const { return message.ID() == kMsg_KeyChar; }

bool CComboBox::PreprocessKey(CKeyboardMessage const& message, bool& result)
{
    // The return value says whether the key is dealt with here. The result stays false except for
    // a cancel, or for an OK whose command was not taken.
    result = false;
    if (RunEditKey(*this, EditKeyOf(message, true)))
        return true;
    // While the list is down, OK and cancel are left for it.
    if (mListDropped)
        return false;
    if (message.IsOK()) {
        if (Entered())
            result = !SendEnteredCommand();
        return true;
    }
    if (message.IsCancel()) {
        result = true;
        return true;
    }
    return false;
}

bool CComboBox::HandleKeyboard(CKeyboardMessage const& message)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    bool const up = message.MatchesKey(kKeyUp);
    if (up || message.MatchesKey(kKeyDown)) {
        if (mListDropped)
            return false;
        unsigned int const old = mStation;
        // Down from no station asks for 1, and so does Up from 1 or from none.
        // ConfirmNudgePosition then skips what cannot be selected: Down from 2 asks for 3 and
        // lands on 4 if 3 is a divider.
        unsigned int position = up ? (mStation > 1 ? mStation - 1 : 1) : mStation + 1;
        if (ConfirmNudgePosition(position, up)) {
            SetStation(position, true);
            // At either end the position comes back unchanged and both calls return early, so no
            // message is sent.
            StationChanged(old, old, position, false, false);
        }
        // An arrow counts as used even when nothing moved, so it does not go on to the base class.
        return true;
    }
    // The view's handling moves the focus for Tab.
    return CSystemControl::HandleKeyboard(message);
}

// -- Focus

CMessenger* CComboBox::GetDefaultBullseye()
{
    // The field gets the focus in preference to the box, so that typing goes straight into it.
    if (mEdit && mEdit->CanBullseye())
        return mEdit;
    return CanBullseye() ? this : nullptr;
}

CMessenger* CComboBox::GetRetireBullseye()
{
    // Falls back to the owner's choice when neither the field nor the box can take the focus.
    if (CMessenger* const bullseye = GetDefaultBullseye())
        return bullseye;
    CMessenger* const next = GetOwner();
    return next ? next->GetRetireBullseye() : nullptr;
}

void CComboBox::Bullseye_Activate()
{
    // Its field's entry begun is reported, whose handler may close the
    // window, and the box with it.
    CLifeline::CWatch const box = Watch();
    CSystemControl::Bullseye_Activate();
    if (box.Alive() && IsActive())
        SetEditable(true);
    if (!box.Alive())
        return;
    if (!mFocused) {
        mFocused = true;
        InvalidatePane();
    }
}

void CComboBox::Bullseye_Deactivate()
{
    // Leaving ends the entry, whose handler may close the window.
    CLifeline::CWatch const box = Watch();
    // Editing ends before the base class is deactivated, the reverse of the order in
    // Bullseye_Activate.
    SetEditable(false);
    if (!box.Alive())
        return;
    CSystemControl::Bullseye_Deactivate();
    if (mFocused) {
        mFocused = false;
        InvalidatePane();
    }
}

// -- Geometry

CRectL CComboBox::GetItemFrame() const
{
    CRectL bounds;
    GetBounds(bounds);
    return DropDownItemFrame(bounds);
}

// Also the frame the edit field is created with, so typed text and painted rows share one place.
CRectL CComboBox::GetItemRect() const { return InsetBy(GetItemFrame(), kItemInset); }

CRectL CComboBox::GetPopupRect() const
{
    CRectL bounds;
    GetBounds(bounds);
    return DropDownButtonRect(bounds);
}

// A height of 21 still gives 18; from 22 up the width is 22.
int CComboBox::GetPopupWidth(int height) { return height > 21 ? 22 : 18; }

int CComboBox::DefaultWidth()
{
    CRectL const frame = EditFrame();
    return LayoutSum(std::int64_t(frame.left) + frame.right + CScrollBar::DefaultThickness(), kRowRoom);
}

int CComboBox::DefaultHeight(CFontMetrics const& metrics, bool)
{
    CRectL const frame = EditFrame();
    return LayoutSum(std::int64_t(frame.top) + frame.bottom + kFieldHeightRoom, LineHeight(metrics));
}

CPointL CComboBox::GetMinSize() const
{
    CContext* const context = GetContext();
    if (!context)
        return CPointL(0, 0);
    int width = 0;
    // Measures each row afresh, without the icon; a box with no rows gets a width of 0.
    for (auto const& item : mItems)
        width = std::max(width, RowWidth(*item, false));
    CFontMetrics metrics;
    context->FontMetrics(GetFont(), metrics);
    return CPointL(width, DefaultHeight(metrics, true));
}

CPointL CComboBox::GetDefaultSize() const
{
    CContext* const context = GetContext();
    if (!context)
        return CPointL(0, 0);
    CRectL const frame = EditFrame();
    CFontMetrics metrics;
    context->FontMetrics(GetFont(), metrics);
    // Measures a fixed sample text instead of the rows, so the default size stays the same as
    // items come and go.
    std::int64_t const width = std::int64_t(CScrollBar::DefaultThickness()) + kRowRoom + frame.left + frame.right
        + context->StringWidth(CString("To Do"), GetFont(), 0);
    return CPointL(LayoutSum(width, 0), DefaultHeight(metrics, true));
}

// -- Drawing and the mouse

void CComboBox::SetFont(CFont const& font) { CSystemControl::SetFont(font); }

CBrush CComboBox::FillBrush() const
{
    CDrawTools* const tools = CDrawTools::Get(true);
    // The dropped state is tested first, so an open box has the pressed fill even if it has become
    // inactive or disabled.
    CColor const colour = mListDropped                ? tools->Color_DropDownPressFill()
                          : IsActive() && IsAble() ? tools->Color_DropDownFill()
                                                     : tools->Color_DropDownDisabledFill();
    return CBrush(colour, kDrawMode_Normal);
}

void CComboBox::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CRectL frame;
    GetBounds(frame);
    CRegion outside(frame);
    if (mEdit) {
        CRectL field;
        mEdit->GetEnclosureView(field);
        // The field is cut out, so that the box's own painting does not cover the text there.
        outside = CRegion(outside, CRegion(field), &CRegion::DifferenceF);
    }
    CRegion const& update = state.GetDrawArea();
    if (!CRegion(update, CRegion(GetPopupRect()), &CRegion::IntersectF).IsEmpty())
        PaintBehind(CViewState(state, CRegion(update, outside, &CRegion::IntersectF)));
    bool const usable = IsActive() && IsAble();
    // The skin draws straight into the platform's context, clipped to its
    // rectangle only: it goes around the field a box of the rest at a time.
    CRegion clip;
    port->GetClipRegion(clip);
    CRegion const around(CRegion(clip, outside, &CRegion::IntersectF), CRegion(state.GetDrawBounds()),
                         &CRegion::IntersectF);
    // The first call, without a buffer, only asks for the number of boxes, and the second fills
    // them in. The max turns a negative count into an empty list.
    std::vector<plat::ui::Rect> boxes(std::max(around.GetCGRects(nullptr, 0), 0));
    around.GetCGRects(boxes.data(), static_cast<int>(boxes.size()));
    for (plat::ui::Rect const& box : boxes) {
        // The far edges are truncated from the sums, not from the sizes, so neighbouring boxes
        // meet: 10.5 + 4.5 ends at 15, where truncating each part first would end at 14.
        CRectL const part(TruncToInt32(box.origin.x), TruncToInt32(box.origin.y),
                          TruncToInt32(box.origin.x + box.width), TruncToInt32(box.origin.y + box.height));
        // The skin is made for one part but draws the whole frame, so the pieces join into a
        // single picture around the field.
        CWidgetSkin skin(this, part, port);
        // A box reached by the keyboard shows where the keys go.
        skin.DrawDropDown(frame, mListDropped, usable, mFocused);
    }
    if (mEdit)
        return;
    CRectL const itemRect = GetItemRect();
    CBrush const fill = FillBrush();
    // A pick-only box shows its current row here; without a station only the fill is painted,
    // which clears the text of an earlier one.
    if (CComboItem const* const item = GetStationItem())
        item->Draw(*this, *port, itemRect, update, fill, nullptr, false, false);
    else
        port->FillRect(itemRect, fill);
}

void CComboBox::SetCursor(CMouseState const& state)
{
    if (mEdit && IsActive() && IsAble() && Inside(GetItemRect(), state.Where()))
        IBeamCursor()->Set();
    else
        ArrowCursor()->Set();
}

CRectL CComboBox::HitArea() const
{
    // In an editable box only the drop button opens the list, since a click beside it is meant for
    // the text.
    if (mEdit)
        return GetPopupRect();
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

void CComboBox::SetListDropped(bool dropped)
{
    if (mListDropped == dropped)
        return;
    mListDropped = dropped;
    InvalidateContent(CRegion(HitArea()));
}

void CComboBox::Click(CMouseClick const& click)
{
    CRectL const hit = HitArea();
    // A click that cannot open the list, such as one on an empty box, still closes the popups
    // above this window. The cast gives null when the box does not sit in a popup.
    if (!IsAble() || !IsActive() || ItemCount() == 0 || !Inside(hit, click.Where())) {
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), false);
        return;
    }
    // Made at the first click that needs it and then kept for later ones.
    if (!mPopdown)
        mPopdown = std::make_unique<CComboPopdown>(*this);
    bool const opening = !mPopdown->IsOpen();
    // Set before any closing starts, so that SetListDropped finds nothing to change when
    // HandleCommand hears of the close.
    mListDropped = opening;
    if (!opening)
        CPopup::ClosePopupsTo(mPopdown.get(), false);
    InvalidateContent(CRegion(hit));
    if (!opening)
        return;
    CRectL bounds;
    GetBounds(bounds);
    // The list starts one pixel below the box: a bottom of 24 puts it at 25, before the change to
    // global coordinates.
    CPointL anchor(bounds.left, LayoutSum(bounds.bottom, 1));
    LocalToGlobal(anchor);
    // Works on a copy, because the popup gets the click in global coordinates while the caller's
    // stays local.
    CMouseClick global = click;
    CPointD where = global.Where();
    LocalToGlobal(where);
    global.SetWhere(where);
    mPopdown->PopupWithClick(global, anchor, 0.0, 0.0, &Unchanged);
}

void CComboBox::TrackDispose(CViewTracker* tracker)
{
    if (!tracker || !mPopdown)
        return;
    double const held = CSystemTime::Now().Seconds() - tracker->GetOriginalClick().Time().Seconds();
    // A release within the double-click time counts as a plain click, and the popdown takes over
    // the tracker. A longer hold closes the list here: with a limit of 0.5 seconds, 0.3 goes to
    // the popdown and 0.8 closes.
    if (held <= CSystemTime::DoubleClick().Seconds()) {
        mPopdown->TrackDispose(tracker);
        return;
    }
    mListDropped = false;
    CPopup::ClosePopupsTo(mPopdown.get(), false);
    InvalidateContent(CRegion(HitArea()));
}

bool CComboBox::HandleCommand(CCommandMessage const& message)
{
    // The sender is compared as a CMessenger pointer, so that only this box's own popdown counts
    // and not some other popup closing.
    if (message.ID() == kMsg_PopupClosed && mPopdown
        && message.Sender() == static_cast<CMessenger*>(mPopdown.get())) {
        SetListDropped(false);
        // Moving the pending change out empties mPendingCommit, so it cannot be posted again at
        // the next close. Without an owner it is dropped.
        if (std::unique_ptr<CValMsg<unsigned int>> const commit = std::move(mPendingCommit); commit && GetOwner())
            CMessageEvent::Post(*commit, GetOwner(), CMessageEvent::kToTarget, kPostPriority);
        return true;
    }
    return false;
}

} // namespace Dravon
