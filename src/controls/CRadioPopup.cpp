/*
 * Runs a popup whose native menu may be shared by several popups with the same menu key. Items and
 * their menu entries are kept in two parallel lists, and mStation is the chosen item's position
 * from 1, with 0 for none. Inserting and removing update both lists, the menu and the station,
 * then fit the width, and on request select the station again in the native control. A user's
 * choice goes from PopupSelectionChanged through HandleAction, which stores the station, to
 * StationChanged, which tells the owner. A station set by the program sends no message.
 */
#include "controls/CRadioPopup.h"

#include <algorithm>
#include <string>

#include "controls/ContentWidth.h"
#include "controls/STRAVELLCocoaRadioPopup.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CProcessEvent.h"
#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "plat/font/Font.h"
#include "plat/theme/Drawing.h"
#include "plat/ui/Menu.h"
#include "views/CContext.h"
#include "windows/MenuText.h"

namespace Dravon {

namespace {

CPaneBuilder<CRadioPopup> gBuilder("CRadioPopup");

// The newest live radio popup; each links to the one made before it.
CRadioPopup* gLivePopups = nullptr;

constexpr unsigned short kThemePopupButton = 5;
// The text's room in the drop-down, from the left and the right.
constexpr int kTextLeft = 10;
constexpr int kTextRight = 15;
// The trim keeps this much of the text's room spare.
constexpr int kTrimSpare = 2;
constexpr unsigned int kTextFlags = 0x41;

constexpr unsigned int kTextDisabled = 0x2;
constexpr unsigned int kTextInPen = 0x10;

// The menu name of an object id: a 16-byte tag, then the id's eight
// nibbles as letters ('A' for 0 to 'P' for 15), most significant first.
std::string MenuNameOf(CObjID id)
{
    // The joined text is 17 characters long, so the cut to 16 drops the underscore. Id 0x0000012F
    // then adds "AAAAABCP", for a name of 24 characters.
    std::string name = std::string("dravon").append("radiopopup_").substr(0, 16);
    for (int shift = 28; shift >= 0; shift -= 4)
        name.push_back(static_cast<char>('A' + ((id.Value() >> shift) & 0xF)));
    return name;
}

// An item's text as a menu entry shows it (accelerator marks kept); none
// for text the platform cannot hold.
std::u16string NativeText(CString const& text) { return MenuPlatformText(text, true).value_or(std::u16string()); }

// A font of exactly the small system size counts as small; GetMinSize makes the same choice with
// its negated comparison.
bool IsSmallFont(CFont const& font) { return plat::font::Font::SmallSystemFontSize() >= font.GetSize(); }

} // namespace

CPaneBuilder<CRadioPopup>* CRadioPopup::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CRadioPopup>::Build(CView& parent, CExpressView& view) { return new CRadioPopup(parent, view); }

void CPaneBuilder<CRadioPopup>::Measure(CContext& context, CExpressView& view)
{
    // A width given by the layout is kept. An undefined one is the button's own room, the layout's
    // padding and 32: with the least room of 14 and no padding, 46. Item texts play no part here;
    // they count later, in FitToItems.
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth))) {
        view.SetMetric(CExpressView::kWidth,
                       LayoutSum(LayoutSum(CRadioPopup::DefaultWidth(), LyxaPadWidth(view, 0)), 32));
        LyxaNoteWidthFromContent(view);
    }
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight))) {
        CFont const font = LyxaControlFont(view);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        view.SetMetric(CExpressView::kHeight,
                       LayoutSum(LyxaPadHeight(view, 0), CRadioPopup::DefaultHeight(metrics, IsSmallFont(font))));
    }
    // The bottom cushion is raised to at least 1 before the base measuring, so that the base works
    // with the raised value.
    if (UIMacAqua() && LyxaCushionBottom(view, 0) < 1)
        view.SetMetric(CExpressView::kCushionBottom, 1);
    CPaneBuilder<CSystemControl>::Measure(context, view);
}

int CRadioPopup::DefaultWidth()
{
    CRectL const inset = ThemeButtonInset(kThemePopupButton, plat::theme::ButtonDrawInfo());
    // Insets of 9 and 9 give 18, while 5 and 5 are lifted to 14.
    return std::max(14, inset.left + inset.right);
}

int CRadioPopup::DefaultHeight(CFontMetrics const& metrics, bool small)
{
    // Ascent 12, descent 3 and leading 1 make a line of 16, so the height is 22 for a small font
    // and 24 otherwise.
    int const line = LayoutSum(LayoutSum(metrics.ascent, metrics.descent), metrics.leading);
    return LayoutSum(line, small ? 6 : 8);
}

CRectL CRadioPopup::DefaultOutset() { return ThemeButtonOutset(kThemePopupButton, plat::theme::ButtonDrawInfo()); }

CRadioPopup::CRadioPopup(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, CRectL()), mOptions(LyxaRadioOptions(layout, 0, 0, 0).Get() & 0x3),
      mMaxItems(LyxaMaxItems(layout, kDefaultMaxItems))
{
    Construct();
    CRectL frame;
    GetEnclosureView(frame);
    // The width standing after construction becomes the floor that FitToItems passes on, so that
    // fitting to short items takes the layout's width into account.
    mLeastWidth = frame.Width();
}

CRadioPopup::CRadioPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFont const& font)
    : CRadioPopup(parent, bounds, options, binding, id, 0, font, kDefaultMaxItems)
{
}

CRadioPopup::CRadioPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> radioOptions, CFont const& font,
                         int maxItems)
    : CSystemControl(parent, bounds, CRectL(), options, binding, id, font), mOptions(radioOptions.Get() & 0x3),
      mMaxItems(maxItems)
{
    Construct();
}

// A pane torn down earlier passes through DestructPane again here; by then both lists are empty
// and the menu is null, so those steps find nothing to do.
CRadioPopup::~CRadioPopup() { CRadioPopup::DestructPane(); }

// Joins or makes the menu, links the popup into the live list, and only then makes the native
// control, which needs the menu. Both ways of construction end here, after the base and the
// options are set.
void CRadioPopup::Construct()
{
    if (mMaxItems < 1)
        mMaxItems = kDefaultMaxItems;
    std::string const name = MenuNameOf(ID());
    mMenuID = CMenuID(name.c_str());
    mMenuKey = static_cast<unsigned short>(mMenuID.Value() & 0xFFFF);
    // The search runs before this popup is linked in, so it can't find itself. A match shares
    // ownership of the menu, which therefore lasts until its last holder lets go.
    for (CRadioPopup* other = gLivePopups; other; other = other->mNextPopup) {
        if (other->mMenuKey == mMenuKey && other->mMenu) {
            mMenu = other->mMenu;
            break;
        }
    }
    if (!mMenu) {
        mMenu = std::make_shared<plat::ui::Menu>(u" ");
        // Each entry's enabled state is set by hand from its item; automatic enabling by the menu
        // would override it.
        mMenu->setAutoenablesItems(false);
    }
    mNextPopup = gLivePopups;
    gLivePopups = this;
    try {
        std::shared_ptr<STRAVELLCocoaRadioPopup> const popup = MakeNative<STRAVELLCocoaRadioPopup>(this, MakeCushion());
        if (popup) {
            popup->setMenu(mMenu);
            // An adopted menu may already hold another popup's entries, so the control starts with
            // none selected, in step with a station of 0.
            popup->selectItemAtIndex(-1);
            popup->setEnabled(IsActive() && IsAble());
        }
    } catch (...) {
        // The popup is already in the live list, and its destructor won't run when construction
        // throws. Without this call the list would keep a pointer to a dead object.
        LeaveMenu();
        throw;
    }
    SetTargeting(IsTargetView(), IsBullseyeView(), false);
    SetNoFocusOnClick(true);
    CFont font = GetFont();
    if (CDrawTools* const tools = CDrawTools::Get(true))
        font.SetForeground(tools->Color_3DTextNormal());
    SetFont(font);
}

// Takes the popup out of everything it shares: the native control lets go of the menu first, then
// this popup's entries leave it, then the popup leaves the live list. Other popups' entries stay
// in the menu.
void CRadioPopup::LeaveMenu()
{
    if (STRAVELLCocoaRadioPopup* const popup = NativePopup())
        popup->setMenu(nullptr);
    if (mMenu) {
        for (std::shared_ptr<plat::ui::MenuItem> const& entry : mEntries) {
            // The index is looked up afresh for each entry, because every removal shifts the
            // entries behind it.
            int const index = mMenu->indexOfItem(entry.get());
            if (index >= 0)
                mMenu->removeItemAtIndex(index);
        }
    }
    mEntries.clear();
    // Walking the links rather than the popups lets the newest popup, which gLivePopups points to,
    // be unlinked in the same way as one further down.
    for (CRadioPopup** link = &gLivePopups; *link; link = &(*link)->mNextPopup) {
        if (*link == this) {
            *link = mNextPopup;
            break;
        }
    }
    mNextPopup = nullptr;
    mMenu.reset();
    mMenuKey = 0;
    mMenuID = CMenuID();
}

void CRadioPopup::DestructPane()
{
    // The menu is left while the native control still exists, and the control is then unbound from
    // this object before the base tears the pane down.
    LeaveMenu();
    if (STRAVELLCocoaRadioPopup* const popup = NativePopup())
        popup->initButton(nullptr, nullptr);
    CSystemControl::DestructPane();
    while (!mItems.empty())
        mItems.pop_back();
    mStation = 0;
}

STRAVELLCocoaRadioPopup* CRadioPopup::NativePopup() const
{
    return static_cast<STRAVELLCocoaRadioPopup*>(GetControl());
}

// Turns a position from 1 into an index in the menu, or -1 when there is no such entry. The two
// can differ by more than one in a shared menu: with three entries of another popup in front,
// position 2 is at index 4.
int CRadioPopup::NativeIndexOf(unsigned int position) const
{
    if (!mMenu || position == 0 || position > mEntries.size())
        return -1;
    return mMenu->indexOfItem(mEntries[position - 1].get());
}

void CRadioPopup::SelectNative(unsigned int position, bool redraw)
{
    if (STRAVELLCocoaRadioPopup* const popup = NativePopup()) {
        // Position 0 selects this popup's first entry. In an empty popup that lookup gives -1,
        // which selects nothing.
        popup->selectItemAtIndex(NativeIndexOf(position == 0 ? 1 : position));
        if (redraw)
            popup->setNeedsDisplay(true);
    }
    InvalidateContent();
}

CRadioPopupItem* CRadioPopup::GetItemByIndex(unsigned int index) const
{
    return index < mItems.size() ? mItems[index].get() : nullptr;
}

CRadioPopupItem* CRadioPopup::GetItemByPosition(unsigned int position) const
{
    // Position 3 is index 2. Zero is caught before the subtraction could wrap it, and the null
    // result lets the item getters and setters below accept a position that has no item.
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

unsigned int CRadioPopup::ItemToIndex(CRadioPopupItem const* item) const
{
    unsigned int const position = ItemToPosition(item);
    // The result 0 stands both for the first item and for an item that isn't here; ItemToPosition
    // tells the two apart.
    return position == 0 ? 0 : position - 1;
}

unsigned int CRadioPopup::ItemToPosition(CRadioPopupItem const* item) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].get() == item)
            return static_cast<unsigned int>(i + 1);
    }
    return 0;
}

bool CRadioPopup::IsItemEnabled(unsigned int position) const
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    return item && item->IsEnabled();
}

bool CRadioPopup::IsItemDivider(unsigned int position) const
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    return item && item->IsDivider();
}

bool CRadioPopup::IsItemSelectable(unsigned int position) const
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    return item && item->IsSelectable();
}

CString CRadioPopup::GetItemText(unsigned int position) const
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    return item ? item->GetText() : CString();
}

void* CRadioPopup::GetItemData(unsigned int position) const
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    return item ? item->GetUserData() : nullptr;
}

void CRadioPopup::SetItemText(unsigned int position, CString const& text, bool redraw)
{
    if (CRadioPopupItem* const item = GetItemByPosition(position))
        item->SetText(text, redraw);
}

void CRadioPopup::SetItemEnabled(unsigned int position, bool enabled, bool redraw)
{
    if (CRadioPopupItem* const item = GetItemByPosition(position))
        item->SetEnabled(enabled, redraw);
}

void CRadioPopup::SetItemData(unsigned int position, void* data)
{
    if (CRadioPopupItem* const item = GetItemByPosition(position))
        item->SetUserData(data);
}

void CRadioPopup::AppendNewItem(CRadioPopupItem* item, bool update, bool redraw)
{
    InsertNewItem(item, ItemCount() + 1, update, redraw);
}

void CRadioPopup::PrependNewItem(CRadioPopupItem* item, bool update, bool redraw)
{
    InsertNewItem(item, 1, update, redraw);
}

// Takes ownership of the item. The native place is worked out from the old lists, then both lists
// and the menu get the new entry at matching places, so that mItems[i] and mEntries[i] keep
// describing the same item.
void CRadioPopup::InsertNewItem(CRadioPopupItem* item, unsigned int position, bool update, bool redraw)
{
    if (!item)
        return;
    // Owned from here on, so that an exception while the entry is being made frees the item.
    std::unique_ptr<CRadioPopupItem> owned(item);
    // With three items, position 0 becomes 1 and position 9 becomes 4.
    unsigned int const at = position == 0 ? 1 : std::min(position, ItemCount() + 1);
    // The native entry goes before the entry of the item now at the place,
    // or after this popup's last entry (the menu's end when it has none).
    int nativeAt = mMenu ? mMenu->numberOfItems() : 0;
    // Say another popup's entries are at 0 and 1 and this one's three at 2 to 4. Inserting at
    // position 2 gives index 3; appending at position 4 gives 4 + 1 = 5, right behind this popup's
    // last entry.
    if (at <= mEntries.size())
        nativeAt = NativeIndexOf(at);
    else if (!mEntries.empty())
        nativeAt = NativeIndexOf(static_cast<unsigned int>(mEntries.size())) + 1;
    std::shared_ptr<plat::ui::MenuItem> entry;
    if (item->IsDivider()) {
        entry = plat::ui::MenuItem::separatorItem();
    } else {
        entry = std::make_shared<plat::ui::MenuItem>(NativeText(item->GetText()), nullptr, u"");
        entry->setEnabled(item->IsEnabled());
    }
    mItems.insert(mItems.begin() + (at - 1), std::move(owned));
    mEntries.insert(mEntries.begin() + (at - 1), entry);
    // A lookup that finds nothing gives -1, which is raised to 0, the front of the menu.
    if (mMenu)
        mMenu->insertItem(entry, std::max(0, nativeAt));
    // The station stays with its item: station 2 becomes 3 after an insertion at 1 or 2, and is
    // unchanged after one at 3. Station 0 never moves, as the place is at least 1.
    if (mStation >= at)
        ++mStation;
    // The width is fitted whether or not `update` is set; that flag only decides whether the
    // native selection is renewed.
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::AppendItem(CString const& text, bool update, bool redraw)
{
    InsertItem(text, ItemCount() + 1, update, redraw);
}

void CRadioPopup::PrependItem(CString const& text, bool update, bool redraw) { InsertItem(text, 1, update, redraw); }

void CRadioPopup::InsertItem(CString const& text, unsigned int position, bool update, bool redraw)
{
    InsertTextItem(text, position, nullptr, true, update, redraw);
}

void CRadioPopup::AppendTextItem(CString const& text, void* data, bool enabled, bool update, bool redraw)
{
    InsertTextItem(text, ItemCount() + 1, data, enabled, update, redraw);
}

void CRadioPopup::PrependTextItem(CString const& text, void* data, bool enabled, bool update, bool redraw)
{
    InsertTextItem(text, 1, data, enabled, update, redraw);
}

void CRadioPopup::InsertTextItem(CString const& text, unsigned int position, void* data, bool enabled, bool update,
                                 bool redraw)
{
    unsigned int const flags = enabled ? 0 : CRadioPopupItem::kItem_Disabled;
    InsertNewItem(new CRadioPopupItem(*this, text, flags, 0, data), position, update, redraw);
}

void CRadioPopup::AppendDivider(bool update, bool redraw) { InsertDivider(ItemCount() + 1, update, redraw); }

void CRadioPopup::PrependDivider(bool update, bool redraw) { InsertDivider(1, update, redraw); }

void CRadioPopup::InsertDivider(unsigned int position, bool update, bool redraw)
{
    InsertNewItem(new CRadioPopupItem(*this, CRadioPopupItem::kItem_Divider, nullptr), position, update, redraw);
}

void CRadioPopup::RemoveItem(unsigned int position, bool update, bool redraw)
{
    if (mItems.empty())
        return;
    // A position past the end removes the last item, and 0 removes the first.
    unsigned int const at = position == 0 ? 1 : std::min(position, ItemCount());
    // Read before the erasing below, since the lookup needs the entry still to be in mEntries.
    int const nativeAt = NativeIndexOf(at);
    mItems.erase(mItems.begin() + (at - 1));
    mEntries.erase(mEntries.begin() + (at - 1));
    // Removing item 1 turns station 3 into 2. Removing the chosen item moves the choice to the one
    // before it, so station 1 becomes 0. No message is sent for this.
    if (mStation >= at)
        --mStation;
    if (mMenu && nativeAt >= 0)
        mMenu->removeItemAtIndex(nativeAt);
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::RemoveAllItems(bool update, bool redraw)
{
    while (!mItems.empty())
        mItems.pop_back();
    mStation = 0;
    // Entries are removed one by one by identity instead of emptying the menu, which may hold
    // those of other popups.
    while (!mEntries.empty()) {
        int const index = mMenu ? mMenu->indexOfItem(mEntries.back().get()) : -1;
        if (index >= 0)
            mMenu->removeItemAtIndex(index);
        mEntries.pop_back();
    }
    FitToItems();
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::UpdateItems(bool redraw) { SelectNative(mStation, redraw); }

void CRadioPopup::UpdateItem(unsigned int position, bool redraw)
{
    CRadioPopupItem const* const item = GetItemByPosition(position);
    if (!item)
        return;
    // A divider has no title or enabled state to renew. For other items the entry at the same
    // index exists, because the two lists have equal length.
    if (!item->IsDivider()) {
        plat::ui::MenuItem& entry = *mEntries[position - 1];
        entry.setTitle(NativeText(item->GetText()));
        entry.setEnabled(item->IsEnabled());
        FitToItems();
    }
    if (position == mStation)
        SelectNative(position, redraw);
}

void CRadioPopup::SetStation(unsigned int station, bool redraw)
{
    // A station past the end becomes the last item, and 0 clears the choice. In an empty popup
    // every value becomes 0.
    station = std::min(station, ItemCount());
    if (station == mStation)
        return;
    mStation = station;
    SelectNative(station, redraw);
}

unsigned int CRadioPopup::GetListSelection() const
{
    STRAVELLCocoaRadioPopup const* const popup = NativePopup();
    // This is the place in the whole menu, counting other popups' entries, unlike mStation. No
    // selection, index -1, gives 0.
    return popup ? static_cast<unsigned int>(popup->indexOfSelectedItem() + 1) : 0;
}

void CRadioPopup::SetListSelection(unsigned int position, bool redraw)
{
    if (STRAVELLCocoaRadioPopup* const popup = NativePopup()) {
        // Moves only the native selection, by its place in the menu; mStation keeps its value.
        popup->selectItemAtIndex(position == 0 ? 0 : int(position) - 1);
        if (redraw)
            popup->setNeedsDisplay(true);
    }
    InvalidateContent();
}

void CRadioPopup::PopupSelectionChanged()
{
    TTrackData data;
    HandleAction(kTrackAction_Hit, data, nullptr, 0);
}

int CRadioPopup::HandleDefaultMenuEvent(THandlerInfo&) { return CProcess::kEventNotHandled; }

void CRadioPopup::HandleAction(ETrackAction action, TTrackData&, void*, short)
{
    STRAVELLCocoaRadioPopup const* const popup = NativePopup();
    if (action != kTrackAction_Hit || !popup)
        return;
    // The chosen entry's place among this popup's own; an entry another
    // popup of the shared menu added is taken at its place in the menu,
    // never beyond this popup's items.
    plat::ui::MenuItem const* const chosen = popup->selectedItem();
    // Zero means not found, which also ends the loop as soon as a match sets it. Entries are
    // compared by identity, so equal titles can't be confused.
    unsigned int chosenAt = 0;
    for (std::size_t i = 0; i < mEntries.size() && chosenAt == 0; ++i) {
        if (mEntries[i].get() == chosen)
            chosenAt = static_cast<unsigned int>(i + 1);
    }
    // For a popup of two items, an entry chosen at menu index 4 is place 5 and is cut to 2.
    if (chosenAt == 0 && chosen)
        chosenAt = std::min(static_cast<unsigned int>(popup->indexOfSelectedItem() + 1), ItemCount());
    unsigned int const old = mStation;
    // Choosing the current item again ends here unless the popup reports every choice.
    if (!(mOptions.Get() & kRadio_ReportAll) && chosenAt == old)
        return;
    // Stored before the message goes out, so that a receiver asking for the station gets the new
    // one.
    mStation = chosenAt;
    StationChanged(old, old, chosenAt, false, false);
}

void CRadioPopup::StationChanged(unsigned int first, unsigned int oldStation, unsigned int newStation, bool tracking,
                                 bool post)
{
    // A popup without an owner, or with the default id, reports nothing; its station has changed
    // all the same.
    CMessenger* const owner = GetOwner();
    if (!owner || ID() == CObjID())
        return;
    if (newStation == oldStation && !(mOptions.Get() & kRadio_ReportAll))
        return;
    CValMsg<unsigned int> const message(this, ID(), tracking ? 7 : 2, newStation, oldStation, first);
    if (post)
        CMessageEvent::Post(message, owner, 0, 1);
    else
        SendValue(message);
}

bool CRadioPopup::HitTest() const
{
    if (!IsVisible())
        return false;
    CRegion visible;
    GetVisibleView(visible);
    CRectL test = NativeLocalRect();
    test.bottom = LayoutSum(test.bottom, -1);
    // A popup partly covered opens from what of it shows, as every control
    // takes its clicks there: the native popup lets a press elsewhere pass.
    return visible.Contains(test);
}

void CRadioPopup::Draw(CViewState const& state)
{
    PaintBehind(state);
    CSystemControl::Draw(state);
}

int CRadioPopup::WidthFor(int textWidth)
{
    CRectL const cushion = MakeCushion();
    // The wider of two needs wins. For a text of 100, a default width of 18 and cushions of 3 on
    // each side, it is 118 against 100 + 27 + 6 = 133, so 133.
    return std::max(LayoutSum(DefaultWidth(), textWidth),
                    LayoutSum(LayoutSum(LayoutSum(textWidth, kTextLeft + kTextRight + kTrimSpare), cushion.left),
                              cushion.right));
}

CPointL CRadioPopup::GetMinSize() const
{
    CContext* const root = GetContext();
    if (!root)
        return CPointL(DefaultWidth(), 0);
    // Every item is measured, not just the chosen one, so the least width doesn't change with the
    // station.
    int widest = 0;
    for (std::unique_ptr<CRadioPopupItem> const& item : mItems)
        widest = std::max(widest, root->StringWidth(item->GetText(), GetFont(), 1));
    CFontMetrics metrics;
    root->FontMetrics(GetFont(), metrics);
    return CPointL(WidthFor(widest), DefaultHeight(metrics, !(GetFont().GetSize() > plat::font::Font::SmallSystemFontSize())));
}

void CRadioPopup::FitToItems()
{
    // Outside a root the texts can't be measured, and GetMinSize would give the bare default
    // width, so the frame is left as it is.
    if (GetContext())
        FitWidthToContent(*this, GetMinSize().x, mLeastWidth);
}

bool CRadioPopup::DrawNative()
{
    STRAVELLCocoaRadioPopup const* const popup = NativePopup();
    if (!popup)
        return false;
    bool const enabled = IsActive() && IsAble();
    // On this path the button is drawn neither pressed nor focused; only the enabled state varies,
    // by the same test that Construct applies to the native control.
    return PaintFromNative([&] { DrawButton(false, enabled, false); });
}

void CRadioPopup::DrawButton(bool pressed, bool enabled, bool focused)
{
    CSystemPort* const port = GetPort();
    if (!port)
        return;
    CRectL const rect = NativeLocalRect();
    {
        // The skin lives only for the frame's drawing and is gone before the port's pen and clip
        // are changed for the text.
        CWidgetSkin skin(this, rect, port);
        skin.DrawDropDown(rect, pressed, enabled, focused);
    }
    CFont font = GetFont();
    unsigned int flags = kTextFlags | (enabled ? 0 : kTextDisabled);
    // The text colour takes one of two routes: a foreground set on the view goes through the
    // port's pen, with a flag that says so, and otherwise the font carries the button text colour.
    if (IsForegroundColorSet(enabled)) {
        port->SetPen(GetPen(), false, 1.0f);
        flags |= kTextInPen;
    } else {
        font.SetForeground(CDrawTools::Get(true)->Color_ButtonText());
    }
    // A button 120 wide leaves 120 - 10 - 15 = 95 for the text.
    CRectL const textRect(LayoutSum(rect.left, kTextLeft), rect.top, LayoutSum(rect.right, -kTextRight), rect.bottom);
    CRegion saved;
    port->GetClipRegion(saved);
    // Intersecting with the saved clip keeps the text inside its own room without drawing where
    // the port was already clipped. The saved clip has to be put back at the end, as the port is
    // used after this call.
    port->SetClipRegion(CRegion(CRegion(textRect), saved, &CRegion::IntersectF));
    // Station 0 has no item and gives an empty text, so the drop-down is drawn blank. The trimming
    // below works on this copy and leaves the item's text whole.
    CString text = GetItemText(mStation);
    port->TrimStringToFit(text, font, textRect.Width(), kTrim_End, flags);
    port->DrawString(text, textRect, font, kAlign_Left, kAlign_Center, flags);
    port->SetClipRegion(saved);
}

} // namespace Dravon
